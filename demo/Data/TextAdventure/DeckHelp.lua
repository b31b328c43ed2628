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
elseif (iButton == 30) then
    TL_SetProperty("Set Help Header", "Attack Cards")
    TL_SetProperty("Set Help Line", 0, "Every sentence needs one attack or defend card to act at all.")
    TL_SetProperty("Set Help Line", 1, "With an attack card, ACT strikes the first enemy in the row.")
    TL_SetProperty("Set Help Line", 2, "The blow deals the attack card's own damage, plus each word card's,")
    TL_SetProperty("Set Help Line", 3, "plus one for every word past the first.")
    TL_SetProperty("Set Help Line", 4, "Elements the enemy is weak to add more still.")
elseif (iButton == 31) then
    TL_SetProperty("Set Help Header", "Defend Cards")
    TL_SetProperty("Set Help Line", 0, "Every sentence needs one attack or defend card to act at all.")
    TL_SetProperty("Set Help Line", 1, "With a defend card, ACT raises shields instead of striking.")
    TL_SetProperty("Set Help Line", 2, "Each shield takes an enemy's blow in your place.")
elseif (iButton == 32 or iButton == 33) then
    TL_SetProperty("Set Help Header", iButton == 32 and "And Cards" or "Of Cards")
    TL_SetProperty("Set Help Line", 0, "Joining words make a sentence longer, and longer sentences hit harder.")
elseif (iButton == 34) then
    TL_SetProperty("Set Help Header", "Attack, Defend and Shield Bonuses")
    TL_SetProperty("Set Help Line", 0, "Bonuses come from what you carry and how far you have come.")
    TL_SetProperty("Set Help Line", 1, "Attack Bonus: added to the damage of every attack.")
    TL_SetProperty("Set Help Line", 2, "Defend Bonus: added to the shields of every defence.")
    TL_SetProperty("Set Help Line", 3, "Starting Shields: the shields you hold as a fight begins.")
    TL_SetProperty("Set Help Line", 4, "Length Bonus: one more for each word past the first.")
else
    TL_SetProperty("Set Help Header", "Element Damage Bonuses")
    TL_SetProperty("Set Help Line", 0, "Bonuses come from what you carry and how far you have come.")
    TL_SetProperty("Set Help Line", 1, "Each +Damage bonus is added to every card of its element in a blow:")
    TL_SetProperty("Set Help Line", 2, "+Fire Damage to each fire card, and so on.")
end
TL_SetProperty("Set Help Line", 12, "Click anywhere to close this page.")
