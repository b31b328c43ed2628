-- The system menu's "Main Menu": closes the menu and leaves the level. At the end of
-- the tick the engine's full reset clears the game and builds a fresh main menu.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
MapM_BackToTitle()
