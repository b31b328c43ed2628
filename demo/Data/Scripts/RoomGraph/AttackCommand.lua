-- The context menu's "Attack": offered on a foe that stands in the traveller's room,
-- it strikes with the attack routine both sides use and spends the traveller's turn.
-- Argument 0: 0 names the command, 1 asks whether the target is fair game, 2 attacks.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
if (iCall == 0) then
    CO_SetProperty("Name", "Attack")
    return
end

CO_PushCaller()
    local iCaller = RO_GetID()
    local sRoom = Actor_GetProperty("CurrentRoom")
CO_PushTarget()
    local iTarget = RO_GetID()
    local sTargetRoom = Actor_GetProperty("CurrentRoom")
DL_PopActiveEntity()

if (iCall == 1) then
    if (sRoom ~= "Null" and sRoom == sTargetRoom and Actor_IsXHostileToY(iTarget, iCaller)) then CO_MarkTargetAsLegal() end
elseif (iCall == 2) then
    -- The turn controller must not queue an action on the room for a turn spent here.
    gbPlayerActed = true
    gfAttack(iCaller, iTarget)
end
DL_PopActiveEntity()
