// Summonable monsters.
#include "roomgraph/corrupter/SummonPack.h"

#include "core/base/Common.h"

#include <cstdlib>
#include <cstring>

SummonPack* SummonPack::Create()
{
    KEST_MEMORY_HERE();
    SummonPack* nPack = static_cast<SummonPack*>(kestmemoryalloc(sizeof(SummonPack)));
    if (!nPack) return nullptr;
    // Makes the name, the lines and both images null, so the setters and DeleteThis never meet an
    // undefined pointer.
    memset(nPack, 0, sizeof(SummonPack));
    return nPack;
}

void SummonPack::SetName(const char* pName)
{
    ResetString(mName, pName);
}

void SummonPack::SetLine(int pIndex, const char* pText)
{
    if (pIndex < 0 || pIndex >= cxLines) return;
    ResetString(mLines[pIndex], pText);
}

void SummonPack::DeleteThis(void* pPack)
{
    SummonPack* rPack = static_cast<SummonPack*>(pPack);
    if (!rPack) return;
    // Freeing null is harmless, so unset texts need no test. The icon and portrait are not owned
    // and stay.
    free(rPack->mName);
    for (char* rLine : rPack->mLines) free(rLine);
    free(rPack);
}
