// Path tables of the rooms: for every room of the level the first shortest path in
// direction order, built once per room when the level finalises its rooms. The
// depth-first step with its pruning is kept for callers of a single step.
#include "roomgraph/rooms/MirefellRoom.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "roomgraph/rooms/PathInstructions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

bool MirefellRoom::xFirstPath = true;

void MirefellRoom::ClearPathing()
{
    for (int i = 0; i < mPathEntries; i++) {
        free(mPathTable[i].mTargetName);
        free(mPathTable[i].mMoves);
    }
    free(mPathTable);
    mPathTable = nullptr;
    mPathEntries = 0;
}

PathInstructions* MirefellRoom::GetPathingEntry(int pSlot) const
{
    if (pSlot < 0 || pSlot >= mPathEntries) return nullptr;
    return &mPathTable[pSlot];
}

void MirefellRoom::BuildPathing(int pCount, MirefellRoom** pRooms)
{
    ClearPathing();
    if (pCount < 1 || !pRooms) return;
    KEST_MEMORY_HERE();
    mPathTable = static_cast<PathInstructions*>(kestmemoryalloc(sizeof(PathInstructions) * static_cast<size_t>(pCount)));
    if (!mPathTable) return;
    mPathEntries = pCount;
    for (int i = 0; i < pCount; i++) {
        mPathTable[i].Reset();
        mPathTable[i].rTargetRoom = pRooms[i];
        if (pRooms[i]) ResetString(mPathTable[i].mTargetName, pRooms[i]->GetName());
        // Each room knows its slot while tables are built, so a search step finds its
        // entry without walking the table.
        if (pRooms[i]) pRooms[i]->mBuildSlot = i;
    }

    DebugManager::PushPrint(false, "Running pather!\n");
    mIsBuildingTable = true;
    RecursivePather(this, 0, nullptr);
    mIsBuildingTable = false;
    DebugManager::PopPrint("Done.\n");

    int tLongest = 0;
    for (int i = 0; i < mPathEntries; i++)
        if (mPathTable[i].mLength > tLongest) tLongest = mPathTable[i].mLength;
    DebugManager::Print("%s finishes building path nodes. Longest path: %i\n", mName, tLongest);
    xFirstPath = false;
}

bool MirefellRoom::SearchFromOrigin()
{
    PathInstructions* rOrigin = GetPathingPackP(this);
    if (!rOrigin) return false;
    // Breadth first, each room's connections in direction order: every room is
    // reached first by its first shortest path in that order, the very path the
    // depth-first walk with its pruning keeps, in time linear in the connections.
    // A room's moves are those of the room it was reached from, and one more.
    std::vector<PathInstructions*> tQueue;
    std::vector<int> tMoves;
    rOrigin->mLength = 0;
    rOrigin->CopyPathList(0, nullptr);
    if (xFirstPath) mDistance = 0;
    tQueue.push_back(rOrigin);
    for (size_t tHead = 0; tHead < tQueue.size(); tHead++) {
        const PathInstructions* rFrom = tQueue[tHead];
        const MirefellRoom* rRoom = rFrom->rTargetRoom;
        for (int d = 0; d < cxDirections; d++) {
            MirefellRoom* rNext = rRoom->rConnections[d];
            if (!rNext) continue;
            // A room outside the level's array is reported and not gone through.
            PathInstructions* rEntry = GetPathingPackP(rNext);
            if (!rEntry || rEntry->mLength != -1) continue;
            tMoves.assign(rFrom->mMoves, rFrom->mMoves + rFrom->mMoveCount);
            tMoves.push_back(d);
            rEntry->mLength = rFrom->mLength + 1;
            rEntry->CopyPathList(rEntry->mLength, tMoves.data());
            if (xFirstPath) rNext->mDistance = rEntry->mLength;
            tQueue.push_back(rEntry);
        }
    }
    return true;
}

bool MirefellRoom::RecursivePather(MirefellRoom* pTarget, int pLength, const int* pMoves)
{
    if (!pTarget) return false;
    // The first call of a table build searches the whole graph at once.
    if (pTarget == this && pLength == 0 && mIsBuildingTable) return SearchFromOrigin();
    PathInstructions* rEntry = GetPathingPackP(pTarget);
    if (!rEntry) return false;
    // Only a strictly shorter path replaces a stored one, so ties keep the first found.
    if (rEntry->mLength != -1 && rEntry->mLength <= pLength) return true;
    rEntry->mLength = pLength;
    rEntry->CopyPathList(pLength, pMoves);
    if (xFirstPath) pTarget->mDistance = pLength;

    for (int d = 0; d < cxDirections; d++) {
        MirefellRoom* rNext = pTarget->rConnections[d];
        if (!rNext) continue;
        KEST_MEMORY_HERE();
        int* tMoves = static_cast<int*>(kestmemoryalloc(sizeof(int) * static_cast<size_t>(pLength + 1)));
        if (!tMoves) return true;
        if (pLength > 0) memcpy(tMoves, pMoves, sizeof(int) * static_cast<size_t>(pLength));
        tMoves[pLength] = d;
        RecursivePather(rNext, pLength + 1, tMoves);
        free(tMoves);
    }
    return true;
}

PathInstructions* MirefellRoom::GetPathingPackS(const char* pName) const
{
    if (!pName) return nullptr;
    for (int i = 0; i < mPathEntries; i++)
        if (mPathTable[i].mTargetName && !strcmp(mPathTable[i].mTargetName, pName)) return &mPathTable[i];
    fprintf(stderr, "Unable to find %s\n", pName);
    return nullptr;
}

PathInstructions* MirefellRoom::GetPathingPackP(const MirefellRoom* pRoom) const
{
    if (!pRoom) return nullptr;
    const int tSlot = pRoom->mBuildSlot;
    if (tSlot >= 0 && tSlot < mPathEntries && mPathTable[tSlot].rTargetRoom == pRoom) return &mPathTable[tSlot];
    for (int i = 0; i < mPathEntries; i++)
        if (mPathTable[i].rTargetRoom == pRoom) return &mPathTable[i];
    fprintf(stderr, "Unable to find %p %s\n", static_cast<const void*>(pRoom), pRoom->GetName());
    return nullptr;
}

PathInstructions* MirefellRoom::GetPathTo(const char* pName)
{
    PathInstructions* rEntry = GetPathingPackS(pName);
    if (!rEntry || rEntry->mLength == -1) return nullptr;
    return rEntry;
}
