-- Run each time the party sits at a campfire, with the current map's name: the
-- regions and campfires the warp service offers. Each region's map is built by a
-- script when the region is chosen, from the layers the map screen shows for it. A
-- destination's pin stands on the middle of the tile the warp script puts the party
-- on: the layers draw a 16-pixel tile 80 pixels wide. A destination's identifier is
-- what the warp script receives.
local sHere = LM_GetScriptArgument(0)
-- The party has sat down here: a save made now remembers where.
LM_ExecuteScript("Data/Adventure/Campfire/SitDown.lua", sHere)

-- The sample's campfires, one to a map: the map it burns on (which is also its region),
-- its name on the warp screen, its identifier and its pin.
local zCampfires = {
    { "Meadow", "Meadow Campfire", "Meadow|Campfire", "CALL|Campfire/Warp/MeadowMap.lua", 200, 520 },
    { "Cave", "Cave Campfire", "Cave|Campfire", "CALL|Campfire/Warp/CaveMap.lua", 280, 200 },
}

-- Only fires the party has sat at are offered, this one among them. Which they are is
-- kept in saved variables, so a loaded game offers the same; a new game forgets them.
local sVisited = "Root/Variables/Campfire/Visited/"
for _, zFire in ipairs(zCampfires) do
    if (zFire[1] == sHere) then
        VM_SetVar(sVisited .. zFire[1], "N", 1.0)
        VM_SetSaveFlag(sVisited .. zFire[1], true)
    end
end

AM_SetProperty("Clear Region Images")
AM_SetProperty("Register Warp Region Image", "Meadow", "Root/Images/AdventureUI/CampfireMenu/Region|Meadow")
AM_SetProperty("Register Warp Region Image", "Cave", "Root/Images/AdventureUI/CampfireMenu/Region|Cave")

for _, zFire in ipairs(zCampfires) do
    if (VM_Exists(sVisited .. zFire[1]) and VM_GetVar(sVisited .. zFire[1], "N") == 1.0) then
        AM_SetProperty("Register Warp Destination", zFire[1], zFire[2], zFire[3], zFire[4], "Null", zFire[5], zFire[6])
    end
end
