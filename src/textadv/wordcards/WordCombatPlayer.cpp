// The player's side of the word-card combat: an enemy's blow against the life
// shield, the shields and the hearts; gaining and trimming shields; gaining hearts;
// the tokens' motion and their rows; and the floating indicators the rules raise.
#include "textadv/wordcards/WordCombat.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/HitDetection.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/wordcards/CombatEnemyAttackPack.h"
#include "textadv/wordcards/IndicatorPack.h"
#include "textadv/wordcards/PlayerUIObject.h"
#include "textadv/wordcards/SentencePack.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// Takes the value out of the list without freeing it.
void* Liberate(BirchLinkedList* pList, void* pValue)
{
    if (!pList->SetRandomPointerToThis(pValue)) return nullptr;
    return pList->LiberateRandomPointerEntry();
}

// The first token, in list order, with the fewest element bits; with pSkipLife, the
// first such token among those without life.
PlayerUIObject* FindWeakestShield(BirchLinkedList* pShields, bool pSkipLife = false)
{
    PlayerUIObject* rWeakest = nullptr;
    for (BirchLinkedListEntry* rEntry = pShields->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        PlayerUIObject* rShield = static_cast<PlayerUIObject*>(rEntry->rData);
        if (pSkipLife && (rShield->mElements & WordCombat::cxLife)) continue;
        if (!rWeakest || rShield->ComputeValue() < rWeakest->ComputeValue()) rWeakest = rShield;
    }
    return rWeakest;
}

int CountShieldsWithoutLife(BirchLinkedList* pShields)
{
    int tCount = 0;
    for (BirchLinkedListEntry* rEntry = pShields->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!(static_cast<PlayerUIObject*>(rEntry->rData)->mElements & WordCombat::cxLife)) tCount++;
    }
    return tCount;
}

void PlaceInRow(BirchLinkedList* pRow, BirchBitmap* pImage, float pSpacing, float pTop)
{
    const int tCount = pRow->GetListSize();
    const float tWidth = static_cast<float>(pImage->GetTrueWidth());
    const float tHeight = static_cast<float>(pImage->GetTrueHeight());
    int k = 0;
    for (BirchLinkedListEntry* rEntry = pRow->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
        PlayerUIObject* rToken = static_cast<PlayerUIObject*>(rEntry->rData);
        const float tX = (1366.0f - pSpacing * static_cast<float>(tCount)) / 2.0f + pSpacing * static_cast<float>(k) + tWidth / 2.0f;
        const float tY = pTop + tHeight / 2.0f;
        if (GetPlanarDistance(rToken->mX, rToken->mY, tX, tY) <= 15.0f) rToken->MoveToInstant(tX, tY);
        else rToken->MoveToSlide(tX, tY);
    }
}

} // namespace

// ---- Blows ----

