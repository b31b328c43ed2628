-- Run each time the party sits at a campfire, with the current map's name: the
-- regions and campfires the warp service offers. Each region's map is built by a
-- script when the region is chosen, from the layers the map screen shows for it. A
-- destination's pin stands on the middle of the tile the warp script puts the party
-- on: the layers draw a 16-pixel tile 80 pixels wide. A destination's identifier is
-- what the warp script receives.
local sHere = LM_GetScriptArgument(0)
-- The party has sat down here: a save made now remembers where.
LM_ExecuteScript("Data/Adventure/Campfire/SitDown.lua", sHere)

AM_SetProperty("Clear Region Images")
AM_SetProperty("Register Warp Region Image", "Meadow", "Root/Images/AdventureUI/CampfireMenu/Region|Meadow")
AM_SetProperty("Register Warp Region Image", "Cave", "Root/Images/AdventureUI/CampfireMenu/Region|Cave")

AM_SetProperty("Register Warp Destination", "Meadow", "Meadow Campfire", "Meadow|Campfire", "CALL|Campfire/Warp/MeadowMap.lua", "Null", 200, 520)
AM_SetProperty("Register Warp Destination", "Meadow", "Meadow Lever", "Meadow|Lever", "CALL|Campfire/Warp/MeadowMap.lua", "Null", 760, 360)
AM_SetProperty("Register Warp Destination", "Cave", "Cave Mouth", "Cave|Start", "CALL|Campfire/Warp/CaveMap.lua", "Null", 360, 280)
