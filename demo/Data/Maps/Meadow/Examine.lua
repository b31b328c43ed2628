-- What the sample maps say when the leader examines something: the argument is the
-- examinable area's or switch's name, or a door's or chest's examine text.
local sName = LM_GetScriptArgument(0)
local zaLines = {
    ["Sign"] = "Sign: Welcome to the meadow. The cave lies below: walk down the south stairs, or face the north door and press Z (Activate) to open it.",
    ["Lever"] = "The lever creaks, but nothing seems to happen.",
}
local sLine = zaLines[sName]
if (sLine == nil) then return end
WD_SetProperty("Show")
WD_SetProperty("Append", sLine)
if (sName == "Lever") then AL_SetProperty("Switch Handled Update") end
