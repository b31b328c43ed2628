OM_DefineOption("ExpectedLoad_BootSequence", "N", 11, "LoadCountersSDL.lua")
