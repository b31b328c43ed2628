-- "Back" of the credits and options: the menu it belongs to becomes the main menu again.
MapM_PushMenuStackHead()
LM_ExecuteScript("Data/Scripts/MainMenu/000 PopulateMainMenu.lua", "Back")
DL_PopActiveObject()
