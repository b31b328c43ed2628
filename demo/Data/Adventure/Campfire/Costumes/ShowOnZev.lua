-- Zev's field figure takes the look just chosen when he is in his own shape; in the
-- Golem's he keeps it, and wears the look again once he takes his own shape back.
local sForm = "Root/Variables/Forms/Zev/sForm"
if (VM_Exists(sForm) and VM_GetVar(sForm, "S") ~= "Human") then return end
LM_ExecuteScript("Data/Adventure/Campfire/Forms/ZevFigure.lua", "Zev")
