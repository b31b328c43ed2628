-- Moves the automap to the room the player is in: the room is explored and in sight,
-- the rooms around it can be seen from it, a room once seen stays in sight (a loaded
-- game replays the rooms its save had seen), and the player's marker moves, which
-- slides the map after it. The player map follows: it shows the rooms seen, marks
-- the ones stood in and rings the player's own. The level learns
-- where the player stands, so a click on the map can step to a neighbour, and the
-- navigation buttons and the list in the lower-right pane offer the ways out of the room.
local sRoom = LM_GetScriptArgument(0)
local zRooms = { Meadow = { 0, 1 }, Hilltop = { 0, 0 }, Pond = { 1, 0 }, Shed = { 1, 1 } }
local zAt = zRooms[sRoom]
if (zAt == nil) then return end
local iX, iY = zAt[1], zAt[2]

gzTextVar.zSeen = gzTextVar.zSeen or {}
gzTextVar.zSeen[sRoom] = true
if (gzAutomapAt == nil) then
    TL_SetProperty("Register Entity Indicator", iX, iY, 0, "Player", 6, 0, 0)
else
    TL_SetProperty("Move Entity Indicator", gzAutomapAt[1], gzAutomapAt[2], 0, "Player", iX, iY, 0)
end
local zRoomAt = {}
for sName, zPlace in pairs(zRooms) do zRoomAt[zPlace[1] .. "," .. zPlace[2]] = sName end
for i, zStep in ipairs({ { 0, 0 }, { 0, -1 }, { 0, 1 }, { -1, 0 }, { 1, 0 } }) do
    TL_SetProperty("Set Room Explored", iX + zStep[1], iY + zStep[2], 0, true)
    TL_SetProperty("Set Room Visible", iX + zStep[1], iY + zStep[2], 0, true)
    -- The player map draws what the world pane has shown.
    local sSeen = zRoomAt[(iX + zStep[1]) .. "," .. (iY + zStep[2])]
    if (sSeen ~= nil) then TL_SetProperty("Set Layer Visible", sSeen, true) end
end
-- On the player map: every room stood in is marked visited, and the ring marks this one.
for sName in pairs(zRooms) do
    TL_SetProperty("Set Layer Visible", "Seen" .. sName, gzTextVar.zSeen[sName] == true)
    TL_SetProperty("Set Layer Visible", "Here" .. sName, sName == sRoom)
end
-- Buttons by bit: look 1, north 2, west 8, wait 16, east 32, think 64, south 128.
local iWays = ({ Meadow = 0x02 + 0x20, Hilltop = 0x20 + 0x80, Pond = 0x08, Shed = 0x08 })[sRoom]
TL_SetProperty("Set Navigation Flags", 0x01 + 0x10 + 0x40 + iWays)
-- Once the shed has been entered its door stands open on the map.
if (sRoom == "Shed") then gzTextVar.bShedOpen = true end
if (gzTextVar.bShedOpen) then TL_SetProperty("Set Room Door Indicator", 0, 1, 0, false, 1, 1) end
TL_SetProperty("Player World Position", iX, iY, 0)
TL_SetProperty("Set Map Focus", -iX, -iY)
TL_SetProperty("Reresolve Fades")
gzAutomapAt = { iX, iY }
LM_ExecuteScript("Data/TextAdventure/Localities.lua", sRoom)
