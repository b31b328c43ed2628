// One world sprite: a camera-facing picture standing at a map thing's place. A text
// map's thing block is read into the same record.
#pragma once
#include <cstdint>

class BirchBitmap;

struct WAD_WorldSprite
{
    static constexpr int cxArgsTotal = 5;

    // y is already negated; z is the picture's bottom.
    float mX;
    float mY;
    float mZ;
    // Eight characters and a terminator; "-" means none.
    char mName[9];
    // Owned by the data library.
    BirchBitmap* rTexture;
    float mBrightness;
    int mType;
    float mArgs[cxArgsTotal];

    void Initialize();
    // A new record at the place with the name (eight characters at most), no
    // texture and full brightness; type and arguments cleared.
    static WAD_WorldSprite* Construct(float pX, float pY, float pZ, const char* pName);
    static void DeleteThis(void* pSprite);
};

// One row of the thing table: which sprite a thing type shows.
struct WAD_ThingLookup
{
    int mType;
    // Four characters, zero-filled.
    char mName[9];
    // Bit 0 of the flags given; recorded only.
    bool mFlag;

    void Set(int pType, const char* pName, uint16_t pFlags);
};
