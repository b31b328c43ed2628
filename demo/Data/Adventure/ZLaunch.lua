-- The adventure mode's launch script: run by the save-slot browser with the path of
-- the chosen save, or with nothing for a new game. Either way the new game's party
-- is made first; a save then restores what the party earned and builds the map it
-- was made on. A new game stays at the menu here; the main menu's "Adventure"
-- button builds the first map after it.
local sSave = nil
if (LM_GetNumOfArgs() > 0) then sSave = LM_GetScriptArgument(0) end

LM_ExecuteScript("Data/Adventure/NewGame.lua")
-- The sample's maps and their scripts sit under Data/Maps.
AL_SetProperty("Root Path", "Data")
if (sSave ~= nil) then
    local bLoaded = Save_ExecuteAdventureLoad(sSave)
    io.stderr:write("ZLaunch.lua: load " .. sSave .. (bLoaded and "\n" or " failed\n"))
else
    io.stderr:write("ZLaunch.lua: new game\n")
end

-- The debug menu's lists, for the levels the adventure opens.
LM_ExecuteScript("Data/Adventure/Debug/DebugLists.lua")
