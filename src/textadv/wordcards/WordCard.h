// One card of the word-card combat: a word with a kind, an element, an effect and
// a severity, drawn as its picture with the word on a stretchable nameplate, able
// to slide between the pile, the hand and the sentence. The combat owns every card
// and decides where it goes; the card only keeps its values, moves and draws.
#pragma once
#include "core/math/TwoDimensionReal.h"

#include <cstdint>

class BirchBitmap;
class BirchFont;

class WordCard
{
public:
    // Kinds.
    static constexpr int cxKindAction = 0;
    static constexpr int cxKindWord = 1;
    static constexpr int cxKindOf = 2;
    static constexpr int cxKindAnd = 3;
    // Effect types of action cards.
    static constexpr int cxEffectAttack = 0;
    static constexpr int cxEffectDefend = 1;

    static constexpr float cxWidth = 56.0f;
    static constexpr float cxHeight = 85.0f;
    static constexpr float cxHitMargin = 14.0f;
    static constexpr float cxSlideStep = 25.0f;
    static constexpr int cxSlideExtraTicks = 5;

    WordCard();
    ~WordCard();
    WordCard(const WordCard&) = delete;
    WordCard& operator=(const WordCard&) = delete;
    // The deleter of the combat's deck.
    static void DeleteThis(void* pCard);

    int GetCardType() const { return mCardType; }
    int GetHighlightFlag() const { return mHighlightFlag; }
    uint8_t GetElementalFlag() const { return mElements; }
    int GetEffectType() const { return mEffectType; }
    int GetEffectSeverity() const { return mEffectSeverity; }
    // The part of the severity the deck's bonuses gave (0 to the whole severity).
    int GetBonusSeverity() const { return mBonusSeverity; }
    int GetAssignedIndex() const { return mAssignedIndex; }
    const char* GetDisplayString() const { return mWord; }
    float GetWidth() const { return mDimensions.GetWidth(); }
    TwoDimensionReal GetDimensions() const { return mDimensions; }
    bool IsMoving() const { return mSlideTick < mSlideLength; }
    bool IsAndOfCard() const { return mIsAndOf; }
    int GetSlideLength() const { return mSlideLength; }
    BirchBitmap* GetBackingImage() const { return rBackingImage; }
    BirchBitmap* GetHighlightImage() const { return rHighlightImage; }

    void SetCardType(int pType);
    // Above 3 becomes 2, not 3: scripts rely on it.
    void SetEffectType(int pType);
    void SetEffectSeverity(int pSeverity);
    void SetBonusSeverity(int pBonus);
    void SetDisplayedWord(const char* pWord);
    void SetElements(uint8_t pElements) { mElements = pElements; }
    void SetAssignedIndex(int pIndex) { mAssignedIndex = pIndex; }
    void SetFont(BirchFont* pFont) { rFont = pFont; }
    void SetBackingImage(BirchBitmap* pImage) { rBackingImage = pImage; }
    void SetExpandableNameplates(BirchBitmap* pLft, BirchBitmap* pMid, BirchBitmap* pRgt);
    void SetHighlightFlag(int pFlag, BirchBitmap* pImage);
    void SetAndOfFlag() { mIsAndOf = true; }

    // Keeps the box's left and top; the size becomes that of a card.
    void ComputeDimensions();
    // The box grown by the hit margin on every side, edges included.
    bool IsPointWithin(float pX, float pY) const;
    void MoveToInstantly(float pX, float pY);
    void MoveToSlide(float pX, float pY);
    void Update();

    void Render(bool pDimmed, bool pDark, float pAlpha);
    // The card faded to one alpha and its word drawn at another, so a card shown faded
    // keeps a word that can still be read.
    void Render(bool pDimmed, bool pDark, float pAlpha, float pWordAlpha);
    // The draw pile's cards: the nameplate still takes its width from the word.
    void RenderNoText(bool pDimmed, bool pDark, float pAlpha);
    void RenderHighlight();

    // Half the nameplate's width for a word this wide: never below 30.
    static float ComputeNameplateHalf(float pWordWidth);

private:
    // A word alpha below 0 leaves the word out.
    void RenderInternal(bool pDimmed, bool pDark, float pAlpha, float pWordAlpha);

    int mCardType = cxKindAction;
    int mHighlightFlag = -1;
    BirchBitmap* rHighlightImage = nullptr;
    char* mWord = nullptr;
    BirchBitmap* rBackingImage = nullptr;
    BirchFont* rFont = nullptr;
    BirchBitmap* rNameplateLft = nullptr;
    BirchBitmap* rNameplateMid = nullptr;
    BirchBitmap* rNameplateRgt = nullptr;
    bool mIsAndOf = false;
    uint8_t mElements = 0;
    int mEffectType = cxEffectAttack;
    int mEffectSeverity = 1;
    int mBonusSeverity = 0;
    int mSlideTick = 1;
    int mSlideLength = 1;
    int mAssignedIndex = -1;
    float mSlideStartX = 0.0f;
    float mSlideStartY = 0.0f;
    float mSlideTargetX = 0.0f;
    float mSlideTargetY = 0.0f;
    float mHitMarginX = cxHitMargin;
    float mHitMarginY = cxHitMargin;
    TwoDimensionReal mDimensions;
};
