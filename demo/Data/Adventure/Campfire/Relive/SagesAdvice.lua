-- A relived scene: the sage's words on the meadow, told again at the fire. The
-- entry's name comes as the one argument. The sage's own talk plays, so the scene
-- keeps every line the sage says there, in order.
LM_ExecuteScript("Data/Maps/Meadow/Sage.lua")
