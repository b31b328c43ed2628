// The room-graph map's gliding actor icons: each actor's icon moves from its old
// room to its new one over a few ticks and fades as the player comes to see it or
// loses sight of it.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/math/EasingFunction.h"
#include "core/options/OptionsManager.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "roomgraph/screen/ActorIconPack.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <cstdlib>

namespace {

// Shows actors on the map as icons that glide and fade. AddActorToList creates an actor's pack or
// gives it a new target, UpdateActorIcons advances its timer and alpha, and RenderActorIcons
// derives the position from that timer and draws. A timer below xActorMoveTicks means a glide or
// fade is running; otherwise the icon rests. Packs belong to their actors and the list merely
// refers to them, so a pack must leave the list before it is freed. They name their actor by ID,
// looked up afresh each time, and ID 0 marks a pack to be dropped.
Actor* LookUpActor(unsigned int pID)
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = rEntities ? rEntities->GetEntityI(static_cast<int>(pID)) : nullptr;
    if (!rEntity || !rEntity->IsOfType(Actor::cxTypeCode)) return nullptr;
    return static_cast<Actor*>(rEntity);
}

// A new glide from wherever the icon stands now.
void StartGlide(MirefellLevel* pLevel, ActorIconPack* pPack, Actor* pActor, float pX, float pY, int pTimer)
{
    pPack->mTimer = pTimer;
    // Starting from the drawn position avoids a jump: an icon caught at 75 on its way from 0 to
    // 100 and sent to 200 sets off from 75.
    pPack->mStartX = pPack->mCurrentX;
    pPack->mStartY = pPack->mCurrentY;
    // Must be read before mTargetFloor is overwritten below.
    pPack->mStartFloor = pPack->mTargetFloor;
    pPack->mTargetX = pX;
    pPack->mTargetY = pY;
    pPack->mTargetFloor = pActor->GetWorldZ();
    pPack->mWasVisible = pPack->mIsVisible;
    // Comes last because the recheck compares both floors and may clear the mWasVisible just
    // saved.
    pPack->mIsVisible = pLevel->RecheckVisibility(pPack);
}

} // namespace

void MirefellLevel::AddActorToList(Actor* pActor, float pX, float pY)
{
    if (!pActor) return;
    ActorIconPack* rPack = pActor->GetIconPack();
    if (!rPack) {
        rPack = new ActorIconPack();
        rPack->Initialize();
        pActor->SetIconPack(rPack);
        mActorIcons->AddElementAsTail("X", rPack, DontDeleteThis);
        rPack->mTimer = 0;
        // The ID and the floors must be set before RecheckVisibility, which answers false for ID 0
        // and compares the floors.
        rPack->mActorID = static_cast<uint32_t>(pActor->GetID());
        rPack->mColor = pActor->GetLocalColor();
        // Start, current and target are the same point, so a new icon appears in place instead of
        // sliding in from the map's origin.
        rPack->mStartX = rPack->mCurrentX = rPack->mTargetX = pX;
        rPack->mStartY = rPack->mCurrentY = rPack->mTargetY = pY;
        rPack->mStartFloor = rPack->mTargetFloor = pActor->GetWorldZ();
        rPack->rImage = ActorIconPack::ImageForRenderFlag(pActor->GetRenderFlag());
        rPack->mIsVisible = RecheckVisibility(rPack);
        // With this false and the timer at 0, a visible icon fades in from nothing.
        rPack->mWasVisible = false;
        rPack->mColor.a = 0.0f;
        return;
    }
    // A pack dropped from the list (its actor was missing for a moment) joins it again.
    if (!mActorIcons->IsElementOnList(rPack)) {
        mActorIcons->AddElementAsTail("X", rPack, DontDeleteThis);
        // UpdateActorIcons zeroes the ID when it drops a pack, so it has to be restored here.
        rPack->mActorID = static_cast<uint32_t>(pActor->GetID());
    }

    const bool tMoved = pX != rPack->mTargetX || pY != rPack->mTargetY || pActor->GetWorldZ() != rPack->mTargetFloor;
    if (rPack->mTimer < xActorMoveTicks) {
        // During a glide only a changed target restarts it; repeated calls with the same place let
        // it finish.
        if (tMoved) StartGlide(this, rPack, pActor, pX, pY, 0);
        return;
    }
    const bool tRefresh = Global::Shared()->gLogicTicks % 15 == 0;
    if (tMoved || tRefresh) {
        // A short random delay keeps a crowd from moving as one. With the target
        // unchanged the glide stays in place and only runs the fade, if any.
        const int tDelay = pActor->IsPlayerControlled() ? 1 : -(rand() % 3);
        // With 15 ticks, the player's icon starts at 1 and arrives after 14 updates. Others start
        // at 0, -1 or -2 and need 15 to 17.
        StartGlide(this, rPack, pActor, pX, pY, tDelay);
    }
}

ActorIconPack* MirefellLevel::FindIconPack(unsigned int pActorID) const
{
    for (BirchLinkedListEntry* rEntry = mActorIcons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ActorIconPack* rPack = static_cast<ActorIconPack*>(rEntry->rData);
        if (rPack->mActorID == pActorID) return rPack;
    }
    return nullptr;
}

