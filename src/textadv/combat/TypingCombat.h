// The typing duel that the text level runs in place of its input: attack and
// defend turns in which the player picks words off a ring by their first letter
// and types them out before the turn's time runs out, against a row of enemies.
#pragma once
#include "textadv/combat/ClosingTitle.h"

#include <string>

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class StringEntry;

class TypingCombat
{
public:
    // Combat states and resolutions.
    static constexpr int cxStateNone = -1;
    static constexpr int cxStateIntro = 0;
    static constexpr int cxStateRunning = 1;
    static constexpr int cxStateVictory = 2;
    static constexpr int cxStateDefeat = 3;

    static constexpr int cxIntroTicks = 90;
    // The closing title's timing, shared with the card fight.
    static constexpr int cxClosingFadeStart = ClosingTitle::cxFadeStart;
    static constexpr int cxClosingFadeTicks = ClosingTitle::cxFadeTicks;
    static constexpr int cxClosingTicks = ClosingTitle::cxTicks;
    static constexpr int cxPreTurnTicks = 90;
    static constexpr int cxDeathTicks = 40;
    static constexpr int cxDeathSoundTick = 38;
    static constexpr int cxLetterFlightTicks = 30;
    static constexpr int cxRingWords = 5;
    static constexpr int cxRingDraws = 100;
    static constexpr int cxRingOpenTicks = 15;
    static constexpr float cxRingRadius = 150.0f;
    static constexpr float cxDegrees = 0.017453f;
    static constexpr float cxPlayerX = 341.5f;
    static constexpr float cxEnemyX = 1024.5f;
    static constexpr float cxCentreY = 384.0f;
    static constexpr float cxEnemySpacing = 136.6f;

    TypingCombat();
    ~TypingCombat();
    TypingCombat(const TypingCombat&) = delete;
    TypingCombat& operator=(const TypingCombat&) = delete;

    // --- Set-up, in the order the text level calls it ---
    // Prepares a new combat; the difficulty, the player values and the flying letters stay.
    void Initialize();
    // Maximum, attack, defense and the fifth value are raised to at least 1.
    void SetPlayerStats(int pHP, int pHPMax, int pAttack, int pDefense, int pFifth, const char* pPortraitPath);
    void RegisterAttackWord(const char* pWord);
    void RegisterDefendWord(const char* pWord);
    // Nothing when the hit points are below 1 or there is no path.
    // The name, when given, stands under the foe's hit points.
    void RegisterEnemy(int pHP, int pAttack, int pDefense, const char* pImagePath, const char* pName = nullptr);
    void SetDifficulty(int pDifficulty);
    void BeginPlayerAttackTurn();
    void BeginPlayerDefendTurn();

    // --- Tick and drawing ---
    void Update();
    void Render();
    int GetCombatResolution() const { return mCombatResolution; }
    int GetPlayerHP() const { return mPlayerHP; }

    // --- Ring layout, shared by the tick and the drawing ---
    // Radius and word scale of the ring after this many typing ticks.
    static float ComputeRingRadius(int pRingTicks);
    static float ComputeRingScale(int pRingTicks);
    float ComputeAnchorX(int pSlot) const;
    float ComputeAnchorY(int pSlot) const;
    // Where the word's text begins; 0 when the slot holds no word.
    float ComputeTextStartX(int pSlot) const;
    float ComputeLetterX(int pSlot, int pLetter) const;
    float ComputeLetterY(int pSlot, int pLetter) const;
    // Width of the text in the header font; 0 without the font.
    float MeasureHeader(const char* pText) const;
    // Centre x of the enemy at this place in the row, 136.6 apart up to the first enemy
    // with a picture, around which the attack ring stands; the enemies waiting behind it
    // stand beyond the ring's reach, so no word card covers them.
    float ComputeEnemyColumnX(int pIndex) const;

    // --- State read by the level, the drawing and tests ---
    int GetCombatState() const { return mCombatState; }
    int GetDifficulty() const { return mDifficulty; }
    int GetSequenceTimer() const { return mSequenceTimer; }
    int GetPreTurnTimer() const { return mPreTurnTimer; }
    int GetResultsTick() const { return mResultsTick; }
    int GetResultsLength() const { return mResultsLength; }
    bool IsResultsRunning() const { return mResultsTick < mResultsLength; }
    int GetLastDamage() const { return mLastDamage; }
    int GetDeathCountdown() const { return mDeathCountdown; }
    int GetPlayerHurtTimer() const { return mPlayerHurtTimer; }
    int GetPlayerHPMax() const { return mPlayerHPMax; }
    int GetPlayerAttack() const { return mPlayerAttack; }
    int GetPlayerDefense() const { return mPlayerDefense; }
    int GetPlayerFifth() const { return mPlayerFifth; }
    BirchBitmap* GetPlayerPortrait() const { return rPlayerPortrait; }
    const char* GetBonusText() const { return mBonusText; }
    const char* GetTotalText() const { return mTotalText; }
    bool IsAttackPhase() const { return mIsAttackPhase; }
    bool IsTimerRunning() const { return mIsTimerRunning; }
    int GetSelectedWord() const { return mSelectedWord; }
    int GetLettersTyped() const { return mLettersTyped; }
    int GetTurnTimer() const { return mTurnTimer; }
    int GetTurnLength() const { return mTurnLength; }
    int GetRingTicks() const { return mRingTicks; }
    float GetRingAngle() const { return mRingAngle; }
    float GetRingCentreX() const { return mRingCentreX; }
    float GetRingCentreY() const { return mRingCentreY; }
    BirchLinkedList* GetEnemies() const { return mEnemies; }
    BirchLinkedList* GetAttackPool() const { return mAttackPool; }
    BirchLinkedList* GetDefendPool() const { return mDefendPool; }
    BirchLinkedList* GetChoices() const { return mChoices; }
    BirchLinkedList* GetCompleted() const { return mCompleted; }
    BirchLinkedList* GetFlyingLetters() const { return mFlyingLetters; }
    StringEntry* GetTextEntry() const { return mTextEntry; }
    bool AreResourcesReady() const { return mResourcesReady; }
    // The results text lines of the results tick: the completed words shown so far.
    int CountResultLinesShown() const;

