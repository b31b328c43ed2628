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
-- Before another printed glyph it advances a pixel past its bare width: before a mark
-- it is cut to half that width, and "!!" read as one bar.
for iCode = string.byte("!"), string.byte("~") do
    K("!", string.char(iCode), 1)
end

-- "f" and "r" reach over whatever follows; every printed glyph sits two pixels off a
-- closing quote. The space keeps its own advance, a word gap, so that an opening quote
-- stands apart from the word before it.
BirchFont_SetKerning(string.byte("f"), -1, 0)
BirchFont_SetKerning(string.byte("r"), -1, 0)
for iCode = string.byte("!"), string.byte("~") do
    BirchFont_SetKerning(iCode, string.byte("'"), 2)
end
-- A letter that starts on an upright stem keeps the one-pixel gap after an "r" that it
-- has after any other letter: on the bare width its stem stands on the arm's last column
-- ("rn" reads "m", "ri" reads "n", "rr" joins into one shape). Round letters stay under
-- the arm.
for iCode in string.gmatch("bhiklmnpruBDEFHIKLMNPR", ".") do
    BirchFont_SetKerning(string.byte("r"), string.byte(iCode), 1)
end

-- A slash's bitmap carries room on its right, so that "0 / 0" read with a wider gap
-- after the slash than before it: the space after it starts nearer its stroke.
K("/", " ", -2)

-- Before a colon a letter's advance is cut short as before any punctuation, which
-- suits a round letter but sets the dots on a letter's upright right stem ("H:" read as
-- one mark): a letter that ends on a stem keeps its one-pixel gap.
for iCode in string.gmatch("HIMNUadhilmnqu", ".") do
    BirchFont_SetKerning(iCode:byte(), string.byte(":"), 1)
end
-- A colon next to a digit (a clock's "18:30:00", "W:10") stands a pixel clear of it on
-- either side: on the default advances its dots touch the figures.
for iDigit = string.byte("0"), string.byte("9") do
    BirchFont_SetKerning(iDigit, string.byte(":"), 2)
    BirchFont_SetKerning(string.byte(":"), iDigit, 2)
end

-- By default a period before another is cut to half its width, and "..." (a note cut
-- short) read as one short bar: each dot stands two pixels clear of the next.
K(".", ".", 2)
