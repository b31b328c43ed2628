-- Zev puts on his travelling coat; the choice is kept with the save. His figure on the
-- field wears it at once, unless he stands in another form's shape.
VM_SetVar("Root/Variables/Costumes/Zev/sCostume", "S", "Travelling Coat")
LM_ExecuteScript("Data/Adventure/Campfire/Costumes/ShowOnZev.lua")
