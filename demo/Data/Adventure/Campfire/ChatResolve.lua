-- The campfire's chat: who can be talked to, run each time the party sits at a fire.
-- Each member names the script that plays its conversation and the portrait shown.
local sChat = "Data/Adventure/Campfire/Chat/"
AM_SetProperty("Chat Member", "Zev", sChat .. "Zev.lua", "Root/Images/GUI/LoadingImg/Zev_Human")
AM_SetProperty("Chat Member", "Radavidovi", sChat .. "Radavidovi.lua", "Root/Images/GUI/LoadingImg/Radavidovi_Human")
