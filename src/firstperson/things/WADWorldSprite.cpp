// World sprite records and the rows of the thing table.
#include "firstperson/things/WADWorldSprite.h"

#include "firstperson/map/UDMFValues.h"

#include <cstring>

// Sets up world sprite records and thing table rows. The sprite's members have no default values,
// so Construct runs Initialize before it fills in the place and name; a record it made is freed
// through DeleteThis.
void WAD_WorldSprite::Initialize()
{
    mX = 0.0f;
    mY = 0.0f;
    mZ = 0.0f;
    UDMFCopyName(mName, "-");
    rTexture = nullptr;
    mBrightness = 1.0f;
    mType = 0;
    for (float& rArg : mArgs) rArg = 0.0f;
}

WAD_WorldSprite* WAD_WorldSprite::Construct(float pX, float pY, float pZ, const char* pName)
{
    WAD_WorldSprite* nSprite = new WAD_WorldSprite;
    nSprite->Initialize();
    nSprite->mX = pX;
    nSprite->mY = pY;
    nSprite->mZ = pZ;
    // A null name leaves the "-" from Initialize.
    if (pName) UDMFCopyName(nSprite->mName, pName);
    return nSprite;
}

void WAD_WorldSprite::DeleteThis(void* pSprite)
{
    delete static_cast<WAD_WorldSprite*>(pSprite);
}

void WAD_ThingLookup::Set(int pType, const char* pName, uint16_t pFlags)
{
    if (!pName) return;
    mType = pType;
    memset(mName, 0, sizeof(mName));
    // Stops after four characters; the cleared buffer supplies the terminator.
    for (int i = 0; i < 4 && pName[i]; i++) mName[i] = pName[i];
    mFlag = (pFlags & 1) != 0;
}
