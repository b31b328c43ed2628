-- Answers every command of the sample text adventure. The command arrives lower-cased.
local sCommand = LM_GetScriptArgument(0) or ""
-- Blanks around a command, or doubled between its words, are no part of it; a line of
-- nothing but blanks is no command at all, answered with nothing.
sCommand = string.gsub(string.gsub(sCommand, "^%s+", ""), "%s+$", "")
sCommand = string.gsub(sCommand, "%s+", " ")
if (sCommand == "") then return end
local zRooms = {
    Meadow = "A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.",
    Hilltop = "The top of the hill. An owl watches you from a dead tree. The path leads south, and a pond glints to the east.",
    Pond = "A still pond ringed with reeds. Frogs plop into the water as you come. The hilltop lies to the west.",
    Shed = "An old garden shed, dry and dusty. Rakes hang on the wall. The meadow lies to the west.",
}
-- Where each way leads from each room, and what the walk there reads like.
local zWays = {
    Meadow = { north = { "Hilltop", "You climb the path to the hilltop." },
               east = { "Shed", "You lift the latch and step into the shed." } },
    Hilltop = { south = { "Meadow", "You walk back down to the meadow." },
                east = { "Pond", "You follow the slope down to the pond." } },
    Pond = { west = { "Hilltop", "You climb back up to the hilltop." } },
    Shed = { west = { "Meadow", "You step out into the meadow." } },
}
-- What a way that leads nowhere answers, room by room.
local zNoWay = {
    Meadow = { south = "The grass goes on to the south as far as you can see." },
    Hilltop = { north = "The hill falls away steeply to the north." },
}
-- What waiting and thinking come to, room by room, and anywhere else.
local zIdle = {
    Meadow = { wait = "You wait. The wind moves through the grass.",
               think = "You think of the way home, somewhere past the long grass." },
    Hilltop = { wait = "You wait. The owl turns its head to follow you, and does not blink.",
                think = "You think of the way home. From up here it should show, but the hills only roll on." },
    Pond = { wait = "You wait. Dragonflies skim the still water, and the reeds whisper.",
             think = "You think of the way home, and see only your own face looking back from the pond." },
    Shed = { wait = "You wait. Dust drifts in the light from the door, and a rake creaks on its nail.",
             think = "You think of the way home. Whoever hung these rakes with such care may know it." },
    Anywhere = { wait = "You wait. Time passes.", think = "You think of the way home." },
}
-- The one save of the sample, written on every move and by "save", and loaded from the
-- title's Load Game, where it is listed by its file's name.
local sSavePath = "Saves/TextAdventure.tls"
local zDirections = { n = "north", north = "north", s = "south", south = "south", e = "east", east = "east",
                      w = "west", west = "west", up = "up", down = "down" }

local function Move(sRoom, sText)
    local sFrom = gzTextVar.sRoom
    gzTextVar.sRoom = sRoom
    gzTextVar.iMoves = gzTextVar.iMoves + 1
    TL_SetProperty("Append", sText)
    if (sFrom == "Hilltop") then TL_SetProperty("Unregister Image") end
    if (sRoom == "Hilltop") then
        TL_SetProperty("Register Image", "Owl", "Root/Images/TxtAdv/Portraits/Owl", 0)
    end
    TL_Save(sSavePath)
    LM_ExecuteScript("Data/TextAdventure/Automap/Follow.lua", sRoom)
end

if (sCommand == "look") then
    TL_SetProperty("Append", zRooms[gzTextVar.sRoom])
elseif (zDirections[sCommand] ~= nil) then
    local sWay = zDirections[sCommand]
    local zWay = zWays[gzTextVar.sRoom][sWay]
    if (zWay ~= nil) then
        Move(zWay[1], zWay[2])
    else
        local zAnswers = zNoWay[gzTextVar.sRoom] or {}
        TL_SetProperty("Append", zAnswers[sWay] or "You can't go " .. sWay .. " from here.")
    end
elseif (sCommand == "wait" or sCommand == "think") then
    local zAnswer = zIdle[gzTextVar.sRoom] or {}
    TL_SetProperty("Append", zAnswer[sCommand] or zIdle.Anywhere[sCommand])
elseif (sCommand == "help") then
    -- "cards" fights in the combat style chosen on the title; the help names the one in play.
    -- The story of the meadow unlocks no ending: the help says so, as the endings page
    -- lists every one of them locked.
    local sCardsStyle = gzTextVar.sCombatStyle == "Active" and "in active time" or "turn by turn"
    TL_SetProperty("Append", "Commands: look; n or north; s or south; e or east; w or west; up; down; wait; think; " ..
                   "fight for a typing duel; cards for a word-card fight in the combat style chosen on the title, " ..
                   "now " .. sCardsStyle .. "; quick cards for one where " ..
                   "the wisps never wait and cards come to your hand by themselves; deck to choose your cards; " ..
                   "map; save; restart to go back to the title; quit for the main menu; help for this list. " ..
                   "The options' Endings page lists the fifteen endings of a full game: this short story " ..
                   "reaches none of them, so all fifteen stay locked.")
elseif (sCommand == "save") then
    TL_Save(sSavePath)
    if (TL_Exists(sSavePath)) then
        TL_SetProperty("Append", "Game saved to " .. sSavePath .. ": the title's Load Game lists it as TextAdventure. " ..
                       "Every move is saved there too.")
    else
        TL_SetProperty("Append", "The game could not be saved to " .. sSavePath .. ".")
    end
elseif (sCommand == "quit") then
    -- The options' "Exit Game" does the same, behind the same question.
    TL_SetProperty("Confirm Quit")
elseif (sCommand == "restart") then
    -- The options' "Back to Title Screen" does the same, behind the same question; its
    -- "Reset Script" brings up the title, which replaces this level.
    TL_SetProperty("Confirm Restart")
elseif (sCommand == "deck") then
    TL_SetProperty("Activate Deck Editor")
elseif (sCommand == "map") then
    TL_SetProperty("Show Player Map")
elseif (sCommand == "fight") then
    LM_ExecuteScript("Data/TextAdventure/Combat/Fight.lua")
elseif (sCommand == "cards") then
    LM_ExecuteScript("Data/TextAdventure/WordCards/Fight.lua")
elseif (sCommand == "quick cards") then
    LM_ExecuteScript("Data/TextAdventure/WordCards/FightActive.lua")
else
    -- A word the game does not know is named back, with where to find the ones it does.
    TL_SetProperty("Append", "You don't know how to \"" .. sCommand .. "\". Type help for the commands you can use.")
end
