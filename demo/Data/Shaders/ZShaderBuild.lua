-- The engine's shader build script: every GLSL program the sample uses, with the
-- names drawing code asks for them by.
local sPath = "Data/Shaders/"
DM_BuildShader("AdventureLevel Lighting", sPath .. "AdventureLevelLighting.vert", sPath .. "AdventureLevelLighting.frag")
DM_BuildShader("AdventureLevel Light Map", sPath .. "AdventureLevelLightMap.vert", sPath .. "AdventureLevelLightMap.frag")
DM_BuildShader("AdventureLevel Lit Layer", sPath .. "AdventureLevelLitLayer.vert", sPath .. "AdventureLevelLitLayer.frag")
DM_BuildShader("Underwater", sPath .. "Underwater.vert", sPath .. "Underwater.frag")
DM_BuildShader("TilemapActor ColorOutline", sPath .. "ColorOutline.vert", sPath .. "ColorOutline.frag")
DM_BuildShader("VeilwoodLevel ColorInvert", sPath .. "ColorInvert.vert", sPath .. "VeilwoodLevelColorInvert.frag")
DM_BuildShader("VeilwoodDialogue ColorInvert", sPath .. "ColorInvert.vert", sPath .. "VeilwoodDialogueColorInvert.frag")
DM_CompileShaders()
DM_AddShaderAlias("AdventureLevel Lighting", "AdventureLevel Lighting")
DM_AddShaderAlias("AdventureLevel Light Map", "AdventureLevel Light Map")
DM_AddShaderAlias("AdventureLevel Lit Layer", "AdventureLevel Lit Layer")
DM_AddShaderAlias("Underwater", "Underwater")
DM_AddShaderAlias("TilemapActor ColorOutline", "TilemapActor ColorOutline")
DM_AddShaderAlias("VeilwoodLevel ColorInvert", "VeilwoodLevel ColorInvert")
DM_AddShaderAlias("VeilwoodDialogue ColorInvert", "VeilwoodDialogue ColorInvert")
