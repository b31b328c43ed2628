// Script calls waiting in the text level's queue.
#include "textadv/level/TextScriptExecPack.h"

#include <cstring>

namespace {
// Fills the fixed text fields of a script call, cutting each text to 255 characters; Initialize
// must run first, because AddArgument takes mArgumentCount as its next slot.
void CopyCut(char* pDestination, const char* pSource, int pSize)
{
    pDestination[0] = '\0';
    if (!pSource) return;
    strncpy(pDestination, pSource, static_cast<size_t>(pSize - 1));
    // strncpy writes no terminator when the source fills all 255 places.
    pDestination[pSize - 1] = '\0';
}
} // namespace

void TextScriptExecPack::Initialize()
{
    mPath[0] = '\0';
    mArgumentCount = 0;
    for (int i = 0; i < cxMaxArguments; i++) mArguments[i][0] = '\0';
}

void TextScriptExecPack::SetPath(const char* pPath)
{
    if (!pPath) return;
    CopyCut(mPath, pPath, cxPathLen);
}

void TextScriptExecPack::AddArgument(const char* pText)
{
    if (mArgumentCount >= cxMaxArguments) return;
    CopyCut(mArguments[mArgumentCount], pText, cxPathLen);
    mArgumentCount++;
}
