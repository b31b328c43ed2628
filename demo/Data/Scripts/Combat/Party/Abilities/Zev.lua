-- Zev's abilities, one per run: run with the ability's name while Zev is the active
-- combatant. Zev.lua builds them all; a loaded save rebuilds the ones it names, a
-- category before the abilities on its sublist. Unknown names build nothing.
local sName = LM_GetScriptArgument(0)

if (sName == "Attack") then
    ACE_CreateAction("As Action", "Attack")
        ACAC_SetProperty("Description", "Strike one enemy.")
        ACAC_SetProperty("UI Position", 0, 0)
    DL_PopActiveObject()
elseif (sName == "Skills") then
    ACE_CreateAction("As Sublist", "Skills")
        ACAC_SetProperty("Description", "Fencing techniques.")
        ACAC_SetProperty("UI Position", 1, 0)
    DL_PopActiveObject()
elseif (sName == "Riposte") then
    ACE_CreateAction("As Action on Sublist", "Skills", "Riposte")
        ACAC_SetProperty("Description", "Counter the next blow.\nCosts a turn.")
        ACAC_SetProperty("Link Cooldown With", "Lunge")
    DL_PopActiveObject()
elseif (sName == "Lunge") then
    ACE_CreateAction("As Action on Sublist", "Skills", "Lunge")
        ACAC_SetProperty("Description", "A long thrust.")
        ACAC_SetProperty("Greyed In State", "Winded")
    DL_PopActiveObject()
end
