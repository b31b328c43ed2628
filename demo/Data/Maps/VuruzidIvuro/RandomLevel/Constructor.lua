-- The generated floor's constructor, run after the generator's floor became the
-- active level: with 0 it places the floor's objects from the generator's
-- placements (in tiles), with 1 once the party stands on the entrance.
local fStage = 0
if (LM_GetNumOfArgs() > 0) then fStage = tonumber(LM_GetScriptArgument(0)) or 0 end
if (fStage ~= 0) then return end

AL_SetProperty("Name", "RandomLevel")

-- The field's corner names the floor the party stands on: the first floor below the meadow
-- is floor 1, and each ladder down adds one (the generator script has counted this one).
-- The floor keeps the seed it was built from, so that climbing back up to it finds it again.
local sScenes = "Root/Variables/Chapter5/Scenes/"
DL_AddPath(sScenes)
local iFloor = 1
if (VM_Exists(sScenes .. "iCurrentMinesFloor")) then iFloor = tonumber(VM_GetVar(sScenes .. "iCurrentMinesFloor", "N")) or 1 end
VM_SetVar(sScenes .. "iMinesFloorSeed" .. iFloor, "S", tostring(AdlevGenerator_GetProperty("Last Seed")))

-- A staircase takes the leader whose box holds its centre: a ladder's own staircase only
-- once the box stands on the middle of its tile. Four more without a picture, their
-- centres a quarter tile in from that tile's corners, take the leader as soon as half its
-- box stands on the tile, from whichever side it comes.
local function fnTakeFromEverySide(sLadder, iTileX, iTileY, sEntry, sMap)
    for _, zCorner in ipairs({ { " NW", -4, -4 }, { " NE", 4, -4 }, { " SW", -4, 4 }, { " SE", 4, 4 } }) do
        AL_SetProperty("Create Staircase", sLadder .. zCorner[1], iTileX * 16 + zCorner[2], iTileY * 16 + zCorner[3], 16, 16, "Hidden", sEntry, sMap)
    end
end

-- The exit ladder leads one floor further down: another generated floor, entered at the
-- foot of its entrance ladder. Its top tile is taken from above or from either side.
local iExitX, iExitY = AdlevGenerator_GetProperty("Exit Position")
AL_SetProperty("Create Staircase", "Ladder Down", iExitX * 16, iExitY * 16, 16, 16, "Down", "Nonexistant", "RANDOMLEVEL")
fnTakeFromEverySide("Ladder Down", iExitX, iExitY, "Nonexistant", "RANDOMLEVEL")

-- The entrance ladder climbs back up: from floor 1 to the meadow, onto the path right
-- beside the west gap's stairs that lead down here, from any deeper floor to the floor
-- above, beside its ladder down. Its centre lies in the top half of the entrance tile: the
-- party arrives below it and climbs by walking up against the ladder.
local sUpMap, sUpEntry = "Meadow", "FromDepths"
if (iFloor > 1) then sUpMap, sUpEntry = "RANDOMLEVEL", "Ladder Down" end
local iEntranceX, iEntranceY = AdlevGenerator_GetProperty("Entrance Position")
AL_SetProperty("Create Staircase", "Ladder Up", iEntranceX * 16, iEntranceY * 16 - 4, 16, 16, "Up", sUpEntry, sUpMap)
-- A staircase takes the leader whose box holds its centre. Two more without a picture,
-- six pixels either side, take a leader who stands against any part of the ladder.
for _, zSide in ipairs({ { "Ladder Up West", -6 }, { "Ladder Up East", 6 } }) do
    AL_SetProperty("Create Staircase", zSide[1], iEntranceX * 16 + zSide[2], iEntranceY * 16 - 4, 16, 16, "Hidden", sUpEntry, sUpMap)
end
-- Its foot, drawn on the floor row below the wall, is taken as the ladder down's top tile
-- is: a party walking along that row steps onto it from the side and climbs. A party that
-- came down this ladder stands on its foot, and the foot waits for it to step off first.
fnTakeFromEverySide("Ladder Up", iEntranceX, iEntranceY, sUpEntry, sUpMap)

-- Treasure: a chest with a potion on every treasure tile.
local iTreasures = AdlevGenerator_GetProperty("Treasures Total")
for i = 0, iTreasures - 1 do
    local iX, iY = AdlevGenerator_GetProperty("Treasure Position", i)
    AL_SetProperty("Add Chest", "Random Chest " .. i, iX * 16, iY * 16, false, "Potion")
end

