// The deck, the piles, the hand and the sentence: shuffling, the opening hand,
// drawing, the buttons that act on them, where each kind of card may go in the
// sentence, placing and taking back cards, and the places of the hand.
#include "textadv/wordcards/WordCombat.h"

#include "core/base/BirchLinkedList.h"
#include "present/audio/AudioManager.h"
#include "textadv/wordcards/WordCard.h"

#include <cstdlib>

namespace {

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// ComputeActionPower skips these two kinds outright, so a connector adds neither points nor
// sentence length. Its use is to open further word places, as BuildDestinationMarkers works out.
bool IsConnector(const WordCard* pCard)
{
    return pCard->GetCardType() == WordCard::cxKindAnd || pCard->GetCardType() == WordCard::cxKindOf;
}

bool IsPlainAttack(const WordCard* pCard)
{
    return pCard->GetCardType() == WordCard::cxKindAction && pCard->GetEffectType() == WordCard::cxEffectAttack;
}

} // namespace

// ---- Buttons ----

void WordCombat::ClickShuffleButton()
{
    // Nothing is dealt here. BeginShuffle only gathers the cards off screen and starts the tick
    // count; ShuffleDeck deals the new hand.
    EndChoice();
    if (mIsTurnMode) AddEnemyTime(mCostShuffle);
    BeginShuffle();
}

void WordCombat::ClickDrawButton()
{
    EndChoice();
    if (mIsActiveTime) return;
    if (mHand->GetListSize() < mMaxHandSize && mDrawPile->GetListSize() > 0) {
        DrawCard();
        // DrawCard does not set highlights itself, so the new card needs this pass to show whether
        // the sentence has room for it.
        RecomputeHighlights();
        return;
    }
    // The button is not drawn then; a click where it stands says why.
    CreateRefusalNotice(mHand->GetListSize() >= mMaxHandSize ? "Your hand is full: place cards or ACT first."
                                                             : "No cards left to draw: SHUFFLE deals a fresh hand.");
}

void WordCombat::ClickActButton()
{
    // The old breakdown goes even when the click is then turned down for want of an action card or
    // an enemy. It must be empty before ComputeActionPower, which appends its lines to this list.
    mBreakdownTick = 0;
    mBreakdown->ClearList();
    EndChoice();
    if (!rSentence[cxActionSlot] || mEnemies->GetListSize() < 1) return;
    if (mIsTurnMode) AddEnemyTime(mCostAct);
    // This has to run while the slots are still filled, since it reads the cards from rSentence
    // and the loop below empties them.
    ComputeActionPower(true);
    mPreviewedPower = 0;
    for (int i = 0; i < cxSlots; i++) {
        WordCard* rCard = rSentence[i];
        if (!rCard) continue;
        rCard->MoveToSlide(cxOffscreenX, cxOffscreenY);
        rSentence[i] = nullptr;
        // The ace stays out of the piles: it is drawn from none of them and comes back by its
        // charge instead.
        if (rCard != mAceCard) mDiscardPile->AddElementAsTail("X", rCard);
    }
}

// ---- Shuffling and drawing ----

void WordCombat::BeginShuffle()
{
    mIsShuffling = true;
    mShuffleTick = 0;
    mShuffleLength = mIsTurnMode ? cxTurnShuffleTicks : cxShuffleTicks;
    mPreviewedPower = 0;
    PlaySound("World|TakeItem");
    mDiscardPile->ClearList();
    mDrawPile->ClearList();
    mHand->ClearList();
    // The piles are refilled from mDeck, so cards that were played, held or standing in the
    // sentence all come back, each with its old hand place cleared.
    for (BirchLinkedListEntry* rEntry = mDeck->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        mDiscardPile->AddElementAsTail("X", rCard);
        rCard->SetAssignedIndex(-1);
        rCard->MoveToSlide(cxOffscreenX, cxOffscreenY);
    }
    // A fully charged ace stays where it is; one still charging is put out of sight with the rest.
    if (mAceCard && mAceCharge < cxAceCharged) mAceCard->MoveToSlide(cxOffscreenX, cxOffscreenY);
    for (int i = 0; i < cxSlots; i++) rSentence[i] = nullptr;
}

