-- The story's start, run for a new game and, under the fast-forward, for a load.
-- A new game plays the opening; a load goes on from its checkpoint script, which
-- the level runs once the save is read.
VeilwoodLevel_SetBackground("Root/Images/Backgrounds/All/Harbour")
AudioManager_PlayMusic("Theme")
if (VeilwoodLevel_IsLoading()) then return end
LM_ExecuteScript("Data/Veilwood/Chapter 1/Opening.lua")
