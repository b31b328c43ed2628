-- A sample conversation for the dialogue box: the box's images and two portraits
-- from the dialogue archive, a speaker with an emotion, a block, a decision that
-- leads to Mei's topics. Levels run the box, so a level (or a test) runs this script.
local sRoot = "Data/Scripts/Dialogue/"

LM_ExecuteScript(sRoot .. "Box.lua")
BLF_Open("Data/Dialogue.blf")
for i, sName in ipairs({"Jun", "Mei"}) do
    DL_AddPath("Root/Images/Portraits/" .. sName .. "/")
    DL_ExtractBitmap(sName .. "Neutral", "Root/Images/Portraits/" .. sName .. "/Neutral")
    DL_ExtractBitmap(sName .. "Happy", "Root/Images/Portraits/" .. sName .. "/Happy")
end
BLF_Close()

-- The two speakers answer to their own names.
for i, sName in ipairs({"Jun", "Mei"}) do
    DialogueActor_Create(sName)
        DialogueActor_SetProperty("Add Alias", sName)
        DialogueActor_SetProperty("Add Emotion", "Neutral", "Root/Images/Portraits/" .. sName .. "/Neutral")
        DialogueActor_SetProperty("Add Emotion", "Happy", "Root/Images/Portraits/" .. sName .. "/Happy")
    DL_PopActiveObject()
end
WD_SetProperty("Add Name Remap", "Mei", "Captain Mei")

-- Mei can talk about the weather; her scripts lie in Topics/Mei.
WD_SetProperty("Topic Directory", sRoot .. "Topics")
WD_SetProperty("Register Topic", "Weather", "The Weather", 1)
WD_SetProperty("Register Topic For", "Weather", "Mei", 0)

WD_SetProperty("Show")
WD_SetProperty("Major Sequence", true)
WD_SetProperty("Actor In Slot", 1, "Jun", "Neutral")
WD_SetProperty("Actor In Slot", 4, "Mei", "Neutral")
WD_SetProperty("Append", "Jun: [E|Happy]Hello there.[BLOCK] Shall we talk?")
WD_SetProperty("Activate Decisions")
WD_SetProperty("Add Decision", "Ask Mei something", sRoot .. "SampleChoice.lua", "Topics")
WD_SetProperty("Add Decision", "Leave", sRoot .. "SampleChoice.lua", "Leave")
