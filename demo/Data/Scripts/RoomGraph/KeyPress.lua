-- Each key press passes one pulse of the room effects and waits for the next key,
-- until the garden's fog has lifted.
local iPress = math.floor(tonumber(LM_GetScriptArgument(0)))
ML_RunEffectPulse()
ML_PushRoom("Garden")
local bFog = MR_IsEffectPresent("Unnamed Entity")
DL_PopActiveEntity()
giTurn = iPress
ML_SetSystemLines(0, "Day 1, turn " .. giTurn)
if (bFog) then
    ML_WriteToConsole("Time passes.", false)
    ML_SetWaitForKeypress("Data/Scripts/RoomGraph/KeyPress.lua", iPress + 1)
else
    ML_WriteToConsole("The fog has lifted. The manor is quiet.", 20, 0.2, 0.8, 0.2, 1.0)
end
