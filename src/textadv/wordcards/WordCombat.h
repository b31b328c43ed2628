// The word-card combat that the text level runs in place of its input: the player
// builds a sentence of element words, connectors and one action card from a
// shuffled deck and acts with it against a row of enemies, each winding up its own
// attacks on the player's hearts and shields, in active time or turn by turn.
#pragma once
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "textadv/combat/ClosingTitle.h"

#include <cstdint>
#include <vector>

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class WordCard;
struct CombatEnemyAttackPack;
struct CombatEnemyPack;
struct IndicatorPack;
struct PlayerUIObject;

class WordCombat
{
public:
    // Phases; -1 and 1 both play. The opening 0 is built but nothing enters it.
    static constexpr int cxPhaseNone = -1;
    static constexpr int cxPhaseOpening = 0;
    static constexpr int cxPhasePlaying = 1;
    static constexpr int cxPhaseVictory = 2;
    static constexpr int cxPhaseDefeat = 3;

    // Elements: bits of the element byte, and their index in counts and weaknesses.
    static constexpr int cxElements = 7;
    static constexpr uint8_t cxFire = 1;
    static constexpr uint8_t cxWater = 2;
    static constexpr uint8_t cxWind = 4;
    static constexpr uint8_t cxEarth = 8;
    static constexpr uint8_t cxLife = 16;
    static constexpr uint8_t cxDeath = 32;

    static constexpr int cxSlots = 8;
    static constexpr int cxActionSlot = 5;
    static constexpr int cxOfSlot = 6;
    static constexpr int cxHandPlaces = 11;
    static constexpr int cxMaxEnemyRow = 5;
    // The foes' pictures are centred on this row.
    static constexpr float cxEnemyRowY = 250.0f;
    static constexpr int cxMaxShields = 15;
    static constexpr int cxAceCharged = 1200;
    // The closing word stands and fades as the duel's does; the fight then resolves.
    static constexpr int cxClosingTicks = ClosingTitle::cxTicks;
    static constexpr int cxOpeningTicks = 90;
    static constexpr int cxFadeInTicks = 60;
    static constexpr int cxDeathTicks = 40;
    static constexpr int cxStrikeTicks = 20;
    static constexpr int cxBarEaseTicks = 30;
    static constexpr int cxStunTicks = 540;
    static constexpr int cxShakeTicks = 30;
    static constexpr int cxHealStepTicks = 15;
    static constexpr int cxShuffleTicks = 300;
    static constexpr int cxTurnShuffleTicks = 55;
    static constexpr int cxHintMax = 30;
    static constexpr int cxBlinkTicks = 16;
    static constexpr int cxSpinTicks = 60;
    // Hearts a single gain makes at most: a script's hit points of two billion
    // would otherwise ask for a billion tokens.
    static constexpr int cxMaxHeartGain = 1000;
    // Shields one gain makes at most; past the row of 15 they only fall.
    static constexpr int cxMaxShieldGain = 1000;

    // Places below and beside the screen.
    static constexpr float cxOffscreenX = 683.0f;
    static constexpr float cxOffscreenY = 968.0f;
    static constexpr float cxPileX = 683.0f;
    static constexpr float cxPileY = 918.0f;
    // The hand stands wholly below the divider, clear of the sentence's nameplates above it.
    static constexpr float cxHandY = 594.0f;
    // The fanned draw pile stands whole on the canvas: its cards' nameplates (62 below
    // a card's centre) end at row 765, and its cards' tops stay below the frames (68
    // below the hand's centres) of the hand places beside it.
    // Clear of the hand's highlights above it.
    static constexpr float cxDrawPileY = 705.0f;
    static constexpr float cxAceX = 95.0f;
    static constexpr float cxAceY = 700.0f;

    // Click states.
    static constexpr int cxClickNone = 0;
    static constexpr int cxClickChosen = 2;

    WordCombat();
    ~WordCombat();
    WordCombat(const WordCombat&) = delete;
    WordCombat& operator=(const WordCombat&) = delete;

