// The automap world of the text level: room records, the connections between them,
// their tile layers, doors and entity indicators, the lookup grid "Finalize World"
// builds, and the fade-border shapes worked out from which neighbours are visible.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "textadv/map/AutomapPack.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Keeps the rooms in mMap.mRooms and finds them in two ways: the setters walk the list comparing
// exact float coordinates, while door edges and fades look up neighbours in an integer grid. Rooms
// must be registered before connections, layers, doors or indicators can attach to them, and
// FinalizeWorld must run once rooms and door layers are in place. RecomputeFadeVisibility reads
// the grid with the explored and visible flags, and UpdateRoomTimers runs the fades it starts.
// Adding, moving or removing an indicator only marks the layout dirty.
constexpr int cxFadeTicks = 15;
constexpr int cxSlideTicks = 15;

// Coordinates are compared with no tolerance, so callers must pass the very values the room was
// registered with. A null room or a NaN matches nothing.
bool IsAt(const AutomapPack* pRoom, float pX, float pY, float pZ)
{
    return pRoom && pRoom->mX == pX && pRoom->mY == pY && pRoom->mZ == pZ;
}

// Drops the fraction toward zero, so 2.7 gives 2 and -0.5 gives 0. Infinity, NaN and values
// outside the int range return false and leave rResult alone.
bool TruncToInt(float pValue, int& rResult)
{
    if (!std::isfinite(pValue)) return false;
    const double tValue = std::trunc(static_cast<double>(pValue));
    // Tested on the double before the cast, because converting an out-of-range value to int is
    // undefined.
    if (!(tValue >= -2147483648.0 && tValue <= 2147483647.0)) return false;
    rResult = static_cast<int>(tValue);
    return true;
}

bool HasLayerOfKind(const AutomapPack* pRoom, int pKindA, int pKindB)
{
    if (!pRoom) return false;
    for (int i = 0; i < pRoom->mTileLayerCount; i++) {
        if (pRoom->mTileLayers[i].mKind == pKindA || pRoom->mTileLayers[i].mKind == pKindB) return true;
    }
    return false;
}

// Shape by visible neighbours, indexed by N 1, E 2, S 4, W 8.
const int cxShapeByNeighbours[16] = {
    16, 13, 14, 8, 11, 9, 5, 4, 12, 7, 10, 3, 6, 2, 1, 0,
};

bool ShapeIn(const AutomapPack* pRoom, std::initializer_list<int> pShapes)
{
    if (!pRoom) return false;
    for (int tShape : pShapes) {
        if (pRoom->mShape == tShape) return true;
    }
    return false;
}
} // namespace

// A set bit means that neighbour is visible: 15, all four, gives 0, while 0 gives 16 and 1, north
// alone, gives 13. Higher bits are masked off to keep the index inside the table.
int AutomapShapeForNeighbours(int pMask)
{
    return cxShapeByNeighbours[pMask & 15];
}

// The room is listed under its name as cut by Initialize, and the list is given DeleteThis to
// release it. Positions are not compared, so two rooms may share one.
AutomapPack* TextLevel::RegisterAutomapRoom(const char* pName, float pX, float pY, float pZ)
{
    if (!pName) return nullptr;
    AutomapPack* nRoom = static_cast<AutomapPack*>(malloc(sizeof(AutomapPack)));
    if (!nRoom) {
        DebugManager::ForcePrint("TextLevel: Error, no memory for room %s.\n", pName);
        return nullptr;
    }
    nRoom->Initialize(pName);
    nRoom->mX = pX;
    nRoom->mY = pY;
    nRoom->mZ = pZ;
    mMap.mRooms->AddElementAsTail(nRoom->mName, nRoom, &AutomapPack::DeleteThis);
    return nRoom;
}

// Of several rooms at one position the earliest registered is returned, whereas the grid keeps the
// latest.
AutomapPack* TextLevel::GetFirstRoomAt(float pX, float pY, float pZ) const
{
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (IsAt(rRoom, pX, pY, pZ)) return rRoom;
    }
    return nullptr;
}

