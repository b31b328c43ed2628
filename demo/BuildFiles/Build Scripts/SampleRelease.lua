-- Packages the sample into the folder "Release" beside the executable: the program,
-- its start-up scripts and the data folder, without the developer's debug lists.
-- The debug menu's builds page runs this script each time it opens.
if (BP_Exists("Sample Release") == true) then return end

BP_Create("Sample Release")
    BP_SetProperty("Core Directory", "./")
    BP_SetProperty("Build Directory", "Release/")
    BP_SetProperty("Register Command", "Setup Build Directory")
    BP_SetProperty("Register Command", "Copy File", "KestrelEngine", "KestrelEngine")
    BP_SetProperty("Register Command", "Copy File", "Bootstrap.lua", "Bootstrap.lua")
    BP_SetProperty("Register Command", "Copy File", "Config_Engine.lua", "Config_Engine.lua")
    BP_SetProperty("Register Command", "Copy File", "Config_Adventure.lua", "Config_Adventure.lua")
    BP_SetProperty("Register Command", "Copy File", "Config_Classic.lua", "Config_Classic.lua")
    BP_SetProperty("Register Command", "Copy File", "LoadCountersSDL.lua", "LoadCountersSDL.lua")
    BP_SetProperty("Register Command", "Copy Folder", "Data", "Data")
    BP_SetProperty("Register Command", "Delete Folder", "Data/Adventure/Debug")
    BP_SetProperty("Register Command", "Create Directory", "Saves")
DL_PopActiveObject()
