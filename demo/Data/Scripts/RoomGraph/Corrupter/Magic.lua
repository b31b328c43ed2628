-- The sample's spells: one cast from the corrupter menu, one on creatures and one on
-- items and chests. Each spell's script answers its checks and does its work; the two
-- cast from a context menu name in their descriptions the menus they are cast from,
-- which the magic tab, saying only that they are cast on a target, does not know.
-- The main screen shows no MP, so each line that spends some says what is left.
local sDir = "Data/Scripts/RoomGraph/Corrupter/"
Magic_ClearSpells()

Magic_CreateSpell("Dark Mending")
    Magic_SetProperty("Cost", 5)
    Magic_SetProperty("Script", sDir .. "SpellMending.lua")
    Magic_SetProperty("Cast From Menu", true)
    Magic_SetProperty("Description", "Draw on the dark to close your wounds. The power it takes leaves a mark on you.")
DL_PopActiveEntity()

Magic_CreateSpell("Dread Gaze")
    Magic_SetProperty("Cost", 3)
    Magic_SetProperty("Script", sDir .. "SpellDread.lua")
    Magic_SetProperty("Context Target Flags", 1)
    Magic_SetProperty("Description", "Fix a creature with a stare that empties its courage. Cast it from a foe's own menu in the entities pane, not from here.")
DL_PopActiveEntity()

Magic_CreateSpell("Corrode")
    Magic_SetProperty("Cost", 2)
    Magic_SetProperty("Script", sDir .. "SpellCorrode.lua")
    Magic_SetProperty("Context Target Flags", 6)
    Magic_SetProperty("Description", "Rot metal and wood alike: a blade's edge, leather's give, a chest's lock. Cast it from the item's or the chest's own menu in the entities pane, not from here.")
DL_PopActiveEntity()