// Offsets are taken in long long so that far coordinates cannot overflow. Null stands alike for no
// grid, a position outside it and an empty cell.
AutomapPack* TextLevel::GetAutomapCell(int pX, int pY, int pZ) const
{
    if (!mMap.mAutomapGrid) return nullptr;
    const long long i = static_cast<long long>(pX) - mMap.mAutomapMinX;
    const long long j = static_cast<long long>(pY) - mMap.mAutomapMinY;
    const long long k = static_cast<long long>(pZ) - mMap.mAutomapMinZ;
    if (i < 0 || j < 0 || k < 0 || i >= mMap.mAutomapSizeX || j >= mMap.mAutomapSizeY || k >= mMap.mAutomapSizeZ) return nullptr;
    // Z varies fastest, then Y: with sizes 6, 4, 2 the offsets 1, 2, 1 give (1 * 4 + 2) * 2 + 1 =
    // 13. FinalizeWorld must write with the same formula.
    return mMap.mAutomapGrid[(i * mMap.mAutomapSizeY + j) * mMap.mAutomapSizeZ + k];
}

// Stores one link per pair and marks the matching exits on both rooms. Unknown names are ignored,
// and a pair already linked in either direction is skipped.
void TextLevel::RegisterRoomConnection(const char* pNameA, const char* pNameB)
{
    if (!pNameA || !pNameB) return;
    AutomapPack* rA = static_cast<AutomapPack*>(mMap.mRooms->GetElementByName(pNameA));
    AutomapPack* rB = static_cast<AutomapPack*>(mMap.mRooms->GetElementByName(pNameB));
    if (!rA || !rB) return;
    for (BirchLinkedListEntry* rEntry = mMap.mConnections->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AutomapPack* rLink = static_cast<const AutomapPack*>(rEntry->rData);
        if ((rLink->rRoomA == rA && rLink->rRoomB == rB) || (rLink->rRoomA == rB && rLink->rRoomB == rA)) return;
    }
    AutomapPack* nLink = static_cast<AutomapPack*>(malloc(sizeof(AutomapPack)));
    if (!nLink) return;
    nLink->Initialize("X");
    nLink->mX = rA->mX;
    nLink->mY = rA->mY;
    nLink->mZ = rA->mZ;
    nLink->mEndX = rB->mX;
    nLink->mEndY = rB->mY;
    nLink->rRoomA = rA;
    nLink->rRoomB = rB;
    mMap.mConnections->AddElementAsTail("X", nLink, &AutomapPack::DeleteThis);

    // Y grows to the south. From A at 0, 0 to B at 1, 1, A gets the south-east exit and B the
    // north-west one. Rooms with the same X and Y keep their link but gain no exit bit.
    uint16_t tA = 0, tB = 0;
    if (rA->mX < rB->mX) {
        if (rA->mY < rB->mY) { tA = AutomapPack::cxExitSE; tB = AutomapPack::cxExitNW; }
        else if (rA->mY > rB->mY) { tA = AutomapPack::cxExitNE; tB = AutomapPack::cxExitSW; }
        else { tA = AutomapPack::cxExitE; tB = AutomapPack::cxExitW; }
    } else if (rA->mX > rB->mX) {
        if (rA->mY < rB->mY) { tA = AutomapPack::cxExitSW; tB = AutomapPack::cxExitNE; }
        else if (rA->mY > rB->mY) { tA = AutomapPack::cxExitNW; tB = AutomapPack::cxExitSE; }
        else { tA = AutomapPack::cxExitW; tB = AutomapPack::cxExitE; }
    } else if (rA->mY < rB->mY) { tA = AutomapPack::cxExitS; tB = AutomapPack::cxExitN; }
    else if (rA->mY > rB->mY) { tA = AutomapPack::cxExitN; tB = AutomapPack::cxExitS; }
    rA->mExitMask |= tA;
    rB->mExitMask |= tB;
}

void TextLevel::SetRoomExplored(float pX, float pY, float pZ, bool pFlag)
{
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (!IsAt(rRoom, pX, pY, pZ)) continue;
        // Only the change to explored restarts the fade. UpdateRoomTimers advances the reveal
        // timer whether or not the room is explored, so without the reset it could already stand
        // at its end.
        if (pFlag && !rRoom->mIsExplored) {
            rRoom->mRevealTimer = 0;
            rRoom->mShape = 0;
            // Shape 0 counts as fully faded in and the previous shape as gone, so the next
            // RecomputeFadeVisibility starts from a settled state.
            rRoom->mShapeTimer = cxFadeTicks;
            rRoom->mCornerMask = 0;
            rRoom->mCornerTimer = cxFadeTicks;
            rRoom->mPrevShape = 0;
            rRoom->mPrevShapeTimer = 0;
            rRoom->mPrevCornerMask = 0;
            rRoom->mPrevCornerTimer = 0;
        }
        rRoom->mIsExplored = pFlag;
    }
}

