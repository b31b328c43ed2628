-- Leaving the pier: the investigation ends and the talk on the harbour begins.
Dia_SetProperty("Clear Discovered Object")
Dia_SetProperty("Stop Investigation")
LM_ExecuteScript("Data/Veilwood/Scenes/Harbour.lua")
