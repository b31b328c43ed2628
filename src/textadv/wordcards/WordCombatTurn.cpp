// The word-card combat's tick: shake, hints, tokens, breakdown, healing and
// indicators, then by phase the closing sequence or the play itself (enemy pass,
// shuffle, ace charge, draw meter, card slides) and the mouse on the five buttons,
// the hand, the ace card and the sentence.
#include "textadv/wordcards/WordCombat.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"
#include "textadv/wordcards/IndicatorPack.h"
#include "textadv/wordcards/PlayerUIObject.h"
#include "textadv/wordcards/WordCard.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

int ClampToInt(int64_t pValue)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, pValue)));
}

} // namespace

float WordCombat::GetDrawSeconds(int pHandSize)
{
    static const float cxSeconds[] = { 0.5f, 1.0f, 1.5f, 2.2f, 3.6f, 5.0f, 9.0f, 12.0f, 15.0f };
    return cxSeconds[std::max(0, std::min(8, pHandSize))];
}

void WordCombat::Update()
{
    // 1: shake.
    if (mShakeTimer > 1) {
        mShakeTimer--;
        if (mShakeTimer % 3 == 0) {
            mShakeX = (GetRandomPercent() - 0.5f) * 30.0f;
            mShakeY = (GetRandomPercent() - 0.5f) * 30.0f;
        }
    } else {
        mShakeX = 0.0f;
        mShakeY = 0.0f;
    }

    // 2-3: the shuffle hint swells while the draw pile runs low.
    if (mDrawPile->GetListSize() < 3) mHintLevel = std::min(cxHintMax, mHintLevel + 1);
    else mHintLevel = std::max(0, mHintLevel - 1);
    mSpinTick = (mSpinTick + 1) % cxSpinTicks;
    if (mClickState == cxClickChosen) mBlinkTick = (mBlinkTick + 1) % cxBlinkTicks;

    // 4-7.
    UpdateUIObjects();
    // The closing word is read beside the last blow's tally: it stays until the end.
    const bool tClosing = mPhase == cxPhaseVictory || mPhase == cxPhaseDefeat;
    if (mBreakdown->GetListSize() > 0) {
        mBreakdownTick++;
        if (!tClosing && mBreakdownTick > 15 * mBreakdown->GetListSize() + 120) {
            mBreakdown->ClearList();
            mBreakdownTick = 0;
        }
    }
    UpdateHealing();
    UpdateIndicators();

    // 8: by phase.
    if (mPhase == cxPhaseVictory || mPhase == cxPhaseDefeat) {
        UpdateClosing();
        return;
    }
    if (mPhase == cxPhaseOpening) {
        mPhaseTicks++;
        if (mPhaseTicks >= cxOpeningTicks) mPhase = cxPhasePlaying;
        return;
    }
    UpdatePlaying();
}

void WordCombat::UpdateHealing()
{
    if (mHealTimer <= 0) return;
    mHealTimer--;
    if (mHealTimer % cxHealStepTicks != 0) return;
    // Each heart slides in from the potion button.
    GainHearts(1, false);
    if (rLastGainedHeart) rLastGainedHeart->MoveToInstant(205.0f, 720.0f);
    rLastGainedHeart = nullptr;
    PositionHearts();
}

void WordCombat::UpdateIndicators()
{
    BirchLinkedListEntry* rEntry = mIndicators->GetHeadEntry();
    while (rEntry) {
        BirchLinkedListEntry* rNext = rEntry->rNext;
        IndicatorPack* rIndicator = static_cast<IndicatorPack*>(rEntry->rData);
        rIndicator->Update();
        if (rIndicator->IsComplete()) mIndicators->RemoveElementP(rIndicator);
        rEntry = rNext;
    }
}

