-- Saves made before the meadow took its name call it "Sample". The launch's remapping
-- builds the meadow for them and the meadow's constructor moves their opened chests, but
-- their beaten field enemies sit in the save's map block as "STD|Sample|<name>", out of
-- any script's reach once loaded, wherever the save was made. Run with the path of a
-- save: for a save holding such names this writes a copy beside it with them as
-- "STD|Meadow|<name>" (the same length, so nothing else in the file moves), leaves the
-- path to load in gsMeadowLoadPath and the copy's in gsMeadowCopyPath for the launch to
-- remove; any other file is loaded as it is.
local sSave = LM_GetScriptArgument(0)
gsMeadowLoadPath = sSave
gsMeadowCopyPath = nil

local zFile = io.open(sSave, "rb")
if (zFile == nil) then return end
local sBytes = zFile:read("*a")
zFile:close()
if (sBytes == nil) then return end

-- The magic sets the width of every length in the file: two bytes, or one in old files.
local sMagic = string.upper(string.sub(sBytes, 1, 8))
local iWidth = 0
if (sMagic == "KESTV101") then iWidth = 2 elseif (sMagic == "KESTV100") then iWidth = 1 else return end

-- Reads a length at a position: its value and the position after it, or nil past the end.
local function fnReadLength(iPos)
    if (iPos + iWidth - 1 > #sBytes) then return nil end
    local iLow, iHigh = string.byte(sBytes, iPos, iPos + 1)
    if (iWidth == 1) then return iLow, iPos + 1 end
    return iLow + iHigh * 256, iPos + 2
end

-- The map block ends the file: "MAP_", the level name, the leader's depth (1 byte), the
-- count of destroyed enemies (2 bytes, signed) and their names, of every map the party
-- went through. A candidate is taken only when its names end exactly where the file does.
local function fnReadMapBlock(iTag)
    local iLen, iPos = fnReadLength(iTag + 4)
    if (iLen == nil or iLen == 0 or iPos + iLen - 1 > #sBytes) then return nil end
    iPos = iPos + iLen + 1
    if (iPos + 1 > #sBytes) then return nil end
    local iLow, iHigh = string.byte(sBytes, iPos, iPos + 1)
    local iCount = iLow + iHigh * 256
    if (iCount >= 32768) then iCount = 0 end
    iPos = iPos + 2
    local zaNames = {}
    for i = 1, iCount do
        iLen, iPos = fnReadLength(iPos)
        if (iLen == nil or iPos + iLen - 1 > #sBytes) then return nil end
        table.insert(zaNames, iPos)
        iPos = iPos + iLen
    end
    if (iPos ~= #sBytes + 1) then return nil end
    return zaNames
end

local zaNames = nil
local iSearch = 1
while (zaNames == nil) do
    local iTag = string.find(sBytes, "MAP_", iSearch, true)
    if (iTag == nil) then break end
    zaNames = fnReadMapBlock(iTag)
    iSearch = iTag + 1
end
if (zaNames == nil) then return end

local saPieces = {}
local iCopied = 1
for _, iName in ipairs(zaNames) do
    if (string.sub(sBytes, iName, iName + 10) == "STD|Sample|") then
        table.insert(saPieces, string.sub(sBytes, iCopied, iName - 1))
        table.insert(saPieces, "STD|Meadow|")
        iCopied = iName + 11
    end
end
if (#saPieces == 0) then return end
table.insert(saPieces, string.sub(sBytes, iCopied))

local sCopy = sSave .. ".meadow"
zFile = io.open(sCopy, "wb")
if (zFile == nil) then
    Debug_ForcePrint("MeadowSaves.lua: could not write " .. sCopy .. ", the save's beaten enemies stay under the old name.\n")
    return
end
local bWritten = zFile:write(table.concat(saPieces)) ~= nil
bWritten = (zFile:close() == true) and bWritten
if (not bWritten) then
    os.remove(sCopy)
    Debug_ForcePrint("MeadowSaves.lua: could not write " .. sCopy .. ", the save's beaten enemies stay under the old name.\n")
    return
end
gsMeadowLoadPath = sCopy
gsMeadowCopyPath = sCopy
