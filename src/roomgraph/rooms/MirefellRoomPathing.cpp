// Path tables of the rooms: for every room of the level the first shortest path in
// direction order, built once per room when the level finalises its rooms, with the
// names and moves in a few blocks of the room's own. The depth-first step with its
// pruning is kept for callers of a single step.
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
    // Frees the moves that entries copied for themselves; the rest lie in the blocks.
    for (int i = 0; i < mPathEntries; i++) mPathTable[i].ShareMoves(0, nullptr);
    free(mPathTable);
    mPathTable = nullptr;
    mPathEntries = 0;
    mPathNames.reset();
    free(mPathMoves);
    mPathMoves = nullptr;
}

PathInstructions* MirefellRoom::GetPathingEntry(int pSlot) const
{
    if (pSlot < 0 || pSlot >= mPathEntries) return nullptr;
    return &mPathTable[pSlot];
}

std::shared_ptr<char> MirefellRoom::MatchingPathNames(int pCount, MirefellRoom* const* pRooms) const
{
    const MirefellRoom* rFirst = pRooms[0];
    if (!rFirst || rFirst == this || !rFirst->mPathNames || rFirst->mPathEntries != pCount) return nullptr;
    for (int i = 0; i < pCount; i++) {
        const PathInstructions& rEntry = rFirst->mPathTable[i];
        if (rEntry.rTargetRoom != pRooms[i]) return nullptr;
        const char* rName = pRooms[i] ? pRooms[i]->GetName() : nullptr;
        if (!rName != !rEntry.mTargetName) return nullptr;
        if (rName && strcmp(rName, rEntry.mTargetName) != 0) return nullptr;
    }
    return rFirst->mPathNames;
}

void MirefellRoom::BuildPathing(int pCount, MirefellRoom** pRooms)
{
    ClearPathing();
    if (pCount < 1 || !pRooms) return;
    KEST_MEMORY_HERE();
    mPathTable = static_cast<PathInstructions*>(kestmemoryalloc(sizeof(PathInstructions) * static_cast<size_t>(pCount)));
    if (!mPathTable) return;
    // The level builds every room's table over the same rooms: the names of the
    // first table serve them all, and a room copies its own only when they differ.
    const MirefellRoom* rNamesFrom = nullptr;
    mPathNames = MatchingPathNames(pCount, pRooms);
    if (mPathNames) {
        rNamesFrom = pRooms[0];
    } else {
        size_t tNameBytes = 0;
        for (int i = 0; i < pCount; i++)
            if (pRooms[i] && pRooms[i]->GetName()) tNameBytes += strlen(pRooms[i]->GetName()) + 1;
        if (tNameBytes > 0) {
            KEST_MEMORY_HERE();
            mPathNames.reset(static_cast<char*>(kestmemoryalloc(tNameBytes)), free);
            if (!mPathNames) {
                ClearPathing();
                return;
            }
        }
    }
    mPathEntries = pCount;
    char* rNextName = mPathNames.get();
    for (int i = 0; i < pCount; i++) {
        mPathTable[i].Reset();
        mPathTable[i].rTargetRoom = pRooms[i];
        if (!pRooms[i]) continue;
        if (rNamesFrom) {
            mPathTable[i].mTargetName = rNamesFrom->mPathTable[i].mTargetName;
        } else if (const char* rName = pRooms[i]->GetName()) {
            const size_t tBytes = strlen(rName) + 1;
            memcpy(rNextName, rName, tBytes);
            mPathTable[i].mTargetName = rNextName;
            rNextName += tBytes;
        }
        // Each room knows its slot while tables are built, so a search step finds its
        // entry without walking the table.
        pRooms[i]->mBuildSlot = i;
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
    // Each reached room remembers the slot it was reached from and the direction.
    const size_t tEntries = static_cast<size_t>(mPathEntries);
    const int tOrigin = static_cast<int>(rOrigin - mPathTable);
    std::vector<int> tQueue;
    tQueue.reserve(tEntries);
    std::vector<int> tFromSlot(tEntries, -1);
    std::vector<int> tStep(tEntries, 0);
    std::vector<char> tLeadsOn(tEntries, 0);
    rOrigin->mLength = 0;
    rOrigin->ShareMoves(0, nullptr);
    if (xFirstPath) mDistance = 0;
    tQueue.push_back(tOrigin);
    for (size_t tHead = 0; tHead < tQueue.size(); tHead++) {
        const int tFrom = tQueue[tHead];
        const MirefellRoom* rRoom = mPathTable[tFrom].rTargetRoom;
        for (int d = 0; d < cxDirections; d++) {
            MirefellRoom* rNext = rRoom->rConnections[d];
            if (!rNext) continue;
            // A room outside the level's array is reported and not gone through.
            PathInstructions* rEntry = GetPathingPackP(rNext);
            if (!rEntry || rEntry->mLength != -1) continue;
            const int tSlot = static_cast<int>(rEntry - mPathTable);
            rEntry->mLength = mPathTable[tFrom].mLength + 1;
            tFromSlot[static_cast<size_t>(tSlot)] = tFrom;
            tStep[static_cast<size_t>(tSlot)] = d;
            tLeadsOn[static_cast<size_t>(tFrom)] = 1;
            if (xFirstPath) rNext->mDistance = rEntry->mLength;
            tQueue.push_back(tSlot);
        }
    }

    // A room's moves are the first moves of every room reached through it. So only
    // the rooms that lead on to none get moves laid out in the block, and every room
    // on the way to one points at the start of them: the block holds one path per
    // such end, not one per room.
    size_t tMoveTotal = 0;
    for (const int tSlot : tQueue)
        if (!tLeadsOn[static_cast<size_t>(tSlot)]) tMoveTotal += static_cast<size_t>(mPathTable[tSlot].mLength);
    if (tMoveTotal == 0) return true;
    KEST_MEMORY_HERE();
    mPathMoves = static_cast<int*>(kestmemoryalloc(sizeof(int) * tMoveTotal));
    if (!mPathMoves) {
        // Without moves no other room can be walked to: the table holds no paths.
        for (const int tSlot : tQueue)
            if (tSlot != tOrigin) mPathTable[tSlot].mLength = -1;
        return false;
    }
    int* rNextMoves = mPathMoves;
    for (const int tSlot : tQueue) {
        const int tLength = mPathTable[tSlot].mLength;
        if (tLeadsOn[static_cast<size_t>(tSlot)] || tLength < 1) continue;
        // From the end back to the origin, each room's direction goes in its place,
        // and each room not yet given moves takes the ones up to its own.
        int tAt = tSlot;
        for (int i = tLength - 1; i >= 0; i--) {
            rNextMoves[i] = tStep[static_cast<size_t>(tAt)];
            if (!mPathTable[tAt].mMoves) mPathTable[tAt].ShareMoves(i + 1, rNextMoves);
            tAt = tFromSlot[static_cast<size_t>(tAt)];
        }
        rNextMoves += tLength;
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
