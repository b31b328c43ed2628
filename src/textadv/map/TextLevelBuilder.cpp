// The builder world: a temporary grid of the parsed rooms that the map-building
// script walks cell by cell, with exits worked out from each floor's wall and
// stair layers, and the queries that answer through the 80-character buffer.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "textadv/map/AutomapPack.h"
#include "textadv/map/TextLevZLevel.h"
#include "textadv/map/TextLevelBuilderPacks.h"
#include "world/tilemaps/TileLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// One side of a cell as the exit pass sees it: the layer that holds the side's tiles, the tile
// indexes that count there as a wall or a door, the step to the neighbour and the mask bit to set.
// A tile in neither list counts as open.
struct WallSide
{
    const char* mLayer;
    int mWalls[4];
    int mDoors[4];
    int mDeltaX;
    int mDeltaY;
    uint16_t mBit;
};

// North is a step of -1 in y, so rows grow southwards. The exit pass does not depend on the order
// of the rows, since each carries its own step and bit.
const WallSide cxWallSides[4] = {
    { "WallsN", { 61, 65, 69, 73 }, { 81, 85, 89, 83 }, 0, -1, AutomapPack::cxExitN },
    { "WallsE", { 62, 66, 70, 74 }, { 82, 86, 80, 84 }, 1, 0, AutomapPack::cxExitE },
    { "WallsS", { 63, 67, 71, 75 }, { 83, 87, 81, 85 }, 0, 1, AutomapPack::cxExitS },
    { "WallsW", { 60, 64, 68, 72 }, { 80, 84, 88, 82 }, -1, 0, AutomapPack::cxExitW },
};
// Both are tile indexes on the Floor4 layer. Floor numbers grow downwards here: stairs down lead
// to cell k + 1 and stairs up to k - 1.
constexpr int cxStairsDown = 49;
constexpr int cxStairsUp = 50;

int TileAt(const BirchLinkedList* pLayers, const char* pName, int pX, int pY)
{
    // A null list, or a floor without a layer of that name, reads as tile 0. That is in no wall or
    // door list and is neither stair tile, so a missing layer blocks nothing and adds no stairs.
    const TileLayer* rLayer = pLayers ? static_cast<const TileLayer*>(pLayers->GetElementByName(pName)) : nullptr;
    return rLayer ? rLayer->GetTileIndexAt(pX, pY) : 0;
}

// A float position as an int cell coordinate; false when it is not one.
bool TruncToInt(float pValue, int& rResult)
{
    if (!std::isfinite(pValue)) return false;
    // Truncation goes towards zero, so 3.9 gives 3 and -0.5 gives 0. The range is tested in double
    // before the cast, because casting a value that int cannot hold is undefined; 2147483648.0 is
    // refused.
    const double tValue = std::trunc(static_cast<double>(pValue));
    if (!(tValue >= -2147483648.0 && tValue <= 2147483647.0)) return false;
    rResult = static_cast<int>(tValue);
    return true;
}

// The extent of a range as a 64-bit count, so that far-apart rooms cannot overflow it.
long long SpanOf(int pLow, int pHigh)
{
    // Both ends count, hence the + 1: -2 to 5 gives 8. Untouched extents of 100 and -100 give
    // -199, which the caller takes as no map at all.
    return static_cast<long long>(pHigh) - static_cast<long long>(pLow) + 1;
}
} // namespace

bool TileMatchesInArray(int pTile, int pCount, const int* pTable)
{
    if (!pTable || pCount < 1) return false;
    for (int i = 0; i < pCount; i++) {
        if (pTable[i] == pTile) return true;
    }
    return false;
}

void TextLevel::DeallocateBuilderWorld()
{
    // This frees the array of pointers alone. The rooms belong to mRooms and stay, along with the
    // exit masks worked out for them.
    mMap.FreeBuilderGrid();
}

