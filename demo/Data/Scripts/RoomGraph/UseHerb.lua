-- Eating a herb, run with the herb active: it mends up to 5 health of whoever eats it
-- and is gone; at full health it is kept for later.
InventoryItem_PushCurrentUser()
    local iHealth = Actor_GetProperty("Health")
    local iMax = Actor_GetProperty("MaxHealth")
    if (iHealth >= iMax) then
        ML_WriteToConsole("You are already at full health; you keep the Herb.")
    else
        local iMended = math.min(5, iMax - iHealth)
        Actor_SetProperty("Health", iHealth + iMended)
        ML_WriteToConsole("You eat the Herb and feel better. (+" .. iMended .. " health)", 0, 0.4, 0.9, 0.4, 1.0)
    end
DL_PopActiveEntity()
if (iHealth ~= nil and iHealth < iMax) then InventoryItem_Consume() end
