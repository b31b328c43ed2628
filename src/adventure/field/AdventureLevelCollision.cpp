// Where things may stand on an adventure map: tile shapes, map objects and actors as
// obstacles, layer-changing zones, straight-line tests, and the ray collision engines
// that clip the drawn view cones, with the "RCE" lumps that cache them in the map archive.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/ClimbablePackage.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/InflectionPackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/lumps/BirchLumpManager.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/TileLayer.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// The largest float below 2^31: values of this size or more do not fit an int.
constexpr float cxIntLimit = 2147483520.0f;

// Pixels per tile.
float TileSize()
{
    return TileLayer::cxSizePerTile;
}

// Truncates a pixel divided by the tile size toward zero; false for values that are not
// finite or whose tile index would not fit an int, which lie off the map.
bool ToTileIndex(float pPixel, int& rTile)
{
    const float tTile = pPixel / TileSize();
    if (!(tTile > -cxIntLimit && tTile < cxIntLimit)) return false;
    rTile = static_cast<int>(tTile);
    return true;
}

// The tile column or row of a record's pixel coordinate, truncated toward zero; a
// value no tile has when it cannot be computed.
int TileOf(int pPixel)
{
    int tTile = 0;
    return ToTileIndex(static_cast<float>(pPixel), tTile) ? tTile : INT_MIN;
}

// Only a record placed on a tile corner lands on a whole tile, and then blocks that tile.
bool IsOnCornerOf(int pPixelX, int pPixelY, int pTileX, int pTileY)
{
    return static_cast<float>(pPixelX) / TileSize() == static_cast<float>(pTileX) &&
           static_cast<float>(pPixelY) / TileSize() == static_cast<float>(pTileY);
}

// Whether a zone [x, x + w] x [y, y + h], edges included, holds the point.
bool ZoneHolds(int pX, int pY, int pW, int pH, float pPointX, float pPointY)
{
    return pPointX >= static_cast<float>(pX) && pPointX <= static_cast<float>(pX) + static_cast<float>(pW) &&
           pPointY >= static_cast<float>(pY) && pPointY <= static_cast<float>(pY) + static_cast<float>(pH);
}

template <typename Record, typename Visit>
bool AnyOf(const BirchLinkedList* pList, Visit pVisit)
{
    for (BirchLinkedListEntry* rEntry = pList ? pList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const Record* rRecord = static_cast<const Record*>(rEntry->rData);
        if (rRecord && pVisit(*rRecord)) return true;
    }
    return false;
}

// Truncates a pixel toward zero; false when it is not finite or does not fit an int.
bool ToPixel(float pPixel, int& rPixel)
{
    if (!(pPixel > -cxIntLimit && pPixel < cxIntLimit)) return false;
    rPixel = static_cast<int>(pPixel);
    return true;
}
}

bool AdventureLevel::GetClipAt(float pX, float pY, float pZ)
{
    return GetClipAt(pX, pY, pZ, 0);
}

bool AdventureLevel::GetClipAt(float pX, float pY, float pZ, int pLayer)
{
    return GetEntityClipAt(pX, pY, pZ) || IsWallAt(pX, pY, pLayer);
}

bool AdventureLevel::IsWallAt(float pX, float pY, int pLayer)
{
    if (pLayer < 0 || pLayer >= mCollisionDepthsTotal || !mCollisionPacks) return true;

    int tTileX = 0;
    int tTileY = 0;
    if (!ToTileIndex(pX, tTileX) || !ToTileIndex(pY, tTileY)) return true;
    const CollisionPack& rPack = mCollisionPacks[pLayer];
    if (tTileX < 0 || tTileY < 0 || tTileX >= rPack.mWidth || tTileY >= rPack.mHeight || !rPack.mClipGrid) return true;

    const uint8_t tValue = rPack.mClipGrid[tTileX][tTileY];
    if (tValue == 0) return false;
    if (tValue == 1) return true;
    // The remainder keeps the coordinate's sign: -5.0 is offset -5 in tile 0.
    int tOffsetX = static_cast<int>(fmodf(pX, TileSize()));
    int tOffsetY = static_cast<int>(fmodf(pY, TileSize()));
    return IsClippedWithin(tValue, tOffsetX, tOffsetY);
}

