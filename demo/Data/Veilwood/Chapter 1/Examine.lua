-- A spot of the pier examined, or its found object clicked in the bar: the spot's
-- part of the harbour shows close up and joins the found objects. Only the first
-- look at a spot costs one of the three turns; looking again is free.
local sSpot = LM_GetScriptArgument(0)
local sChapter = "Data/Veilwood/Chapter 1/"
-- The part of the 3200 x 1536 harbour each close-up shows (left, top, right,
-- bottom), as wide for its height as the close-up's 432 x 352 frame.
local zaParts = {
    Lantern = {148, 537, 548, 863},
    Rope = {1100, 767, 1500, 1093},
    Crates = {1820, 605, 2300, 996},
}
local zaPart = zaParts[sSpot] or {0, 0, 3200, 1536}
-- Found objects take their part in the engine's frame of a 2560 x 1920 picture.
local fX, fY = 2560 / 3200, 1920 / 1536
Dia_SetProperty("Add Discovered Object", sSpot, "Root/Images/Backgrounds/All/Harbour", sChapter .. "Examine.lua", sSpot,
                zaPart[1] * fX, zaPart[2] * fY, zaPart[3] * fX, zaPart[4] * fY)
gzaPierLooked = gzaPierLooked or {}
if (gzaPierLooked[sSpot]) then return end
gzaPierLooked[sSpot] = true
local iTime = Dia_SetProperty("Get Investigation Time")
if (iTime > 0) then Dia_SetProperty("Investigation Time Left", iTime - 1) end
