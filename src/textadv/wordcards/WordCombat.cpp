// The word-card combat's construction, preparation of each combat, the script
// configuration (player, enemies, attacks, weaknesses, cards, shields), the start
// of play, and the fixed layout of slots, hand places, enemy rows and buttons.
#include "textadv/wordcards/WordCombat.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/wordcards/IndicatorPack.h"
#include "textadv/wordcards/PlayerUIObject.h"
#include "textadv/wordcards/SentencePack.h"
#include "textadv/wordcards/WordCard.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* cxImagePath = "Root/Images/Thornhouse/Combat/";

BirchBitmap* Image(DataLibrary* pLibrary, const char* pName)
{
    const std::string tPath = std::string(cxImagePath) + pName;
    return pLibrary->GetBitmap(tPath.c_str());
}

// Each slot begins where the one before ends, except that slot 4 ends at 734 and the action slot
// begins at 764, which leaves a gap of 30 before the action card.
constexpr float cxSlotLft[WordCombat::cxSlots] = { 300.0f, 386.0f, 474.0f, 560.0f, 648.0f, 764.0f, 850.0f, 938.0f };
constexpr float cxSlotWidth[WordCombat::cxSlots] = { 86.0f, 88.0f, 86.0f, 88.0f, 86.0f, 86.0f, 88.0f, 86.0f };
// High enough that the nameplates of the sentence's cards end above the divider and the hand.
constexpr float cxSlotTop = 442.0f;
constexpr float cxSlotHeight = 84.0f;

// Rows for 1 to 5 enemies, as fractions of the canvas width.
constexpr float cxEnemyRows[WordCombat::cxMaxEnemyRow][WordCombat::cxMaxEnemyRow] = {
    { 683.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    { 478.1f, 887.9f, 0.0f, 0.0f, 0.0f },
    { 683.0f, 409.8f, 956.2f, 0.0f, 0.0f },
    { 546.4f, 819.6f, 273.2f, 1092.8f, 0.0f },
    { 683.0f, 409.8f, 956.2f, 136.6f, 1229.4f },
};

// Builds a rectangle in one expression, which lets the button getters below initialise their
// static constants directly.
TwoDimensionReal Rect(float pLft, float pTop, float pWidth, float pHeight)
{
    TwoDimensionReal tRect;
    tRect.SetWH(pLft, pTop, pWidth, pHeight);
    return tRect;
}

} // namespace

WordCombat::WordCombat()
{
    // Lists made with true own their elements. The hand, the draw pile and the discard pile are
    // made with false, because they only point to cards that the deck owns.
    mIndicators = new BirchLinkedList(true);
    mEnemies = new BirchLinkedList(true);
    mShields = new BirchLinkedList(true);
    mHearts = new BirchLinkedList(true);
    mFallingTokens = new BirchLinkedList(true);
    mDeck = new BirchLinkedList(true);
    mHand = new BirchLinkedList(false);
    mDrawPile = new BirchLinkedList(false);
    mDiscardPile = new BirchLinkedList(false);
    mBreakdown = new BirchLinkedList(true);
    // GetHandX knows no more than cxHandPlaces positions, so a larger hand would stack cards on
    // the last one.
    mMaxHandSize = std::min(mMaxHandSize, cxHandPlaces);

    // The colours stand in the order of GetElementIndex: 0 for no element, then fire, water, wind,
    // earth, life and death.
    mElementColors[0] = KestrelColor::MapRGBI(255, 255, 255);
    mElementColors[1] = KestrelColor::MapRGBI(231, 140, 0);
    // Water's mark is blue like its cards and its icon, apart from wind's green.
    mElementColors[2] = KestrelColor::MapRGBI(60, 150, 255);
    mElementColors[3] = KestrelColor::MapRGBI(76, 165, 38);
    // Earth's mark is brown like its cards, apart from fire's orange.
    mElementColors[4] = KestrelColor::MapRGBI(160, 105, 50);
    mElementColors[5] = KestrelColor::MapRGBI(255, 124, 255);
    mElementColors[6] = KestrelColor::MapRGBI(32, 32, 32);

    // Without a library the resource pointers keep the null they were initialised with.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        mResources.rMediumFont = rLibrary->GetFont("Word Combat Medium");
        mResources.rHeaderFont = rLibrary->GetFont("Word Combat Header");
        mResources.rCardsFont = rLibrary->GetFont("Word Combat Cards");
        rTitleFont = rLibrary->GetFont("Word Combat Title");
        // The image members are filled as one run of pointers starting at the attack bar's frame,
        // so the names below must follow the member order of Resources exactly: the third name,
        // "Bar_Heart", lands in rBarHeart. A new image needs its member and its name at the same
        // position.
        BirchBitmap** rImages = &mResources.rAttackBarFrame;
        const char* const cxNames[] = {
            "AttackBarFrame", "AttackBarFill", "Bar_Heart", "Bar_Shield", "Bar_ShieldOrbit", "Btn_Ace", "Btn_Act",
            "Btn_Draw", "Btn_Shuffle", "Btn_Shuffle_Highlight", "Btn_Surrender", "Btn_Potion", "Card_And", "Card_Of",
            "Card_AndOfHighlight", "Card_Attack", "Card_Death", "Card_Defend", "Card_Earth", "Card_Fire", "Card_Joker",
            "Card_Highlight", "Card_Life", "Card_Water", "Card_Wind", "ExpandableFrameL", "ExpandableFrameM",
            "ExpandableFrameR", "HealthBarFrame", "HealthBarFill", "Icon_Attack", "Icon_Death", "Icon_Defend",
            "Icon_Earth", "Icon_Fire", "Icon_Life", "Icon_Water", "Icon_Wind", "Static_WordDivider",
        };
        // This checks the number of names only; two names in swapped order would still compile and
        // show each other's picture.
        static_assert(sizeof(cxNames) / sizeof(cxNames[0]) == 39, "one name per image of the resources");
        for (size_t i = 0; i < sizeof(cxNames) / sizeof(cxNames[0]); i++) rImages[i] = Image(rLibrary, cxNames[i]);
    }
    // The check goes through the structure in steps of one pointer, so Resources may hold nothing
    // but pointers. The title font lies outside it and has no part in the result.
    mResourcesReady = VerifyStructure(&mResources, sizeof(mResources), sizeof(void*));
}

