-- Engine fonts: the faces the menus ask for, and the aliases they ask for them by.
-- Built after the three system fonts; start-up restores the downfade and outline
-- settings once this script has run.
local cNearest = Font_GetProperty("Constant Precache With Nearest")
local cEdge = Font_GetProperty("Constant Precache With Edge")
local cDownfade = Font_GetProperty("Constant Precache With Downfade")
local sKerning = "Data/Scripts/Fonts/Kerning_UIFont.lua"

-- Body text of dialogue, and the smaller face of the flexible menus, whose rows
-- are 24 pixels high with the highlight line 20 pixels below their top.
Font_Register("Sans 24", "Data/UIFont.ttf", "Data/Scripts/Fonts/Kerning_UIFont24.lua", 24, cNearest)
-- The sixteen-pixel face takes the interface font's pairs and the slash's own for its size.
Font_Register("Sans 16", "Data/UIFont.ttf", "Data/Scripts/Fonts/Kerning_MediumFont.lua", 16, cNearest)

-- Headings: outlined, fading from full white at the top to grey at the bottom.
Font_SetProperty("Downfade", 1.0, 0.6)
Font_SetProperty("Outline Width", 2)
Font_Register("Sans 36 Edged", "Data/UIFont.ttf", "Data/Scripts/Fonts/Kerning_UIFont36.lua", 36, cNearest + cEdge + cDownfade)

-- The sphere-grid level draws its texts three times over: a small face keeps its ten rows on screen.
-- Enlarged, its letters need the wider pairs of Kerning_SmallFont.lua to stand apart.
Font_Register("Sans 12", "Data/UIFont.ttf", "Data/Scripts/Fonts/Kerning_SmallFont.lua", 12, cNearest)
Font_SetProperty("Add Alias", "Sans 12", "Blue Sphere Main")
-- The flexible menus' classic look draws its rows' names half as large again: the small
-- face keeps them, descenders and all, inside the 24-pixel rows. It is a face of its own,
-- with the closer pairs that the enlarged letters need (Kerning_ClassicFont.lua).
Font_Register("Sans 12 Classic", "Data/UIFont.ttf", "Data/Scripts/Fonts/Kerning_ClassicFont.lua", 12, cNearest)
Font_SetProperty("Add Alias", "Sans 12 Classic", "Flex Button Classic")
-- The dance game's score and its pop-ups, drawn three times over.
Font_SetProperty("Add Alias", "Sans 12", "Dance Score")

