-- Main menu "Load Game": the main menu turns into the save-slot browser.
MapM_PushMenuStackHead()
FlexMenu_ActivateLoading()
DL_PopActiveObject()
