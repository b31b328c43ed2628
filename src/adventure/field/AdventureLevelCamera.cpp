// The adventure level's camera: it follows the player's actor inside the map, snaps
// or slides pixel by pixel up to its ideal place, stops short of camera zones, and
// obeys the lock and follow target that cutscenes set.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/HitDetection.h"
#include "world/entities/EntityManager.h"

#include <cmath>
#include <cstdlib>

namespace {

// The first updates that find a player snap, so that the camera starts on the player
// even inside a zone.
constexpr int cxSettleUpdates = 10;

// Equal, counting two not-a-numbers as the same place.
bool IsSamePlace(float pA, float pB)
{
    return pA == pB || (std::isnan(pA) && std::isnan(pB));
}

float ClampUnit(float pValue)
{
    if (std::isnan(pValue)) return 0.0f;
    return pValue < -1.0f ? -1.0f : (pValue > 1.0f ? 1.0f : pValue);
}

} // namespace

void AdventureLevel::SetCameraPosition(float pX, float pY)
{
    if (mCameraScale == 0.0f) mCameraScale = 1.0f;
    mCameraDimensions.SetWH(pX, pY, 1366.0f / mCameraScale, 768.0f / mCameraScale);
}

void AdventureLevel::AddCameraZone(float pX, float pY, float pWidth, float pHeight)
{
    auto* tZone = static_cast<TwoDimensionReal*>(malloc(sizeof(TwoDimensionReal)));
    if (!tZone) return;
    *tZone = TwoDimensionReal();
    tZone->SetWH(pX, pY, pWidth, pHeight);
    mCameraZones->AddElementAsTail("X", tZone);
    mHasCameraZones = true;
}

void AdventureLevel::UpdateCameraPosition()
{
    if (mCameraScale == 0.0f) mCameraScale = 1.0f;

    if (mIsCameraLocked) {
        EntityManager* rEntities = EntityManager::Fetch();
        if (mCameraFollowID == 0 || !rEntities) return;
        RootEntity* rEntity = rEntities->GetEntityI(static_cast<int>(mCameraFollowID));
        if (!rEntity || !rEntity->IsOfType(TilemapActor::cxTypeCode)) return;
        const auto* rActor = static_cast<TilemapActor*>(rEntity);
        mCameraDimensions = GetIdealCameraPosition(rActor->GetWorldX(), rActor->GetWorldY());
        return;
    }

    TilemapActor* rPlayer = LocatePlayerActor();
    if (!rPlayer) return;
    const TwoDimensionReal tIdeal = GetIdealCameraPosition(rPlayer->GetWorldX(), rPlayer->GetWorldY());
    if (!mHasCameraZones || mCameraSettleCounter < cxSettleUpdates) {
        if (mCameraSettleCounter < cxSettleUpdates) mCameraSettleCounter++;
        mCameraDimensions = tIdeal;
        return;
    }

    auto tOverlapsZone = [this]() {
        for (BirchLinkedListEntry* rEntry = mCameraZones->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (IsCollision2DReal(mCameraDimensions, *static_cast<TwoDimensionReal*>(rEntry->rData))) return true;
        }
        return false;
    };
    while (mCameraDimensions.mLft != tIdeal.mLft || mCameraDimensions.mTop != tIdeal.mTop) {
        const float tStartLft = mCameraDimensions.mLft;
        const float tStartTop = mCameraDimensions.mTop;
        int tCount = 2;
        if (mCameraDimensions.mLft != tIdeal.mLft) {
            const float tDX = ClampUnit(tIdeal.mLft - mCameraDimensions.mLft);
            mCameraDimensions.OffsetX(tDX);
            if (tOverlapsZone()) {
                mCameraDimensions.OffsetX(-tDX);
                tCount--;
            }
        } else {
            tCount--;
        }
        if (mCameraDimensions.mTop != tIdeal.mTop) {
            const float tDY = ClampUnit(tIdeal.mTop - mCameraDimensions.mTop);
            mCameraDimensions.OffsetY(tDY);
            if (tOverlapsZone()) {
                mCameraDimensions.OffsetY(-tDY);
                tCount--;
            }
        } else {
            tCount--;
        }
        if (tCount == 0) break;
        // A step too small to change a huge or non-finite coordinate would repeat
        // forever: a walk that makes no progress ends here.
        if (IsSamePlace(mCameraDimensions.mLft, tStartLft) && IsSamePlace(mCameraDimensions.mTop, tStartTop)) break;
    }
}
