-- The adventure mode's launch script: run by the save-slot browser with the path of
-- the chosen save, or with nothing for a new game. The sample data has no adventure
-- to start, so it only says what it was given.
if (LM_GetNumOfArgs() > 0) then
    io.stderr:write("ZLaunch.lua: load " .. LM_GetScriptArgument(0) .. "\n")
else
    io.stderr:write("ZLaunch.lua: new game\n")
end

-- The debug menu's lists, for the levels the adventure opens.
LM_ExecuteScript("Data/Adventure/Debug/DebugLists.lua")
