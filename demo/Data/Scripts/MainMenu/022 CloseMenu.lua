-- Closes the menu this button belongs to after the tick.
FlexMenu_FlagClose()
