-- Chosen on the forms menu: Zev takes on the Human form. The sample keeps the form
-- in a saved script variable; its combat statistics do not change yet. The menu closes,
-- so a line in the dialogue box tells the player the change took.
VM_SetVar("Root/Variables/Forms/Zev/sForm", "S", "Human")
VM_SetSaveFlag("Root/Variables/Forms/Zev/sForm", true)
io.stderr:write("Forms: Zev is now Human.\n")
WD_SetProperty("Show")
WD_SetProperty("Append", "The stone falls away from Zev. He stands in his own shape again.")
