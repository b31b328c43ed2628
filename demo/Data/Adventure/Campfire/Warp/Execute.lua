-- The warp service's execute script: run with the chosen destination's identifier,
-- "<map>|<campfire>". The party goes to that map and stands by its campfire.
local sIdentifier = LM_GetScriptArgument(0)
local zPlaces = {
    ["Meadow|Campfire"] = { "Meadow", "FORCEPOS:2x6x0" },
    ["Cave|Campfire"] = { "Cave", "FORCEPOS:3x2x0" },
}
local zPlace = zPlaces[sIdentifier]
if (zPlace == nil) then
    io.stderr:write("Warp: no campfire is known as " .. tostring(sIdentifier) .. "\n")
    return
end
AL_BeginTransitionTo(zPlace[1], zPlace[2])