bool MirefellLevel::RecheckVisibility(ActorIconPack* pPack)
{
    if (!pPack || pPack->mActorID == 0) return false;
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayerEntity = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    // Without a player actor, floor 0 counts as the player's.
    const int tPlayerFloor = rPlayerEntity && rPlayerEntity->IsOfType(Actor::cxTypeCode)
                                 ? static_cast<Actor*>(rPlayerEntity)->GetWorldZ()
                                 : 0;
    Actor* rActor = LookUpActor(pPack->mActorID);
    if (!rActor || !rActor->GetCurrentRoom()) {
        // More than an answer: the zeroed ID makes UpdateActorIcons take the pack off the list at
        // its next look at resting icons.
        pPack->mActorID = 0;
        return false;
    }
    if (rActor->GetWorldZ() != tPlayerFloor) {
        // Off the player's floor at both ends of its glide, the icon does not fade out.
        if (pPack->mStartFloor != tPlayerFloor && pPack->mTargetFloor != tPlayerFloor) pPack->mWasVisible = false;
        // An icon that has just left the player's floor keeps mWasVisible and so fades out.
        return false;
    }
    // Tested before the option and the player check, so an obscured actor stays hidden in both
    // cases.
    if (rActor->IsObscured()) return false;
    OptionsManager* rOptions = OptionsManager::Fetch();
    if (rOptions && rOptions->GetOptionB("Always Show Radar Indicators")) return true;
    if (rActor->IsPlayerControlled()) return true;
    MirefellRoom* rRoom = rActor->GetCurrentRoom();
    // Other actors show only in the player's room or one adjacent to it.
    return rRoom->IsPlayerPresent() || rRoom->IsPlayerAdjacent();
}

void MirefellLevel::RemoveActorPack(void* pPack)
{
    if (pPack) mActorIcons->RemoveElementP(pPack);
}

void MirefellLevel::UpdateActorIcons()
{
    const int tTicks = xActorMoveTicks;
    const bool tLookAtRest = Global::Shared()->gLogicTicks % 30 == 0;
    BirchLinkedListEntry* rEntry = mActorIcons->GetHeadEntry();
    while (rEntry) {
        // The next entry is taken first: a pack may leave the list below.
        BirchLinkedListEntry* rNext = rEntry->rNext;
        ActorIconPack* rPack = static_cast<ActorIconPack*>(rEntry->rData);
        if (rPack->mTimer < tTicks) {
            rPack->mTimer++;
            // At timer 5 of 15 the fraction is 0.33, so an icon coming into view has alpha 0.33
            // and one going out 0.67. The test avoids dividing by zero when the tick count is 0.
            const float tFraction = tTicks > 0 ? static_cast<float>(rPack->mTimer) / static_cast<float>(tTicks) : 1.0f;
            if (rPack->mIsVisible && rPack->mWasVisible) rPack->mColor.a = 1.0f;
            else if (!rPack->mIsVisible && !rPack->mWasVisible) rPack->mColor.a = 0.0f;
            else if (rPack->mIsVisible) rPack->mColor.a = tFraction;
            else rPack->mColor.a = 1.0f - tFraction;
        } else if (tLookAtRest) {
            if (!LookUpActor(rPack->mActorID)) rPack->mActorID = 0;
            // The last fade is over, so the old state catches up before the recheck looks for a
            // new change.
            rPack->mWasVisible = rPack->mIsVisible;
            if (rPack->mActorID != 0) {
                rPack->mIsVisible = RecheckVisibility(rPack);
                // Restarting the timer sends the pack through the branch above, which runs the
                // fade.
                if (rPack->mIsVisible != rPack->mWasVisible) rPack->mTimer = 0;
                if (Actor* rActor = LookUpActor(rPack->mActorID))
                    rPack->rImage = ActorIconPack::ImageForRenderFlag(rActor->GetRenderFlag());
            }
            // Tested again because RecheckVisibility may have zeroed the ID just now.
            if (rPack->mActorID == 0) mActorIcons->RemoveElementP(rPack);
        }
        rEntry = rNext;
    }
}

void MirefellLevel::ResolveIconPosition(ActorIconPack* pPack)
{
    if (!pPack) return;
    const int tTicks = xActorMoveTicks;
    if (pPack->mTimer < tTicks) {
        float tProgress = EasingFunction::QuadraticOut(static_cast<float>(pPack->mTimer), static_cast<float>(tTicks));
        // A delayed icon has a negative timer; this holds it at its start until the timer passes
        // zero.
        if (tProgress < 0.0f) tProgress = 0.0f;
        pPack->mCurrentX = pPack->mStartX + (pPack->mTargetX - pPack->mStartX) * tProgress;
        pPack->mCurrentY = pPack->mStartY + (pPack->mTargetY - pPack->mStartY) * tProgress;
    } else {
        // Landing exactly on the target gives a later glide to the same place equal ends, so the
        // icon stands still.
        pPack->mCurrentX = pPack->mTargetX;
        pPack->mCurrentY = pPack->mTargetY;
    }
}

void MirefellLevel::RenderActorIcons()
{
    for (BirchLinkedListEntry* rEntry = mActorIcons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ActorIconPack* rPack = static_cast<ActorIconPack*>(rEntry->rData);
        // Done even for a pack without an image, since StartGlide takes the current position as
        // its start.
        ResolveIconPosition(rPack);
        if (!rPack->rImage) continue;
        // The colour's alpha carries the fade into the drawing.
        rPack->mColor.SetAsMixer();
        // Centres the image on the position: one 32 wide at x 100 is drawn from 84.
        rPack->rImage->Draw(rPack->mCurrentX - rPack->rImage->GetWidth() / 2.0f,
                            rPack->mCurrentY - rPack->rImage->GetHeight() / 2.0f);
    }
    // Keeps the last icon's colour and alpha from tinting whatever is drawn next.
    KestrelColor::ClearMixer();
}
