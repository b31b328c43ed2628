// The combat screen's animation queue: ability animations and floating texts over
// combatants, damage numbers that start together once the animations are done
// and spread apart when they share a spot, and health bars that slide afterwards.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/combat/HPTickerPack.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <algorithm>

namespace {

// Where effects go when their target has no card: far enough outside the canvas not to be seen.
constexpr float cxOffCanvas = -1000.0f;
// Height of the spawn spot above the point picked on a card. RegisterAnimation adds it back to get
// that point again.
constexpr float cxSpawnRise = 65.0f;
constexpr float cxPartyX = 478.1f;
constexpr float cxPartyY = 384.0f;
constexpr float cxPartyTargetSpacing = 65.0f;
constexpr float cxAnimationHalfSize = 150.0f;
// Ticks that animations and texts wait before they start, set as a negative timer.
constexpr int cxAnimationDelay = 22;
constexpr int cxAnimationStagger = 15;
constexpr int cxTextStagger = 45;
constexpr int cxNumberStagger = 3;
constexpr float cxNumberSpread = 75.0f;
constexpr float cxTextClearance = 4.0f;

// Null when there is no data library, so callers must cope with a missing font.
BirchFont* DamageFont()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    return rLibrary ? rLibrary->GetFont("Adventure Combat Damage") : nullptr;
}

} // namespace

// Looks for the target in the enemy row, then among the party's target records, and last in the
// acting slot; the first match decides. For an enemy image 200 by 300 at (500, 200), the spot is x
// 500 + 100 = 600 and y 200 + 90 - 65 = 225.
void AdventureCombatUI::ResolveSpawnPosition(const AdventureCombatEntity* pTarget, float& rX, float& rY) const
{
    rX = cxOffCanvas;
    rY = cxOffCanvas;
    if (!pTarget) return;

    for (BirchLinkedListEntry* rEntry = mEnemyFieldRecords->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        if (rRecord->rEntity != pTarget) continue;
        rX = rRecord->mCurrentX;
        rY = rRecord->mCurrentY;
        if (rRecord->rImage) {
            rX += static_cast<float>(rRecord->rImage->GetTrueWidth()) * 0.5f;
            rY += static_cast<float>(rRecord->rImage->GetTrueHeight()) * 0.3f;
        }
        rY -= cxSpawnRise;
        return;
    }

    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = mPartyTargetList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        if (rRecord->rEntity != pTarget) continue;
        // A fallback by place in the target list, 65 further left for each record.
        // ResolvePartyCardCentre replaces it when a card is drawn for the member.
        rX = cxPartyX - cxPartyTargetSpacing * static_cast<float>(tIndex);
        ResolvePartyCardCentre(pTarget, rX);
        rY = cxPartyY;
        if (rRecord->rImage) rY -= static_cast<float>(rRecord->rImage->GetTrueHeight()) * 0.1f;
        rY -= cxSpawnRise;
        return;
    }

    // Covers an acting member who is not in the target list, for whom the loop above finds
    // nothing.
    if (mActingPartySlot >= 0 && mActingPartySlot < cxPartySlots && rActiveParty[mActingPartySlot] == pTarget) {
        rX = cxPartyX;
        ResolvePartyCardCentre(pTarget, rX);
        rY = cxPartyY;
        const BirchBitmap* rPortrait = pTarget->GetFieldPortrait();
        if (rPortrait) rY -= static_cast<float>(rPortrait->GetTrueHeight()) * 0.3f;
        rY -= cxSpawnRise;
    }
}

