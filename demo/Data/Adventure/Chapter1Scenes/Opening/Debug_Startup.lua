-- Started by the debug menu's cutscene page: the sample's opening has no events yet,
-- so it only says that it was fired.
io.stderr:write("Debug_Startup.lua: Opening fired.\n")
