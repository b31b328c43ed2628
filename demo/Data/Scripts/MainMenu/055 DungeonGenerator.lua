-- Main menu "Dungeon Generator": closes the main menu and makes the generator the
-- active level with its texture layout; nothing drives it further, so it runs as the
-- viewer. Escape returns to the title.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
Font_SetProperty("Add Alias", "Sans 24", "Adlev Generator Main")
Font_SetProperty("Add Alias", "Sans 16", "Adlev Generator Small")
LM_ExecuteScript("Data/Adventure/System/901 Random Level Generator.lua")
