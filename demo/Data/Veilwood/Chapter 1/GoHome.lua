-- Leaving the pier: nothing of the investigation stays, and the talk on the harbour begins.
LM_ExecuteScript("Data/Veilwood/Chapter 1/LeavePier.lua")
LM_ExecuteScript("Data/Veilwood/Scenes/Harbour.lua")
