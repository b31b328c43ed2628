-- Start-up: runs once after the managers exist. Takes the system font sheets out
-- of the interface archive so that start-up can build the bitmap fonts from them.
-- The loading screen starts suppressed; from here on it counts and draws the steps.
LI_SetSuppression(false)

-- The adventure mode's data folder; its saves and saved controls sit two folders up.
VM_SetVar("Root/Paths/System/Startup/sAdventurePath", "S", "Data/Adventure")
BLF_Open("Data/UISystem.blf")
DL_AddPath("Root/Images/GUI/System/")
DL_ExtractBitmap("UIFontSmall", "Root/Images/GUI/System/UIFontSmall")
DL_ExtractBitmap("UIFontVSmall", "Root/Images/GUI/System/UIFontVSmall")

-- The flexible menus' card border and scroll arrows, and the menu backdrop.
DL_ExtractBitmap("CardBorder", "Root/Images/GUI/System/CardBorder")
DL_ExtractBitmap("UpArrow", "Root/Images/GUI/System/UpArrow")
DL_ExtractBitmap("DnArrow", "Root/Images/GUI/System/DnArrow")
DL_AddPath("Root/Images/GUI/Background/")
DL_ExtractBitmap("MenuBG", "Root/Images/GUI/Background/MenuBG")
DL_ExtractBitmap("MenuBGOver", "Root/Images/GUI/Background/MenuBGOver")
BLF_Close()
LM_ExecuteScript("Data/Scripts/Audio/RegisterAudio.lua")
io.stderr:write("Startup.lua: sample data loaded.\n")
