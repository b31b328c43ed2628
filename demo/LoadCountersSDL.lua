OM_DefineOption("ExpectedLoad_BootSequence", "N", 26, "LoadCountersSDL.lua")
