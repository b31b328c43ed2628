-- Left bearings of the interface TrueType font, for the kerning scripts of sizes whose
-- pairs follow them. A glyph is drawn its left bearing to the right of its pen.
-- The bearings of "!" to "~" in the font's units (2048 to the em); the pixel bearing
-- is the value at the size, rounded down, as the rasteriser places the glyph.
local zBearings = {
    309, 197, 158, 170, 113, 129, 197, 176, 164, 61, 217, 158, 100, 219, 0, 135,
    225, 150, 156, 100, 158, 143, 168, 139, 129, 240, 158, 217, 217, 217, 147, 135,
    16, 201, 115, 201, 201, 201, 115, 201, 201, -106, 201, 201, 201, 201, 115, 201,
    115, 201, 135, -6, 178, 16, 68, 61, -4, 92, 176, 0, 199, 217, -20, 170,
    123, 186, 113, 113, 113, 47, 113, 186, 193, -37, 186, 193, 186, 186, 113, 186,
    113, 186, 111, 55, 174, 61, 86, 59, 61, 88, 256, 260, 256, 217,
}
function UIFont_Bearing(iCode, iSize)
    return math.floor(zBearings[iCode - 32] * iSize / 2048)
end
