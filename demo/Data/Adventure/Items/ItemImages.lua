-- The item-image script: run with an item's name, it names the picture that the victory
-- screen's loot list shows beside it. Every answer is given, "Null" for an item without a
-- picture, since the last one named stays until the next.
local sName = LM_GetScriptArgument(0)
local zaPictures = {
    ["Wasp Stinger"] = "WaspStinger",
    ["Healing Tincture"] = "HealingTincture",
    ["Adamantite Flakes"] = "AdamantiteFlakes",
    ["Mossy Charm"] = "MossyCharm",
}
local sPicture = nil
if (sName ~= nil) then sPicture = zaPictures[sName] end
if (sPicture == nil) then
    ACE_SetProperty("Item Image Path", "Null")
else
    ACE_SetProperty("Item Image Path", "Root/Images/AdventureUI/Items/" .. sPicture)
end