bool AdventureLevel::IsClippedWithin(uint8_t pValue, int& rOffsetX, int& rOffsetY)
{
    const int tSize = static_cast<int>(TileLayer::cxSizePerTile);
    const int tHalf = static_cast<int>(0.5f * TileLayer::cxSizePerTile);
    const int tX = rOffsetX;
    const int tY = rOffsetY;
    switch (pValue) {
    case 0: return false;
    case 1: return true;
    case 4: return tX < tHalf || tY < tHalf;
    case 5: return tY < tHalf;
    case 6: return tX >= tHalf || tY < tHalf;
    case 7:
    case 18: return tX + tY >= tSize - 1 && tX + tY <= tSize + 1;
    case 8:
    case 17: return std::abs(tX - tY) < 2;
    case 9: return tX + tY >= tSize;
    case 10: return tY >= tX;
    case 14: return tX < tHalf;
    case 15: return tX < 3 || tX > 13;
    case 16: return tX >= tHalf;
    case 19: return tY < tX;
    case 20: return tX + tY < tSize;
    case 24: return tX < tHalf || tY >= tHalf;
    case 25: return tY >= tHalf;
    case 26: return tX >= tHalf || tY >= tHalf;
    case 27: return tX < 3;
    case 28: return tX >= tSize - 3;
    case 29: return tX < tHalf && tY < tHalf;
    case 30: return tX >= tHalf && tY < tHalf;
    case 39: return tX < tHalf && tY >= tHalf;
    case 40: return tX >= tHalf && tY >= tHalf;
    default: return true;
    }
}

bool AdventureLevel::GetEntityClipAt(float pX, float pY, float /*pZ*/)
{
    int tTileX = 0;
    int tTileY = 0;
    int tPixelX = 0;
    int tPixelY = 0;
    // Nothing stands off the map; the grid test blocks such points itself.
    if (!ToTileIndex(pX, tTileX) || !ToTileIndex(pY, tTileY) || !ToPixel(pX, tPixelX) || !ToPixel(pY, tPixelY)) return false;

    const bool tDoorBlocks = AnyOf<DoorPackage>(mDoorList, [&](const DoorPackage& rDoor) {
        if (rDoor.mIsOpened || TileOf(rDoor.mY) != tTileY) return false;
        const int tDoorX = TileOf(rDoor.mX);
        return tTileX == tDoorX || (rDoor.mIsWide && tTileX == tDoorX + 1);
    });
    if (tDoorBlocks) return true;
    auto tChestBlocks = [&](const DoorPackage& rChest) { return TileOf(rChest.mX) == tTileX && TileOf(rChest.mY) == tTileY; };
    if (AnyOf<DoorPackage>(mChestList, tChestBlocks) || AnyOf<DoorPackage>(mFakeChestList, tChestBlocks)) return true;

    // Positions and collision flags are read live: actors move between probes.
    for (const TilemapActor* rActor : GetClipActors()) {
        if (rActor->IsPositionClipped(tPixelX, tPixelY)) return true;
    }

    if (AnyOf<SavePointPackage>(mSavePointList,
                                [&](const SavePointPackage& rSave) { return IsOnCornerOf(rSave.mX, rSave.mY, tTileX, tTileY); }))
        return true;
    return AnyOf<ClimbablePackage>(mClimbableList, [&](const ClimbablePackage& rClimbable) {
        return !rClimbable.mIsActive && IsOnCornerOf(rClimbable.mX, rClimbable.mY, tTileX, tTileY);
    });
}

