-- The word-card fight in active time: the wisps never wait and cards come by themselves.
gbWordCardsActive = true
LM_ExecuteScript("Data/TextAdventure/WordCards/Setup.lua")
