-- Main menu "Room Graph": closes the main menu and builds the sample room graph.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
LM_ExecuteScript("Data/Scripts/RoomGraph/Build.lua")
