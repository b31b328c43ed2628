-- A word-card fight against two wisps. The deck is built from the deck editor's
-- counts (water, fire, wind, earth, life, death, attack, defend, "and", "of");
-- before the player has set any, the sample's own counts stand in. Argument: "true"
-- for the fight in active time.
local bActive = LM_GetScriptArgument(0) == "true"
local sRoot = "Data/TextAdventure/WordCards/"
LM_ExecuteScript(sRoot .. "LoadArt.lua")

TL_SetProperty("Set Combat Type", 2)
TL_SetProperty("Set Combat Active Mode", bActive)
TL_SetProperty("Set Combat Scripts", sRoot .. "Victory.lua", sRoot .. "Defeat.lua")
TL_SetProperty("Activate Combat")
-- The hand reaches over the lower-right pane: its list is put away until the fight
-- is over, when the room's ways come back open.
TL_SetProperty("Clear Locality List")
gbLocalitiesShown = false

-- The wanderer fights on the hit points the pane shows, out of the same 20; a potion
-- drunk in one fight is gone from the next.
gzTextVar.iPotions = gzTextVar.iPotions or 1
TL_SetWordCombatProperty("Player Properties", TL_GetProperty("Player HP"), 20, gzTextVar.iPotions)

-- The ember wisp burns slowly and fears water; the mist wisp is quick, sometimes
-- pierces shields, and fears wind and earth. Each is named under its hit points.
-- The title's difficulty sets their hit points: a quarter fewer on Easy, a quarter more on Hard.
local zHP = ({ Easy = { 10, 7 }, Hard = { 18, 13 } })[gzTextVar.sDifficulty] or { 14, 10 }
local sEnemies = "Root/Images/TxtAdv/Enemies/"
TL_SetWordCombatProperty("Add Enemy", zHP[1], zHP[1], sEnemies .. "WispEmber", "Ember Wisp")
TL_SetWordCombatProperty("Add Attack To Enemy", 3, 1, 300, 0)
TL_SetWordCombatProperty("Add Attack To Enemy", 1, 3, 480, 0)
TL_SetWordCombatProperty("Add Weakness To Enemy", 2, 3)
TL_SetWordCombatProperty("Add Enemy", zHP[2], zHP[2], sEnemies .. "WispMist", "Mist Wisp")
TL_SetWordCombatProperty("Add Attack To Enemy", 2, 1, 240, 0)
TL_SetWordCombatProperty("Add Attack To Enemy", 1, 2, 360, 1)
TL_SetWordCombatProperty("Add Weakness To Enemy", 3, 2)
TL_SetWordCombatProperty("Add Weakness To Enemy", 4, 1)

-- Kind, effect, severity, word and element byte of each hand of the editor.
local zHands = {
    {1, 0, 2, {"rain", "tide", "wave"}, 2},
    {1, 0, 2, {"ember", "flame", "blaze"}, 1},
    {1, 0, 2, {"gust", "gale", "breeze"}, 4},
    {1, 0, 2, {"stone", "root", "clay"}, 8},
    {1, 0, 1, {"bloom", "dawn"}, 16},
    {1, 0, 2, {"dusk", "bone"}, 32},
    {0, 0, 2, {"attack"}, 0},
    {0, 1, 2, {"defend"}, 0},
    {3, 0, 1, {"and"}, 0},
    {2, 0, 1, {"of"}, 0},
}
local zCounts = {3, 3, 2, 2, 1, 1, 4, 3, 3, 2}
if (TL_GetProperty("Deck Card Count", 0) ~= nil) then
    local zEditor = {}
    local iTotal = 0
    for i = 1, 10 do
        zEditor[i] = TL_GetProperty("Deck Card Count", i - 1)
        iTotal = iTotal + zEditor[i]
    end
    if (iTotal > 0) then zCounts = zEditor end
end

-- The deck editor's bonus panel (slots 0 to 8: attack, defend, starting shields, then
-- water, fire, wind, earth, life and death): the attack and defend bonuses raise the
-- attack and defend cards, each element's bonus every card of that element. Without the
-- panel set up, no bonus.
local zBonuses = type(gzDeckBonuses) == "table" and gzDeckBonuses or {}
local function fnBonus(iSlot)
    local iValue = tonumber(zBonuses[iSlot + 1]) or 0
    return math.max(0, math.floor(iValue))
end
-- The bonus slot of each hand: the six elements, attack, defend; none for "and" and "of".
local zHandBonus = {3, 4, 5, 6, 7, 8, 0, 1}

-- The bonus goes on top of the card's own value; the fight's tally names it apart.
for i, zHand in ipairs(zHands) do
    local iBonus = zHandBonus[i] and fnBonus(zHandBonus[i]) or 0
    for k = 1, zCounts[i] do
        local zWords = zHand[4]
        TL_SetWordCombatProperty("Add Card To Deck", zHand[1], zHand[2], zHand[3], zWords[(k - 1) % #zWords + 1], zHand[5], iBonus)
    end
end

-- The ace, a wind card, recharges while it is out of the sentence.
TL_SetWordCombatProperty("Set Ace Card", 1, 0, 5, "storm", 4, fnBonus(5))
TL_SetWordCombatProperty("Add Shields", fnBonus(2))
TL_SetProperty("Finalize Combat")
