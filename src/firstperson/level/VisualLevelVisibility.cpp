// Visibility timers of the first-person view, run after the turn system each tick:
// the things of the player's room fade in, everything else fades out, and an actor
// that has just left the view leaves a fading picture at its display slot.
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <memory>

// Works in three passes: things in the player's room rise, then the listed actors sink, then the
// item packs and containers of the level's rooms sink. The order matters, because the first pass
// stamps each item pack it raises with the current logic tick and the last pass skips packs
// carrying that stamp. Actors and containers have no such stamp here and go through their own
// increment and decrement calls.
void VisualLevel::UpdateVisiblityTimers()
{
    const int tTick = static_cast<int>(Global::Shared()->gLogicTicks);

    // Nothing rises while the view glides or slides.
    Actor* rPlayer = GetPlayerActor();
    MirefellRoom* rRoom = rPlayer ? rPlayer->GetRoom() : nullptr;
    // Skipping this block also leaves the packs unstamped, so the last pass lowers even those in
    // the player's own room.
    if (!IsMoving() && !mIsTeleporting && rRoom) {
        for (BirchLinkedListEntry* rEntry = rRoom->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
            static_cast<Actor*>(rEntry->rData)->IncrementVisible();
        for (int i = 0; i < rRoom->GetCompressedInventorySize(); i++) {
            InventoryPack* rPack = rRoom->GetItemPack(i);
            if (!rPack || !rPack->rItem) continue;
            // The stamp is set even when the counter is already full; otherwise a fully visible
            // pack would start to sink.
            rPack->mLastVisibleTick = tTick;
            if (rPack->mFadeCounter < ExtraEntityRenderPack::cxFadeTicks) rPack->mFadeCounter++;
        }
        for (BirchLinkedListEntry* rEntry = rRoom->GetContainerList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
            static_cast<WorldContainer*>(rEntry->rData)->IncrementVisible();
    }

    if (EntityManager* rEntities = EntityManager::Fetch()) {
        // The list is deleted here when the scope ends, and a null list counts as empty.
        std::unique_ptr<BirchLinkedList> tActors(rEntities->GetListContaining(Actor::cxTypeCode));
        for (BirchLinkedListEntry* rEntry = tActors ? tActors->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
            Actor* rActor = static_cast<Actor*>(rEntry->rData);
            rActor->DecrementVisible();
            // Asked after the decrement, so the change made this tick is the one seen. An actor
            // without a display slot (-1) leaves no picture.
            if (!rActor->JustBecameInvisible() || rActor->GetDisplaySlot() == -1) continue;
            // Keeps an actor to one fading picture at a time.
            if (IsEntityOnExtraRenderList(static_cast<int>(rActor->GetID()))) continue;
            ExtraEntityRenderPack* nFade = new ExtraEntityRenderPack();
            nFade->Initialize();
            // The pack takes the ID, slot and image, not a pointer to the actor.
            nFade->mEntityID = static_cast<int32_t>(rActor->GetID());
            nFade->mDisplaySlot = rActor->GetDisplaySlot();
            nFade->mFadeTimer = ExtraEntityRenderPack::cxFadeTicks;
            nFade->rImage = rActor->GetActiveImage();
            RegisterExtraEntityPack(nFade);
        }
    }

    for (int r = 0; r < mRoomCount; r++) {
        MirefellRoom* rEach = mRooms[r];
        if (!rEach) continue;
        for (int i = 0; i < rEach->GetCompressedInventorySize(); i++) {
            InventoryPack* rPack = rEach->GetItemPack(i);
            // Without the stamp test a pack at 5 would go to 6 and back to 5 each tick, and never
            // appear.
            if (!rPack || !rPack->rItem || rPack->mLastVisibleTick == tTick) continue;
            if (rPack->mFadeCounter > 0) rPack->mFadeCounter--;
        }
        for (BirchLinkedListEntry* rEntry = rEach->GetContainerList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
            static_cast<WorldContainer*>(rEntry->rData)->DecrementVisible();
    }
}
