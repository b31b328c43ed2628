-- Chosen on the forms menu: Zev takes on the Golem form. The sample keeps the form
-- in a saved script variable; its combat statistics do not change yet. The menu closes,
-- so a line in the dialogue box tells the player the change took.
VM_SetVar("Root/Variables/Forms/Zev/sForm", "S", "Golem")
VM_SetSaveFlag("Root/Variables/Forms/Zev/sForm", true)
io.stderr:write("Forms: Zev is now Golem.\n")
WD_SetProperty("Show")
WD_SetProperty("Append", "Moss and stone close over Zev. He stands as a Golem now, slow and hard to hurt.")