void TextLevel::SetRoomVisible(float pX, float pY, float pZ, bool pFlag)
{
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (IsAt(rRoom, pX, pY, pZ)) rRoom->mIsVisible = pFlag;
    }
}

// Adds flags and never clears one: a false argument leaves its flag as it was. ClearRoomFlags
// resets all four.
void TextLevel::SetRoomFlags(float pX, float pY, float pZ, bool pFlag1, bool pFlag2, bool pFlag3, bool pFlag4)
{
    const bool tFlags[4] = { pFlag1, pFlag2, pFlag3, pFlag4 };
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (!IsAt(rRoom, pX, pY, pZ)) continue;
        for (int i = 0; i < 4; i++) {
            if (tFlags[i]) rRoom->mRoomFlags[i] = true;
        }
    }
}

void TextLevel::ClearRoomFlags(float pX, float pY, float pZ)
{
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (IsAt(rRoom, pX, pY, pZ)) memset(rRoom->mRoomFlags, 0, sizeof(rRoom->mRoomFlags));
    }
}

// Only the first room at the position gets the layer, and a 33rd one is dropped. Fields not set
// here stay zero from the room's Initialize, as the layer's own is not called.
void TextLevel::AddRoomTilemapLayer(float pX, float pY, float pZ, int pColumn, int pRow, int pKind, int pFlip)
{
    AutomapPack* rRoom = GetFirstRoomAt(pX, pY, pZ);
    if (!rRoom || rRoom->mTileLayerCount >= AutomapPack::cxMostTileLayers) return;
    AutomapPackTilemapLayer& rLayer = rRoom->mTileLayers[rRoom->mTileLayerCount++];
    rLayer.mColumn = pColumn;
    rLayer.mRow = pRow;
    rLayer.mKind = pKind;
    rLayer.mFlipFlags = static_cast<uint8_t>(pFlip);
}

// Doors are tile layers: kinds 4 and 5 on the south side, 6 and 7 on the east. pSecond picks the
// higher of the pair, so an east door becomes 7. Other kinds are untouched.
void TextLevel::SetDoorState(float pX, float pY, float pZ, bool pSouthSide, bool pSecond)
{
    AutomapPack* rRoom = GetFirstRoomAt(pX, pY, pZ);
    if (!rRoom) return;
    const int tFirst = pSouthSide ? 4 : 6;
    for (int i = 0; i < rRoom->mTileLayerCount; i++) {
        int& rKind = rRoom->mTileLayers[i].mKind;
        if (rKind == tFirst || rKind == tFirst + 1) rKind = pSecond ? tFirst + 1 : tFirst;
    }
}

// Takes effect only if the room already has a door layer on that side, so the layers must be added
// first.
void TextLevel::SetDoorIndicator(float pX, float pY, float pZ, bool pSouthSide, int pColumn, int pRow)
{
    AutomapPack* rRoom = GetFirstRoomAt(pX, pY, pZ);
    if (!rRoom) return;
    if (pSouthSide && HasLayerOfKind(rRoom, 4, 5)) {
        rRoom->mSouthIndicatorColumn = pColumn;
        rRoom->mSouthIndicatorRow = pRow;
    } else if (!pSouthSide && HasLayerOfKind(rRoom, 6, 7)) {
        rRoom->mEastIndicatorColumn = pColumn;
        rRoom->mEastIndicatorRow = pRow;
    }
}

namespace
{
// Rows count down from the top, where V is 1. For pU 0.25, pV 0.5, column 1 and row 0, left is
// 0.25, right 0.5, top 1 and bottom 0.5.
void SetTextureRect(float pU, float pV, int pColumn, int pRow, float& rLft, float& rTop, float& rRgt, float& rBot)
{
    rLft = pU * pColumn;
    rRgt = rLft + pU;
    rTop = 1.0f - pV * pRow;
    rBot = 1.0f - (pV * pRow + pV);
}
} // namespace

