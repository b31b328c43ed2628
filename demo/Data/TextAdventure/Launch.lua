-- The sample text adventure: a meadow and a hilltop with an owl, and a typing fight.
-- Loads the text level's skin from its archive, makes the level, and opens with a
-- page of text, a wait for a key and a portrait. Every move is saved to "Saves/TextAdventure.tls".
-- Argument: "Load" when a save is read over the new game at once; the opening page is left out.
-- "NoIntro" starts a new game without the opening page: the meadow and the hint are told at once.
-- "Tutorial" shows pages that teach the commands, the buttons, the map and the card fight,
-- each waiting for a key, before the opening page.
local sRoot = "Data/TextAdventure/"
local bLoading = LM_GetScriptArgument(0) == "Load"
local bNoIntro = LM_GetScriptArgument(0) == "NoIntro"
local bTutorial = LM_GetScriptArgument(0) == "Tutorial"

BLF_Open("Data/TextAdventure.blf")
local sDialogue = "Root/Images/AdventureUI/Dialogue/"
DL_AddPath(sDialogue)
for i, sName in ipairs({"PopupBorderCard", "TextInput", "TextInputDark", "Mask_WorldRender", "Mask_TextRender",
                        "Mask_CharacterRender", "Mask_LocalityRender"}) do
    DL_ExtractBitmap(sName, sDialogue .. "HR|" .. sName)
end
DL_ExtractBitmap("MapParts", sDialogue .. "HR|TextAdventureMapParts")
DL_ExtractBitmap("Scrollbar", sDialogue .. "HR|TextAdventureScrollbar")
DL_AddPath("Root/Images/Thornhouse/Combat/")
for i, sName in ipairs({"Bar_Heart", "Bar_Half", "Bar_Empty"}) do
    DL_ExtractBitmap(sName, "Root/Images/Thornhouse/Combat/" .. sName)
end
DL_AddPath("Root/Images/Thornhouse/Overlays/")
for i, sName in ipairs({"Move", "DoorH", "DoorV"}) do
    DL_ExtractBitmap("Overlay_" .. sName, "Root/Images/Thornhouse/Overlays/" .. sName)
end
DL_AddPath("Root/Images/TxtAdv/Navigation/")
for i, sName in ipairs({"Look", "North", "Up", "West", "Wait", "East", "Think", "South", "Down", "ZoomBar", "ZoomTick"}) do
    DL_ExtractBitmap("Nav_" .. sName, "Root/Images/TxtAdv/Navigation/" .. sName)
end
DL_AddPath("Root/Images/TxtAdv/Portraits/")
DL_ExtractBitmap("Portrait_Wanderer", "Root/Images/TxtAdv/Portraits/Wanderer")
DL_ExtractBitmap("Portrait_Owl", "Root/Images/TxtAdv/Portraits/Owl")
-- The fights' closing words in a face of their own size: the 24-pixel face drawn four
-- times as large shows its soft edge pixels as grey stripes through the letters.
Font_Register("Sans 96", "Data/UIFont.ttf", "Data/Scripts/Fonts/Kerning_UIFont96.lua", 96,
              Font_GetProperty("Constant Precache With Nearest"))
Font_SetProperty("Add Alias", "Sans 96", "Typing Combat Title")
Font_SetProperty("Add Alias", "Sans 96", "Word Combat Title")
-- The typing fight: its word card, the enemies, and the pieces it looks up by their plain names.
DL_AddPath("Root/Images/TxtAdv/UI/")
DL_ExtractBitmap("CombatWordBorderCard", "Root/Images/TxtAdv/UI/CombatWordBorderCard")
DL_AddPath("Root/Images/TxtAdv/Enemies/")
DL_ExtractBitmap("Enemy_Slime", "Root/Images/TxtAdv/Enemies/Slime")
DL_ExtractBitmap("Enemy_Bat", "Root/Images/TxtAdv/Enemies/Bat")
DL_ExtractBitmap("Enemy_WispEmber", "Root/Images/TxtAdv/Enemies/WispEmber")
DL_ExtractBitmap("Enemy_WispMist", "Root/Images/TxtAdv/Enemies/WispMist")
DL_ExtractBitmap("BorderCard", sDialogue .. "BorderCard")
for i, zPair in ipairs({{"MapParts", "TextAdventureMapParts"}, {"Scrollbar", "TextAdventureScrollbar"},
                        {"PopupBorderCard", "PopupBorderCard"}, {"TextInput", "TextInput"}}) do
    DL_ExtractBitmap(zPair[1], sDialogue .. zPair[2])
end
BLF_Close()

-- The whole game lives in this table; saves hold nothing else.
gzTextVar = { sRoom = "Meadow", iMoves = 0 }

-- The options screen and the deck editor look their images up when the skin is built.
LM_ExecuteScript(sRoot .. "Screens.lua")
TL_Create()
TL_SetProperty("Construct Hollow Regent")
LM_ExecuteScript(sRoot .. "ScreensSetup.lua")
TL_SetProperty("String Handler Path", sRoot .. "Handler.lua")
-- The new level's lists in the lower-right pane open when they are first made.
gbLocalitiesShown = false
-- The map: its floors are read into gzTextMap.
LM_ExecuteScript(sRoot .. "BuildMap.lua")
LM_ExecuteScript(sRoot .. "Automap/Setup.lua")
TL_SetProperty("Default Image", "Wanderer", "Root/Images/TxtAdv/Portraits/Wanderer", 0)
TL_SetProperty("Set Combat Type", 1)
TL_SetProperty("Set Player Stats", 20, 20, 5, 3, "Root/Images/TxtAdv/Portraits/Wanderer")
if (bNoIntro) then
    TL_SetProperty("Append", "A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.")
    TL_SetProperty("Append", "Type look, n, s, e, w or fight, or help for every command.")
elseif (not bLoading) then
    if (bTutorial) then
        local zPages = {
            "Tutorial, 1 of 4: commands. Type a command on the line at the bottom of this pane and press Return: " ..
            "look, n, s, e, w, wait or think. Type help at any time for every command.",
            "Tutorial, 2 of 4: the buttons. The buttons on the map do the same without typing: Look, Wait and Think, " ..
            "and N, E, S, W, Up and Down walk that way. A way's button is bright where a way leads and greyed where " ..
            "none does. The pane at the lower right lists the ways and the commands; click one to use it.",
            "Tutorial, 3 of 4: the map. The map above shows the rooms you have seen and the one you stand in. Click a room " ..
            "beside yours to walk there, or type map for the whole map; Escape closes it.",
            "Tutorial, 4 of 4: the card fight. Type cards for a word-card fight: click cards in your hand to build a " ..
            "sentence, then ACT. Type deck to choose the cards you fight with, or fight for a typing duel.",
        }
        for i, sPage in ipairs(zPages) do
            TL_SetProperty("Append", sPage)
            TL_SetProperty("Create Blocker")
        end
    end
    TL_SetProperty("Append", "You wake in a meadow. Wind moves through the long grass, and a path climbs north to a hill.")
    TL_SetProperty("Create Blocker")
    TL_SetProperty("Append", "Type look, n, s, e, w or fight, or help for every command.")
end
