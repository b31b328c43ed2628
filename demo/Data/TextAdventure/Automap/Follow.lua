-- Moves the automap to the room the player is in: the room is explored and in sight,
-- the rooms north and south of it can be seen from it, the one left behind drops out
-- of sight, and the player's marker moves, which slides the map after it. The level
-- learns where the player stands, so a click on the map can step to a neighbour.
local sRoom = LM_GetScriptArgument(0)
local zAt = ({ Meadow = { 0, 1 }, Hilltop = { 0, 0 } })[sRoom]
if (zAt == nil) then return end
local iX, iY = zAt[1], zAt[2]

if (gzAutomapAt == nil) then
    TL_SetProperty("Register Entity Indicator", iX, iY, 0, "Player", 6, 0, 0)
else
    TL_SetProperty("Set Room Visible", gzAutomapAt[1], gzAutomapAt[2], 0, false)
    TL_SetProperty("Move Entity Indicator", gzAutomapAt[1], gzAutomapAt[2], 0, "Player", iX, iY, 0)
end
for i, iDY in ipairs({ -1, 0, 1 }) do
    TL_SetProperty("Set Room Explored", iX, iY + iDY, 0, true)
    TL_SetProperty("Set Room Visible", iX, iY + iDY, 0, true)
end
TL_SetProperty("Player World Position", iX, iY, 0)
TL_SetProperty("Set Map Focus", -iX, -iY)
TL_SetProperty("Reresolve Fades")
gzAutomapAt = { iX, iY }
