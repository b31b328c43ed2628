-- Field scenes live under the maps root ("Data"), where field enemies look for
-- "<root>/<cutscene folder>/<scene>/Scene_Begin.lua".
-- The defeat scene: run in the last stage of the defeat screen, once DEFEAT has been
-- shown. A line tells the player what the defeat cost and how to go on; once it is read
-- the adventure ends and the game goes back to the title, whose Load Game returns to a
-- save. (The sample cannot tell which save the player made last, so it picks none.)
io.stderr:write("The party was defeated.\n")
WD_SetProperty("Show")
WD_SetProperty("Append", "The party has fallen. Everything since the last save is lost. On the title, Load Game returns to a save.")
Cutscene_CreateEvent("Blocker")
DL_PopActiveObject()
Cutscene_CreateEvent("Back to the title")
    REvent_SetProperty("InstructionExec", "MapM_BackToTitle()")
DL_PopActiveObject()
