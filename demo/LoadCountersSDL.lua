OM_DefineOption("ExpectedLoad_BootSequence", "N", 19, "LoadCountersSDL.lua")