// Builds the draw pile from the whole deck, then deals from it. The sentence is not touched here,
// so its slots must already be empty, as BeginShuffle leaves them; otherwise a card could be in a
// slot and in the pile at once.
void WordCombat::ShuffleDeck()
{
    // 1-2.
    mDiscardPile->ClearList();
    mDrawPile->ClearList();
    mHand->ClearList();
    for (BirchLinkedListEntry* rEntry = mDeck->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        rCard->MoveToInstantly(cxPileX, cxPileY);
        mDrawPile->AddElementAsTail("X", rCard);
    }

    // 3: the opening hand.
    auto tTakeToHand = [this](WordCard* pCard) {
        // An index of -1 marks the card as having no place yet; PositionCardsInHand gives it one
        // at the end of the deal.
        pCard->SetAssignedIndex(-1);
        mDrawPile->RemoveElementP(pCard);
        mHand->AddElementAsTail("X", pCard);
        pCard->MoveToInstantly(cxPileX, cxPileY);
    };
    bool tHasAttack = false;
    bool tHasConnector = false;
    // Two places are held back for the attack and connector below. With a limit of 7, five cards
    // are dealt at random; a hand that already has both kinds stays at five, one lacking both
    // grows to seven. A small deck ends the loop early.
    while (mHand->GetListSize() < mMaxHandSize - 2 && mDrawPile->GetListSize() > 0) {
        WordCard* rCard = static_cast<WordCard*>(mDrawPile->GetElementBySlot(rand() % mDrawPile->GetListSize()));
        tTakeToHand(rCard);
        tHasAttack = tHasAttack || IsPlainAttack(rCard);
        tHasConnector = tHasConnector || IsConnector(rCard);
    }

    // 4: a plain attack and a connector when the deck has them.
    if (!tHasAttack) {
        for (BirchLinkedListEntry* rEntry = mDrawPile->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
            if (!IsPlainAttack(rCard)) continue;
            tTakeToHand(rCard);
            // The walk must stop here, because the entry it stands on has just been removed from
            // the list.
            break;
        }
    }
    if (!tHasConnector) {
        for (BirchLinkedListEntry* rEntry = mDrawPile->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
            if (!IsConnector(rCard)) continue;
            tTakeToHand(rCard);
            break;
        }
    }

    // 5: the rest fan out at the pile.
    LayOutDrawPile();

    // 6.
    PositionCardsInHand();
    RecomputeHighlights();
}

// The hand limit is not checked here; ClickDrawButton does that before calling. The empty check
// comes first, as it also keeps the rand() remainder below from dividing by zero.
void WordCombat::DrawCard()
{
    if (mDrawPile->GetListSize() < 1) return;
    mDrawMeter -= mDrawMeterCost;
    PlaySound("World|FlipSwitch");
    if (mIsTurnMode) {
        // Free draws come from wind cards in ComputeActionPower and are used up before any enemy
        // time is charged. Two wind cards in one sentence give 3 + 3 + 1 = 7 of them.
        if (mFreeDraws < 1) AddEnemyTime(mCostDraw);
        else mFreeDraws--;
    }
    WordCard* rCard = static_cast<WordCard*>(mDrawPile->GetElementBySlot(rand() % mDrawPile->GetListSize()));
    mDrawPile->RemoveElementP(rCard);
    rCard->SetAssignedIndex(-1);
    mHand->AddElementAsTail("X", rCard);
    PositionCardsInHand();
    // The pile closes up over the gap the card leaves, so that its edges stay evenly spaced.
    LayOutDrawPile();
}

void WordCombat::LayOutDrawPile()
{
    float tX = 1161.0f;
    for (BirchLinkedListEntry* rEntry = mDrawPile->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tX -= 10.0f) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        const TwoDimensionReal tNow = rCard->GetDimensions();
        // Cards already in place are left alone, so only those past a gap slide. The exact
        // comparison works because the places are whole numbers: 1161, 1151, 1141 and so on.
        if (tNow.mXCenter != tX || tNow.mYCenter != cxDrawPileY) rCard->MoveToSlide(tX, cxDrawPileY);
    }
}