    // --- Set-up, in the order the text level calls it ---
    void Initialize();
    void SetActiveCombat();
    void SetTurnCombat();
    void SetPlayerProperties(int pHP, int pHPMax, int pPotions);
    void RegisterEnemy(int pHP, int pHPMax, const char* pImagePath, const char* pName = nullptr);
    void RegisterAttackToLastEnemy(int pWeight, int pDamage, int pWindUp, uint8_t pIsPiercing);
    void RegisterWeaknessToLastEnemy(int pElement, int pValue);
    // pBonus is added to the severity and named apart in the breakdown (the deck's bonuses).
    void RegisterNewCard(int pType, int pEffect, int pSeverity, const char* pWord, uint8_t pElements, bool pIsAce,
                         int pBonus = 0);
    // Elementless shields; counts past the shield row only make tokens that fall at once.
    void AddShields(int pCount);
    void Finalize();

    // --- Tick, drawing and outcome ---
    void Update();
    void Render();
    // How strongly everything the fight draws shows now: its fade-in times its closing
    // fade. The level draws what it lays over the fight at this strength too.
    float GetSceneAlpha() const;
    int GetCombatResolution() const { return mCombatResolution; }
    int GetPlayerHP() const { return mPlayerHP; }
    int GetPotions() const { return mPotions; }
    bool IsActiveTime() const { return mIsActiveTime; }
    bool IsTurnMode() const { return mIsTurnMode; }

    // --- Rules; called from inside, public for the combat's tests ---
    // Preview (false) or resolve (true) the sentence against the first enemy.
    int ComputeActionPower(bool pCommit);
    void RegisterSentencePack(const char* pFormat, BirchBitmap* pIcon, ...) __attribute__((format(printf, 2, 4)));
    void UpdateEnemies(bool pAdvance);
    void AttackPlayer(const CombatEnemyAttackPack* pAttack);
    void GainShield(uint8_t pElements);
    void TrimShields();
    void GainHearts(int pCount, bool pFromBelow);
    void UpdateUIObjects();
    void PositionShields();
    void PositionHearts();

    // --- Indicators ---
    void CreateEnemyProgressIndicator(int pAmount);
    void CreateWindDrawIndicator(int pAmount);
    void CreateFireDamageIndicator(int pAmount);
    void CreateEarthSlowdownIndicator(int pAmount);
    void CreateEarthShieldIndicator(int pAmount);
    void CreateWaterSlowdownIndicator(int pAmount);
    // A click that cannot act: a short line that says why, in the free band between
    // the map's pane and the sentence, over no card and no pane.
    void CreateRefusalNotice(const char* pText);
    static const TwoDimensionReal& GetNoticeBand();
    // The map's pane, where the foes stand: the floating notices stay inside it.
    static const TwoDimensionReal& GetFightPane();
    // Moves a notice, its rim and its whole float included, into the fight's pane.
    static void KeepInFightPane(IndicatorPack* pIndicator);
    // A box on the canvas, edges included.
    struct NoticeBox
    {
        float mLft, mTop, mRgt, mBot;
    };
    // What a notice covers over its whole life: its rim and its whole float; false
    // without a font.
    static bool GetNoticeSpan(const IndicatorPack* pIndicator, NoticeBox& rSpan);
    // What of each foe a notice must leave readable: the figure, its hit-point bar with
    // its numbers and name, and its charge bar with the line under it.
    std::vector<NoticeBox> GetFoeBoxes() const;
    // Moves a notice inside the pane to the nearest place where it covers no foe, no
    // other notice still shown and no line of the breakdown.
    void KeepClearOfFoes(IndicatorPack* pIndicator);

    // --- Deck, hand and sentence ---
    void ClickShuffleButton();
    void ClickDrawButton();
    void ClickActButton();
    void BeginShuffle();
    void ShuffleDeck();
    void DrawCard();
    void BuildDestinationMarkers(const WordCard* pCard);
    int CanPlaceCard(const WordCard* pCard);
    void RecomputeHighlights();
    bool AutoplaceCard(WordCard* pCard);
    void MoveSentenceCardToHand(int pSlot);
    int GetFirstUnusedSlot() const;
    void PositionCardsInHand();

