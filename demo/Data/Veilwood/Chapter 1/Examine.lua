-- A spot of the pier examined: the part of the picture it shows joins the found
-- objects, and each look costs one of the three turns of time.
local sSpot = LM_GetScriptArgument(0)
local sChapter = "Data/Veilwood/Chapter 1/"
Dia_SetProperty("Add Discovered Object", sSpot, "Root/Images/Backgrounds/All/Harbour", sChapter .. "Examine.lua", sSpot)
local iTime = Dia_SetProperty("Get Investigation Time")
if (iTime > 0) then Dia_SetProperty("Investigation Time Left", iTime - 1) end
