-- The configuration scripts the options manager runs at start-up and rewrites on
-- exit when one of their options changed.
OM_RegisterConfigPath("Config_Engine.lua")
OM_RegisterConfigPath("Config_Classic.lua")
OM_RegisterConfigPath("Config_Adventure.lua")
