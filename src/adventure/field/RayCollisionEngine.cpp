// The ray collision engine: builds a layer's merged wall outline, files it in buckets,
// answers nearest-hit queries, keeps the door segments and reads and writes the
// "RCEDATA000" lump that caches a build inside the map archive.
#include "adventure/field/RayCollisionEngine.h"

#include "adventure/field/RCELine.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"
#include "firstperson/wad/WADFile.h"
#include "world/tilemaps/CollisionPack.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>

namespace {
// The lump's fixed parts: line count, then grid width, height and the two cell sizes.
constexpr size_t cxLineBytes = 20;

// Turns a clip grid into wall segments and finds the nearest one a ray meets. BuildWith derives a
// segment for each open tile side, merges them, and files the results in a grid of buckets;
// ReadFromBuffer restores the same state from stored bytes that CreateDataBuffer wrote. The
// buckets and mLineList point at the same records, so moving a segment's ends shows in both.
// GetShortestIntercept visits the buckets around the ray and stamps segments to avoid testing them
// twice. Both ways of filling the engine start with Clear and set mIsReady last.
bool IsPointWithin(float pX, float pY, float pLeft, float pTop, float pRight, float pBottom)
{
    return pX >= pLeft && pX <= pRight && pY >= pTop && pY <= pBottom;
}

uint32_t FloatBits(float pValue)
{
    pValue += 0.0f; // -0 and +0 compare equal, so they share a key
    uint32_t tBits = 0;
    memcpy(&tBits, &pValue, 4);
    return tBits;
}

// An angle and a point, compared exactly as the merge compares them.
struct EndKey
{
    // Kept as bit patterns so that equality and hashing agree; build keys through FloatBits, which
    // folds the two zeros together.
    uint32_t mAngle, mX, mY;
    bool operator==(const EndKey& rOther) const { return mAngle == rOther.mAngle && mX == rOther.mX && mY == rOther.mY; }
};

struct EndKeyHash
{
    size_t operator()(const EndKey& rKey) const
    {
        // Multiplying between the values makes their order count, so swapped x and y normally hash
        // differently. The final shift brings high bits down to where a small table index can use
        // them.
        uint64_t tHash = rKey.mAngle;
        tHash = tHash * 0x9E3779B97F4A7C15ull ^ rKey.mX;
        tHash = tHash * 0x9E3779B97F4A7C15ull ^ rKey.mY;
        return static_cast<size_t>(tHash ^ (tHash >> 29));
    }
};

using EndIndex = std::unordered_map<EndKey, std::set<int>, EndKeyHash>;

// Little-endian reading of a lump body that never passes its end.
class LumpCursor
{
public:
    LumpCursor(const uint8_t* pData, size_t pLength) : rData(pData), mLength(pLength) {}
    size_t Left() const { return mLength - mPosition; }
    // On failure neither the position nor the value changes. The position therefore never passes
    // mLength, and the subtraction in Left cannot wrap. The bytes 10 01 00 00 (hex) read as 16 +
    // 256 = 272.
    bool U32(uint32_t& rValue)
    {
        if (Left() < 4) return false;
        rValue = 0;
        for (int i = 0; i < 4; i++) rValue |= static_cast<uint32_t>(rData[mPosition + i]) << (8 * i);
        mPosition += 4;
        return true;
    }
    bool F32(float& rValue)
    {
        uint32_t tBits = 0;
        if (!U32(tBits)) return false;
        memcpy(&rValue, &tBits, 4);
        return true;
    }

private:
    const uint8_t* rData;
    size_t mLength;
    size_t mPosition = 0;
};

void PutU32(std::vector<uint8_t>& rOut, uint32_t pValue)
{
    for (int i = 0; i < 4; i++) rOut.push_back(static_cast<uint8_t>(pValue >> (8 * i)));
}

void PutF32(std::vector<uint8_t>& rOut, float pValue)
{
    uint32_t tBits = 0;
    memcpy(&tBits, &pValue, 4);
    PutU32(rOut, tBits);
}

// A cell coordinate clamped into 0 .. pCount - 1, computed in floats so that huge
// values clamp instead of overflowing; the value must be a number.
int ClampCell(float pCell, int pCount)
{
    // With 10 cells, -0.5 gives 0, 3.7 gives 3 and 12 gives 9. pCount must be at least 1, or the
    // next test would return -1.
    if (!(pCell >= 0.0f)) return 0;
    if (pCell >= static_cast<float>(pCount - 1)) return pCount - 1;
    return static_cast<int>(pCell);
}
}

