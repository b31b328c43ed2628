-- Kerning of the interface TrueType font at 36 pixels: the large sizes' pairs.
LM_ExecuteScript("Data/Scripts/Fonts/Kerning_UIFontLarge.lua", "36")
