-- The deck editor closed with "Accept" (keep the counts) or "Defaults" (put the starting deck back);
-- either is saved at once.
local sChoice = LM_GetScriptArgument(0)
if (sChoice == "Defaults") then
    gzTextVar.zDeck = { 3, 3, 2, 2, 1, 1, 4, 3, 3, 2 }
    for i = 0, 9 do
        TL_SetProperty("Set Hand Counts", i, gzTextVar.zDeck[i + 1], gzDeckMinimums[i + 1], 10)
    end
    local iTotal = 0
    for i = 1, 10 do
        iTotal = iTotal + gzTextVar.zDeck[i]
    end
    -- The editor closes at once: the log tells what the reset did.
    TL_SetProperty("Append", "Your deck is reset to the " .. iTotal .. " cards you started with.")
    TL_Save("Saves/TextAdventure.tls")
    return
end
local iTotal = 0
for i = 0, 9 do
    gzTextVar.zDeck[i + 1] = TL_GetProperty("Deck Card Count", i)
    iTotal = iTotal + gzTextVar.zDeck[i + 1]
end
TL_SetProperty("Append", "Your deck now holds " .. iTotal .. " cards.")
-- Kept at once, so a game loaded later fights with the deck chosen here.
TL_Save("Saves/TextAdventure.tls")
