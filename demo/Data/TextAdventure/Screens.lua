-- The images of the text adventure's title, options screen and deck editor, taken
-- from their archive once; later runs find them in place and do nothing.
if (DL_Exists("Root/Images/Thornhouse/Title/Layer0") == true) then return end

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
-- The word cards' faces; the word-card combat may have placed its own already.
local sCards = "Root/Images/Thornhouse/Combat/"
DL_AddPath(sCards)
for i, sName in ipairs({"Water", "Fire", "Wind", "Earth", "Life", "Death", "Attack", "Defend", "And", "Of"}) do
    if (DL_Exists(sCards .. "Card_" .. sName) == false) then DL_ExtractBitmap("DeckCard_" .. sName, sCards .. "Card_" .. sName) end
end
BLF_Close()
