-- Main menu "Dungeon Generator": closes the main menu and makes the generator the
-- active level with its texture layout; nothing drives it further, so it runs as the
-- viewer. Escape returns to the title.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
-- The help and key lines take the large face as well: the window is often smaller than
-- the canvas, and the small face's one-pixel strokes (a dash, the bar of a t) are lost
-- when the canvas is drawn smaller.
Font_SetProperty("Add Alias", "Sans 24", "Adlev Generator Main")
Font_SetProperty("Add Alias", "Sans 24", "Adlev Generator Small")
LM_ExecuteScript("Data/Adventure/System/901 Random Level Generator.lua")