const std::vector<TilemapActor*>& AdventureLevel::GetClipActors()
{
    EntityManager* rEntities = EntityManager::Fetch();
    const BirchLinkedList* rRegistry = rEntities ? rEntities->GetEntityList() : nullptr;
    if (!rRegistry) {
        mClipActors.clear();
        rClipActorsSource = nullptr;
        return mClipActors;
    }
    if (rRegistry == rClipActorsSource && rRegistry->GetChangeStamp() == mClipActorsStamp) return mClipActors;
    mClipActors.clear();
    for (BirchLinkedListEntry* rEntry = rRegistry->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        RootEntity* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (rEntity && rEntity->IsOfType(TilemapActor::cxTypeCode)) mClipActors.push_back(static_cast<TilemapActor*>(rEntity));
    }
    rClipActorsSource = rRegistry;
    mClipActorsStamp = rRegistry->GetChangeStamp();
    return mClipActors;
}

bool AdventureLevel::GetWanderClipAt(float pX, float pY)
{
    int tPixelX = 0;
    int tPixelY = 0;
    if (ToPixel(pX, tPixelX) && ToPixel(pY, tPixelY)) {
        const TilemapActor* rPlayer = LocatePlayerActor();
        if (rPlayer && rPlayer->IsPositionClippedOverride(tPixelX, tPixelY)) return true;
    }
    return AnyOf<ExitPackage>(mExitList, [&](const ExitPackage& rExit) { return ZoneHolds(rExit.mX, rExit.mY, rExit.mW, rExit.mH, pX, pY); });
}

bool AdventureLevel::IsLineClipped(float pX1, float pY1, float pX2, float pY2, int pLayer)
{
    if (!std::isfinite(pX1) || !std::isfinite(pY1) || !std::isfinite(pX2) || !std::isfinite(pY2)) return true;
    const float tDistance = sqrtf((pX2 - pX1) * (pX2 - pX1) + (pY2 - pY1) * (pY2 - pY1));
    if (tDistance < 2.0f) return false;
    const float tStepX = (pX2 - pX1) / tDistance;
    const float tStepY = (pY2 - pY1) / tDistance;
    float tX = pX1;
    float tY = pY1;
    // A walk that leaves the map is blocked there, so a far end point ends it early.
    for (float tTravelled = 0.0f; tDistance > tTravelled; tTravelled += 1.0f) {
        if (GetClipAt(tX, tY, 0.0f, pLayer)) return true;
        tX += tStepX;
        tY += tStepY;
    }
    return false;
}

RayCollisionEngine* AdventureLevel::GetRayCollisionEngine(int pLayer) const
{
    if (pLayer < 0 || pLayer >= static_cast<int>(mRayCollisionEngines.size())) return nullptr;
    return mRayCollisionEngines[pLayer].get();
}

void AdventureLevel::GetLineCollision(int pLayer, float pX1, float pY1, float pX2, float pY2, float& sOutX, float& sOutY)
{
    sOutX = pX2;
    sOutY = pY2;
    RayCollisionEngine* rEngine = GetRayCollisionEngine(pLayer);
    if (rEngine) rEngine->GetShortestIntercept(pX1, pY1, pX2, pY2, sOutX, sOutY);
}