// ---- Placement rules ----

void WordCombat::BuildDestinationMarkers(const WordCard* pCard)
{
    // The marks tell where the kind of card may go, whether or not the place is taken; callers
    // test rSentence for that themselves.
    for (int i = 0; i < cxSlots; i++) mDestinationMarkers[i] = false;
    if (!pCard) return;
    switch (pCard->GetCardType()) {
    case WordCard::cxKindAction: mDestinationMarkers[cxActionSlot] = true; break;
    case WordCard::cxKindOf: mDestinationMarkers[cxOfSlot] = true; break;
    case WordCard::cxKindWord: {
        if (rSentence[cxOfSlot]) mDestinationMarkers[cxSlots - 1] = true;
        // Slot 4 always; each "and" before it opens the word place before that.
        int i = 4;
        mDestinationMarkers[i] = true;
        // The chain grows leftward from slot 4. With connectors in 3 and 1 the marks fall on 4, 2
        // and 0; with only 3 filled they stop at 2.
        while (i > 0 && rSentence[i - 1]) {
            i -= 2;
            mDestinationMarkers[i] = true;
        }
        break;
    }
    case WordCard::cxKindAnd:
        // A connector needs a word to its right: a word in 4 opens 3, and one in 2 as well opens
        // 1. An empty word place ends the chain.
        for (int i = 3; i >= 0 && rSentence[i + 1]; i -= 2) mDestinationMarkers[i] = true;
        break;
    default: break;
    }
}

// Gives 2 when a free place exists, 0 for no card or an action card whose slot is taken, and 1 for
// other cards with nowhere to go. That 0 is not a refusal, as AutoplaceCard can still swap the
// action card in. The call overwrites mDestinationMarkers.
int WordCombat::CanPlaceCard(const WordCard* pCard)
{
    if (!pCard) return 0;
    BuildDestinationMarkers(pCard);
    for (int i = 0; i < cxSlots; i++) {
        if (mDestinationMarkers[i] && !rSentence[i]) return 2;
    }
    return pCard->GetCardType() == WordCard::cxKindAction ? 0 : 1;
}

void WordCombat::RecomputeHighlights()
{
    // Each CanPlaceCard call rebuilds the shared markers, so afterwards they describe the last
    // card of the hand.
    for (BirchLinkedListEntry* rEntry = mHand->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        rCard->SetHighlightFlag(CanPlaceCard(rCard), IsConnector(rCard) ? mResources.rCardAndOfHighlight
                                                                       : mResources.rCardHighlight);
    }
}

// ---- Placing and taking back ----

void WordCombat::PlaceInSlot(WordCard* pCard, int pSlot)
{
    // The card keeps its assigned index while in the sentence, yet its hand place is free at once,
    // since GetFirstUnusedSlot looks only at cards in the hand.
    mHand->RemoveElementP(pCard);
    rSentence[pSlot] = pCard;
    const TwoDimensionReal tRect = GetSlotRect(pSlot);
    pCard->MoveToSlide(tRect.mXCenter, tRect.mYCenter);
}

void WordCombat::ReturnAceUnused()
{
    mAceCard->SetAssignedIndex(-1);
    // The ace was not spent, so it gets its full charge back and can be used again.
    mAceCharge = cxAceCharged;
    mAceCard->MoveToSlide(cxAceX, cxAceY);
}

void WordCombat::ReturnDisplacedCard(WordCard* pCard)
{
    if (pCard == mAceCard) {
        ReturnAceUnused();
        return;
    }
    pCard->SetAssignedIndex(-1);
    // A card put out by the ace, which came from outside the hand, would otherwise make
    // a twelfth hand card with no place; it goes the way of any card taken back to a
    // full hand.
    if (mHand->GetListSize() < cxHandPlaces) {
        mHand->AddElementAsTail("X", pCard);
        return;
    }
    pCard->MoveToSlide(cxOffscreenX, cxOffscreenY);
    mDiscardPile->AddElementAsTail("X", pCard);
}

