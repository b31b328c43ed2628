// Path tables of the rooms: a depth-first search with pruning over the resolved
// connections, built once per room when the level finalises its rooms.
#include "roomgraph/rooms/MirefellRoom.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "roomgraph/rooms/PathInstructions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

bool MirefellRoom::xFirstPath = true;

namespace {
// The slot of every target during one table build, so that each search step finds
// its entry without walking the table.
const std::unordered_map<const MirefellRoom*, int>* xBuildSlots = nullptr;
} // namespace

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
    std::unordered_map<const MirefellRoom*, int> tSlots;
    for (int i = 0; i < pCount; i++) {
        mPathTable[i].Reset();
        mPathTable[i].rTargetRoom = pRooms[i];
        mPathTable[i].mTargetName = pRooms[i] ? InitializeString("%s", pRooms[i]->GetName()) : nullptr;
        if (pRooms[i]) tSlots.emplace(pRooms[i], i);
    }

    const std::unordered_map<const MirefellRoom*, int>* rPrevious = xBuildSlots;
    xBuildSlots = &tSlots;
    DebugManager::PushPrint(false, "Running pather!\n");
    RecursivePather(this, 0, nullptr);
    DebugManager::PopPrint("Done.\n");
    xBuildSlots = rPrevious;

    int tLongest = 0;
    for (int i = 0; i < mPathEntries; i++)
        if (mPathTable[i].mLength > tLongest) tLongest = mPathTable[i].mLength;
    DebugManager::Print("%s finishes building path nodes. Longest path: %i\n", mName, tLongest);
    xFirstPath = false;
}

bool MirefellRoom::RecursivePather(MirefellRoom* pTarget, int pLength, const int* pMoves)
{
    if (!pTarget) return false;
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
    if (xBuildSlots) {
        const auto tFound = xBuildSlots->find(pRoom);
        if (tFound != xBuildSlots->end() && tFound->second < mPathEntries) return &mPathTable[tFound->second];
    } else {
        for (int i = 0; i < mPathEntries; i++)
            if (mPathTable[i].rTargetRoom == pRoom) return &mPathTable[i];
    }
    fprintf(stderr, "Unable to find %p %s\n", static_cast<const void*>(pRoom), pRoom->GetName());
    return nullptr;
}

PathInstructions* MirefellRoom::GetPathTo(const char* pName)
{
    PathInstructions* rEntry = GetPathingPackS(pName);
    if (!rEntry || rEntry->mLength == -1) return nullptr;
    return rEntry;
}
