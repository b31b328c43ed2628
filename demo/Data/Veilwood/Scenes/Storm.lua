-- The checkpoint "Storm", reached once the player has given a name. Passing here ends
-- a load's fast-forward; the game is then saved, by a new game and by a load alike,
-- so that a name changed at the load (its entry opens over the load's first line) is kept.
-- Mei repeats the name, a tag of the scene's own rolls the thunder of a storm still out
-- at sea (the sky above the harbour is clear), a second speaker joins her, and her
-- question where to shelter follows (Shelter.lua).
local bLoaded = VeilwoodLevel_IsLoading()
VeilwoodLevel_FlagCheckpoint("Storm")
local sSay = "Data/Veilwood/Say.lua"
-- A load first says where it resumes (a rename asked for at the load opens its entry
-- over that line); the save that follows keeps the name, and a line says whom the
-- player plays before Mei says the name.
if (bLoaded) then LM_ExecuteScript(sSay, "Info: Loaded at the checkpoint, as Mei hears your name.") end
Cutscene_CreateEvent("Checkpoint")
    REvent_SetProperty("InstructionExec", "VeilwoodLevel_SaveCheckpoint('Storm', 'Data/Veilwood/Scenes/Storm.lua', 'Harbour')")
DL_PopActiveObject()
if (bLoaded) then LM_ExecuteScript(sSay, "Info: Playing as [PLAYERNAME].") end
Dia_SetProperty("Add Tag Remap", "[THUNDER]", "[SFX|World|Crash]")
LM_ExecuteScript(sSay, "Mei: [PLAYERNAME]? What a lovely name.[THUNDER] Was that thunder?")
LM_ExecuteScript(sSay, "Rook: [SHOWCHAR|Rook|Neutral]Mei! The boats are in.[E|Happy]")
LM_ExecuteScript("Data/Veilwood/Scenes/Shelter.lua", "Storm")
