OM_DefineOption("ExpectedLoad_BootSequence", "N", 27, "LoadCountersSDL.lua")
