// Collision grids for the adventure collision tests, written row by row for
// readability, and an adventure level that takes them as its collision layers.
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/RCELine.h"
#include "core/base/BirchLinkedList.h"
#include "world/tilemaps/CollisionPack.h"

#include <cstdlib>
#include <tuple>
#include <vector>

namespace colfix {

using Rows = std::vector<std::vector<int>>;

// A collision pack in the engine's own layout (malloc'ed columns), made from rows.
inline CollisionPack MakePack(const Rows& pRows)
{
    CollisionPack tPack;
    tPack.Initialize();
    tPack.mHeight = static_cast<int>(pRows.size());
    tPack.mWidth = tPack.mHeight > 0 ? static_cast<int>(pRows[0].size()) : 0;
    tPack.mClipGrid = static_cast<uint8_t**>(malloc(sizeof(uint8_t*) * (tPack.mWidth > 0 ? tPack.mWidth : 1)));
    for (int x = 0; x < tPack.mWidth; x++) {
        tPack.mClipGrid[x] = static_cast<uint8_t*>(malloc(static_cast<size_t>(tPack.mHeight)));
        for (int y = 0; y < tPack.mHeight; y++) tPack.mClipGrid[x][y] = static_cast<uint8_t>(pRows[y][x]);
    }
    return tPack;
}

// Owns a pack for tests that hand it to an engine by value.
class PackScope
{
public:
    explicit PackScope(const Rows& pRows) : mPack(MakePack(pRows)) {}
    ~PackScope() { CollisionPack::FreeThis(&mPack); }
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;
    const CollisionPack& Get() const { return mPack; }

private:
    CollisionPack mPack;
};

// An adventure level whose collision layers are given directly.
class GridLevel : public AdventureLevel
{
public:
    void InstallLayers(const std::vector<Rows>& pLayers)
    {
        mCollisionDepthsTotal = static_cast<int>(pLayers.size());
        mCollisionPacks = static_cast<CollisionPack*>(malloc(sizeof(CollisionPack) * (pLayers.empty() ? 1 : pLayers.size())));
        for (size_t i = 0; i < pLayers.size(); i++) mCollisionPacks[i] = MakePack(pLayers[i]);
    }
    const CollisionPack& Pack(int pLayer) const { return mCollisionPacks[pLayer]; }
};

using Segment = std::tuple<float, float, float, float>;

inline std::vector<Segment> Segments(const BirchLinkedList* pList)
{
    std::vector<Segment> tOut;
    for (BirchLinkedListEntry* rEntry = pList ? pList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const RCELine* rLine = static_cast<const RCELine*>(rEntry->rData);
        tOut.emplace_back(rLine->mX1, rLine->mY1, rLine->mX2, rLine->mY2);
    }
    return tOut;
}

} // namespace colfix