// The centre of a party member's card while an action's outcome shows. The field draws
// the acting member's card first, then each other member the action reached, in the
// order it reached them; numbers, texts and animations stand over the member's own
// card. False, and rX untouched, when no card is drawn for the member.
bool AdventureCombatUI::ResolvePartyCardCentre(const AdventureCombatEntity* pTarget, float& rX) const
{
    CombatDisplayPack* rHeadRecord = static_cast<CombatDisplayPack*>(mTurnOrder->GetHead());
    const AdventureCombatEntity* rHead = rHeadRecord ? rHeadRecord->rEntity : nullptr;
    // When an enemy acts, its card is not in the party's row, so the first member it reached takes
    // place 0.
    if (rHead && !IsEntityInParty(rHead)) rHead = nullptr;
    int tCount = rHead ? 1 : 0;
    int tIndex = rHead == pTarget ? 0 : -1;
    for (BirchLinkedListEntry* rEntry = mTargetApplicationList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatEntity* rEntity = static_cast<const AdventureCombatEntity*>(rEntry->rData);
        // Skips the same entities as the field's drawing does, so that the places agree: the head,
        // already counted, anyone outside the party, and members beyond the number of slots.
        if (rEntity == rHead || !IsEntityInParty(rEntity) || tCount >= cxPartySlots) continue;
        if (rEntity == pTarget && tIndex < 0) tIndex = tCount;
        tCount++;
    }
    if (tIndex < 0) return false;
    // The count shifts the whole row, so it must be complete before the centre is worked out. With
    // A acting on B and C the count is 3 and B has place 1: -200 + 678.1 - 125 + 136.6 = 489.7. A
    // lone card stands at 478.1, the same as cxPartyX.
    rX = ComputePartyPortraitCentreX(tIndex, tCount, 1.0f);
    return true;
}

// The number only waits in the pending list here; HandleAnimationUpdate starts it once no
// animation or text is running. Its position is fixed now, from where the target's card stands at
// this moment.
void AdventureCombatUI::SpawnDamageNumbers(AdventureCombatEntity* pTarget, int pAmount, int pMarks, const char* pSound)
{
    if (!pTarget) return;
    float tX = 0.0f;
    float tY = 0.0f;
    ResolveSpawnPosition(pTarget, tX, tY);

    AdventureCombatAnimation* nNumber = new AdventureCombatAnimation();
    // Each further number of a volley starts a few ticks after the one before.
    nNumber->SetTimer(-cxNumberStagger * mPendingDamageNumbers->GetListSize());
    nNumber->SetPosition(tX, tY);
    nNumber->SetDamageMode(pAmount, DamageFont());
    nNumber->SetCriticalMark((pMarks & cxNumberCritical) != 0);
    nNumber->SetSoundEffect(pSound);
    // Ties the number to its target, so that HandleTickerUpdate can hold back that combatant's
    // health bar while the number asks for it.
    nNumber->SetSuspendsDamageTick(pTarget);
    mPendingDamageNumbers->AddElementAsTail("X", nNumber, RootObject::DeleteThis);
}

// Takes over the animation, which the running list will delete. A null target is accepted and puts
// the animation off the canvas, whereas numbers and texts without a target are not made at all.
void AdventureCombatUI::RegisterAnimation(AdventureCombatAnimation* pAnimation, const AdventureCombatEntity* pTarget,
                                          const char* pSound)
{
    if (!pAnimation) return;
    float tX = 0.0f;
    float tY = 0.0f;
    ResolveSpawnPosition(pTarget, tX, tY);
    // Drawn from its top-left corner, centred on the combatant.
    pAnimation->SetPosition(tX - cxAnimationHalfSize, tY + cxSpawnRise - cxAnimationHalfSize);
    pAnimation->SetTimer(-cxAnimationDelay);
    pAnimation->SetSoundEffect(pSound);
    mRunningAnimations->AddElementAsTail("X", pAnimation, RootObject::DeleteThis);
    // Delays texts queued after this one, not other animations, which each begin with the same
    // wait of 22 ticks.
    mTextDelayAccumulator += cxAnimationStagger;
}

