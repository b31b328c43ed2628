-- Field scenes live under the maps root ("Data"), where field enemies look for
-- "<root>/<cutscene folder>/<scene>/Scene_Begin.lua".
-- The defeat scene: run in the last stage of the defeat screen, while the screen fades
-- back to the field. The party stands again with 1 health; the field runs on.
io.stderr:write("The party was defeated.\n")