// An indicator whose name the room already holds keeps its tile and kind; ModifyTilemapIndicator
// changes those. The layout is marked dirty either way.
void TextLevel::RegisterTilemapIndicator(float pX, float pY, float pZ, const char* pName, int pColumn, int pRow, int pKind)
{
    if (!pName) return;
    AutomapPack* rRoom = GetFirstRoomAt(pX, pY, pZ);
    if (!rRoom) return;
    if (!rRoom->mIndicators->GetElementByName(pName)) {
        AutomapPackTilemapLayer* nIndicator = static_cast<AutomapPackTilemapLayer*>(malloc(sizeof(AutomapPackTilemapLayer)));
        if (nIndicator) {
            nIndicator->Initialize();
            nIndicator->mColumn = pColumn;
            nIndicator->mRow = pRow;
            nIndicator->mIndicatorKind = pKind;
            nIndicator->mIsNew = 1;
            SetTextureRect(mMap.mAutomapTileW / mMap.mAutomapTextureW, mMap.mAutomapTileH / mMap.mAutomapTextureH, pColumn, pRow,
                           nIndicator->mTexLft, nIndicator->mTexTop, nIndicator->mTexRgt, nIndicator->mTexBot);
            rRoom->mIndicators->AddElementAsTail(pName, nIndicator);
        }
    }
    mMap.mIndicatorLayoutDirty = true;
}

// The room's list owns the record and frees it on removal. A new layout is needed because the
// remaining indicators close up.
void TextLevel::UnregisterTilemapIndicator(float pX, float pY, float pZ, const char* pName)
{
    AutomapPack* rRoom = pName ? GetFirstRoomAt(pX, pY, pZ) : nullptr;
    if (!rRoom) return;
    rRoom->mIndicators->RemoveElementS(pName);
    mMap.mIndicatorLayoutDirty = true;
}

void TextLevel::UnregisterAllTilemapIndicators()
{
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<AutomapPack*>(rEntry->rData)->mIndicators->ClearList();
    }
    mMap.mIndicatorLayoutDirty = true;
}

// mIsNew is not raised, so an indicator already laid out slides to the place of its new kind,
// unless that kind is -2.
void TextLevel::ModifyTilemapIndicator(float pX, float pY, float pZ, const char* pName, int pColumn, int pRow, int pKind)
{
    AutomapPack* rRoom = pName ? GetFirstRoomAt(pX, pY, pZ) : nullptr;
    if (!rRoom) return;
    AutomapPackTilemapLayer* rIndicator = static_cast<AutomapPackTilemapLayer*>(rRoom->mIndicators->GetElementByName(pName));
    if (rIndicator) {
        rIndicator->mColumn = pColumn;
        rIndicator->mRow = pRow;
        rIndicator->mIndicatorKind = pKind;
        SetTextureRect(mMap.mAutomapTileW / mMap.mAutomapTextureW, mMap.mAutomapTileH / mMap.mAutomapTextureH, pColumn, pRow,
                       rIndicator->mTexLft, rIndicator->mTexTop, rIndicator->mTexRgt, rIndicator->mTexBot);
    }
    mMap.mIndicatorLayoutDirty = true;
}

// A negative column or row turns hostility off but keeps the last hostile tile, whose rectangle is
// simply computed again. Placement does not depend on hostility, so no new layout is requested.
void TextLevel::ModifyTilemapIndicatorHostility(float pX, float pY, float pZ, const char* pName, int pColumn, int pRow)
{
    AutomapPack* rRoom = pName ? GetFirstRoomAt(pX, pY, pZ) : nullptr;
    if (!rRoom) return;
    AutomapPackTilemapLayer* rIndicator = static_cast<AutomapPackTilemapLayer*>(rRoom->mIndicators->GetElementByName(pName));
    if (!rIndicator) return;
    if (pColumn < 0 || pRow < 0) {
        rIndicator->mIsHostile = false;
    } else {
        rIndicator->mIsHostile = true;
        rIndicator->mHostileColumn = pColumn;
        rIndicator->mHostileRow = pRow;
    }
    SetTextureRect(mMap.mAutomapTileW / mMap.mAutomapTextureW, mMap.mAutomapTileH / mMap.mAutomapTextureH,
                   rIndicator->mHostileColumn, rIndicator->mHostileRow, rIndicator->mHostileTexLft, rIndicator->mHostileTexTop,
                   rIndicator->mHostileTexRgt, rIndicator->mHostileTexBot);
}

