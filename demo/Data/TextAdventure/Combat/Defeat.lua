-- After a lost fight: the wanderer wakes again, rested, where the fight was.
local sWhere = ({ Meadow = "in the long grass", Hilltop = "on the hilltop", Pond = "among the reeds by the pond",
                  Shed = "on the floor of the shed" })[gzTextVar.sRoom] or "where you fell"
TL_SetProperty("Set Player Stats", 20, 20, 5, 3, "Root/Images/TxtAdv/Portraits/Wanderer")
gzTextVar.iHP = 20
TL_SetProperty("Append", "You are beaten, and wake later " .. sWhere .. ", rested.")
-- Kept at once, as a move is: a game quit now and loaded comes back rested.
TL_Save("Saves/TextAdventure.tls")