RayCollisionEngine::RayCollisionEngine()
{
    mLineList = new BirchLinkedList(true);
}

RayCollisionEngine::~RayCollisionEngine()
{
    Clear();
    delete mLineList;
}

void RayCollisionEngine::Clear()
{
    // Holds only segments that DeriveLines has not yet handed over; the finished ones are in
    // mLineList.
    for (RCELine* tLine : mBuildLines) free(tLine);
    mBuildLines.clear();
    // Copes with a half-made grid: AllocateBuckets sets all columns to null before it stores the
    // size, so a column that was never allocated is skipped here and free accepts its null.
    for (int i = 0; i < mGridWidth && mBuckets; i++) {
        for (int j = 0; j < mGridHeight && mBuckets[i]; j++) delete mBuckets[i][j];
        free(mBuckets[i]);
    }
    free(mBuckets);
    mBuckets = nullptr;
    mGridWidth = 0;
    mGridHeight = 0;
    mLineList->ClearList();
    mIsReady = false;
    mQueryCounter = 0;
    // Because the cell sizes return to their defaults here, BuildWith and ReadFromBuffer must set
    // their own after calling Clear, not before.
    mCellWidth = cxDefaultCellSize;
    mCellHeight = cxDefaultCellSize;
}

BirchLinkedList* RayCollisionEngine::GetBucket(int pColumn, int pRow) const
{
    if (!mBuckets || pColumn < 0 || pRow < 0 || pColumn >= mGridWidth || pRow >= mGridHeight) return nullptr;
    return mBuckets[pColumn][pRow];
}

void RayCollisionEngine::RenderLines(float, float, float) const
{
}

// Expects an engine just cleared, since it overwrites mBuckets without freeing. When it returns
// false the grid may be partly made, and the caller has to call Clear.
bool RayCollisionEngine::AllocateBuckets(int pWidth, int pHeight)
{
    if (pWidth < 1 || pHeight < 1) return false;
    KEST_MEMORY_HERE();
    mBuckets = static_cast<BirchLinkedList***>(kestmemoryalloc(sizeof(BirchLinkedList**) * static_cast<size_t>(pWidth)));
    if (!mBuckets) return false;
    for (int i = 0; i < pWidth; i++) mBuckets[i] = nullptr;
    mGridWidth = pWidth;
    mGridHeight = pHeight;
    for (int i = 0; i < pWidth; i++) {
        KEST_MEMORY_HERE();
        mBuckets[i] = static_cast<BirchLinkedList**>(kestmemoryalloc(sizeof(BirchLinkedList*) * static_cast<size_t>(pHeight)));
        if (!mBuckets[i]) return false;
        for (int j = 0; j < pHeight; j++) mBuckets[i][j] = new BirchLinkedList(false);
    }
    return true;
}

void RayCollisionEngine::BuildWith(CollisionPack pPack)
{
    Clear();
    // An unusable pack is treated as an empty map. That still gives one bucket and a ready engine,
    // in which rays run to their full length. The pack is a copy, so the caller's sizes stay as
    // they were.
    if (pPack.mWidth < 0 || pPack.mHeight < 0 || (!pPack.mClipGrid && (pPack.mWidth > 0 || pPack.mHeight > 0))) {
        pPack.mWidth = 0;
        pPack.mHeight = 0;
    }

    std::vector<RCELine*> tLines = DeriveLines(pPack);
    // Merging has to come before listing and filing, because it moves ends and frees the absorbed
    // records.
    MergeLines(tLines);
    for (RCELine* tLine : tLines) {
        tLine->mQueryStamp = 0;
        mLineList->AddElementAsTail("X", tLine);
    }

    mCellWidth = cxBuildCellSize;
    mCellHeight = cxBuildCellSize;
    // The added 1 covers a partial last cell and the map's far edge: a map 2.5 cells wide gets 3
    // columns, and one exactly 3 cells wide gets 4.
    const int tGridWidth = static_cast<int>(static_cast<float>(pPack.mWidth) * cxTileSize / cxBuildCellSize + 1.0f);
    const int tGridHeight = static_cast<int>(static_cast<float>(pPack.mHeight) * cxTileSize / cxBuildCellSize + 1.0f);
    if (!AllocateBuckets(tGridWidth, tGridHeight)) {
        Clear();
        return;
    }
    for (BirchLinkedListEntry* rEntry = mLineList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        FileInBuckets(static_cast<RCELine*>(rEntry->rData));
    }
    mIsReady = true;
}

