-- Chosen on the forms menu: Radavidovi takes on the Human form. The sample keeps the form
-- in a saved script variable; its combat statistics do not change yet. The menu closes,
-- so a line in the dialogue box tells the player the change took.
VM_SetVar("Root/Variables/Forms/Radavidovi/sForm", "S", "Human")
VM_SetSaveFlag("Root/Variables/Forms/Radavidovi/sForm", true)
io.stderr:write("Forms: Radavidovi is now Human.\n")
WD_SetProperty("Show")
WD_SetProperty("Append", "Radavidovi keeps the human shape; there is no other to take yet.")
