// Relive entry record.
#include "adventure/menu/campfire/RelivePackage.h"

#include <cstdlib>

void RelivePackage::Initialize()
{
    mScriptPath[0] = '\0';
    rImage = nullptr;
}

// The record must come from malloc; its image is not released here.
void RelivePackage::DeleteThis(void* pPackage)
{
    free(pPackage);
}