// Joins segments of equal angle that share an end. The earlier one, r, takes over the later one,
// q, and keeps its own place in the list, so the order of the survivors is unchanged. Two hash
// indexes, by start and by end, replace a search through all pairs; their sets are ordered by list
// position, which makes the first partner quick to find.
void RayCollisionEngine::MergeLines(std::vector<RCELine*>& rLines)
{
    const int tTotal = static_cast<int>(rLines.size());
    std::vector<char> tAlive(rLines.size(), 1);
    EndIndex tStarts;
    EndIndex tEnds;
    auto tStartKey = [&](int i) { return EndKey{ FloatBits(rLines[i]->mAngle), FloatBits(rLines[i]->mX1), FloatBits(rLines[i]->mY1) }; };
    auto tEndKey = [&](int i) { return EndKey{ FloatBits(rLines[i]->mAngle), FloatBits(rLines[i]->mX2), FloatBits(rLines[i]->mY2) }; };
    auto tFile = [&](int i) {
        tStarts[tStartKey(i)].insert(i);
        tEnds[tEndKey(i)].insert(i);
    };
    // Must run before a segment's ends change: the keys are computed from the current ends, so a
    // later call would look in the wrong set and leave a stale entry behind. The emptied sets stay
    // in the index.
    auto tUnfile = [&](int i) {
        tStarts[tStartKey(i)].erase(i);
        tEnds[tEndKey(i)].erase(i);
    };
    for (int i = 0; i < tTotal; i++) tFile(i);

    // Segments of r's angle that start or end at either of r's ends: exactly those a
    // pass could pair with r, from either side.
    auto tCandidates = [&](int r, const std::set<int>* rSets[4]) {
        const EndKey tAtStart = tStartKey(r);
        const EndKey tAtEnd = tEndKey(r);
        // In order: same start, same end, q ending at r's start, and q starting at r's end. These
        // are the four cases the merge below tells apart.
        const EndKey tKeys[4] = { tAtStart, tAtEnd, tAtStart, tAtEnd };
        EndIndex* const tIndexes[4] = { &tStarts, &tEnds, &tEnds, &tStarts };
        for (int k = 0; k < 4; k++) {
            auto tFound = tIndexes[k]->find(tKeys[k]);
            rSets[k] = tFound == tIndexes[k]->end() ? nullptr : &tFound->second;
        }
    };
    auto tFirstAfter = [&](int r) {
        const std::set<int>* tSets[4];
        tCandidates(r, tSets);
        int tBest = -1;
        for (const std::set<int>* rSet : tSets) {
            if (!rSet) continue;
            // upper_bound passes over r itself, which is always found under its own start and end.
            auto tNext = rSet->upper_bound(r);
            if (tNext != rSet->end() && (tBest < 0 || *tNext < tBest)) tBest = *tNext;
        }
        return tBest;
    };
    auto tFirstBefore = [&](int r) {
        const std::set<int>* tSets[4];
        tCandidates(r, tSets);
        int tBest = -1;
        for (const std::set<int>* rSet : tSets) {
            if (!rSet || rSet->empty()) continue;
            const int tFirst = *rSet->begin();
            if (tFirst < r && (tBest < 0 || tFirst < tBest)) tBest = tFirst;
        }
        return tBest;
    };
    auto tRemove = [&](int i) {
        tUnfile(i);
        tAlive[i] = 0;
    };

    // A pass of the plain algorithm stops at its first pair (r, q) in list order. Every
    // segment before the cursor is known to pair with nothing after it, so a change to
    // r can only make an earlier segment pair with r itself; the pass is resumed there.
    int tCursor = 0;
    while (tCursor < tTotal) {
        if (!tAlive[tCursor]) {
            tCursor++;
            continue;
        }
        const int r = tCursor;
        const int q = tFirstAfter(r);
        if (q < 0) {
            tCursor++;
            continue;
        }
        RCELine* rR = rLines[r];
        const RCELine* rQ = rLines[q];
        tUnfile(r);
        if (rR->mX1 == rQ->mX1 && rR->mY1 == rQ->mY1) {
            // Two identical segments cancel out: r is dropped here and q below.
            if (rR->mX2 == rQ->mX2 && rR->mY2 == rQ->mY2) {
                tAlive[r] = 0;
            } else {
                // With a shared start only the part not covered by both remains: 0 to 10 and 0 to
                // 30 leave 30 to 10. The stored angle stays as it was.
                rR->mX1 = rQ->mX2;
                rR->mY1 = rQ->mY2;
            }
        } else if (rR->mX2 == rQ->mX2 && rR->mY2 == rQ->mY2) {
            rR->mX2 = rQ->mX1;
            rR->mY2 = rQ->mY1;
        } else if (rR->mX1 == rQ->mX2 && rR->mY1 == rQ->mY2) {
            if (rR->mX2 == rQ->mX1 && rR->mY2 == rQ->mY1) {
                tAlive[r] = 0;
            } else {
                rR->mX1 = rQ->mX1;
                rR->mY1 = rQ->mY1;
            }
        } else {
            // The remaining case is r's end on q's start: (0,0) to (16,0) and (16,0) to (32,0)
            // become (0,0) to (32,0).
            rR->mX2 = rQ->mX2;
            rR->mY2 = rQ->mY2;
        }
        // q's own ends have not moved, so its keys still find it. The record itself is freed only
        // after the loop, which keeps rQ valid until then.
        tRemove(q);
        if (!tAlive[r]) {
            tCursor = r + 1;
            continue;
        }
        tFile(r);
        // If 5 has just absorbed 9 and segment 2 now meets 5's new end, the cursor goes back to 2.
        // With no earlier partner it stays on r, which may have another one further on.
        const int tEarlier = tFirstBefore(r);
        if (tEarlier >= 0) tCursor = tEarlier;
    }

    // Closes the gaps in place. tKept never runs ahead of i, so no pointer is overwritten before
    // it has been looked at.
    size_t tKept = 0;
    for (int i = 0; i < tTotal; i++) {
        if (tAlive[i]) {
            rLines[tKept++] = rLines[i];
        } else {
            free(rLines[i]);
        }
    }
    rLines.resize(tKept);
    for (RCELine* tLine : rLines) tLine->mQueryStamp = 0;
}

