// Collision grids for the adventure collision tests, written row by row for
// readability and guarded at their edges, and an adventure level that takes them
// as its collision layers.
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/RCELine.h"
#include "core/base/BirchLinkedList.h"
#include "world/tilemaps/CollisionPack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace colfix {

using Rows = std::vector<std::vector<int>>;

// A collision grid in the engine's layout (columns, [x][y]) with a poison border
// around it: two cells above and below every column and two whole columns on each
// side. A read one past an edge meets the poison, which is chosen so that it shows:
// every side holds a shape whose edge facing the map is solid (so an outline built
// past the edge loses the map's outer sides) while its far part is open (so a clip
// query past the edge finds open ground where the map's edge is a wall). The
// destructor reads the border back, so a write past an edge fails the test too.
class GuardedGrid
{
public:
    static constexpr int cxPad = 2;
    static constexpr uint8_t cxPoisonLeft = 28;   // the right three pixels solid
    static constexpr uint8_t cxPoisonRight = 27;  // the left three pixels solid
    static constexpr uint8_t cxPoisonTop = 25;    // the bottom half solid
    static constexpr uint8_t cxPoisonBottom = 5;  // the top half solid
    static constexpr uint8_t cxPoisonCorner = 1;

    explicit GuardedGrid(const Rows& pRows)
    {
        mHeight = static_cast<int>(pRows.size());
        mWidth = mHeight > 0 ? static_cast<int>(pRows[0].size()) : 0;
        const int tStride = mHeight + 2 * cxPad;
        mCells.assign(static_cast<size_t>(mWidth + 2 * cxPad) * tStride, 0);
        mColumns.resize(static_cast<size_t>(mWidth + 2 * cxPad));
        for (int x = -cxPad; x < mWidth + cxPad; x++) {
            uint8_t* rColumn = &mCells[static_cast<size_t>(x + cxPad) * tStride + cxPad];
            mColumns[static_cast<size_t>(x + cxPad)] = rColumn;
            for (int y = -cxPad; y < mHeight + cxPad; y++) {
                rColumn[y] = (x >= 0 && x < mWidth && y >= 0 && y < mHeight) ? static_cast<uint8_t>(pRows[y][x]) : Poison(x, y);
            }
        }
    }
    ~GuardedGrid()
    {
        for (int x = -cxPad; x < mWidth + cxPad; x++) {
            for (int y = -cxPad; y < mHeight + cxPad; y++) {
                if (x >= 0 && x < mWidth && y >= 0 && y < mHeight) continue;
                if (mColumns[static_cast<size_t>(x + cxPad)][y] != Poison(x, y)) {
                    ADD_FAILURE() << "the collision grid was written past its edge at " << x << "," << y;
                    return;
                }
            }
        }
    }
    GuardedGrid(const GuardedGrid&) = delete;
    GuardedGrid& operator=(const GuardedGrid&) = delete;

    // A pack over this grid; the grid keeps the memory, so the pack must not be freed.
    CollisionPack Pack()
    {
        CollisionPack tPack;
        tPack.Initialize();
        tPack.mWidth = mWidth;
        tPack.mHeight = mHeight;
        tPack.mClipGrid = mColumns.data() + cxPad;
        return tPack;
    }

private:
    uint8_t Poison(int pX, int pY) const
    {
        const bool tOutX = pX < 0 || pX >= mWidth;
        const bool tOutY = pY < 0 || pY >= mHeight;
        if (tOutX && tOutY) return cxPoisonCorner;
        if (pX < 0) return cxPoisonLeft;
        if (pX >= mWidth) return cxPoisonRight;
        return pY < 0 ? cxPoisonTop : cxPoisonBottom;
    }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mCells;
    std::vector<uint8_t*> mColumns;
};

// Owns a guarded pack for tests that hand it to an engine by value.
class PackScope
{
public:
    explicit PackScope(const Rows& pRows) : mGrid(pRows), mPack(mGrid.Pack()) {}
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;
    const CollisionPack& Get() const { return mPack; }

private:
    GuardedGrid mGrid;
    CollisionPack mPack;
};

// An adventure level whose collision layers are given directly, as guarded grids.
class GridLevel : public AdventureLevel
{
public:
    ~GridLevel() override
    {
        // The grids free themselves; the level frees only its array of packs.
        for (int i = 0; i < mCollisionDepthsTotal; i++) mCollisionPacks[i].Initialize();
    }
    void InstallLayers(const std::vector<Rows>& pLayers)
    {
        for (int i = 0; i < mCollisionDepthsTotal; i++) mCollisionPacks[i].Initialize();
        free(mCollisionPacks);
        mGrids.clear();
        mCollisionDepthsTotal = static_cast<int>(pLayers.size());
        mCollisionPacks = static_cast<CollisionPack*>(malloc(sizeof(CollisionPack) * (pLayers.empty() ? 1 : pLayers.size())));
        for (size_t i = 0; i < pLayers.size(); i++) {
            mGrids.push_back(std::make_unique<GuardedGrid>(pLayers[i]));
            mCollisionPacks[i] = mGrids.back()->Pack();
        }
    }
    const CollisionPack& Pack(int pLayer) const { return mCollisionPacks[pLayer]; }

private:
    std::vector<std::unique_ptr<GuardedGrid>> mGrids;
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