WordCombat::~WordCombat()
{
    delete mIndicators;
    delete mShields;
    delete mHearts;
    delete mFallingTokens;
    delete mEnemies;
    // The ace is never added to the deck, so no list frees it.
    delete mAceCard;
    delete mDeck;
    delete mHand;
    delete mDrawPile;
    delete mDiscardPile;
    delete mBreakdown;
}

// ---- Preparation ----

void WordCombat::Initialize()
{
    // Everything a former combat left in the lists goes here, so this must run before the script
    // registers enemies and cards. The choice between active time and turns is not touched;
    // SetActiveCombat and SetTurnCombat make it.
    mCombatResolution = 0;
    mShakeTimer = 0;
    mShakeX = 0.0f;
    mShakeY = 0.0f;
    mEnemyTime = 0;
    mSlowdownPool = 0;
    mFreeDraws = 0;
    mIndicators->ClearList();
    mEnemies->ClearList();
    ClearTokens();
    // The piles hold deck cards; they are emptied before the deck frees them.
    mHand->ClearList();
    mDrawPile->ClearList();
    mDiscardPile->ClearList();
    // The slots point to deck cards or to the ace, and both are freed further down, so they are
    // emptied first.
    for (int i = 0; i < cxSlots; i++) rSentence[i] = nullptr;
    mDeck->ClearList();
    mBreakdown->ClearList();
    mPlayTicks = 0;
    mPhaseTicks = 0;
    mPhase = cxPhaseNone;
    mEnemyDying = false;
    mDeathCountdown = 0;
    mDyingSlot = 0;
    mClosingMusic = -1;
    mPlayerHP = 10;
    mPlayerHPMax = 10;
    mPotions = 0;
    mHealTimer = 0;
    rLastGainedHeart = nullptr;
    mInsertAtHead = true;
    // By these values an empty meter needs 1800 steps to reach its cap, and the half it opens with
    // holds the cost of 0.25 twice.
    mDrawMeter = 0.5f;
    mDrawMeterStep = 1.0f / 1800.0f;
    mDrawMeterCap = 1.0f;
    mDrawMeterCost = 0.25f;
    mMaxHandSize = 9;
    mAceCharge = cxAceCharged;
    delete mAceCard;
    // The pointer must not outlive the card: the next ace registered deletes whatever it still
    // points to.
    mAceCard = nullptr;
    mIsShuffling = false;
    mShuffleTick = 1;
    mShuffleLength = 1;
    mClickState = cxClickNone;
    for (int i = 0; i < cxSlots; i++) mDestinationMarkers[i] = false;
}

