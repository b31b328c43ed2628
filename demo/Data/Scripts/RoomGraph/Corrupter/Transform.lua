-- Shadow Form: pays its own MP, and the traveller takes the shadow's picture and words,
-- seen in the portrait at once and on Examine Self.
local iCost = 8
local sShadow = "Root/Images/Corrupter/Forms/CMShadowForm"
if (CM_GetProperty("MP") < iCost) then
    ML_WriteToConsole("You reach for the shadow, but you lack the power to become it.")
    return
end
CM_SetProperty("MP", CM_GetProperty("MP") - iCost)
ML_WriteToConsole("Your body dissolves into living shadow.")
if (Actor_ExistsWithName("Traveller")) then
    EM_PushEntity("Last Player", 0)
        Actor_SetProperty("ActiveImage DL", sShadow)
        Actor_SetProperty("Description", "You, dissolved into living shadow: the manor's dark moves as you move.")
    DL_PopActiveEntity()
    Actor_OverridePortrait("ByPath", sShadow)
end
