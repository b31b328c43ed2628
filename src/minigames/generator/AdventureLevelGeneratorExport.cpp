// The generator's export: a finished floor becomes an ordinary adventure level with
// one tileset, eight tile layers and one collision layer, built in memory.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/Common.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

const float AdventureLevelGenerator::cxLayerDepths[ALGTile::cxLayersTotal] = {
    -1.0f, -0.999999f, -0.999998f, -0.49993f, -0.499929f, -0.49981f, -0.499809f, -0.000001f,
};

namespace {

// Columns of the collision pack, in the malloc'd form the pack frees.
template <typename T>
T** AllocateZeroedColumns(int pWidth, int pHeight)
{
    T** nColumns = static_cast<T**>(calloc(static_cast<size_t>(pWidth), sizeof(T*)));
    if (!nColumns) return nullptr;
    for (int x = 0; x < pWidth; x++) {
        nColumns[x] = static_cast<T*>(calloc(static_cast<size_t>(pHeight), sizeof(T)));
        if (nColumns[x]) continue;
        for (int i = 0; i < x; i++) free(nColumns[i]);
        free(nColumns);
        return nullptr;
    }
    return nColumns;
}

template <typename T>
void FreeColumnsOf(T** pColumns, int pWidth)
{
    if (!pColumns) return;
    for (int x = 0; x < pWidth; x++) free(pColumns[x]);
    free(pColumns);
}

} // namespace

AdventureLevel* AdventureLevelGenerator::ExportToAdventureLevel()
{
    auto* nLevel = new AdventureLevel();
    const int tW = mWidth;
    const int tH = mHeight;
    nLevel->InstallMapSize(tW, tH);

    auto* nTilesets = static_cast<TilesetInfoPack*>(malloc(sizeof(TilesetInfoPack)));
    if (nTilesets) {
        nTilesets->Initialize();
        nTilesets->mName = InitializeString("Standard");
        nTilesets->mBitmap = rTextureMap;
        nTilesets->mFirstTileNumber = 0;
        nTilesets->mTileCount = cxExportTileCount;
    }
    // The texture map stays the data library's.
    nLevel->InstallTilesets(nTilesets ? 1 : 0, nTilesets, false);

    const bool tHasFloor = tW > 0 && tH > 0 && mTiles;
    uint8_t** nClip = tHasFloor ? AllocateZeroedColumns<uint8_t>(tW, tH) : nullptr;
    int16_t** nFlips = tHasFloor ? AllocateZeroedColumns<int16_t>(tW, tH) : nullptr;

    // Every id starts as no tile: nothing writes the raised layers' last cell, and an
    // id of 0 there would draw the texture map's first cell.
    const size_t tCount = tHasFloor ? static_cast<size_t>(tW) * static_cast<size_t>(tH) : 0;
    std::vector<std::vector<int16_t>> tIDs(ALGTile::cxLayersTotal, std::vector<int16_t>(tCount, -1));
    int16_t* tIDPointers[ALGTile::cxLayersTotal] = {};
    for (int j = 0; j < ALGTile::cxLayersTotal; j++) tIDPointers[j] = tIDs[static_cast<size_t>(j)].data();

    TileLayer* tLayers[ALGTile::cxLayersTotal] = {};
    for (int j = 0; j < ALGTile::cxLayersTotal; j++) {
        char tName[16];
        snprintf(tName, sizeof(tName), "Layer%i", j);
        auto* nLayer = new TileLayer();
        nLayer->SetMidgroundFlag(j >= 3 && j <= 6);
        nLayer->SetAnimatedFlag(false);
        nLayer->SetAnimatedSlowlyFlag(false);
        nLayer->SetOscillationFlag(false);
        nLayer->SetPaddedTilesetFlag(false);
        nLayer->ProvideTileReferences(nLevel->GetTilesetsTotal(), nTilesets);
        nLayer->SetDepth(cxLayerDepths[j]);
        tLayers[j] = nLayer;
        nLevel->AddTileLayer(tName, nLayer);
    }

    if (tHasFloor) {
        for (int x = 0; x < tW; x++) {
            for (int y = 0; y < tH; y++) GetTile(x, y)->CompileDataTo(x, y, tW, tH, tIDPointers, nClip);
        }
        for (int j = 0; j < ALGTile::cxLayersTotal; j++) tLayers[j]->ProvideTileData(tW, tH, tIDPointers[j], true);
    }

    auto* nPacks = static_cast<CollisionPack*>(malloc(sizeof(CollisionPack)));
    if (nPacks) {
        nPacks->Initialize();
        if (nClip && nFlips) {
            nPacks->mWidth = tW;
            nPacks->mHeight = tH;
            nPacks->mClipGrid = nClip;
            nPacks->mFlipGrid = nFlips;
            nClip = nullptr;
            nFlips = nullptr;
        }
    }
    FreeColumnsOf(nClip, tW);
    FreeColumnsOf(nFlips, tW);
    nLevel->InstallCollisionPacks(nPacks ? 1 : 0, nPacks);

    // No archive is open while a floor is exported: the ray collision is built from
    // the pack and nothing is read or written.
    nLevel->CompileAfterParse();
    nLevel->SetFallbackPosition(static_cast<float>(mEntranceX), static_cast<float>(mEntranceY));
    return nLevel;
}
