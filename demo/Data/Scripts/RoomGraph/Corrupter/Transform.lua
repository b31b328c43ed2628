-- The traveller's forms, told apart by the name of the transformation that runs this
-- script. Shadow Form pays its own MP; the True Form, the way back, costs nothing. The
-- traveller takes the form's picture and words, seen in the portrait at once and on
-- Examine Self, and the corrupter menu's status tab shows the form's own picture, the
-- one the transform tab shows for it. A form already worn is not taken again: the log
-- says so and nothing is spent. gsCorrupterForm, set by the corrupter's setup, names the
-- form worn now.
local zaForms = {
    ["Shadow Form"] = {
        iCost = 8,
        sImage = "Root/Images/Corrupter/Forms/CMShadowForm",
        sStatusImage = "Root/Images/Corrupter/Forms/CMShadowForm",
        sDescription = "You, dissolved into living shadow: the manor's dark moves as you move.",
        sTaken = "Your body dissolves into living shadow.",
        sWorn = "You already move as living shadow; there is nothing more to dissolve.",
        sTooPoor = "You reach for the shadow, but you lack the power to become it.",
    },
    ["True Form"] = {
        iCost = 0,
        sImage = "Root/Images/RoomGraph/Portraits/Traveller",
        sStatusImage = "Root/Images/RoomGraph/Portraits/Traveller",
        sDescription = "You, come to see the manor for yourself.",
        sTaken = "The shadow lets you go, and you stand in your own flesh again.",
        sWorn = "You already wear your true form.",
    },
}
local sName = TF_GetProperty("Name")
local zForm = zaForms[sName]
if (zForm == nil) then return end
if ((gsCorrupterForm or "True Form") == sName) then
    ML_WriteToConsole(zForm.sWorn)
    return
end
local iMP = CM_GetProperty("MP")
if (iMP < zForm.iCost) then
    ML_WriteToConsole(zForm.sTooPoor)
    return
end
gsCorrupterForm = sName
if (zForm.iCost > 0) then
    -- The main screen shows no MP, so the line says what is left.
    CM_SetProperty("MP", iMP - zForm.iCost)
    ML_WriteToConsole(zForm.sTaken .. " (-" .. zForm.iCost .. " MP, " .. (iMP - zForm.iCost) .. " MP left)")
else
    ML_WriteToConsole(zForm.sTaken)
end
if (Actor_ExistsWithName("Traveller")) then
    EM_PushEntity("Last Player", 0)
        Actor_SetProperty("ActiveImage DL", zForm.sImage)
        Actor_SetProperty("Description", zForm.sDescription)
        RE_SetData("sTrueFormPath", "S", zForm.sStatusImage)
    DL_PopActiveEntity()
    Actor_OverridePortrait("ByPath", zForm.sImage)
end
