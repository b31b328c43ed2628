-- Kerning of the face the flexible menus' classic look draws its rows' names in: the
-- interface font's own pairs, run with the font as the active object, and one rule more.
LM_ExecuteScript("Data/Scripts/Fonts/Kerning_UIFont.lua")

-- The small face drawn half as large again widens a slanted capital's open side into a
-- gap that splits the word ("A pply", "V olume"): a small letter after it sits a pixel
-- into that room. The larger faces keep their own spacing there.
for iCode = string.byte("a"), string.byte("z") do
    for _, sCapital in ipairs({ "A", "V", "W", "Y" }) do
        BirchFont_SetKerning(string.byte(sCapital), iCode, -1)
    end
end
