-- Radavidovi's abilities, one per run: run with the ability's name while she is the
-- active combatant. Radavidovi.lua builds them all; a loaded save rebuilds the ones
-- it names, a category before the abilities on its sublist. Unknown names build nothing.
-- The frames come from Combat/Animations/LoadAnimations.lua.
local sName = LM_GetScriptArgument(0)
local sAnim = "Root/Images/AdventureUI/Animations/"
-- Her Attack plays the slash that Zev's blows play, with its sounds.
local sSlashes = string.gsub(LM_GetCallStack(0), "Radavidovi%.lua$", "Slashes.lua")

if (sName == "Attack") then
    ACE_CreateAction("As Action", "Attack")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Attack")
        ACAC_SetProperty("Description", "Strike one enemy.")
        ACAC_SetProperty("Extended Description", "Radavidovi strikes one enemy, dealing striking damage equal to her attack. Always ready: it has no cooldown.")
        ACAC_SetProperty("UI Position", 0, 0)
        ACA_SetProperty("Targetting", 4)
        ACA_SetProperty("Damage Amount", 2, 1.0)
        -- Steady: the hit deals what the preview over the target promised.
        ACA_SetProperty("Damage No Scatter", true)
        LM_ExecuteScript(sSlashes, 3)
    DL_PopActiveObject()
elseif (sName == "Remedies") then
    ACE_CreateAction("As Sublist", "Remedies")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Remedies")
        ACAC_SetProperty("Description", "Healing arts.")
        ACAC_SetProperty("Extended Description", "Radavidovi's healing arts: Poultice and Rally. Choose one from the list beneath.")
        ACAC_SetProperty("UI Position", 1, 0)
    DL_PopActiveObject()
elseif (sName == "Poultice") then
    ACE_CreateAction("As Action on Sublist", "Remedies", "Poultice")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Poultice")
        ACAC_SetProperty("Description", "Heal one ally. Draws the wasp's\npoison out of Radavidovi.")
        ACAC_SetProperty("Extended Description", "Radavidovi dresses one ally's wounds, restoring 25 health. Mixing the herbs draws the wasp's poison out of her own blood, not the ally's.")
        ACAC_SetProperty("UI Position", 0, 0)
        ACAC_SetProperty("Clear Effect", "Poison Sting")
        ACA_SetProperty("Targetting", 3)
        ACA_SetProperty("Target Healing", 25)
        ACA_SetProperty("Attach Animation", 3, 4)
        for i = 0, 2 do
            ACA_SetProperty("Set Animation Frame", i, sAnim .. "Heal" .. i)
        end
        ACA_SetProperty("SelfHeal SFX", "Combat|Heal")
    DL_PopActiveObject()
elseif (sName == "Rally") then
    ACE_CreateAction("As Action on Sublist", "Remedies", "Rally")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Rally")
        ACAC_SetProperty("Description", "Raise the party's attack by 20% for three\nturns: allies' next three, hers\nthis one and her next two.")
        ACAC_SetProperty("Extended Description", "A rallying cry: the attack of each of Radavidovi's allies rises by 20% for their next three turns, and her own for three as well: the turn she rallies on and her next two. Three-turn cooldown.")
        ACAC_SetProperty("UI Position", 1, 0)
        ACA_SetProperty("Targetting", 7)
        -- A raise wears off at each turn's start, and an ally may start a turn before the
        -- round is out: allies take it one turn longer, so each gets three turns of it.
        ACA_SetProperty("New Effect", 8, 0, 20, 3)
        ACA_SetProperty("Add Duration On Nonself", true)
        ACA_SetProperty("Cooldown", 3)
        ACA_SetProperty("Attach Animation", 3, 4)
        for i = 0, 2 do
            ACA_SetProperty("Set Animation Frame", i, sAnim .. "Rally" .. i)
        end
        ACA_SetProperty("Impact SFX", "Combat|Impact_Buff")
    DL_PopActiveObject()
end
