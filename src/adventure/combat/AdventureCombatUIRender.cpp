// The combat screen's drawing over the map: the backdrop, the enemy row, the party
// portraits, the fading portraits of defeated enemies and the attack name, in the
// fixed order Render keeps.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/RenderTextToFit.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/options/OptionsManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

namespace {

bool IsLowResMode()
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions && rOptions->GetOptionB("LowResAdventureMode");
}

// Low-resolution art is a quarter of the size it is shown at.
void DrawPortrait(BirchBitmap* pImage, float pX, float pY, bool pLowRes)
{
    if (pLowRes) {
        pImage->DrawScaled(pX, pY, 4.0f, 4.0f);
    } else {
        pImage->Draw(pX, pY);
    }
}

void DrawAtDepth(BirchBitmap* pImage, float pX, float pY, float pDepth, bool pLowRes)
{
    glTranslatef(0.0f, 0.0f, pDepth);
    DrawPortrait(pImage, pX, pY, pLowRes);
    glTranslatef(0.0f, 0.0f, -pDepth);
}

// The canvas rectangle the turn-order strip's back covers, or an empty one without it.
struct StripBack
{
    float mLeft = 0.0f;
    float mBottom = 0.0f;
    bool mPresent = false;
};
StripBack StripBackOf(BirchBitmap* pBack)
{
    StripBack tBack;
    if (!pBack) return tBack;
    tBack.mLeft = static_cast<float>(pBack->GetXOffset());
    tBack.mBottom = static_cast<float>(pBack->GetYOffset() + pBack->GetHeight());
    tBack.mPresent = true;
    return tBack;
}

// How many slots of the strip lie inside its back, from the first at x 1286 leftward in
// steps of 60. A long round's later combatants wait off the strip and move in as the
// ones ahead of them act, so the strip never runs over the labels at the top centre.
int ComputeStripSlotsShown(const StripBack& pBack)
{
    if (!pBack.mPresent) return 1 << 20;
    const float tFirstSlotX = 1366.0f - 60.0f - 20.0f;
    if (pBack.mLeft > tFirstSlotX) return 1;
    return 1 + static_cast<int>((tFirstSlotX - pBack.mLeft) / 60.0f);
}

// A crowded enemy row: one too long for its cards, each pFootprint wide with its status
// block and a small gap, to stand apart in the right half. During a slide such a row
// spreads from the party's cards to the canvas's right margin instead, in ranks when it
// needs them.
constexpr float cxEnemyCardGap = 3.0f;
constexpr float cxCrowdedRowMargin = 8.0f;
bool IsCrowdedRow(int pCount, float pFootprint)
{
    return pCount > 0 && 683.0f / static_cast<float>(pCount + 1) < pFootprint;
}
// The top of an enemy's status block under a portrait resting on the row's middle, y 384.
constexpr float cxStatusTopY = 483.84f;
// Ranks of a crowded row stand between the turn-order strip's back and the player panel,
// whose frame begins at y 540, this far clear of each and of each other.
constexpr float cxRankClearance = 8.0f;
constexpr float cxPanelTop = 540.0f;
constexpr float cxRankGap = 6.0f;
struct CrowdedRanks
{
    int mRanks = 1;
    int mPerRank = 1;
    float mTop = 0.0f;
    float mPitch = 0.0f;
    float mPortraitScale = 1.0f;
};
// As many ranks as the cards need at their full width, the cards shared out evenly, and
// the portraits scaled so that each rank, its status blocks included, fits its share of
// the height.
CrowdedRanks ComputeCrowdedRanks(int pCount, float pWidth, float pFootprint, float pPortraitH, float pStatusH, const StripBack& pBack)
{
    CrowdedRanks tRanks;
    if (pCount < 1) return tRanks;
    const int tFits = std::max(1, static_cast<int>(pWidth / pFootprint));
    tRanks.mRanks = (pCount + tFits - 1) / tFits;
    tRanks.mPerRank = (pCount + tRanks.mRanks - 1) / tRanks.mRanks;
    if (tRanks.mRanks < 2 || pPortraitH <= 0.0f) return tRanks;
    tRanks.mTop = (pBack.mPresent ? pBack.mBottom : 72.0f) + cxRankClearance;
    tRanks.mPitch = (cxPanelTop - cxRankClearance - tRanks.mTop + cxRankGap) / static_cast<float>(tRanks.mRanks);
    // The part of the status block that hangs below the portrait's foot.
    const float tBelow = pStatusH - (pPortraitH / 2.0f + 384.0f - cxStatusTopY);
    tRanks.mPortraitScale = std::clamp((tRanks.mPitch - cxRankGap - tBelow) / pPortraitH, 0.05f, 1.0f);
    return tRanks;
}
// The left edge of a crowded row that has slid: right of the party's cards at rest, and
// at least one card (the acting member's) is reckoned with.
float CrowdedRowLeft(BirchLinkedList* pPartyPortraits)
{
    const int tCount = std::max(1, pPartyPortraits->GetListSize());
    float tHalf = 58.0f;
    for (BirchLinkedListEntry* rEntry = pPartyPortraits->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        BirchBitmap* rImage = rRecord->rImage ? rRecord->rImage : rRecord->rEntity ? rRecord->rEntity->GetFieldPortrait() : nullptr;
        if (rImage) tHalf = std::max(tHalf, static_cast<float>(rImage->GetTrueWidth()) / 2.0f);
    }
    // The first card stands rightmost.
    return AdventureCombatUI::ComputePartyPortraitCentreX(0, tCount, 1.0f) + tHalf + cxCrowdedRowMargin;
}

