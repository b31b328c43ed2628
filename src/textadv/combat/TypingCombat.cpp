// The typing duel's rules: set-up and registration, turn starts and word choice,
// the tick by combat state, typed letters, and the impact of each turn's results.
#include "textadv/combat/TypingCombat.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "menus/entry/StringEntry.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/FlyingLetterPack.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The value every pool, choice and completed entry points at; never owned or read.
char xSharedDummy = 0;

// Without an audio manager the combat runs on silently.
void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// Callers do their sums in 64 bits and narrow them here, so a huge total stops at the end of the
// int range instead of wrapping round to the other sign.
int ClampToInt(int64_t pValue)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, pValue)));
}

// Truncates toward zero, clamped to the int range first.
int TruncateToInt(double pValue)
{
    // NaN is the one value that differs from itself. It has to be caught before the cast, as
    // converting NaN or an out-of-range value to int is undefined.
    if (!(pValue == pValue)) return 0;
    if (pValue >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (pValue <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(pValue);
}

BirchBitmap* LookUpBitmap(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    return rLibrary->GetBitmap(pPath);
}

} // namespace

TypingCombat::TypingCombat()
{
    mTextEntry = new StringEntry();
    mTextEntry->mMouseOff = true;
    // The lists made with true own their elements: the enemies and the flying letters, both
    // allocated one by one. The word lists are made with false because their entries share the
    // static dummy, which must not be freed.
    mEnemies = new BirchLinkedList(true);
    mAttackPool = new BirchLinkedList(false);
    mDefendPool = new BirchLinkedList(false);
    mChoices = new BirchLinkedList(false);
    mCompleted = new BirchLinkedList(false);
    mFlyingLetters = new BirchLinkedList(true);
    // Both texts start as allocated strings, so ApplyImpact and the destructor can free them
    // without asking whether a turn has had its impact yet.
    mBonusText = InitializeString("None");
    mTotalText = InitializeString("None");

    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        mResources.rHeaderFont = rLibrary->GetFont("Typing Combat Header");
        mResources.rMediumFont = rLibrary->GetFont("Typing Combat Medium");
        mResources.rCommandFont = rLibrary->GetFont("Typing Combat Command");
        mResources.rWordBorderCard = rLibrary->GetBitmap("Root/Images/TxtAdv/UI/CombatWordBorderCard");
        mResources.rBorderCard = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/BorderCard");
        mResources.rMapParts = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/TextAdventureMapParts");
        mResources.rScrollbar = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/TextAdventureScrollbar");
        mResources.rPopupBorderCard = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/PopupBorderCard");
        mResources.rTextInput = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/TextInput");
        rTitleFont = rLibrary->GetFont("Typing Combat Title");
    }
    // The structure is checked as a row of pointers, so it should hold nothing but pointers. The
    // title font is kept outside it, and its absence therefore does not affect readiness.
    mResourcesReady = VerifyStructure(&mResources, sizeof(mResources), sizeof(void*));
}

TypingCombat::~TypingCombat()
{
    delete mTextEntry;
    delete mEnemies;
    free(mBonusText);
    free(mTotalText);
    delete mAttackPool;
    delete mDefendPool;
    delete mChoices;
    delete mCompleted;
    delete mFlyingLetters;
}

// ---- Set-up ----

void TypingCombat::Initialize()
{
    mCombatResolution = 0;
    mSequenceTimer = 0;
    mCombatState = cxStateIntro;
    ClearEnemies();
    mPreTurnTimer = 0;
    // Equal tick and length mean that no results are running, so the first turn goes straight to
    // its banner.
    mResultsTick = 1;
    mResultsLength = 1;
    mLastDamage = 0;
    mSelectedWord = -1;
    mLettersTyped = 0;
    mTurnTimer = 0;
    // BeginTurn does not reset this count, so the ring's opening is timed from here and not from
    // the start of each turn.
    mRingTicks = 0;
    mTurnLength = 0;
    // -1 marks a closing that has not begun; UpdateClosing tests it to start the music once.
    mClosingMusic = -1;
    mAttackPool->ClearList();
    mDefendPool->ClearList();
    mChoices->ClearList();
    mCompleted->ClearList();
}