-- The flexible menus' own words (the save browser's cards, the key list) a size up from the
-- small face: at the default window, three quarters of the canvas, the small face loses the
-- one-pixel bars of letters such as "F" and "C", and the large one overhangs the cards.
Font_Register("Sans 20", "Data/UIFont.ttf", sKerning, 20, cNearest)
Font_SetProperty("Add Alias", "Sans 20", "Flex Menu Main")
-- The room-graph level: its buttons and panes, and its console (the small face by default).
Font_Register("Sans 14", "Data/UIFont.ttf", sKerning, 14, cNearest)
Font_SetProperty("Add Alias", "Sans 16", "Classic Level Main")
Font_SetProperty("Add Alias", "Sans 14", "Classic Level Small")
-- The corrupter menu: tabs, lists and texts in the larger face, its spell strip in the smaller.
Font_SetProperty("Add Alias", "Sans 16", "Corrupter Menu Main")
Font_SetProperty("Add Alias", "Sans 16", "Zone Editor Main")
Font_SetProperty("Add Alias", "Sans 14", "Corrupter Menu Small")
-- Its damage pop-ups, drawn three times over.
Font_SetProperty("Add Alias", "Sans 16", "Classic Level Damage")
Font_SetProperty("Add Alias", "Sans 16", "Flex Button Main")
Font_SetProperty("Add Alias", "Sans 16", "Context Menu Main")
Font_SetProperty("Add Alias", "Sans 16", "Gallery Menu Main")
Font_SetProperty("Add Alias", "Sans 16", "Text Level Medium")
Font_SetProperty("Add Alias", "Sans 24", "Text Level Large")
Font_SetProperty("Add Alias", "Sans 24", "Typing Combat Header")
Font_SetProperty("Add Alias", "Sans 16", "Typing Combat Medium")
Font_SetProperty("Add Alias", "Sans 16", "Typing Combat Command")
Font_SetProperty("Add Alias", "Sans 24", "World Dialogue Main")
Font_SetProperty("Add Alias", "Sans 24", "World Dialogue Decision")
Font_SetProperty("Add Alias", "Sans 36 Edged", "World Dialogue Heading")
Font_SetProperty("Add Alias", "Sans 36 Edged", "Flex Menu Header")
Font_SetProperty("Add Alias", "System Font", "Virtual Console Main")
Font_SetProperty("Add Alias", "Bitmap Font", "Adventure Debug Font")
-- The field's own words (objectives, a generated floor's number and seed) stand on the
-- map, so they take the plain small face rather than the twelve-pixel bitmap one.
Font_SetProperty("Add Alias", "Sans 16", "Adventure Level UI")
-- Notes that float over the field (a save's "Game Saved") are drawn at half size
-- in the field's zoom: the large face keeps them readable there.
Font_SetProperty("Add Alias", "Sans 24", "Adventure Mug")
-- The text entry a save's note is typed on: the prompt and the text in the large face.
Font_SetProperty("Add Alias", "Sans 24", "String Entry Header")
Font_SetProperty("Add Alias", "Sans 16", "String Entry Main")

-- The adventure pause menu: headings in the large face, everything else in the small one;
-- the end-game prompt ("Main"), standing alone over the menu, reads in the large face too,
-- and so do the main screen's counts and party health ("Mainline"): at the default window,
-- three quarters of the canvas, the small face's one-pixel strokes drop out ("7" reads "/").
local zMenuHeaders = { "Main", "Mainline", "Header", "Campfire Header", "Costume Header", "Equipment Header", "File Select Header",
                       "Gemcutter Header", "Inventory Header", "Options Header", "Status Header",
                       "Doctor Bag Header", "Vendor Header" }
local zMenuBodies = { "Small", "Campfire Main", "Costume Small",
                      "File Select Main", "Gemcutter Main", "Inventory Main", "Options Main", "Status Main",
                      "Status Small", "Doctor Bag Main", "Doctor Bag Small", "Vendor Main" }
for i = 1, #zMenuHeaders do
    Font_SetProperty("Add Alias", "Sans 24", "Adventure Menu " .. zMenuHeaders[i])
end
for i = 1, #zMenuBodies do
    Font_SetProperty("Add Alias", "Sans 16", "Adventure Menu " .. zMenuBodies[i])
end
-- Item names, prices and property lines (the pack, the equipment screen and the shop's
-- lists) take a face of two-pixel strokes: it fits their 23-pixel rows, and in the default
-- window the small face loses the bar of a "4" (an item's "+4" read "+1") and, in the
-- shop's half-bright list, most of every name.
Font_Register("Sans 20", "Data/UIFont.ttf", sKerning, 20, cNearest)
Font_SetProperty("Add Alias", "Sans 20", "Adventure Menu Equipment Main")

-- The combat screen: damage numbers and the turn banner large and edged, names and
-- titles in the large face, figures and descriptions in the small one.
Font_SetProperty("Add Alias", "Sans 36 Edged", "Adventure Combat Damage")
Font_SetProperty("Add Alias", "Sans 24", "Adventure Combat Header")
Font_SetProperty("Add Alias", "Sans 16", "Adventure Combat Main")
Font_SetProperty("Add Alias", "Sans 16", "Adventure Combat Description")
Font_SetProperty("Add Alias", "Sans 16", "Adventure Combat Small")

-- The text adventure's title, options screen and deck editor: headings edged, rows
-- and help lines in the large face, small print in the small one.
Font_SetProperty("Add Alias", "Sans 36 Edged", "Hollow Regent Title Large")
Font_SetProperty("Add Alias", "Sans 16", "Hollow Regent Title Medium")
Font_SetProperty("Add Alias", "Sans 36 Edged", "Text Lev Options Header")
Font_SetProperty("Add Alias", "Sans 24", "Text Lev Options Main")
Font_SetProperty("Add Alias", "Sans 36 Edged", "Deck Editor Header")
Font_SetProperty("Add Alias", "Sans 24", "Deck Editor Main")
Font_SetProperty("Add Alias", "Sans 16", "Deck Editor Small")
Font_SetProperty("Add Alias", "Sans 16", "Deck Editor Button")
