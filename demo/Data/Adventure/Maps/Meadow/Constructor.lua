-- The meadow's folder below the adventure path, where map changes look for it (the
-- build packs its archive beside this). Its scripts stay in Data/Maps/Meadow, which the
-- launch's root path and the saves use; this runs that constructor with the same stage.
if (LM_GetNumOfArgs() > 0) then
    LM_ExecuteScript("Data/Maps/Meadow/Constructor.lua", LM_GetScriptArgument(0))
else
    LM_ExecuteScript("Data/Maps/Meadow/Constructor.lua")
end
