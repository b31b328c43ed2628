// An image read from an IMAGE lump and prepared for upload: payload, sizes,
// hitboxes and the texture parameters in force when it was read. Whoever receives
// it frees the payload, the hitbox array and the record with free().
#pragma once
#include <cstdint>

struct BirchHitbox;

struct BirchBitmapPrecache
{
    uint8_t* mPayload;
    int32_t mXOffset;
    int32_t mYOffset;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mTrueWidth;
    int32_t mTrueHeight;
    uint32_t mTextureHandle; // 0 asks the upload for a new texture
    uint8_t mCompressionType;
    uint32_t mDataSize;
    uint8_t mHitboxesTotal;
    BirchHitbox* mHitboxes;
    int32_t mTextureFlags[6];
};
