-- Makes the dungeon generator the active level and gives it its texture layout: one
-- 192 x 192 map of 16-pixel cells. Four floor variants run along the top row, the
-- wall pattern block starts one cell down, then blackouts, cliffs, both ladders,
-- floor edges, treasure and the enemy markers, each group apart from the others.
-- Run by a map change to "RANDOMLEVEL", with the entry the party heads for, and by the
-- main menu's viewer button, without.
-- The entry is read first: the scripts run below take the arguments' place.
local sEntry = nil
if (LM_GetNumOfArgs() > 0) then sEntry = LM_GetScriptArgument(0) end
local sImage = "Root/Images/RandomLevel/Tiles/DungeonTiles"
BLF_Open("Data/RandomLevel.blf")
DL_AddPath("Root/Images/RandomLevel/Tiles/")
DL_ExtractBitmap("DungeonTiles", sImage)
BLF_Close()

AdlevGenerator_Create()
AdlevGenerator_SetProperty("Texture Path", sImage)
AdlevGenerator_SetProperty("Floors Total", 4)
for i = 0, 3 do
    AdlevGenerator_SetProperty("Floor Position", i, i * 16, 0)
end
AdlevGenerator_SetProperty("Pattern TL", 0, 16)
AdlevGenerator_SetProperty("Blackout Pos", 3, 1)
AdlevGenerator_SetProperty("Cliff Pos", 3, 4)
-- Exit ladder first, then the entrance ladder.
AdlevGenerator_SetProperty("Ladder Pos", 10, 1, 11, 1)
AdlevGenerator_SetProperty("Floor Edge Pos", 0, 7)
AdlevGenerator_SetProperty("Treasure Pos", 3, 7)
AdlevGenerator_SetProperty("Enemy Pos", 4, 7)

-- Which wall pieces go with which pattern of neighbouring walls; the viewer's key 8
-- runs it again after the script has been edited.
local sGrids = "Data/Scripts/RandomLevel/WallGrids.lua"
VM_SetVar("Root/Paths/System/Startup/sGridsPath", "S", sGrids)
LM_ExecuteScript(sGrids)

-- A map change picks the floor: the one above for a party climbing up, else a new one below.
if (sEntry ~= nil) then
    LM_ExecuteScript("Data/Maps/VuruzidIvuro/RandomLevel/PickFloor.lua", sEntry)
end
