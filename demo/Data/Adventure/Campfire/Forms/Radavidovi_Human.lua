-- Chosen on the forms menu: Radavidovi takes on the Human form, the only one she has,
-- so nothing about her changes. The form is kept in a saved script variable. The menu
-- closes, so a line in the dialogue box tells the player what happened; run with
-- "Loaded" after a save is loaded (Restore.lua), it says nothing.
local bLoaded = LM_GetNumOfArgs() > 0 and LM_GetScriptArgument(0) == "Loaded"
VM_SetVar("Root/Variables/Forms/Radavidovi/sForm", "S", "Human")
VM_SetSaveFlag("Root/Variables/Forms/Radavidovi/sForm", true)
if (bLoaded) then return end
WD_SetProperty("Show")
WD_SetProperty("Append", "Radavidovi keeps the human shape; there is no other to take yet.")
