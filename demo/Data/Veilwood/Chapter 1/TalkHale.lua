-- Hale, the harbour's keeper, talked to on the pier: a chat, or what he says of a
-- found object shown to him (the lantern and the rope; of anything else he knows
-- nothing). The investigation waits while he speaks and goes on once he has left.
local sTopic = LM_GetScriptArgument(0)
local zaAnswers = {
    Chat = {"Hale: [SHOWCHAR|Hale|Neutral]Evening. That lamp on the pier flickered just now.",
            "Hale: Forty years I've kept this harbour. Never seen it do that."},
    Lantern = {"Hale: [SHOWCHAR|Hale|Neutral]That's my lantern. I never left it out there, I'd swear to it."},
    Rope = {"Hale: [SHOWCHAR|Hale|Neutral]Cut clean through, that rope. No fisherman ties it off like that."},
}
local zaLines = zaAnswers[sTopic] or {"Hale: [SHOWCHAR|Hale|Neutral]Can't say I know anything about that."}
Dia_SetProperty("Clear Discovered Object")
Dia_SetProperty("Stop Investigation")
for i = 1, #zaLines, 1 do
    LM_ExecuteScript("Data/Veilwood/Say.lua", zaLines[i])
end
-- He stays on the pier while he waits for more, as the talk panel shows him after it;
-- the next look (Examine.lua) clears the stage, so nothing of him stands over the
-- pier's close-ups later. Later is what sends him back.
LM_ExecuteScript("Data/Veilwood/Say.lua", "Thought: Hale waits, in case I have anything else for him.")
Cutscene_CreateEvent("Back to the pier")
    REvent_SetProperty("InstructionExec", "Dia_SetProperty('Start Investigation')")
DL_PopActiveObject()