// Hands the record from one room to another with its current position, so the next layout can
// slide it across. If there is no target room, or it already holds the name, the record is freed.
void TextLevel::MoveTilemapIndicator(float pX, float pY, float pZ, const char* pName, float pToX, float pToY, float pToZ)
{
    if (!pName) return;
    AutomapPack* rFrom = GetFirstRoomAt(pX, pY, pZ);
    if (!rFrom) return;
    BirchLinkedListEntry* rEntry = rFrom->mIndicators->GetWholeEntryByName(pName);
    if (!rEntry) return;
    AutomapPackTilemapLayer* rIndicator = static_cast<AutomapPackTilemapLayer*>(rEntry->rData);
    // Detached, not freed: the list would free it on removal.
    rFrom->mIndicators->SetDeallocation(false);
    rFrom->mIndicators->RemoveElementP(rIndicator);
    // Turned back on at once, or later removals from this room would leak their records.
    rFrom->mIndicators->SetDeallocation(true);
    // Raised before the early returns, since the room left behind needs a new layout even if the
    // indicator is freed.
    mMap.mIndicatorLayoutDirty = true;

    AutomapPack* rTo = GetFirstRoomAt(pToX, pToY, pToZ);
    if (!rTo) {
        free(rIndicator);
        return;
    }
    // Moving a kind 0 indicator also starts a map slide. Going from X 2 to X 3 gives an offset of
    // minus one tile width.
    if (rIndicator->mIndicatorKind == 0) {
        mMapSlideTimer = 0;
        mMapSlideDuration = cxSlideTicks;
        mMap.mMapSlideOffsetX = (pX - pToX) * mMap.mAutomapTileW;
        mMap.mMapSlideOffsetY = (pY - pToY) * mMap.mAutomapTileH;
    }
    if (rTo->mIndicators->GetElementByName(pName)) {
        free(rIndicator);
        return;
    }
    rTo->mIndicators->AddElementAsTail(pName, rIndicator);
}

// The animation must be registered first. Room lists do not own it, so rooms share one record,
// which UpdateMapAnimations advances through the main list.
void TextLevel::RegisterAnimationToRoom(float pX, float pY, float pZ, const char* pName)
{
    if (!pName) return;
    void* rAnimation = mMap.mTilesetAnimations->GetElementByName(pName);
    if (!rAnimation) return;
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (IsAt(rRoom, pX, pY, pZ)) rRoom->mAnimations->AddElementAsTail(pName, rAnimation);
    }
}

