-- Dread Gaze. Argument 0: 1 asks whether a creature (argument 1 = 0) may be targeted, 3
-- casts it: the creature loses up to 2 willpower. One with none left is not worth the MP.
-- Only a creature hostile to the traveller is a target: never the traveller's own minions.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = 3
local iDrains = 2
if (iCall == 1) then
    if (CM_GetProperty("MP") < iCost or not Actor_ExistsWithName("Traveller")) then return end
    EM_PushEntity("Last Player", 0)
        local iPlayer = RO_GetID()
    DL_PopActiveEntity()
    Magic_PushTarget()
        local iTarget = RO_GetID()
    DL_PopActiveEntity()
    if (Actor_IsXHostileToY(iTarget, iPlayer)) then Magic_SetProperty("Can Target") end
elseif (iCall == 3) then
    Magic_PushTarget()
        local sName = Actor_GetProperty("Name")
        local iWillpower = Actor_GetProperty("Willpower")
        if (iWillpower <= 0) then
            ML_WriteToConsole(sName .. " has no courage left to drain.")
        else
            local iDrained = math.min(iDrains, iWillpower)
            Actor_SetProperty("Willpower", iWillpower - iDrained)
            CM_SetProperty("MP", CM_GetProperty("MP") - iCost)
            ML_WriteToConsole("Your gaze falls on " .. sName .. ", and its courage drains away. (-" .. iDrained .. " willpower)")
        end
    DL_PopActiveEntity()
end