// Works in two passes: the first puts the rooms into their cells, the second derives their exits.
// They cannot be merged, because a room's exits depend on neighbours that may come later in the
// list.
void TextLevel::AssembleBuilderWorld()
{
    // The old grid goes first, so each early return below leaves no grid and GetBuilderPack then
    // finds no room anywhere.
    DeallocateBuilderWorld();
    const long long tSizeX = SpanOf(mMap.mLftExtent, mMap.mRgtExtent);
    const long long tSizeY = SpanOf(mMap.mTopExtent, mMap.mBotExtent);
    const long long tSizeZ = SpanOf(mMap.mZLoExtent, mMap.mZHiExtent);
    if (tSizeX < 1 || tSizeY < 1 || tSizeZ < 1) return;

    // The order of the tests prevents overflow. Once each size is at most 2^24, the product of two
    // is at most 2^48, and the third is multiplied in only after the first two have passed the
    // limit together.
    const bool tTooLarge = tSizeX > TextLevelMapData::cxMostBuilderCells || tSizeY > TextLevelMapData::cxMostBuilderCells ||
                           tSizeZ > TextLevelMapData::cxMostBuilderCells ||
                           tSizeX * tSizeY > TextLevelMapData::cxMostBuilderCells ||
                           tSizeX * tSizeY * tSizeZ > TextLevelMapData::cxMostBuilderCells;
    // calloc leaves the cells null, which is how an empty cell is told from a room. A size over
    // the limit takes the same error path as a failed allocation.
    AutomapPack** nGrid = tTooLarge ? nullptr : static_cast<AutomapPack**>(calloc(static_cast<size_t>(tSizeX * tSizeY * tSizeZ), sizeof(AutomapPack*)));
    if (!nGrid) {
        DebugManager::ForcePrint("TextLevel: Error, the builder world of %lld x %lld x %lld cells could not be allocated. No rooms were placed.\n",
                                 tSizeX, tSizeY, tSizeZ);
        return;
    }
    mMap.mBuilderGrid = nGrid;
    mMap.mBuilderSizeX = static_cast<int>(tSizeX);
    mMap.mBuilderSizeY = static_cast<int>(tSizeY);
    mMap.mBuilderSizeZ = static_cast<int>(tSizeZ);
    const int tSX = mMap.mBuilderSizeX;
    const int tSY = mMap.mBuilderSizeY;
    const int tSZ = mMap.mBuilderSizeZ;

    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (!rRoom) continue;
        int tX = 0, tY = 0, tZ = 0;
        // A position that fails here or at the two range checks below ends the placing. Rooms
        // placed before it stay in the grid and still get their exits.
        if (!TruncToInt(rRoom->mX, tX) || !TruncToInt(rRoom->mY, tY) || !TruncToInt(rRoom->mZ, tZ)) {
            DebugManager::ForcePrint("%s: Out of bounds, position is not a tile.\n", rRoom->mName);
            break;
        }
        // Cells count from the low extents: with a left extent of -5, a room at x = -3 lands in i
        // = 2. The subtraction is done in 64 bits so that distant values cannot wrap round into
        // range.
        const long long i = static_cast<long long>(tX) - mMap.mLftExtent;
        const long long j = static_cast<long long>(tY) - mMap.mTopExtent;
        const long long k = static_cast<long long>(tZ) - mMap.mZLoExtent;
        if (i < 0 || j < 0 || k < 0) {
            DebugManager::ForcePrint("%i - %i = %lli\n", tX, mMap.mLftExtent, i);
            DebugManager::ForcePrint("%s: Out of bounds %lli %lli %lli vs Zero.\n", rRoom->mName, i, j, k);
            break;
        }
        if (i >= tSX || j >= tSY || k >= tSZ) {
            DebugManager::ForcePrint("%s: Out of bounds %lli %lli %lli vs %i %i %i\n", rRoom->mName, i, j, k, tSX, tSY, tSZ);
            break;
        }
        // The floor varies fastest, then y, then x: with 4 rows and 2 floors, cell (1, 2, 1) is (1
        // * 4 + 2) * 2 + 1 = 13. When two rooms share a cell, the later one in the list replaces
        // the earlier.
        nGrid[(i * tSY + j) * tSZ + k] = rRoom;
    }

    // Positions outside the grid read as empty, so rooms on its rim need no special case when
    // their neighbours are looked up.
    auto Cell = [&](int i, int j, int k) -> AutomapPack* {
        if (i < 0 || j < 0 || k < 0 || i >= tSX || j >= tSY || k >= tSZ) return nullptr;
        return nGrid[(static_cast<long long>(i) * tSY + j) * tSZ + k];
    };
    for (int j = 0; j < tSY; j++) {
        for (int i = 0; i < tSX; i++) {
            for (int k = 0; k < tSZ; k++) {
                AutomapPack* rRoom = Cell(i, j, k);
                if (!rRoom) continue;
                int tFloorNumber = 0;
                if (!TruncToInt(rRoom->mZ, tFloorNumber)) continue;
                const TextLevZLevel* rFloor = GetZLevel(tFloorNumber);
                // A room whose floor is not found keeps whatever masks it had, because they are
                // cleared only after this test.
                if (!rFloor) continue;
                // Bits are only added below, so without this a second build would keep exits from
                // the first.
                rRoom->mExitMask = 0;
                rRoom->mOpenEdgeMask = 0;
                // Turns the grid cell into a tile position on the floor's layers: add 2, then take
                // off the floor's offset in units of 64. Cell i = 3 with an offset of 128 reads
                // column 3 + 2 - 2 = 3.
                const int tColumn = i + 2 - rFloor->mTileOffsetX / 64;
                const int tRow = j + 2 - rFloor->mTileOffsetY / 64;
                for (const WallSide& rSide : cxWallSides) {
                    // Without a room next door on the same floor there is neither an exit nor an
                    // open edge, whatever the tile is.
                    const AutomapPack* rNeighbour = Cell(i + rSide.mDeltaX, j + rSide.mDeltaY, k);
                    if (!rNeighbour) continue;
                    const int tTile = TileAt(rFloor->mTileLayers, rSide.mLayer, tColumn, tRow);
                    // A wall rules out both bits. Only this room's own tile is read; the
                    // neighbour's side is settled from its own tile when its turn comes.
                    if (TileMatchesInArray(tTile, 4, rSide.mWalls)) continue;
                    // This test precedes the door test, so an unenterable neighbour gives an open
                    // edge and no exit even across a door. Otherwise a door gives an exit without
                    // an open edge, and a bare side gives both.
                    if (rNeighbour->mIsUnenterable) {
                        rRoom->mOpenEdgeMask |= rSide.mBit;
                    } else if (TileMatchesInArray(tTile, 4, rSide.mDoors)) {
                        rRoom->mExitMask |= rSide.mBit;
                    } else {
                        rRoom->mExitMask |= rSide.mBit;
                        rRoom->mOpenEdgeMask |= rSide.mBit;
                    }
                }
                const int tStairs = TileAt(rFloor->mTileLayers, "Floor4", tColumn, tRow);
                // A vertical exit needs the stair tile here and an enterable room in the same
                // column one floor away. The cell has a single Floor4 tile, so a room gets at most
                // one of the two.
                const AutomapPack* rBelow = Cell(i, j, k + 1);
                if (rBelow && tStairs == cxStairsDown && !rBelow->mIsUnenterable) rRoom->mExitMask |= AutomapPack::cxExitDown;
                const AutomapPack* rAbove = Cell(i, j, k - 1);
                if (rAbove && tStairs == cxStairsUp && !rAbove->mIsUnenterable) rRoom->mExitMask |= AutomapPack::cxExitUp;
            }
        }
    }
}