void WordCombat::AttackPlayer(const CombatEnemyAttackPack* pAttack)
{
    // 1-2: the life shield takes a whole blow, piercing or not. An ordinary blow the
    // other shields can stop between them spends those instead: the life shield is the
    // only one that stops a piercing blow, and it is kept for one.
    if (!pAttack) return;
    int tDamage = pAttack->mDamage;
    const bool tPlainShieldsSuffice = !pAttack->mIsPiercing && tDamage <= CountShieldsWithoutLife(mShields);
    for (BirchLinkedListEntry* rEntry = mShields->GetHeadEntry(); rEntry && !tPlainShieldsSuffice; rEntry = rEntry->rNext) {
        PlayerUIObject* rShield = static_cast<PlayerUIObject*>(rEntry->rData);
        if (!(rShield->mElements & cxLife)) continue;
        Liberate(mShields, rShield);
        mFallingTokens->AddElementAsTail("X", rShield);
        rShield->MoveGravity();
        // The shields left close up at once: a spent one leaves no gap in the row.
        PositionShields();
        PlaySound("Combat|Impact_Debuff");
        return;
    }
    // 3: ordinary shields each stop one point.
    if (!pAttack->mIsPiercing) {
        const int tShields = mShields->GetListSize();
        if (tDamage >= tShields) {
            tDamage -= tShields;
            while (PlayerUIObject* rShield = static_cast<PlayerUIObject*>(mShields->GetHead())) {
                Liberate(mShields, rShield);
                mFallingTokens->AddElementAsTail("X", rShield);
                rShield->MoveGravity();
            }
        } else {
            for (int i = 0; i < tDamage; i++) {
                PlayerUIObject* rShield = FindWeakestShield(mShields, tPlainShieldsSuffice);
                if (!rShield) break;
                Liberate(mShields, rShield);
                mFallingTokens->AddElementAsTail("X", rShield);
                rShield->MoveGravity();
            }
            tDamage = 0;
        }
        PositionShields();
    }

    // 4-6.
    bool tIsOdd = (mPlayerHP % 2) != 0;
    mPlayerHP = static_cast<int>(std::max<int64_t>(INT_MIN, static_cast<int64_t>(mPlayerHP) - tDamage));
    mShakeTimer = cxShakeTicks;
    mShakeX = (GetRandomPercent() - 0.5f) * 30.0f;
    mShakeY = (GetRandomPercent() - 0.5f) * 30.0f;
    PlaySound(tDamage > 0 ? "Combat|Impact_Strike_Crit" : "Combat|Impact_Debuff");

    // 7: a heart falls on every second point, from the tail and the head in turn.
    bool tFromTail = true;
    for (int i = 0; i < tDamage; i++) {
        if (!tIsOdd) {
            tIsOdd = true;
            continue;
        }
        tIsOdd = false;
        PlayerUIObject* rHeart = static_cast<PlayerUIObject*>(tFromTail ? mHearts->GetTail() : mHearts->GetHead());
        // With no heart left the remaining points change nothing.
        if (!rHeart) break;
        tFromTail = !tFromTail;
        if (rHeart == rLastGainedHeart) rLastGainedHeart = nullptr;
        Liberate(mHearts, rHeart);
        mFallingTokens->AddElementAsTail("X", rHeart);
        rHeart->MoveGravity();
    }
}

// ---- Shields and hearts ----

void WordCombat::GainShield(uint8_t pElements)
{
    PlayerUIObject* nShield = static_cast<PlayerUIObject*>(kestmemoryalloc(sizeof(PlayerUIObject)));
    nShield->Initialize();
    nShield->mElements = pElements;
    nShield->rImage = mResources.rBarShield;
    if (mInsertAtHead) mShields->AddElementAsHead("X", nShield);
    else mShields->AddElementAsTail("X", nShield);
    mInsertAtHead = !mInsertAtHead;
    nShield->MoveToInstant(cxOffscreenX, cxOffscreenY);
    TrimShields();
    PositionShields();
}

void WordCombat::AddShields(int pCount)
{
    const int tCount = std::min(pCount, cxMaxShieldGain);
    for (int i = 0; i < tCount; i++) GainShield(0);
}

void WordCombat::TrimShields()
{
    while (mShields->GetListSize() > cxMaxShields) {
        PlayerUIObject* rShield = FindWeakestShield(mShields);
        if (!rShield) return;
        Liberate(mShields, rShield);
        mFallingTokens->AddElementAsTail("X", rShield);
        rShield->MoveGravity();
    }
}

void WordCombat::GainHearts(int pCount, bool pFromBelow)
{
    rLastGainedHeart = nullptr;
    if (pCount < 1) return;
    const int tCount = std::min(pCount, cxMaxHeartGain);
    for (int i = 0; i < tCount; i++) {
        PlayerUIObject* nHeart = static_cast<PlayerUIObject*>(kestmemoryalloc(sizeof(PlayerUIObject)));
        nHeart->Initialize();
        nHeart->rImage = mResources.rBarHeart;
        if (mInsertAtHead) mHearts->AddElementAsHead("X", nHeart);
        else mHearts->AddElementAsTail("X", nHeart);
        mInsertAtHead = !mInsertAtHead;
        if (pFromBelow) nHeart->MoveToInstant(683.0f, 1168.0f);
        rLastGainedHeart = nHeart;
    }
    if (pFromBelow) PositionHearts();
}

