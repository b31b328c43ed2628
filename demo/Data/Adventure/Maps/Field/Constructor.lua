-- The sample field's constructor. Run with 0 to build the level and with 1 once the
-- party stands on it; the sample has no party yet, so only the first run does work.
local fStage = 0
if (LM_GetNumOfArgs() > 0) then fStage = tonumber(LM_GetScriptArgument(0)) or 0 end
if (fStage ~= 0) then return end

local sRoot = VM_GetVar("Root/Paths/System/Startup/sAdventurePath", "S")
AL_SetProperty("Root Path", sRoot)
AL_Create()
AL_SetProperty("Base Path", sRoot .. "/Maps/Field/")
AL_ParseBLF(sRoot .. "/Maps/Field/MapData.blf")
AL_SetProperty("Name", "Field")
-- The pause menu's map: the field at five map pixels to a world pixel.
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Field/Base")
AM_SetProperty("Advanced Map Properties", 0, 0, 5, 5)
AL_SetProperty("Set Ambient Light", 0.6, 0.6, 0.7, 1.0)
AL_SetProperty("Activate Lights")
AL_SetProperty("Register Objective", "Open the chest behind the door")
io.stderr:write("Constructor.lua: field built.\n")