std::vector<RCELine*> RayCollisionEngine::DeriveLines(const CollisionPack& rPack)
{
    for (RCELine* tLine : mBuildLines) free(tLine);
    mBuildLines.clear();
    const bool tHasGrid = rPack.mClipGrid != nullptr;
    for (int x = 0; tHasGrid && x < rPack.mWidth; x++) {
        for (int y = 0; y < rPack.mHeight; y++) {
            if (rPack.mClipGrid[x][y] == 0) continue;
            if (!IsLftBlocked(x, y, rPack)) CreateLftLine(x, y, rPack);
            if (!IsTopBlocked(x, y, rPack)) CreateTopLine(x, y, rPack);
            if (!IsRgtBlocked(x, y, rPack)) CreateRgtLine(x, y, rPack);
            if (!IsBotBlocked(x, y, rPack)) CreateBotLine(x, y, rPack);
        }
    }
    std::vector<RCELine*> tLines;
    // The swap hands the segments to the caller and leaves mBuildLines empty, so a later Clear
    // does not free them a second time.
    tLines.swap(mBuildLines);
    return tLines;
}

// An end inside the cell settles it cheaply; the edge tests catch a segment that crosses the cell
// with both ends outside. Borders count as inside, so an end on a shared border belongs to both
// cells.
bool RayCollisionEngine::TouchesCell(const RCELine* pLine, float pLeft, float pTop, float pRight, float pBottom)
{
    if (IsPointWithin(pLine->mX1, pLine->mY1, pLeft, pTop, pRight, pBottom)) return true;
    if (IsPointWithin(pLine->mX2, pLine->mY2, pLeft, pTop, pRight, pBottom)) return true;
    const float tEdges[4][4] = { { pLeft, pTop, pRight, pTop },
                                 { pRight, pTop, pRight, pBottom },
                                 { pLeft, pBottom, pRight, pBottom },
                                 { pLeft, pTop, pLeft, pBottom } };
    for (const auto& rEdge : tEdges) {
        if (WADFile::GetLineIntersection(rEdge[0], rEdge[1], rEdge[2], rEdge[3], pLine->mX1, pLine->mY1, pLine->mX2,
                                         pLine->mY2, nullptr, nullptr) != 0)
            return true;
    }
    return false;
}

