-- Main menu "Options": a menu of its own in place of the main menu, which closes
-- after this tick. "Apply" reads the slider and the option back; "Back" turns the
-- options menu into the main menu again. Three smaller lines under the header tell
-- how the screen is used: Left and Right (or the mouse on the bar) move the volume,
-- choosing Back (not Escape) leaves, and Back keeps nothing that Apply did not.
local sMenuDir = "Data/Scripts/MainMenu/"
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()

FlexMenu_Open()
    FlexMenu_SetHeaderSize(4)
    FlexMenu_SetHeaderLine(0, "Options")
    FlexMenu_SetHeaderLine(1, "Up and Down pick a row, Enter uses it.", 1.0)
    FlexMenu_SetHeaderLine(2, "Left and Right move the volume. Choose Back to leave.", 1.0)
    FlexMenu_SetHeaderLine(3, "Apply keeps the changes; Back leaves without them.", 1.0)

    FlexMenu_RegisterButton("Menu Look")
        FlexButton_SetProperty("Priority", 0)
        FlexButton_SetProperty("Option Count", 2)
        FlexButton_SetProperty("Option Text", 0, "Modern")
        FlexButton_SetProperty("Option Text", 1, "Classic")
        FlexButton_SetProperty("Lying Length", "Sound Volume")
        if (OM_GetOption("UseClassic2DUI") == true) then FlexButton_SetProperty("Current Option", 1) end
    DL_PopActiveObject()

    FlexMenu_RegisterButton("Sound Volume")
        FlexButton_SetProperty("Priority", 1)
        FlexButton_SetProperty("Slider Mode", 0, 100)
        FlexButton_SetProperty("Current Slider", OM_GetOption("SoundVolume"))
    DL_PopActiveObject()

    FlexMenu_RegisterButton("Apply")
        FlexButton_SetProperty("Priority", 2)
        FlexButton_SetProperty("NewLuaExec", 0, sMenuDir .. "021 ApplyOptions.lua", 0)
    DL_PopActiveObject()

    FlexMenu_RegisterButton("Back")
        FlexButton_SetProperty("Priority", 3)
        FlexButton_SetProperty("NewLuaExec", 0, sMenuDir .. "031 BackToMain.lua", 0)
    DL_PopActiveObject()
DL_PopActiveObject()
