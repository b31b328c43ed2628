-- Kerning of the small face (the sphere grid's texts, the dance game's score), drawn
-- scaled up with nearest filtering: the interface font's own pairs, run with the font
-- as the active object, and the rules that keep its enlarged letters apart.
LM_ExecuteScript("Data/Scripts/Fonts/Kerning_UIFont.lua")

local function K(a, b, value)
    BirchFont_SetKerning(string.byte(a), string.byte(b), value)
end

-- An "r" keeps the one-pixel gap every letter has: on its bare width it starts the
-- next stem on its own last column ("rn" reads "m").
BirchFont_SetKerning(string.byte("r"), -1, 1)

-- A full stop after another advances by its bare width and a pixel, as a letter does:
-- the half step punctuation takes before punctuation runs an ellipsis into one dash.
K(".", ".", 1)

-- "j" hangs a pixel left of its pen, so the letter after it keeps the usual one-pixel
-- gap only when the advance gives that pixel back.
BirchFont_SetKerning(string.byte("j"), -1, -1)

-- Every printed glyph still sits two pixels off a closing quote.
K("r", "'", 2) K("j", "'", 2)