void RayCollisionEngine::FileInBuckets(RCELine* pLine)
{
    if (!pLine || !mBuckets) return;
    const float tMinX = fminf(pLine->mX1, pLine->mX2);
    const float tMaxX = fmaxf(pLine->mX1, pLine->mX2);
    const float tMinY = fminf(pLine->mY1, pLine->mY2);
    const float tMaxY = fmaxf(pLine->mY1, pLine->mY2);
    // A segment reaching to infinity is filed nowhere: it stays in mLineList, but no ray can meet
    // it.
    if (!std::isfinite(tMinX) || !std::isfinite(tMaxX) || !std::isfinite(tMinY) || !std::isfinite(tMaxY)) return;

    // Only cells near the segment can pass the test: the intersection routine also
    // reports an edge lying on the segment's line within one edge length of the
    // edge's start, and ends within a hair of the segment, so the margin covers both.
    const float tLength = hypotf(tMaxX - tMinX, tMaxY - tMinY);
    const float tMargin = fmaxf(mCellWidth, mCellHeight) + 1.0f + tLength * 0.001f;
    // With cells of 64 and a level segment from x 100 to 200, the margin is 64 + 1 + 0.1 = 65.1.
    // Columns 0 to 4 are then examined, and TouchesCell decides which of them get the segment.
    const int tColumnLo = ClampCell((tMinX - tMargin) / mCellWidth, mGridWidth);
    const int tColumnHi = ClampCell((tMaxX + tMargin) / mCellWidth, mGridWidth);
    const int tRowLo = ClampCell((tMinY - tMargin) / mCellHeight, mGridHeight);
    const int tRowHi = ClampCell((tMaxY + tMargin) / mCellHeight, mGridHeight);
    for (int i = tColumnLo; i <= tColumnHi; i++) {
        for (int j = tRowLo; j <= tRowHi; j++) {
            const float tLeft = mCellWidth * static_cast<float>(i);
            const float tTop = mCellHeight * static_cast<float>(j);
            const float tRight = mCellWidth * static_cast<float>(i + 1);
            const float tBottom = mCellHeight * static_cast<float>(j + 1);
            if (TouchesCell(pLine, tLeft, tTop, tRight, tBottom)) mBuckets[i][j]->AddElementAsTail("X", pLine);
        }
    }
}

