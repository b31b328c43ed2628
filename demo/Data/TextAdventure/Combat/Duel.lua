-- The typing fight against a slime and a bat. Attack words strike the slime first;
-- defend words soften what both of them deal together.
local sCombat = "Data/TextAdventure/Combat/"
TL_SetProperty("Set Combat Scripts", sCombat .. "Victory.lua", sCombat .. "Defeat.lua")
TL_SetProperty("Activate Combat")
-- The title's difficulty: on Easy each turn lasts longer, on Hard its clock runs before the
-- first letter; the foes have a quarter fewer hit points on Easy and a quarter more on Hard.
local iLevel = ({ Easy = 0, Hard = 2 })[gzTextVar.sDifficulty] or 1
local zHP = ({ Easy = { 9, 6 }, Hard = { 15, 10 } })[gzTextVar.sDifficulty] or { 12, 8 }
TL_SetTypeCombatProperty("Set Difficulty", iLevel)
for i, sWord in ipairs({"sword", "strike", "lunge", "thrust", "blade", "cleave", "hack", "pierce", "jab", "rend"}) do
    TL_SetTypeCombatProperty("Add Word To Attack Pool", sWord)
end
for i, sWord in ipairs({"shield", "guard", "block", "parry", "dodge", "brace", "ward", "evade", "cover", "hide"}) do
    TL_SetTypeCombatProperty("Add Word To Defend Pool", sWord)
end
TL_SetTypeCombatProperty("Add Enemy", zHP[1], 2, 1, "Root/Images/TxtAdv/Enemies/Slime", "Slime")
TL_SetTypeCombatProperty("Add Enemy", zHP[2], 3, 0, "Root/Images/TxtAdv/Enemies/Bat", "Bat")
TL_SetProperty("Finalize Combat")
