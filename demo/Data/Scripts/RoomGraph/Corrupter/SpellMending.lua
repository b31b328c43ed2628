-- Dark Mending. Argument 0: 2 asks whether it can be cast from the menu, 3 casts it on
-- the caster: for 5 MP up to 5 health comes back, and the mending spends the turn as
-- any other action does. At full health, or without the MP, the cast says why and
-- nothing is spent; so the menus always offer it, and a click is never met by silence.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = 5
local iMends = 5
if (iCall == 2) then
    Magic_SetProperty("Can Target")
elseif (iCall == 3) then
    local iMP = CM_GetProperty("MP")
    local bActed = false
    Magic_PushTarget()
        local iHealth = Actor_GetProperty("Health")
        local iMax = Actor_GetProperty("MaxHealth")
        if (iHealth >= iMax) then
            ML_WriteToConsole("Your wounds are already closed; the dark has nothing to mend.")
        elseif (iMP < iCost) then
            ML_WriteToConsole("Dark Mending needs " .. iCost .. " MP, and you have " .. iMP .. ".")
        else
            local iMended = math.min(iMends, iMax - iHealth)
            Actor_SetProperty("Health", iHealth + iMended)
            CM_SetProperty("MP", iMP - iCost)
            ML_WriteToConsole("Dark energy knits your wounds together. (+" .. iMended .. " health, -" .. iCost .. " MP, " ..
                              (iMP - iCost) .. " MP left)")
            bActed = true
        end
    DL_PopActiveEntity()
    if (bActed) then
        -- The turn controller must not queue an action on the room for a turn spent here.
        gbPlayerActed = true
        Actor_FlagTurnComplete()
    end
end
