-- Closes the room graph's system menu.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
