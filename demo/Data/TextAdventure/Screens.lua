-- The images of the text adventure's title, options screen and deck editor, taken
-- from their archive; an image already in place is kept as it is.

BLF_Open("Data/TextScreens.blf")
local sTitle = "Root/Images/Thornhouse/Title/"
DL_AddPath(sTitle)
for i = 0, 6 do
    DL_ExtractBitmap("Title_Layer" .. i, sTitle .. "Layer" .. i)
end
local sOptions = "Root/Images/Thornhouse/TxtOptions/"
DL_AddPath(sOptions)
for i, sName in ipairs({"Backing", "BtnBack", "BtnCancel", "BtnSave", "BtnEndings", "Confirm"}) do
    DL_ExtractBitmap("Options_" .. sName, sOptions .. sName)
end
local sDeck = "Root/Images/AdventureUI/DeckEd/"
DL_AddPath(sDeck)
for i, sName in ipairs({"Backing", "HelpInlay", "ButtonCancel", "ButtonReset", "ButtonSave", "ButtonSmallAdd",
                        "ButtonSmallSub", "ButtonQuestion"}) do
    DL_ExtractBitmap("DeckEd_" .. sName, sDeck .. sName)
end
BLF_Close()

-- The deck editor lays out the very cards the word-card fight deals, so their faces come
-- from the fight's archive: cards of another size under the same names would shrink
-- the fight's cards under their words.
BLF_Open("Data/WordCombat.blf")
local sCards = "Root/Images/Thornhouse/Combat/"
DL_AddPath(sCards)
for i, sName in ipairs({"Water", "Fire", "Wind", "Earth", "Life", "Death", "Attack", "Defend", "And", "Of"}) do
    DL_ExtractBitmap("Card_" .. sName, sCards .. "Card_" .. sName)
end
BLF_Close()
