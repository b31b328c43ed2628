OM_DefineOption("ExpectedLoad_BootSequence", "N", 40, "LoadCountersSDL.lua")
