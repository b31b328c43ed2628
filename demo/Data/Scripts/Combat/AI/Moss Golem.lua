-- Moss Golem's mind: once badly hurt it hardens its hide (when not hardened
-- already), otherwise it swings at whoever draws its eye. Runs with the golem
-- active and one argument: 0 the combat begins, 1 a round begins, 3 it must act.
local iReason = LM_GetScriptArgument(0, "N")
if iReason ~= 3 then return end

local iHealth = ACE_GetProperty("Health")
local iHealthMax = ACE_GetProperty("Health Max")
if iHealth * 2 < iHealthMax and not ACE_GetProperty("Has Effect", "Stone Skin") then
    ACE_SetProperty("Use Ability", "Stone Skin")
else
    ACE_SetProperty("Use Ability", "Attack")
end
ACE_SetProperty("Use Target", "Random")
