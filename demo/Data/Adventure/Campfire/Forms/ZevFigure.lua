-- Zev's figure on the field for the form he takes: the argument names the frames'
-- folder under Root/Images/Sprites/ ("Zev" for his own shape, "ZevGolem" for the
-- Golem, a moss golem that wears his red scarf, so that he is told apart from the wild
-- ones). In his own shape he wears the look chosen at the campfire's costumes, whose
-- frames are his own with the look's colours. Nothing happens while no field figure of
-- his stands.
local sFrames = LM_GetScriptArgument(0)
if (sFrames == "ZevGolem") then LM_ExecuteScript("Data/Scripts/Field/LoadWalkFrames.lua", "Data/PartySprites.blf", "ZevGolem") end
if (sFrames == "Zev") then
    local zLooks = { ["Travelling Coat"] = "ZevCoat", ["Festival Sash"] = "ZevSash" }
    local sWorn = "Root/Variables/Costumes/Zev/sCostume"
    if (VM_Exists(sWorn) and zLooks[VM_GetVar(sWorn, "S")] ~= nil) then
        sFrames = zLooks[VM_GetVar(sWorn, "S")]
        LM_ExecuteScript("Data/Scripts/Field/LoadWalkFrames.lua", "Data/PartySprites.blf", sFrames)
    end
end
if (not EM_Exists("Zev")) then return end
EM_PushEntity("Zev")
    LM_ExecuteScript("Data/Scripts/Field/SetWalkFrames.lua", sFrames)
DL_PopActiveObject()
