// A rectangle of tiles of one tile layer that the level draws a second time,
// shifted by a pixel offset.
#pragma once

struct DislocatedRenderPackage
{
    static constexpr int cxNameLen = 80;
    char mLayerName[cxNameLen];
    int mX;
    int mY;
    int mWidth;
    int mHeight;
    float mOffsetX;
    float mOffsetY;

    void Initialize()
    {
        mLayerName[0] = '\0';
        mX = 0;
        mY = 0;
        mWidth = 1;
        mHeight = 1;
        mOffsetX = 0.0f;
        mOffsetY = 0.0f;
    }
};
