-- Bootstrap: the first script the engine runs, right after the script functions
-- are registered. The sample reads its scripts as loose files, so nothing is
-- switched here.
gsSampleName = "Kestrel Engine sample"
-- The version text the menus draw at their top-left corner.
Debug_SetVersion("Sample Data 1.0")

-- The GLSL programs, built once the display exists.
DM_SetShaderPath("Data/Shaders/ZShaderBuild.lua")