AdventureCombatEntity* HeadOfTurnOrder(BirchLinkedList* pTurnOrder)
{
    CombatDisplayPack* rHead = static_cast<CombatDisplayPack*>(pTurnOrder->GetHead());
    return rHead ? rHead->rEntity : nullptr;
}

// With the left turn order on, the strip stands mirrored at the top left: a slot's x,
// worked out as on the right, is reflected across the canvas (slot 0 at 20, then 80, ...).
float MirrorStripX(float pX)
{
    return 1366.0f - 60.0f - pX;
}

} // namespace

float AdventureCombatUI::ComputeEnemyHomeX(int pIndex, int pCount)
{
    return cxCanvasW / static_cast<float>(pCount + 1) * static_cast<float>(pIndex + 1);
}

float AdventureCombatUI::ComputePartyPortraitCentreX(int pIndex, int pCount, float pT)
{
    return -200.0f + (678.1f - 125.0f * static_cast<float>(pIndex) + 68.3f * static_cast<float>(pCount - 1)) * pT;
}

void AdventureCombatUI::LoadRenderArt()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    auto Image = [rLibrary](const char* pPath) { return rLibrary->GetBitmap(pPath); };
    mArt.rHeaderFont = rLibrary->GetFont("Adventure Combat Header");
    mArt.rSmallFont = rLibrary->GetFont("Adventure Combat Small");
    mArt.rMainFont = rLibrary->GetFont("Adventure Combat Main");
    mArt.rPanelFrame = Image("Root/Images/AdventureUI/Combat/MainTopicFrames");
    mArt.rPortraitRingBack = Image("Root/Images/AdventureUI/Combat/MainPortraitRingBack");
    mArt.rPortraitMask = Image("Root/Images/AdventureUI/Combat/MainPortraitMask");
    mArt.rPortraitRing = Image("Root/Images/AdventureUI/Combat/MainPortraitRing");
    mArt.rComboBar = Image("Root/Images/AdventureUI/Combat/MainComboBar");
    mArt.rNameBar = Image("Root/Images/AdventureUI/Combat/MainNameBar");
    mArt.rHealthBarBack = Image("Root/Images/AdventureUI/Combat/MainHealthBarBack");
    mArt.rHealthBarFill = Image("Root/Images/AdventureUI/Combat/MainHealthBarFill");
    mArt.rHealthBarFrame = Image("Root/Images/AdventureUI/Combat/MainHealthBarFrame");
    mArt.rGridCursor = Image("Root/Images/AdventureUI/Abilities/Select");
    mArt.rBlankCellRetreat = Image("Root/Images/AdventureUI/Abilities/BackGrey");
    mArt.rBlankCellSurrender = Image("Root/Images/AdventureUI/Abilities/BackGrey");
    mArt.rRetreatIcon = Image("Root/Images/AdventureUI/Abilities/Retreat");
    mArt.rSurrenderIcon = Image("Root/Images/AdventureUI/Abilities/Surrender");
    mArt.rDamageFont = rLibrary->GetFont("Adventure Combat Damage");
    mArt.rDescriptionFont = rLibrary->GetFont("Adventure Combat Description");
    mArt.rAllyFrame = Image("Root/Images/AdventureUI/Combat/AllyFrame");
    mArt.rAllyPortraitMask = Image("Root/Images/AdventureUI/Combat/AllyPortraitMask");
    mArt.rTurnOrderBack = Image("Root/Images/AdventureUI/Combat/TurnOrderBack");
    mArt.rTurnOrderCircle = Image("Root/Images/AdventureUI/Combat/TurnOrderCircle");
    mArt.rInspectionFrames = Image("Root/Images/AdventureUI/CombatInsp/Frames");
    mArt.rInspectionCharacterBack = Image("Root/Images/AdventureUI/CombatInsp/CharacterBack");
    mArt.rInspectionEffectInset = Image("Root/Images/AdventureUI/CombatInsp/EffectInset");
    for (int i = 0; i < cxVictoryImageCount; i++) {
        const std::string tPath = std::string("Root/Images/AdventureUI/Victory/") + xVictoryImageNames[i];
        mArt.rVictory[i] = Image(tPath.c_str());
    }
}