void WordCombat::UpdateUIObjects()
{
    for (BirchLinkedListEntry* rEntry = mHearts->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<PlayerUIObject*>(rEntry->rData)->Update();
    }
    for (BirchLinkedListEntry* rEntry = mShields->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<PlayerUIObject*>(rEntry->rData)->Update();
    }
    BirchLinkedListEntry* rEntry = mFallingTokens->GetHeadEntry();
    while (rEntry) {
        BirchLinkedListEntry* rNext = rEntry->rNext;
        PlayerUIObject* rToken = static_cast<PlayerUIObject*>(rEntry->rData);
        rToken->Update();
        const bool tGone = rToken->mIsFalling ? rToken->mY >= cxOffscreenY : !rToken->IsSliding();
        if (tGone) mFallingTokens->RemoveElementP(rToken);
        rEntry = rNext;
    }
}

void WordCombat::PositionShields()
{
    if (!mResourcesReady) return;
    PlaceInRow(mShields, mResources.rBarShield, cxShieldSpacing, 665.0f);
}

void WordCombat::PositionHearts()
{
    if (!mResourcesReady) return;
    PlaceInRow(mHearts, mResources.rBarHeart, 40.0f, 710.0f);
}

// ---- Indicators ----

IndicatorPack* WordCombat::MakeIndicator()
{
    IndicatorPack* nIndicator = static_cast<IndicatorPack*>(kestmemoryalloc(sizeof(IndicatorPack)));
    nIndicator->Initialize();
    mIndicators->AddElementAsTail("X", nIndicator);
    nIndicator->SetFont(mResources.rCardsFont);
    return nIndicator;
}

namespace {

void SetUpNotice(WordCombat* pCombat, IndicatorPack* pIndicator, float pR, float pG, float pB, int pFlags,
                 const char* pFormat, int pAmount, float pX, float pY)
{
    char tText[IndicatorPack::cxTextLen];
    snprintf(tText, sizeof(tText), pFormat, pAmount);
    pIndicator->SetColor(pR, pG, pB, 1.0f);
    pIndicator->SetFlags(pFlags);
    pIndicator->SetSize(2.0f);
    pIndicator->SetMaxTimer(180);
    pIndicator->SetUpdateFloatFadeout(50.0f);
    pIndicator->SetString(tText);
    pIndicator->SetPosition(pX, pY);
    WordCombat::KeepInFightPane(pIndicator);
    pCombat->KeepClearOfFoes(pIndicator);
}

bool Meets(const WordCombat::NoticeBox& pA, const WordCombat::NoticeBox& pB)
{
    return pA.mLft <= pB.mRgt && pB.mLft <= pA.mRgt && pA.mTop <= pB.mBot && pB.mTop <= pA.mBot;
}

} // namespace

bool WordCombat::GetNoticeSpan(const IndicatorPack* pIndicator, NoticeBox& rSpan)
{
    const BirchFont* rFont = pIndicator ? pIndicator->rFont : nullptr;
    if (!rFont) return false;
    const float tRim = IndicatorPack::cxRimWidth;
    const float tTextWidth = static_cast<float>(rFont->GetTextWidth(pIndicator->mText)) * pIndicator->mSize;
    const float tLineHeight = static_cast<float>(rFont->GetTextHeight());
    const float tTextHeight = tLineHeight * pIndicator->mSize;
    // Where the font puts the text: a scaled line grows about its middle row.
    float tLft = pIndicator->mX;
    if (pIndicator->mFlags & cxFontCenterX) tLft -= tTextWidth / 2.0f;
    else if (pIndicator->mFlags & cxFontRightAlign) tLft -= tTextWidth;
    float tTop = pIndicator->mY + (tLineHeight - tTextHeight) / 2.0f;
    if (pIndicator->mFlags & cxFontCenterY) tTop -= tTextHeight / 2.0f;
    const float tRise = pIndicator->mMotion >= IndicatorPack::cxMotionFloat ? pIndicator->mFloatDistance : 0.0f;
    rSpan.mLft = tLft - tRim;
    rSpan.mRgt = tLft + tTextWidth + tRim;
    rSpan.mTop = tTop - tRim - std::max(0.0f, tRise);
    rSpan.mBot = tTop + tTextHeight + tRim + std::max(0.0f, -tRise);
    return true;
}

