-- The sample game's field party, Mei leading Zev and Radavidovi, for a map built without
-- one: a new game, or a save loaded back (loading runs a map's constructor without
-- arguments and then restores the leader's depth, so the party must stand by then).
-- Arguments: the tile to stand on and the facing. Actors the entity manager holds
-- already (a save loaded during play) are taken over rather than made twice.
local iTileX = tonumber(LM_GetScriptArgument(0)) or 0
local iTileY = tonumber(LM_GetScriptArgument(1)) or 0
local iFacing = tonumber(LM_GetScriptArgument(2)) or 4

local iaIDs = {}
for i, sName in ipairs({"Mei", "Zev", "Radavidovi"}) do
    if (EM_Exists(sName)) then EM_PushEntity(sName) else TA_Create(sName) end
        TA_SetProperty("Position", iTileX, iTileY)
        TA_SetProperty("Facing", iFacing)
        iaIDs[i] = TA_GetProperty("ID")
    DL_PopActiveObject()
end
AL_SetProperty("Player Actor ID", iaIDs[1])
AL_SetProperty("Follow Actor ID", iaIDs[2])
AL_SetProperty("Follow Actor ID", iaIDs[3])
AL_SetProperty("Reposition Party", iTileX * 16 + 4, iTileY * 16 + 8)