void TypingCombat::ClearEnemies()
{
    mEnemies->ClearList();
    // The countdown belongs to the head enemy. Left running, it would remove the first enemy of
    // the next combat.
    mDeathCountdown = 0;
}

void TypingCombat::SetPlayerStats(int pHP, int pHPMax, int pAttack, int pDefense, int pFifth, const char* pPortraitPath)
{
    // The hit points are stored as given, unlike the other values: below 1 they bring defeat on
    // the first running tick, and they are not lowered to the maximum.
    mPlayerHP = pHP;
    mPlayerHPMax = std::max(1, pHPMax);
    mPlayerAttack = std::max(1, pAttack);
    mPlayerDefense = std::max(1, pDefense);
    mPlayerFifth = std::max(1, pFifth);
    rPlayerPortrait = LookUpBitmap(pPortraitPath);
}

void TypingCombat::RegisterAttackWord(const char* pWord)
{
    // The word itself is the entry's name; the data pointer carries nothing. The same word
    // registered twice takes two places in the pool and is drawn more often.
    if (pWord) mAttackPool->AddElementAsTail(pWord, &xSharedDummy);
}

void TypingCombat::RegisterDefendWord(const char* pWord)
{
    if (pWord) mDefendPool->AddElementAsTail(pWord, &xSharedDummy);
}

void TypingCombat::RegisterEnemy(int pHP, int pAttack, int pDefense, const char* pImagePath, const char* pName)
{
    if (pHP < 1 || !pImagePath) return;
    CombatEnemyPack* nEnemy = static_cast<CombatEnemyPack*>(kestmemoryalloc(sizeof(CombatEnemyPack)));
    nEnemy->Initialize();
    nEnemy->mHP = pHP;
    nEnemy->mHPMax = pHP;
    nEnemy->mAttack = pAttack;
    nEnemy->mDefense = pDefense;
    nEnemy->rImage = LookUpBitmap(pImagePath);
    nEnemy->SetName(pName);
    // Enemies are fought in the order they are registered, since attacks strike the head of the
    // list. One whose picture is not found still joins, fights and can be struck.
    mEnemies->AddElementAsTail("X", nEnemy);
}

void TypingCombat::SetDifficulty(int pDifficulty)
{
    mDifficulty = std::max(0, std::min(2, pDifficulty));
}

// ---- Turns ----

void TypingCombat::BeginPlayerAttackTurn()
{
    BeginTurn(true);
}

void TypingCombat::BeginPlayerDefendTurn()
{
    BeginTurn(false);
}

// Resets what belongs to a single turn and then fills the ring. The results, banner and typing
// steps of UpdateRunning follow from these values, so a turn needs no state of its own in
// mCombatState.
void TypingCombat::BeginTurn(bool pIsAttack)
{
    mIsAttackPhase = pIsAttack;
    mSelectedWord = -1;
    mLettersTyped = 0;
    mTurnTimer = 0;
    // Below the top difficulty the clock waits for the first accepted letter, so a
    // turn in which nothing is typed never ends.
    mTurnLength = mDifficulty == 0 ? 330 : 210;
    mIsTimerRunning = mDifficulty == 2;
    mPreTurnTimer = 0;
    // A random whole degree, turned into radians, so the words do not stand in the same places
    // each turn.
    mRingAngle = static_cast<float>(rand() % 360) * cxDegrees;
    SelectCombatWordsFromList(pIsAttack ? mAttackPool : mDefendPool);
}

