-- The player's action on its room, run at the start of a turn the controller queued
-- one for: fight the first foe here, else take the first item, else open the first chest.
-- With nothing to act on the turn is not spent: the player keeps it, so one Enter
-- passes one turn and nobody else moves twice for it.
local iPlayer = RO_GetID()
local iFoe, sItem, bChest = 0, nil, false
ML_PushRoom(Actor_GetProperty("CurrentRoom"))
    for i = 0, MR_GetEntitiesTotal() - 1 do
        MR_PushEntity(i)
            local iID = RO_GetID()
        DL_PopActiveEntity()
        if (iFoe == 0 and iID ~= iPlayer and Actor_IsXHostileToY(iID, iPlayer)) then iFoe = iID end
    end
    if (MR_GetItemsTotal() > 0) then
        MR_PushItem(0)
            sItem = InventoryItem_GetProperty("Name")
        DL_PopActiveEntity()
    end
    bChest = MR_GetContainersTotal() > 0
    if (iFoe == 0 and sItem == nil and bChest) then MR_OpenContainer(0, "You", true) end
DL_PopActiveEntity()

if (iFoe ~= 0) then
    gbPlayerActed = true
    gfAttack(iPlayer, iFoe)
elseif (sItem ~= nil) then
    gbPlayerActed = true
    Actor_PickUpItem(sItem)
elseif (bChest) then
    gbPlayerActed = true
    Actor_FlagTurnComplete()
else
    ML_WriteToConsole("There is nothing here to do.")
    Actor_SetProperty("Wipe Instructions")
    Actor_TripWakeup()
end
