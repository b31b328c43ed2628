-- The treasury's constructor: run with 0 to build the level, with 1 once the party stands
-- on it. A dark store room lit by its brazier and the leader's own light, over a backdrop
-- that drifts slowly; the loose tile in the middle of the floor shakes the room.
local fStage = 0
if (LM_GetNumOfArgs() > 0) then fStage = tonumber(LM_GetScriptArgument(0)) end
-- Once the party stands here the leader's lamp follows whoever leads.
if (fStage ~= 0) then
    AL_SetProperty("Activate Player Light", 100, 100)
    return
end

-- The backdrop is kept in the map's own archive; it repeats across the screen. On a later
-- visit the backdrop already taken out is kept.
local iRepeat = 10497
BLF_Open("Data/Maps/Treasury/MapData.blf")
DL_AddPath("Root/Images/Maps/Treasury/")
ALB_SetTextureProperty("Wrap S", iRepeat)
ALB_SetTextureProperty("Wrap T", iRepeat)
DL_ExtractBitmap("Backdrop", "Root/Images/Maps/Treasury/Backdrop")
ALB_SetTextureProperty("Restore Defaults")
BLF_Close()

-- An opened chest is kept under this heading, so that a save remembers it.
DL_AddPath("Root/Variables/Chests/Treasury/")
AL_Create()
AL_ParseBLF("Data/Maps/Treasury/MapData.blf")
AL_SetProperty("Name", "Treasury")
AL_SetProperty("Trigger Script", "Data/Maps/Treasury/Trigger.lua")
-- The pause menu's map: the store room at five map pixels to a world pixel.
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Treasury/Base")
AM_SetProperty("Advanced Map Properties", 0, 0, 5, 5)

AL_SetProperty("Allocate Backgrounds", 1)
AL_SetProperty("Background Image", 0, "Root/Images/Maps/Treasury/Backdrop")
AL_SetProperty("Background Alpha", 0, 1.0, 0)
AL_SetProperty("Background Autoscroll", 0, 0.25, 0.1)

-- A party coming from elsewhere is carried over; alone, Zev starts by the door.
if (EM_Exists("Zev") == false) then
    TA_Create("Zev")
        TA_SetProperty("Position", 2, 6)
        TA_SetProperty("Facing", 2)
        local iZev = TA_GetProperty("ID")
    DL_PopActiveObject()
    AL_SetProperty("Player Actor ID", iZev)
end

-- The "Light" objects set the gloom and the brazier; the leader carries a lamp.
AL_SetProperty("Activate Lights")
AL_SetProperty("Activate Player Light", 100, 100)
