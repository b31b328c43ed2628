-- Summons the monster of code argument 0 (1 imp, 2 ghoul) for the MP in argument 1,
-- in the room where the player stands. The monster joins the player's minions through
-- its "sMonsterCommand" entry.
local iCode = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = math.floor(tonumber(LM_GetScriptArgument(1)))
-- Each: name, hit points, willpower, icon, arrival line, the colour of its marker, and
-- what Examine tells of it.
local zMonsters = {
    [1] = { "Imp", 12, 6, "CMImpIcon", "An imp claws its way out of the shadows.", { 1.0, 0.55, 0.15 },
            "Your imp: a small, spiteful thing of horn and ember, quick to follow where you lead." },
    [2] = { "Ghoul", 24, 4, "CMGhoulIcon", "A ghoul drags itself up through the floor.", { 0.55, 0.85, 0.45 },
            "Your ghoul: a hungry corpse that does not tire, and holds a door against anyone." },
}
local zMonster = zMonsters[iCode]
if (zMonster == nil) then return end
local iMP = CM_GetProperty("MP") - iCost
CM_SetProperty("MP", iMP)
-- The main screen shows no MP, so the line says what is left.
ML_WriteToConsole(zMonster[5] .. " (-" .. iCost .. " MP, " .. iMP .. " MP left)")

-- Actors are spawned through the actor script functions.
if (Actor_Spawn == nil) then return end
local sRoom = gsCorrupterSummonRoom or "Great Hall"
if (Actor_ExistsWithName("Traveller")) then
    EM_PushEntity("Last Player", 0)
        local sWhere = Actor_GetProperty("CurrentRoom")
        if (sWhere ~= "Null") then sRoom = sWhere end
    DL_PopActiveEntity()
end
giCorrupterSummons = (giCorrupterSummons or 0) + 1
-- Army of Monsters adds its unlocks to both statistics.
local iBonus = giCorrupterArmyBonus or 0
Actor_Spawn(zMonster[1] .. " " .. giCorrupterSummons)
    Actor_SetProperty("CurrentRoom", sRoom)
    Actor_SetProperty("StatMaxes", zMonster[2] + iBonus, zMonster[3] + iBonus, 10, 3, 1, 2)
    Actor_SetProperty("Health", zMonster[2] + iBonus)
    Actor_SetProperty("Willpower", zMonster[3] + iBonus)
    Actor_SetProperty("Color", zMonster[6][1], zMonster[6][2], zMonster[6][3])
    Actor_SetProperty("Description", zMonster[7])
    RE_DefineData("sMonsterCommand", "S", "Standing Orders")
    RE_DefineData("sIconPath", "S", "Root/Images/Corrupter/Monsters/" .. zMonster[4])
    -- Its turn follows its orders.
    Actor_SetProperty("AIScript", "Data/Scripts/RoomGraph/Corrupter/MinionAI.lua")
    -- Its portrait, shown when it is examined.
    Actor_SetProperty("ActiveImage DL", "Root/Images/Corrupter/Monsters/" .. string.gsub(zMonster[4], "Icon$", "Portrait"))
DL_PopActiveEntity()