// A text over an enemy starts with its foot above the enemy's card, whose head carries the
// name plate, and rises from there; it is held low enough to stay on the canvas to the end
// of its rise. Damage numbers keep the spot over the card.
void AdventureCombatUI::LiftTextOverEnemyCard(const AdventureCombatEntity* pTarget, float& rY) const
{
    // Without a font the height of the text is unknown, so the spot over the card is kept. A
    // target outside the enemy row also keeps it, as no record matches.
    BirchFont* rFont = DamageFont();
    if (!rFont) return;
    const float tHalfHeight = static_cast<float>(rFont->GetTextHeight()) * 0.5f;
    for (BirchLinkedListEntry* rEntry = mEnemyFieldRecords->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        if (rRecord->rEntity != pTarget || !rRecord->rImage) continue;
        // Smaller y is higher on the canvas, so the text is only ever moved up here. With text 40
        // high and a card top at 200, y becomes at most 200 - 20 - 4 = 176.
        rY = std::min(rY, rRecord->mCurrentY - tHalfHeight - cxTextClearance);
        // Applied last so that it wins over the line above: under a card near the top, staying on
        // the canvas matters more than clearing the card.
        rY = std::max(rY, tHalfHeight - AdventureCombatAnimation::cxRiseDistance);
        return;
    }
}

void AdventureCombatUI::SpawnCombatText(const AdventureCombatEntity* pTarget, float pXOffset, float pYOffset, int pDelay,
                                        const char* pText, const char* pSound, bool pNoStagger)
{
    if (!pTarget) return;
    float tX = 0.0f;
    float tY = 0.0f;
    ResolveSpawnPosition(pTarget, tX, tY);
    LiftTextOverEnemyCard(pTarget, tY);

    AdventureCombatAnimation* nText = new AdventureCombatAnimation();
    nText->SetPosition(tX + pXOffset, tY + pYOffset);
    // After one animation the accumulator is 15, so a text with no delay of its own starts at -(0
    // + 22 + 15) = -37. If that text staggers, the next one starts at -82.
    nText->SetTimer(-(pDelay + cxAnimationDelay + mTextDelayAccumulator));
    nText->SetTextMode(pText, DamageFont());
    nText->SetSoundEffect(pSound);
    mRunningAnimations->AddElementAsTail("X", nText, RootObject::DeleteThis);
    // With pNoStagger set, the next text gets the same base delay and can appear together with
    // this one.
    if (!pNoStagger) mTextDelayAccumulator += cxTextStagger;
}

// Steps what is running first, and releases the waiting numbers only when nothing is left. If the
// last animation ends in this call, the numbers are released in the same call, but get their first
// update in the next.
void AdventureCombatUI::HandleAnimationUpdate()
{
    bool tAnyRunning = false;
    AdventureCombatAnimation* rAnimation = static_cast<AdventureCombatAnimation*>(mRunningAnimations->SetToHeadAndReturn());
    while (rAnimation) {
        rAnimation->Update();
        // Removal works on the list's own cursor, which stands on the animation just updated. The
        // cursor must therefore not be moved between the fetch and this line.
        if (rAnimation->IsComplete()) mRunningAnimations->RemoveRandomPointerEntry();
        else tAnyRunning = true;
        rAnimation = static_cast<AdventureCombatAnimation*>(mRunningAnimations->IncrementAndGetRandomPointerEntry());
    }
    if (tAnyRunning) return;

    // Every waiting number starts now; numbers on one spot are spread sideways.
    while (AdventureCombatAnimation* rHead = static_cast<AdventureCombatAnimation*>(mPendingDamageNumbers->GetHead())) {
        // Liberated rather than removed, because removal would delete the number that the running
        // list is about to own.
        mPendingDamageNumbers->SetRandomPointerToHead();
        mPendingDamageNumbers->LiberateRandomPointerEntry();
        mRunningAnimations->AddElementAsTail("X", rHead, RootObject::DeleteThis);
        // Exact comparison of floats works because numbers over the same unmoved card get their x
        // from the same sums.
        int tSameSpot = 0;
        for (BirchLinkedListEntry* rEntry = mPendingDamageNumbers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (static_cast<AdventureCombatAnimation*>(rEntry->rData)->GetXPosition() == rHead->GetXPosition()) tSameSpot++;
        }
        if (tSameSpot == 0) continue;

        // For two numbers at x 600, the first finds one other on its spot and moves by 75 * 0.5 to
        // 637.5. The second then moves by the negated factor to 562.5, which leaves them 75 apart.
        float tFactor = (tSameSpot % 2 == 1) ? 0.5f : 0.0f;
        rHead->SetPosition(rHead->GetXPosition() + cxNumberSpread * tFactor, rHead->GetYPosition());
        tFactor = -tFactor;
        for (BirchLinkedListEntry* rEntry = mPendingDamageNumbers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatAnimation* rNumber = static_cast<AdventureCombatAnimation*>(rEntry->rData);
            rNumber->SetPosition(rNumber->GetXPosition() + cxNumberSpread * tFactor, rNumber->GetYPosition());
            tFactor = (tFactor <= 0.0f) ? 1.0f - tFactor : -tFactor;
        }
    }
}

