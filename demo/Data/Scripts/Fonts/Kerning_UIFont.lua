-- Kerning of the interface TrueType font, run with the font as the active object
-- (again whenever kerning is rebuilt). A set pair advances by the first glyph's
-- bare width plus the value times the scaler.
local function K(a, b, value)
    BirchFont_SetKerning(string.byte(a), string.byte(b), value)
end

BirchFont_SetKerning(1.0)

-- Slanted capitals sit closer together.
K("A", "V", -1) K("V", "A", -1) K("A", "W", -1) K("W", "A", -1)
K("A", "T", -1) K("T", "A", -1) K("L", "T", -1) K("T", "o", -1)
K("T", "a", -1) K("T", "e", -1) K("Y", "o", -1) K("P", ".", -2)

-- An exclamation mark advances by its bare width, which leaves a sentence after it
-- looking joined on: the space after it gets the room a word gap has.
K("!", " ", 5)

-- A full stop after another advances by its bare width and a pixel, as a letter does:
-- the half step punctuation takes before punctuation runs an ellipsis into one dash.
K(".", ".", 1)

-- "j" hangs a pixel left of its pen, so the letter after it keeps the usual one-pixel
-- gap only when the advance gives that pixel back.
BirchFont_SetKerning(string.byte("j"), -1, -1)

-- "f" reaches over whatever follows; every printed glyph sits two pixels off a
-- closing quote. The space keeps its own advance, a word gap, so that an opening quote
-- stands apart from the word before it. An "r" keeps the one-pixel gap every letter has:
-- on its bare width it starts the next stem on its own last column ("rn" reads "m").
BirchFont_SetKerning(string.byte("f"), -1, 0)
for iCode = string.byte("!"), string.byte("~") do
    BirchFont_SetKerning(iCode, string.byte("'"), 2)
end
