-- Kerning of the sixteen-pixel face (the text adventure's panes and fights, the menus'
-- body text): the interface font's own pairs, run with the font as the active object,
-- and the slash's pair for this size.
LM_ExecuteScript("Data/Scripts/Fonts/Kerning_UIFont.lua")

-- The interface font's pairs pull a space two pixels nearer a slash, as the larger faces
-- need; at this size the slash's bitmap ends on its stroke, and "14 / 20" read with a
-- narrower gap after the slash than before it. Here the space starts where the bitmap
-- ends: one word gap each side.
BirchFont_SetKerning(string.byte("/"), string.byte(" "), 0)
