-- Zev's skillbooks, registered when the campfire's skillbook screen picks him.
AM_SetProperty("Register Skillbook Script", "Blade Primer", "Data/Adventure/Campfire/Skillbooks/BladePrimer.lua")
