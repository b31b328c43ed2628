-- Run each time the party sits at a campfire: the scenes the relive service offers, each
-- once it has played (its script records it). Each entry is a name (shown under the icon
-- and handed to the scene's script), the scene's script and its icon.
local sSage = "Root/Variables/Relive/Played/iSagesAdvice"
if (VM_Exists(sSage) and VM_GetVar(sSage, "N") == 1) then
    AM_SetProperty("Register Relive Script", "The Sage's Advice", "Data/Adventure/Campfire/Relive/SagesAdvice.lua",
                   "Root/Images/AdventureUI/CampfireMenu/Scene|Sage")
end
