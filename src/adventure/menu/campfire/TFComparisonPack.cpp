// Form comparison record.
#include "adventure/menu/campfire/TFComparisonPack.h"

#include <cstdlib>

// Records have no constructor, so the icons may hold garbage until this runs.
void TFComparisonPack::Initialize()
{
    for (BirchBitmap*& rIcon : rIcons) rIcon = nullptr;
}

void TFComparisonPack::DeleteThis(void* pPackage)
{
    free(pPackage);
}
