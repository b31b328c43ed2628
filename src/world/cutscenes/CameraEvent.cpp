// The camera event: one step of the camera per update until it reaches its focus.
#include "world/cutscenes/CameraEvent.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/DebugManager.h"
#include "core/math/HitDetection.h"
#include "world/entities/EntityManager.h"

#include <cmath>

// Moves the level camera step by step to an actor or a fixed point and reports completion once it
// arrives. The focus setters only record what to aim at; each Update asks the level for the ideal
// camera rectangle of that focus, lets MoveCameraTowards shift a local copy, and writes the result
// back to the level. The flag mIsDone joins the two ends: arrival or a failed lookup sets it, and
// IsComplete hands it to whoever walks the event queue.
CameraEvent::CameraEvent()
{
    mType = cxTypeCode;
}

bool CameraEvent::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == RootEvent::cxTypeCode;
}

bool CameraEvent::IsComplete()
{
    return mFocusMode == cxFocusNone || mIsDone;
}

void CameraEvent::SetMaxMoveSpeed(float pSpeed)
{
    // The floor keeps every step positive; at speed 0 the distance would never shrink and a camera
    // away from its target would never arrive.
    mMaxMoveSpeed = pSpeed < 1.0f ? 1.0f : pSpeed;
}

void CameraEvent::SetFocusActorByID(unsigned int pID)
{
    mFocusMode = cxFocusActor;
    mFocusID = pID;
}

void CameraEvent::SetFocusActorByName(const char* pName)
{
    // Clearing the mode first makes a failed lookup leave the event complete, instead of aiming at
    // an earlier focus.
    mFocusMode = cxFocusNone;
    EntityManager* rEntities = EntityManager::Fetch();
    RootObject* rObject = rEntities && pName ? rEntities->GetEntity(pName) : nullptr;
    if (!rObject || !rObject->IsOfType(TilemapActor::cxTypeCode)) {
        DebugManager::ForcePrint("CameraEvent:SetFocusActorByName - Error, unable to locate TilemapActor %s.\n",
                                 pName ? pName : "NULL");
        return;
    }
    // Only the ID is kept, so Update looks the actor up again each time and holds no pointer to
    // one that has gone.
    SetFocusActorByID(static_cast<unsigned int>(rObject->GetID()));
}

void CameraEvent::SetFocusPoint(float pX, float pY)
{
    mFocusMode = cxFocusPoint;
    mFocusX = pX;
    mFocusY = pY;
}

bool CameraEvent::MoveCameraTowards(TwoDimensionReal& sCamera, const TwoDimensionReal& pTarget)
{
    const float tAngle = atan2f(pTarget.mTop - sCamera.mTop, pTarget.mLft - sCamera.mLft);
    const float tDistance = GetPlanarDistance(sCamera.mLft, sCamera.mTop, pTarget.mLft, pTarget.mTop);
    // Within one step of the target the whole rectangle is copied, which avoids overshooting and
    // rounding drift. With speed 5 and a target 30 right and 40 down, the distance is 50, so this
    // step shifts by 3 and 4 and leaves 45.
    if (tDistance <= mMaxMoveSpeed) {
        sCamera = pTarget;
        mIsDone = true;
        return true;
    }
    const float tDX = cosf(tAngle) * mMaxMoveSpeed;
    const float tDY = sinf(tAngle) * mMaxMoveSpeed;
    sCamera.mLft += tDX;
    sCamera.mRgt += tDX;
    sCamera.mXCenter += tDX;
    sCamera.mTop += tDY;
    sCamera.mBot += tDY;
    sCamera.mYCenter += tDY;
    return false;
}

void CameraEvent::Update()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) {
        mIsDone = true;
        return;
    }
    rLevel->SetCameraLocking(true);
    TwoDimensionReal tCamera = rLevel->GetCameraDimensions();

    if (mFocusMode == cxFocusActor) {
        // Following is off while the event steers; the actor's ID is set as follow target only on
        // arrival.
        rLevel->SetCameraFollowTarget(0);
        EntityManager* rEntities = EntityManager::Fetch();
        RootEntity* rEntity = rEntities ? rEntities->GetEntityI(static_cast<int>(mFocusID)) : nullptr;
        if (!rEntity || !rEntity->IsOfType(TilemapActor::cxTypeCode)) {
            // An ID of 0 also ends the event, but without a message.
            if (mFocusID != 0) DebugManager::ForcePrint("Unable to find actor with ID: %i\n", static_cast<int>(mFocusID));
            mIsDone = true;
            return;
        }
        auto* rActor = static_cast<TilemapActor*>(rEntity);
        // Computed anew on each update, so a walking actor is chased to where it stands now.
        const TwoDimensionReal tTarget = rLevel->GetIdealCameraPosition(rActor->GetWorldX(), rActor->GetWorldY());
        if (MoveCameraTowards(tCamera, tTarget)) {
            rLevel->SetCameraPosition(tTarget);
            rLevel->SetCameraFollowTarget(static_cast<unsigned int>(rActor->GetID()));
        } else {
            rLevel->SetCameraPosition(tCamera);
        }
        return;
    }
    if (mFocusMode == cxFocusPoint) {
        const TwoDimensionReal tTarget = rLevel->GetIdealCameraPosition(mFocusX, mFocusY);
        if (MoveCameraTowards(tCamera, tTarget)) {
            rLevel->SetCameraPosition(tTarget);
            rLevel->SetCameraFollowTarget(0);
        } else {
            rLevel->SetCameraPosition(tCamera);
        }
        return;
    }
    mIsDone = true;
}
