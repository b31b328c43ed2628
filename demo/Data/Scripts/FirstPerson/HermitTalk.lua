-- One page of the hermit's talk, numbered by the argument; each page but the last
-- waits for a key and then shows the next. The story card says which key itself.
local iPage = math.floor(tonumber(LM_GetScriptArgument(0)) or 1)
-- He speaks of the short sword as the raised hall holds it now: lying there, or taken.
local bSwordLies = false
ML_PushRoom("Raised Hall")
    for i = 0, MR_GetItemsTotal() - 1 do
        MR_PushItem(i)
            if (InventoryItem_GetProperty("Name") == "Short Sword") then bSwordLies = true end
        DL_PopActiveEntity()
    end
DL_PopActiveEntity()
local sSword = "Hermit: The raised hall ahead keeps a short sword someone left behind. Take it; I have no use for blades."
if (not bSwordLies) then
    sSword = "Hermit: The short sword is gone from the raised hall, then. Better a blade carried than one left to rust."
end
local zaPages = {
    { "Hermit: Another walker in the king's halls. Sit, if you like; the stones are warm by day.", sSword },
    { "Hermit: Past it lies the sky court. The roof was never finished, so mind the rain.",
      "Hermit: Go on, then. I will be here, as I always am." },
}
local zaLines = zaPages[iPage]
if (zaLines == nil) then return end
for i, sLine in ipairs(zaLines) do
    ML_WriteToConsole(sLine)
end
if (iPage < #zaPages) then
    ML_SetWaitForKeypress("Data/Scripts/FirstPerson/HermitTalk.lua", iPage + 1)
end
