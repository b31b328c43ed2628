-- Field scenes live under the maps root ("Data"), where field enemies look for
-- "<root>/<cutscene folder>/<scene>/Scene_Begin.lua".
-- The defeat scene: run in the last stage of the defeat screen, once DEFEAT has been
-- shown. The adventure ends there: the game goes back to the title, where the player
-- starts again or loads a save.
io.stderr:write("The party was defeated.\n")
MapM_BackToTitle()
