OM_SetOption("LowResAdventureMode", false)
OM_SetOption("DisallowPerlinNoise", false)
