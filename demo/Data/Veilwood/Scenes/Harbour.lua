-- The talk on the harbour, once the player has left the pier: a thought with a
-- pause on an empty stage, a speaker who steps in and smiles, and the name entry.
-- The storm (Storm.lua) follows, whose checkpoint saves the game with the player's
-- name. The cast is made by Cast.lua.
local sSay = "Data/Veilwood/Say.lua"
LM_ExecuteScript(sSay, "Thought: [HIDEALL]The harbour is quiet tonight.[P] Too quiet.")
LM_ExecuteScript(sSay, "Mei: [SHOWCHAR|Mei|Neutral]Oh! You startled me.[E|Happy] I'm Mei.")
LM_ExecuteScript(sSay, "Mei: And you are...?[ACTIVATENAMEENTRY]")
LM_ExecuteScript("Data/Veilwood/Scenes/Storm.lua", "Harbour")