// Finds the room at a map position, or null when there is no grid, the position lies outside it or
// the cell is empty. The room still belongs to mRooms, so the caller must not free it.
AutomapPack* TextLevel::GetBuilderPack(int pX, int pY, int pZ) const
{
    if (!mMap.mBuilderGrid) return nullptr;
    // The low extents must be those the grid was built with, since they turn positions into cells.
    // If one moves, lookups are shifted until the world is built again.
    const long long i = static_cast<long long>(pX) - mMap.mLftExtent;
    const long long j = static_cast<long long>(pY) - mMap.mTopExtent;
    const long long k = static_cast<long long>(pZ) - mMap.mZLoExtent;
    if (i < 0 || j < 0 || k < 0 || i >= mMap.mBuilderSizeX || j >= mMap.mBuilderSizeY || k >= mMap.mBuilderSizeZ) return nullptr;
    return mMap.mBuilderGrid[(i * mMap.mBuilderSizeY + j) * mMap.mBuilderSizeZ + k];
}

bool TextLevel::DoesBuilderRoomExist(int pX, int pY, int pZ) const
{
    return GetBuilderPack(pX, pY, pZ) != nullptr;
}

bool TextLevel::IsBuilderRoomUnenterable(int pX, int pY, int pZ) const
{
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    return rRoom && rRoom->mIsUnenterable;
}