void WordCombat::UpdateClosing()
{
    if (mClosingMusic == -1) {
        mPhaseTicks = 0;
        mClosingMusic = 0;
        if (AudioManager* rAudio = AudioManager::Fetch()) {
            rAudio->FadeMusic(2);
            rAudio->PlayMusicNoFade("Doll|BattleThemeOutro");
        }
        return;
    }
    if (mPhaseTicks < cxClosingTicks) mPhaseTicks++;
    if (mPhaseTicks >= cxClosingTicks) mCombatResolution = mPhase;
}

void WordCombat::UpdatePlaying()
{
    // 1-2: defeat is checked first. A fight that is over waits for the last blow's tally
    // to stand whole, its total included, before its closing word begins.
    if (mPlayerHP < 1 || mEnemies->GetListSize() < 1) {
        const int tLines = mBreakdown->GetListSize();
        if (tLines > 0 && ComputeBreakdownEase(tLines - 1, mBreakdownTick) < 1.0f) return;
    }
    // Nothing of a turn floats over the closing word: the notices still rising go with
    // the fight.
    if (mPlayerHP < 1) {
        mPhaseTicks = 0;
        mPhase = cxPhaseDefeat;
        mIndicators->ClearList();
        return;
    }
    if (mEnemies->GetListSize() < 1) {
        mPhaseTicks = 0;
        mPhase = cxPhaseVictory;
        mIndicators->ClearList();
        return;
    }

    // 3: enemies; in turn mode time passes only while the player has paid for it.
    bool tTimePasses = true;
    if (mIsTurnMode) {
        const bool tAdvance = mEnemyTime > 0;
        UpdateEnemies(tAdvance);
        tTimePasses = false;
        if (mEnemyTime > 0) {
            mEnemyTime--;
            tTimePasses = true;
        }
    } else {
        UpdateEnemies(true);
    }

    // 4: shuffle.
    if (mIsShuffling) {
        mShuffleTick++;
        if (mShuffleTick % 60 == 55) PlaySound("World|TakeItem");
        if (mShuffleTick >= mShuffleLength) {
            mIsShuffling = false;
            ShuffleDeck();
        }
    }

    // 5: the ace recharges while it is out of the sentence.
    if (mAceCard) {
        bool tInSentence = false;
        for (int i = 0; i < cxSlots; i++) tInSentence = tInSentence || rSentence[i] == mAceCard;
        if (mAceCharge < cxAceCharged && !tInSentence && tTimePasses) {
            mAceCharge++;
            if (mAceCharge >= cxAceCharged) {
                mAceCard->MoveToInstantly(cxAceX, 1100.0f);
                mAceCard->MoveToSlide(cxAceX, cxAceY);
            }
        }
        mAceCard->Update();
    }

    // 6: the draw meter.
    if (mIsActiveTime) UpdateDrawMeter(tTimePasses);

    // 7: card slides.
    for (BirchLinkedListEntry* rEntry = mDeck->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<WordCard*>(rEntry->rData)->Update();
    }

    // 8: the mouse.
    const ControlManager* rControls = ControlManager::Fetch();
    if (rControls && rControls->IsFirstPress("MouseLft")) {
        float tX = 0.0f;
        float tY = 0.0f;
        float tWheel = 0.0f;
        rControls->GetMouseCoordsF(tX, tY, tWheel);
        if (HandleClick(tX, tY)) return;
    }

    // 9.
    if (mPlayTicks < INT_MAX) mPlayTicks++;
}

void WordCombat::UpdateDrawMeter(bool)
{
    const float tStep = 1.0f / (60.0f * GetDrawSeconds(mHand->GetListSize()));
    mDrawMeter = std::min(mDrawMeterCap, mDrawMeter + tStep);
    if (mDrawMeter >= mDrawMeterCost && mHand->GetListSize() < mMaxHandSize && mDrawPile->GetListSize() > 0) {
        DrawCard();
        RecomputeHighlights();
    }
}

void WordCombat::AddEnemyTime(int pCost)
{
    mEnemyTime = ClampToInt(static_cast<int64_t>(mEnemyTime) + pCost);
    CreateEnemyProgressIndicator(pCost);
}

void WordCombat::EndChoice()
{
    mChosenSlot = -1;
    mBlinkTick = 0;
    mClickState = cxClickNone;
}

