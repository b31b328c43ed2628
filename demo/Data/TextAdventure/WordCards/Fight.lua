-- The word-card fight turn by turn: the wisps move only while the player pays time.
LM_ExecuteScript("Data/TextAdventure/WordCards/HowTo.lua", "false")
