-- Closes the menu this button belongs to after the tick.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
