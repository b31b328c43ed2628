// The dialogue box's portrait bench: the actor registry, the seven slots with
// their crossfades and records, and the bench drawing.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/math/EasingFunction.h"
#include "menus/dialogue/DialogueActor.h"
#include "present/display/DisplayManager.h"

#include <SDL_opengl.h>
#include <cstring>
#include <strings.h>
#include <utility>

namespace {
// Each slot is spread over parallel arrays: the actor standing there, its recorded name and
// emotion, and the outgoing actor and picture with a crossfade timer. A change to a slot calls
// CrossfadeStart first, while the old actor is still in place, and only then overwrites the slot.
// RenderDialogueActors blends the two sides from that timer. The records are text, so
// RestorePreviousActors can fill the slots again by looking the names up in the registry. Slot
// numbers are checked at the public entry points, and CrossfadeStart relies on that.
bool IsValidSlot(int pSlot)
{
    return pSlot >= 0 && pSlot < WorldDialogue::cxSlots;
}
} // namespace

DialogueActor* WorldDialogue::GetActor(const char* pName) const
{
    return pName ? static_cast<DialogueActor*>(mActors->GetElementByName(pName)) : nullptr;
}

void WorldDialogue::RegisterDialogueActor(DialogueActor* pActor)
{
    if (pActor) mActors->AddElementAsTail(pActor->GetName(), pActor, RootObject::DeleteThis);
}

// Takes the actor off every slot and out of any running crossfade before giving it up. The
// recorded names stay, so RestorePreviousActors can seat a new actor registered under the same
// name.
void WorldDialogue::UnregisterDialogueActor(const char* pName)
{
    DialogueActor* rActor = GetActor(pName);
    if (!rActor) return;
    for (int i = 0; i < cxSlots; i++) {
        if (rSlots[i] == rActor) rSlots[i] = nullptr;
        // A crossfade must not draw the actor once it is freed.
        if (rPreviousActors[i] == rActor) {
            rPreviousActors[i] = nullptr;
            rPreviousImages[i] = nullptr;
        }
    }
    // The registry would delete the actor on removal. With deallocation off it only unlinks it,
    // which leaves the garbage list as the one place that frees it. The flag must go back on, or
    // later removals would leak.
    mActors->SetDeallocation(false);
    mActors->RemoveElementP(rActor);
    mActors->SetDeallocation(true);
    MemoryManager::AddGarbage(rActor, RootObject::DeleteThis);
}

int WorldDialogue::IsActorOnStage(DialogueActor* pActor) const
{
    if (!pActor) return -1;
    for (int i = 0; i < cxSlots; i++)
        if (rSlots[i] == pActor) return i;
    return -1;
}

int WorldDialogue::GetSlotOfActor(const char* pName) const
{
    if (!pName) return -1;
    for (int i = 0; i < cxSlots; i++)
        if (rSlots[i] && !strcasecmp(rSlots[i]->GetName(), pName)) return i;
    return -1;
}

DialogueActor* WorldDialogue::GetActorInSlot(int pSlot) const
{
    return IsValidSlot(pSlot) ? rSlots[pSlot] : nullptr;
}

DialogueActor* WorldDialogue::GetPreviousActorInSlot(int pSlot) const
{
    return IsValidSlot(pSlot) ? rPreviousActors[pSlot] : nullptr;
}

BirchBitmap* WorldDialogue::GetPreviousImageInSlot(int pSlot) const
{
    return IsValidSlot(pSlot) ? rPreviousImages[pSlot] : nullptr;
}

int WorldDialogue::GetCrossfadeTimer(int pSlot) const
{
    return IsValidSlot(pSlot) ? mCrossfadeTimers[pSlot] : 0;
}

float WorldDialogue::GetSlotPosition(int pSlot) const
{
    if (!IsValidSlot(pSlot)) return 0.0f;
    // An actor in slot 6 switches the whole bench to the second position table, so filling or
    // emptying that slot shifts the others too.
    return rSlots[6] ? mPositionsB[pSlot] : mPositionsA[pSlot];
}

const char* WorldDialogue::GetRecordedName(int pSlot) const
{
    return IsValidSlot(pSlot) ? mRecordedNames[pSlot] : "";
}

const char* WorldDialogue::GetRecordedEmotion(int pSlot) const
{
    return IsValidSlot(pSlot) ? mRecordedEmotions[pSlot] : "";
}

