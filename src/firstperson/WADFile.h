// The first-person map reader and renderer: so far only its renderer switches, which the command line sets.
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
