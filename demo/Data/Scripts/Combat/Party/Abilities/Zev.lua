-- Zev's abilities, one per run: run with the ability's name while Zev is the active
-- combatant. Zev.lua builds them all; a loaded save rebuilds the ones it names, a
-- category before the abilities on its sublist. Unknown names build nothing.
-- Run with "Form" and a form's name, it puts that form's abilities in place of the ones
-- he has: a fencer's in his own shape, a Golem's in the Golem's.
local sName = LM_GetScriptArgument(0)
-- Every blow of his, sword or stone, plays the slash at the given speed with its sounds.
local sSlashes = string.gsub(LM_GetCallStack(0), "Zev%.lua$", "Slashes.lua")
local zFormAbilities = {
    Human = { "Attack", "Skills", "Riposte", "Lunge" },
    Golem = { "Slam", "Stone", "Harden", "Crush" },
}
if (sName == "Form") then
    local zNames = zFormAbilities[LM_GetScriptArgument(1)]
    if (zNames == nil) then return end
    ACE_SetProperty("Wipe Actions")
    for _, sAbility in ipairs(zNames) do
        LM_ExecuteScript(LM_GetCallStack(0), sAbility)
    end
    return
end

if (sName == "Attack") then
    ACE_CreateAction("As Action", "Attack")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Attack")
        ACAC_SetProperty("Description", "Strike one enemy.")
        ACAC_SetProperty("Extended Description", "Zev cuts at one enemy with his sword, dealing slashing damage equal to his attack. Always ready: it has no cooldown.")
        ACAC_SetProperty("UI Position", 0, 0)
        ACA_SetProperty("Targetting", 4)
        ACA_SetProperty("Damage Amount", 0, 1.0)
        -- Steady: the hit deals what the preview over the target promised.
        ACA_SetProperty("Damage No Scatter", true)
        LM_ExecuteScript(sSlashes, 3)
    DL_PopActiveObject()
elseif (sName == "Skills") then
    ACE_CreateAction("As Sublist", "Skills")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Skills")
        ACAC_SetProperty("Description", "Fencing techniques.")
        ACAC_SetProperty("Extended Description", "Zev's fencing techniques: Riposte and Lunge. Choose one from the list beneath.")
        ACAC_SetProperty("UI Position", 1, 0)
    DL_PopActiveObject()
elseif (sName == "Riposte") then
    ACE_CreateAction("As Action on Sublist", "Skills", "Riposte")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Riposte")
        ACAC_SetProperty("Description", "On guard: +15 evade for 2 turns.\nEnds winded. Costs a turn.")
        ACAC_SetProperty("Extended Description", "Zev spends his turn on guard, parrying: his evade rises by 15 for two turns, so blows aimed at him miss more often, and he gets his breath back if a Lunge left him winded. Shares its two-turn cooldown with Lunge.")
        ACAC_SetProperty("UI Position", 0, 0)
        ACAC_SetProperty("Link Cooldown With", "Lunge")
        ACA_SetProperty("Targetting", 1)
        ACA_SetProperty("New Effect", 12, 1, 15, 2)
        ACA_SetProperty("Cooldown", 2)
        ACA_SetProperty("Changes State To", "Standard")
    DL_PopActiveObject()
elseif (sName == "Lunge") then
    ACE_CreateAction("As Action on Sublist", "Skills", "Lunge")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Lunge")
        ACAC_SetProperty("Description", "Thrust: 140% of attack, piercing;\nignores 5 protection, strikes\nsooner. Winded until a Riposte.")
        ACAC_SetProperty("Extended Description", "A long thrust at one enemy: piercing damage of 140% of Zev's attack that ignores 5 points of protection and lands sooner in the turn. Leaves Zev winded, and cannot be used while he is: a Riposte gets his breath back. Two-turn cooldown.")
        ACAC_SetProperty("UI Position", 1, 0)
        ACAC_SetProperty("Greyed In State", "Winded")
        ACA_SetProperty("Targetting", 4)
        ACA_SetProperty("Damage Amount", 1, 1.4)
        -- Steady: the hit deals what the preview over the target promised.
        ACA_SetProperty("Damage No Scatter", true)
        ACA_SetProperty("Speed Modifer", 5)
        ACA_SetProperty("Protection Bypass", 5)
        ACA_SetProperty("Changes State To", "Winded")
        ACA_SetProperty("Cooldown", 2)
        LM_ExecuteScript(sSlashes, 2)
    DL_PopActiveObject()
elseif (sName == "Slam") then
    ACE_CreateAction("As Action", "Slam")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Slam")
        ACAC_SetProperty("Description", "Pound one enemy.")
        ACAC_SetProperty("Extended Description", "Zev brings a fist of stone down on one enemy, dealing striking damage equal to his attack. Always ready: it has no cooldown.")
        ACAC_SetProperty("UI Position", 0, 0)
        ACA_SetProperty("Targetting", 4)
        ACA_SetProperty("Damage Amount", 2, 1.0)
        -- Steady: the hit deals what the preview over the target promised.
        ACA_SetProperty("Damage No Scatter", true)
        LM_ExecuteScript(sSlashes, 3)
    DL_PopActiveObject()
elseif (sName == "Stone") then
    ACE_CreateAction("As Sublist", "Stone")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Stone")
        ACAC_SetProperty("Description", "The Golem's techniques.")
        ACAC_SetProperty("Extended Description", "What Zev can do in the Golem's shape: Harden and Crush. Choose one from the list beneath.")
        ACAC_SetProperty("UI Position", 1, 0)
    DL_PopActiveObject()
elseif (sName == "Harden") then
    ACE_CreateAction("As Action on Sublist", "Stone", "Harden")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Harden")
        ACAC_SetProperty("Description", "Stone skin: +5 protection for\n2 turns. Costs a turn.")
        ACAC_SetProperty("Extended Description", "Zev spends his turn letting the stone close over him: his protection rises by 5 for two turns, so blows that land on him hurt less. Shares its two-turn cooldown with Crush.")
        ACAC_SetProperty("UI Position", 0, 0)
        ACAC_SetProperty("Link Cooldown With", "Crush")
        ACA_SetProperty("Targetting", 1)
        ACA_SetProperty("New Effect", 10, 1, 5, 2)
        ACA_SetProperty("Cooldown", 2)
    DL_PopActiveObject()
elseif (sName == "Crush") then
    ACE_CreateAction("As Action on Sublist", "Stone", "Crush")
        ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Crush")
        ACAC_SetProperty("Description", "Heavy blow: 150% of attack,\nstriking. Two-turn cooldown.")
        ACAC_SetProperty("Extended Description", "Zev swings both stone arms down on one enemy: striking damage of 150% of his attack. Shares its two-turn cooldown with Harden.")
        ACAC_SetProperty("UI Position", 1, 0)
        ACA_SetProperty("Targetting", 4)
        ACA_SetProperty("Damage Amount", 2, 1.5)
        -- Steady: the hit deals what the preview over the target promised.
        ACA_SetProperty("Damage No Scatter", true)
        ACA_SetProperty("Cooldown", 2)
        LM_ExecuteScript(sSlashes, 2)
    DL_PopActiveObject()
end
