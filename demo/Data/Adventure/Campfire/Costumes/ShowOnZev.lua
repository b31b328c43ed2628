-- Zev's field figure takes the look just chosen when he is in his own shape; in the
-- Golem's he keeps it, and wears the look again once he takes his own shape back. Run
-- with "Chosen" from the costume screen: the Golem's figure does not change then, so a
-- line in the box tells the player why.
local bChosen = LM_GetNumOfArgs() > 0 and LM_GetScriptArgument(0) == "Chosen"
local sForm = "Root/Variables/Forms/Zev/sForm"
if (VM_Exists(sForm) and VM_GetVar(sForm, "S") ~= "Human") then
    if (not bChosen) then return end
    local sLook = VM_GetVar("Root/Variables/Costumes/Zev/sCostume", "S")
    WD_SetProperty("Show")
    WD_SetProperty("Append", "Moss and stone cover Zev's clothes. He will wear the " .. sLook .. " once he takes his own shape back.")
    return
end
LM_ExecuteScript("Data/Adventure/Campfire/Forms/ZevFigure.lua", "Zev")
