// The first-person map reader and renderer: so far its renderer switches.
#include "firstperson/WADFile.h"

bool WADFile::xRenderWithVAOs = false;
bool WADFile::xRenderTextures = true;
bool WADFile::xRenderLightmaps = false;
bool WADFile::xDisallowTextureAtlas = false;
bool WADFile::xAlwaysRenderWireframes = false;
bool WADFile::xForceNPOTAtlas = false;
