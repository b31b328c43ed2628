-- Main menu "First Person": closes the main menu and builds the first-person sample.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
LM_ExecuteScript("Data/Scripts/FirstPerson/Build.lua")
