-- Reads the sample's two floor archives into the room table gzTextMap: for every
-- room its position, identity, exits, open sides and doors, then the fox's patrol
-- path and the named locations. Run once the text level exists.
local sMaps = "Data/TextAdventure/Maps/"
TL_SetProperty("Parse BLF", sMaps .. "Floor0.blf", 0)
TL_SetProperty("Parse BLF", sMaps .. "Floor1.blf", 1)
TL_SetProperty("Build Temporary World")

gzTextMap = { zRooms = {}, zPaths = {}, zLocations = {} }
local iLft, iRgt = TL_GetProperty("Map Lft Extent"), TL_GetProperty("Map Rgt Extent")
local iTop, iBot = TL_GetProperty("Map Top Extent"), TL_GetProperty("Map Bot Extent")
local iZLo, iZHi = TL_GetProperty("Map ZLo Extent"), TL_GetProperty("Map ZHi Extent")
for z = iZLo, iZHi do
    for y = iTop, iBot do
        for x = iLft, iRgt do
            if TL_GetProperty("Room Exists At", x, y, z) then
                local zRoom = {
                    iX = x, iY = y, iZ = z,
                    sIdentity = TL_GetProperty("Room Identity At", x, y, z),
                    sExits = TL_GetProperty("Room Connectivity At", x, y, z),
                    sOpen = TL_GetProperty("Room Openess At", x, y, z),
                    sAudio = TL_GetProperty("Room Audio At", x, y, z),
                    bUnenterable = TL_GetProperty("Room Is Unenterable", x, y, z),
                    zDoors = {},
                }
                local i = 0
                while true do
                    local sDoor = TL_GetProperty("Room Door At", x, y, z, i)
                    if sDoor == "Null" then break end
                    zRoom.zDoors[#zRoom.zDoors + 1] = sDoor
                    i = i + 1
                end
                gzTextMap.zRooms[TL_GetProperty("Room Name At", x, y, z)] = zRoom
            end
        end
    end
end

local iPath = 0
while TL_GetProperty("Pathnode Identity", iPath) ~= "Null" do
    local zPath = { sEnemy = TL_GetProperty("Pathnode Identity", iPath), sType = TL_GetProperty("Pathnode Type", iPath), zNodes = {} }
    local iNode = 0
    while true do
        local sNode = TL_GetProperty("Pathnode Position", iPath, iNode)
        if sNode == "Null" then break end
        zPath.zNodes[#zPath.zNodes + 1] = sNode
        iNode = iNode + 1
    end
    gzTextMap.zPaths[#gzTextMap.zPaths + 1] = zPath
    iPath = iPath + 1
end

local iLocation = 0
while TL_GetProperty("Location Type", iLocation) ~= "Null" do
    gzTextMap.zLocations[TL_GetProperty("Location Type", iLocation)] = TL_GetProperty("Location Room Name", iLocation)
    iLocation = iLocation + 1
end

TL_SetProperty("Purge Temp Data")
TL_SetProperty("Finalize World")
