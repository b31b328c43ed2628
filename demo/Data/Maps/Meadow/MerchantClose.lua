-- Run once the merchant's shop has faded out.
WD_SetProperty("Show")
WD_SetProperty("Append", "Merchant: Safe travels on the meadow path.")