void AdventureCombatUI::RegisterTickerPack(HPTickerPack* pPack)
{
    if (pPack) mHPTickers->AddElementAsTail("X", pPack);
}

// Bars stand still until the waiting numbers have been released. After that each pack is held only
// by running animations that suspend its own entity, so one bar may slide while another waits.
void AdventureCombatUI::HandleTickerUpdate()
{
    if (mPendingDamageNumbers->GetListSize() > 0) return;
    HPTickerPack* rPack = static_cast<HPTickerPack*>(mHPTickers->SetToHeadAndReturn());
    while (rPack) {
        bool tHeld = false;
        for (BirchLinkedListEntry* rEntry = mRunningAnimations->GetHeadEntry(); rEntry && !tHeld; rEntry = rEntry->rNext) {
            tHeld = static_cast<AdventureCombatAnimation*>(rEntry->rData)->IsSuspendingDamageTicking(rPack->rEntity);
        }
        if (!tHeld) {
            rPack->mTick++;
            // At the last tick the pack's share in ComputeDisplayHP has reached zero, so dropping
            // it causes no jump in the bar.
            if (rPack->mTick >= HPTickerPack::cxTicks) mHPTickers->RemoveRandomPointerEntry();
        }
        rPack = static_cast<HPTickerPack*>(mHPTickers->IncrementAndGetRandomPointerEntry());
    }
}

// The entity already has its final health; the part of each change not yet shown is taken back
// out. With health 90 after a pack of 30, tick 0 shows 60, the halfway tick 75 and the last 90. A
// negative amount slides downward, and several packs for one entity add up.
int AdventureCombatUI::ComputeDisplayHP(const AdventureCombatEntity* pEntity) const
{
    if (!pEntity) return 0;
    float tShown = static_cast<float>(pEntity->GetHealth());
    for (BirchLinkedListEntry* rEntry = mHPTickers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const HPTickerPack* rPack = static_cast<const HPTickerPack*>(rEntry->rData);
        if (rPack->rEntity != pEntity) continue;
        tShown -= static_cast<float>(rPack->mAmount) *
                  (1.0f - static_cast<float>(rPack->mTick) / static_cast<float>(HPTickerPack::cxTicks));
    }
    // The cast drops the fraction, so 74.6 is shown as 74.
    return static_cast<int>(tShown);
}

// Draws in queue order, so later entries cover earlier ones. RenderField calls this only once
// mPhaseTimer is past 34, a condition HandleAnimationUpdate does not share.
void AdventureCombatUI::RenderAnimations()
{
    for (BirchLinkedListEntry* rEntry = mRunningAnimations->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<AdventureCombatAnimation*>(rEntry->rData)->Render();
    }
}
