-- The sample room graph: a manor of nine rooms on the ground floor and three above,
-- with items lying about, a chest, a fog that lifts after a few turns, the
-- system lines at the top right and a console that logs all of it; then its people
-- take their turns.
local sDir = "Data/Scripts/RoomGraph/"

-- The interface images the level looks for (the menu backdrop is loaded at start-up).
LM_ExecuteScript(sDir .. "LoadArt.lua")

-- Rooms: name, x, y, floor, then the connections. Room.lua reads the entry in gzRoom.
local zaRooms = {
    { "Gatehouse", 0, 0, 0, { E = "Courtyard", S = "Stables" } },
    { "Courtyard", 1, 0, 0, { W = "Gatehouse", E = "Chapel", S = "Great Hall" } },
    { "Chapel",    2, 0, 0, { W = "Courtyard", S = "Library" } },
    { "Stables",   0, 1, 0, { N = "Gatehouse", E = "Great Hall", S = "Kitchen" } },
    { "Great Hall", 1, 1, 0, { N = "Courtyard", W = "Stables", E = "Library", S = "Cellar Stair", U = "Gallery" } },
    { "Library",   2, 1, 0, { N = "Chapel", W = "Great Hall", S = "Garden", U = "Study" } },
    { "Kitchen",   0, 2, 0, { N = "Stables", E = "Cellar Stair" } },
    { "Cellar Stair", 1, 2, 0, { N = "Great Hall", W = "Kitchen", E = "Garden" } },
    { "Garden",    2, 2, 0, { N = "Library", W = "Cellar Stair" } },
    { "Gallery",   1, 1, 1, { D = "Great Hall", E = "Study", S = "Bedchamber" } },
    { "Study",     2, 1, 1, { W = "Gallery", D = "Library" } },
    { "Bedchamber", 1, 2, 1, { N = "Gallery" } },
}
ML_BeginLevelConstruction(0)
for i, zRoom in ipairs(zaRooms) do
    gzRoom = zRoom
    ML_AddRoom(sDir .. "Room.lua")
end
gzRoom = nil
-- The turn controller looks through every room for a foe left in the manor.
gsaManorRooms = {}
for i, zRoom in ipairs(zaRooms) do gsaManorRooms[i] = zRoom[1] end
gbManorQuiet = false
ML_FinalizeRooms()
ML_EndLevelConstruction()

-- From here on the level is the active one. Items: three prototypes, copies on the floors and one in a chest.
InventoryItem_CreatePrototype("Herb")
    InventoryItem_SetProperty("Type", "Consumable")
    InventoryItem_SetProperty("Description", "A bitter green herb. Eaten, it mends up to 5 health.")
    InventoryItem_SetProperty("Execute Path", sDir .. "UseHerb.lua")
DL_PopActiveEntity()
InventoryItem_CreatePrototype("Short Sword")
    InventoryItem_SetProperty("Type", "Weapon")
    InventoryItem_SetProperty("Atk Bonus", 2)
    InventoryItem_SetProperty("Description", "Light and sharp.")
DL_PopActiveEntity()
InventoryItem_CreatePrototype("Leather Vest")
    InventoryItem_SetProperty("Type", "Armor")
    InventoryItem_SetProperty("Def Bonus", 1)
    InventoryItem_SetProperty("Description", "Supple leather, stitched to turn a blade.")
DL_PopActiveEntity()
InventoryItem_CreateFromPrototype("Herb", "Kitchen")
InventoryItem_CreateFromPrototype("Herb", "Kitchen")
InventoryItem_CreateFromPrototype("Herb", "Garden")
InventoryItem_CreateFromPrototype("Short Sword", "Great Hall")
Container_SetNameGeneratorPath(sDir .. "NameBedChest.lua")
InventoryItem_CreateFromPrototype("Leather Vest", "Bedchamber", true, "Null")
Container_SetNameGeneratorPath(nil)

-- A fog over the garden for three pulses; the turn controller passes one each turn.
Effect_Create("Garden", sDir .. "Fog.lua")
    Effect_SetProperty("Display Name", "[Garden Fog]")
    Effect_SetProperty("Duration", 3)
DL_PopActiveEntity()

-- The people of the manor, the study's trapped chest and the turn controller.
LM_ExecuteScript(sDir .. "Actors.lua")

ML_SetSystemMenuScript(sDir .. "SystemMenu.lua")
ML_SetSelfMenuScript(sDir .. "SelfMenu.lua")

-- The ground floor's plan under the map: 666 pixels at 0.45 cover the three rooms
-- each way, centred on the middle room.
ML_AllocateUnderlays(1)
ML_SetUnderlay(0, 0, -183, -183, "Root/Images/RoomGraph/Underlays/ManorGround")

-- The clock counts turns from the key that ends the opening text on.
giTurn = 0
ML_SetSystemLines(2)
ML_SetSystemLines(0, "Day 1")
ML_SetSystemLines(1, "Rooms: " .. #zaRooms)
ML_WriteToConsole("You stand before the manor. Twelve rooms lie ahead, nine below and three above.")
-- The map names no room: the kitchen and the garden are placed on it, the garden with
-- both rooms that lead into it.
ML_PushRoom("Kitchen")
    ML_WriteToConsole("The kitchen, the south-west (lower left) room, holds " .. MR_GetItemsTotal() .. " items;")
DL_PopActiveEntity()
ML_WriteToConsole("the garden is the south-east (lower right) room,")
ML_WriteToConsole("entered from the Cellar Stair (west of it) or the Library (north of it).")
ML_PushRoom("Bedchamber")
    local iBedChests = MR_GetContainersTotal()
DL_PopActiveEntity()
ML_PushRoom("Study")
    ML_WriteToConsole("Upstairs, the bedchamber has " .. iBedChests .. " chest and the study " .. MR_GetContainersTotal() .. ".")
DL_PopActiveEntity()
-- The map shows the way but takes no clicks: say how to walk.
ML_WriteToConsole("Walk by the arrow pad or the arrow keys; Page Up and Down climb the stairs.")
-- The pad's middle button is the turn controller's wait: say what the turn after it does.
ML_WriteToConsole("The pad's middle button (or Enter) waits a turn where you stand; the turn")
ML_WriteToConsole("after it acts on the room: fights a foe here, else takes an item or opens a chest.")
ML_RebuildFogInfo()
ML_SetWaitForKeypress(sDir .. "KeyPress.lua", 1)

-- The corrupter menu: spells, perks, a transformation, summonable monsters and the starting MP.
LM_ExecuteScript(sDir .. "Corrupter/Setup.lua")
