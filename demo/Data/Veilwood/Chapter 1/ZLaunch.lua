-- The story's start, run for a new game and, under the fast-forward, for a load.
-- Nothing of an earlier game's pier is left over, and the cast is made before a load
-- puts its characters back on stage. A new game plays the opening; a load goes on
-- from its checkpoint script, which the level runs once the save is read.
LM_ExecuteScript("Data/Veilwood/Chapter 1/LeavePier.lua")
LM_ExecuteScript("Data/Veilwood/Scenes/Cast.lua")
VeilwoodLevel_SetBackground("Root/Images/Backgrounds/All/Harbour")
AudioManager_PlayMusic("Theme")
if (VeilwoodLevel_IsLoading()) then return end
-- A save keeps the characters on stage in this variable, once it exists.
VM_SetVar("Root/Variables/System/Player/VisibleChars", "S", "Nobody")
LM_ExecuteScript("Data/Veilwood/Chapter 1/Opening.lua")
