-- Runs when every actor has taken its turn: counts the turns, passes one pulse of the
-- room effects (the garden's fog thins, then lifts), calls the manor quiet once no foe
-- is left in it, and when the player passed a turn where it stood (Enter) queues an
-- action on the room for the next one.
-- A turn spent on a menu's action (take, equip, use, drop, open, attack) leaves the
-- player where it stood too; it is told apart by what it changed: the items and chests
-- of the room, the player's own things, or the health of someone there.
local zaCarried = { "Herb", "Short Sword", "Leather Vest", "Silver Key" }

-- What the player's own hand can change, seen from the player (the active entity).
local function fWhatTheHandChanges(sRoom)
    local zState = { sThings = "", zaHealth = {} }
    local zaParts = { sRoom, tostring(Actor_GetProperty("Has Weapon")) }
    for i = 1, #zaCarried do zaParts[#zaParts + 1] = Actor_GetProperty("ItemCount", zaCarried[i]) end
    local iPlayer = RO_GetID()
    if (sRoom ~= "Null") then
        ML_PushRoom(sRoom)
            zaParts[#zaParts + 1] = MR_GetItemsTotal()
            zaParts[#zaParts + 1] = MR_GetContainersTotal()
            for i = 0, MR_GetEntitiesTotal() - 1 do
                MR_PushEntity(i)
                    local iID = RO_GetID()
                    if (iID ~= iPlayer) then zState.zaHealth[iID] = Actor_GetProperty("Health") end
                DL_PopActiveEntity()
            end
        DL_PopActiveEntity()
    end
    zState.sThings = table.concat(zaParts, "|")
    return zState
end

-- Whether the player's hand changed anything between two looks: someone who stayed
-- lost health, or someone is gone from the world (defeated).
local function fHandActed(zBefore, zNow)
    if (zBefore == nil) then return false end
    if (zBefore.sThings ~= zNow.sThings) then return true end
    for iID, iHealth in pairs(zBefore.zaHealth) do
        local iLeft = zNow.zaHealth[iID]
        if (iLeft ~= nil and iLeft < iHealth) then return true end
        if (iLeft == nil and not EM_Exists(0, iID)) then return true end
    end
    return false
end

local function fGardenFogged()
    ML_PushRoom("Garden")
        local bFog = MR_IsEffectPresent("Unnamed Entity")
    DL_PopActiveEntity()
    return bFog
end

-- Whether anyone hostile to the traveller is left anywhere in the manor.
local function fFoeInTheManor()
    if (not Actor_ExistsWithName("Traveller")) then return true end
    EM_PushEntity("Last Player", 0)
        local iPlayer = RO_GetID()
    DL_PopActiveEntity()
    local bFoe = false
    for i, sRoom in ipairs(gsaManorRooms or {}) do
        ML_PushRoom(sRoom)
            for j = 0, MR_GetEntitiesTotal() - 1 do
                MR_PushEntity(j)
                    local iID = RO_GetID()
                DL_PopActiveEntity()
                if (iID ~= iPlayer and Actor_IsXHostileToY(iID, iPlayer)) then bFoe = true end
            end
        DL_PopActiveEntity()
    end
    return bFoe
end

giTurn = (giTurn or 0) + 1
ML_SetSystemLines(0, "Day 1, turn " .. giTurn)
local bFogged = fGardenFogged()
ML_RunEffectPulse()
if (bFogged and not fGardenFogged()) then
    ML_WriteToConsole("The fog has lifted.")
end
-- The manor is called quiet once, on the turn its last foe is gone (defeated or fled).
if (not gbManorQuiet and not fFoeInTheManor()) then
    gbManorQuiet = true
    ML_WriteToConsole("The manor is quiet.", 20, 0.2, 0.8, 0.2, 1.0)
end
if (Actor_ExistsWithName("Traveller")) then
    EM_PushEntity("Last Player", 0)
        local sRoom = Actor_GetProperty("CurrentRoom")
        local zNow = fWhatTheHandChanges(sRoom)
        if (gbPlayerActed) then
            gbPlayerActed = false
        elseif (sRoom == gsPlayerRoom and not fHandActed(gzPlayerLook, zNow)) then
            Actor_SetProperty("Append Instruction", -2)
        end
        gsPlayerRoom = sRoom
        gzPlayerLook = zNow
    DL_PopActiveEntity()
end