std::vector<WordCombat::NoticeBox> WordCombat::GetFoeBoxes() const
{
    std::vector<NoticeBox> tBoxes;
    const int tCount = mEnemies->GetListSize();
    const BirchFont* rFont = mResources.rCardsFont;
    const float tLine = rFont ? static_cast<float>(rFont->GetTextHeight()) : 20.0f;
    int tPlace = 0;
    for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry && tPlace < cxMaxEnemyRow;
         rEntry = rEntry->rNext, tPlace++) {
        const CombatEnemyPack* rEnemy = static_cast<const CombatEnemyPack*>(rEntry->rData);
        const BirchBitmap* rImage = rEnemy->rImage;
        if (!rImage) continue;
        const float tX = GetEnemyX(tCount, tPlace);
        // The figure: a foe's picture is as wide as the bars laid over it, with the foe
        // itself standing in its middle, as wide as the picture is tall.
        const float tHalf = static_cast<float>(std::min(rImage->GetTrueWidth(), rImage->GetTrueHeight())) / 2.0f;
        tBoxes.push_back({ tX - tHalf, cxEnemyRowY - tHalf, tX + tHalf, cxEnemyRowY + tHalf });
        // The hit-point bar with its numbers and the name under it.
        if (const BirchBitmap* rFrame = mResources.rHealthBarFrame) {
            const float tFrameLft = tX - static_cast<float>(rImage->GetTrueWidth()) / 2.0f -
                                    static_cast<float>(rFrame->GetTrueWidth()) / 2.0f + 188.0f;
            NoticeBox tBar{ tFrameLft, 15.0f, tFrameLft + static_cast<float>(rFrame->GetTrueWidth()),
                            15.0f + static_cast<float>(rFrame->GetTrueHeight()) + 4.0f + 2.0f * tLine };
            if (rFont) {
                char tNumbers[32];
                snprintf(tNumbers, sizeof(tNumbers), "%i/%i", rEnemy->mHP, rEnemy->mHPMax);
                const int tWidest = std::max(rFont->GetTextWidth(tNumbers), rFont->GetTextWidth(rEnemy->mName));
                const float tHalf = static_cast<float>(tWidest) / 2.0f;
                tBar.mLft = std::min(tBar.mLft, tFrameLft + 80.0f - tHalf);
                tBar.mRgt = std::max(tBar.mRgt, tFrameLft + 80.0f + tHalf);
            }
            tBoxes.push_back(tBar);
        }
        // The charge bar, and the line under it that tells of a piercing blow.
        if (const BirchBitmap* rFrame = mResources.rAttackBarFrame) {
            const float tBarLft = GetChargeBarLeft(tCount, tPlace, rImage);
            const float tBarMid = tBarLft + static_cast<float>(rFrame->GetTrueWidth()) / 2.0f;
            const float tSaid = rFont ? static_cast<float>(rFont->GetTextWidth("Pierces shields!")) / 2.0f : 0.0f;
            const float tSide = std::max(static_cast<float>(rFrame->GetTrueWidth()) / 2.0f, tSaid);
            const float tNamed = rFont ? static_cast<float>(rFont->GetTextWidth(cxChargeName)) + 6.0f : 0.0f;
            tBoxes.push_back({ std::min(tBarMid - tSide, tBarLft - tNamed), 60.0f, tBarMid + tSide,
                               60.0f + static_cast<float>(rFrame->GetTrueHeight()) + 4.0f + tLine });
        }
    }
    return tBoxes;
}

