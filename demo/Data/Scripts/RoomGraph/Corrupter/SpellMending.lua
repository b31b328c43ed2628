-- Dark Mending. Argument 0: 2 asks whether it can be cast from the menu, 3 casts it on
-- the caster: up to 5 health comes back. At full health nothing is spent.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = 5
local iMends = 5
if (iCall == 2) then
    if (CM_GetProperty("MP") >= iCost) then Magic_SetProperty("Can Target") end
elseif (iCall == 3) then
    Magic_PushTarget()
        local iHealth = Actor_GetProperty("Health")
        local iMax = Actor_GetProperty("MaxHealth")
        if (iHealth >= iMax) then
            ML_WriteToConsole("Your wounds are already closed; the dark has nothing to mend.")
        else
            local iMended = math.min(iMends, iMax - iHealth)
            Actor_SetProperty("Health", iHealth + iMended)
            CM_SetProperty("MP", CM_GetProperty("MP") - iCost)
            ML_WriteToConsole("Dark energy knits your wounds together. (+" .. iMended .. " health)")
        end
    DL_PopActiveEntity()
end
