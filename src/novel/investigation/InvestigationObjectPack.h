// One spot of an investigation screen, or one object the player has found: its
// picture and the part of it shown, where it is hit (found objects have no place),
// and the script it runs with its argument.
#pragma once
#include "core/math/TwoDimensionReal.h"

class BirchBitmap;

struct InvestigationObjectPack
{
    static constexpr int cxTextLen = 256;

    BirchBitmap* rImage;
    // Texture coordinates: left, top, right, bottom.
    float mTexLft;
    float mTexTop;
    float mTexRgt;
    float mTexBot;
    // Halved from scene-picture coordinates when stored.
    TwoDimensionReal mHitbox;
    char mScript[cxTextLen];
    char mArgument[cxTextLen];

    void Initialize();
    static void DeleteThis(void* pPack);
};
