-- Zev wears the festival sash the "lanterns" code unlocked; the choice is kept with the
-- save. His figure on the field wears it at once, unless he stands in another form's shape.
VM_SetVar("Root/Variables/Costumes/Zev/sCostume", "S", "Festival Sash")
LM_ExecuteScript("Data/Adventure/Campfire/Costumes/ShowOnZev.lua")
