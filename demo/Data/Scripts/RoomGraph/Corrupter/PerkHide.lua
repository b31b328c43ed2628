-- Thick Hide, run when it is unlocked: the traveller's defence rises by one. The
-- statistics are set as a whole, which fills every pool, so the pools are put back.
if (Actor_ExistsWithName("Traveller")) then
    EM_PushEntity("Last Player", 0)
        local iHealth = Actor_GetProperty("Health")
        local iWillpower = Actor_GetProperty("Willpower")
        local iStamina = Actor_GetProperty("Stamina")
        Actor_SetProperty("StatMaxes", Actor_GetProperty("MaxHealth"), Actor_GetProperty("MaxWillpower"),
                          Actor_GetProperty("MaxStamina"), Actor_GetProperty("Base Attack"),
                          Actor_GetProperty("Base Defense") + 1, Actor_GetProperty("Base Accuracy"))
        Actor_SetProperty("Health", iHealth)
        Actor_SetProperty("Willpower", iWillpower)
        Actor_SetProperty("Stamina", iStamina)
    DL_PopActiveEntity()
end
ML_WriteToConsole("Your skin hardens. (+1 Defense)")
