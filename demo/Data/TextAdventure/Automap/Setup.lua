-- The sample's world pane: the automap tileset cut into fog, door, marker and ripple
-- tiles, the rooms as the player comes to see them, a mist drifting over the map, and
-- the layered player map that "map" opens. Run once the map is built.
BLF_Open("Data/TextAdventureMap.blf")
local sImages = "Root/Images/TxtAdv/Automap/"
DL_AddPath(sImages)
DL_ExtractBitmap("AutomapTiles", sImages .. "Tiles")
DL_ExtractBitmap("Overlay_Mist", sImages .. "Mist")
DL_ExtractBitmap("PlayerMap_Ground", sImages .. "PlayerMapGround")
for i, sRoom in ipairs({ "Meadow", "Hilltop", "Pond", "Shed" }) do
    DL_ExtractBitmap("PlayerMap_" .. sRoom, sImages .. "PlayerMap" .. sRoom)
    DL_ExtractBitmap("PlayerMap_Seen" .. sRoom, sImages .. "PlayerMapSeen" .. sRoom)
    DL_ExtractBitmap("PlayerMap_Here" .. sRoom, sImages .. "PlayerMapHere" .. sRoom)
end
BLF_Close()

-- Tiles are 64 pixels: row 0 holds the fog pieces A to F, the player's marker and the
-- hostile ring; row 1 the closed door, the open door and the lock; row 2 four frames
-- of ripples; row 3 the owl and the fox.
TL_SetProperty("Automap Tilset", sImages .. "Tiles", 64, 64)
TL_SetProperty("Automap Fade Positions", 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0)
TL_SetProperty("Automap Alarm Positions", 6, 0, 7, 0)
TL_SetProperty("Register Animation", "Ripples", 12, 0, 2, 4, 0)
TL_SetProperty("Register Animation To Room", 1, 0, 0, "Ripples")

-- The shed's latched door on the meadow's east side; it opens once the shed is entered.
TL_SetProperty("Add Room Tile Layer", 0, 1, 0, 0, 1, 6, 0)
TL_SetProperty("Set Room Door Indicator", 0, 1, 0, false, 2, 1)

TL_SetProperty("Set Rendering Z Level", 0)
TL_SetProperty("Register Entity Indicator", 0, 0, 0, "Owl", 0, 3, 1)
TL_SetProperty("Register Overlay", "Mist", sImages .. "Mist", 1, 0, 0, 0.4, 0.15, 128, 128)
TL_SetProperty("Activate Overlays")

-- The player map: the sheet, then per room its square, its visited plate and the ring
-- around the player's room, all hidden until the player comes to them (Follow.lua).
TL_SetProperty("Register Map Layer", "Ground", 1, sImages .. "PlayerMapGround")
for i, sRoom in ipairs({ "Meadow", "Hilltop", "Pond", "Shed" }) do
    TL_SetProperty("Register Map Layer", sRoom, 2, sImages .. "PlayerMap" .. sRoom)
    TL_SetProperty("Register Map Layer", "Seen" .. sRoom, 3, sImages .. "PlayerMapSeen" .. sRoom)
    TL_SetProperty("Register Map Layer", "Here" .. sRoom, 4, sImages .. "PlayerMapHere" .. sRoom)
end
TL_SetProperty("Set Layer Visible", "Ground", true)

gzAutomapAt = nil
LM_ExecuteScript("Data/TextAdventure/Automap/Follow.lua", gzTextVar.sRoom)