// Measures the extent of the rooms, builds the lookup grid over it, then derives the door edges.
// It has to run again to take in rooms or door layers added later. If no room has usable
// coordinates, it returns before touching the old grid.
void TextLevel::FinalizeWorld()
{
    long long tMinX = 0, tMinY = 0, tMinZ = 0, tMaxX = 0, tMaxY = 0, tMaxZ = 0;
    bool tAny = false;
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AutomapPack* rRoom = static_cast<const AutomapPack*>(rEntry->rData);
        int tX = 0, tY = 0, tZ = 0;
        if (!TruncToInt(rRoom->mX, tX) || !TruncToInt(rRoom->mY, tY) || !TruncToInt(rRoom->mZ, tZ)) continue;
        // The first usable room sets all six limits, so the starting zeros are not taken for a
        // position.
        if (!tAny || tX < tMinX) tMinX = tX;
        if (!tAny || tY < tMinY) tMinY = tY;
        if (!tAny || tZ < tMinZ) tMinZ = tZ;
        if (!tAny || tX > tMaxX) tMaxX = tX;
        if (!tAny || tY > tMaxY) tMaxY = tY;
        if (!tAny || tZ > tMaxZ) tMaxZ = tZ;
        tAny = true;
    }
    if (!tAny) return;
    mMap.FreeAutomapGrid();
    // X and Y get one spare cell on each side, Z none. Rooms from X 2 to 5 give a size of 6 and a
    // minimum of 1, so the room at 2 has index 1.
    const long long tSizeX = tMaxX - tMinX + 3;
    const long long tSizeY = tMaxY - tMinY + 3;
    const long long tSizeZ = tMaxZ - tMinZ + 1;
    const long long cxMost = TextLevelMapData::cxMostBuilderCells;
    // The tests stop at the first failure, so products are formed only from sizes already within
    // the limit. The last two keep the shifted minimum inside the int range.
    const bool tTooLarge = tSizeX > cxMost || tSizeY > cxMost || tSizeZ > cxMost || tSizeX * tSizeY > cxMost ||
                           tSizeX * tSizeY * tSizeZ > cxMost || tMinX - 1 < -2147483648LL || tMinY - 1 < -2147483648LL;
    AutomapPack** nGrid = tTooLarge ? nullptr : static_cast<AutomapPack**>(calloc(static_cast<size_t>(tSizeX * tSizeY * tSizeZ), sizeof(AutomapPack*)));
    if (!nGrid) {
        DebugManager::ForcePrint("TextLevel: Error, the automap of %lld x %lld x %lld cells could not be allocated.\n", tSizeX, tSizeY, tSizeZ);
        return;
    }
    mMap.mAutomapGrid = nGrid;
    mMap.mAutomapMinX = static_cast<int>(tMinX - 1);
    mMap.mAutomapMinY = static_cast<int>(tMinY - 1);
    mMap.mAutomapMinZ = static_cast<int>(tMinZ);
    mMap.mAutomapSizeX = static_cast<int>(tSizeX);
    mMap.mAutomapSizeY = static_cast<int>(tSizeY);
    mMap.mAutomapSizeZ = static_cast<int>(tSizeZ);
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        int tX = 0, tY = 0, tZ = 0;
        if (!TruncToInt(rRoom->mX, tX) || !TruncToInt(rRoom->mY, tY) || !TruncToInt(rRoom->mZ, tZ)) continue;
        const long long i = tX - mMap.mAutomapMinX, j = tY - mMap.mAutomapMinY, k = tZ - mMap.mAutomapMinZ;
        // Where several rooms fall into one cell, the last in the list stays.
        nGrid[(i * tSizeY + j) * tSizeZ + k] = rRoom;
    }
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        int tX = 0, tY = 0, tZ = 0;
        if (!TruncToInt(rRoom->mX, tX) || !TruncToInt(rRoom->mY, tY) || !TruncToInt(rRoom->mZ, tZ)) continue;
        int tEdges = 0;
        // Doors are stored only as south and east layers, so the north edge comes from the south
        // door of the room above and the west edge from the east door of the room to the left.
        // This needs a separate loop, as the grid must be filled first.
        if (HasLayerOfKind(GetAutomapCell(tX, tY - 1, tZ), 4, 5)) tEdges |= 1;
        if (HasLayerOfKind(GetAutomapCell(tX - 1, tY, tZ), 6, 7)) tEdges |= 8;
        if (HasLayerOfKind(rRoom, 4, 5)) tEdges |= 4;
        if (HasLayerOfKind(rRoom, 6, 7)) tEdges |= 2;
        rRoom->mDoorEdges = tEdges;
    }
}