// An empty slot returns early and leaves a running fade alone. When an actor is removed and
// another added at once, the first one keeps fading out under the newcomer.
void WorldDialogue::CrossfadeStart(int pSlot)
{
    if (!rSlots[pSlot]) return;
    rPreviousActors[pSlot] = rSlots[pSlot];
    // The picture is kept beside the actor because an emotion change leaves the same actor in the
    // slot and only swaps its portrait.
    rPreviousImages[pSlot] = rSlots[pSlot]->GetActiveImage();
    mCrossfadeTimers[pSlot] = 0;
}

void WorldDialogue::AddActorToSlot(const char* pName, int pSlot)
{
    if (!pName || !IsValidSlot(pSlot)) return;
    CrossfadeStart(pSlot);
    // The name "Null", in any letter case, empties the slot and its records instead of looking up
    // an actor.
    if (!strcasecmp(pName, "Null")) {
        rSlots[pSlot] = nullptr;
        mRecordedNames[pSlot][0] = '\0';
        mRecordedEmotions[pSlot][0] = '\0';
        return;
    }
    rSlots[pSlot] = GetActor(pName);
    // The name is recorded even when the lookup failed, so a later RestorePreviousActors can try
    // it again once the actor is registered.
    CopyBounded(mRecordedNames[pSlot], sizeof(mRecordedNames[pSlot]), pName);
    CopyBounded(mRecordedEmotions[pSlot], sizeof(mRecordedEmotions[pSlot]), "Neutral");
    if (!rSlots[pSlot]) DebugManager::Print("Warning: Actor %s was not found on the bench.\n", pName);
    RecomputeActorPositions();
}

// Swaps the two slots, so whoever stood in the target goes to the source. Moving from 1 to an
// empty 4 fades slot 1 out and starts no new fade in slot 4. The records travel with the actors to
// keep a later restore correct.
void WorldDialogue::MoveActorToSlotI(int pFrom, int pTo)
{
    if (!IsValidSlot(pFrom) || !IsValidSlot(pTo) || pFrom == pTo) return;
    CrossfadeStart(pFrom);
    CrossfadeStart(pTo);
    std::swap(rSlots[pFrom], rSlots[pTo]);
    char tHold[cxRecordLen + 1];
    memcpy(tHold, mRecordedNames[pFrom], sizeof(tHold));
    memcpy(mRecordedNames[pFrom], mRecordedNames[pTo], sizeof(tHold));
    memcpy(mRecordedNames[pTo], tHold, sizeof(tHold));
    memcpy(tHold, mRecordedEmotions[pFrom], sizeof(tHold));
    memcpy(mRecordedEmotions[pFrom], mRecordedEmotions[pTo], sizeof(tHold));
    memcpy(mRecordedEmotions[pTo], tHold, sizeof(tHold));
    RecomputeActorPositions();
}

// A null name or an actor not on the bench gives -1 and moves nobody.
void WorldDialogue::MoveActorToSlotS(const char* pName, int pTo)
{
    const int tFrom = GetSlotOfActor(pName);
    if (tFrom == -1) RecomputeActorPositions();
    else MoveActorToSlotI(tFrom, pTo);
}

void WorldDialogue::RemoveActor(int pSlot)
{
    if (!IsValidSlot(pSlot)) return;
    CrossfadeStart(pSlot);
    rSlots[pSlot] = nullptr;
    mRecordedNames[pSlot][0] = '\0';
    mRecordedEmotions[pSlot][0] = '\0';
    RecomputeActorPositions();
}

// RemoveActor blanks the records as well, so RestorePreviousActors has nothing to bring back after
// this.
void WorldDialogue::ClearActors()
{
    for (int i = 0; i < cxSlots; i++) RemoveActor(i);
    RecomputeActorPositions();
}

void WorldDialogue::RestorePreviousActors()
{
    for (int i = 0; i < cxSlots; i++) {
        if (!mRecordedNames[i][0]) continue;
        char tName[cxRecordLen + 1];
        char tEmotion[cxRecordLen + 1];
        // Copies are needed because AddActorToSlot writes into these same records and resets the
        // emotion to "Neutral" before it can be applied again.
        memcpy(tName, mRecordedNames[i], sizeof(tName));
        memcpy(tEmotion, mRecordedEmotions[i], sizeof(tEmotion));
        AddActorToSlot(tName, i);
        SetActorEmotionI(i, tEmotion);
    }
}

