-- Run each time the party sits at a campfire, with the current map's name: the
-- regions and campfires the warp service offers. The meadow has a map picture; the
-- cave's map is built by a script when its region is chosen. A destination's
-- identifier is what the warp script receives.
local sHere = LM_GetScriptArgument(0)

AM_SetProperty("Clear Region Images")
AM_SetProperty("Register Warp Region Image", "Meadow", "Root/Images/AdventureUI/CampfireMenu/ICO|Rest")
AM_SetProperty("Register Warp Region Image", "Cave", "Root/Images/AdventureUI/CampfireMenu/ICO|Warp")

AM_SetProperty("Register Warp Destination", "Meadow", "Meadow Campfire", "Sample|Campfire", "MeadowRegion", "Null", 420, 610)
AM_SetProperty("Register Warp Destination", "Meadow", "Meadow Lever", "Sample|Lever", "MeadowRegion", "Null", 1250, 380)
AM_SetProperty("Register Warp Destination", "Cave", "Cave Mouth", "Cave|Start", "CALL|Campfire/Warp/CaveMap.lua", "Null", 700, 450)
io.stderr:write("Warp regions registered at " .. sHere .. "\n")