void AdventureCombatUI::Render()
{
    if (!mResourcesLoaded) return;
    MapManager* rMaps = MapManager::Fetch();
    AdventureLevel* rLevel = rMaps ? dynamic_cast<AdventureLevel*>(rMaps->GetActiveLevel()) : nullptr;
    if (rLevel && rLevel->IsPulsing()) return;

    if (!mHideBattlefield) {
        RenderField();
        RenderPlayerPanel();
        RenderPointerHover();
        RenderTurnOrder();
        RenderNextTurn();
    }
    if (mIsInspecting) RenderInspection();
    if (!mIsEnding) return;
    if (mIsVictory && IsVictoryAnimating()) {
        RenderVictoryScreen();
    } else if (mIsRetreat && IsRetreatAnimating()) {
        RenderRetreat();
    } else {
        RenderDefeatScreen();
    }
}

void AdventureCombatUI::RenderField()
{
    if (!mResourcesLoaded) return;
    mTargetInfoBoxes->ClearList();
    NotePointedThings();
    mTargetCards.clear();

    if (mIsEnding && mEndingStage > 0) {
        if (mEndingStage == 1) BirchBitmap::DrawFullBlack(0.75f * (1.0f - static_cast<float>(mEndingTimer) / 15.0f));
        return;
    }

    // The backdrop sits behind everything the screen draws, whatever the depth buffer holds.
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_ALWAYS);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, 0.0f, -0.00001f);
    glVertex3f(cxCanvasW, 0.0f, -0.00001f);
    glVertex3f(cxCanvasW, cxCanvasH, -0.00001f);
    glVertex3f(0.0f, cxCanvasH, -0.00001f);
    glEnd();
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    AdventureCombatEntity* rHead = HeadOfTurnOrder(mTurnOrder.get());
    mPartyPortraitList->ClearList();
    if (mTurnPhase == 1 || mTurnPhase == 2 || mKeepCursor) {
        const float a = std::min(1.0f, EasingFunction::QuadraticInOut(static_cast<float>(mPhaseTimer), 30.0f));
        float c = mTurnPhase == 2 ? 1.0f - a : a;
        if (mPartyDowned) {
            c = std::max(0.0f, 1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mPartyDownedTimer), 30.0f));
        }
        if ((mFreeAction && mTurnPhase == 1) || (mActsAgain && mTurnPhase == 2) || mKeepCursor) c = 1.0f;

        int tUsed = 0;
        auto Add = [this, &tUsed](AdventureCombatEntity* pEntity) {
            if (!pEntity || tUsed >= cxPartySlots) return;
            CombatDisplayPack* rRecord = &mPartyTurnRecords[tUsed++];
            rRecord->rEntity = pEntity;
            rRecord->rImage = pEntity->GetFieldPortrait();
            mPartyPortraitList->AddElementAsTail("X", rRecord);
        };
        if (!rHead || rHead->GetActionFlag()) {
            Add(rHead);
            for (void* rData = mTargetApplicationList->PushIterator(); rData; rData = mTargetApplicationList->AutoIterate()) {
                AdventureCombatEntity* rEntity = static_cast<AdventureCombatEntity*>(rData);
                if (rEntity != rHead && IsEntityInParty(rEntity)) Add(rEntity);
            }
        } else {
            AdventureCombatEntity* rActing = GetMemberInSlot(mActingPartySlot);
            Add(rActing);
            const int tCode = mTargettingFlags & 0x0F;
            if (mIsTargetting && (tCode == 2 || tCode == 3 || tCode == 7 || tCode == 9)) {
                for (int i = 0; i < cxPartySlots; i++) {
                    AdventureCombatEntity* rOther = GetMemberInSlot(i);
                    if (!rOther || rOther == rActing) continue;
                    bool tQualifies = rOther->CanAct();
                    if (mTargettingFlags & 32) {
                        tQualifies = !rOther->CanAct();
                    } else if (mTargettingFlags & 16) {
                        tQualifies = true;
                    }
                    if (tQualifies) Add(rOther);
                }
            }
        }
        // The enemies after the party's list is made: a crowded row makes room for its cards.
        RenderEnemyPortraits(true, mIntroStage == 2 ? 1.0f : c);
        RenderPartyPortraits(c);
    } else if (mTurnPhase == 3 || mTurnPhase == 4) {
        float a = std::min(1.0f, EasingFunction::QuadraticInOut(static_cast<float>(mPhaseTimer), 15.0f));
        if (mTurnPhase == 4) a = 1.0f - a;
        int tUsed = 0;
        for (void* rData = mTargetApplicationList->PushIterator(); rData; rData = mTargetApplicationList->AutoIterate()) {
            AdventureCombatEntity* rEntity = static_cast<AdventureCombatEntity*>(rData);
            if (!IsEntityInParty(rEntity) || tUsed >= cxPartySlots) continue;
            CombatDisplayPack* rRecord = &mEnemyTurnRecords[tUsed++];
            rRecord->rEntity = rEntity;
            rRecord->rImage = rEntity->GetFieldPortrait();
            mPartyPortraitList->AddElementAsTail("X", rRecord);
        }
        RenderEnemyPortraits(true, mIntroStage == 2 ? 1.0f : a);
        RenderPartyPortraits(a);
    } else if (mIntroStage > 0) {
        RenderEnemyPortraits(true, mIntroStage == 1 ? EasingFunction::QuadraticInOut(static_cast<float>(mPhaseTimer), 15.0f) : 1.0f);
    } else {
        RenderEnemyPortraits(false, EasingFunction::QuadraticInOut(static_cast<float>(mPhaseTimer), 30.0f));
    }

    RenderTargetInfo();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    RenderDyingPortraits();

    if (mPhaseTimer > 34) RenderAnimations();

    if (mShowAttackName && mArt.rHeaderFont) {
        const float w = static_cast<float>(mArt.rHeaderFont->GetTextWidth(mAttackName));
        const float h = static_cast<float>(mArt.rHeaderFont->GetTextHeight());
        // A name too wide to end before the turn-order strip's back goes under the strip.
        const StripBack tBack = StripBackOf(mArt.rTurnOrderBack);
        const float tTop = tBack.mPresent && 683.0f + w / 2.0f + 16.0f > tBack.mLeft ? tBack.mBottom + 8.0f : 8.0f;
        AdventureMenu::RenderBox(683.0f - w / 2.0f - 16.0f, tTop, w + 32.0f, h + 16.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        mArt.rHeaderFont->DrawText(683.0f - w / 2.0f, tTop + 8.0f, 0, 1.0f, mAttackName);
    }
}