// The output point doubles as the ray's current end and starts at its full length, which is also
// the answer when nothing is hit or the engine is not ready. Queries write to the counter and to
// the shared segments, so two must not run on one engine at the same time.
void RayCollisionEngine::GetShortestIntercept(float pX1, float pY1, float pX2, float pY2, float& sOutX, float& sOutY)
{
    sOutX = pX2;
    sOutY = pY2;
    if (!mIsReady || !mBuckets) return;
    if (!std::isfinite(pX1) || !std::isfinite(pY1) || !std::isfinite(pX2) || !std::isfinite(pY2)) return;

    // Before the counter would overflow, all stamps go back to 0. The counter is at least 1 during
    // a query, so a segment stamped 0 is never mistaken for one already tested.
    if (mQueryCounter == INT32_MAX) {
        for (BirchLinkedListEntry* rEntry = mLineList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            static_cast<RCELine*>(rEntry->rData)->mQueryStamp = 0;
        }
        mQueryCounter = 0;
    }
    mQueryCounter++;

    int tColumnLo = ClampCell(pX1 / mCellWidth, mGridWidth);
    int tColumnHi = ClampCell(pX2 / mCellWidth, mGridWidth);
    // A ray may run left or up, while the loops need ascending bounds. They cover the whole
    // rectangle between the two end cells: from (1,1) to (3,2) that is six buckets.
    if (tColumnLo > tColumnHi) std::swap(tColumnLo, tColumnHi);
    int tRowLo = ClampCell(pY1 / mCellHeight, mGridHeight);
    int tRowHi = ClampCell(pY2 / mCellHeight, mGridHeight);
    if (tRowLo > tRowHi) std::swap(tRowLo, tRowHi);

    for (int i = tColumnLo; i <= tColumnHi; i++) {
        for (int j = tRowLo; j <= tRowHi; j++) {
            for (BirchLinkedListEntry* rEntry = mBuckets[i][j]->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                RCELine* rLine = static_cast<RCELine*>(rEntry->rData);
                if (rLine->mQueryStamp == mQueryCounter) continue;
                float tHitX = 0.0f;
                float tHitY = 0.0f;
                // Tests against the ray as shortened so far. After a hit at 60 on a ray of 100, a
                // wall at 80 is out of reach and one at 40 shortens it again, so the last hit kept
                // is the nearest.
                if (WADFile::GetLineIntersection(pX1, pY1, sOutX, sOutY, rLine->mX1, rLine->mY1, rLine->mX2, rLine->mY2, &tHitX,
                                                 &tHitY) != 0) {
                    sOutX = tHitX;
                    sOutY = tHitY;
                }
                // Stamped on a miss too: the ray only gets shorter, so a segment missed once
                // cannot be hit later in the same query.
                rLine->mQueryStamp = mQueryCounter;
            }
        }
    }
}

// Needs a filled engine: without buckets the segment is listed but never filed. BuildWith and a
// successful read both clear the list, so named segments have to be registered again afterwards.
void RayCollisionEngine::RegisterVariableLine(const char* pName, float pX1, float pY1, float pX2, float pY2)
{
    if (!pName) return;
    RCELine* tLine = RCELine::Create(pX1, pY1, pX2, pY2);
    if (!tLine) return;
    mLineList->AddElementAsHead(pName, tLine);
    FileInBuckets(tLine);
}

// Applying it twice restores the segment: x = 300 becomes cxHiddenLimit - 300, and then 300 again.
// The buckets are not touched, so the segment is still filed where it belongs when it comes back.
void RayCollisionEngine::Mirror(RCELine* pLine)
{
    pLine->mX1 = cxHiddenLimit - pLine->mX1;
    pLine->mY1 = cxHiddenLimit - pLine->mY1;
    pLine->mX2 = cxHiddenLimit - pLine->mX2;
    pLine->mY2 = cxHiddenLimit - pLine->mY2;
}

void RayCollisionEngine::UnsetVariableLine(const char* pName)
{
    if (!pName) return;
    RCELine* rLine = static_cast<RCELine*>(mLineList->GetElementByName(pName));
    // Only a segment still in place is moved away; without this test a second call would bring it
    // back. ResetVariableLine has the opposite test for the same reason.
    if (rLine && rLine->mX1 > cxHiddenLimit) Mirror(rLine);
}

void RayCollisionEngine::ResetVariableLine(const char* pName)
{
    if (!pName) return;
    RCELine* rLine = static_cast<RCELine*>(mLineList->GetElementByName(pName));
    if (rLine && rLine->mX1 <= cxHiddenLimit) Mirror(rLine);
}

