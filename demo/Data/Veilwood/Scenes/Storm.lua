-- The checkpoint "Storm", reached once the player has given a name. Passing here ends
-- a load's fast-forward; the game is then saved, by a new game and by a load alike,
-- so that a name changed at the load (its entry opens over the question) is kept.
-- Mei repeats the name, a tag of the scene's own rolls the thunder of a storm still out
-- at sea (the sky above the harbour is clear), a second speaker joins her, and her
-- question where to shelter follows (Shelter.lua).
local bLoaded = VeilwoodLevel_IsLoading()
VeilwoodLevel_FlagCheckpoint("Storm")
-- A load picks the talk up at Mei's question, so that a rename asked for at the load
-- (its entry opens once the question is out) answers her.
if (bLoaded) then Dia_SetProperty("Set Dialogue", "Mei: And you are...?") end
-- Waits while the name entry is open: a rename asked for at the load is typed first.
Cutscene_CreateEvent("Blocker")
DL_PopActiveObject()
Cutscene_CreateEvent("Checkpoint")
    REvent_SetProperty("InstructionExec", "VeilwoodLevel_SaveCheckpoint('Storm', 'Data/Veilwood/Scenes/Storm.lua', 'Harbour')")
DL_PopActiveObject()
local sSay = "Data/Veilwood/Say.lua"
Dia_SetProperty("Add Tag Remap", "[THUNDER]", "[SFX|World|Crash]")
LM_ExecuteScript(sSay, "Mei: [PLAYERNAME]? What a lovely name.[THUNDER] Was that thunder?")
LM_ExecuteScript(sSay, "Rook: [SHOWCHAR|Rook|Neutral]Mei! The boats are in.[E|Happy]")
LM_ExecuteScript("Data/Veilwood/Scenes/Shelter.lua", "Storm")
