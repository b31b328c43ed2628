-- The system menu of the room graph and of the first-person halls: close it again,
-- go back to the main menu, or quit the program. The keys are changed on the Controls
-- screen, which the main menu's Load Game screen opens; the menu says so.
FlexMenu_Clear()
FlexMenu_SetHeaderSize(2)
FlexMenu_SetHeaderLine(0, "System")
FlexMenu_SetHeaderLine(1, "To change the keys: Main Menu, then Load Game, then Controls.", 0.75)
FlexMenu_RegisterButton("Back")
    FlexButton_SetProperty("Priority", 0)
    FlexButton_SetProperty("NewLuaExec", 0, "Data/Scripts/RoomGraph/CloseMenu.lua", 0)
DL_PopActiveObject()
FlexMenu_RegisterButton("Main Menu")
    FlexButton_SetProperty("Priority", 5)
    FlexButton_SetProperty("NewLuaExec", 0, "Data/Scripts/RoomGraph/BackToMainMenu.lua", 0)
DL_PopActiveObject()
FlexMenu_RegisterButton("Quit")
    FlexButton_SetProperty("Priority", 10)
    FlexButton_SetProperty("NewLuaExec", 0, "Data/Scripts/MainMenu/100 Quit.lua", 0)
DL_PopActiveObject()
