-- Start-up: runs once after the managers exist. Takes the system font sheets out
-- of the interface archive so that start-up can build the bitmap fonts from them.
-- The loading screen starts suppressed; from here on it counts and draws the steps.
LI_SetSuppression(false)

-- The adventure mode's data folder; its saves and saved controls sit two folders up.
VM_SetVar("Root/Paths/System/Startup/sAdventurePath", "S", "Data/Adventure")
-- The sphere-grid minigame's level files ("Level0000.blf" and on, made at build time).
VM_SetVar("Root/Paths/System/Startup/sVavuViduriPath", "S", "Data/VavuViduri")
-- The developer's copy of the adventure data; the treasure census reads its maps.
VM_SetVar("Root/Paths/System/Startup/sDebugAdventurePath", "S", "Data")
BLF_Open("Data/UISystem.blf")
DL_AddPath("Root/Images/GUI/System/")
DL_ExtractBitmap("UIFontSmall", "Root/Images/GUI/System/UIFontSmall")
DL_ExtractBitmap("UIFontVSmall", "Root/Images/GUI/System/UIFontVSmall")

-- The flexible menus' card border and scroll arrows, and the menu backdrop.
DL_ExtractBitmap("CardBorder", "Root/Images/GUI/System/CardBorder")
DL_ExtractBitmap("UpArrow", "Root/Images/GUI/System/UpArrow")
DL_ExtractBitmap("DnArrow", "Root/Images/GUI/System/DnArrow")
-- The gallery's card border and pictures.
DL_AddPath("Root/Images/GUI/3DUI/")
DL_ExtractBitmap("CardBorder", "Root/Images/GUI/3DUI/CardBorder")
DL_AddPath("Root/Images/Gallery/Pictures/")
DL_ExtractBitmap("GalleryDawn", "Root/Images/Gallery/Pictures/Dawn")
DL_ExtractBitmap("GalleryDusk", "Root/Images/Gallery/Pictures/Dusk")
-- Portraits of the save-slot browser, by character and form; the human forms' come
-- with the combat art below, drawn from the field figures' heads.
DL_AddPath("Root/Images/GUI/LoadingImg/")
DL_ExtractBitmap("Rozidovid_Golem", "Root/Images/GUI/LoadingImg/Rozidovid_Golem")
DL_ExtractBitmap("Zev_Golem", "Root/Images/GUI/LoadingImg/Zev_Golem")
-- The same faces alone, high in a campfire picker's 30-pixel ring, so that the
-- forms menu's cards keep room under the face for the name (the human forms' also
-- come with the combat art).
DL_AddPath("Root/Images/GUI/CardFaces/")
DL_ExtractBitmap("Zev_Golem_Card", "Root/Images/GUI/CardFaces/Zev_Golem")
DL_AddPath("Root/Images/GUI/Background/")
DL_ExtractBitmap("MenuBG", "Root/Images/GUI/Background/MenuBG")
DL_ExtractBitmap("MenuBGOver", "Root/Images/GUI/Background/MenuBGOver")
-- The white pixel: the field's view cones and flat quads; without it the field does not draw.
DL_AddPath("Root/Images/System/System/")
DL_ExtractBitmap("WhitePixel", "Root/Images/System/System/WhitePixel")
BLF_Close()
-- The adventure field's object, stamina-bar and enemy-mark art.
LM_ExecuteScript("Data/Scripts/Field/LoadFieldArt.lua")
LM_ExecuteScript("Data/Scripts/Audio/RegisterAudio.lua")
-- The adventure pause menu's art (written at build time) and its text image tags.
LM_ExecuteScript("Data/Scripts/AdventureMenu/LoadMenuArt.lua")
LM_ExecuteScript("Data/Scripts/AdventureMenu/TextImageRemaps.lua")
-- The combat screen's art, the sample combatants' portraits and ability icons (written at build time).
LM_ExecuteScript("Data/Scripts/Combat/LoadCombatArt.lua")
-- The frames of the sample abilities' animations, before any party member or item names them.
LM_ExecuteScript("Data/Scripts/Combat/Animations/LoadAnimations.lua")
io.stderr:write("Startup.lua: sample data loaded.\n")
