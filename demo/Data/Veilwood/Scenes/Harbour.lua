-- The first visual-novel scene: the dialogue's interface images from their
-- archive, then a short talk on the harbour queued as cutscene events, each text
-- waiting for the player before the next: a thought with a pause, a speaker who
-- steps in and smiles, the name entry, a tag of the scene's own, a second
-- speaker who joins her, and a decision. Both characters stand on the cast's
-- skeleton, each in a portrait page of their own.
-- The visual-novel level runs the events and the dialogue; a test can too.
local sRoot = "Data/Veilwood/Scenes/"

BLF_Open("Data/VeilwoodUI.blf")
for i, sName in ipairs({"BorderBarsBot", "BorderBarsTop", "Underbar", "ContinueIcon", "DialogueBlack",
                        "DialogueWhite", "NameBarLft", "NameBarRgt", "DecisionBlack", "DecisionWhite",
                        "InfoBoxBot", "InfoBoxTop"}) do
    DL_AddPath("Root/Images/UI/Dialogue/")
    DL_ExtractBitmap(sName, "Root/Images/UI/Dialogue/" .. sName)
end
DL_AddPath("Root/Images/UI/Overlays/")
for i, sName in ipairs({"VHS", "Creepy0", "Creepy1", "Creepy2", "Creepy3"}) do
    DL_ExtractBitmap(sName, "Root/Images/UI/Overlays/" .. sName)
end
DL_AddPath("Root/Images/UI/Common/")
DL_ExtractBitmap("Close", "Root/Images/UI/Common/Close")
DL_ExtractBitmap("Settings", "Root/Images/UI/Common/Settings")
DL_AddPath("Root/Images/UI/Investigation/")
for i, sName in ipairs({"Arrows", "CloseupBacking", "Hand", "House", "IconBacking", "ItemNameBacking",
                        "MagnifyingLens", "MoreDiaLft", "MoreDiaRgt", "TimerBarBlack", "TimerBarWhite",
                        "ButtonBlack", "ButtonWhite", "GotSomeToShowMeBox", "GotSomeToShowMeNameBox"}) do
    DL_ExtractBitmap("Inv" .. sName, "Root/Images/UI/Investigation/" .. sName)
end
BLF_Close()

-- The cast: one skeleton of portrait size (a coat reaching down behind the text box
-- and a head, about 470 pixels above the box's top), worn with each character's own
-- page; its two animations are mapped to the emotions the texts use.
BLF_Open("Data/Portraits.blf")
DL_AddPath("Root/Images/Portraits/Cast/")
DL_ExtractBitmap("MeiPortrait", "Root/Images/Portraits/Cast/Mei")
DL_ExtractBitmap("RookPortrait", "Root/Images/Portraits/Cast/Rook")
BLF_Close()
local function fnCreateCharacter(sName, bFlip)
    Dia_CreateCharacter(sName)
        DiaChar_SetProperty("Add Expression", "Cast", "Data/Veilwood/Portraits/Cast", "Root/Images/Portraits/Cast/" .. sName, "Idle", "Talk")
        DiaChar_SetProperty("Remap Emotion", "Neutral", "Cast", "Idle")
        DiaChar_SetProperty("Remap Emotion", "Happy", "Cast", "Talk")
        DiaChar_SetProperty("Render HFlip", bFlip)
    DL_PopActiveObject()
end
fnCreateCharacter("Mei", false)
fnCreateCharacter("Rook", true)

-- One text box per event; the blocker after it waits until the player moves on.
local function fnSay(sInstructions)
    Cutscene_CreateEvent("Say")
        REvent_SetProperty("InstructionExec", sInstructions)
    DL_PopActiveObject()
    Cutscene_CreateEvent("Blocker")
    DL_PopActiveObject()
end
local function fnText(sText)
    return "Dia_SetProperty('Set Dialogue', " .. string.format("%q", sText) .. ")"
end

Dia_SetProperty("Add Tag Remap", "[THUNDER]", "[SFX|World|Crash]")
fnSay(fnText("Thought: The harbour is quiet tonight.[P] Too quiet."))
fnSay(fnText("Mei: [SHOWCHAR|Mei|Neutral]Oh! You startled me.[E|Happy] I'm Mei."))
fnSay(fnText("Mei: And you are...?[ACTIVATENAMEENTRY]"))
fnSay(fnText("Mei: [PLAYERNAME]? What a lovely name.[THUNDER] Was that thunder?"))
fnSay(fnText("Rook: [SHOWCHAR|Rook|Neutral]Mei! The boats are in.[E|Happy]"))
fnSay(fnText("Mei: Shall we wait out the storm?") .. "\n" ..
      "Dia_SetProperty('Activate Decisions')\n" ..
      "Dia_SetProperty('Append Decision', 'Walk to the lighthouse', '" .. sRoot .. "Choice.lua', 'Lighthouse')\n" ..
      "Dia_SetProperty('Append Decision', 'Stay by the boats', '" .. sRoot .. "Choice.lua', 'Boats')")