void AdventureLevel::ClipSightRay(int pLayer, float pX1, float pY1, float pX2, float pY2, float& sOutX, float& sOutY)
{
    GetLineCollision(pLayer, pX1, pY1, pX2, pY2, sOutX, sOutY);
    if (!std::isfinite(pX1) || !std::isfinite(pY1) || !std::isfinite(sOutX) || !std::isfinite(sOutY)) {
        sOutX = pX1;
        sOutY = pY1;
        return;
    }
    // The wall outline does not bound the map's edge, nor every wall of the grid: the
    // ray also walks the tiles half a pixel at a time, so that it cannot slip between two
    // walls meeting at a corner, and ends on the last free point. A way off the map (a
    // gap or a staircase in the wall) ends the sight as the wall around it does: the
    // stairs lead down out of view. The way off is the tiles an exit covers whole; where
    // it reaches part way into the tiles around them, that is room for the leader's box
    // to fit inside it, over the ground beside the stairs, which stays in view.
    const float T = TileLayer::cxSizePerTile;
    const auto IsWayOff = [&](float pX, float pY) {
        if (!mExitList) return false;
        for (BirchLinkedListEntry* rEntry = mExitList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ExitPackage* rExit = static_cast<const ExitPackage*>(rEntry->rData);
            if (!rExit) continue;
            const float tLft = ceilf(static_cast<float>(rExit->mX) / T) * T;
            const float tTop = ceilf(static_cast<float>(rExit->mY) / T) * T;
            const float tRgt = floorf(static_cast<float>(rExit->mX + rExit->mW) / T) * T;
            const float tBot = floorf(static_cast<float>(rExit->mY + rExit->mH) / T) * T;
            if (pX >= tLft && pY >= tTop && pX < tRgt && pY < tBot) return true;
        }
        return false;
    };
    const float tDistance = sqrtf((sOutX - pX1) * (sOutX - pX1) + (sOutY - pY1) * (sOutY - pY1));
    if (tDistance < 0.5f) return;
    const float tStepX = (sOutX - pX1) / tDistance;
    const float tStepY = (sOutY - pY1) / tDistance;
    float tFreeX = pX1;
    float tFreeY = pY1;
    for (float tTravelled = 0.0f; tTravelled <= tDistance; tTravelled += 0.5f) {
        const float tX = pX1 + tStepX * tTravelled;
        const float tY = pY1 + tStepY * tTravelled;
        if (tX < 0.0f || tY < 0.0f || IsWallAt(tX, tY, pLayer) || IsWayOff(tX, tY)) {
            sOutX = tFreeX;
            sOutY = tFreeY;
            return;
        }
        tFreeX = tX;
        tFreeY = tY;
    }
}

int AdventureLevel::GetEffectiveDepth(float pX, float pY)
{
    // The upper half of a zone belongs to its upper layer: ramps and ladders lead up northwards.
    int tDepth = -1;
    auto tDecide = [&](int pZoneX, int pZoneY, int pZoneW, int pZoneH, int pLower, int pUpper) {
        if (!ZoneHolds(pZoneX, pZoneY, pZoneW, pZoneH, pX, pY)) return false;
        tDepth = pY <= static_cast<float>(pZoneY) + static_cast<float>(pZoneH) * 0.5f ? pUpper : pLower;
        return true;
    };
    if (AnyOf<InflectionPackage>(mInflectionList, [&](const InflectionPackage& rZone) {
            return tDecide(rZone.mX, rZone.mY, rZone.mW, rZone.mH, rZone.mLowerDepth, rZone.mUpperDepth);
        }))
        return tDepth;
    AnyOf<ClimbablePackage>(mClimbableList, [&](const ClimbablePackage& rZone) {
        return tDecide(rZone.mX, rZone.mY, rZone.mW, rZone.mH, rZone.mLowerDepth, rZone.mUpperDepth);
    });
    return tDepth;
}

bool AdventureLevel::IsInClimbableZone(float pX, float pY)
{
    return AnyOf<ClimbablePackage>(mClimbableList, [&](const ClimbablePackage& rZone) {
        return ZoneHolds(rZone.mX, rZone.mY, rZone.mW, rZone.mH, pX, pY);
    });
}

void AdventureLevel::SetCollision(int pTileX, int pTileY, int pLayer, int pValue)
{
    if (pLayer < 0 || pLayer >= mCollisionDepthsTotal || !mCollisionPacks) return;
    CollisionPack& rPack = mCollisionPacks[pLayer];
    if (pTileX < 0 || pTileY < 0 || pTileX >= rPack.mWidth || pTileY >= rPack.mHeight || !rPack.mClipGrid) return;
    rPack.mClipGrid[pTileX][pTileY] = static_cast<uint8_t>(pValue);
}

