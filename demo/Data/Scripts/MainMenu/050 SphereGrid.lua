-- Main menu "Sphere Grid": closes the main menu and opens the sphere-grid minigame on its
-- level select with the four sample levels. Its Quit row returns to the title.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
LM_ExecuteScript("Data/Scripts/SphereGrid/LoadSphereArt.lua")
BSL_CreateAndStore()
BSL_SetProperty("Levels Total", 4)
