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
    -- The billboards of the things in the view.
    DL_ExtractBitmap("TreasureChest", "Root/Images/GUI/3DUI/TreasureChest")
    DL_ExtractBitmap("Item", "Root/Images/GUI/3DUI/Item")
    DL_ExtractBitmap("Weapon3D", "Root/Images/GUI/3DUI/Weapon")
    -- The character card's icons for the rows of things carried and the weapon's row.
    -- The weapon's has a path of its own: the room graph's map symbol of a weapon,
    -- which the radar draws, stands at Root/Images/GUI/Navigation/Weapon.
    DL_ExtractBitmap("ItemIcon", "Root/Images/GUI/3DUI/ItemIcon")
    DL_ExtractBitmap("Weapon", "Root/Images/GUI/3DUI/WeaponIcon")
    DL_AddPath("Root/Images/GUI/Navigation/")
    DL_ExtractBitmap("Armor", "Root/Images/GUI/Navigation/Armor")
    -- The people of the halls.
    DL_AddPath("Root/Images/Portraits/FirstPerson/")
    DL_ExtractBitmap("Hermit", "Root/Images/Portraits/FirstPerson/Hermit")
    DL_ExtractBitmap("Traveller", "Root/Images/Portraits/FirstPerson/Traveller")
    BLF_Close()
    gbFirstPersonArtLoaded = true
end
-- The room graph's images, the radar's symbols of people, chests and items among them.
LM_ExecuteScript("Data/Scripts/RoomGraph/LoadArt.lua")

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

-- Rooms: name and the node it stands on. The halls stand close together, so the
-- radar spreads them until each hall has a square of its own.
local zaRooms = {
    { "Sky Court", "East" },
    { "Raised Hall", "Middle" },
    { "West Hall", "West" },
}
VL_BeginLevelConstruction("Data/FirstPerson/SampleWorld.wad")
VL_SetProperty("Node Data Path", "Data/FirstPerson/SampleWorld.nodes")
VL_SetProperty("Load Nodes Now")
-- The surfaces come from the stored geometry, written from the map when the game was
-- built, its walls and floors painted over from the texture archive (Data/FirstPersonTextures.blf).
VL_SetProperty("Geometry Path", "Data/FirstPerson/SampleWorld.geo")
VL_SetProperty("Load Geometry Now")
VL_AddSkybox("Root/Images/Sky/Sample/")
for i, zRoom in ipairs(zaRooms) do
    VL_AddRoom(zRoom[1])
        VR_SetProperty("Position Node", zRoom[2])
    DL_PopActiveEntity()
end
VL_FinishConstruction()

-- The halls have no corrupter of their own, but its MP, spells, perks, forms and
-- summons outlive levels: a walk through the halls starts with none of what the
-- manor left behind, as it does when the halls are the first thing played.
Magic_ClearSpells()
Perk_ClearList()
TF_ClearList()
CM_RegisterSummonPack(0)
CM_SetProperty("MP", 0)

-- The player, the traveller, stands in the west hall; the view is placed there on the
-- next tick. Its portrait card shows the face of the traveller's picture, and a click on
-- it tells the traveller's own state by the traveller's name.
if (Actor_Spawn ~= nil) then
    Actor_Spawn("Traveller")
        Actor_SetProperty("PlayerControlled", true)
        Actor_SetProperty("Team", 1)
        -- The radar draws each person's symbol in the person's colour.
        Actor_SetProperty("Color", 0.35, 0.75, 1.0)
        Actor_SetProperty("Description", "You, come to walk the three halls.")
        Actor_SetProperty("StatMaxes", 20, 6, 6, 0, 4, 3)
        Actor_SetProperty("ActiveImage DL", "Root/Images/Portraits/FirstPerson/Traveller")
        Actor_SetProperty("CurrentRoom", "West Hall")
    DL_PopActiveEntity()

    -- The hermit of the west hall: examining him opens his story, and he can be talked to.
    Actor_Spawn("Hermit")
        Actor_SetProperty("Team", 0)
        Actor_SetProperty("Color", 0.7, 0.4, 0.95)
        Actor_SetProperty("Description", "An old man in a violet robe. He says the halls were built for a king who never came, and that the sky court is open to the weather because the roof was never finished.")
        Actor_SetProperty("StatMaxes", 10, 10, 4, 0, 1, 1)
        Actor_SetProperty("ActiveImage DL", "Root/Images/Portraits/FirstPerson/Hermit")
        Actor_SetProperty("CurrentRoom", "West Hall")
    DL_PopActiveEntity()
end
VL_CreateTextureRemap("Root/Images/Portraits/FirstPerson/Traveller", 0, 40, 162, 76)

-- The turns of the halls: each step the view takes is the player's turn.
EM_SetTurnController(sDir .. "TurnController.lua")

-- Things on the floors: herbs stacked as one, a sword, and a black box with a herb in it.
InventoryItem_CreatePrototype("Herb")
    InventoryItem_SetProperty("Type", "Consumable")
    InventoryItem_SetProperty("Description", "A bitter green herb.")
    InventoryItem_SetProperty("Execute Path", "Data/Scripts/RoomGraph/UseHerb.lua")
DL_PopActiveEntity()
InventoryItem_CreatePrototype("Short Sword")
    InventoryItem_SetProperty("Type", "Weapon")
    InventoryItem_SetProperty("Atk Bonus", 2)
    InventoryItem_SetProperty("Description", "Light and sharp.")
DL_PopActiveEntity()
InventoryItem_CreateFromPrototype("Herb", "West Hall")
InventoryItem_CreateFromPrototype("Herb", "West Hall")
InventoryItem_CreateFromPrototype("Short Sword", "Raised Hall")
Container_SetNameGeneratorPath(sDir .. "NameBox.lua")
InventoryItem_CreateFromPrototype("Herb", "West Hall", true, nil)
Container_SetNameGeneratorPath(nil)

-- The player's commands on people in the view: talking, beside examining. Commands
-- outlive the level, so a second visit starts from none.
CO_WipePlayerCommands()
CO_RegisterCommand(sDir .. "Talk.lua")

ML_SetSystemMenuScript("Data/Scripts/RoomGraph/SystemMenu.lua")
-- The view turns only while a turning key is down (a tap barely moves it), so the line says to hold it.
ML_WriteToConsole("Three halls in a row. Up walks on; hold Left or Right to turn; the radar shows the way.")
-- The skip-turn button carries only its icon, so the log says what it does.
ML_WriteToConsole("The >| button at this log's top left waits a turn where you stand, as Enter does.")
