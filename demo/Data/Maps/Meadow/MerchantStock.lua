-- The meadow merchant's stock, registered each time the shop opens: tonics and
-- adamantite powder that never run out, one sapphire and one sword. It buys the
-- party's goods and cuts gems (the cuts come from the gem-cutter script).
AM_SetShopProperty("Add Item", "Healing Tonic", "Unlimited")
AM_SetShopProperty("Add Item", "Adamantite Powder", "Unlimited")
AM_SetShopProperty("Add Item", "Sapphire")
AM_SetShopProperty("Add Item", "Iron Sword")
AM_SetShopProperty("Set Sell Flag", true)
AM_SetShopProperty("Allow Gemcutting")
