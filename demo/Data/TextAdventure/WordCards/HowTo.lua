-- Announces a word-card fight and tells how it is played, then waits for a key
-- before the fight opens over the log. Argument: true for the fight in active time.
local bActive = LM_GetScriptArgument(0) == "true"
local sFrom = ({ Meadow = "out of the long grass", Hilltop = "down from the dead tree", Pond = "up off the pond",
                 Shed = "in through the shed door" })[gzTextVar.sRoom] or "towards you"
-- The page comes in three parts, each waiting for a key, so that each opens at its first
-- line even in large text, where the whole would run past the top of the log. In the
-- usual text the three together fill the log's eighteen lines, the first still in view
-- under the last: a sentence a word longer pushes it out.
TL_SetProperty("Append", "Two wisps drift " .. sFrom .. ", one of ember and one of mist!")
-- The fight names the wisps under their hit points; the page says where each stands
-- and what the bars are.
TL_SetProperty("Append", "The Ember Wisp is the orange one on the left, the Mist Wisp the pale one on the right. " ..
               "The bar over each wisp shows its hit points. The upright red bar to the right of each wisp is its " ..
               "charge: it fills as the wisp gathers its next blow, and when it is full the wisp strikes you.")
TL_SetProperty("Create Blocker")
TL_SetProperty("Append", "How to fight: click cards in your hand to build a sentence on the line. Word cards " ..
               "(fire, water, wind, earth, life, death) join with 'and'; an attack or defend card ends the sentence, " ..
               "and then the ACT button shows what it will do. Each card has its own place on the line: " ..
               "words stand left of the attack or defend card, and each new word goes in front, before its 'and'; " ..
               "an 'of' and one last word come after it.")
TL_SetProperty("Append", "ACT with attack hurts the first wisp, on the left, whose hit points are under the left bar " ..
               "at the top; with defend it raises shields. Your hearts and shields are at the bottom. The ember wisp fears " ..
               "water, the mist wisp wind and earth. The mist wisp's heavier blow pierces shields (its bar says " ..
               "so while it gathers): only a shield of life stops it.")
TL_SetProperty("Create Blocker")
-- The ace and the potion stand in the corner without a word of their own: the page
-- says what each is.
-- The potion shows only while one is carried; a fight without one says so.
local sPotion = "Beside it is your potion, with how many you carry: click it when hurt to fill your hearts again."
if ((tonumber(gzTextVar.iPotions) or 1) < 1) then
    sPotion = "You carry no potion for this fight."
end
TL_SetProperty("Append", "Bottom left, in a gold frame, is your ace: a strong wind card you place like any word. " ..
               "Once used, it recharges as a white round fills. " .. sPotion ..
               -- A word on the line is taken back in two clicks; the first only marks it. A
               -- connector has nothing to swap with: one click takes it back with what it joins.
               " Click a word on the line to choose it (blue frame), and again to take it back; " ..
               "'and' or 'of' comes back at one click.")
if (bActive) then
    TL_SetProperty("Append", "In active time: the wisps never wait, and cards come to your hand by themselves.")
else
    TL_SetProperty("Append", "Turn by turn: the wisps move only while you place, draw or act. DRAW takes a card, " ..
                   "SHUFFLE deals a fresh hand. The red amount beside the first wisp's charge bar is the time you " ..
                   "gave the wisps (+15 to place or draw, +30 to act, +120 to shuffle, +30 for the potion); a green " ..
                   "one is time that water or earth took back. What each element adds is on its page in the deck " ..
                   "editor.")
end
-- The blocker draws its own "[Press any key to continue]" under these lines; asking again here
-- would ask twice.
TL_SetProperty("Create Blocker")
TL_SetProperty("Exec Script", "Data/TextAdventure/WordCards/Setup.lua", 1, bActive and "true" or "false")
