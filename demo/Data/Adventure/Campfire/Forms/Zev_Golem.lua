-- Chosen on the forms menu: Zev takes on the Golem form. The sample keeps the form
-- in a saved script variable; its combat statistics do not change yet.
VM_SetVar("Root/Variables/Forms/Zev/sForm", "S", "Golem")
VM_SetSaveFlag("Root/Variables/Forms/Zev/sForm", true)
io.stderr:write("Forms: Zev is now Golem.\n")
