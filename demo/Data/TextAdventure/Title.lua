-- The sample text adventure's title screen; its choice arrives in TitleChoice.lua.
LM_ExecuteScript("Data/TextAdventure/Screens.lua")
HRT_Create("Data/TextAdventure/TitleChoice.lua")
