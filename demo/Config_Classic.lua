OM_SetOption("UseClassic2DUI", false)
OM_SetOption("UseSmallConsoleFont", true)
