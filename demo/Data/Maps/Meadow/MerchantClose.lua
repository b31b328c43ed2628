-- Run once the merchant's shop has faded out. A piece the merchant sells once and no
-- longer holds was bought: it is marked sold, so the stock script leaves it out from now on.
local sStock = "|" .. (AM_GetShopInventory() or "")
DL_AddPath("Root/Variables/Shops/Meadow/")
for _, sItem in ipairs({"Sapphire", "Iron Sword"}) do
    if (not string.find(sStock, "|" .. sItem .. "|", 1, true)) then
        VM_SetVar("Root/Variables/Shops/Meadow/" .. sItem, "N", 1)
    end
end
WD_SetProperty("Show")
WD_SetProperty("Append", "Merchant: Safe travels on the meadow path.")