// Works in two passes because corners depend on the neighbours' shapes, which must all be up to
// date first. Without a grid no neighbour is found, and a room that is explored and visible gets
// shape 16.
void TextLevel::RecomputeFadeVisibility()
{
    auto Neighbour = [this](const AutomapPack* pRoom, int pDX, int pDY) -> const AutomapPack* {
        int tX = 0, tY = 0, tZ = 0;
        if (!TruncToInt(pRoom->mX, tX) || !TruncToInt(pRoom->mY, tY) || !TruncToInt(pRoom->mZ, tZ)) return nullptr;
        const AutomapPack* rCell = GetAutomapCell(static_cast<int>(static_cast<long long>(tX) + pDX),
                                                  static_cast<int>(static_cast<long long>(tY) + pDY), tZ);
        return rCell && rCell->mIsVisible ? rCell : nullptr;
    };
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        const int tOldShape = rRoom->mShape;
        const uint8_t tOldCorners = rRoom->mCornerMask;
        if (!rRoom->mIsExplored || !rRoom->mIsVisible) {
            // 17 lies outside the table's 0 to 16 and marks a room that is unexplored or not
            // visible. None of the corner lists below contains it.
            rRoom->mShape = 17;
            rRoom->mCornerMask = 0;
            if (rRoom->mShape != tOldShape) {
                // The old shape fades out from where its fade-in stood: changed at 9 of 15, it has
                // 9 ticks left.
                rRoom->mPrevShapeTimer = rRoom->mShapeTimer;
                rRoom->mPrevShape = tOldShape;
                rRoom->mShapeTimer = 0;
            }
            if (rRoom->mCornerMask != tOldCorners) {
                rRoom->mPrevCornerTimer = rRoom->mCornerTimer;
                rRoom->mPrevCornerMask = tOldCorners;
                rRoom->mCornerTimer = 0;
            }
            continue;
        }
        // With visible rooms to the north and west the mask is 1 + 8 = 9, which gives shape 7.
        const int tMask = (Neighbour(rRoom, 0, -1) ? 1 : 0) | (Neighbour(rRoom, 1, 0) ? 2 : 0) | (Neighbour(rRoom, 0, 1) ? 4 : 0) |
                          (Neighbour(rRoom, -1, 0) ? 8 : 0);
        const int tShape = AutomapShapeForNeighbours(tMask);
        if (tShape != tOldShape) {
            rRoom->mPrevShapeTimer = rRoom->mShapeTimer;
            rRoom->mPrevShape = tOldShape;
            rRoom->mPrevCornerMask = rRoom->mCornerMask;
            rRoom->mShapeTimer = 0;
            rRoom->mShape = tShape;
        }
    }
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        const uint8_t tOldCorners = rRoom->mCornerMask;
        rRoom->mCornerMask = 0;
        const AutomapPack* rN = Neighbour(rRoom, 0, -1);
        const AutomapPack* rE = Neighbour(rRoom, 1, 0);
        const AutomapPack* rS = Neighbour(rRoom, 0, 1);
        const AutomapPack* rW = Neighbour(rRoom, -1, 0);
        // The shapes listed for the north room have south visible and west not; those for the west
        // room have east visible and north not. Together they mean both sides are visible but the
        // north-west diagonal is not. The next three lines turn the same test to north-east,
        // south-east and south-west, so a renumbered shape table needs new lists here.
        if (rN && rW && ShapeIn(rN, {4, 5, 9, 11}) && ShapeIn(rW, {1, 5, 10, 14})) rRoom->mCornerMask |= 1;
        if (rN && rE && ShapeIn(rN, {2, 6, 9, 11}) && ShapeIn(rE, {1, 6, 10, 12})) rRoom->mCornerMask |= 2;
        if (rS && rE && ShapeIn(rS, {2, 7, 9, 13}) && ShapeIn(rE, {3, 7, 10, 12})) rRoom->mCornerMask |= 4;
        if (rS && rW && ShapeIn(rS, {4, 8, 9, 13}) && ShapeIn(rW, {3, 8, 10, 14})) rRoom->mCornerMask |= 8;
        if (rRoom->mCornerMask != tOldCorners) {
            rRoom->mPrevCornerTimer = rRoom->mCornerTimer;
            rRoom->mPrevCornerMask = tOldCorners;
            rRoom->mCornerTimer = 0;
        }
    }
}

// A pLow of -1000 overrides pHigh, so both bounds become -1000.
void TextLevel::SetUnderRenderingZ(int pLow, int pHigh)
{
    mMap.mUnderRenderingLo = pLow;
    mMap.mUnderRenderingHi = pLow == -1000 ? -1000 : pHigh;
}

// Current timers climb to 15 while the previous ones fall to 0, so the old and new shapes fade at
// the same time.
void TextLevel::UpdateRoomTimers()
{
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (rRoom->mRevealTimer < cxFadeTicks) rRoom->mRevealTimer++;
        if (rRoom->mShapeTimer < cxFadeTicks) rRoom->mShapeTimer++;
        if (rRoom->mCornerTimer < cxFadeTicks) rRoom->mCornerTimer++;
        if (rRoom->mPrevShapeTimer > 0) rRoom->mPrevShapeTimer--;
        if (rRoom->mPrevCornerTimer > 0) rRoom->mPrevCornerTimer--;
    }
}