    // --- Layout ---
    static float GetHandX(int pPlace);
    static TwoDimensionReal GetSlotRect(int pSlot);
    // Enemy x for the row of this many enemies (clamped to 1..5) at place 0..4.
    static float GetEnemyX(int pEnemies, int pPlace);
    // Left edge of an enemy's charge bar at its place in the row: 300 right of its image's
    // left edge, moved left only as far as it takes to stay inside the fight's pane.
    float GetChargeBarLeft(int pEnemies, int pPlace, const BirchBitmap* pImage) const;
    // The names the fight gives its parts. A charge bar's name stands left of the bar,
    // level with its middle, clear of the hit-point lines above and the foe below.
    static constexpr const char* cxPotionName = "Potion";
    static constexpr const char* cxPileName = "Draw pile";
    static constexpr const char* cxShieldsName = "Shields";
    static constexpr const char* cxChargeName = "Charge";
    static constexpr const char* cxAceName = "Ace";
    // The distance between neighbouring shields' centres in their row.
    static constexpr float cxShieldSpacing = 30.0f;
    // The element index of an element byte, or -1 for a byte outside the table.
    static int GetElementIndex(uint8_t pElements);
    // Seconds per draw of the active-time meter with this many cards in hand.
    static float GetDrawSeconds(int pHandSize);
    // How far the breakdown line has come in at this tick, 0 (not shown) to 1 (in place),
    // and its left edge then.
    static float ComputeBreakdownEase(int pLine, int pBreakdownTick);
    static float ComputeBreakdownX(int pLine, int pBreakdownTick);
    // Letters of the closing word shown after this many phase ticks, at most the word's length.
    static int CountClosingLetters(int pPhaseTicks, int pLength);