// Returns a newly allocated block that the caller must release, or null with a length of 0 when
// the engine is not ready, the data is too long or memory runs out.
uint8_t* RayCollisionEngine::CreateDataBuffer(uint32_t& rLength)
{
    rLength = 0;
    if (!mIsReady) return nullptr;

    std::unordered_map<const RCELine*, uint32_t> tIndexOf;
    std::vector<uint8_t> tOut;
    // ReadFromBuffer starts at the segment count, so this leading type text must be skipped before
    // the bytes are given to it.
    tOut.insert(tOut.end(), cxLumpType, cxLumpType + cxLumpTypeLen);
    PutU32(tOut, static_cast<uint32_t>(mLineList->GetListSize()));
    uint32_t tIndex = 0;
    for (BirchLinkedListEntry* rEntry = mLineList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const RCELine* rLine = static_cast<const RCELine*>(rEntry->rData);
        // Buckets are stored as list positions instead of pointers: with A, B, C numbered 0, 1, 2,
        // a bucket holding C and A is written as 2, 2, 0, count first. Names are not written, so a
        // named segment comes back as a plain "X" one.
        tIndexOf[rLine] = tIndex++;
        PutF32(tOut, rLine->mX1);
        PutF32(tOut, rLine->mY1);
        PutF32(tOut, rLine->mX2);
        PutF32(tOut, rLine->mY2);
        PutF32(tOut, rLine->mAngle);
    }
    PutU32(tOut, static_cast<uint32_t>(mGridWidth));
    PutU32(tOut, static_cast<uint32_t>(mGridHeight));
    PutF32(tOut, mCellWidth);
    PutF32(tOut, mCellHeight);
    for (int i = 0; i < mGridWidth; i++) {
        for (int j = 0; j < mGridHeight; j++) {
            BirchLinkedList* rBucket = mBuckets[i][j];
            PutU32(tOut, static_cast<uint32_t>(rBucket->GetListSize()));
            for (BirchLinkedListEntry* rEntry = rBucket->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                PutU32(tOut, tIndexOf[static_cast<const RCELine*>(rEntry->rData)]);
            }
        }
    }
    if (tOut.size() > UINT32_MAX) {
        DebugManager::ForcePrint("[RayCollisionEngine] - Error: the collision data of %u segments does not fit in one lump\n",
                                 static_cast<unsigned>(mLineList->GetListSize()));
        return nullptr;
    }

    KEST_MEMORY_HERE();
    uint8_t* tBlock = static_cast<uint8_t*>(kestmemoryalloc(tOut.size()));
    if (!tBlock) return nullptr;
    memcpy(tBlock, tOut.data(), tOut.size());
    rLength = static_cast<uint32_t>(tOut.size());
    return tBlock;
}

bool RayCollisionEngine::ReadFromFile(VirtualFile* pFile, int64_t pBytes, const char* pSource)
{
    if (!pFile) return false;
    const char* tSource = pSource ? pSource : "collision data";
    if (pBytes < 0) pBytes = 0;
    // Checked before the vector is sized, so a false length cannot cause a huge allocation.
    if (pBytes > pFile->GetRemainingBytes()) {
        DebugManager::ForcePrint("[RayCollisionEngine] - Error reading %s: the lump runs past the end of the file\n", tSource);
        return false;
    }
    std::vector<uint8_t> tBody(static_cast<size_t>(pBytes));
    if (pBytes > 0) pFile->Read(tBody.data(), 1, tBody.size());
    if (pFile->IsEndOfData()) {
        DebugManager::ForcePrint("[RayCollisionEngine] - Error reading %s: the lump runs past the end of the file\n", tSource);
        return false;
    }
    return ReadFromBuffer(tBody.data(), tBody.size(), tSource);
}

