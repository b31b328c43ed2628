-- Dread Gaze. Argument 0: 1 asks whether a creature (argument 1 = 0) may be targeted, 3
-- casts it: for 3 MP the creature loses up to 2 willpower, and the gaze spends the
-- traveller's turn as an attack does. One with none left is not worth the MP; without
-- the MP the cast says so and spends nothing. A creature left with no courage at all
-- breaks: one that cannot be downed flees the manor, the engine taking it away without
-- a word, so the line telling of it is written here.
-- Only a creature hostile to the traveller is a target: never the traveller's own minions.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = 3
local iDrains = 2
if (iCall == 1) then
    if (not Actor_ExistsWithName("Traveller")) then return end
    EM_PushEntity("Last Player", 0)
        local iPlayer = RO_GetID()
    DL_PopActiveEntity()
    Magic_PushTarget()
        local iTarget = RO_GetID()
    DL_PopActiveEntity()
    if (Actor_IsXHostileToY(iTarget, iPlayer)) then Magic_SetProperty("Can Target") end
elseif (iCall == 3) then
    local iMP = CM_GetProperty("MP")
    Magic_PushTarget()
        local sName = Actor_GetProperty("Name")
        local iWillpower = Actor_GetProperty("Willpower")
        local bActed = false
        if (iMP < iCost) then
            ML_WriteToConsole("Dread Gaze needs " .. iCost .. " MP, and you have " .. iMP .. ".")
        elseif (iWillpower <= 0) then
            ML_WriteToConsole(sName .. " has no courage left to drain.")
        else
            local iDrained = math.min(iDrains, iWillpower)
            CM_SetProperty("MP", iMP - iCost)
            ML_WriteToConsole("Your gaze falls on " .. sName .. ", and its courage drains away. (-" .. iDrained ..
                              " willpower, -" .. iCost .. " MP, " .. (iMP - iCost) .. " MP left)")
            Actor_SetProperty("Willpower", iWillpower - iDrained)
            if (iWillpower - iDrained <= 0) then
                if (Actor_GetProperty("CurrentRoom") == "Null") then
                    ML_WriteToConsole("Its courage broken, " .. sName .. " flees the manor and is gone.")
                else
                    ML_WriteToConsole(sName .. " slumps to the side, totally unable to focus.")
                end
            end
            bActed = true
        end
    DL_PopActiveEntity()
    if (bActed) then
        -- The turn controller must not queue an action on the room for a turn spent here.
        gbPlayerActed = true
        Actor_FlagTurnComplete()
    end
end
