-- Help pages of the deck editor, by the number of the question-mark button clicked.
local iButton = math.floor(LM_GetScriptArgument(0, "N"))
local zElements = { [24] = "Water", [25] = "Fire", [26] = "Wind", [27] = "Earth", [28] = "Life", [29] = "Death" }
if (iButton == 23) then
    TL_SetProperty("Set Help Header", "Deck Size")
    TL_SetProperty("Set Help Line", 0, "Your deck must hold between 20 and 30 cards.")
    TL_SetProperty("Set Help Line", 1, "Use + and - beside each kind of card to change how many you carry.")
elseif (zElements[iButton] ~= nil) then
    TL_SetProperty("Set Help Header", zElements[iButton] .. " Cards")
    TL_SetProperty("Set Help Line", 0, zElements[iButton] .. " cards add their element to an attack or a defence.")
    TL_SetProperty("Set Help Line", 1, "Enemies weak to " .. string.lower(zElements[iButton]) .. " take more damage from them.")
elseif (iButton == 30 or iButton == 31) then
    TL_SetProperty("Set Help Header", iButton == 30 and "Attack Cards" or "Defend Cards")
    TL_SetProperty("Set Help Line", 0, "Every sentence needs one attack or defend card to act at all.")
elseif (iButton == 32 or iButton == 33) then
    TL_SetProperty("Set Help Header", iButton == 32 and "And Cards" or "Of Cards")
    TL_SetProperty("Set Help Line", 0, "Joining words make a sentence longer, and longer sentences hit harder.")
else
    TL_SetProperty("Set Help Header", "Bonuses")
    TL_SetProperty("Set Help Line", 0, "Bonuses come from what you carry and how far you have come.")
end
TL_SetProperty("Set Help Line", 12, "Click anywhere to close this page.")
