// Exits, staircases, triggers and invisibility zones tested against the leader each
// tick, and the arrival side of exits: placing the leader at an entry of a new map.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/InvisZonePackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/field/TriggerPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/HitDetection.h"
#include "core/math/ThreeDimensionReal.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "world/tilemaps/TileLayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <strings.h>

namespace {

struct LeaderBox
{
    float mLft, mTop, mRgt, mBot;
};

LeaderBox BoxOf(const TilemapActor* pActor)
{
    const float tX = pActor->GetWorldX();
    const float tY = pActor->GetWorldY();
    return { tX, tY, tX + 8.0f, tY + 8.0f };
}

bool FacesNorth(int pFacing)
{
    return pFacing == 0 || pFacing == 1 || pFacing == 7;
}

// The tile along an exit, which runs pLength pixels from pStart, that a position in tiles
// falls on, held to the tiles the exit covers. A party that crossed the far exit near its
// start would otherwise arrive a tile before this one begins when it does not start on a
// tile's edge: beside the exit's neighbour, in a wall or inside another exit.
float TileAlongExit(float pTile, float pStart, float pLength)
{
    const float T = TileLayer::cxSizePerTile;
    const float tFirst = floorf(pStart / T);
    const float tLast = std::max(tFirst, floorf((pStart + pLength - 1.0f) / T));
    const float tTile = truncf(pTile);
    if (!(tTile >= tFirst)) return tFirst;
    return tTile > tLast ? tLast : tTile;
}

// A staircase takes the leader whose box holds its centre, edges included.
bool BoxHoldsCentre(const LeaderBox& pBox, const ExitPackage& pExit)
{
    const float tCX = static_cast<float>(pExit.mX) + static_cast<float>(pExit.mW) * 0.5f;
    const float tCY = static_cast<float>(pExit.mY) + static_cast<float>(pExit.mH) * 0.5f;
    return tCX >= pBox.mLft && tCX <= pBox.mRgt && tCY >= pBox.mTop && tCY <= pBox.mBot;
}

} // namespace

void AdventureLevel::NoteArrivalStaircases(TilemapActor* pActor)
{
    mArrivalStaircases.clear();
    mArrivedOnStaircase = false;
    if (!pActor) return;
    const LeaderBox tBox = BoxOf(pActor);
    for (BirchLinkedListEntry* rEntry = mExitList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const auto* rExit = static_cast<ExitPackage*>(rEntry->rData);
        if (!rExit || !rExit->mIsStaircase || !rEntry->rName || !BoxHoldsCentre(tBox, *rExit)) continue;
        mArrivalStaircases.emplace_back(rEntry->rName);
        mArrivedOnStaircase = true;
    }
}

bool AdventureLevel::CheckActorAgainstExits(TilemapActor* pActor)
{
    if (!pActor) return false;
    const LeaderBox tBox = BoxOf(pActor);
    bool tStillOnStaircase = false;
    for (BirchLinkedListEntry* rEntry = mExitList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const auto* rExit = static_cast<ExitPackage*>(rEntry->rData);
        if (!rExit) continue;
        const float tX = static_cast<float>(rExit->mX);
        const float tY = static_cast<float>(rExit->mY);
        const float tW = static_cast<float>(rExit->mW);
        const float tH = static_cast<float>(rExit->mH);
        bool tHit = false;
        if (rExit->mIsStaircase) {
            tHit = BoxHoldsCentre(tBox, *rExit);
            // Only a staircase the party arrived on waits for it to step off; one beside it
            // that the leader steps onto meanwhile takes it.
            if (tHit && mArrivedOnStaircase && rEntry->rName &&
                std::find(mArrivalStaircases.begin(), mArrivalStaircases.end(), rEntry->rName) != mArrivalStaircases.end()) {
                tStillOnStaircase = true;
                continue;
            }
        } else {
            tHit = tBox.mLft > tX && tBox.mRgt < tX + tW && tBox.mTop > tY && tBox.mBot < tY + tH;
        }
        if (!tHit) continue;

        SetTransitionDestination(rExit->mMapDestination, rExit->mExitDestination);
        mArrivalFacing = pActor->GetFacing();
        if (tW >= tH && tW > 0.0f) mArrivalFraction = (tBox.mLft - tX) / tW;
        else if (tH > 0.0f) mArrivalFraction = (tBox.mTop - tY) / tH;
        else mArrivalFraction = 0.5f;
        mIsLeaving = true;
        mIsArriving = false;
        if (rExit->mIsStaircase) {
            if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("World|Stairs");
        }
        return true;
    }
    if (!tStillOnStaircase) {
        mArrivedOnStaircase = false;
        mArrivalStaircases.clear();
    }
    return false;
}

