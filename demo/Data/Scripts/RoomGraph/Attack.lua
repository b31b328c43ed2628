-- What the manor's foes and minions do on their turns: attack someone, or close on the player.

-- One attack between two actors, told the way the engine tells its own: accuracy,
-- weapon and a roll of 1 to 10 against defence and the defender's weapon, then 2 to
-- 4 damage plus the weapon's. Each line keeps the log's gap after it, as every other
-- event's does. Ends the acting actor's turn.
function gfAttack(iAttacker, iTarget)
    EM_PushEntity("By ID", iAttacker)
        local sAttacker = Actor_GetProperty("Name")
        local bPlayer = Actor_GetProperty("IsPlayerControlled")
        local sPhrase = Actor_GetProperty("Resolved Attack Phrase", iTarget)
        local iAccuracy = Actor_GetProperty("Base Accuracy")
        local iAccuracyBonus = Actor_GetProperty("Weapon Accuracy Boost")
        local iPower = Actor_GetProperty("Weapon Attack Boost")
    DL_PopActiveEntity()

    EM_PushEntity("By ID", iTarget)
        local sTarget = Actor_GetProperty("Name")
        local bTargetPlayer = Actor_GetProperty("IsPlayerControlled")
        local iDefence = Actor_GetProperty("Base Defense")
        local iDefenceBonus = Actor_GetProperty("Weapon Defense Boost")
        local iHealth = Actor_GetProperty("Health")
        local iRoll = LM_GetRandomNumber(1, 10)
        local bHit = iAccuracy + iAccuracyBonus + iRoll >= iDefence + iDefenceBonus
        local sResult = "Miss!"
        if (bHit) then sResult = "Hit!" end
        ML_WriteToConsole(string.format("%s (%d + %d + %d) vs (%d + %d): %s", sPhrase, iAccuracy, iAccuracyBonus, iRoll,
                                        iDefence, iDefenceBonus, sResult))
        if (bHit) then
            local iDamage = LM_GetRandomNumber(2, 4) + iPower
            local iLeft = math.max(iHealth - iDamage, 0)
            if (bPlayer) then
                ML_WriteToConsole(string.format("You deal %d damage to %s. (%d remaining)", iDamage, sTarget, iLeft))
            elseif (bTargetPlayer) then
                ML_WriteToConsole(string.format("%s deals %d damage to you. (%d remaining)", sAttacker, iDamage, iLeft))
            else
                ML_WriteToConsole(string.format("%s deals %d damage to %s. (%d remaining)", sAttacker, iDamage, sTarget, iLeft))
            end
            Actor_SetProperty("Health", iLeft)
            ML_BeginDamageAnimation(iTarget, iDamage, 0)
            if (iLeft < 1 and bTargetPlayer) then
                ML_WriteToConsole("You fall to the ground, too hurt to move!", 0, 1.0, 0.4, 0.4, 1.0)
            elseif (iLeft < 1) then
                ML_WriteToConsole("Defeated, " .. sTarget .. " vanishes with a *poof*.")
            end
        elseif (bPlayer) then
            ML_WriteToConsole("Your attack missed " .. sTarget .. ".")
        elseif (bTargetPlayer) then
            ML_WriteToConsole(sAttacker .. "'s attack missed you.")
        else
            ML_WriteToConsole(sAttacker .. "'s attack missed " .. sTarget .. ".")
        end
        -- The pop-up in the portrait area: the damage rising, or "Miss!".
        if (not bHit) then ML_BeginDamageAnimation(iTarget, 0, -1) end
    DL_PopActiveEntity()
    Actor_FlagTurnComplete()
end

-- The acting actor (the active entity) takes the first step of the shortest way to the
-- player's room; with no way there it ends its turn where it stands.
function gfStepTowardPlayer()
    EM_PushEntity("Last Player", 0)
        local sRoom = Actor_GetProperty("CurrentRoom")
    DL_PopActiveEntity()
    local iStep = Actor_GetProperty("Instruction To Path To", sRoom)
    if (iStep > 0) then
        Actor_SetProperty("Instruction", iStep)
    else
        Actor_FlagTurnComplete()
    end
end