void WordCombat::ClearTokens()
{
    mShields->ClearList();
    mHearts->ClearList();
    mFallingTokens->ClearList();
    // This heart is only pointed to, not owned, so the pointer is dropped along with the lists
    // that own the tokens.
    rLastGainedHeart = nullptr;
}

void WordCombat::SetActiveCombat()
{
    // The two mode flags are kept opposite to each other, so they change together here and in
    // SetTurnCombat.
    mIsActiveTime = true;
    mIsTurnMode = false;
}

void WordCombat::SetTurnCombat()
{
    mIsActiveTime = false;
    mIsTurnMode = true;
}

// ---- Script configuration ----

void WordCombat::SetPlayerProperties(int pHP, int pHPMax, int pPotions)
{
    // Hit points count half hearts. Finalize turns them into heart tokens, so they must be set
    // before it runs.
    mPlayerHP = pHP;
    mPlayerHPMax = pHPMax;
    mPotions = pPotions;
}

void WordCombat::RegisterEnemy(int pHP, int pHPMax, const char* pImagePath, const char* pName)
{
    // This is raw memory on which no constructor has run, so Initialize has to come before any
    // other use of the enemy.
    CombatEnemyPack* nEnemy = static_cast<CombatEnemyPack*>(kestmemoryalloc(sizeof(CombatEnemyPack)));
    nEnemy->Initialize();
    nEnemy->SetName(pName);
    nEnemy->BootSentenceMode();
    nEnemy->SetHP(pHP, pHPMax);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // An enemy may go without a picture; GetChargeBarLeft then counts its width as 0.
    nEnemy->rImage = rLibrary && pImagePath ? rLibrary->GetBitmap(pImagePath) : nullptr;
    // Adding at the tail makes this the enemy that the attack and weakness calls after it will
    // configure.
    mEnemies->AddElementAsTail("X", nEnemy, CombatEnemyPack::DeleteThis);
}

void WordCombat::RegisterAttackToLastEnemy(int pWeight, int pDamage, int pWindUp, uint8_t pIsPiercing)
{
    CombatEnemyPack* rEnemy = static_cast<CombatEnemyPack*>(mEnemies->GetTail());
    // An attack registered before any enemy is dropped.
    if (rEnemy) rEnemy->AddSentenceAttack(pWeight, pDamage, pWindUp, pIsPiercing);
}

void WordCombat::RegisterWeaknessToLastEnemy(int pElement, int pValue)
{
    CombatEnemyPack* rEnemy = static_cast<CombatEnemyPack*>(mEnemies->GetTail());
    if (rEnemy) rEnemy->SetWeakness(pElement, pValue);
}

void WordCombat::RegisterNewCard(int pType, int pEffect, int pSeverity, const char* pWord, uint8_t pElements, bool pIsAce,
                                 int pBonus)
{
    // The return comes before anything is replaced, so a call without a word leaves the present
    // ace in place.
    if (!pWord) return;
    WordCard* nCard = new WordCard();
    if (pIsAce) {
        // A script may change the ace mid-combat: the old one must not stay in a pile or slot.
        ForgetCard(mAceCard);
        delete mAceCard;
        mAceCard = nCard;
    } else {
        // From here the deck owns the card and frees it through this deleter.
        mDeck->AddElementAsTail("X", nCard, WordCard::DeleteThis);
    }
    nCard->SetCardType(pType);
    nCard->SetDisplayedWord(pWord);
    nCard->SetFont(mResources.rCardsFont);
    nCard->SetExpandableNameplates(mResources.rFrameL, mResources.rFrameM, mResources.rFrameR);
    nCard->SetElements(pElements);
    nCard->SetEffectType(pEffect);
    const int tBonus = std::max(0, pBonus);
    // The sum is taken in 64 bits, so a severity near the int limit stops at INT_MAX instead of
    // overflowing. Severity 3 with bonus 2 gives 5, of which 2 is then recorded as bonus. The
    // severity is set first because SetBonusSeverity caps the bonus at it.
    nCard->SetEffectSeverity(static_cast<int>(std::min<int64_t>(INT_MAX, static_cast<int64_t>(pSeverity) + tBonus)));
    nCard->SetBonusSeverity(tBonus);

    // The type is read back from the card because SetCardType may have clamped what the script
    // passed.
    const int tType = nCard->GetCardType();
    if (tType == WordCard::cxKindAction) {
        // Every effect other than an attack shows the defend picture.
        nCard->SetBackingImage(nCard->GetEffectType() != WordCard::cxEffectAttack ? mResources.rCardDefend
                                                                                  : mResources.rCardAttack);
    } else if (tType == WordCard::cxKindWord) {
        // The first element bit decides the picture; a card of no element has none.
        BirchBitmap* rBacking = nullptr;
        // Element i has bit i - 1. For a byte of 6, water and wind, fire's bit 1 fails, water's
        // bit 2 matches at i = 2 and the loop ends with the water card.
        for (int i = 1; i < cxElements && !rBacking; i++) {
            if (pElements & (1 << (i - 1))) rBacking = ElementCardImage(i);
        }
        nCard->SetBackingImage(rBacking);
    } else {
        // Only "of" and "and" are left here. The flag makes the card draw without a nameplate and
        // with its word higher up.
        nCard->SetAndOfFlag();
        nCard->SetBackingImage(tType == WordCard::cxKindAnd ? mResources.rCardAnd : mResources.rCardOf);
    }
    nCard->ComputeDimensions();
    // The move sets the centre, so it has to follow ComputeDimensions, which keeps the top left
    // corner.
    if (pIsAce) nCard->MoveToInstantly(cxAceX, cxAceY);
}

