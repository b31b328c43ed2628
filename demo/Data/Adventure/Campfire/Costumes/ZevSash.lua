-- Zev wears the festival sash the "lanterns" code unlocked; the choice is kept with the save.
VM_SetVar("Root/Variables/Costumes/Zev/sCostume", "S", "Festival Sash")
