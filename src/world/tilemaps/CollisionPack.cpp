// The collision grid record of a tile map.
#include "world/tilemaps/CollisionPack.h"

#include <cstdlib>

// Empties a collision record or frees its grids; a fresh record needs Initialize before FreeThis,
// which relies on the width and both pointers.
void CollisionPack::Initialize()
{
    mWidth = 0;
    mHeight = 0;
    mClipGrid = nullptr;
    mFlipGrid = nullptr;
}

void CollisionPack::FreeThis(void* pPack)
{
    CollisionPack* tPack = static_cast<CollisionPack*>(pPack);
    if (!tPack) return;
    for (int x = 0; x < tPack->mWidth; x++) {
        if (tPack->mClipGrid) free(tPack->mClipGrid[x]);
        if (tPack->mFlipGrid) free(tPack->mFlipGrid[x]);
    }
    free(tPack->mClipGrid);
    free(tPack->mFlipGrid);
    // Back at 0 x 0 with null grids, the record can be freed again without effect.
    tPack->Initialize();
}