void TypingCombat::SelectCombatWordsFromList(BirchLinkedList* pPool)
{
    // A short pool leaves the last ring and its completed words in place; they count again.
    if (!pPool || pPool->GetListSize() < cxRingWords) return;
    mChoices->ClearList();
    mCompleted->ClearList();
    const int tPoolSize = pPool->GetListSize();
    // Words are drawn at random and refused when their first letter is already on the ring,
    // because TypeLetter picks a word by that letter alone. The limit on draws ends the loop when
    // the pool has too few different initials: with cut, cleave, bash, bite and stab the ring can
    // hold three words at most.
    for (int tDraws = 0; mChoices->GetListSize() < cxRingWords && tDraws < cxRingDraws; tDraws++) {
        const char* rWord = pPool->GetNameOfElementBySlot(rand() % tPoolSize);
        if (!rWord) continue;
        bool tTaken = false;
        for (BirchLinkedListEntry* rEntry = mChoices->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (rEntry->rName[0] == rWord[0]) {
                tTaken = true;
                break;
            }
        }
        if (!tTaken) mChoices->AddElementAsTail(rWord, &xSharedDummy);
    }
}

// ---- Ring layout ----

float TypingCombat::ComputeRingRadius(int pRingTicks)
{
    const float tOpen = EasingFunction::QuadraticInOut(static_cast<float>(pRingTicks), cxRingOpenTicks);
    // The cap holds the radius at its full 150 once the ticks have run past the opening time.
    return std::min(cxRingRadius, cxRingRadius * tOpen);
}

float TypingCombat::ComputeRingScale(int pRingTicks)
{
    const float tOpen = EasingFunction::QuadraticInOut(static_cast<float>(pRingTicks), cxRingOpenTicks);
    // Words grow from half to full size over the same ticks in which the radius opens.
    return std::max(0.5f, std::min(1.0f, 0.5f * tOpen + 0.5f));
}

namespace {

// Spreads the slots evenly over the circle by the number of words left: five stand 72 degrees
// apart, four stand 90 apart. Finishing a word therefore moves the others. The fixed step for a
// count of 0 avoids a division by zero.
float RingAngleOf(float pStart, int pCount, int pSlot)
{
    const float tStep = pCount > 0 ? 360.0f / static_cast<float>(pCount) * TypingCombat::cxDegrees : 100.0f;
    return pStart + static_cast<float>(pSlot) * tStep;
}

} // namespace

float TypingCombat::ComputeAnchorX(int pSlot) const
{
    const float tAngle = RingAngleOf(mRingAngle, mChoices->GetListSize(), pSlot);
    return mRingCentreX + cosf(tAngle) * ComputeRingRadius(mRingTicks);
}

float TypingCombat::ComputeAnchorY(int pSlot) const
{
    const float tAngle = RingAngleOf(mRingAngle, mChoices->GetListSize(), pSlot);
    return mRingCentreY + sinf(tAngle) * ComputeRingRadius(mRingTicks);
}

float TypingCombat::MeasureHeader(const char* pText) const
{
    if (!mResources.rHeaderFont || !pText) return 0.0f;
    return static_cast<float>(mResources.rHeaderFont->GetTextWidth(pText));
}

// With the first enemy pictured and a widest word of 100, the reach is 150 + 50 + 27 = 227, so
// index 1 stands at 1024.5 + 227 + 68.3 = 1319.8 and index 2 stands 136.6 further on. If no enemy
// has a picture, tCentre ends at the list size and the whole row keeps the plain spacing.
float TypingCombat::ComputeEnemyColumnX(int pIndex) const
{
    // The attack ring stands around the first enemy that has a picture; the row keeps its
    // spacing up to that one, imageless places included.
    int tCentre = 0;
    for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tCentre++) {
        if (static_cast<CombatEnemyPack*>(rEntry->rData)->rImage) break;
    }
    const float tCentreX = cxEnemyX + cxEnemySpacing * static_cast<float>(std::min(pIndex, tCentre));
    if (pIndex <= tCentre) return tCentreX;
    // The widest card the attack pool can put on the ring reaches half its width past its anchor.
    float tWidestWord = 0.0f;
    // Measuring the pool and not the words now on the ring keeps the row from shifting whenever
    // new words are drawn.
    for (BirchLinkedListEntry* rEntry = mAttackPool->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tWidestWord = std::max(tWidestWord, MeasureHeader(rEntry->rName));
    }
    const float tRingReach = cxRingRadius + tWidestWord * 0.5f + 27.0f;
    return tCentreX + tRingReach + cxEnemySpacing * (static_cast<float>(pIndex - tCentre) - 0.5f);
}

