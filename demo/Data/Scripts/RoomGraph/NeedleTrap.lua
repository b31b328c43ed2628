-- The needle in the chest's lock, run with the opener active: a quick hand escapes
-- it and the needle falls out; otherwise it pricks and breaks off.
if (LM_GetRandomNumber(1, 10) > 7) then
    ML_WriteToConsole("A needle springs from the lock, but you pull your hand away in time.")
    Container_InformTrapFailed()
else
    Actor_SetProperty("Health", Actor_GetProperty("Health") - 2)
    ML_WriteToConsole("A needle springs from the lock and pricks your hand! (2 damage)", 0, 1.0, 0.4, 0.4, 1.0)
    Container_InformTrapDespawn()
end
