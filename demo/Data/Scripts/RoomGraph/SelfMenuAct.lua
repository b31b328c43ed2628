-- One entry of the self menu: 1 examines the traveller, 2 names who and what shares
-- the room, 0 only closes. Looking takes no turn; the menu closes after either.
local iAct = math.floor(tonumber(LM_GetScriptArgument(0)) or 0)
if (iAct == 1 or iAct == 2) then
    EM_PushEntity("Last Player", 0)
        local iPlayer = RO_GetID()
        local sRoom = Actor_GetProperty("CurrentRoom")
        if (iAct == 1) then
            ML_WriteToConsole(Actor_GetProperty("Description"))
            ML_WriteToConsole(string.format("Health %i/%i, willpower %i/%i, stamina %i/%i.",
                Actor_GetProperty("Health"), Actor_GetProperty("MaxHealth"), Actor_GetProperty("Willpower"),
                Actor_GetProperty("MaxWillpower"), Actor_GetProperty("Stamina"), Actor_GetProperty("MaxStamina")))
        end
    DL_PopActiveEntity()
    if (iAct == 2) then
        local zaSeen = {}
        ML_PushRoom(sRoom)
            for i = 0, MR_GetEntitiesTotal() - 1 do
                MR_PushEntity(i)
                    if (RO_GetID() ~= iPlayer) then zaSeen[#zaSeen + 1] = Actor_GetProperty("Name") end
                DL_PopActiveEntity()
            end
            for i = 0, MR_GetItemsTotal() - 1 do
                MR_PushItem(i)
                    zaSeen[#zaSeen + 1] = InventoryItem_GetProperty("Name")
                DL_PopActiveEntity()
            end
            for i = 1, MR_GetContainersTotal() do zaSeen[#zaSeen + 1] = "a chest" end
        DL_PopActiveEntity()
        if (#zaSeen == 0) then
            ML_WriteToConsole(sRoom .. ": nothing but you.")
        else
            ML_WriteToConsole(sRoom .. ": " .. table.concat(zaSeen, ", ") .. ".")
        end
    end
end
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
