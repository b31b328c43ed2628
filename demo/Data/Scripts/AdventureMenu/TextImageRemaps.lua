-- The image tags that the pause menu's property lines carry ("[IMG|HP18] +5"), and
-- the 18-pixel stat icons drawn in their place.
local sIcons = "Root/Images/AdventureUI/Symbols18/"
local zRemaps = {
    { "HP18", "Health" },
    { "Atk18", "Attack" },
    { "Prt18", "Protection" },
    { "Ini18", "Initiative" },
    { "Evd18", "Evade" },
    { "Acc18", "Accuracy" },
}
AM_SetProperty("Text Image Remaps Total", #zRemaps)
for i = 1, #zRemaps do
    AM_SetProperty("Text Image Remaps", i - 1, zRemaps[i][1], sIcons .. zRemaps[i][2])
end
