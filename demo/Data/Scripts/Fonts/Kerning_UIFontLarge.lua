-- Kerning of the interface TrueType font at the large sizes (36 pixels and up), run
-- with the font as the active object; argument 0 is the pixel size. A glyph is drawn
-- its left bearing to the right of its pen, and a set pair advances by the first
-- glyph's bare width: at these sizes the bearings run to several pixels and differ from
-- letter to letter, so a stem after a round letter ("IC", "ls") is drawn into it. Every
-- pair of printed glyphs here advances so that the second starts a fixed gap, growing
-- with the size, after the first one's last column: the gap plus the first one's
-- bearing less the second one's.
local iSize = tonumber(LM_GetScriptArgument(0)) or 36

-- The ordinary pairs first: the space, quotes and slashes keep them.
LM_ExecuteScript("Data/Scripts/Fonts/Kerning_UIFont.lua")
BirchFont_SetKerning(1.0)

-- The pixel bearings at this size.
LM_ExecuteScript("Data/Scripts/Fonts/UIFontBearings.lua")
local function Bearing(iCode)
    return UIFont_Bearing(iCode, iSize)
end

-- One pixel for every 12 of the size: three at 36, eight at 96. An outlined face draws
-- its edge two pixels wide, and its faint rim a pixel farther: three keep the rim off
-- the letter before.
local iGap = math.floor(iSize / 12)
-- Letters that reach farthest right only near the foot (a leg leaning out) or only near
-- the top (an arm or a bar over open space), and likewise on their left. Two letters
-- leaning away from each other ("RY", "AT", "TA") meet only corner to corner, a letter
-- height apart, and the full gap between their boxes reads as twice the gap between
-- two stems: from 72 pixels up such a pair closes to a single dark column. Below that
-- the gap is no wider than the three an outlined face's rim needs.
local iCornerGap = iGap
if(iSize >= 72) then iCornerGap = 1 end
local sFootRight = "ALR"
local sTopRight = "FPTVWY7r"
local sTopLeft = "TVWY7vwy"
local sFootLeft = "AJ"
local function IsIn(sSet, iCode)
    return string.find(sSet, string.char(iCode), 1, true) ~= nil
end

for iFirst = string.byte("!"), string.byte("~") do
    for iSecond = string.byte("!"), string.byte("~") do
        local iPairGap = iGap
        if((IsIn(sFootRight, iFirst) and IsIn(sTopLeft, iSecond)) or (IsIn(sTopRight, iFirst) and IsIn(sFootLeft, iSecond))) then
            iPairGap = iCornerGap
        end
        BirchFont_SetKerning(iFirst, iSecond, iPairGap + Bearing(iFirst) - Bearing(iSecond))
    end
end
