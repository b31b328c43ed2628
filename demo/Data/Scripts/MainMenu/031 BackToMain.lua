-- Credits "Back": the menu it belongs to is filled with the main menu again.
MapM_PushMenuStackHead()
LM_ExecuteScript("Data/Scripts/MainMenu/000 PopulateMainMenu.lua", "Back")
DL_PopActiveObject()
