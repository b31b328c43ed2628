-- Which floor a map change to a generated floor builds, run by the generator script with the
-- entry the party heads for. A party headed for a ladder down is climbing up from the floor
-- below and arrives on the floor above it; any other goes one floor further down, the
-- meadow's west gap to floor 1. A floor is built again from the seed it was first built
-- from (the constructor keeps it), so the floor the party climbs back to is the one it came
-- down from. A floor built anew forgets the floor below it, which is then built anew too.
-- Seeds are kept as text: a number variable would round away their last digits.
local sEntry = LM_GetScriptArgument(0)
local sScenes = "Root/Variables/Chapter5/Scenes/"
local sFloorVar = sScenes .. "iCurrentMinesFloor"
DL_AddPath(sScenes)
local iFloor = 0
if (VM_Exists(sFloorVar)) then iFloor = tonumber(VM_GetVar(sFloorVar, "N")) or 0 end
local bClimbing = (sEntry == "Ladder Down" and iFloor > 1)
if (bClimbing) then
    iFloor = iFloor - 1
else
    iFloor = iFloor + 1
end
VM_SetVar(sFloorVar, "N", iFloor)

-- Floor 1 is new on every way down from the meadow.
local iSeed = 0
local sSeedVar = sScenes .. "iMinesFloorSeed" .. iFloor
if ((bClimbing or iFloor > 1) and VM_Exists(sSeedVar)) then iSeed = tonumber(VM_GetVar(sSeedVar, "S")) or 0 end
if (iSeed == 0) then VM_SetVar(sScenes .. "iMinesFloorSeed" .. (iFloor + 1), "S", "0") end
AdlevGenerator_SetProperty("Seed", iSeed)
