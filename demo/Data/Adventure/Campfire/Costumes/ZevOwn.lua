-- Zev goes back to his own clothes, the blue tunic he starts in; the choice is kept with
-- the save. His figure on the field wears them at once, unless he stands in another
-- form's shape.
VM_SetVar("Root/Variables/Costumes/Zev/sCostume", "S", "Own Clothes")
LM_ExecuteScript("Data/Adventure/Campfire/Costumes/ShowOnZev.lua")
