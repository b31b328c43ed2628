-- Kerning of the interface TrueType font at 24 pixels (dialogue, the menus' headings and
-- the typed fields): the interface font's pairs, and an exclamation mark kept apart.
LM_ExecuteScript("Data/Scripts/Fonts/Kerning_UIFont.lua")
BirchFont_SetKerning(1.0)

-- At this size the exclamation mark is drawn three pixels right of its pen, more than
-- most glyphs: on its bare width the glyph after it is drawn into its stem ("a!a" read
-- "aba", "x!x" one mark). Every printed glyph after it starts one dark column past it.
-- The space and the closing quote keep their own pairs.
LM_ExecuteScript("Data/Scripts/Fonts/UIFontBearings.lua")
local iMark = string.byte("!")
for iCode = string.byte("!"), string.byte("~") do
    if iCode ~= string.byte("'") then
        BirchFont_SetKerning(iMark, iCode, 1 + UIFont_Bearing(iMark, 24) - UIFont_Bearing(iCode, 24))
    end
end
