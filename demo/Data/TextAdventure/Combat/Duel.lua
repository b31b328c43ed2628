-- The typing fight against a slime and a bat. Attack words strike the slime first;
-- defend words soften what both of them deal together.
local sCombat = "Data/TextAdventure/Combat/"
TL_SetProperty("Set Combat Scripts", sCombat .. "Victory.lua", sCombat .. "Defeat.lua")
TL_SetProperty("Activate Combat")
TL_SetTypeCombatProperty("Set Difficulty", 1)
for i, sWord in ipairs({"sword", "strike", "lunge", "thrust", "blade", "cleave", "hack", "pierce", "jab", "rend"}) do
    TL_SetTypeCombatProperty("Add Word To Attack Pool", sWord)
end
for i, sWord in ipairs({"shield", "guard", "block", "parry", "dodge", "brace", "ward", "evade", "cover", "hide"}) do
    TL_SetTypeCombatProperty("Add Word To Defend Pool", sWord)
end
TL_SetTypeCombatProperty("Add Enemy", 12, 2, 1, "Root/Images/TxtAdv/Enemies/Slime", "Slime")
TL_SetTypeCombatProperty("Add Enemy", 8, 3, 0, "Root/Images/TxtAdv/Enemies/Bat", "Bat")
TL_SetProperty("Finalize Combat")
