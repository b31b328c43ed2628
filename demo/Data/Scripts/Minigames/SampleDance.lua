-- The sample dance: two dancers and twenty arrows over the meadow, to "DanceMusic".
-- The first dancer leads and answers the six controls with its moves; the second
-- only sways. Everything is registered before the next tick, then the game starts.
LM_ExecuteScript("Data/Scripts/Minigames/LoadDanceArt.lua")
AL_SetProperty("Activate KPop Minigame")

-- Each move: its name and its frames as { pose, ticks }. The first move is the idle one.
local zaLeadMoves = {
    {"Idle", {{"Idle0", 20}, {"Idle1", 20}}},
    {"Leg Left", {{"LegL", 12}}},
    {"Arm Right", {{"ArmR", 12}}},
    {"Leg Right", {{"LegR", 12}}},
    {"Arm Left", {{"ArmL", 12}}},
    {"Head Roll", {{"Head0", 6}, {"Head1", 6}}},
    {"Hip Thrust", {{"Hip", 12}}},
}
local zaBackMoves = {
    {"Idle", {{"Idle0", 30}, {"Idle1", 30}}},
}
local function fnRegisterDancer(sDancer, zaMoves)
    KPop_SetProperty("Register Dancer", sDancer)
    for _, zMove in ipairs(zaMoves) do
        local sMove = zMove[1]
        KPop_SetProperty("Register Dance Move", sDancer, sMove)
        KPop_SetProperty("Set Dancer Move Frames", sDancer, sMove, #zMove[2])
        for i, zFrame in ipairs(zMove[2]) do
            local sPath = "Root/Images/KPopSprites/Dancers/" .. sDancer .. "|" .. zFrame[1]
            KPop_SetProperty("Set Dancer Move Frame", sDancer, sMove, i - 1, zFrame[2], sPath)
        end
    end
end
fnRegisterDancer("Lead", zaLeadMoves)
fnRegisterDancer("Back", zaBackMoves)
KPop_SetProperty("Position Dancers")

-- Twenty arrows, one every half second from the third second: Up, Right, Down, Left,
-- Activate and Cancel in turn.
for i = 0, 19 do
    KPop_SetProperty("Register Action", 180 + 30 * i, (i % 6) + 1)
end
KPop_SetProperty("Set Active", true)