-- The pits are sheer: faced from the brink and activated, each says that the way down is
-- the ladder, not the pit.
AL_SetProperty("Examine Script", "Data/Maps/VuruzidIvuro/RandomLevel/Examine.lua")
local iPits = AdlevGenerator_GetProperty("Pits Total")
for i = 0, iPits - 1 do
    local iX, iY = AdlevGenerator_GetProperty("Pit Position", i)
    AL_SetProperty("Add Examinable", "Pit", iX * 16, iY * 16, 16, 16)
end

-- Enemies: moss golems on their spawn tiles, walking the nodes of their patrols.
LM_ExecuteScript("Data/Scripts/Field/LoadEnemyFrames.lua", "MossGolem")
-- No golem stands or patrols within twelve tiles of the entrance, beyond the ten from which
-- a golem joins a fight as a reinforcement: the party arrives clear of them, and a
-- fight near the entrance draws in none of the others. A golem whose patrol would pass
-- the entrance stands at its spawn instead.
local fClearTiles = 12
local function fnNearEntrance(iX, iY)
    local fDX = iX - iEntranceX
    local fDY = iY - iEntranceY
    return fDX * fDX + fDY * fDY < fClearTiles * fClearTiles
end
-- Every tile a placed golem stands on or walks over is claimed by it. Two golems on one tile or
-- on touching tiles would stand on or against each other, and one walking its rounds beside
-- another's would be held up by it: a golem kept from its next tile counts it as reached,
-- turns toward the one after and cuts across the corner between them, against the walls.
-- So a golem whose spawn touches a claimed tile does not stand, and a patrol ends before the
-- first tile that touches one: no golem ever comes near another's tiles.
local zClaimed = {}
local function fnBesideClaimed(iX, iY)
    for _, zAt in ipairs(zClaimed) do
        if (math.abs(zAt[1] - iX) <= 1 and math.abs(zAt[2] - iY) <= 1) then return true end
    end
    return false
end
-- Patrols are cut at this many tiles, out and back, to fit a spawn's patrol record.
local cxMostPatrolTiles = 60
local iSpawns = AdlevGenerator_GetProperty("Enemy Spawns Total")
for i = 0, iSpawns - 1 do
    local iX, iY = AdlevGenerator_GetProperty("Enemy Spawn Position", i)
    if (not fnNearEntrance(iX, iY) and not fnBesideClaimed(iX, iY)) then
        local iLength = AdlevGenerator_GetProperty("Enemy Path Length", i)
        for iStep = 0, iLength - 1 do
            local iPX, iPY = AdlevGenerator_GetProperty("Enemy Path Position", i, iStep)
            if (fnNearEntrance(iPX, iPY)) then
                iLength = 0
                break
            end
        end
        if (iLength > cxMostPatrolTiles) then iLength = cxMostPatrolTiles end
        for iStep = 1, iLength - 1 do
            if (fnBesideClaimed(AdlevGenerator_GetProperty("Enemy Path Position", i, iStep))) then
                iLength = iStep
                break
            end
        end
        table.insert(zClaimed, { iX, iY })
        for iStep = 1, iLength - 1 do
            table.insert(zClaimed, { AdlevGenerator_GetProperty("Enemy Path Position", i, iStep) })
        end
        -- A golem walks its patrol tile by tile, out along the path and back, every node where
        -- a golem set down on that tile stands: straight across to a far node, or wandering
        -- about its post, it would scrape along the walls. One without a patrol keeps to its
        -- spawn tile. Each node name ends at a '|'.
        local saNodes = {}
        local function fnNode(iStep, iPX, iPY)
            local sNode = "Patrol " .. i .. "." .. iStep
            AL_CreateObject("Path Node", sNode, iPX * 16, iPY * 16 + 4, 8, 8)
            table.insert(saNodes, sNode)
        end
        fnNode(0, iX, iY)
        for iStep = 1, iLength - 1 do
            fnNode(iStep, AdlevGenerator_GetProperty("Enemy Path Position", i, iStep))
        end
        for iStep = #saNodes - 1, 2, -1 do
            table.insert(saNodes, saNodes[iStep])
        end
        local sPatrol = table.concat(saNodes, "|") .. "|"
        AL_SetProperty("Add Enemy Spawn", "Random Golem " .. i, iX * 16, iY * 16, "Moss Golem", "MossGolem", "Defeat", 0, sPatrol, "")
    end
end
AL_SetProperty("Run Enemy Spawner")
io.stderr:write("RandomLevel Constructor.lua: floor placed.\n")
