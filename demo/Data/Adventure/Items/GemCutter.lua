-- The gem-cutter script: run with a gem's name, it registers the cuts that gem can
-- take. Each cut has an adjective, an upgrade code that saves repeat, and stat lines
-- (a three-letter stat, a separator, a signed number).
local sGem = LM_GetScriptArgument(0)

AM_SetGemcutterProperty("Register Adjective", "Keen",   1, 1, "ATP 1")
AM_SetGemcutterProperty("Register Adjective", "Sturdy", 2, 1, "PRT 1")
AM_SetGemcutterProperty("Register Adjective", "Vital",  3, 2, "HLT 3", "EVD 1")
AM_SetGemcutterProperty("Register Adjective", "Swift",  4, 1, "INI 1")

-- Rubies take one cut of their own.
if (sGem == "Ruby") then
    AM_SetGemcutterProperty("Register Adjective", "Cruel", 5, 2, "BLD 1", "ATP 1")
end