float TypingCombat::ComputeTextStartX(int pSlot) const
{
    const char* rWord = mChoices->GetNameOfElementBySlot(pSlot);
    if (!rWord) return 0.0f;
    // Half the width is scaled like the word itself, so the text stays centred on its anchor while
    // the ring opens.
    return ComputeAnchorX(pSlot) - MeasureHeader(rWord) * 0.5f * ComputeRingScale(mRingTicks);
}

float TypingCombat::ComputeLetterX(int pSlot, int pLetter) const
{
    const char* rWord = mChoices->GetNameOfElementBySlot(pSlot);
    if (!rWord) return 0.0f;
    float tX = ComputeTextStartX(pSlot);
    const BirchFont* rFont = mResources.rHeaderFont;
    if (!rFont) return tX;
    const int tLength = static_cast<int>(strlen(rWord));
    // Walks from the start of the text, adding the font's step for each pair of letters before the
    // wanted one. The bound on i means that rWord[i + 1] is at most the closing null, and an index
    // past the word stops at its end.
    for (int i = 0; i < pLetter && i < tLength; i++) {
        tX += rFont->GetKerningBetween(static_cast<unsigned char>(rWord[i]), static_cast<unsigned char>(rWord[i + 1]));
    }
    return tX;
}

float TypingCombat::ComputeLetterY(int pSlot, int) const
{
    if (!mChoices->GetNameOfElementBySlot(pSlot)) return 0.0f;
    return ComputeAnchorY(pSlot);
}

// ---- Tick ----

void TypingCombat::Update()
{
    // One state is handled per tick, so a change of state takes effect on the next one. Before
    // Initialize the state is cxStateNone, which falls to the default and does nothing.
    switch (mCombatState) {
    case cxStateIntro:
        mSequenceTimer++;
        if (mSequenceTimer >= cxIntroTicks) mCombatState = cxStateRunning;
        return;
    case cxStateVictory:
    case cxStateDefeat: UpdateClosing(); return;
    case cxStateRunning: UpdateRunning(); return;
    default: return;
    }
}

// The first call only resets the timer and starts the music. The timer then counts up to
// cxClosingTicks, and not until then does the resolution leave 0 and take the final state, 2 for
// victory or 3 for defeat. A caller waiting on the resolution thus sees the closing played out
// first.
void TypingCombat::UpdateClosing()
{
    if (mClosingMusic == -1) {
        mSequenceTimer = 0;
        mClosingMusic = 0;
        if (AudioManager* rAudio = AudioManager::Fetch()) {
            rAudio->PlayMusicNoFade(mCombatState == cxStateVictory ? "CombatVictory" : "DesolateShort");
        }
        return;
    }
    if (mSequenceTimer < cxClosingTicks) mSequenceTimer++;
    if (mSequenceTimer >= cxClosingTicks) mCombatResolution = mCombatState;
}