bool WordCombat::IsAceUsable() const
{
    return mAceCard && mAceCharge >= cxAceCharged;
}

bool WordCombat::CanPlaceAce()
{
    if (!mAceCard) return false;
    if (CanPlaceCard(mAceCard) == 2) return true;
    return mAceCard->GetCardType() == WordCard::cxKindAction && rSentence[cxActionSlot];
}

// ---- Clicks ----

bool WordCombat::HandleClick(float pX, float pY)
{
    // 1-5: the buttons.
    if (!mIsShuffling && GetShuffleButton().IsPointWithin(pX, pY)) {
        PlaySound("Menu|ChangeHighlight");
        ClickShuffleButton();
        return true;
    }
    if (!mIsShuffling && GetDrawButton().IsPointWithin(pX, pY)) {
        PlaySound("Menu|ChangeHighlight");
        ClickDrawButton();
        return true;
    }
    if (!mIsShuffling && GetActButton().IsPointWithin(pX, pY)) {
        PlaySound("Menu|ChangeHighlight");
        ClickActButton();
        RecomputeHighlights();
        return true;
    }
    if (GetSurrenderButton().IsPointWithin(pX, pY)) {
        PlaySound("Menu|ChangeHighlight");
        mPlayerHP = 0;
        // The hearts go with the hit points, as the pane's row shows them gone.
        while (PlayerUIObject* rHeart = static_cast<PlayerUIObject*>(mHearts->GetHead())) {
            if (rHeart == rLastGainedHeart) rLastGainedHeart = nullptr;
            mHearts->SetRandomPointerToThis(rHeart);
            mHearts->LiberateRandomPointerEntry();
            mFallingTokens->AddElementAsTail("X", rHeart);
            rHeart->MoveGravity();
        }
        return true;
    }
    if (GetPotionButton().IsPointWithin(pX, pY)) {
        ClickPotionButton();
        return true;
    }

    // 6: nothing else reacts while the deck is shuffled.
    if (mIsShuffling) return true;

    if (mClickState == cxClickNone) HandleClickNone(pX, pY);
    else if (mClickState == cxClickChosen) HandleClickChosen(pX, pY);
    return false;
}

void WordCombat::ClickPotionButton()
{
    if (mPotions <= 0 || mPlayerHP >= mPlayerHPMax || mHealTimer >= 1) {
        PlaySound("Menu|Failed");
        // The potion is kept; the player is told why it was not drunk.
        if (mPotions > 0 && mPlayerHP >= mPlayerHPMax) {
            CreateRefusalNotice("You are already at full health.");
        }
        return;
    }
    PlaySound("Combat|Heal");
    // The hearts follow one every 15 ticks.
    const int64_t tMissing = static_cast<int64_t>(mPlayerHPMax / 2) - mHearts->GetListSize();
    mHealTimer = ClampToInt(tMissing * cxHealStepTicks - 1);
    if (mIsTurnMode) AddEnemyTime(mCostPotion);
    mPotions--;
    mPlayerHP = mPlayerHPMax;
}

