// Portrait payloads of the text level's queue.
#include "textadv/level/TextImagePack.h"

#include <cstring>

void TextImagePack::Initialize()
{
    mName[0] = '\0';
    rImage = nullptr;
    mLayer = 0;
}

void TextImagePack::SetName(const char* pName)
{
    mName[0] = '\0';
    if (!pName) return;
    strncpy(mName, pName, cxNameLen - 1);
    mName[cxNameLen - 1] = '\0';
}
