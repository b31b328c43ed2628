// Entries of the flat and wall texture tables, and a wall texture's definition as
// the definition lumps give it.
#pragma once
#include <cstdint>
#include <vector>

class BirchBitmap;

struct WAD_Texture
{
    // Eight characters and a terminator.
    char mName[9];
    // Owned by the table; null when the texture could not be made.
    BirchBitmap* mTexture;

    void Initialize();
};

struct WAD_Texture_Patch
{
    int16_t mOriginX;
    int16_t mOriginY;
    // Counts into the patch names.
    int16_t mPatchIndex;
    // The two further fields of the stored record; kept, not used.
    int16_t mStepDir;
    int16_t mColorMap;
};

struct WAD_Texture_Definition
{
    // Eight characters followed by zeros.
    char mName[9] = {};
    // The definition lump it was read from ("TEXTURE1" or "TEXTURE2"), for messages.
    char mLumpName[9] = {};
    int16_t mWidth = 0;
    int16_t mHeight = 0;
    std::vector<WAD_Texture_Patch> mPatches;
};
