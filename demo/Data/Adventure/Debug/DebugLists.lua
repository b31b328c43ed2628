-- The adventure debug menu's lists: where it can warp to, which cutscene it can fire,
-- which form handler it can run and which folder the script checker may scan.
-- The last part of a warp path is the map's name; the parts before it are folders.
-- The sample game's maps, the meadow and the cave, under Maps/ of the root path that the
-- launch sets.
ADebug_SetProperty("Warp Destinations Total", 2)
ADebug_SetProperty("Warp Destination", 0, "Sample Maps/Meadow")
ADebug_SetProperty("Warp Destination", 1, "Sample Maps/Cave")

-- Folders under the combat cutscene folder, each with a Debug_Startup.lua.
ADebug_SetProperty("Cutscenes Total", 1)
ADebug_SetProperty("Cutscene Path", 0, "Opening")

-- Scripts in FormHandlers/ under the adventure path.
ADebug_SetProperty("Forms Total", 1)
ADebug_SetProperty("Form Path", 0, "Zev_Human")

ADebug_SetProperty("Clear Script Hunter")
ADebug_SetProperty("Add Script Hunter Path", "Data/Scripts/")
