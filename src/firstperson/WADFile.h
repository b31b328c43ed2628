// The first-person map reader and renderer. Its renderer switches are set from
// the command line before anything is loaded.
#pragma once

class WADFile
{
public:
    static bool xRenderWithVAOs;
    static bool xRenderTextures;
    static bool xRenderLightmaps;
    static bool xDisallowTextureAtlas;
    static bool xAlwaysRenderWireframes;
    static bool xForceNPOTAtlas;
};
