-- Help pages of the deck editor, by the number of the question-mark button clicked.
local iButton = math.floor(LM_GetScriptArgument(0, "N"))
local zElements = { [24] = "Water", [25] = "Fire", [26] = "Wind", [27] = "Earth", [28] = "Life", [29] = "Death" }
-- Each page: its header and its lines, from the top.
local zPages = {
    [23] = { "Deck Size", {
        "Your deck must hold between 20 and 30 cards.",
        "Use + and - beside each kind of card to change how many you carry.",
        "It must hold at least one attack card and one defend card." } },
    [30] = { "Attack Cards", {
        "Every sentence needs one attack or defend card to act at all.",
        "With an attack card, ACT strikes the first enemy in the row.",
        "The blow deals the attack card's own damage, plus each word card's,",
        "plus one for every word past the first.",
        "Two or more cards of one element make a set: +1 for each past the first.",
        "Elements the enemy is weak to add more still.",
        "Your deck must hold at least one attack card." } },
    [31] = { "Defend Cards", {
        "Every sentence needs one attack or defend card to act at all.",
        "With a defend card, ACT raises shields instead of striking.",
        "Each shield takes an enemy's blow in your place.",
        "Your deck must hold at least one defend card." } },
    [32] = { "And Cards", {
        "An 'and' joins word cards in front of the attack or defend card:",
        "each 'and' opens one more place for a word before it.",
        "A sentence holds two at most: word and word and word, then the action.",
        "Joining words make a sentence longer, and longer sentences hit harder." } },
    [33] = { "Of Cards", {
        "An 'of' comes after the attack or defend card, never before it.",
        "It opens the one place for a word after the action: attack of fire.",
        "That last word counts as the words before the action do,",
        "and it makes the sentence one word longer.",
        "A sentence holds one 'of' at most; the 'of' itself adds nothing." } },
    [34] = { "Attack, Defend and Shield Bonuses", {
        "Bonuses come from what you carry and how far you have come.",
        "Attack Bonus: added to the damage of every attack.",
        "Defend Bonus: added to the shields of every defense.",
        "Starting Shields: the shields you hold as a fight begins.",
        "Length Bonus: one more for each word past the first." } },
}
-- A set: two or more cards of one element in a sentence, worth a point for each card
-- past the first, as the fight's tally names it.
-- What each element does besides, in the words the fight shows over the screen and in
-- the tally.
local zEffects = {
    Water = {
        "Turn by turn, an attack with water holds the wisps back:",
        "+15 Water Slowdown for one water card, +25 for each one more,",
        "shown as a green -15 or -40 beside the first wisp's charge bar." },
    Fire = {
        "Turn by turn, an attack gains one more damage for each fire card",
        "past the first: +1 Fire Special Bonus, named so in the tally",
        "and over the fight." },
    Wind = {
        "Turn by turn, any sentence with wind gives +3 Free Draws for one",
        "wind card and +4 for each one more: DRAW then gives no time away." },
    Earth = {
        "Turn by turn, an attack with earth holds the wisps back: +5 Earth",
        "Slowdown for one earth card, +8 for each one more (a green amount",
        "by the charge bar); each earth card past the first gives",
        "+1 Earth Shields." },
    Life = {
        "In an attack, life stuns the wisp it hits for a while.",
        "In a defense, one shield carries life: it stops a whole blow, even",
        "one that pierces shields, when the other shields cannot stop it." },
    Death = {
        "In an attack, death adds half the damage again (+50%).",
        "In a defense, its shields stop blows as plain shields do." },
}
for iElement, sElement in pairs(zElements) do
    local sLower = string.lower(sElement)
    local zLines = {
        sElement .. " cards add their element to an attack or a defense.",
        "Enemies weak to " .. sLower .. " take more damage from them.",
        "Two or more " .. sLower .. " cards in one sentence make a set, worth +1 for",
        "each " .. sLower .. " card past the first: three of them show",
        "+2 " .. sElement .. " Set (3 cards) in the tally of a blow.",
        "In a defense, each " .. sLower .. " card past the first gives one more " .. sLower .. " shield." }
    for _, sLine in ipairs(zEffects[sElement]) do zLines[#zLines + 1] = sLine end
    zPages[iElement] = { sElement .. " Cards", zLines }
end
-- Any other mark: the element bonuses' page.
local zPage = zPages[iButton] or { "Element Damage Bonuses", {
    "Bonuses come from what you carry and how far you have come.",
    "Each +Damage bonus is added to every card of its element in a blow:",
    "+Fire Damage to each fire card, and so on." } }
TL_SetProperty("Set Help Header", zPage[1])
for i, sLine in ipairs(zPage[2]) do
    TL_SetProperty("Set Help Line", i - 1, sLine)
end
TL_SetProperty("Set Help Line", 12, "Click anywhere to close this page.")