void WorldDialogue::SetActorEmotionI(int pSlot, const char* pEmotion)
{
    if (!IsValidSlot(pSlot) || !rSlots[pSlot]) return;
    CrossfadeStart(pSlot);
    rSlots[pSlot]->SetActivePortrait(pEmotion);
    CopyBounded(mRecordedEmotions[pSlot], sizeof(mRecordedEmotions[pSlot]), pEmotion ? pEmotion : "");
    // The same picture on both sides needs no fade. Jumping to the end tick avoids a visible pulse
    // from blending a portrait with itself.
    if (rSlots[pSlot]->GetActiveImage() == rPreviousImages[pSlot]) mCrossfadeTimers[pSlot] = cxCrossfadeTicks;
}

void WorldDialogue::SetActorEmotionS(const char* pName, const char* pEmotion)
{
    if (!pName || !pEmotion) return;
    // "ACTIVE" stands for every seated actor that is not darkened, so one call can change several
    // portraits.
    if (!strcasecmp(pName, "ACTIVE")) {
        for (int i = 0; i < cxSlots; i++)
            if (rSlots[i] && !rSlots[i]->IsDarkened()) SetActorEmotionI(i, pEmotion);
        return;
    }
    const int tSlot = GetSlotOfActor(pName);
    if (tSlot != -1) SetActorEmotionI(tSlot, pEmotion);
}

// With slots 0 to 2 all taken they spread out in steps of 204.9: 136.6, 341.5, 546.4. Otherwise
// the step is 136.6, from 273.2. Slot 2 stays put either way.
void WorldDialogue::RecomputeActorPositions()
{
    const bool tFull = rSlots[0] && rSlots[1] && rSlots[2];
    mPositionsA[0] = tFull ? 136.6f : 273.2f;
    mPositionsA[1] = tFull ? 341.5f : 409.8f;
    mPositionsA[2] = 546.4f;
}

void WorldDialogue::RenderDialogueActors(float pAlpha)
{
    const bool tLowRes = DisplayManager::xLowDefinitionFlag;
    const float tBenchScale = tLowRes ? 2.0f : 1.0f;
    const float tX = tLowRes ? 64.0f : 0.0f;
    const float* rPositions = rSlots[6] ? mPositionsB : mPositionsA;

    for (int tPass = 0; tPass < 2; tPass++) {
        for (int i = 0; i < cxSlots; i++) {
            // The first pass draws fully dark actors and the second the lit ones, which puts the
            // lit ones on top. Empty slots count as back, since they may still have an outgoing
            // picture to fade.
            const bool tIsBack = !rSlots[i] || rSlots[i]->IsFullDark();
            if ((tPass == 0) != tIsBack) continue;
            const int tMirror = (i >= 3 && i <= 5) ? 1 : 0;
            glPushMatrix();
            // Translating before scaling keeps the slot position unscaled, while the offset of 64
            // in low definition is doubled to 128.
            glTranslatef(rPositions[i], mBoxRect.mTop, 0.0f);
            glScalef(tBenchScale, tBenchScale, 1.0f);
            if (mCrossfadeTimers[i] >= cxCrossfadeTicks || mPresentationTimer < cxPresentationTicks) {
                if (rSlots[i]) rSlots[i]->RenderAt(tX, 0.0f, pAlpha, tMirror);
            } else {
                const float tEase = EasingFunction::QuadraticInOut(static_cast<float>(mCrossfadeTimers[i]),
                                                                   static_cast<float>(cxCrossfadeTicks));
                const float tOutgoing = (1.0f - tEase) * pAlpha;
                // The incoming picture starts partly visible so the pair does not turn see-through
                // midway. With pAlpha 1 the fade starts at 1.0 outgoing and 0.6 incoming; at an
                // ease of 0.5 it is 0.5 and 1.1, capped to 1.
                const float tIncoming = 1.6f - tOutgoing;
                if (rPreviousActors[i] && rPreviousImages[i])
                    rPreviousActors[i]->RenderAt(rPreviousImages[i], tX, 0.0f, tOutgoing, tMirror);
                if (rSlots[i]) rSlots[i]->RenderAt(tX, 0.0f, tIncoming > 1.0f ? 1.0f : tIncoming, tMirror);
            }
            glPopMatrix();
        }
    }
    KestrelColor::ClearMixer();
}
