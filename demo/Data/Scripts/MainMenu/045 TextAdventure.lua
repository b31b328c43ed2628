-- Main menu "Text Adventure": closes the main menu and opens the sample text adventure's title.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
LM_ExecuteScript("Data/TextAdventure/Title.lua")
