-- The campfire's chat: who can be talked to, run each time the party sits at a fire.
-- Each member names the script that plays its conversation and the portrait shown:
-- the member as the field figure looks (hair, face and shirt), from the combat art.
local sChat = "Data/Adventure/Campfire/Chat/"
local sFaces = "Root/Images/Portraits/Chat/"
AM_SetProperty("Chat Member", "Zev", sChat .. "Zev.lua", sFaces .. "Zev")
AM_SetProperty("Chat Member", "Radavidovi", sChat .. "Radavidovi.lua", sFaces .. "Radavidovi")
