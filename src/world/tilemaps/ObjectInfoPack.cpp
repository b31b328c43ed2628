// The object record of a tile map.
#include "world/tilemaps/ObjectInfoPack.h"

#include "world/tilemaps/PropertiesPack.h"

#include <cstdlib>

// Frees an object record from the inside out; Deallocate leaves the property record itself, so
// that is freed separately.
void ObjectInfoPack::DeleteThis(void* pPack)
{
    ObjectInfoPack* tPack = static_cast<ObjectInfoPack*>(pPack);
    if (!tPack) return;
    free(tPack->mName);
    free(tPack->mType);
    if (tPack->mProperties) {
        tPack->mProperties->Deallocate();
        free(tPack->mProperties);
    }
    free(tPack);
}