    // The damage of an attack and what a defense lets through, as the impact reckons them.
    static int ComputeAttackDamage(int pAttack, int pDefense, int pLetterSum);
    static int ComputeDefendTaken(int pEnemyAttack, int pLetterSum);
    // A completed word's line of the results: what the word itself and its letters add.
    static std::string FormatResultLine(const char* pWord, bool pAttack);
    // The results panel of this turn's completed words: its frame, and the left edge and
    // top of its text.
    struct ResultsPanel
    {
        float mLft, mTop, mRgt, mBot;
        float mTextLft, mTextTop;
    };
    ResultsPanel ComputeResultsPanel() const;
    // Where the closing title stands while it shows: its face, scale and pen. False
    // before it shows, or without a face.
    struct ClosingTitlePlace
    {
        BirchFont* rFont;
        float mScale, mX, mY;
    };
    bool ComputeClosingTitle(ClosingTitlePlace& rPlace) const;

    // The nine-slice word card; nothing unless the resources are ready.
    void RenderWordBorderCard(float pLft, float pTop, float pRgt, float pBot);

private:
    void BeginTurn(bool pIsAttack);
    void SelectCombatWordsFromList(BirchLinkedList* pPool);
    void UpdateClosing();
    void UpdateRunning();
    void UpdateResults();
    void UpdateTyping();
    void TypeLetter(char pTyped);
    void AddFlyingLetter(float pX, float pY, char pLetter);
    void ApplyImpact();
    int SumOfCompleted() const;
    void ClearEnemies();

    void RenderIntro();
    void RenderPlayer(float pAlpha);
    void RenderEnemies(float pAlpha, float& rFirstX, float& rFirstY, bool& rHasFirst);
    void RenderDyingEnemy(BirchBitmap* pImage, float pLft, float pTop);
    void RenderTypingPhase(float pAlpha);
    void RenderRing(float pAlpha);
    void RenderFlyingLetters();
    void RenderResults();
    void RenderPhaseBanner();
    void RenderClosingTitle(float pAlpha);
    void RenderDamageNumber(float pX, int pHurtTimer);

    int mCombatResolution = 0;
    StringEntry* mTextEntry = nullptr;
    int mDifficulty = 1;
    int mSequenceTimer = 0;
    int mCombatState = cxStateNone;
    int mPreTurnTimer = 0;
    int mResultsTick = 1;
    int mResultsLength = 1;
    int mLastDamage = 0;
    BirchLinkedList* mEnemies = nullptr;
    int mClosingMusic = -1;
    int mDeathCountdown = 0;
    int mPlayerHurtTimer = 0;
    int mPlayerHP = 20;
    int mPlayerHPMax = 20;
    int mPlayerAttack = 5;
    int mPlayerDefense = 3;
    int mPlayerFifth = 5;
    BirchBitmap* rPlayerPortrait = nullptr;
    char* mBonusText = nullptr;
    char* mTotalText = nullptr;
    bool mIsAttackPhase = true;
    bool mIsTimerRunning = false;
    int mSelectedWord = -1;
    int mLettersTyped = 0;
    int mTurnTimer = 0;
    int mRingTicks = 0;
    int mTurnLength = 0;
    float mRingAngle = 0.0f;
    float mRingCentreX = 0.0f;
    float mRingCentreY = 0.0f;
    BirchLinkedList* mAttackPool = nullptr;
    BirchLinkedList* mDefendPool = nullptr;
    BirchLinkedList* mChoices = nullptr;
    BirchLinkedList* mCompleted = nullptr;
    BirchLinkedList* mFlyingLetters = nullptr;

    // The closing title's own large face; without it the header face is drawn four
    // times its size, whose edge pixels then show as grey stripes through the strokes.
    BirchFont* rTitleFont = nullptr;
    // Resources, in the order VerifyStructure checks them.
    bool mResourcesReady = false;
    struct Resources
    {
        BirchFont* rHeaderFont;
        BirchFont* rMediumFont;
        BirchFont* rCommandFont;
        BirchBitmap* rWordBorderCard;
        BirchBitmap* rBorderCard;
        BirchBitmap* rMapParts;
        BirchBitmap* rScrollbar;
        BirchBitmap* rPopupBorderCard;
        BirchBitmap* rTextInput;
    } mResources = {};
};
