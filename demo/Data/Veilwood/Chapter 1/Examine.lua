-- A spot of the pier examined, or its found object clicked in the bar: the spot's
-- part of the harbour shows close up and joins the found objects, and what is seen
-- there is said in the text box under it; the close-up closes once the words are read.
-- Only the first look at a spot costs one of the three turns; looking again is free.
-- The investigation goes on after the words.
local sSpot = LM_GetScriptArgument(0)
local sChapter = "Data/Veilwood/Chapter 1/"
-- The part of the 3200 x 1536 harbour each close-up shows (left, top, right,
-- bottom), as wide for its height as the close-up's 432 x 352 frame.
local zaParts = {
    Lantern = {148, 537, 548, 863},
    Rope = {1300, 767, 1700, 1093},
    Crates = {1820, 605, 2300, 996},
}
-- What the close-up shows, in words.
local zaWords = {
    Lantern = "Thought: A lantern, still warm, on its post at the near end of the pier.",
    Rope = "Thought: A mooring rope, cut clean through. Whatever it held has drifted off.",
    Crates = "Thought: Fish crates, nailed shut and stacked. Nothing here but the smell of the sea.",
}
local zaPart = zaParts[sSpot] or {0, 0, 3200, 1536}
-- Found objects take their part in the engine's frame of a 2560 x 1920 picture.
local fX, fY = 2560 / 3200, 1920 / 1536
Dia_SetProperty("Add Discovered Object", sSpot, "Root/Images/Backgrounds/All/Harbour", sChapter .. "Examine.lua", sSpot,
                zaPart[1] * fX, zaPart[2] * fY, zaPart[3] * fX, zaPart[4] * fY)
gzaPierLooked = gzaPierLooked or {}
-- The look that spends the last turn empties the time bar: a line after its words
-- says what the empty bar means.
local bTimeRanOut = false
if (not gzaPierLooked[sSpot]) then
    gzaPierLooked[sSpot] = true
    local iTime = Dia_SetProperty("Get Investigation Time")
    if (iTime > 0) then Dia_SetProperty("Investigation Time Left", iTime - 1) end
    bTimeRanOut = iTime == 1
end

-- The text box shows only while the investigation rests; the close-up stays above it
-- while its words are read, and closes with them.
Dia_SetProperty("Stop Investigation")
-- A look is the player's own: whoever was talked to before has left the stage.
local sWords = zaWords[sSpot] or "Thought: Nothing out of the ordinary."
LM_ExecuteScript("Data/Veilwood/Say.lua", (string.gsub(sWords, "^Thought: ", "Thought: [HIDEALL]", 1)))
if (bTimeRanOut) then
    LM_ExecuteScript("Data/Veilwood/Say.lua", "Thought: My time here is up. Another look costs nothing; Leave takes me home.")
end
Cutscene_CreateEvent("Back to the pier")
    REvent_SetProperty("InstructionExec", "Dia_SetProperty('Clear Discovered Object')\nDia_SetProperty('Start Investigation')")
DL_PopActiveObject()