bool TextLevel::IsBuilderRoomNoSee(int pX, int pY, int pZ) const
{
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    return rRoom && rRoom->mNoSeePlayer;
}

// Writes an empty string for a missing room, as does the identity query; most of the other text
// queries write "Null". All of them share one buffer, so an answer must be read before the next
// query.
void TextLevel::PopulateBuilderRoomName(int pX, int pY, int pZ)
{
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rRoom ? rRoom->mName : "");
}

void TextLevel::PopulateBuilderRoomIdentity(int pX, int pY, int pZ)
{
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rRoom ? rRoom->mIdentity : "");
}

void TextLevel::PopulateBuilderRoomConnectivity(int pX, int pY, int pZ)
{
    char* rBuffer = mMap.mBuilderBuffer;
    // Emptied before the lookup, so a missing room reads as no exits instead of leaving the
    // previous answer behind.
    rBuffer[0] = '\0';
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    if (!rRoom) return;
    const struct { uint16_t mBit; char mLetter; } cxLetters[6] = {
        { AutomapPack::cxExitN, 'N' }, { AutomapPack::cxExitE, 'E' }, { AutomapPack::cxExitS, 'S' },
        { AutomapPack::cxExitW, 'W' }, { AutomapPack::cxExitUp, 'U' }, { AutomapPack::cxExitDown, 'D' },
    };
    int tLength = 0;
    for (const auto& rLetter : cxLetters) {
        // The letters come out in table order whatever order the bits were set in: exits north,
        // south and down give "NSD". Six letters and the terminator fit the buffer easily.
        if (rRoom->mExitMask & rLetter.mBit) rBuffer[tLength++] = rLetter.mLetter;
    }
    rBuffer[tLength] = '\0';
}

void TextLevel::PopulateBuilderRoomOpenEdges(int pX, int pY, int pZ)
{
    char* rBuffer = mMap.mBuilderBuffer;
    rBuffer[0] = '\0';
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    if (!rRoom) return;
    const char cxLetters[4] = { 'N', 'E', 'S', 'W' };
    int tLength = 0;
    for (int i = 0; i < 4; i++) {
        // Bit i stands for letter i, so this relies on the N, E, S and W exit bits being the
        // lowest four in that order. Up and down are left out because the exit pass sets no open
        // edge for them.
        if (rRoom->mOpenEdgeMask & (1 << i)) rBuffer[tLength++] = cxLetters[i];
    }
    rBuffer[tLength] = '\0';
}

// Searches the parsed door list by position, so it needs no builder grid but must run before the
// temporary data is purged.
void TextLevel::PopulateBuilderRoomDoor(int pX, int pY, int pZ, int pSlot)
{
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, "Null");
    int tRemaining = pSlot;
    for (BirchLinkedListEntry* rEntry = mMap.mDoors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const TextLevelDoorPack* rDoor = static_cast<const TextLevelDoorPack*>(rEntry->rData);
        if (!rDoor || rDoor->mX != pX || rDoor->mY != pY || rDoor->mZ != pZ) continue;
        // Only doors at this position use up a slot: slot 0 takes the first match, slot 1 skips
        // one and takes the second. When the matches run out, "Null" stands, which lets a script
        // count upwards until it sees it.
        tRemaining--;
        if (tRemaining < 0) {
            // The direction, the bar, at most 77 characters of state and the terminator make
            // exactly 80. North with the state "C x" gives "N|C x".
            snprintf(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, "%c|%.77s", rDoor->mDirection, rDoor->mState);
            return;
        }
    }
}

void TextLevel::PopulateBuilderRoomAnimation(int pX, int pY, int pZ, int pSlot)
{
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, "Null");
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    if (!rRoom || pSlot < 0) return;
    const char* rName = rRoom->mAnimations->GetNameOfElementBySlot(pSlot);
    if (rName) CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rName);
}

