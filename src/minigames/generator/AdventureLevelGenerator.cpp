// The generator's object, its grid and its script record; the stages live in the
// Layout, Placement and Textures files, the flood fill in the Flood file.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/math/KestrelPerlin.h"

#include <new>

// Owns the tile grid and the shared placement record, and gives the stages bounds-checked access
// to rooms and tiles. Width and height are non-zero only while a grid is held, so tile lookups
// answer null before SizeMap succeeds and after Reset. The record is static: constructing,
// resetting or resizing any generator empties it, while destroying one leaves it in place.
int AdventureLevelGenerator::xLastSeed = 0;
ALGScriptData AdventureLevelGenerator::xScriptData;
bool AdventureLevelGenerator::xIsScriptDataValid = false;
int AdventureLevelGenerator::xPathVis = -1;

AdventureLevelGenerator::AdventureLevelGenerator()
{
    mType = cxTypeCode;
    ChooseNoiseSource();
    mTextureData.Initialize();
    InitializeWallGrid();
    // A new generator always starts with empty placements.
    ReleaseScriptData();
    // Raised after the release above, so the first generator skips that release and a later one
    // clears what the previous floor left.
    xIsScriptDataValid = true;
}

AdventureLevelGenerator::~AdventureLevelGenerator() = default;

void AdventureLevelGenerator::ReleaseScriptData()
{
    if (!xIsScriptDataValid) return;
    xScriptData.Initialize();
}

void AdventureLevelGenerator::ChooseNoiseSource()
{
    // The noise object is shared, not owned. With null, NormalizeRoll gives 0 for every roll,
    // whatever the seed.
    rNoiseSource = Global::Shared()->gDisallowPerlinNoise ? nullptr : &KestrelPerlin::xgStatic;
}

void AdventureLevelGenerator::Reset()
{
    mRooms.clear();
    mTiles.reset();
    ReleaseScriptData();
    // The pass can restart at 0 only because the tiles are gone too; marks kept from a higher pass
    // would count as already reached.
    mFloodPass = 0;
    mStage = cxStageNone;
    mSeed = 0;
    ChooseNoiseSource();
    mWidth = 0;
    mHeight = 0;
    mViewOffsetX = 0.0f;
    mViewOffsetY = 0.0f;
}

void AdventureLevelGenerator::SizeMap(int pWidth, int pHeight)
{
    mTiles.reset();
    ReleaseScriptData();
    // Zeroed before the checks, so a refused or failed request leaves an empty floor and not the
    // old sizes without a grid.
    mWidth = 0;
    mHeight = 0;
    if (pWidth < cxSmallestSide || pHeight < cxSmallestSide) return;

    // The product is taken in 64 bits and bounded so no pair of sides can wrap the
    // count; the stages never ask for more than 90 x 90.
    const long long tCount = static_cast<long long>(pWidth) * static_cast<long long>(pHeight);
    ALGTile* nTiles = tCount <= 1000000 ? new (std::nothrow) ALGTile[static_cast<size_t>(tCount)] : nullptr;
    if (!nTiles) {
        DebugManager::ForcePrint("AdventureLevelGenerator: Unable to allocate a %i x %i floor.\n", pWidth, pHeight);
        return;
    }
    mTiles.reset(nTiles);
    mWidth = pWidth;
    mHeight = pHeight;
}

float AdventureLevelGenerator::NormalizeRoll(const KestrelPerlin* pNoise, float pX, float pY, float pChannel)
{
    if (!pNoise) return 0.0f;
    return pNoise->RollClamped(pX, pY, pChannel);
}

// The pointer leads into the room vector, so it is stale once stage 2 assigns the rooms or Reset
// clears them.
const ALGRoom* AdventureLevelGenerator::GetRoom(int pIndex) const
{
    if (pIndex < 0 || pIndex >= GetRoomCount()) return nullptr;
    return &mRooms[static_cast<size_t>(pIndex)];
}

ALGRoom* AdventureLevelGenerator::GetRoom(int pIndex)
{
    if (pIndex < 0 || pIndex >= GetRoomCount()) return nullptr;
    return &mRooms[static_cast<size_t>(pIndex)];
}

// With a height of 50, tile (2, 3) is entry 2 * 50 + 3 = 103.
ALGTile* AdventureLevelGenerator::GetTile(int pX, int pY)
{
    if (!IsInside(pX, pY)) return nullptr;
    return &mTiles[static_cast<size_t>(pX) * static_cast<size_t>(mHeight) + static_cast<size_t>(pY)];
}

const ALGTile* AdventureLevelGenerator::GetTile(int pX, int pY) const
{
    if (!IsInside(pX, pY)) return nullptr;
    return &mTiles[static_cast<size_t>(pX) * static_cast<size_t>(mHeight) + static_cast<size_t>(pY)];
}

bool AdventureLevelGenerator::IsFloorTile(int pX, int pY) const
{
    const ALGTile* rTile = GetTile(pX, pY);
    return rTile && rTile->IsFloor();
}

bool AdventureLevelGenerator::IsPitTile(int pX, int pY) const
{
    const ALGTile* rTile = GetTile(pX, pY);
    return rTile && rTile->IsPit();
}

// Outside the grid the floor, pit and wall tests are all false, so "not floor" does not imply wall
// or pit.
bool AdventureLevelGenerator::IsWallTile(int pX, int pY) const
{
    const ALGTile* rTile = GetTile(pX, pY);
    return rTile && rTile->IsWall();
}

