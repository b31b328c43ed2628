-- Radavidovi's abilities, one per run: run with the ability's name while she is the
-- active combatant. Radavidovi.lua builds them all; a loaded save rebuilds the ones
-- it names, a category before the abilities on its sublist. Unknown names build nothing.
local sName = LM_GetScriptArgument(0)

if (sName == "Attack") then
    ACE_CreateAction("As Action", "Attack")
        ACAC_SetProperty("Description", "Strike one enemy.")
        ACAC_SetProperty("UI Position", 0, 0)
    DL_PopActiveObject()
elseif (sName == "Remedies") then
    ACE_CreateAction("As Sublist", "Remedies")
        ACAC_SetProperty("Description", "Healing arts.")
        ACAC_SetProperty("UI Position", 1, 0)
    DL_PopActiveObject()
elseif (sName == "Poultice") then
    ACE_CreateAction("As Action on Sublist", "Remedies", "Poultice")
        ACAC_SetProperty("Description", "Heal one ally.")
        ACAC_SetProperty("Clear Effect", "Poison Sting")
    DL_PopActiveObject()
end
