-- The pier, investigated: its spots read from the scene's archive, Hale the keeper
-- to talk to, and three turns of time to look around, none of the spots looked at yet.
local sChapter = "Data/Veilwood/Chapter 1/"
gzaPierLooked = {}
Dia_SetProperty("Clear Investigation")
Dia_SetProperty("Clear Investigation Characters")
Dia_SetProperty("Set Investigation Image", "Root/Images/Backgrounds/All/Harbour")
Dia_SetProperty("Set Investigation Script", sChapter .. "Examine.lua")
Dia_SetProperty("Parse BLF File", "Data/VeilwoodScene.blf")
Dia_SetProperty("Add Talkable Character", "Hale", sChapter .. "TalkHale.lua")
Dia_SetProperty("Set Go Home Strings", sChapter .. "GoHome.lua", "Pier")
Dia_SetProperty("Investigation Time Max", 3)
Dia_SetProperty("Investigation Time Left", 3)
Dia_SetProperty("Start Investigation")