void WordCombat::Finalize()
{
    // This comes after all cards and the player's hit points are registered. The hearts below are
    // counted by rounding up, so 7 hit points give (7 + 1) / 2 = 4 hearts, in 64 bits so that
    // adding 1 to the largest int cannot overflow.
    ShuffleDeck();
    // Half hearts: an odd count still gets its last, half-shown heart.
    GainHearts(static_cast<int>((static_cast<int64_t>(mPlayerHP) + 1) / 2), true);
    // Play begins with no heart marked as the last gained, whatever the opening gain left here.
    rLastGainedHeart = nullptr;
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlayMusic("Doll|BattleTheme");
}

// ---- Layout ----

float WordCombat::GetHandX(int pPlace)
{
    // Place 0 is the centre; the others alternate right and left, spreading out.
    float tSign = 1.0f;
    float tSpread = 1.0f;
    float tX = 683.0f;
    // Places 0 to 4 lie at 683, 768, 598, 861.5 and 504.5. The spread grows only after a left
    // place, so each pair stands evenly about the centre. A place past the last gets the last
    // one's x, 224, and a negative place gets the centre.
    for (int k = 1; k <= pPlace && k < cxHandPlaces; k++) {
        tX = 683.0f + 85.0f * tSpread * tSign;
        if (tSign < 0.0f) tSpread += 1.1f;
        tSign = -tSign;
    }
    return tX;
}

TwoDimensionReal WordCombat::GetSlotRect(int pSlot)
{
    // A slot outside the sentence gives a rectangle without size at the origin, so the table is
    // never read out of bounds.
    if (pSlot < 0 || pSlot >= cxSlots) return Rect(0.0f, 0.0f, 0.0f, 0.0f);
    return Rect(cxSlotLft[pSlot], cxSlotTop, cxSlotWidth[pSlot], cxSlotHeight);
}

float WordCombat::GetEnemyX(int pEnemies, int pPlace)
{
    // Seven enemies use the row for five, and a count of 0 uses the row for one.
    const int tRow = std::max(0, std::min(cxMaxEnemyRow - 1, pEnemies - 1));
    if (pPlace < 0 || pPlace >= cxMaxEnemyRow) return 0.0f;
    // A place the row does not fill holds 0, the same value as a place out of range: place 3 in a
    // row of two gives 0.
    return cxEnemyRows[tRow][pPlace];
}

float WordCombat::GetChargeBarLeft(int pEnemies, int pPlace, const BirchBitmap* pImage) const
{
    const float tWidth = pImage ? static_cast<float>(pImage->GetTrueWidth()) : 0.0f;
    const float tLft = GetEnemyX(pEnemies, pPlace) - tWidth / 2.0f;
    const BirchBitmap* rFrame = mResources.rAttackBarFrame;
    const float tBarWidth = rFrame ? static_cast<float>(rFrame->GetTrueWidth()) : 0.0f;
    // The rows are laid over the whole canvas: a right-hand foe's bar would stand across
    // the rim in the portrait pane, so it comes back to the pane's edge.
    const float cxMargin = 4.0f;
    // The pane ends at 970, so a bar 120 wide can start no further right than 970 - 4 - 120 = 846.
    // A foe at 956.2 with a picture 200 wide would put it at 1156.2, and it is moved back to 846.
    return std::min(tLft + 300.0f, GetFightPane().mRgt - cxMargin - tBarWidth);
}

