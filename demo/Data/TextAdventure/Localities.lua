-- The list in the lower-right pane: the ways out of the room the wanderer stands in
-- and the commands of the help, each run by a click on its row. Rebuilt on every move;
-- a list the player has closed stays closed. Argument: the room.
local sRoom = LM_GetScriptArgument(0)
local zWays = ({ Meadow = { "north", "east" }, Hilltop = { "south", "east" }, Pond = { "west" },
                 Shed = { "west" } })[sRoom] or {}

TL_SetProperty("Clear Locality List")
TL_SetProperty("Register Locality Entry As List", "Ways")
-- Children are listed by priority, highest first: the order given here.
for i, sWay in ipairs(zWays) do
    TL_SetProperty("Register Locality Entry", sWay, "Ways", "INSTANT", -i)
end
TL_SetProperty("Register Locality Entry As List", "Commands")
-- Every command the help names but the ways, in the help's order.
for i, sCommand in ipairs({ "look", "wait", "think", "fight", "cards", "quick cards", "deck", "map", "save", "restart",
                            "quit", "help" }) do
    TL_SetProperty("Register Locality Entry", sCommand, "Commands", "INSTANT", -i)
end
TL_SetProperty("Resume Locality States")
-- A new level opens both lists.
if (not gbLocalitiesShown) then
    gbLocalitiesShown = true
    TL_SetProperty("Set Locality Open State", "Ways", true)
    TL_SetProperty("Set Locality Open State", "Commands", true)
end
