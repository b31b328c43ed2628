-- The visual-novel title's art: the title, load screen, gallery, disclaimer and
-- settings images, the backgrounds, and the dialogue's interface (with the corner
-- buttons the story level shares). Run once before the title is activated.
local sTitle = "Root/Images/UI/"
BLF_Open("Data/VeilwoodTitle.blf")
local function fnExtract(sLump, sPath)
    DL_AddPath(string.match(sPath, "^(.*/)"))
    DL_ExtractBitmap(sLump, sPath)
end
fnExtract("Back", sTitle .. "Common/Back")
for i, sName in ipairs({"TitleCard", "BoxBlack", "BoxWhite", "GalleryBlackBack", "GalleryBack", "GalleryRgt", "GalleryLft"}) do
    fnExtract(sName, sTitle .. "Title/" .. sName)
end
for i, sName in ipairs({"Backing", "DeleteBtn", "Header", "Pencil", "PlayBtn", "SelectedBacking"}) do
    fnExtract("Load" .. sName, sTitle .. "LoadMenu/" .. sName)
end
fnExtract("Disclaimer", sTitle .. "Derived/Disclaimer")
fnExtract("DisclaimerReadySelected", sTitle .. "Derived/DisclaimerBtn|Ready|Selected")
fnExtract("DisclaimerReadyUnselected", sTitle .. "Derived/DisclaimerBtn|Ready|Unselected")
fnExtract("DisclaimerNotReadySelected", sTitle .. "Derived/DisclaimerBtn|NotReady|Selected")
fnExtract("DisclaimerNotReadyUnselected", sTitle .. "Derived/DisclaimerBtn|NotReady|Unselected")
for i, sName in ipairs({"Backing", "BoxChecked", "BoxUnchecked", "HeaderBox", "LowerBtnAccept", "LowerBtnClose",
                        "LowerBtnDefaults", "VolumeSliders"}) do
    fnExtract("Settings" .. sName, sTitle .. "Settings/" .. sName)
end
BLF_Close()

-- The backgrounds, drawn at half scale: the harbour is wider than two screens and pans;
-- the lighthouse, where one ending goes, fills one screen.
BLF_Open("Data/VeilwoodBackgrounds.blf")
DL_AddPath("Root/Images/Backgrounds/All/")
DL_ExtractBitmap("SchoolExterior", "Root/Images/Backgrounds/All/SchoolExterior")
DL_ExtractBitmap("SchoolExterior", "Root/Images/Backgrounds/All/Classroom")
DL_ExtractBitmap("Harbour", "Root/Images/Backgrounds/All/Harbour")
DL_ExtractBitmap("Lighthouse", "Root/Images/Backgrounds/All/Lighthouse")
BLF_Close()

-- The dialogue's interface and the two corner buttons.
BLF_Open("Data/VeilwoodUI.blf")
for i, sName in ipairs({"BorderBarsBot", "BorderBarsTop", "Underbar", "ContinueIcon", "DialogueBlack",
                        "DialogueWhite", "NameBarLft", "NameBarRgt", "DecisionBlack", "DecisionWhite",
                        "InfoBoxBot", "InfoBoxTop"}) do
    fnExtract(sName, "Root/Images/UI/Dialogue/" .. sName)
end
for i, sName in ipairs({"VHS", "Creepy0", "Creepy1", "Creepy2", "Creepy3"}) do
    fnExtract(sName, "Root/Images/UI/Overlays/" .. sName)
end
fnExtract("Close", "Root/Images/UI/Common/Close")
fnExtract("Settings", "Root/Images/UI/Common/Settings")
for i, sName in ipairs({"Arrows", "CloseupBacking", "Hand", "House", "IconBacking", "ItemNameBacking",
                        "MagnifyingLens", "MoreDiaLft", "MoreDiaRgt", "TimerBarBlack", "TimerBarWhite",
                        "ButtonBlack", "ButtonWhite", "GotSomeToShowMeBox", "GotSomeToShowMeNameBox"}) do
    fnExtract("Inv" .. sName, "Root/Images/UI/Investigation/" .. sName)
end
BLF_Close()