// A chain of gates, each returning while its own stage is busy: the end of the combat, a dying
// enemy, the results, the banner, then typing. Their order is the order of play. Flying letters
// and hurt timers come before the gates that wait, so they keep moving during those stages.
void TypingCombat::UpdateRunning()
{
    // 1-2: defeat is checked first, so a killing defense ends the combat even while
    // enemies are dying.
    if (mPlayerHP < 1) {
        mSequenceTimer = 0;
        mCombatState = cxStateDefeat;
        return;
    }
    if (mEnemies->GetListSize() < 1) {
        mSequenceTimer = 0;
        mCombatState = cxStateVictory;
        return;
    }

    // 3: flying letters.
    BirchLinkedListEntry* rEntry = mFlyingLetters->GetHeadEntry();
    while (rEntry) {
        // The next entry is fetched first because removing the letter takes its entry out of the
        // list.
        BirchLinkedListEntry* rNext = rEntry->rNext;
        FlyingLetterPack* rLetter = static_cast<FlyingLetterPack*>(rEntry->rData);
        rLetter->mTimer++;
        if (rLetter->mTimer >= rLetter->mDuration) mFlyingLetters->RemoveElementP(rLetter);
        rEntry = rNext;
    }

    // 4-5: hurt timers.
    if (mPlayerHurtTimer > 0) mPlayerHurtTimer--;
    bool tAnyHurt = false;
    for (rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        CombatEnemyPack* rEnemy = static_cast<CombatEnemyPack*>(rEntry->rData);
        if (rEnemy->mHurtTimer > 0) {
            tAnyHurt = true;
            rEnemy->mHurtTimer--;
        }
    }

    // 6: a dying head enemy holds everything else until it is removed.
    if (mDeathCountdown > 0) {
        // The countdown waits for the hurt timers. A killing blow sets 30 hurt ticks and a
        // countdown of 40, so the sound plays on the 33rd tick after the impact and the enemy is
        // removed on the 70th. The results stand still meanwhile, and if that was the last enemy
        // the next tick declares victory.
        if (!tAnyHurt) {
            if (mDeathCountdown == cxDeathSoundTick) PlaySound("Combat|MonsterDie");
            mDeathCountdown--;
            if (mDeathCountdown < 1) mEnemies->DeleteHead();
        }
        return;
    }

    // 7: the results sequence.
    if (mResultsTick < mResultsLength) {
        UpdateResults();
        return;
    }

    // 8: the phase banner.
    if (mPreTurnTimer < cxPreTurnTicks) {
        mPreTurnTimer++;
        return;
    }

    // 9-10: typing.
    UpdateTyping();
}

// Plays the results on a timeline set by the number of completed words. With two words the clicks
// fall on ticks 39 and 64, the impact on tick 100 and the end on tick 190; with none the impact
// comes on tick 50 and the end on tick 140. The tick rises by one per call, so the impact is met
// exactly once.
void TypingCombat::UpdateResults()
{
    mResultsTick++;
    const int tWords = mCompleted->GetListSize();
    const int tTick = mResultsTick;
    if (tTick >= 15 && tTick < 25 * tWords + 15) {
        // One click per completed word, as its result line appears.
        if ((tTick - 15) % 25 == 24) PlaySound("World|ButtonClick");
    } else if (tTick == 25 * tWords + 50) {
        ApplyImpact();
    }
    if (mResultsTick >= mResultsLength) {
        // Attack and defend turns alternate. The completed words must last until here, as both the
        // impact and the result lines read them.
        if (mIsAttackPhase) BeginPlayerDefendTurn();
        else BeginPlayerAttackTurn();
    }
}

void TypingCombat::UpdateTyping()
{
    if (mIsTimerRunning) mTurnTimer++;
    mRingTicks++;
    if (mTurnTimer >= mTurnLength) {
        // Keys typed on the tick the time runs out are not read.
        mResultsTick = 0;
        mResultsLength = 25 * mCompleted->GetListSize() + 140;
        return;
    }

    mTextEntry->Update();
    // Every letter of the tick counts, in the order typed: when a slow frame lets the
    // last letter of one word and the first of the next reach the same tick, neither
    // is lost.
    const char* rTyped = mTextEntry->GetString();
    if (rTyped) {
        const std::string tTyped = rTyped;
        for (const char tLetter : tTyped) TypeLetter(tLetter);
    }
    // Emptied after reading, or the same letters would be typed again on the next tick.
    mTextEntry->SetString("");
}