int WordCombat::GetElementIndex(uint8_t pElements)
{
    // Only a byte with a single element, or none, has an index; fire and water together make 3 and
    // give -1.
    switch (pElements) {
    case 0: return 0;
    case cxFire: return 1;
    case cxWater: return 2;
    case cxWind: return 3;
    case cxEarth: return 4;
    case cxLife: return 5;
    case cxDeath: return 6;
    default: return -1;
    }
}

const KestrelColor& WordCombat::GetElementColor(int pIndex) const
{
    // Clamping lets the -1 of a mixed element byte through as index 0, which is white.
    return mElementColors[std::max(0, std::min(cxElements - 1, pIndex))];
}

BirchBitmap* WordCombat::ElementIcon(int pIndex) const
{
    // Index 0, no element, has the attack icon, while a mixed byte's -1 gets no icon.
    switch (pIndex) {
    case 0: return mResources.rIconAttack;
    case 1: return mResources.rIconFire;
    case 2: return mResources.rIconWater;
    case 3: return mResources.rIconWind;
    case 4: return mResources.rIconEarth;
    case 5: return mResources.rIconLife;
    case 6: return mResources.rIconDeath;
    default: return nullptr;
    }
}

BirchBitmap* WordCombat::ElementCardImage(int pIndex) const
{
    // Unlike the icons, index 0 has no picture here; RegisterNewCard starts its search at 1.
    switch (pIndex) {
    case 1: return mResources.rCardFire;
    case 2: return mResources.rCardWater;
    case 3: return mResources.rCardWind;
    case 4: return mResources.rCardEarth;
    case 5: return mResources.rCardLife;
    case 6: return mResources.rCardDeath;
    default: return nullptr;
    }
}

bool WordCombat::GetDestinationMarker(int pSlot) const
{
    // The range is tested before the array is read, so a slot of -1 simply has no marker.
    return pSlot >= 0 && pSlot < cxSlots && mDestinationMarkers[pSlot];
}

WordCard* WordCombat::GetSentenceCard(int pSlot) const
{
    // Null stands both for an empty slot and for a slot out of range.
    return pSlot >= 0 && pSlot < cxSlots ? rSentence[pSlot] : nullptr;
}

const TwoDimensionReal& WordCombat::GetActButton()
{
    // After the sentence's last place, level with its cards, where it covers none of them.
    static const TwoDimensionReal cxRect = Rect(1032.0f, 456.0f, 159.0f, 56.0f);
    // The rectangle is built on the first call and lives until the program ends, so callers may
    // keep the reference. It starts 8 pixels right of the last slot, which ends at 1024.
    return cxRect;
}

const TwoDimensionReal& WordCombat::GetDrawButton()
{
    static const TwoDimensionReal cxRect = Rect(1194.0f, 627.0f, 159.0f, 56.0f);
    // This button ends at row 683, 7 pixels above the shuffle button, which shares its left edge
    // and size.
    return cxRect;
}

const TwoDimensionReal& WordCombat::GetShuffleButton()
{
    static const TwoDimensionReal cxRect = Rect(1194.0f, 690.0f, 159.0f, 56.0f);
    return cxRect;
}

const TwoDimensionReal& WordCombat::GetSurrenderButton()
{
    static const TwoDimensionReal cxRect = Rect(1195.0f, 13.0f, 159.0f, 56.0f);
    return cxRect;
}

const TwoDimensionReal& WordCombat::GetPotionButton()
{
    static const TwoDimensionReal cxRect = Rect(185.0f, 674.0f, 42.0f, 75.0f);
    // It starts at 185, clear of the ace in its corner, whose box with its hit margin ends at 95 +
    // 28 + 14 = 137.
    return cxRect;
}

const TwoDimensionReal& WordCombat::GetFightPane()
{
    // The text level's world pane.
    static const TwoDimensionReal cxRect = Rect(2.0f, 3.0f, 968.0f, 397.0f);
    // The right edge, 2 + 968 = 970, is the limit GetChargeBarLeft holds the charge bars to.
    return cxRect;
}

const TwoDimensionReal& WordCombat::GetNoticeBand()
{
    // Below the rim under the map's pane, above the sentence: one line.
    static const TwoDimensionReal cxRect = Rect(10.0f, 406.0f, 580.0f, 34.0f);
    // The band runs from row 406 to 440, between the pane's end at 400 and the slots' top at 442;
    // moving either of those means moving this too.
    return cxRect;
}
