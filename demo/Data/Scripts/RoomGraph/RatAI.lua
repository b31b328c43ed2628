-- The cellar rat's turn: it bites the player when they share a room, and otherwise
-- takes the first step of the shortest way to the player's room.
local iRat = RO_GetID()
if (Actor_GetProperty("Is Player In Room")) then
    EM_PushEntity("Last Player", 0)
        local iPlayer = RO_GetID()
    DL_PopActiveEntity()
    gfAttack(iRat, iPlayer)
elseif (Actor_ExistsWithName("Traveller")) then
    gfStepTowardPlayer()
end