    // --- State read by the drawing and tests ---
    int GetPhase() const { return mPhase; }
    int GetPhaseTicks() const { return mPhaseTicks; }
    int GetPlayTicks() const { return mPlayTicks; }
    int GetPlayerHPMax() const { return mPlayerHPMax; }
    int GetEnemyTime() const { return mEnemyTime; }
    int GetSlowdownPool() const { return mSlowdownPool; }
    int GetFreeDraws() const { return mFreeDraws; }
    int GetHealTimer() const { return mHealTimer; }
    int GetShakeTimer() const { return mShakeTimer; }
    float GetShakeX() const { return mShakeX; }
    float GetShakeY() const { return mShakeY; }
    bool IsFreeExchange() const { return mFreeExchange; }
    bool IsEnemyDying() const { return mEnemyDying; }
    int GetDeathCountdown() const { return mDeathCountdown; }
    float GetDrawMeter() const { return mDrawMeter; }
    int GetMaxHandSize() const { return mMaxHandSize; }
    int GetAceCharge() const { return mAceCharge; }
    WordCard* GetAceCard() const { return mAceCard; }
    bool IsShuffling() const { return mIsShuffling; }
    int GetShuffleTick() const { return mShuffleTick; }
    int GetShuffleLength() const { return mShuffleLength; }
    int GetHintLevel() const { return mHintLevel; }
    int GetClickState() const { return mClickState; }
    int GetChosenSlot() const { return mChosenSlot; }
    int GetPreviewedPower() const { return mPreviewedPower; }
    int GetBreakdownTick() const { return mBreakdownTick; }
    bool GetDestinationMarker(int pSlot) const;
    WordCard* GetSentenceCard(int pSlot) const;
    bool AreResourcesReady() const { return mResourcesReady; }
    BirchLinkedList* GetEnemies() const { return mEnemies; }
    BirchLinkedList* GetIndicators() const { return mIndicators; }
    BirchLinkedList* GetShields() const { return mShields; }
    BirchLinkedList* GetHearts() const { return mHearts; }
    BirchLinkedList* GetFallingTokens() const { return mFallingTokens; }
    BirchLinkedList* GetDeck() const { return mDeck; }
    BirchLinkedList* GetHand() const { return mHand; }
    BirchLinkedList* GetDrawPile() const { return mDrawPile; }
    BirchLinkedList* GetDiscardPile() const { return mDiscardPile; }
    BirchLinkedList* GetBreakdown() const { return mBreakdown; }
    PlayerUIObject* GetLastGainedHeart() const { return rLastGainedHeart; }
    const KestrelColor& GetElementColor(int pIndex) const;
    static const TwoDimensionReal& GetActButton();
    static const TwoDimensionReal& GetDrawButton();
    static const TwoDimensionReal& GetShuffleButton();
    static const TwoDimensionReal& GetSurrenderButton();
    static const TwoDimensionReal& GetPotionButton();

private:
    void ClearTokens();
    void AddEnemyTime(int pCost);
    void EndChoice();
    bool HandleClick(float pX, float pY);
    void HandleClickNone(float pX, float pY);
    void HandleClickChosen(float pX, float pY);
    void ExchangeChosenWith(WordCard* pCard);
    void ClickPotionButton();
    void TakeBackSlots(int pSlot);
    void PlaceInSlot(WordCard* pCard, int pSlot);
    // A card put out of the sentence by another: to the hand tail, or to the discard
    // pile when the hand already holds every place. The ace goes back to its own corner.
    void ReturnDisplacedCard(WordCard* pCard);
    // The ace taken out of the sentence before any act: it was never used, so it stands
    // charged in its corner again and was never a hand card.
    void ReturnAceUnused();
    // Takes the card out of the hand, the piles and the sentence.
    void ForgetCard(const WordCard* pCard);
    bool IsAceUsable() const;
    // Whether the charged ace has a place to go now: a free place of its kind, or, for an
    // action card, the action place to take over.
    bool CanPlaceAce();
    void UpdatePlaying();
    void UpdateClosing();
    void UpdateIndicators();
    void UpdateHealing();
    void UpdateDrawMeter(bool pTimePasses);
    BirchBitmap* ElementIcon(int pIndex) const;
    BirchBitmap* ElementCardImage(int pIndex) const;
    IndicatorPack* MakeIndicator();
    // Slides the draw pile's cards to their places, 10 apart leftwards from its right end.
    void LayOutDrawPile();
    // Right edge of the column of the first enemy of a row of pEnemies with this picture:
    // its picture's right edge, or halfway to the nearest enemy right of it where nearer.
    float GetColumnRight(int pEnemies, const BirchBitmap* pImage) const;

    void RenderOpening();
    void RenderEnemies(float pAlpha);
    // 1 while the fight is on, then down to 0 as its ending fades out.
    float GetClosingFade() const;
    void RenderDyingEnemy(BirchBitmap* pImage, float pLft, float pTop);
    void RenderUIObjects(float pAlpha);
    void RenderOutOverlays();
    void RenderBreakdown(float pAlpha);
    void RenderAce(float pAlpha);
    void RenderButtons(float pAlpha);
    float ComputeShuffleHintScale() const;
    void ComputeRightButtonsBox(float& rLft, float& rTop, float& rRgt, float& rBot) const;

