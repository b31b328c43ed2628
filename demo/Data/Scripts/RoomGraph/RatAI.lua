-- The cellar rat's turn: it bites the player when they share a room, and otherwise
-- takes the first step of the shortest way to the player's room. A player lying
-- stunned is left be: the rat waits over them until they get back up, so a lost fight
-- ends with the player waking, not with a bite on every turn they lie there.
local iRat = RO_GetID()
if (Actor_GetProperty("Is Player In Room")) then
    EM_PushEntity("Last Player", 0)
        local iPlayer = RO_GetID()
        local bDown = Actor_GetProperty("IsStunned")
    DL_PopActiveEntity()
    if (bDown) then
        Actor_FlagTurnComplete()
    else
        gfAttack(iRat, iPlayer)
    end
elseif (Actor_ExistsWithName("Traveller")) then
    gfStepTowardPlayer()
end
