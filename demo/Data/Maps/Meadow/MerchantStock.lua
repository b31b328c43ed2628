-- The meadow merchant's stock, registered each time the shop opens: tonics and
-- adamantite powder that never run out, one sapphire and one sword. Once bought, the
-- sapphire and the sword stay sold (the close script marks them, and a save keeps the
-- mark). It buys the party's goods and cuts gems (the cuts come from the gem-cutter script).
local sSold = "Root/Variables/Shops/Meadow/"
AM_SetShopProperty("Add Item", "Healing Tonic", "Unlimited")
AM_SetShopProperty("Add Item", "Adamantite Powder", "Unlimited")
for _, sItem in ipairs({"Sapphire", "Iron Sword"}) do
    if (not VM_Exists(sSold .. sItem)) then AM_SetShopProperty("Add Item", sItem) end
end
AM_SetShopProperty("Set Sell Flag", true)
AM_SetShopProperty("Allow Gemcutting")
