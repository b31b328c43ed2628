-- The sample map's constructor: run with 0 to build the level and its actors, and
-- with 1 once the party stands on the map. The party is Zev leading Radavidovi
-- along the meadow path; a sage stands on the map's "Sage" position and a
-- merchant by the pond, and the pause menu gets a layered map of the meadow. An exit
-- and a door lead down to the cave; a sign, a lever, a trigger and a campfire wait on the way,
-- and in the north-west corner a running track and a dance floor start the two minigames.
-- A moss golem wanders the east meadow beyond the lever. Dusk has fallen: the leader's
-- lamp lights the way.
-- The arguments are read first: every script run from here replaces them.
local iArgs = LM_GetNumOfArgs()
local fStage = 0
if (iArgs > 0) then fStage = tonumber(LM_GetScriptArgument(0)) end
-- Once the party stands here the leader's lamp follows whoever leads. A map change builds
-- the meadow with the stage argument 0 and has placed the party at its way in; a save
-- loaded here builds it without one. The campfire is the one place the meadow saves from,
-- so a loaded party stands again where it sat down by the fire, facing the way it faced
-- (the sitting place is kept in saved variables); a save that kept none, east of the
-- fire and facing it.
if (fStage ~= 0) then
    if (gbMeadowBuiltForLoad) then
        local iX, iY, iFacing = 68, 104, 6
        local sSat = "Root/Variables/Campfire/Sat/"
        if (VM_Exists(sSat .. "sMap") and VM_GetVar(sSat .. "sMap", "S") == "Meadow" and VM_Exists(sSat .. "iX") and
            VM_Exists(sSat .. "iY") and VM_Exists(sSat .. "iFacing")) then
            iX = VM_GetVar(sSat .. "iX", "N")
            iY = VM_GetVar(sSat .. "iY", "N")
            iFacing = VM_GetVar(sSat .. "iFacing", "N")
        end
        AL_SetProperty("Reposition Party", iX, iY, iFacing)
        -- The fire the save was made at burns as it did when the party sat there.
        AL_SetProperty("Light Nearest Save Point")
    end
    gbMeadowBuiltForLoad = false
    AL_SetProperty("Activate Player Light", 100, 100)
    return
end
gbMeadowBuiltForLoad = (iArgs == 0)

-- Back on the meadow the party is below no floor: the generated floors count from here.
DL_AddPath("Root/Variables/Chapter5/Scenes/")
VM_SetVar("Root/Variables/Chapter5/Scenes/iCurrentMinesFloor", "N", 0)

-- The meadow golem wears the cave golem's walk frames; taking them out again does nothing
-- (a frame already in the library is skipped, and asking whether one is there would
-- report the miss on a first visit).
LM_ExecuteScript("Data/Scripts/Field/LoadEnemyFrames.lua", "MossGolem")
-- The sage's and the merchant's walk frames (written at build time); the sage's map
-- position names its own, the merchant is given its below.
LM_ExecuteScript("Data/Scripts/Field/LoadCharacterArt.lua")

-- An opened chest is kept under this heading, so that a save remembers it. Saves made
-- while the meadow was called "Sample" keep theirs under that name: they move here
-- before the level is named, which is when it marks its opened chests.
DL_AddPath("Root/Variables/Chests/Meadow/")
for _, sChest in ipairs({"Chest"}) do
    local sOldPath = "Root/Variables/Chests/Sample/" .. sChest
    if (VM_Exists(sOldPath)) then
        VM_SetVar("Root/Variables/Chests/Meadow/" .. sChest, "N", VM_GetVar(sOldPath, "N"))
        VM_RemVar(sOldPath)
    end
end
AL_Create()
AL_ParseBLF("Data/Maps/Meadow/MapData.blf")
AL_SetProperty("Name", "Meadow")
AL_SetProperty("Examine Script", "Data/Maps/Meadow/Examine.lua")
AL_SetProperty("Trigger Script", "Data/Maps/Meadow/Trigger.lua")

-- A map change carries the party over and runs this with its stage argument. Built
-- without one, for a new game or a save loaded here, the map makes the party: Zev
-- leading, Radavidovi following on his trail.
if (iArgs == 0) then LM_ExecuteScript("Data/Adventure/FieldParty.lua", 2, 3, 2) end

-- The sage talks when the leader activates it.
-- The sage and the merchant each stand on a flagstone that blocks the way, so the party
-- stops beside them, not inside them; they clip as well, should they ever step off it.
TA_CreateUsingPosition("Sage", "Sage")
    TA_SetProperty("Clipping Flag", true)
DL_PopActiveObject()

-- --- Merchant and map screen ---
-- The merchant by the pond opens its shop when talked to. It stands on its flagstone,
-- drawn in the eight facings that wear the nearest of its four. Its figure is drawn at
-- the back of the stone, its feet a pixel above the head of a figure standing on the
-- path right below, so that a party member held against the stone or stopping there
-- covers no more than his boots.
TA_Create("Merchant")
    TA_SetProperty("Position", 7, 2)
    TA_SetProperty("Activation Script", "Data/Maps/Meadow/Merchant.lua")
    TA_SetProperty("Clipping Flag", true)
    LM_ExecuteScript("Data/Scripts/Field/SetWalkFrames.lua", "Merchant")
    TA_SetProperty("Rendering Offsets", -8, -26)
DL_PopActiveObject()
-- The pause menu's map: the meadow at five map pixels to a world pixel, its pond
-- glinting as the two shimmer layers take turns.
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Meadow/Base")
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerA", 0, 499)
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerB", 500, 999)
AM_SetProperty("Advanced Map Properties", 0, 0, 5, 5)
-- --- end of merchant and map screen ---

-- Evening over the meadow: a dusky blue ambient, and the leader carries a lamp.
AL_SetProperty("Set Ambient Light", 0.45, 0.5, 0.7, 1.0)
AL_SetProperty("Activate Lights")
AL_SetProperty("Activate Player Light", 100, 100)

-- --- Field enemy: the golem of the east meadow appears unless the party has beaten it.
AL_SetProperty("Run Enemy Spawner")
-- --- End of field enemy.