bool AdventureLevel::CheckActorAgainstTriggers(TilemapActor* pActor)
{
    if (!pActor || !mTriggerScript) return false;
    xTriggerHandledUpdate = false;
    const LeaderBox tBox = BoxOf(pActor);
    const std::string tScript = mTriggerScript;
    LuaManager* rLua = LuaManager::Fetch();
    // By slot, copying what the script needs first: the script may remove triggers
    // or replace the level.
    for (int i = 0; i < mTriggerList->GetListSize(); i++) {
        const auto* rTrigger = static_cast<TriggerPackage*>(mTriggerList->GetElementBySlot(i));
        if (!rTrigger) continue;
        const TwoDimensionReal& rDim = rTrigger->mDimensions;
        const std::string tName = rTrigger->mTriggerName;
        double tFull = -1.0;
        if (tBox.mLft >= rDim.mLft && tBox.mRgt <= rDim.mRgt && tBox.mTop >= rDim.mTop && tBox.mBot <= rDim.mBot) {
            tFull = 1.0;
        } else if (IsCollision2DReal(rDim, TruncateToPixel(tBox.mLft), TruncateToPixel(tBox.mTop),
                                     TruncateToPixel(tBox.mRgt), TruncateToPixel(tBox.mBot))) {
            tFull = 0.0;
        }
        if (tFull >= 0.0 && rLua) rLua->ExecuteLuaFile(tScript.c_str(), 2, "S", tName.c_str(), "N", tFull);
        if (xTriggerHandledUpdate || !IsStillActive()) break;
    }
    return xTriggerHandledUpdate;
}

void AdventureLevel::CheckActorAgainstInvisZones(TilemapActor* pActor)
{
    if (!pActor) return;
    const LeaderBox tBox = BoxOf(pActor);
    for (BirchLinkedListEntry* rEntry = mInvisZoneList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const auto* rZone = static_cast<InvisZonePackage*>(rEntry->rData);
        if (!rZone || !rZone->mIsActive) continue;
        if (IsCollision2DReal(rZone->mDimensions, TruncateToPixel(tBox.mLft), TruncateToPixel(tBox.mTop),
                              TruncateToPixel(tBox.mRgt), TruncateToPixel(tBox.mBot))) {
            xIsPlayerInInvisZone = true;
            return;
        }
    }
}

void AdventureLevel::RepositionActorToExit(const char* pName, int pFacing, float pFraction, TilemapActor* pActor)
{
    if (!pName || !pActor) return;
    const float T = TileLayer::cxSizePerTile;

    if (!strcasecmp(pName, "Savepoint")) {
        const auto* rSave = static_cast<SavePointPackage*>(mSavePointList->GetElementBySlot(0));
        if (!rSave) {
            pActor->SetPosition(mPlayerStartX, mPlayerStartY);
            return;
        }
        RepositionParty(pActor, static_cast<float>(rSave->mX) + 0.25f * T, static_cast<float>(rSave->mY) - 0.5f * T);
        pActor->SetFacing(pFacing);
        pActor->SetCollisionDepth(0);
        return;
    }

    if (const auto* rExit = static_cast<ExitPackage*>(mExitList->GetElementByName(pName))) {
        mArrivedOnStaircase = rExit->mIsStaircase;
        mArrivalStaircases.clear();
        pActor->SetCollisionDepth(rExit->mDepth);
        const float tX = static_cast<float>(rExit->mX);
        const float tY = static_cast<float>(rExit->mY);
        const float tW = static_cast<float>(rExit->mW);
        const float tH = static_cast<float>(rExit->mH);
        if (rExit->mIsStaircase) {
            pActor->SetPosition(tX / T, tY / T);
            // This staircase, and any other the leader now stands on, waits for it.
            NoteArrivalStaircases(pActor);
            if (std::find(mArrivalStaircases.begin(), mArrivalStaircases.end(), pName) == mArrivalStaircases.end()) {
                mArrivalStaircases.emplace_back(pName);
            }
            mArrivedOnStaircase = true;
        } else if (tW > tH) {
            // Above the exit arriving northward, below it southward. A party that walked
            // due east or west into the far exit came at it from neither side: it arrives
            // above, as from a climb, unless that lies off the map's top. Sent below, it
            // would stand a row past the end of stairs the exit lies beside, or off the
            // bottom of the map at an exit along that edge.
            const bool tSideways = pFacing == 2 || pFacing == 6;
            const bool tAbove = FacesNorth(pFacing) || (tSideways && tY - T >= 0.0f);
            const float tTileY = tAbove ? (tY - T) / T : (tY + T) / T;
            pActor->SetPosition(TileAlongExit((tX + tW * pFraction) / T - 0.25f, tX, tW), tTileY);
        } else {
            const bool tWest = pFacing == 5 || pFacing == 6 || pFacing == 7;
            const float tTileX = tWest ? (tX - T) / T : (tX + T) / T;
            pActor->SetPosition(tTileX, TileAlongExit((tY + tH * pFraction) / T - 8.0f / T, tY, tH));
        }
        return;
    }

    if (const auto* rDoor = static_cast<DoorPackage*>(mDoorList->GetElementByName(pName))) {
        mArrivedOnStaircase = false;
        mArrivalStaircases.clear();
        const float tDoorX = static_cast<float>(rDoor->mX);
        const float tDoorY = static_cast<float>(rDoor->mY);
        if (FacesNorth(pActor->GetFacing())) pActor->SetPosition(tDoorX / T, (tDoorY - 16.0f) / T);
        else pActor->SetPosition(tDoorX / T, (tDoorY + 16.0f) / T);
        pActor->SetCollisionDepth(rDoor->mDepth);
        return;
    }

    mArrivedOnStaircase = false;
    mArrivalStaircases.clear();
    pActor->SetPosition(mPlayerStartX, mPlayerStartY);
    pActor->SetCollisionDepth(0);
}

void AdventureLevel::SetTriggerScript(const char* pPath)
{
    if (pPath) ResetString(mTriggerScript, pPath);
    else {
        free(mTriggerScript);
        mTriggerScript = nullptr;
    }
}
