-- The first-person sample: the three rooms of the sample world in a row, each standing
-- on a movement node, seen from inside the map. Up steps toward the room ahead, Left
-- and Right turn, and a click on the radar at the lower right walks to a neighbouring
-- room (a right click only looks).
local sDir = "Data/Scripts/FirstPerson/"

-- The interface images of the view, and those of the room graph its console shares,
-- taken from their archives the first time.
if (gbFirstPersonArtLoaded ~= true) then
    BLF_Open("Data/FirstPersonUI.blf")
    DL_AddPath("Root/Images/GUI/3DUI/")
    for i, sName in ipairs({ "CardBorder", "SelfMenuBtn", "SystemMenuBtn", "SkipTurnBtn", "HitOverlay" }) do
        DL_ExtractBitmap(sName, "Root/Images/GUI/3DUI/" .. sName)
    end
    DL_AddPath("Root/Images/GUI/Navigation/")
    DL_ExtractBitmap("Weapon", "Root/Images/GUI/Navigation/Weapon")
    DL_ExtractBitmap("Armor", "Root/Images/GUI/Navigation/Armor")
    BLF_Close()
    gbFirstPersonArtLoaded = true
end
if (gbRoomGraphArtLoaded ~= true) then
    BLF_Open("Data/RoomGraph.blf")
    DL_AddPath("Root/Images/GUI/Navigation/")
    for i, sName in ipairs({ "NavBase", "North", "East", "South", "West", "Up", "Down", "Skip" }) do
        DL_ExtractBitmap(sName, "Root/Images/GUI/Navigation/" .. sName)
    end
    DL_AddPath("Root/Images/GUI/EntitiesUI/")
    DL_ExtractBitmap("ScrollBtnDn", "Root/Images/GUI/EntitiesUI/ScrollBtnDn")
    DL_AddPath("Root/Images/GUI/General/")
    DL_ExtractBitmap("HideConsole", "Root/Images/GUI/General/HideConsole")
    DL_ExtractBitmap("ShowConsole", "Root/Images/GUI/General/ShowConsole")
    BLF_Close()
    gbRoomGraphArtLoaded = true
end

-- The world's own images: the sky faces, and the tree and bush pictures the light
-- builder crosses into the world (the stored geometry already holds them).
if (gbFirstPersonWorldArtLoaded ~= true) then
    BLF_Open("Data/FirstPersonWorld.blf")
    DL_AddPath("Root/Images/Sky/Sample/")
    for i, sFace in ipairs({ "N", "E", "S", "W", "U", "D" }) do
        DL_ExtractBitmap("Sky" .. sFace, "Root/Images/Sky/Sample/" .. sFace)
    end
    DL_AddPath("Root/Images/3DSprites/Trees/")
    DL_ExtractBitmap("Tree00", "Root/Images/3DSprites/Trees/Tree00")
    DL_AddPath("Root/Images/3DSprites/Bushes/")
    DL_ExtractBitmap("Bush00", "Root/Images/3DSprites/Bushes/Bush00")
    BLF_Close()
    gbFirstPersonWorldArtLoaded = true
end

-- The keys of the view: the shader switches, the developer's free flight and its
-- quick node, and running and jumping while flying.
CM_Rebind("Shader0", "KEY_0", "NULL")
CM_Rebind("Shader1", "KEY_1", "NULL")
CM_Rebind("Shader2", "KEY_2", "NULL")
CM_Rebind("ToggleFreeMovement", "KEY_Tab", "NULL")
CM_Rebind("Quick Node", "KEY_F1", "NULL")
CM_Rebind("Run", "KEY_LShift", "NULL")
CM_Rebind("Jump", "KEY_Space", "NULL")

-- Rooms: name and the node it stands on.
local zaRooms = {
    { "West Hall", "West" },
    { "Raised Hall", "Middle" },
    { "Sky Court", "East" },
}
VL_BeginLevelConstruction("Data/FirstPerson/SampleWorld.wad")
VL_SetProperty("Node Data Path", "Data/FirstPerson/SampleWorld.nodes")
VL_SetProperty("Load Nodes Now")
-- The surfaces come from the stored geometry, written from the map when the game was built.
VL_SetProperty("Geometry Path", "Data/FirstPerson/SampleWorld.geo")
VL_SetProperty("Load Geometry Now")
VL_AddSkybox("Root/Images/Sky/Sample/")
for i, zRoom in ipairs(zaRooms) do
    VL_AddRoom(zRoom[1])
        VR_SetProperty("Position Node", zRoom[2])
    DL_PopActiveEntity()
end
VL_FinishConstruction()

-- The player stands in the west hall; the view is placed there on the next tick.
if (Actor_Spawn ~= nil) then
    Actor_Spawn("Player")
        Actor_SetProperty("PlayerControlled", true)
        Actor_SetProperty("CurrentRoom", "West Hall")
    DL_PopActiveEntity()
end

ML_SetSystemMenuScript("Data/Scripts/RoomGraph/SystemMenu.lua")
ML_WriteToConsole("Three halls in a row. Up walks on, Left and Right turn; the radar shows the way.")