void WordCombat::KeepClearOfFoes(IndicatorPack* pIndicator)
{
    NoticeBox tSpan;
    if (!GetNoticeSpan(pIndicator, tSpan)) return;
    const float cxMargin = 4.0f;
    std::vector<NoticeBox> tBlocked = GetFoeBoxes();
    for (NoticeBox& rBox : tBlocked) {
        rBox.mLft -= cxMargin;
        rBox.mTop -= cxMargin;
        rBox.mRgt += cxMargin;
        rBox.mBot += cxMargin;
    }
    // The notices still shown, with a clear gap round each so that two floating at once
    // read as two, and the breakdown's lines with the total still to come.
    const float cxNoticeGap = 20.0f;
    for (BirchLinkedListEntry* rEntry = mIndicators->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const IndicatorPack* rOther = static_cast<const IndicatorPack*>(rEntry->rData);
        NoticeBox tOther;
        if (rOther == pIndicator || !GetNoticeSpan(rOther, tOther)) continue;
        tBlocked.push_back({ tOther.mLft - cxNoticeGap, tOther.mTop - cxNoticeGap, tOther.mRgt + cxNoticeGap,
                             tOther.mBot + cxNoticeGap });
    }
    if (mBreakdown->GetListSize() > 0 && mResources.rCardsFont) {
        float tWidest = 0.0f;
        for (BirchLinkedListEntry* rEntry = mBreakdown->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const SentencePack* rLine = static_cast<const SentencePack*>(rEntry->rData);
            tWidest = std::max(tWidest, static_cast<float>(mResources.rCardsFont->GetTextWidth(rLine->mText)));
        }
        // Line k stands 20 below line k - 1 from 56 down; a line's letters end a few
        // pixels above its foot.
        const float tLast = 56.0f + 20.0f * static_cast<float>(mBreakdown->GetListSize());
        const float tLine = static_cast<float>(mResources.rCardsFont->GetTextHeight());
        tBlocked.push_back({ 0.0f, 56.0f, 70.0f + tWidest, tLast + tLine - 6.0f });
    }
    const TwoDimensionReal& rPane = GetFightPane();
    const auto tFits = [&](float pDX, float pDY) {
        const NoticeBox tAt{ tSpan.mLft + pDX, tSpan.mTop + pDY, tSpan.mRgt + pDX, tSpan.mBot + pDY };
        if (tAt.mLft < rPane.mLft + cxMargin || tAt.mRgt > rPane.mRgt - cxMargin) return false;
        if (tAt.mTop < rPane.mTop + cxMargin || tAt.mBot > rPane.mBot - cxMargin) return false;
        for (const NoticeBox& rBox : tBlocked) {
            if (Meets(tAt, rBox)) return false;
        }
        return true;
    };
    if (tFits(0.0f, 0.0f)) return;
    // The nearest place, in steps of 2 pixels, where it meets nothing; where there is
    // none it stays where it was put.
    const float cxStep = 2.0f;
    float tBestCost = -1.0f;
    float tBestX = 0.0f;
    float tBestY = 0.0f;
    const int tUp = static_cast<int>(std::ceil((rPane.mTop - tSpan.mTop) / cxStep));
    const int tDown = static_cast<int>(std::floor((rPane.mBot - tSpan.mBot) / cxStep));
    const int tLeft = static_cast<int>(std::ceil((rPane.mLft - tSpan.mLft) / cxStep));
    const int tRight = static_cast<int>(std::floor((rPane.mRgt - tSpan.mRgt) / cxStep));
    for (int tRow = tUp; tRow <= tDown; tRow++) {
        const float tDY = cxStep * static_cast<float>(tRow);
        for (int tColumn = tLeft; tColumn <= tRight; tColumn++) {
            const float tDX = cxStep * static_cast<float>(tColumn);
            const float tCost = std::fabs(tDX) + std::fabs(tDY);
            if (tBestCost >= 0.0f && tCost >= tBestCost) continue;
            if (!tFits(tDX, tDY)) continue;
            tBestCost = tCost;
            tBestX = tDX;
            tBestY = tDY;
        }
    }
    if (tBestCost >= 0.0f) pIndicator->SetPosition(pIndicator->mX + tBestX, pIndicator->mY + tBestY);
}

