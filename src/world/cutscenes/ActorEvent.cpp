// The actor event: each subject carries out at most one marked instruction per tick.
#include "world/cutscenes/ActorEvent.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "world/entities/EntityManager.h"

#include <climits>

namespace {
// Carries out one stored instruction on one tile-map actor. A Set method picks the instruction and
// fills the shared parameters, so the last one called wins. Update then finds the subject by ID in
// each tick, waits while it cannot take instructions, and hands it to RunInstruction, which acts
// and decides whether the event is done. Mark flags the subject as having acted and sets its
// override depth to this value.
constexpr float cxNoOverride = -2.0f;

// A target kept as a float goes back to whole pixels. It came from an int, but the
// highest ints round up to 2^31 as floats, one past what an int holds.
int PixelOf(float pValue)
{
    // For example 2147483600 is stored as 2147483648.0f, because floats of that size are 128
    // apart, and comes back as INT_MAX. The lower bound needs no such care: -2^31 is exact as a
    // float.
    if (pValue >= 2147483648.0f) return INT_MAX;
    if (pValue < -2147483648.0f) return INT_MIN;
    return static_cast<int>(pValue);
}
} // namespace

bool ActorEvent::IsOfType(int pCode)
{
    // Answers to the base code as well, so a check for a plain RootEvent accepts it.
    return pCode == cxTypeCode || pCode == RootEvent::cxTypeCode;
}

bool ActorEvent::IsComplete()
{
    // An event without a subject counts as complete, so a failed name lookup cannot hold up a
    // cutscene.
    return mSubjectID == 0 || mIsDone;
}

void ActorEvent::SetTargetByName(const char* pName)
{
    // Cleared first, so a failed lookup does not leave the earlier subject in place.
    mSubjectID = 0;
    EntityManager* rEntities = EntityManager::Fetch();
    RootObject* rObject = rEntities && pName ? rEntities->GetEntity(pName) : nullptr;
    if (!rObject || !rObject->IsOfType(TilemapActor::cxTypeCode)) {
        DebugManager::ForcePrint("ActorEvent:SetTargetByName - Error, unable to locate TilemapActor %s.\n",
                                 pName ? pName : "NULL");
        return;
    }
    mSubjectID = static_cast<unsigned int>(rObject->GetID());
}

void ActorEvent::SetName31(const char* pName)
{
    CopyBounded(mParamName, sizeof(mParamName), pName ? pName : "");
}

void ActorEvent::SetFaceTowards(int pX, int pY)
{
    mInstruction = cxFace;
    mX = static_cast<float>(pX);
    mY = static_cast<float>(pY);
    // RunInstruction looks at the name first, so an old one would win over this direction. pX and
    // pY are a direction, not a point in the world.
    mParamName[0] = '\0';
}

void ActorEvent::SetFaceTowards(const char* pName)
{
    mInstruction = cxFace;
    // A null or empty name makes RunInstruction fall back on mX and mY; zeros then give facing 4.
    mX = 0.0f;
    mY = 0.0f;
    SetName31(pName);
}

void ActorEvent::SetTeleportTo(int pX, int pY, int pDepth)
{
    mInstruction = cxTeleportTo;
    mX = static_cast<float>(pX);
    mY = static_cast<float>(pY);
    mDepth = pDepth;
}

void ActorEvent::SetMoveTo(int pX, int pY, float pSpeed)
{
    mInstruction = cxMoveTo;
    mX = static_cast<float>(pX);
    mY = static_cast<float>(pY);
    mSpeed = pSpeed;
}

void ActorEvent::SetMoveAmount(int pX, int pY)
{
    mInstruction = cxMoveAmount;
    mX = static_cast<float>(pX);
    mY = static_cast<float>(pY);
}

void ActorEvent::SetStopMove()
{
    mInstruction = cxStopMove;
}

void ActorEvent::SetChangeSpecialFrame(const char* pName)
{
    // A null name leaves the earlier instruction and its parameters standing.
    if (!pName) return;
    mInstruction = cxSpecialFrame;
    SetName31(pName);
}

void ActorEvent::SetFlashwhite(const char* pName)
{
    mInstruction = cxFlashwhite;
    SetName31(pName ? pName : "NULL");
}

void ActorEvent::SetResetMoveTimer()
{
    mInstruction = cxResetMoveTimer;
}

void ActorEvent::SetAutoDespawn()
{
    mInstruction = cxAutoDespawn;
}

void ActorEvent::SetMoveToFacing(int pX, int pY, int pFacingX, int pFacingY, float pSpeed)
{
    mInstruction = cxMoveToFacing;
    mX = static_cast<float>(pX);
    mY = static_cast<float>(pY);
    mFacingX = static_cast<float>(pFacingX);
    mFacingY = static_cast<float>(pFacingY);
    mSpeed = pSpeed;
}

void ActorEvent::SetPartyMerge()
{
    mInstruction = cxPartyMerge;
    mCounter = cxMergeTicks;
}

void ActorEvent::SetPartyAutofold()
{
    mInstruction = cxPartyAutofold;
}

void ActorEvent::SetDelayMoveTimer(int pTicks)
{
    mInstruction = cxDelayMoveTimer;
    mCounter = pTicks;
}

