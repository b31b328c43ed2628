-- The word-card fight's pictures, fonts and sounds, run before each card fight: the
-- combat looks them up when the text level first makes it. Whatever is already
-- there (images, aliases, sounds) is kept as it is.

local sPath = "Root/Images/Thornhouse/Combat/"
BLF_Open("Data/WordCombat.blf")
DL_AddPath(sPath)
for i, sName in ipairs({"AttackBarFrame", "AttackBarFill", "Bar_Heart", "Bar_Shield", "Bar_ShieldOrbit", "Btn_Ace",
                        "Btn_Act", "Btn_Draw", "Btn_Shuffle", "Btn_Shuffle_Highlight", "Btn_Surrender", "Btn_Potion",
                        "Card_And", "Card_Of", "Card_AndOfHighlight", "Card_Attack", "Card_Death", "Card_Defend",
                        "Card_Earth", "Card_Fire", "Card_Joker", "Card_Highlight", "Card_Life", "Card_Water",
                        "Card_Wind", "ExpandableFrameL", "ExpandableFrameM", "ExpandableFrameR", "HealthBarFrame",
                        "HealthBarFill", "Icon_Attack", "Icon_Death", "Icon_Defend", "Icon_Earth", "Icon_Fire",
                        "Icon_Life", "Icon_Water", "Icon_Wind", "Static_WordDivider"}) do
    DL_ExtractBitmap(sName, sPath .. sName)
end
BLF_Close()

Font_SetProperty("Add Alias", "Sans 16", "Word Combat Medium")
Font_SetProperty("Add Alias", "Sans 24", "Word Combat Header")
Font_SetProperty("Add Alias", "Sans 16", "Word Combat Cards")

-- The sample's own sounds stand in for the ones the fight asks for.
local sSounds = "Data/Audio/Sounds/"
for i, zPair in ipairs({{"Combat|Impact_Pierce", "CombatSlash.wav"}, {"Combat|Impact_Pierce_Crit", "CombatCritical.wav"},
                        {"Combat|Impact_Slash", "CombatSlash.wav"}, {"Combat|Impact_Strike_Crit", "CombatCritical.wav"},
                        {"World|TakeItem", "MenuMove.wav"}, {"World|FlipSwitch", "MenuSelect.wav"}}) do
    AudioManager_Register(zPair[1], "AsSound", "AsSample", sSounds .. zPair[2])
end
AudioManager_Register("Doll|BattleTheme", "AsMusic", "AsStream", "Data/Audio/Music/BattleTheme.ogg", 89.6, 102.4)
AudioManager_Register("Doll|BattleThemeOutro", "AsMusic", "AsStream", "Data/Audio/Music/CombatVictory.ogg")
