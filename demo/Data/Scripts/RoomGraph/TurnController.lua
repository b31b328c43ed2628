-- Runs when every actor has taken its turn: counts the turns, and when the player
-- passed a turn where it stood (Enter) queues an action on the room for the next one.
giTurn = (giTurn or 0) + 1
ML_SetSystemLines(0, "Day 1, turn " .. giTurn)
if (Actor_ExistsWithName("Traveller")) then
    EM_PushEntity("Last Player", 0)
        local sRoom = Actor_GetProperty("CurrentRoom")
        if (gbPlayerActed) then
            gbPlayerActed = false
        elseif (sRoom == gsPlayerRoom) then
            Actor_SetProperty("Append Instruction", -2)
        end
        gsPlayerRoom = sRoom
    DL_PopActiveEntity()
end
