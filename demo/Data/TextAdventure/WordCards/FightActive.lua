-- The word-card fight in active time: the wisps never wait and cards come by themselves.
LM_ExecuteScript("Data/TextAdventure/WordCards/HowTo.lua", "true")
