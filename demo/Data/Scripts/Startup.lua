-- Start-up: runs once after the managers exist. Takes the system font sheets out
-- of the interface archive so that start-up can build the bitmap fonts from them.
-- The loading screen starts suppressed; from here on it counts and draws the steps.
LI_SetSuppression(false)
BLF_Open("Data/UISystem.blf")
DL_AddPath("Root/Images/GUI/System/")
DL_ExtractBitmap("UIFontSmall", "Root/Images/GUI/System/UIFontSmall")
DL_ExtractBitmap("UIFontVSmall", "Root/Images/GUI/System/UIFontVSmall")
BLF_Close()
LM_ExecuteScript("Data/Scripts/Audio/RegisterAudio.lua")
io.stderr:write("Startup.lua: sample data loaded.\n")
