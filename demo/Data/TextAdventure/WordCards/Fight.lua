-- The word-card fight turn by turn: the wisps move only while the player pays time.
gbWordCardsActive = false
LM_ExecuteScript("Data/TextAdventure/WordCards/Setup.lua")
