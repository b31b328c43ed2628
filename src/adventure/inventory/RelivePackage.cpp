// Relive entry record.
#include "adventure/inventory/RelivePackage.h"

#include <cstdlib>

// Blanks a relive record and releases it with free, running no destructor.
void RelivePackage::Initialize()
{
    mScriptPath[0] = '\0';
    rImage = nullptr;
}

void RelivePackage::DeleteThis(void* pPackage)
{
    free(pPackage);
}