// The first letter locks a word, and the lock holds until that word is finished: a wrong letter is
// ignored, without penalty or a way back to another word. Emptying the ring does not end the turn,
// which runs on until its time is up.
void TypingCombat::TypeLetter(char pTyped)
{
    bool tMatched = false;
    if (mSelectedWord == -1) {
        int tSlot = 0;
        for (BirchLinkedListEntry* rEntry = mChoices->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
            if (rEntry->rName[0] != pTyped) continue;
            mSelectedWord = tSlot;
            mLettersTyped = 1;
            // This starts the clock on the lower difficulties; at the top one it is already
            // running.
            mIsTimerRunning = true;
            PlaySound("World|ButtonClick");
            AddFlyingLetter(ComputeLetterX(tSlot, 0), ComputeLetterY(tSlot, 0), pTyped);
            break;
        }
    } else if (const char* rWord = mChoices->GetNameOfElementBySlot(mSelectedWord)) {
        const int tLength = static_cast<int>(strlen(rWord));
        if (mLettersTyped < tLength && rWord[mLettersTyped] == pTyped) {
            tMatched = true;
            // The letter's place is worked out before the count goes up, while mLettersTyped is
            // still its own index.
            AddFlyingLetter(ComputeLetterX(mSelectedWord, mLettersTyped), ComputeLetterY(mSelectedWord, mLettersTyped),
                            pTyped);
            mLettersTyped++;
        }
    }

    // Tested after both branches, so a one-letter word is completed by the very key that selected
    // it.
    if (mSelectedWord != -1) {
        const char* rWord = mChoices->GetNameOfElementBySlot(mSelectedWord);
        if (rWord && mLettersTyped >= static_cast<int>(strlen(rWord))) {
            // rWord points at the name in the ring's entry, so it is handed to the completed list
            // before that entry is removed.
            mCompleted->AddElementAsTail(rWord, &xSharedDummy);
            mChoices->RemoveElementI(mSelectedWord);
            mSelectedWord = -1;
            mLettersTyped = 0;
            PlaySound("Combat|Impact_Strike");
        } else if (tMatched) {
            PlaySound("World|ButtonClick");
        }
    }
}

void TypingCombat::AddFlyingLetter(float pX, float pY, char pLetter)
{
    FlyingLetterPack* nLetter = static_cast<FlyingLetterPack*>(kestmemoryalloc(sizeof(FlyingLetterPack)));
    nLetter->Initialize();
    nLetter->mStartX = pX;
    nLetter->mStartY = pY;
    // The target is the ring's centre at the moment of typing; a later change of centre does not
    // bend the flight.
    nLetter->mEndX = mRingCentreX;
    nLetter->mEndY = mRingCentreY;
    nLetter->mDuration = cxLetterFlightTicks;
    nLetter->mLetter = pLetter;
    mFlyingLetters->AddElementAsTail("X", nLetter);
}

// ---- Impact ----

int TypingCombat::SumOfCompleted() const
{
    int64_t tSum = 0;
    for (BirchLinkedListEntry* rEntry = mCompleted->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        // Each word counts its letters plus 3, so several short words beat one long word of as
        // many letters: "slash" and "bite" give 8 + 7 = 15.
        tSum += static_cast<int64_t>(strlen(rEntry->rName)) + 3;
    }
    return ClampToInt(tSum);
}

int TypingCombat::ComputeAttackDamage(int pAttack, int pDefense, int pLetterSum)
{
    // Each point of the sum is worth a tenth of the attack. Attack 5 against defense 3 with a sum
    // of 15 gives 7.5 - 3 = 4.5, cut to 4. With nothing typed the factor is 0, and the floor still
    // deals 1.
    const float tFactor = 0.1f * static_cast<float>(pLetterSum);
    const float tDamage = static_cast<float>(pAttack) * tFactor - static_cast<float>(pDefense);
    return std::max(1, TruncateToInt(tDamage));
}

int TypingCombat::ComputeDefendTaken(int pEnemyAttack, int pLetterSum)
{
    // Each point stops 5 percent, up to 75, a limit reached at a sum of 15. An enemy attack of 9
    // against a sum of 8 lets through 60 percent, 5.4, cut to 5.
    const float tDefended = std::min(0.05f * static_cast<float>(pLetterSum), 0.75f);
    const float tTaken = static_cast<float>(pEnemyAttack) * (1.0f - tDefended);
    return std::max(1, TruncateToInt(tTaken));
}

