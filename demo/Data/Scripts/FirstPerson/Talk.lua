-- The "Talk" command of the halls, offered in the menu that opens on a person in the
-- view. One script, told its purpose by its argument: 0 names the command, 1 marks the
-- target as someone to talk to when the halls have words for them, 2 talks.
local iPurpose = math.floor(tonumber(LM_GetScriptArgument(0)) or -1)
if (iPurpose == 0) then
    CO_SetProperty("Name", "Talk")
    return
end

CO_PushTarget()
    local sName = Actor_GetProperty("Name")
DL_PopActiveObject()
if (sName ~= "Hermit") then return end

if (iPurpose == 1) then
    CO_MarkTargetAsLegal()
elseif (iPurpose == 2) then
    -- The talk is told on the story card, his portrait above it; each key turns a page.
    Actor_OverridePortrait("ByPath", "Root/Images/Portraits/FirstPerson/Hermit")
    VL_ActivateStoryDisplay()
    LM_ExecuteScript("Data/Scripts/FirstPerson/HermitTalk.lua", 1)
end