void TextLevel::PopulateBuilderRoomAudio(int pX, int pY, int pZ)
{
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, "Null");
    for (BirchLinkedListEntry* rEntry = mMap.mRoomSounds->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const TextLevelAudioPack* rSound = static_cast<const TextLevelAudioPack*>(rEntry->rData);
        // The search goes on after a match, so with several sounds at one position the last in the
        // list is the answer.
        if (rSound && rSound->mX == pX && rSound->mY == pY && rSound->mZ == pZ) {
            CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rSound->mSound);
        }
    }
}

void TextLevel::PopulateBuilderRoomStrangerGroup(int pX, int pY, int pZ)
{
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rRoom ? rRoom->mStrangerGroup : "Null");
}

void TextLevel::PopulateBuilderPatrolIdentity(int pSlot)
{
    const TextLevelPatrolDataPack* rPath = pSlot < 0 ? nullptr : static_cast<const TextLevelPatrolDataPack*>(mMap.mPatrols->GetElementBySlot(pSlot));
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rPath ? rPath->mEnemyIdentity : "Null");
}

void TextLevel::PopulateBuilderPatrolEnemyType(int pSlot)
{
    const TextLevelPatrolDataPack* rPath = pSlot < 0 ? nullptr : static_cast<const TextLevelPatrolDataPack*>(mMap.mPatrols->GetElementBySlot(pSlot));
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rPath ? rPath->mEnemyType : "Null");
}

void TextLevel::PopulateBuilderPatrolLocation(int pSlot, int pNode)
{
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, "Null");
    const TextLevelPatrolDataPack* rPath = pSlot < 0 ? nullptr : static_cast<const TextLevelPatrolDataPack*>(mMap.mPatrols->GetElementBySlot(pSlot));
    // The node must lie within both the path's own count and the fixed array, so a count above 100
    // cannot lead to a read past its end.
    if (!rPath || pNode < 0 || pNode >= rPath->mNodeCount || pNode >= TextLevelPatrolDataPack::cxMostNodes) return;
    const int* rNode = rPath->mNodes[pNode];
    snprintf(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, "_%ix%ix%i", rNode[0], rNode[1], rNode[2]);
    // An unfilled coordinate only brings a warning. The text has already been written and goes out
    // with -10000 in it, while a node at 3, 4, 1 gives "_3x4x1".
    if (rNode[0] == TextLevelPatrolDataPack::cxUnfilled || rNode[1] == TextLevelPatrolDataPack::cxUnfilled ||
        rNode[2] == TextLevelPatrolDataPack::cxUnfilled) {
        DebugManager::ForcePrint("Warning, path %s node %i has unfilled data.\n", rPath->mEnemyIdentity, pNode);
    }
}

void TextLevel::PopulateBuilderLocationName(int pSlot)
{
    const TextLevelLocationPack* rLocation = pSlot < 0 ? nullptr : static_cast<const TextLevelLocationPack*>(mMap.mLocations->GetElementBySlot(pSlot));
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rLocation ? rLocation->mName : "Null");
}

void TextLevel::PopulateBuilderLocationRoom(int pSlot)
{
    const TextLevelLocationPack* rLocation = pSlot < 0 ? nullptr : static_cast<const TextLevelLocationPack*>(mMap.mLocations->GetElementBySlot(pSlot));
    // Unlike the location's name, this answer needs the builder grid as well as the list. It is
    // "Null" for a bad slot and also for a location whose cell holds no room.
    const AutomapPack* rRoom = rLocation ? GetBuilderPack(rLocation->mX, rLocation->mY, rLocation->mZ) : nullptr;
    CopyCut(mMap.mBuilderBuffer, TextLevelMapData::cxBufferLen, rRoom ? rRoom->mName : "Null");
}

int TextLevel::GetBuilderVisOverrideAt(int pX, int pY, int pZ, int pSide) const
{
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    // Sides are numbered 0, 2, 4 and 6 and map to entries 0 to 3, so side 4 reads entry 2. Odd or
    // outlying sides give 0, as a missing room does.
    if (!rRoom || pSide < 0 || pSide > 6 || pSide % 2) return 0;
    return rRoom->mVisOverride[pSide / 2];
}

int TextLevel::GetBuilderVisDown(int pX, int pY, int pZ) const
{
    const AutomapPack* rRoom = GetBuilderPack(pX, pY, pZ);
    return rRoom ? rRoom->mVisDown : 0;
}