void AdventureCombatUI::RenderEnemyPortraits(bool pSlide, float pT)
{
    const bool tLowRes = IsLowResMode();
    AdventureCombatEntity* rHead = HeadOfTurnOrder(mTurnOrder.get());
    bool tNoDimming = false;
    if (pSlide && rHead && rHead->IsPassingTurn() && !IsEntityInParty(rHead)) {
        pT = 1.0f;
        tNoDimming = true;
    }
    const bool tDyingExist = mDyingEnemies->GetListSize() > 0;
    const int n = mEnemyFieldRecords->GetListSize();
    // A crowded row slides over the whole width right of the party's cards instead of into
    // the right half. When its cards do not fit there side by side it stands in ranks, one
    // over the other, each portrait drawn shorter so that the ranks fit between the
    // turn-order strip and the player panel; the status blocks keep their full size, so
    // that every name and number stays as readable as with a few foes.
    BirchBitmap* rFrame = xAreIconsValid ? xIconPack.rEnemyHealthBarFrame : nullptr;
    const float tStatusW = rFrame ? static_cast<float>(rFrame->GetWidth()) : 0.0f;
    const float tStatusH = rFrame ? static_cast<float>(rFrame->GetHeight()) : 0.0f;
    float tFootprint = tStatusW;
    float tPortraitH = 0.0f;
    for (BirchLinkedListEntry* rEntry = mEnemyFieldRecords->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        BirchBitmap* rImage = rRecord->rImage ? rRecord->rImage : rRecord->rEntity ? rRecord->rEntity->GetFieldPortrait() : nullptr;
        if (!rImage) continue;
        tFootprint = std::max(tFootprint, static_cast<float>(rImage->GetTrueWidth()) * (tLowRes ? 4.0f : 1.0f));
        tPortraitH = std::max(tPortraitH, static_cast<float>(rImage->GetTrueHeight()));
    }
    tFootprint += cxEnemyCardGap;
    const bool tCrowded = pSlide && IsCrowdedRow(n, tFootprint);
    const float tRowLeft = tCrowded ? CrowdedRowLeft(mPartyPortraitList.get()) : 0.0f;
    const CrowdedRanks tRanks = tCrowded ? ComputeCrowdedRanks(n, cxCanvasW - cxCrowdedRowMargin - tRowLeft, tFootprint, tPortraitH,
                                                               tStatusH, StripBackOf(mArt.rTurnOrderBack))
                                         : CrowdedRanks{};
    const int tPerRank = tCrowded ? tRanks.mPerRank : n;
    const float tSlidSpacing = tCrowded ? (cxCanvasW - cxCrowdedRowMargin - tRowLeft) / static_cast<float>(tPerRank) : 0.0f;
    const float tSlide = pSlide ? std::clamp(pT, 0.0f, 1.0f) : 0.0f;
    float tScale = 1.0f;
    if (n > 0) {
        const float tHomeSpacing = cxCanvasW / static_cast<float>(n + 1);
        const float tEndSpacing = tCrowded ? tSlidSpacing : tHomeSpacing / 2.0f;
        tScale = std::min(1.0f, (tHomeSpacing + (tEndSpacing - tHomeSpacing) * tSlide) / tFootprint);
    }
    // Ranked portraits shrink as the row slides into its ranks; the status blocks do not.
    const float tPortraitScale = tScale * (1.0f + (tRanks.mPortraitScale - 1.0f) * tSlide);
    int i = -1;
    for (BirchLinkedListEntry* rEntry = mEnemyFieldRecords->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        i++;
        CombatDisplayPack* rRecord = static_cast<CombatDisplayPack*>(rEntry->rData);
        if (!rRecord->rImage && rRecord->rEntity) rRecord->rImage = rRecord->rEntity->GetFieldPortrait();
        BirchBitmap* rImage = rRecord->rImage;
        if (!rImage) continue;
        const float tHalfW = static_cast<float>(rImage->GetTrueWidth()) / 2.0f;
        const float tHalfH = static_cast<float>(rImage->GetTrueHeight()) / 2.0f;
        const float tHomeX = ComputeEnemyHomeX(i, n);
        const float tHomeY = 384.0f;

        if (!tDyingExist) {
            float tX = tHomeX;
            float tY = tHomeY;
            if (pSlide) {
                float tSlidX = ComputeEnemySlideX(tHomeX);
                float tSlidY = tHomeY;
                if (tCrowded) {
                    const int tRank = i / tPerRank;
                    const int tInRank = std::min(tPerRank, n - tRank * tPerRank);
                    const float tColumn = static_cast<float>(i % tPerRank) + 0.5f + static_cast<float>(tPerRank - tInRank) / 2.0f;
                    tSlidX = tRowLeft + tSlidSpacing * tColumn;
                    if (tRanks.mRanks > 1) tSlidY = tRanks.mTop + static_cast<float>(tRank) * tRanks.mPitch + tHalfH * tRanks.mPortraitScale;
                }
                const float tEndX = mEnemyDeath ? rRecord->mSpare + tHalfW : tSlidX;
                // A card not placed before (its spare y still 0) goes to its rank's place.
                const float tEndY = mEnemyDeath && rRecord->mSpareY > 0.0f ? rRecord->mSpareY : tSlidY;
                tX = tHomeX + (tEndX - tHomeX) * pT;
                tY = tHomeY + (tEndY - tHomeY) * pT;
            }
            const float tLeft = tX - tHalfW;
            const float tTop = tY - tHalfH;
            if (pT >= 1.0f || pSlide) {
                rRecord->mStartX = tLeft;
                rRecord->mStartY = tTop;
                rRecord->mCurrentX = tLeft;
                rRecord->mCurrentY = tTop;
            } else {
                rRecord->mCurrentX = rRecord->mStartX + (tLeft - rRecord->mStartX) * pT;
                rRecord->mCurrentY = rRecord->mStartY + (tTop - rRecord->mStartY) * pT;
            }
        } else {
            rRecord->mCurrentX = rRecord->mStartX;
            rRecord->mCurrentY = rRecord->mStartY;
        }
        if (!mEnemyDeath) {
            rRecord->mSpare = rRecord->mCurrentX;
            rRecord->mSpareY = rRecord->mCurrentY + tHalfH;
        }
        // While a defeated enemy fades the others keep their places, and so their sizes.
        const float tCardScale = tDyingExist || mEnemyDeath ? 1.0f - rRecord->mShrink : tPortraitScale;
        rRecord->mShrink = 1.0f - tCardScale;

        const bool tTargetted = IsTargettedNow(rRecord->rEntity);
        bool tDim = false;
        if (!tNoDimming) {
            if (tTargetted && mFieldTimer % 20 < 10) tDim = true;
            if (rRecord->rEntity && rRecord->rEntity == rHead && mEnemyActionTimer < 30 && mEnemyActionTimer % 15 < 7) tDim = true;
        }
        if (tDim) {
            glColor4f(0.4f, 0.4f, 0.4f, 1.0f);
        } else {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        const float tCentreX = rRecord->mCurrentX + tHalfW;
        const float tCentreY = rRecord->mCurrentY + tHalfH;
        const auto ScaleAboutCentre = [tCentreX, tCentreY](float pScale) {
            glPushMatrix();
            glTranslatef(tCentreX, tCentreY, 0.0f);
            glScalef(pScale, pScale, 1.0f);
            glTranslatef(-tCentreX, -tCentreY, 0.0f);
        };
        if (tCardScale < 1.0f) ScaleAboutCentre(tCardScale);
        DrawAtDepth(rImage, rRecord->mCurrentX, rRecord->mCurrentY, tTargetted ? -0.000005f : -0.000006f, tLowRes);
        if (tCardScale < 1.0f) glPopMatrix();
        // The status block's top is tucked under the portrait's foot by the same share of
        // the block as with the full-size card (483.84 under a portrait centred on 384).
        const float tStatusTop = tCentreY + tHalfH * tCardScale - (tHalfH + tHomeY - cxStatusTopY) * tScale;
        // The blink marks the portrait; the status block under it stays readable.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (tScale < 1.0f) ScaleAboutCentre(tScale);
        if (rRecord->rEntity) {
            rRecord->rEntity->RenderStatOverlay(tCentreX, tCentreY + (tStatusTop - tCentreY) / tScale, mArt.rMainFont, xIconPack);
        }
        if (tScale < 1.0f) glPopMatrix();
        if (mIsTargetting && rRecord->rEntity) {
            // The card is the portrait with the status block under it, as drawn.
            const float tCardHalfW = std::max(tHalfW * tCardScale, tStatusW / 2.0f * tScale);
            const float tBottom = std::max(tCentreY + tHalfH * tCardScale, tStatusTop + tStatusH * tScale);
            mTargetCards.push_back({ rRecord->rEntity, tCentreX - tCardHalfW, tCentreY - tHalfH * tCardScale,
                                     tCentreX + tCardHalfW, tBottom });
        }
        if (tTargetted) CompileTargetInfo(rHead, rRecord->rEntity, rSelectedAbility, mTargetList->GetListSize());
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void AdventureCombatUI::RenderPartyPortraits(float pT)
{
    const bool tLowRes = IsLowResMode();
    const int n = mPartyPortraitList->GetListSize();
    int i = -1;
    for (BirchLinkedListEntry* rEntry = mPartyPortraitList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        i++;
        CombatDisplayPack* rRecord = static_cast<CombatDisplayPack*>(rEntry->rData);
        if (!rRecord->rImage && rRecord->rEntity) rRecord->rImage = rRecord->rEntity->GetFieldPortrait();
        BirchBitmap* rImage = rRecord->rImage;
        if (!rImage) continue;
        const float tX = ComputePartyPortraitCentreX(i, n, pT) - static_cast<float>(rImage->GetTrueWidth()) / 2.0f;
        const float tY = 384.0f - static_cast<float>(rImage->GetTrueHeight()) / 2.0f;
        const bool tTargetted = IsTargettedNow(rRecord->rEntity);
        if (tTargetted && mFieldTimer % 20 < 10) {
            glColor4f(0.4f, 0.4f, 0.4f, 1.0f);
        } else {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        DrawAtDepth(rImage, tX, tY, tTargetted ? -0.000001f : -0.000002f, tLowRes);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        rRecord->mStartX = tX;
        rRecord->mStartY = tY;
        if (mIsTargetting && rRecord->rEntity) {
            mTargetCards.push_back({ rRecord->rEntity, tX, tY, tX + static_cast<float>(rImage->GetTrueWidth()),
                                     tY + static_cast<float>(rImage->GetTrueHeight()) });
        }
        if (tTargetted) CompileTargetInfo(rRecord->rEntity, rRecord->rEntity, rSelectedAbility, mTargetList->GetListSize());
    }
}

void AdventureCombatUI::RenderDyingPortraits()
{
    if (mDyingEnemies->GetListSize() < 1) return;
    const bool tLowRes = IsLowResMode();
    const bool tAnimating = mRunningAnimations->GetListSize() > 0;
    glTranslatef(0.0f, 0.0f, -0.000004f);
    for (BirchLinkedListEntry* rEntry = mDyingEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        CombatDisplayPack* rRecord = static_cast<CombatDisplayPack*>(rEntry->rData);
        if (!rRecord->rImage && rRecord->rEntity) rRecord->rImage = rRecord->rEntity->GetFieldPortrait();
        BirchBitmap* rImage = rRecord->rImage;
        if (!rImage) continue;
        // Drawn at the size the card last stood at in its row, about its centre.
        const float tCardScale = 1.0f - rRecord->mShrink;
        const float tCentreX = rRecord->mStartX + static_cast<float>(rImage->GetTrueWidth()) / 2.0f;
        const float tCentreY = rRecord->mStartY + static_cast<float>(rImage->GetTrueHeight()) / 2.0f;
        glPushMatrix();
        glTranslatef(tCentreX, tCentreY, 0.0f);
        glScalef(tCardScale, tCardScale, 1.0f);
        glTranslatef(-tCentreX, -tCentreY, 0.0f);
        if (tAnimating) {
            DrawPortrait(rImage, rRecord->mStartX, rRecord->mStartY, tLowRes);
            glPopMatrix();
            continue;
        }
        const bool tFlash = mEnemyDeathTimer < 15;
        // The image's own shape is marked in the stencil buffer (value 2), then filled:
        // white flashing in, later a black silhouette fading out.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 2, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        if (!tFlash) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        DrawPortrait(rImage, rRecord->mStartX, rRecord->mStartY, tLowRes);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_ALPHA_TEST);

        glStencilFunc(GL_EQUAL, 2, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        const float tScale = tLowRes ? 4.0f : 1.0f;
        const float tW = static_cast<float>(rImage->GetTrueWidth()) * tScale;
        const float tH = static_cast<float>(rImage->GetTrueHeight()) * tScale;
        float tAlpha = 0.0f;
        float tShade = 0.0f;
        if (tFlash) {
            tShade = 1.0f;
            tAlpha = EasingFunction::QuadraticOut(static_cast<float>(mEnemyDeathTimer), 15.0f);
        } else {
            tAlpha = 1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mEnemyDeathTimer - 15), 15.0f);
        }
        glDisable(GL_TEXTURE_2D);
        glColor4f(tShade, tShade, tShade, tAlpha);
        glBegin(GL_QUADS);
        glVertex2f(rRecord->mStartX, rRecord->mStartY);
        glVertex2f(rRecord->mStartX + tW, rRecord->mStartY);
        glVertex2f(rRecord->mStartX + tW, rRecord->mStartY + tH);
        glVertex2f(rRecord->mStartX, rRecord->mStartY + tH);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_STENCIL_TEST);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glPopMatrix();
    }
    glTranslatef(0.0f, 0.0f, 0.000004f);
}

// ---- Turn banner and turn-order strip ----

float AdventureCombatUI::ComputeBannerAlpha(int pTimer, int pLength)
{
    const float tAlpha = 1.0f - static_cast<float>(pTimer - 8 * pLength - 30) / 60.0f;
    return std::clamp(tAlpha, 0.0f, 1.0f);
}

bool AdventureCombatUI::ComputeBannerLetterY(int pTimer, int pLetter, float& rY)
{
    const int c = pTimer - 8 * pLetter - 15;
    rY = -35.0f;
    if (c < 0) return false;
    rY = 70.0f * EasingFunction::QuadraticOut(static_cast<float>(c), 8.0f) - 35.0f;
    return true;
}

float AdventureCombatUI::ComputeStripX(int pSlot, int pMode, float pStartX, int pSlideTimer, int pAdvanceTimer)
{
    const float tSlotX = cxCanvasW - 60.0f - 20.0f - 60.0f * static_cast<float>(pSlot);
    if (pMode == 1) {
        const float e = EasingFunction::QuadraticInOut(static_cast<float>(pSlideTimer), 30.0f);
        return cxCanvasW - (cxCanvasW - tSlotX) * e;
    }
    if (pMode == 2) {
        const float e = EasingFunction::QuadraticInOut(static_cast<float>(pAdvanceTimer), 30.0f);
        return pStartX + (tSlotX - pStartX) * e;
    }
    return tSlotX;
}

void AdventureCombatUI::RenderNextTurn()
{
    if (!mTurnBannerActive || !mResourcesLoaded || !mArt.rDamageFont) return;
    char tText[32];
    snprintf(tText, sizeof(tText), "TURN %i", mRoundNumber);
    glColor4f(1.0f, 1.0f, 1.0f, ComputeBannerAlpha(mTurnBannerTimer, mTurnBannerLength));
    float tX = 683.0f - static_cast<float>(mArt.rDamageFont->GetTextWidth(tText)) * 0.5f;
    for (int i = 0; tText[i]; i++) {
        float tY = 0.0f;
        if (!ComputeBannerLetterY(mTurnBannerTimer, i, tY)) continue;
        const char tLetter[2] = { tText[i], '\0' };
        mArt.rDamageFont->DrawText(tX, tY, 0, 1.0f, tLetter);
        tX += static_cast<float>(mArt.rDamageFont->GetTextWidth(tLetter));
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

std::string AdventureCombatUI::ComputeStateWords(const AdventureCombatEntity* pEntity)
{
    std::string tWords;
    if (!pEntity) return tWords;
    std::vector<std::string> tSeen;
    auto Add = [&](const char* pWord) {
        if (!pWord || !pWord[0]) return;
        for (const std::string& rSeen : tSeen) {
            if (!strcasecmp(rSeen.c_str(), pWord)) return;
        }
        tSeen.emplace_back(pWord);
        if (!tWords.empty()) tWords += ", ";
        tWords += pWord;
    };
    if (BirchLinkedList* rEffects = pEntity->GetEffectList()) {
        for (BirchLinkedListEntry* rEntry = rEffects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
            if (rEffect) Add(rEffect->mSourceName);
        }
    }
    const char* rStance = pEntity->GetInternalState();
    if (rStance && strcasecmp(rStance, "Standard")) Add(rStance);
    return tWords;
}

void AdventureCombatUI::RenderTurnOrder()
{
    if (!mResourcesLoaded || mIsEnding) return;
    const bool tLowRes = IsLowResMode();
    const StripBack tBack = StripBackOf(mArt.rTurnOrderBack);
    // The party's frames and hints step down under a strip standing at the top left.
    float y = 0.0f;
    if (mLeftTurnOrder) y = tBack.mPresent ? tBack.mBottom : 72.0f;
    for (int i = 0; i < cxPartySlots; i++) {
        AdventureCombatEntity* rMember = GetMemberInSlot(i);
        if (!rMember) continue;
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (mArt.rAllyFrame) mArt.rAllyFrame->Draw(0.0f, y);
        BirchBitmap* rPortrait = rMember->GetFieldPortrait();
        if (mArt.rAllyPortraitMask && rPortrait) {
            glEnable(GL_STENCIL_TEST);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glStencilFunc(GL_ALWAYS, i + 2, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.0f);
            mArt.rAllyPortraitMask->Draw(0.0f, y);
            glDisable(GL_ALPHA_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glStencilFunc(GL_EQUAL, i + 2, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            float tX = 0.0f;
            float tY = 0.0f;
            rMember->GetUIRenderPosition(3, tX, tY);
            DrawPortrait(rPortrait, tX, tY + y, tLowRes);
            glDisable(GL_STENCIL_TEST);
        }
        RenderTextToFit(mArt.rDescriptionFont, 139.0f, 17.0f + y, 77.0f, "%i / %i", ComputeDisplayHP(rMember), rMember->GetHealthMax());
        // The member's states beside its frame, past the health text centred on 139 in 77,
        // on its line, as the enemies' show under their cards.
        const std::string tStates = ComputeStateWords(rMember);
        if (!tStates.empty() && mArt.rDescriptionFont) {
            const float tH = static_cast<float>(mArt.rDescriptionFont->GetTextHeight());
            mArt.rDescriptionFont->DrawText(186.0f, 17.0f + y - tH / 2.0f, 0, 1.0f, tStates.c_str());
        }
        y += 23.0f;
    }
    if (mArt.rMainFont) {
        mArt.rMainFont->DrawText(10.0f, 15.0f + y, 16, 1.0f, "F1: Open Combat Inspector");
        if (mSoonestReinforcement >= 1) {
            // One turn away reads in the singular; every other count keeps the plural line.
            if (mSoonestReinforcement == 1) mArt.rMainFont->DrawText(10.0f, 34.0f + y, 16, 1.0f, "Enemy reinforcements: 1 turn!");
            else mArt.rMainFont->DrawTextArgs(10.0f, 34.0f + y, 16, 1.0f, "Enemy reinforcements: %i turns!", mSoonestReinforcement);
        }
    }

    // Mirrored, an image drawn with flag 1 at (canvas width - its true width) lands where
    // its own place reflected across the canvas lies.
    auto DrawPlaced = [this](BirchBitmap* pImage) {
        if (!mLeftTurnOrder) pImage->Draw(0.0f, 0.0f);
        else pImage->Draw(cxCanvasW - static_cast<float>(pImage->GetTrueWidth()), 0.0f, 1);
    };
    auto OnScreen = [this](float pX) { return mLeftTurnOrder ? MirrorStripX(pX) : pX; };
    if (mArt.rTurnOrderBack) DrawPlaced(mArt.rTurnOrderBack);
    if (mTurnStripMode == 2 && !mNoSlideOut && rLastActorPortrait) {
        const float e = EasingFunction::QuadraticInOut(static_cast<float>(mTurnStripAdvanceTimer), 30.0f);
        rLastActorPortrait->Draw(OnScreen(cxCanvasW - 60.0f * (1.0f - e) - 20.0f), 6.0f);
    }
    const int tShown = ComputeStripSlotsShown(tBack);
    int k = 0;
    for (BirchLinkedListEntry* rEntry = mTurnOrder->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
        CombatDisplayPack* rRecord = static_cast<CombatDisplayPack*>(rEntry->rData);
        BirchBitmap* rImage = rRecord->rImage ? rRecord->rImage : (rRecord->rEntity ? rRecord->rEntity->GetTurnPortrait() : nullptr);
        // Worked out as on the right (the start x reflected back), then placed on screen.
        const float tX = ComputeStripX(k, mTurnStripMode, OnScreen(rRecord->mStartX), mTurnStripSlideTimer, mTurnStripAdvanceTimer);
        if (mTurnStripMode == 0) {
            rRecord->mStartX = OnScreen(tX);
            rRecord->mStartY = 0.0f;
        }
        // A portrait still sliding in from a slot past the back shows once it is inside.
        if (rImage && k < tShown && (!tBack.mPresent || tX >= tBack.mLeft)) rImage->Draw(OnScreen(tX), 6.0f);
    }
    if (mTurnStripMode != 1 && mTurnOrder->GetListSize() > 0 && mArt.rTurnOrderCircle) DrawPlaced(mArt.rTurnOrderCircle);
}