// Reads and checks everything into temporary vectors first, so a refused lump leaves the engine's
// present contents alone. Only running out of memory after that point leaves it empty.
bool RayCollisionEngine::ReadFromBuffer(const uint8_t* pData, size_t pLength, const char* pSource)
{
    const char* tSource = pSource ? pSource : "collision data";
    auto tRefuse = [&](const char* pFault) {
        DebugManager::ForcePrint("[RayCollisionEngine] - Error reading %s: %s\n", tSource, pFault);
        return false;
    };
    if (!pData && pLength > 0) return tRefuse("no data");

    LumpCursor tCursor(pData, pLength);
    uint32_t tLineCount = 0;
    if (!tCursor.U32(tLineCount)) return tRefuse("the segment count is cut off");
    // Multiplied in 64 bits: 300,000,000 segments need 6,000,000,000 bytes, which would wrap in
    // 32. Passing this test also means that the reads in the loop below cannot fail.
    if (static_cast<uint64_t>(tLineCount) * cxLineBytes > tCursor.Left()) return tRefuse("the segment count runs past the end of the lump");
    std::vector<float> tLineValues(static_cast<size_t>(tLineCount) * 5);
    for (float& rValue : tLineValues) tCursor.F32(rValue);

    uint32_t tWidth = 0;
    uint32_t tHeight = 0;
    float tCellWidth = 0.0f;
    float tCellHeight = 0.0f;
    if (!tCursor.U32(tWidth) || !tCursor.U32(tHeight) || !tCursor.F32(tCellWidth) || !tCursor.F32(tCellHeight))
        return tRefuse("the bucket grid's size is cut off");
    // The upper limits allow the later casts to int, and they keep width times height times 4 just
    // inside 64 bits.
    if (tWidth < 1 || tHeight < 1 || tWidth > INT_MAX || tHeight > INT_MAX) return tRefuse("the bucket grid has no cells or too many");
    if (!std::isfinite(tCellWidth) || !std::isfinite(tCellHeight) || !(tCellWidth > 0.0f) || !(tCellHeight > 0.0f))
        return tRefuse("a cell size is not a positive number");
    // Every bucket needs at least its count.
    if (static_cast<uint64_t>(tWidth) * tHeight * 4 > tCursor.Left()) return tRefuse("the bucket grid runs past the end of the lump");

    const size_t tCells = static_cast<size_t>(tWidth) * tHeight;
    std::vector<uint32_t> tBucketSizes(tCells);
    std::vector<uint32_t> tIndices;
    for (size_t c = 0; c < tCells; c++) {
        uint32_t tCount = 0;
        if (!tCursor.U32(tCount)) return tRefuse("a bucket is cut off");
        if (static_cast<uint64_t>(tCount) * 4 > tCursor.Left()) return tRefuse("a bucket's count runs past the end of the lump");
        tBucketSizes[c] = tCount;
        for (uint32_t k = 0; k < tCount; k++) {
            uint32_t tIndex = 0;
            tCursor.U32(tIndex);
            // The index is used unchecked when the buckets are filled, so it has to be refused
            // here.
            if (tIndex >= tLineCount) return tRefuse("a bucket names a segment that is not stored");
            tIndices.push_back(tIndex);
        }
    }

    // The whole body is sound: replace what the engine held.
    Clear();
    std::vector<RCELine*> tLines(tLineCount, nullptr);
    for (uint32_t k = 0; k < tLineCount; k++) {
        const float* rValues = &tLineValues[static_cast<size_t>(k) * 5];
        KEST_MEMORY_HERE();
        RCELine* tLine = static_cast<RCELine*>(kestmemoryalloc(sizeof(RCELine)));
        if (!tLine) {
            Clear();
            return false;
        }
        tLine->Initialize();
        tLine->mX1 = rValues[0];
        tLine->mY1 = rValues[1];
        tLine->mX2 = rValues[2];
        tLine->mY2 = rValues[3];
        // The stored angle is kept, not recomputed, because merging can leave a segment whose
        // angle differs from its present direction.
        tLine->mAngle = rValues[4];
        mLineList->AddElementAsTail("X", tLine);
        tLines[k] = tLine;
    }
    mCellWidth = tCellWidth;
    mCellHeight = tCellHeight;
    if (!AllocateBuckets(static_cast<int>(tWidth), static_cast<int>(tHeight))) {
        Clear();
        return false;
    }
    size_t tNext = 0;
    for (size_t c = 0; c < tCells; c++) {
        // Cells are stored column by column: with a height of 3, cell 7 is column 2, row 1. tNext
        // runs through the indices in the order they were read.
        BirchLinkedList* rBucket = mBuckets[c / tHeight][c % tHeight];
        for (uint32_t k = 0; k < tBucketSizes[c]; k++) rBucket->AddElementAsTail("X", tLines[tIndices[tNext++]]);
    }
    mIsReady = true;
    return true;
}
