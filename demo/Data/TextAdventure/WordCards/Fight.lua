-- "cards": the word-card fight in the combat style chosen on the title, turn by turn (the
-- wisps move only while the player pays time) unless Active Mode was chosen.
local bActive = gzTextVar.sCombatStyle == "Active"
LM_ExecuteScript("Data/TextAdventure/WordCards/HowTo.lua", bActive and "true" or "false")
