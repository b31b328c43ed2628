-- Answers every command of the sample text adventure. The command arrives lower-cased.
local sCommand = LM_GetScriptArgument(0)
local zRooms = {
    Meadow = "A meadow of long grass. A path climbs north to a hill.",
    Hilltop = "The top of the hill. An owl watches you from a dead tree. The path leads south.",
}

local function Move(sRoom, sText)
    gzTextVar.sRoom = sRoom
    gzTextVar.iMoves = gzTextVar.iMoves + 1
    TL_SetProperty("Append", sText)
    TL_Save("Saves/TextAdventure.tls")
    LM_ExecuteScript("Data/TextAdventure/Automap/Follow.lua", sRoom)
end

if (sCommand == "look") then
    TL_SetProperty("Append", zRooms[gzTextVar.sRoom])
elseif (sCommand == "n" or sCommand == "north") then
    if (gzTextVar.sRoom == "Meadow") then
        Move("Hilltop", "You climb the path to the hilltop.")
        TL_SetProperty("Register Image", "Owl", "Root/Images/TxtAdv/Portraits/Owl", 0)
    else
        TL_SetProperty("Append", "The hill falls away steeply to the north.")
    end
elseif (sCommand == "s" or sCommand == "south") then
    if (gzTextVar.sRoom == "Hilltop") then
        Move("Meadow", "You walk back down to the meadow.")
        TL_SetProperty("Unregister Image")
    else
        TL_SetProperty("Append", "The grass goes on to the south as far as you can see.")
    end
elseif (sCommand == "help") then
    TL_SetProperty("Append", "Commands: look; n or north; s or south; fight for a typing duel; cards or quick cards " ..
                   "for a word-card fight; deck to choose your cards; map; restart to go back to the title; " ..
                   "quit to leave the game; help for this list.")
elseif (sCommand == "quit") then
    -- The options' "Exit Game" does the same, behind the same question.
    TL_SetProperty("Confirm Quit")
elseif (sCommand == "restart") then
    -- The options' "Back to Title Screen" does the same; the title replaces this level.
    LM_ExecuteScript("Data/TextAdventure/Title.lua")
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
    TL_SetProperty("Append", "Nothing happens.")
end
