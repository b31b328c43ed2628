-- Run each time the party sits at a campfire: the scenes the relive service offers.
-- Each entry is a name (shown under the icon and handed to the scene's script), the
-- scene's script and its icon.
AM_SetProperty("Register Relive Script", "The Sage's Advice", "Data/Adventure/Campfire/Relive/SagesAdvice.lua",
               "Root/Images/AdventureUI/CampfireMenu/Scene|Sage")
AM_SetProperty("Register Relive Script", "Opening", "Data/Adventure/Campfire/Relive/Opening.lua",
               "Root/Images/AdventureUI/CampfireMenu/Scene|Opening")
