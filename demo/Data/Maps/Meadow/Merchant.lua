-- The meadow merchant: talking to it opens its shop, whose stock script also lets
-- the party sell and have gems cut.
AM_SetShopProperty("Show", "Meadow Merchant", "Data/Maps/Meadow/MerchantStock.lua", "Data/Maps/Meadow/MerchantClose.lua")
