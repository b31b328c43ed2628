-- Zev's figure on the field for the form he takes: the argument names the frames'
-- folder under Root/Images/Sprites/ ("Zev" for his own shape, "MossGolem" for the
-- Golem). Nothing happens while no field figure of his stands.
local sFrames = LM_GetScriptArgument(0)
if (sFrames == "MossGolem") then LM_ExecuteScript("Data/Scripts/Field/LoadEnemyFrames.lua", "MossGolem") end
if (not EM_Exists("Zev")) then return end
EM_PushEntity("Zev")
    LM_ExecuteScript("Data/Scripts/Field/SetWalkFrames.lua", sFrames)
DL_PopActiveObject()
