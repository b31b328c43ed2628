-- Run each time the party sits at a campfire, with the map's name: where the leader sat
-- and the way it faced are kept in saved variables, so that a save made at this fire
-- stands the party there again when it is loaded (the map's constructor reads them).
-- A new game forgets them.
local sMap = LM_GetScriptArgument(0)
local sLeader = AL_GetProperty("Party Leader Name")
if (sLeader == "Null" or not EM_Exists(sLeader)) then return end
EM_PushEntity(sLeader)
    local fX, fY = TA_GetProperty("Position")
    local iFacing = TA_GetProperty("Facing")
DL_PopActiveObject()
local sSat = "Root/Variables/Campfire/Sat/"
local zValues = { { "sMap", "S", sMap }, { "iX", "N", math.floor(fX + 0.5) }, { "iY", "N", math.floor(fY + 0.5) },
                  { "iFacing", "N", iFacing } }
for _, zValue in ipairs(zValues) do
    VM_SetVar(sSat .. zValue[1], zValue[2], zValue[3])
    VM_SetSaveFlag(sSat .. zValue[1], true)
end