void WordCombat::KeepInFightPane(IndicatorPack* pIndicator)
{
    NoticeBox tSpan;
    if (!GetNoticeSpan(pIndicator, tSpan)) return;
    const TwoDimensionReal& rPane = GetFightPane();
    const float cxMargin = 4.0f;
    float tShiftX = 0.0f;
    if (tSpan.mRgt > rPane.mRgt - cxMargin) tShiftX = rPane.mRgt - cxMargin - tSpan.mRgt;
    if (tSpan.mLft + tShiftX < rPane.mLft + cxMargin) tShiftX = rPane.mLft + cxMargin - tSpan.mLft;
    float tShiftY = 0.0f;
    if (tSpan.mBot > rPane.mBot - cxMargin) tShiftY = rPane.mBot - cxMargin - tSpan.mBot;
    if (tSpan.mTop + tShiftY < rPane.mTop + cxMargin) tShiftY = rPane.mTop + cxMargin - tSpan.mTop;
    pIndicator->SetPosition(pIndicator->mX + tShiftX, pIndicator->mY + tShiftY);
}

// The notices stand over the fight's dimmed screen: water's blue and earth's brown are
// light enough to read there. Each stays in the map's pane, where the foes are, for the
// whole of its rise: never across the rim beside it, over the portrait or off the canvas.
void WordCombat::CreateWindDrawIndicator(int pAmount)
{
    if (pAmount <= 0 || !mResourcesReady) return;
    SetUpNotice(this, MakeIndicator(), 0.0f, 1.0f, 0.0f, 8, "+%i Free Draws", pAmount, 1100.0f, 400.0f);
}

void WordCombat::CreateFireDamageIndicator(int pAmount)
{
    if (pAmount <= 0 || !mResourcesReady) return;
    SetUpNotice(this, MakeIndicator(), 1.0f, 0.5f, 0.25f, 24, "+%i Fire Special Bonus", pAmount, 295.0f, 400.0f);
}

void WordCombat::CreateEarthSlowdownIndicator(int pAmount)
{
    if (pAmount <= 0 || !mResourcesReady) return;
    SetUpNotice(this, MakeIndicator(), 0.8f, 0.6f, 0.4f, 8, "+%i Earth Slowdown", pAmount, 1100.0f, 300.0f);
}

void WordCombat::CreateEarthShieldIndicator(int pAmount)
{
    if (pAmount <= 0 || !mResourcesReady) return;
    SetUpNotice(this, MakeIndicator(), 0.8f, 0.6f, 0.4f, 8, "+%i Earth Shields", pAmount, 1100.0f, 200.0f);
}

void WordCombat::CreateWaterSlowdownIndicator(int pAmount)
{
    if (pAmount <= 0 || !mResourcesReady) return;
    // A long breakdown reaches down towards 200 at the left: the notice then starts
    // below its last line, the total still to come included, so it covers none of them.
    const float tBreakdownBottom = 56.0f + 20.0f * static_cast<float>(mBreakdown->GetListSize() + 1);
    const float tHalfHeight =
        mResources.rCardsFont ? static_cast<float>(mResources.rCardsFont->GetTextHeight()) : 20.0f;
    // It rises 50 pixels while it shows, and stays clear of the lines all the way up.
    const float tY =
        std::max(200.0f, tBreakdownBottom + tHalfHeight + 2.0f * IndicatorPack::cxRimWidth + 4.0f + 50.0f);
    SetUpNotice(this, MakeIndicator(), 0.4f, 0.65f, 1.0f, 24, "+%i Water Slowdown", pAmount, 295.0f, tY);
}

