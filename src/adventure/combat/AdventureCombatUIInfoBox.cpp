// The combat screen's target tooltips: one box per targeted portrait, anchored over it,
// pushed apart where they overlap, then drawn.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/ACInfoBox.h"
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/HitDetection.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/images/QuadDraw.h"

#include <SDL_opengl.h>
#include <vector>

void AdventureCombatUI::CompileTargetInfo(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget,
                                          AdventureCombatActionCategory* pAbility, int pTargetCount)
{
    if (!pUser || !pTarget || !pAbility || !pAbility->IsOfType(AdventureCombatAction::cxTypeCode)) return;
    bool tFound = false;
    float tX = 0.0f;
    float tY = 0.0f;
    for (BirchLinkedListEntry* rEntry = mEnemyFieldRecords->GetHeadEntry(); rEntry && !tFound; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        if (rRecord->rEntity != pTarget || !rRecord->rImage) continue;
        tX = rRecord->mStartX + static_cast<float>(rRecord->rImage->GetTrueWidth()) / 2.0f;
        tY = rRecord->mStartY + static_cast<float>(rRecord->rImage->GetTrueHeight()) / 2.0f;
        tFound = true;
    }
    for (BirchLinkedListEntry* rEntry = mPartyPortraitList->GetHeadEntry(); rEntry && !tFound; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        if (rRecord->rEntity != pUser || !rRecord->rImage) continue;
        // Anchored like an enemy's, on the card's centre, so that the box stands just over
        // the card it belongs to rather than off to its upper left.
        tX = rRecord->mStartX + static_cast<float>(rRecord->rImage->GetTrueWidth()) / 2.0f;
        tY = rRecord->mStartY + static_cast<float>(rRecord->rImage->GetTrueHeight()) / 2.0f;
        tFound = true;
    }
    if (!tFound) return;
    AdventureCombatAction* rAbility = static_cast<AdventureCombatAction*>(pAbility);
    ACInfoBox* nBox = rAbility->ConstructInfoBox(tX, tY, pUser, pTarget, pTargetCount, mArt.rSmallFont);
    if (!nBox) return;
    // Over a card in the upper rank of a crowded row the box would start above the
    // canvas; it comes down to the canvas's top edge.
    if (nBox->mBox.mTop < 0.0f) nBox->mBox.Set(nBox->mBox.mLft, 0.0f, nBox->mBox.mRgt, nBox->mBox.mBot - nBox->mBox.mTop);
    mTargetInfoBoxes->AddElementAsHead("X", nBox);
}

void AdventureCombatUI::LayOutTargetInfo()
{
    const bool tStack = mTargetInfoBoxes->GetListSize() >= 4;
    // Where each box stood over its card before any was moved.
    std::vector<float> tMids;
    for (BirchLinkedListEntry* rEntry = mTargetInfoBoxes->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
        tMids.push_back((rBox->mBox.mLft + rBox->mBox.mRgt) * 0.5f);
    }
    size_t tAt = 0;
    for (BirchLinkedListEntry* rEntry = mTargetInfoBoxes->GetHeadEntry(); rEntry && rEntry->rNext; rEntry = rEntry->rNext, tAt++) {
        ACInfoBox* rEarlier = static_cast<ACInfoBox*>(rEntry->rData);
        ACInfoBox* rLater = static_cast<ACInfoBox*>(rEntry->rNext->rData);
        if (!IsCollision2DReal(rEarlier->mBox, rLater->mBox)) continue;
        const float tLaterW = rLater->mBox.GetWidth();
        const float tLaterH = rLater->mBox.GetHeight();
        if (!tStack) {
            // The later box steps aside to the side its own card is on, so that it still
            // stands over that card; from the same spot, or with no room on the right, it
            // steps to the left.
            if (tMids[tAt + 1] > tMids[tAt] && rEarlier->mBox.mRgt + tLaterW <= cxCanvasW) {
                rLater->mBox.Set(rEarlier->mBox.mRgt, rLater->mBox.mTop, rEarlier->mBox.mRgt + tLaterW, rLater->mBox.mBot);
            } else {
                rLater->mBox.Set(rEarlier->mBox.mLft - tLaterW, rLater->mBox.mTop, rEarlier->mBox.mLft, rLater->mBox.mBot);
            }
            continue;
        }
        const float g = rEarlier->mBox.mTop + 0.25f * tLaterH;
        const float tEarlierH = rEarlier->mBox.GetHeight();
        rLater->mBox.Set(rLater->mBox.mLft, g - tLaterH, rLater->mBox.mRgt, g);
        rEarlier->mBox.Set(rEarlier->mBox.mLft, g, rEarlier->mBox.mRgt, g + tEarlierH);
    }
}

void AdventureCombatUI::RenderTargetInfo()
{
    LayOutTargetInfo();
    BirchFont* rFont = mArt.rSmallFont;
    for (BirchLinkedListEntry* rEntry = mTargetInfoBoxes->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
        const TwoDimensionReal& rRect = rBox->mBox;
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        quaddraw::FillQuad(rRect.mLft, rRect.mTop, rRect.mRgt, rRect.mBot);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        quaddraw::FillQuad(rRect.mLft + 3.0f, rRect.mTop + 3.0f, rRect.mRgt - 3.0f, rRect.mBot - 3.0f);
        glEnable(GL_TEXTURE_2D);
        if (!rFont) continue;
        const float tLineH = static_cast<float>(rFont->GetTextHeight());
        float tY = rRect.mTop + 3.0f + 4.0f;
        for (int i = 0; i < rBox->mLineCount; i++) {
            if (i == rBox->mFirstResistanceLine) {
                glDisable(GL_TEXTURE_2D);
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                quaddraw::FillQuad(rRect.mLft + 3.0f, tY + 2.0f, rRect.mRgt - 3.0f, tY + 4.0f);
                glEnable(GL_TEXTURE_2D);
                tY += 6.0f;
            }
            const KestrelColor& rColour = rBox->mLineColours[i];
            glColor4f(rColour.r, rColour.g, rColour.b, rColour.a);
            rFont->DrawText(rRect.mLft + 3.0f + 4.0f, tY, 0, 1.0f, rBox->mLines[i]);
            tY += tLineH;
        }
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
