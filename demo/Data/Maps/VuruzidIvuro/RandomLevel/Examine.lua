-- What a generated floor says when the leader examines something: the argument is the
-- examinable area's name. The floor's pits are its only examinable areas.
local sName = LM_GetScriptArgument(0)
local zaLines = {
    ["Pit"] = "A sheer pit, far too deep to climb down. The way down is a ladder.",
}
local sLine = zaLines[sName]
if (sLine == nil) then return end
WD_SetProperty("Show")
WD_SetProperty("Append", sLine)
