// The flood fill by which every stage measures reachability and distance. The pass
// counter lets a flood start without clearing the grid: a tile belongs to the
// latest flood exactly when its pass mark equals the pass.
#include "minigames/generator/AdventureLevelGenerator.h"

// Spreads breadth first from one or more start tiles and leaves a pass mark and a range on each
// tile it reaches. Each MarkTilesByRange opens a pass with StartFlood, queues its starts, then
// lets RangeIterator expand the queue in order of distance. With several starts, a tile's range
// therefore follows the nearest one. Marks and ranges stay valid for callers until the next flood.
void AdventureLevelGenerator::StartFlood()
{
    mFloodPass++;
    mFloodRangeMax = 0;
    mFloodQueue.clear();
}

void AdventureLevelGenerator::SeedFlood(int pX, int pY)
{
    ALGTile* rTile = GetTile(pX, pY);
    if (!rTile) return;
    rTile->mPassMark = mFloodPass;
    rTile->mRange = 0;
    mFloodQueue.push_back({ pX, pY, 1 });
}

// A start outside the grid still opens a new pass, so afterwards no tile belongs to the latest
// flood.
void AdventureLevelGenerator::MarkTilesByRange(int pX, int pY, bool pPitsArePassable)
{
    StartFlood();
    if (!IsInside(pX, pY)) return;
    SeedFlood(pX, pY);
    RangeIterator(pPitsArePassable);
}

void AdventureLevelGenerator::MarkTilesByRange(int pXA, int pYA, int pXB, int pYB, bool pPitsArePassable)
{
    StartFlood();
    if (!IsInside(pXA, pYA) || !IsInside(pXB, pYB)) return;
    SeedFlood(pXA, pYA);
    SeedFlood(pXB, pYB);
    RangeIterator(pPitsArePassable);
}

// Null or empty lists return before a pass is opened, so the previous flood stays the latest.
// Starts outside the grid are skipped, and the surplus of a longer list is ignored.
void AdventureLevelGenerator::MarkTilesByRange(const std::vector<int>* pXs, const std::vector<int>* pYs, bool pPitsArePassable)
{
    if (!pXs || !pYs || pXs->empty()) return;
    StartFlood();
    const size_t tCount = pXs->size() < pYs->size() ? pXs->size() : pYs->size();
    for (size_t i = 0; i < tCount; i++) {
        if (IsInside((*pXs)[i], (*pYs)[i])) SeedFlood((*pXs)[i], (*pYs)[i]);
    }
    RangeIterator(pPitsArePassable);
}

void AdventureLevelGenerator::PushFloodNeighbours(FloodEntry pEntry)
{
    const int tNeighbourX[4] = { pEntry.mX, pEntry.mX + 1, pEntry.mX, pEntry.mX - 1 };
    const int tNeighbourY[4] = { pEntry.mY - 1, pEntry.mY, pEntry.mY + 1, pEntry.mY };
    for (int i = 0; i < 4; i++) {
        ALGTile* rNeighbour = GetTile(tNeighbourX[i], tNeighbourY[i]);
        if (!rNeighbour || rNeighbour->mPassMark >= mFloodPass) continue;
        // Marked when queued, not when expanded, so two neighbours cannot both queue the same
        // tile.
        rNeighbour->mPassMark = mFloodPass;
        rNeighbour->mRange = pEntry.mDistance + 1;
        mFloodQueue.push_back({ tNeighbourX[i], tNeighbourY[i], pEntry.mDistance + 1 });
    }
}

void AdventureLevelGenerator::RangeIterator(bool pPitsArePassable)
{
    // The queue is walked by index, never shortened, so entries stay in place.
    for (size_t tHead = 0; tHead < mFloodQueue.size(); tHead++) {
        // Copied by value, because the push below may reallocate the queue and leave a reference
        // dangling.
        const FloodEntry tEntry = mFloodQueue[tHead];
        const ALGTile* rTile = GetTile(tEntry.mX, tEntry.mY);
        const bool tIsPassable = rTile->IsFloor() || (pPitsArePassable && rTile->IsPit());
        if (!tIsPassable) continue;
        // Blocked tiles were skipped above, so the maximum covers only tiles that were expanded; a
        // lone floor start gives 1.
        if (tEntry.mDistance > mFloodRangeMax) mFloodRangeMax = tEntry.mDistance;

        PushFloodNeighbours(tEntry);
    }
    mFloodQueue.clear();
}

// Only each room's first point is tested, and with no rooms the answer is false.
bool AdventureLevelGenerator::AreAnyTilesDisconnected() const
{
    for (const ALGRoom& rRoom : mRooms) {
        const ALGTile* rTile = GetTile(rRoom.mX1, rRoom.mY1);
        if (!rTile || rTile->mPassMark < mFloodPass) return true;
    }
    return false;
}