void AdventureLevel::CompileAfterParse()
{
    mRayCollisionEngines.clear();
    BirchLumpManager* rArchive = GetParsingArchive();
    const char* rPath = rArchive && rArchive->GetOpenPath() ? rArchive->GetOpenPath() : "the map archive";
    bool tBuiltAny = false;

    for (int k = 0; k < mCollisionDepthsTotal; k++) {
        char tLumpName[32];
        snprintf(tLumpName, sizeof(tLumpName), "RCE%02i", k);
        mRayCollisionEngines.push_back(std::make_unique<RayCollisionEngine>());
        RayCollisionEngine* rEngine = mRayCollisionEngines.back().get();

        const bool tHasLump = rArchive && rArchive->IsFileOpen() && rArchive->DoesLumpExist(tLumpName);
        if (tHasLump) {
            bool tRead = false;
            if (!rArchive->StandardSeek(tLumpName, RayCollisionEngine::cxLumpType)) {
                DebugManager::ForcePrint("AdventureLevel: Error, lump %s of %s is not of type %s.\n", tLumpName, rPath,
                                         RayCollisionEngine::cxLumpType);
            } else {
                char tSource[512];
                snprintf(tSource, sizeof(tSource), "lump %s of %s", tLumpName, rPath);
                tRead = rEngine->ReadFromFile(rArchive->GetVirtualFile(), rArchive->GetBytesLeftInLump(), tSource);
            }
            if (tRead) continue;
            // The stored lump stays as it is; only a missing one is written back.
            DebugManager::ForcePrint("AdventureLevel: collision layer %i of %s is built from its grid instead.\n", k, rPath);
            rEngine->BuildWith(mCollisionPacks[k]);
            continue;
        }

        rEngine->BuildWith(mCollisionPacks[k]);
        if (!rArchive || !rArchive->IsFileOpen()) continue;
        uint32_t tLength = 0;
        uint8_t* tData = rEngine->CreateDataBuffer(tLength);
        RootLump* tLump = tData ? BirchLumpManager::CreateLump(tLumpName) : nullptr;
        if (!tLump) {
            free(tData);
            continue;
        }
        tLump->mOwnsData = true;
        tLump->mData = tData;
        tLump->mLength = tLength;
        rArchive->RegisterLump(tLump);
        tBuiltAny = true;
    }

    if (tBuiltAny) {
        rArchive->MergeLumps();
        // Written through a temporary file: an archive that cannot be written stays as
        // it was and the next load builds again.
        char* tPath = nullptr;
        ResetString(tPath, rArchive->GetOpenPath());
        rArchive->Write(tPath);
        free(tPath);
    }

    // Each door's four edges, in every layer, under names made from its place in the
    // door list now; the door keeps that slot, so removing an earlier door later does
    // not make the doors after it switch another door's edges.
    int tSlot = 0;
    for (BirchLinkedListEntry* rEntry = mDoorList ? mDoorList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext, tSlot++) {
        DoorPackage* rDoor = static_cast<DoorPackage*>(rEntry->rData);
        if (!rDoor) continue;
        rDoor->mLineSlot = tSlot;
        const float tLeft = static_cast<float>(rDoor->mX);
        const float tTop = static_cast<float>(rDoor->mY);
        const float tRight = tLeft + TileSize() * (rDoor->mIsWide ? 2.0f : 1.0f);
        const float tBottom = tTop + TileSize();
        const float tEdges[4][4] = { { tLeft, tTop, tRight, tTop },
                                     { tLeft, tBottom, tRight, tBottom },
                                     { tLeft, tTop, tLeft, tBottom },
                                     { tRight, tTop, tRight, tBottom } };
        for (int tSide = 0; tSide < 4; tSide++) {
            char tName[32];
            GetDoorLineName(tName, sizeof(tName), tSlot, tSide);
            for (auto& rEngine : mRayCollisionEngines) {
                rEngine->RegisterVariableLine(tName, tEdges[tSide][0], tEdges[tSide][1], tEdges[tSide][2], tEdges[tSide][3]);
            }
        }
    }
}