void WordCombat::HandleClickNone(float pX, float pY)
{
    // 1: a hand card goes to its place in the sentence.
    for (BirchLinkedListEntry* rEntry = mHand->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        if (!rCard->IsPointWithin(pX, pY)) continue;
        mFreeExchange = false;
        if (AutoplaceCard(rCard)) {
            PlaySound("Menu|ChangeHighlight");
            if (mIsTurnMode && !mFreeExchange) AddEnemyTime(mCostPlace);
        } else {
            PlaySound("Menu|Failed");
            CreateRefusalNotice("No free place in the sentence for this card.");
        }
        RecomputeHighlights();
        return;
    }

    // 2: the charged ace card the same way.
    if (IsAceUsable() && mAceCard->IsPointWithin(pX, pY)) {
        mFreeExchange = false;
        if (AutoplaceCard(mAceCard)) {
            PlaySound("Menu|ChangeHighlight");
            if (mIsTurnMode && !mFreeExchange) AddEnemyTime(mCostPlace);
            mAceCharge = 0;
        } else {
            PlaySound("Menu|Failed");
            CreateRefusalNotice("No free place in the sentence for this card.");
        }
        RecomputeHighlights();
        return;
    }

    // 3: a sentence card: a word is chosen, a connector comes back with what it joins.
    for (int i = 0; i < cxSlots; i++) {
        WordCard* rCard = rSentence[i];
        if (!rCard || !rCard->IsPointWithin(pX, pY)) continue;
        const int tType = rCard->GetCardType();
        if (tType == WordCard::cxKindWord) {
            mChosenSlot = i;
            mBlinkTick = 0;
            mClickState = cxClickChosen;
            PlaySound("Menu|ChangeHighlight");
        } else if (tType == WordCard::cxKindAnd || tType == WordCard::cxKindOf) {
            MoveSentenceCardToHand(i);
            if (i == cxOfSlot && tType == WordCard::cxKindOf) {
                MoveSentenceCardToHand(cxSlots - 1);
            } else {
                for (int k = 0; k < i; k++) MoveSentenceCardToHand(k);
            }
            RecomputeHighlights();
            PlaySound("Menu|Select");
        }
        return;
    }
}

void WordCombat::HandleClickChosen(float pX, float pY)
{
    // 1: a hand word takes the chosen word's place.
    for (BirchLinkedListEntry* rEntry = mHand->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        if (!rCard->IsPointWithin(pX, pY)) continue;
        if (rCard->GetCardType() != WordCard::cxKindWord) {
            EndChoice();
            PlaySound("Menu|Failed");
            return;
        }
        ExchangeChosenWith(rCard);
        return;
    }

    // 2: the charged ace, when it is a word.
    if (IsAceUsable() && mAceCard->GetCardType() == WordCard::cxKindWord && mAceCard->IsPointWithin(pX, pY)) {
        ExchangeChosenWith(mAceCard);
        mAceCharge = 0;
        return;
    }

    // 3: a sentence word: the chosen one comes back, another swaps places with it.
    for (int i = 0; i < cxSlots; i++) {
        WordCard* rCard = rSentence[i];
        if (!rCard || rCard->GetCardType() != WordCard::cxKindWord || !rCard->IsPointWithin(pX, pY)) continue;
        if (i == mChosenSlot) {
            MoveSentenceCardToHand(i);
            if (i < cxActionSlot) {
                for (int k = 0; k < i; k++) MoveSentenceCardToHand(k);
            }
            RecomputeHighlights();
            PlaySound("Menu|Select");
        } else if (mChosenSlot >= 0 && mChosenSlot < cxSlots) {
            std::swap(rSentence[i], rSentence[mChosenSlot]);
            for (int tSlot : { i, mChosenSlot }) {
                if (!rSentence[tSlot]) continue;
                const TwoDimensionReal tRect = GetSlotRect(tSlot);
                rSentence[tSlot]->MoveToSlide(tRect.mXCenter, tRect.mYCenter);
            }
            PlaySound("Menu|Select");
            PositionCardsInHand();
            RecomputeHighlights();
            mPreviewedPower = ComputeActionPower(false);
        }
        EndChoice();
        return;
    }

    // 4: a click on nothing.
    EndChoice();
    PlaySound("Menu|ChangeHighlight");
}

void WordCombat::ExchangeChosenWith(WordCard* pCard)
{
    if (mChosenSlot >= 0 && mChosenSlot < cxSlots) {
        WordCard* rOld = rSentence[mChosenSlot];
        mHand->RemoveElementP(pCard);
        if (rOld) ReturnDisplacedCard(rOld);
        PlaceInSlot(pCard, mChosenSlot);
    }
    PositionCardsInHand();
    RecomputeHighlights();
    PlaySound("Menu|ChangeHighlight");
    mPreviewedPower = ComputeActionPower(false);
    EndChoice();
}
