-- The sample cave's constructor: run with 0 to build the level, with 1 once the party
-- stands on it. The party comes along from the meadow; a save made at the cave's campfire
-- stands it again where it sat down by the fire, facing the way it faced (the sitting
-- place is kept in saved variables), and any other save at the cave's start. A moss golem
-- patrols the hall beyond the rock wall and a wasp wanders about its nest; the cave's
-- music is layered, and its upper stem swells as they close in.
-- The arguments are read first: every script run from here replaces them.
local iArgs = LM_GetNumOfArgs()
local fStage = 0
if (iArgs > 0) then fStage = tonumber(LM_GetScriptArgument(0)) end
if (fStage ~= 0) then
    if (gbCaveBuiltForLoad) then
        local sSat = "Root/Variables/Campfire/Sat/"
        if (VM_Exists(sSat .. "sMap") and VM_GetVar(sSat .. "sMap", "S") == "Cave" and VM_Exists(sSat .. "iX") and
            VM_Exists(sSat .. "iY") and VM_Exists(sSat .. "iFacing")) then
            AL_SetProperty("Reposition Party", VM_GetVar(sSat .. "iX", "N"), VM_GetVar(sSat .. "iY", "N"),
                           VM_GetVar(sSat .. "iFacing", "N"))
            -- The fire the save was made at burns as it did when the party sat there.
            AL_SetProperty("Light Nearest Save Point")
        end
    end
    gbCaveBuiltForLoad = false
    return
end
gbCaveBuiltForLoad = (iArgs == 0)

-- The enemies' walk frames (four facings, four frames each); taking them out again on a
-- later visit does nothing.
LM_ExecuteScript("Data/Scripts/Field/LoadEnemyFrames.lua", "MossGolem", "StingWasp")

-- An opened chest is kept under this heading, so that a save remembers it.
DL_AddPath("Root/Variables/Chests/Cave/")
AL_Create()
AL_ParseBLF("Data/Maps/Cave/MapData.blf")
AL_SetProperty("Name", "Cave")
AL_SetProperty("Examine Script", "Data/Maps/Meadow/Examine.lua")
-- The pause menu's map: the cave at five map pixels to a world pixel.
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Cave/Base")
AM_SetProperty("Advanced Map Properties", 0, 0, 5, 5)

-- The field enemies of the map's "Enemy" objects, unless the party has beaten them.
AL_SetProperty("Run Enemy Spawner")

-- The two stems of the cave's piece (synthesised at build time, looping from 0 s to 8 s);
-- registering an existing name again does nothing, so a return to the cave is harmless.
AudioManager_Register("CaveDrone", "AsMusic", "AsStream", "Data/Audio/Music/CaveDrone.ogg", 0.0, 8.0)
AudioManager_Register("CavePulse", "AsMusic", "AsStream", "Data/Audio/Music/CavePulse.ogg", 0.0, 8.0)
AL_SetProperty("Layered Track Routing Path", "Data/Maps/Cave/LayerRouting.lua")
AL_SetProperty("Music", "LAYER|Cave")
-- A fight here keeps the cave's piece going at full intensity instead of silencing it.
AL_SetProperty("Is Combat Max Intensity", true)

-- A save loaded here builds the cave without arguments and without a party.
if (iArgs == 0) then
    local iStartX, iStartY = AL_GetProperty("Player Start")
    LM_ExecuteScript("Data/Adventure/FieldParty.lua", iStartX, iStartY, 4)
end
