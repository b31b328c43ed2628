-- Zev puts on his travelling coat; the choice is kept with the save.
VM_SetVar("Root/Variables/Costumes/Zev/sCostume", "S", "Travelling Coat")