// Settles the turn once and builds the two texts for it. An attack strikes the head enemy alone,
// while a defense faces the joined attack of the whole row. Deaths are not carried out here:
// UpdateRunning acts on the hit points and the countdown from the next tick on.
void TypingCombat::ApplyImpact()
{
    PlaySound("Combat|Impact_Pierce");
    const int tSum = SumOfCompleted();
    char* nBonus = nullptr;
    char* nTotal = nullptr;
    if (mIsAttackPhase) {
        CombatEnemyPack* rTarget = static_cast<CombatEnemyPack*>(mEnemies->GetHead());
        int tDamage = 0;
        int tDefense = 0;
        bool tRaised = false;
        if (rTarget) {
            tDamage = ComputeAttackDamage(mPlayerAttack, rTarget->mDefense, tSum);
            tDefense = rTarget->mDefense;
            // A blow the defence would bring below 1 still deals 1. The box says so, and
            // counts as defended only what there was of the blow to stop, so that its
            // numbers add up as the player reads them.
            const float tBlow = static_cast<float>(mPlayerAttack) * (0.1f * static_cast<float>(tSum));
            if (TruncateToInt(tBlow - static_cast<float>(tDefense)) < 1) {
                tRaised = true;
                // With attack 5, defense 10 and a sum of 7 the blow is 3.5. It deals the minimum
                // of 1, and the box shows 3 defended instead of 10.
                tDefense = std::max(0, std::min(tDefense, TruncateToInt(tBlow)));
            }
            rTarget->mHP = ClampToInt(static_cast<int64_t>(rTarget->mHP) - tDamage);
            rTarget->mHurtTimer = CombatEnemyPack::cxHurtTicks;
            mLastDamage = tDamage;
            // The enemy stays in the list while it dies, so the head must not be removed before
            // the countdown has run out.
            if (rTarget->mHP < 1) mDeathCountdown = cxDeathTicks;
        }
        // Ten percent per point matches the tenth used in the damage, so a sum of 15 reads as
        // 150%, and one below 10 weakens the plain attack.
        nBonus = InitializeString("Attack Bonus: %i%%", ClampToInt(static_cast<int64_t>(tSum) * 10));
        nTotal = tRaised ? InitializeString("Total: %i (minimum, %i Defended)", tDamage, tDefense)
                         : InitializeString("Total: %i (%i Defended)", tDamage, tDefense);
    } else {
        int64_t tEnemyAttack = 0;
        for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            // Dying enemies are gone before the next turn starts, so those still in the list all
            // strike.
            tEnemyAttack += static_cast<CombatEnemyPack*>(rEntry->rData)->mAttack;
        }
        const int tAttack = ClampToInt(tEnemyAttack);
        const int tTaken = ComputeDefendTaken(tAttack, tSum);
        // A blow past the last hit point leaves 0: health never reads below zero.
        mPlayerHP = std::max(0, ClampToInt(static_cast<int64_t>(mPlayerHP) - tTaken));
        mLastDamage = tTaken;
        mPlayerHurtTimer = CombatEnemyPack::cxHurtTicks;
        nBonus = InitializeString("Defense Bonus: %i%%", ClampToInt(static_cast<int64_t>(tSum) * 5));
        nTotal = InitializeString("Taken: %i (Defended %i)", tTaken, ClampToInt(static_cast<int64_t>(tAttack) - tTaken));
    }
    // The old pair is freed after the new one is built, and both pointers are replaced at once, so
    // neither is left pointing at freed text.
    free(mBonusText);
    free(mTotalText);
    mBonusText = nBonus;
    mTotalText = nTotal;
}

int TypingCombat::CountResultLinesShown() const
{
    if (mResultsTick <= 14) return 0;
    // The first line counts from tick 40, just after its click on tick 39, and each further one 25
    // ticks later. The minimum holds the count at the number of words for the rest of the results.
    return std::min(mCompleted->GetListSize(), (mResultsTick - 15) / 25);
}