bool WordCombat::AutoplaceCard(WordCard* pCard)
{
    // 1-2: the first free place the card may take.
    if (!pCard) return false;
    BuildDestinationMarkers(pCard);
    // The lowest free slot wins, so a word goes to 2 before 4 when both are open and empty.
    for (int i = 0; i < cxSlots; i++) {
        if (!mDestinationMarkers[i] || rSentence[i]) continue;
        PlaceInSlot(pCard, i);
        PositionCardsInHand();
        mPreviewedPower = ComputeActionPower(false);
        return true;
    }

    // 3-4: an action card replaces the one in the sentence; the same effect is free.
    if (pCard->GetCardType() != WordCard::cxKindAction) return false;
    WordCard* rOld = rSentence[cxActionSlot];
    if (!rOld) return false;
    if (rOld->GetEffectType() == pCard->GetEffectType()) mFreeExchange = true;
    // The new card leaves the hand first, so that the old one finds room even when every place was
    // taken. PlaceInSlot then overwrites the slot, which still points at the old card.
    mHand->RemoveElementP(pCard);
    ReturnDisplacedCard(rOld);
    PlaceInSlot(pCard, cxActionSlot);
    PositionCardsInHand();
    mPreviewedPower = ComputeActionPower(false);
    return true;
}

void WordCombat::MoveSentenceCardToHand(int pSlot)
{
    if (pSlot < 0 || pSlot >= cxSlots || !rSentence[pSlot]) return;
    WordCard* rCard = rSentence[pSlot];
    rCard->SetAssignedIndex(-1);
    // The slot is cleared before the preview is worked out, so the card taken back no longer
    // counts.
    rSentence[pSlot] = nullptr;
    if (rCard == mAceCard) {
        ReturnAceUnused();
        mPreviewedPower = ComputeActionPower(false);
        return;
    }
    if (mHand->GetListSize() < cxHandPlaces) {
        mHand->AddElementAsTail("X", rCard);
        PositionCardsInHand();
        mPreviewedPower = ComputeActionPower(false);
        return;
    }
    rCard->MoveToSlide(cxOffscreenX, cxOffscreenY);
    mDiscardPile->AddElementAsTail("X", rCard);
}

// Drops the pointer from the piles, the hand and the sentence. mDeck is left alone, so a card
// still listed there returns at the next ShuffleDeck.
void WordCombat::ForgetCard(const WordCard* pCard)
{
    if (!pCard) return;
    void* rValue = const_cast<WordCard*>(pCard);
    mHand->RemoveElementP(rValue);
    mDrawPile->RemoveElementP(rValue);
    mDiscardPile->RemoveElementP(rValue);
    for (int i = 0; i < cxSlots; i++) {
        if (rSentence[i] == pCard) rSentence[i] = nullptr;
    }
}

// ---- Hand places ----

int WordCombat::GetFirstUnusedSlot() const
{
    // Gives the lowest place no hand card holds: with 0, 1 and 3 taken it returns 2, and -1 when
    // all are held.
    for (int tPlace = 0; tPlace < cxHandPlaces; tPlace++) {
        bool tHeld = false;
        for (BirchLinkedListEntry* rEntry = mHand->GetHeadEntry(); rEntry && !tHeld; rEntry = rEntry->rNext) {
            tHeld = static_cast<WordCard*>(rEntry->rData)->GetAssignedIndex() == tPlace;
        }
        if (!tHeld) return tPlace;
    }
    return -1;
}

void WordCombat::PositionCardsInHand()
{
    for (BirchLinkedListEntry* rEntry = mHand->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        // Cards with a place keep it, so gaps stay open until a new card fills them. Each index is
        // stored before the next search, so two new cards never get the same place. A card that
        // gets -1 is not moved and is tried again on the next call.
        if (rCard->GetAssignedIndex() < 0) rCard->SetAssignedIndex(GetFirstUnusedSlot());
        if (rCard->GetAssignedIndex() >= 0) rCard->MoveToSlide(GetHandX(rCard->GetAssignedIndex()), cxHandY);
    }
}
