-- Routes a layered piece's stems: run with the piece's base name when it starts. The cave's
-- piece is a drone that always plays and a pulse that is silent while the cave is calm
-- (intensity 30 and below) and rises to full volume as enemies spot and chase the party.
local sPiece = LM_GetScriptArgument(0)
if (sPiece ~= "Cave") then return end

AL_SetProperty("Is Layering Music", true)
AL_SetProperty("Total Layering Tracks", 2)
AL_SetProperty("Layered Track Name", 0, "CaveDrone")
AL_SetProperty("Layered Track Name", 1, "CavePulse")
for i = 0, 100 do
    AL_SetProperty("Layered Track Volume At Intensity", 0, i, 0.8)
    local fPulse = 0.0
    if (i > 30) then fPulse = (i - 30) / 70.0 end
    AL_SetProperty("Layered Track Volume At Intensity", 1, i, fPulse)
end