// Codes run clockwise from 0 for up to 7 for up-left. Only the signs count, not the lengths: (100,
// 1) gives 3, the same as (1, 1), and (-3, 0) gives 6.
int ActorEvent::FacingOf(float pX, float pY)
{
    if (pX < 0.0f) return pY < 0.0f ? 7 : (pY == 0.0f ? 6 : 5);
    if (pX == 0.0f) return pY < 0.0f ? 0 : 4;
    return pY < 0.0f ? 1 : (pY == 0.0f ? 2 : 3);
}

void ActorEvent::Mark(TilemapActor* pSubject)
{
    pSubject->FlagHandledInstruction();
    pSubject->SetOverrideDepth(cxNoOverride);
}

void ActorEvent::Update()
{
    if (mSubjectID == 0) return;
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = rEntities ? rEntities->GetEntityI(static_cast<int>(mSubjectID)) : nullptr;
    if (!rEntity || !rEntity->IsOfType(TilemapActor::cxTypeCode)) {
        // A subject that has vanished or is no tile-map actor ends the event, as waiting for it
        // could last forever.
        mIsDone = true;
        return;
    }
    auto* rSubject = static_cast<TilemapActor*>(rEntity);
    // Not done yet: the same instruction is tried again in the next update.
    if (!rSubject->CanHandleInstructions()) return;
    RunInstruction(rSubject);
}

// Instant instructions set mIsDone at once, while walks and party steps stay open over several
// updates. The special frame, timer, despawn and party cases do not flag the subject as having
// acted.
void ActorEvent::RunInstruction(TilemapActor* pSubject)
{
    switch (mInstruction) {
    case cxFace:
        // Done even if the named target is not found; the subject then keeps its facing but is
        // still marked.
        mIsDone = true;
        if (mParamName[0] == '\0') {
            pSubject->SetFacing(FacingOf(mX, mY));
        } else {
            EntityManager* rEntities = EntityManager::Fetch();
            RootObject* rTarget = rEntities ? rEntities->GetEntity(mParamName) : nullptr;
            if (rTarget && rTarget->IsOfType(TilemapActor::cxTypeCode)) {
                auto* rOther = static_cast<TilemapActor*>(rTarget);
                // The target's position is read now, not when the event was set up, so the subject
                // faces where the other actor stands at this moment.
                pSubject->SetFacing(TilemapActor::GetBestFacing(pSubject->GetWorldX(), pSubject->GetWorldY(),
                                                                rOther->GetWorldX(), rOther->GetWorldY()));
            }
        }
        Mark(pSubject);
        return;
    case cxTeleportTo:
        mIsDone = true;
        pSubject->SetPositionByPixel(mX, mY);
        // A depth of -1 keeps the collision depth the actor has.
        if (mDepth != -1) pSubject->SetCollisionDepth(mDepth);
        Mark(pSubject);
        return;
    case cxMoveTo:
        mIsDone = pSubject->HandleMoveTo(PixelOf(mX), PixelOf(mY), mSpeed);
        Mark(pSubject);
        return;
    case cxMoveAmount:
        pSubject->HandleMoveAmount(mX, mY);
        // Tested after the call, so the event ends in the same update in which both amounts are
        // exactly 0.
        mIsDone = mX == 0.0f && mY == 0.0f;
        Mark(pSubject);
        return;
    case cxStopMove:
        mIsDone = true;
        pSubject->StopMoving();
        Mark(pSubject);
        return;
    case cxSpecialFrame:
        mIsDone = true;
        pSubject->ActivateSpecialFrame(mParamName);
        pSubject->SetOverrideDepth(cxNoOverride);
        return;
    case cxFlashwhite:
        mIsDone = true;
        pSubject->SetReserveFrame(mParamName);
        pSubject->ActivateFlashwhite();
        Mark(pSubject);
        return;
    case cxResetMoveTimer:
        mIsDone = true;
        pSubject->SetAutoAnimateFastFlag(true);
        return;
    case cxAutoDespawn:
        mIsDone = true;
        pSubject->SetAutoDespawn(true);
        return;
    case cxMoveToFacing:
        mIsDone = pSubject->HandleMoveTo(PixelOf(mX), PixelOf(mY), mSpeed);
        // Set after the move, so this facing replaces one the walk may have chosen.
        pSubject->SetFacing(FacingOf(mFacingX, mFacingY));
        Mark(pSubject);
        return;
    case cxPartyMerge: {
        // From 81 the first update lowers it to 80 and moves the party, the 80th leaves 1 and
        // moves it once more, and the next reaches 0 and ends the event. Without a level the count
        // still runs out.
        mCounter--;
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        if (mCounter >= 1) {
            if (rLevel) rLevel->MovePartyMembers();
        } else {
            mIsDone = true;
        }
        return;
    }
    case cxPartyAutofold: {
        // Without an adventure level there is no party to fold.
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        mIsDone = !rLevel || rLevel->AutofoldPartyMembers();
        return;
    }
    case cxDelayMoveTimer:
        mIsDone = true;
        pSubject->SetNegativeMoveTimer(mCounter);
        return;
    default:
        // An event that was never given an instruction finishes here instead of blocking.
        mIsDone = true;
        return;
    }
}