void WordCombat::CreateRefusalNotice(const char* pText)
{
    if (!pText || !mResourcesReady) return;
    // One reason at a time: a newer one takes the place of the one still shown.
    const TwoDimensionReal& rBand = GetNoticeBand();
    for (BirchLinkedListEntry* rEntry = mIndicators->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IndicatorPack* rOther = static_cast<IndicatorPack*>(rEntry->rData);
        if (rOther->mX == rBand.mXCenter && rOther->mY == rBand.mYCenter) rOther->SetCurTimer(rOther->mLength);
    }
    // Centred in the band; it stays still there, so it never leaves it.
    IndicatorPack* nIndicator = MakeIndicator();
    nIndicator->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    nIndicator->SetFlags(24);
    nIndicator->SetSize(1.0f);
    nIndicator->SetMaxTimer(150);
    nIndicator->SetUpdateFade();
    nIndicator->SetString(pText);
    nIndicator->SetPosition(rBand.mXCenter, rBand.mYCenter);
}

void WordCombat::CreateEnemyProgressIndicator(int pAmount)
{
    if (pAmount == 0 || !mResourcesReady) return;
    // The first wisp still standing: one that is dying shows no bar to stand beside. The
    // amount of the next one waits, unseen, until the row closes up without the dying
    // one, and stands where that wisp's bar then is.
    const CombatEnemyPack* rFirst = static_cast<const CombatEnemyPack*>(mEnemies->GetElementBySlot(mEnemyDying ? 1 : 0));
    if (!rFirst) return;
    const int tRow = mEnemies->GetListSize() - (mEnemyDying ? 1 : 0);
    const float tHeight = static_cast<float>(mResources.rAttackBarFill->GetTrueHeight());
    const float tProgress = rFirst->mAttackProgress;
    // The amount stands close beside its wisp's own bar.
    const float tBarRgt = GetChargeBarLeft(tRow, 0, rFirst->rImage) +
                          static_cast<float>(mResources.rAttackBarFrame->GetTrueWidth());
    float tX = tBarRgt + 6.0f;
    float tY = 63.0f + tHeight - tHeight * tProgress + 5.0f - 22.0f;

    // In the larger face and light colours: the amounts are read at a glance over the
    // dark of the fight.
    IndicatorPack* nIndicator = MakeIndicator();
    nIndicator->rOwner = rFirst;
    BirchFont* rFont = mResources.rHeaderFont ? mResources.rHeaderFont : mResources.rCardsFont;
    nIndicator->SetFont(rFont);
    char tText[IndicatorPack::cxTextLen];
    if (pAmount > 0) {
        // Time given to the enemies.
        snprintf(tText, sizeof(tText), "+%i", pAmount);
        nIndicator->SetColor(1.0f, 0.55f, 0.55f, 1.0f);
    } else {
        // Time taken from them.
        snprintf(tText, sizeof(tText), "%i", pAmount);
        nIndicator->SetColor(0.55f, 1.0f, 0.55f, 1.0f);
        tX += 40.0f;
    }
    // Quick actions leave several amounts alive at once. They stand on lines beside the
    // bar, from the line whose text, sunk the whole of its way, ends level with the bar's
    // foot upwards (two lines at least, for a short bar), each line far enough from the
    // next for an amount to sink without reaching it. A new amount takes the free line
    // nearest the bar's fill; when every line is taken, the oldest amount beside this
    // bar makes way for it.
    const float cxSink = 15.0f;
    const float cxMargin = 4.0f;
    const float tTextHeight = rFont ? static_cast<float>(rFont->GetTextHeight()) : 20.0f;
    const float tLine = tTextHeight + cxSink + 2.0f * IndicatorPack::cxRimWidth + 2.0f;
    const TwoDimensionReal& rPane = GetFightPane();
    const float tBarBottom = 60.0f + static_cast<float>(mResources.rAttackBarFrame->GetTrueHeight());
    const float tHighestY = rPane.mTop + cxMargin + IndicatorPack::cxRimWidth;
    const float tLowestY =
        std::max(tHighestY + tLine, std::min(rPane.mBot - cxMargin, tBarBottom) - IndicatorPack::cxRimWidth - cxSink - tTextHeight);
    // The amount keeps inside its wisp's column: within the span of the wisp's picture,
    // short of halfway to a neighbour and inside the pane, so that it never stands in the
    // gap between two wisps or reads as the next one's; where that column is narrower
    // than the amount it still stays off the bar.
    const float tOwnWidth = (rFont ? static_cast<float>(rFont->GetTextWidth(tText)) : 40.0f) + IndicatorPack::cxRimWidth;
    const float tColumnRgt = std::min(GetColumnRight(tRow, rFirst->rImage), rPane.mRgt) - cxMargin;
    tX = std::max(tBarRgt + IndicatorPack::cxRimWidth + 2.0f, std::min(tX, tColumnRgt - tOwnWidth));
    tX = std::min(tX, rPane.mRgt - cxMargin - tOwnWidth);
    const int tLines = 1 + static_cast<int>(std::floor((tLowestY - tHighestY) / tLine));
    const float tDrawnWidth = tOwnWidth + IndicatorPack::cxRimWidth;
    // The amount still shown that stands on a line, level with it and across its letters.
    const auto tOnLine = [&](float pY) -> IndicatorPack* {
        for (BirchLinkedListEntry* rEntry = mIndicators->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            IndicatorPack* rOther = static_cast<IndicatorPack*>(rEntry->rData);
            if (rOther == nIndicator || rOther->IsComplete() || !rOther->mText[0]) continue;
            const float tOtherWidth =
                (rOther->rFont ? static_cast<float>(rOther->rFont->GetTextWidth(rOther->mText)) : 40.0f) +
                2.0f * IndicatorPack::cxRimWidth;
            const float tOtherLeft = (rOther->mFlags & cxFontCenterX) ? rOther->mX - tOtherWidth / 2.0f : rOther->mX;
            if (tOtherLeft + tOtherWidth <= tX || tX + tDrawnWidth <= tOtherLeft) continue;
            if (std::fabs(rOther->mY - pY) < tLine) return rOther;
        }
        return nullptr;
    };
    for (int tTries = 0;; tTries++) {
        float tBest = -1.0f;
        for (int i = 0; i < tLines; i++) {
            const float tLineY = tLowestY - tLine * static_cast<float>(i);
            if (tOnLine(tLineY)) continue;
            if (tBest < 0.0f || std::fabs(tLineY - tY) < std::fabs(tBest - tY)) tBest = tLineY;
        }
        if (tBest >= 0.0f) {
            tY = tBest;
            break;
        }
        // Every line is taken: the oldest amount beside this bar goes.
        IndicatorPack* rOldest = nullptr;
        for (BirchLinkedListEntry* rEntry = mIndicators->GetHeadEntry(); rEntry && !rOldest; rEntry = rEntry->rNext) {
            IndicatorPack* rOther = static_cast<IndicatorPack*>(rEntry->rData);
            if (rOther != nIndicator && rOther->rOwner == rFirst && !rOther->IsComplete()) rOldest = rOther;
        }
        if (!rOldest || tTries > mIndicators->GetListSize()) {
            tY = tLowestY;
            break;
        }
        rOldest->SetCurTimer(rOldest->mLength);
    }
    nIndicator->SetFlags(0);
    nIndicator->SetSize(1.0f);
    nIndicator->SetMaxTimer(85);
    nIndicator->SetUpdateFloatFadeout(-cxSink);
    nIndicator->SetString(tText);
    nIndicator->SetPosition(tX, tY);
}

float WordCombat::GetColumnRight(int pEnemies, const BirchBitmap* pImage) const
{
    const int tCount = std::min(pEnemies, static_cast<int>(cxMaxEnemyRow));
    const float tX = GetEnemyX(pEnemies, 0);
    float tRgt = tX + (pImage ? static_cast<float>(pImage->GetTrueWidth()) / 2.0f : 0.0f);
    for (int i = 0; i < tCount; i++) {
        const float tOther = GetEnemyX(pEnemies, i);
        if (tOther > tX) tRgt = std::min(tRgt, (tX + tOther) / 2.0f);
    }
    return tRgt;
}

