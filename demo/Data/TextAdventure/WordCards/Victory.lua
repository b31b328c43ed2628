-- After a won card fight: the wounds and the potions it left are kept, as the typing
-- fight keeps its wounds, and the next fight is a typing one again.
TL_SetProperty("Reresolve Stats After Combat")
local iHP = TL_GetProperty("Player HP")
gzTextVar.iHP = iHP
local iPotions = TL_GetProperty("Player Potions")
gzTextVar.iPotions = iPotions

-- "1 potion", "2 potions", "no potions".
local function Counted(iCount, sOne, sMany)
    if (iCount == 0) then return "no " .. sMany end
    if (iCount == 1) then return "1 " .. sOne end
    return iCount .. " " .. sMany
end
TL_SetProperty("Append", "The wisps scatter. You have " .. Counted(iHP, "hit point", "hit points") .. " and " ..
               Counted(iPotions, "potion", "potions") .. " left.")
TL_SetProperty("Set Combat Type", 1)
LM_ExecuteScript("Data/TextAdventure/Localities.lua", gzTextVar.sRoom)
-- Kept at once, as a move is: a game quit now and loaded comes back with the wounds
-- and the potions left.
TL_Save("Saves/TextAdventure.tls")
