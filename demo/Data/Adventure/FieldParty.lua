-- The sample game's field party, Zev leading Radavidovi (the fighters of the active party,
-- and no one else), for a map built without one: a new game, or a save loaded back (loading runs a map's constructor without
-- arguments and then restores the leader's depth, so the party must stand by then).
-- Arguments: the tile to stand on and the facing. Actors the entity manager holds
-- already (a save loaded during play) are taken over rather than made twice.
local iTileX = tonumber(LM_GetScriptArgument(0)) or 0
local iTileY = tonumber(LM_GetScriptArgument(1)) or 0
local iFacing = tonumber(LM_GetScriptArgument(2)) or 4

-- The fighters' walk frames; a frame already taken out is skipped, so a later party keeps
-- the first one's.
local saFighters = {"Zev", "Radavidovi"}
LM_ExecuteScript("Data/Scripts/Field/LoadWalkFrames.lua", "Data/PartySprites.blf", table.unpack(saFighters))

-- Only the fighters of the active party walk the field, in the order of their slots: a
-- save with Zev alone (Radavidovi still in the roster) shows Zev alone. Fighters not made
-- yet count as in the party, and a party with no one in it keeps them all.
local saParty = {}
for _, sName in ipairs(saFighters) do
    if (not AC_GetProperty("Does Character Exist", sName) or AC_GetProperty("Is Character In Party", sName)) then
        table.insert(saParty, sName)
    end
end
if (#saParty == 0) then saParty = saFighters end
local function fnSlot(sName)
    if (not AC_GetProperty("Is Character In Party", sName)) then return 100 end
    return AC_GetProperty("Character Party Slot", sName)
end
table.sort(saParty, function(sA, sB) return fnSlot(sA) < fnSlot(sB) end)

-- The shop shows each fighter walking south beside the gear it may wear (a field
-- party with no fighters made yet has none to show).
for _, sName in ipairs(saFighters) do
    if (AC_GetProperty("Does Character Exist", sName)) then
        AC_PushPartyMember(sName)
            for i = 0, 3 do
                ACE_SetProperty("Vendor Sprite", "Root/Images/Sprites/" .. sName .. "/South|" .. i, i)
            end
        DL_PopActiveObject()
    end
end

-- Made from the last follower to the leader: a party standing on one spot (a new game,
-- or gathered onto the leader by a scene) is drawn in the order it was made, and
-- the leader drawn last stays in front, as a map change registers them too.
local iaIDs = {}
for i = #saParty, 1, -1 do
    local sName = saParty[i]
    if (EM_Exists(sName)) then EM_PushEntity(sName) else TA_Create(sName) end
        TA_SetProperty("Position", iTileX, iTileY)
        TA_SetProperty("Facing", iFacing)
        LM_ExecuteScript("Data/Scripts/Field/SetWalkFrames.lua", sName)
        iaIDs[i] = TA_GetProperty("ID")
    DL_PopActiveObject()
end
AL_SetProperty("Player Actor ID", iaIDs[1])
for i = 2, #saParty do AL_SetProperty("Follow Actor ID", iaIDs[i]) end
AL_SetProperty("Reposition Party", iTileX * 16 + 4, iTileY * 16 + 8)
