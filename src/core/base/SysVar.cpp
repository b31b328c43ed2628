// Script variables.
#include "core/base/SysVar.h"

#include "core/base/Common.h"

#include <cstdlib>

// Makes and frees script variables as plain C memory: no constructor runs, so Create sets each
// field by hand, and the record owns its mAlpha string, which DeleteThis frees first.
SysVar* SysVar::Create()
{
    KEST_MEMORY_HERE();
    SysVar* tVar = static_cast<SysVar*>(kestmemoryalloc(sizeof(SysVar)));
    if (!tVar) return nullptr;
    tVar->mNumeric = 0.0f;
    tVar->mAlpha = nullptr;
    tVar->mIsSaved = true;
    ResetString(tVar->mAlpha, "NULL");
    if (!tVar->mAlpha) {
        free(tVar);
        return nullptr;
    }
    return tVar;
}

void SysVar::DeleteThis(void* pVar)
{
    SysVar* tVar = static_cast<SysVar*>(pVar);
    if (!tVar) return;
    free(tVar->mAlpha);
    free(tVar);
}