    int mCombatResolution = 0;
    int mShakeTimer = 0;
    float mShakeX = 0.0f;
    float mShakeY = 0.0f;
    bool mFreeExchange = false;
    bool mIsTurnMode = true;
    int mEnemyTime = 0;
    int mSlowdownPool = 0;
    int mCostPlace = 15;
    int mCostDraw = 15;
    int mCostAct = 30;
    int mCostShuffle = 120;
    int mCostPotion = 30;
    int mFreeDraws = 0;
    BirchLinkedList* mIndicators = nullptr;
    bool mIsActiveTime = false;
    int mPlayTicks = 0;
    int mPhaseTicks = 0;
    int mPhase = cxPhaseNone;
    bool mEnemyDying = false;
    int mDeathCountdown = 0;
    int mDyingSlot = 0;
    BirchLinkedList* mEnemies = nullptr;
    int mClosingMusic = -1;
    int mPlayerHP = 10;
    int mPlayerHPMax = 10;
    int mPotions = 0;
    int mHealTimer = 0;
    bool mInsertAtHead = true;
    PlayerUIObject* rLastGainedHeart = nullptr;
    BirchLinkedList* mShields = nullptr;
    BirchLinkedList* mHearts = nullptr;
    BirchLinkedList* mFallingTokens = nullptr;
    KestrelColor mElementColors[cxElements];
    float mDrawMeter = 0.5f;
    float mDrawMeterStep = 1.0f / 1800.0f;
    float mDrawMeterCap = 1.0f;
    float mDrawMeterCost = 0.25f;
    int mMaxHandSize = 9;
    int mAceCharge = cxAceCharged;
    WordCard* mAceCard = nullptr;
    BirchLinkedList* mDeck = nullptr;
    BirchLinkedList* mHand = nullptr;
    BirchLinkedList* mDrawPile = nullptr;
    BirchLinkedList* mDiscardPile = nullptr;
    bool mIsShuffling = false;
    int mShuffleTick = 1;
    int mShuffleLength = 1;
    int mHintLevel = 0;
    int mSpinTick = 0;
    int mClickState = cxClickNone;
    int mChosenSlot = -1;
    int mBlinkTick = 0;
    int mPreviewedPower = 0;
    bool mDestinationMarkers[cxSlots] = {};
    WordCard* rSentence[cxSlots] = {};
    int mBreakdownTick = 0;
    BirchLinkedList* mBreakdown = nullptr;

    // The closing word's own large face; without it the header face is drawn four
    // times its size, whose edge pixels then show as grey stripes through the strokes.
    BirchFont* rTitleFont = nullptr;
    // Resources, in the order VerifyStructure checks them.
    bool mResourcesReady = false;
    struct Resources
    {
        BirchFont* rMediumFont;
        BirchFont* rHeaderFont;
        BirchFont* rCardsFont;
        BirchBitmap* rAttackBarFrame;
        BirchBitmap* rAttackBarFill;
        BirchBitmap* rBarHeart;
        BirchBitmap* rBarShield;
        BirchBitmap* rBarShieldOrbit;
        BirchBitmap* rBtnAce;
        BirchBitmap* rBtnAct;
        BirchBitmap* rBtnDraw;
        BirchBitmap* rBtnShuffle;
        BirchBitmap* rBtnShuffleHighlight;
        BirchBitmap* rBtnSurrender;
        BirchBitmap* rBtnPotion;
        BirchBitmap* rCardAnd;
        BirchBitmap* rCardOf;
        BirchBitmap* rCardAndOfHighlight;
        BirchBitmap* rCardAttack;
        BirchBitmap* rCardDeath;
        BirchBitmap* rCardDefend;
        BirchBitmap* rCardEarth;
        BirchBitmap* rCardFire;
        BirchBitmap* rCardJoker;
        BirchBitmap* rCardHighlight;
        BirchBitmap* rCardLife;
        BirchBitmap* rCardWater;
        BirchBitmap* rCardWind;
        BirchBitmap* rFrameL;
        BirchBitmap* rFrameM;
        BirchBitmap* rFrameR;
        BirchBitmap* rHealthBarFrame;
        BirchBitmap* rHealthBarFill;
        BirchBitmap* rIconAttack;
        BirchBitmap* rIconDeath;
        BirchBitmap* rIconDefend;
        BirchBitmap* rIconEarth;
        BirchBitmap* rIconFire;
        BirchBitmap* rIconLife;
        BirchBitmap* rIconWater;
        BirchBitmap* rIconWind;
        BirchBitmap* rStaticWordDivider;
    } mResources = {};
};
