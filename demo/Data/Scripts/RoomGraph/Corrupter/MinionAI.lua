-- A minion's turn: its own orders, or the standing orders when it has none of its own.
-- On "Follow" it takes the first step of the shortest way to the player's room; on any
-- other order, or beside the player already, it holds its ground.
local sOrders = RE_GetData("sMonsterCommand", "S")
if (type(sOrders) ~= "string" or string.lower(sOrders) == "standing orders") then
    sOrders = CM_GetProperty("Standing Orders")
end
if (type(sOrders) ~= "string" or string.lower(sOrders) ~= "follow" or Actor_GetProperty("Is Player In Room")
    or not Actor_ExistsWithName("Traveller")) then
    Actor_FlagTurnComplete()
    return
end
gfStepTowardPlayer()
