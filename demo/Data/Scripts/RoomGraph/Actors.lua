-- The manor's people and its trapped chest: the player's traveller, a cellar rat that
-- hunts them, the attack routine both use (with the way the rat and the minions close
-- in), and the turn controller. Arrow keys move (Page Up and Page Down climb the
-- stairs); Enter passes a turn where you stand, and on the next turn you act on the
-- room: fight a foe, take an item or open a chest. A foe's context menu offers
-- "Attack" as well.
local sDir = "Data/Scripts/RoomGraph/"
LM_ExecuteScript(sDir .. "Attack.lua")
CO_WipePlayerCommands()
CO_RegisterCommand(sDir .. "AttackCommand.lua")

-- The player comes first: the turn system asks actors in the order they were made.
Actor_Spawn("Traveller")
    Actor_SetProperty("PlayerControlled", true)
    Actor_SetProperty("Team", 1)
    Actor_SetProperty("Description", "You, come to see the manor for yourself.")
    Actor_SetProperty("StatMaxes", 20, 6, 6, 0, 4, 3)
    Actor_SetProperty("PersistsWhenDowned", true)
    Actor_SetProperty("RecoversToFull", true)
    Actor_SetProperty("RequiresStamina", true)
    Actor_SetProperty("WakeupScript", sDir .. "PlayerAct.lua")
    Actor_SetProperty("ActiveImage DL", "Root/Images/RoomGraph/Portraits/Traveller")
    -- A light blue marker, seen on the dark upper floor as on the ground floor's plan.
    Actor_SetProperty("Color", 0.35, 0.75, 1.0)
    Actor_SetProperty("CurrentRoom", "Gatehouse")
    -- What the corrupter menu's status tab shows as the traveller's form: its own
    -- portrait at first, the one the side pane shows; Transform.lua changes it with the
    -- form worn.
    RE_DefineData("sTrueFormPath", "S", "Root/Images/RoomGraph/Portraits/Traveller")
DL_PopActiveEntity()

Actor_Spawn("Cellar Rat")
    Actor_SetProperty("Team", 2)
    Actor_SetProperty("RenderType", 1)
    Actor_SetProperty("Color", 0.6, 0.1, 0.1)
    Actor_SetProperty("Description", "A rat the size of a dog, grey and bold.")
    Actor_SetProperty("StatMaxes", 8, 3, 3, 0, 1, 1)
    Actor_SetProperty("AsEnemyAttackPhrase", "%s bites at you!")
    Actor_SetProperty("AsNeutralAttackPhrase", "%s bites at %s!")
    Actor_SetProperty("ScoreForKill", 5)
    Actor_SetProperty("AIScript", sDir .. "RatAI.lua")
    Actor_SetProperty("ActiveImage DL", "Root/Images/RoomGraph/Portraits/Rat")
    Actor_SetProperty("CurrentRoom", "Cellar Stair")
DL_PopActiveEntity()

-- The study's chest: named by the generator, a poisoned needle in its lock.
InventoryItem_CreatePrototype("Poison Needle")
    InventoryItem_SetProperty("Type", "Consumable")
    InventoryItem_SetProperty("Description", "A bent needle, its tip dark with something.")
    InventoryItem_SetProperty("Trap Path", sDir .. "NeedleTrap.lua")
DL_PopActiveEntity()
InventoryItem_CreatePrototype("Silver Key")
    InventoryItem_SetProperty("Type", "Consumable")
    InventoryItem_SetProperty("Description", "A small silver key.")
    InventoryItem_SetProperty("Execute Path", sDir .. "UseKey.lua")
DL_PopActiveEntity()
Container_SetNameGeneratorPath(sDir .. "NameChest.lua")
InventoryItem_CreateFromPrototype("Silver Key", "Study", true, "Poison Needle")
Container_SetNameGeneratorPath(nil)

EM_SetTurnController(sDir .. "TurnController.lua")
ML_WriteToConsole("Somewhere below, something scratches at the cellar door.")
