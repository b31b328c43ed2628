-- Starts the sample text adventure as chosen on its title: "Tutorial", "New Game|<difficulty>|<style>",
-- "New Game NoTut|<difficulty>|<style>" or "Load Game|<save name>". The difficulty is Normal, Hard
-- or Easy, the style "Active" for the card fight in active time or "Wait" for it turn by turn.
local sChoice = LM_GetScriptArgument(0)
if (sChoice == nil) then return end

local sLoad = string.match(sChoice, "^Load Game|(.+)$")
if (sLoad == nil) then
    -- "Start Game (Skip Intro)" goes straight into play, past the opening page.
    if (string.match(sChoice, "^New Game NoTut|") ~= nil) then
        LM_ExecuteScript("Data/TextAdventure/Launch.lua", "NoIntro")
    elseif (sChoice == "Tutorial") then
        -- "Tutorial" teaches the game in a few pages before the opening page.
        LM_ExecuteScript("Data/TextAdventure/Launch.lua", "Tutorial")
    else
        LM_ExecuteScript("Data/TextAdventure/Launch.lua")
    end
else
    LM_ExecuteScript("Data/TextAdventure/Launch.lua", "Load")
    TL_Load("Saves/" .. sLoad .. ".tls")
    LM_ExecuteScript("Data/TextAdventure/ScreensSetup.lua")
    -- The hit points the save was made on; a save from before they were kept, or one whose
    -- count is not a whole number from 1 to 20, starts rested.
    local iHP = gzTextVar.iHP
    if (type(iHP) ~= "number" or iHP ~= math.floor(iHP) or iHP < 1 or iHP > 20) then iHP = 20 end
    gzTextVar.iHP = iHP
    TL_SetProperty("Set Player Stats", iHP, 20, 5, 3, "Root/Images/TxtAdv/Portraits/Wanderer")
    -- The map shows every room the save had seen, the meadow every game starts in among
    -- them; then the map, its buttons and the owl follow the room the save was made in.
    local zSeen = gzTextVar.zSeen or { Meadow = true }
    for i, sSeen in ipairs({ "Meadow", "Hilltop", "Pond", "Shed" }) do
        if (zSeen[sSeen] and sSeen ~= gzTextVar.sRoom) then
            LM_ExecuteScript("Data/TextAdventure/Automap/Follow.lua", sSeen)
        end
    end
    LM_ExecuteScript("Data/TextAdventure/Automap/Follow.lua", gzTextVar.sRoom)
    if (gzTextVar.sRoom == "Hilltop") then
        TL_SetProperty("Register Image", "Owl", "Root/Images/TxtAdv/Portraits/Owl", 0)
    end
    local zWhere = { Meadow = "in the meadow", Hilltop = "on the hilltop", Pond = "by the pond", Shed = "in the shed" }
    TL_SetProperty("Append", "You pick up where you left off, " ..
                   (zWhere[gzTextVar.sRoom] or ("in the " .. string.lower(gzTextVar.sRoom))) .. ".")
    return
end
-- The difficulty and the combat style chosen on the title, kept in the game's table so that a
-- save brings them back: each fight reads them as it begins. "Tutorial" chooses neither and
-- plays at Normal, turn by turn, as does a choice the game does not know.
local sDifficulty, sStyle = string.match(sChoice, "|(%a+)|(%a+)$")
gzTextVar.sDifficulty = ({ Normal = "Normal", Hard = "Hard", Easy = "Easy" })[sDifficulty] or "Normal"
gzTextVar.sCombatStyle = sStyle == "Active" and "Active" or "Turn"
