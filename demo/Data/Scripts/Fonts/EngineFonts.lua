-- Engine fonts: the faces the menus ask for, and the aliases they ask for them by.
-- Built after the three system fonts; start-up restores the downfade and outline
-- settings once this script has run.
local cNearest = Font_GetProperty("Constant Precache With Nearest")
local cEdge = Font_GetProperty("Constant Precache With Edge")
local cDownfade = Font_GetProperty("Constant Precache With Downfade")
local sKerning = "Data/Scripts/Fonts/Kerning_UIFont.lua"

-- Body text of menus and dialogue.
Font_Register("Sans 24", "Data/UIFont.ttf", sKerning, 24, cNearest)

-- Headings: outlined, fading from full white at the top to grey at the bottom.
Font_SetProperty("Downfade", 1.0, 0.6)
Font_SetProperty("Outline Width", 2)
Font_Register("Sans 36 Edged", "Data/UIFont.ttf", sKerning, 36, cNearest + cEdge + cDownfade)

Font_SetProperty("Add Alias", "Sans 24", "Flex Menu Main")
Font_SetProperty("Add Alias", "Sans 24", "Flex Button Main")
Font_SetProperty("Add Alias", "Sans 24", "World Dialogue Main")
Font_SetProperty("Add Alias", "Sans 36 Edged", "Flex Menu Header")
Font_SetProperty("Add Alias", "System Font", "Virtual Console Main")
Font_SetProperty("Add Alias", "Bitmap Font", "Adventure Debug Font")
Font_SetProperty("Add Alias", "Bitmap Font Small", "Adventure Level UI")
