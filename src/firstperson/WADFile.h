// The first-person map reader and renderer: so far its renderer switches, which the command line
// sets, and the segment intersection that the adventure field's ray collision engine shares.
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

    // Where segment A (A0-A1) meets segment B (B0-B1): 0 when they do not meet, 1 for
    // one meeting point (also when an end of one lies on the other), 2 when they lie
    // on one line and an end of B is no farther from A0 than A1 is; that end is the
    // point then. The point goes to the outputs that are not null, and only on a hit.
    static int GetLineIntersection(float pA0X, float pA0Y, float pA1X, float pA1Y, float pB0X, float pB0Y, float pB1X,
                                   float pB1Y, float* pOutX, float* pOutY);
};
