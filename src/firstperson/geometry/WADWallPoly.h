// One flat vertical wall piece of the map: two ends on the map plane, a top and a
// bottom height, the texture with its size and offsets, and the pegging flag.
#pragma once

class BirchBitmap;

struct WAD_WallPoly
{
    // Set on the side walls of 3D floors only.
    bool mIs3DFloorWall = false;
    // Texels; the vertical one is stored as the texture height minus the summed
    // sidedef offsets.
    float mTexOffsetX = 0.0f;
    float mTexOffsetY = 0.0f;
    float mX1 = 0.0f;
    float mY1 = 0.0f;
    float mTop = 0.0f;
    float mX2 = 1.0f;
    float mY2 = 1.0f;
    float mBottom = 1.0f;
    // The texture's true size; 0 without a texture.
    float mTexWidth = 0.0f;
    float mTexHeight = 0.0f;
    // Eight characters and a terminator; empty for none.
    char mTextureName[9] = {};
    // Borrowed from the texture tables.
    BirchBitmap* rTexture = nullptr;
    // The sector whose light the piece shows; -1 for none.
    int mSector = -1;
    // Anchored at the lower edge instead of the upper one.
    bool mPegBottom = false;

    void Initialize() { *this = WAD_WallPoly(); }
};
