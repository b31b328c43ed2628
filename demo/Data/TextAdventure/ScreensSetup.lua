-- Wires the sample text adventure's options screen and deck editor: the options return
-- to the title, and the "deck" command opens an editor of ten kinds of word cards.
TL_SetProperty("Reset Script", "Data/TextAdventure/Title.lua")
TL_SetProperty("Construct Deck Editor")
TL_SetProperty("Set Deck Editor Post Exec", "Data/TextAdventure/DeckDone.lua")
TL_SetProperty("Set Deck Editor Help Exec", "Data/TextAdventure/DeckHelp.lua")
gzTextVar.zDeck = gzTextVar.zDeck or { 3, 3, 2, 2, 1, 1, 4, 3, 3, 2 }
-- Up to ten of a kind: the editor's row of ten places runs from the kind's "-" to its "+".
-- A deck needs a strike to hurt and a guard to shield: at least one of each.
gzDeckMinimums = { 0, 0, 0, 0, 0, 0, 1, 1, 0, 0 }
for i = 0, 9 do
    TL_SetProperty("Set Hand Counts", i, gzTextVar.zDeck[i + 1], gzDeckMinimums[i + 1], 10)
end
TL_SetProperty("Set Deck Size Range", 20, 30)
-- The bonus panel: attack, defend, starting shields, then the damage added to each card
-- of water, fire, wind, earth, life and death. The card fight builds its deck from the
-- same table, so the fight gives what the panel shows.
gzDeckBonuses = { 1, 1, 2, 0, 1, 0, 0, 0, 0 }
for i = 0, 8 do
    TL_SetProperty("Set Bonus", i, gzDeckBonuses[i + 1])
end
TL_SetProperty("Set Sentence Bonus", "+1 per word")
