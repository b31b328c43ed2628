// The part of a portrait image that the first-person character card shows: the
// image and its rectangle in texture coordinates, v counted from the bottom.
#pragma once

class BirchBitmap;

struct RemapPack
{
    BirchBitmap* rImage;
    float mLftU;
    float mTopV;
    float mRgtU;
    float mBotV;
};
