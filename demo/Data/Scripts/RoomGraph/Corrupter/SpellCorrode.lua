-- Corrode. Argument 0: 1 asks about an item (argument 1 = 1) or a chest (2), 3 casts it.
-- Rust takes the edge off a blade and the give out of leather: the bonus is gone, and
-- the item's Examine says so. A chest's lock rots through and the chest falls open.
-- Herbs and silver do not rot, so they are not offered. The rot costs 2 MP and spends
-- the traveller's turn; without the MP the cast says so and spends nothing, and so it
-- does on gear the rot has already taken.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = 2
-- What rust takes from each gear the manor holds: the bonus, its Examine line and new words.
local zaGear = {
    ["Short Sword"] = { "Atk Bonus", "Damage", "Its edge is pitted with rust and will not bite." },
    ["Leather Vest"] = { "Def Bonus", "Defense", "Its leather has rotted soft; it would not turn a blade." },
}

if (iCall == 1) then
    local iOn = math.floor(tonumber(LM_GetScriptArgument(1)))
    local bRots = (iOn == 2)
    if (iOn == 1) then
        Magic_PushTarget()
            bRots = zaGear[InventoryItem_GetProperty("Name")] ~= nil
        DL_PopActiveEntity()
    end
    if (bRots) then Magic_SetProperty("Can Target") end
elseif (iCall == 3) then
    local iMP = CM_GetProperty("MP")
    if (iMP < iCost) then
        ML_WriteToConsole("Corrode needs " .. iCost .. " MP, and you have " .. iMP .. ".")
        return
    end
    if (gzaCorrodedItems == nil) then gzaCorrodedItems = {} end
    local bActed = false
    Magic_PushTarget()
        -- An item answers to type 21, a chest to 22.
        local sName = nil
        if (RO_GetType() == 21) then sName = InventoryItem_GetProperty("Name") end
        if (sName ~= nil and zaGear[sName] ~= nil and gzaCorrodedItems[RO_GetID()] == true) then
            ML_WriteToConsole("The " .. sName .. " is already rotted through; Corrode would do nothing. (No MP spent, " ..
                              iMP .. " MP left)")
        elseif (sName ~= nil and zaGear[sName] ~= nil) then
            local zGear = zaGear[sName]
            gzaCorrodedItems[RO_GetID()] = true
            InventoryItem_SetProperty(zGear[1], 0)
            InventoryItem_SetProperty("Description", zGear[3])
            ML_WriteToConsole("Rust and rot spread over the " .. sName .. ". (" .. zGear[2] .. " +0, -" .. iCost .. " MP, " ..
                              (iMP - iCost) .. " MP left)")
            bActed = true
        elseif (RO_GetType() == 22) then
            local sChest = Container_GetProperty("Name")
            ML_WriteToConsole("Rust and rot eat through the lock of the " .. sChest .. ". (-" .. iCost .. " MP, " ..
                              (iMP - iCost) .. " MP left)")
            Container_SetProperty("Open")
            bActed = true
        end
    DL_PopActiveEntity()
    if (bActed) then
        CM_SetProperty("MP", iMP - iCost)
        -- The turn controller must not queue an action on the room for a turn spent here.
        gbPlayerActed = true
        Actor_FlagTurnComplete()
    end
end
