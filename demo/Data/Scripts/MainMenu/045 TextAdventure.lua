-- Main menu "Text Adventure": closes the main menu and starts the sample text adventure.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
LM_ExecuteScript("Data/TextAdventure/Launch.lua")
