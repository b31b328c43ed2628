-- A blow's slash animation and its sounds: run with the animation's speed while the
-- ability being built is the active object. Zev.lua and Radavidovi.lua both use it.
-- The frames come from Combat/Animations/LoadAnimations.lua.
local iSpeed = LM_GetScriptArgument(0, "N")
local sAnim = "Root/Images/AdventureUI/Animations/"
ACA_SetProperty("Attach Animation", 4, iSpeed)
for i = 0, 3 do
    ACA_SetProperty("Set Animation Frame", i, sAnim .. "Slash" .. i)
end
ACA_SetProperty("Impact SFX", "Combat|Slash")
ACA_SetProperty("Critical SFX", "Combat|Critical")
ACA_SetProperty("Miss SFX", "Combat|Miss")
