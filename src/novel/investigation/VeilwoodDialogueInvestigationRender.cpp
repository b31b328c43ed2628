// Drawing of the investigation screen: the close-up of a found object and the time
// bar (drawn in every mode), then, while investigating, the hint outlines, the talk
// panel with its portraits, the chosen talker's prompt, the guide line under the time
// bar and the bottom bar that slides up with the found objects.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "novel/investigation/InvestigationObjectPack.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <string>

namespace {
enum InvestigationImage
{
    cxArrows,
    cxCloseupBacking,
    cxHand,
    cxHouse,
    cxIconBacking,
    cxItemNameBacking,
    cxMagnifyingLens,
    cxMoreDiaLft,
    cxMoreDiaRgt,
    cxTimerBarBlack,
    cxTimerBarWhite,
    cxButtonBlack,
    cxButtonWhite,
    cxGotSomeBox,
    cxGotSomeNameBox,
};
constexpr float cxPortraitY = VeilwoodDialogue::cxTalkPortraitY;

// The object's part of its picture drawn into a rectangle; the quad's top edge takes
// the bottom texture coordinate.
void DrawTextured(const InvestigationObjectPack* pObject, float pLft, float pTop, float pRgt, float pBot)
{
    veilwood::DrawPart(pObject->rImage, pObject->mTexLft, pObject->mTexTop, pObject->mTexRgt, pObject->mTexBot, pLft, pTop,
                       pRgt, pBot);
}
// The rows a line's letters cover, from the top of the tallest to the bottom of the
// lowest descender, in the font's own line box (0 at its top, the line height at its
// foot). A font without glyph records gives its whole line box.
void MeasureInk(BirchFont* pFont, const std::string& pLine, float& sTop, float& sBot)
{
    const float tHeight = static_cast<float>(pFont->GetTextHeight());
    sTop = tHeight;
    sBot = 0.0f;
    for (const char tLetter : pLine) {
        const BirchFontGlyph* rGlyph = pFont->GetGlyph(static_cast<unsigned char>(tLetter));
        if (!rGlyph) continue;
        if (rGlyph->mBitmapRows <= 0.0f) continue;
        const float tTop = pFont->GetLineHeight() - rGlyph->mBearingY;
        sTop = std::min(sTop, tTop);
        sBot = std::max(sBot, tTop + rGlyph->mBitmapRows);
    }
    if (sBot <= sTop) {
        sTop = 0.0f;
        sBot = tHeight;
    }
    // A pixel either side for the smoothing at the letters' edges.
    sTop -= 1.0f;
    sBot += 1.0f;
}

// One line of guidance on a dark strip under the time bar, shrunk to fit; gold when
// it answers a click. The letters stand in the middle of the strip by what they draw,
// descenders and all, so none of them reaches past it onto the scene.
void DrawGuideLine(BirchFont* pFont, const std::string& pLine, bool pGold)
{
    const float cxHintLft = 200.0f, cxHintRgt = 1166.0f, cxHintTop = 38.0f, cxHintBot = 80.0f;
    const float cxHintInset = 4.0f;
    BirchBitmap::DrawRectFill(cxHintLft, cxHintTop, cxHintRgt, cxHintBot, KestrelColor::MapRGBAF(0.06f, 0.06f, 0.08f, 0.85f));
    KestrelColor::ClearMixer();
    float tInkTop = 0.0f, tInkBot = 0.0f;
    MeasureInk(pFont, pLine, tInkTop, tInkBot);
    const float tRoom = cxHintRgt - cxHintLft - 24.0f;
    const float tRows = cxHintBot - cxHintTop - 2.0f * cxHintInset;
    const float tWidth = static_cast<float>(pFont->GetTextWidth(pLine.c_str()));
    float tScale = std::min(0.75f, tWidth > 0.0f ? tRoom / tWidth : 1.0f);
    tScale = std::min(tScale, tRows / (tInkBot - tInkTop));
    // The font scales a line about the middle of its line box: the ink's middle lands
    // that far from it, times the scale.
    const float tHalf = static_cast<float>(pFont->GetTextHeight()) * 0.5f;
    const float tInkMiddle = 0.5f * (tInkTop + tInkBot);
    const float tY = 0.5f * (cxHintTop + cxHintBot) - tHalf - tScale * (tInkMiddle - tHalf);
    if (pGold) KestrelColor::SetMixer(1.0f, 0.82f, 0.35f, 1.0f);
    pFont->DrawText(683.0f, tY, cxFontCenterX, tScale, pLine.c_str());
    if (pGold) KestrelColor::ClearMixer();
}
} // namespace

bool VeilwoodDialogue::ComputeTimeBar(int pTime, int pMaximum, float& sLeft, float& sTexLeft)
{
    sLeft = 982.0f;
    sTexLeft = 1.0f;
    if (pMaximum <= 0 || pTime <= 0) return false;
    const float tSpent = 1.0f - pTime / static_cast<float>(pMaximum);
    sLeft = 762.0f + 220.0f * tSpent;
    sTexLeft = tSpent;
    return true;
}

void VeilwoodDialogue::RenderInvestigationHints()
{
    // The outlines mark what can be clicked: only the investigation screen takes
    // clicks, and elsewhere they would lie over the cast and the text box. While
    // talking the spots take no clicks, and the talk panel's see-through buttons and
    // portraits lie over them.
    if (!xShowInvestigationHints || !mInvestigating || mTalking || mTalkPanelTimer > 0) return;
    const float tShift = 0.5f * VeilwoodLevel::Fetch()->GetBackgroundOffset();
    for (BirchLinkedListEntry* rEntry = mInvestigationObjects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const TwoDimensionReal& rBox = static_cast<const InvestigationObjectPack*>(rEntry->rData)->mHitbox;
        BirchBitmap::DrawRect(rBox.mLft + tShift, rBox.mTop, rBox.mRgt + tShift, rBox.mBot, KestrelColor::cxWhite, 2.0f);
    }
}

void VeilwoodDialogue::RenderCloseup()
{
    if (!rCloseupObject) return;
    if (BirchBitmap* rBacking = rImages[cxImgInvestigationFirst + cxCloseupBacking]) rBacking->Draw();
    DrawTextured(rCloseupObject, cxCloseupLft + cxCloseupInset, cxCloseupTop + cxCloseupInset,
                 cxCloseupRgt - cxCloseupInset, cxCloseupBot - cxCloseupInset);
}

void VeilwoodDialogue::RenderTimeBar()
{
    if (mInvestigationTimeMax <= 0) return;
    BirchBitmap* const* rInv = &rImages[cxImgInvestigationFirst];
    if (rInv[cxTimerBarBlack]) rInv[cxTimerBarBlack]->Draw();
    float tLeft = 0.0f;
    float tTexLeft = 0.0f;
    if (ComputeTimeBar(mInvestigationTime, mInvestigationTimeMax, tLeft, tTexLeft))
        veilwood::DrawPart(rInv[cxTimerBarWhite], tTexLeft, 0.0f, 1.0f, 1.0f, tLeft, 15.0f, 982.0f, 20.0f);
}

void VeilwoodDialogue::RenderInvestigationMode()
{
    if (!mInvestigating) return;
    BirchBitmap* const* rInv = &rImages[cxImgInvestigationFirst];
    const int tTalkers = mTalkables->GetListSize();
    auto TalkerAt = [&](int pSlot) {
        return static_cast<VeilwoodDialogueCharacter*>(mTalkables->GetElementBySlot(mTalkScroll + pSlot));
    };
    auto SlotCenter = [&](int pSlot) { return mTalkRects[cxTalkPortrait0 + pSlot].mXCenter; };
    const float tSelectionEase = EasingFunction::QuadraticInOut(static_cast<float>(mSelectionTimer), static_cast<float>(cxPanelTicks));

    // 1. The talk panel.
    if (mTalkPanelTimer > 0 && mSelectedTalker == -1) {
        float tAlpha = EasingFunction::QuadraticInOut(static_cast<float>(mTalkPanelTimer), static_cast<float>(cxPanelTicks));
        if (mSelectionTimer < cxPanelTicks) tAlpha = tSelectionEase;
        for (int i = 0; i < 3; i++) {
            VeilwoodDialogueCharacter* rTalker = TalkerAt(i);
            if (!rTalker) continue;
            const int tSlot = tTalkers == 1 ? 1 : i;
            float tX = SlotCenter(tSlot);
            if (mSelectionTimer >= cxPanelTicks) rTalker->mInvestigationX = tX;
            else tX = rTalker->mInvestigationX + (tX - rTalker->mInvestigationX) * tSelectionEase;
            const float tA = rTalker == rLastSelectedTalker ? 1.0f : tAlpha;
            const bool tHovered = mHoveredPortrait == (tTalkers == 1 ? 0 : i);
            const float tColour = tHovered ? tA : 0.5f * tA;
            KestrelColor::SetMixer(tColour, tColour, tColour, tA);
            rTalker->RenderAtCenter(tX, cxPortraitY);
        }
        KestrelColor::ClearMixer();
        if (mTalkScroll > 0 && rInv[cxMoreDiaLft]) rInv[cxMoreDiaLft]->Draw();
        if (mTalkScroll < tTalkers - 3 && rInv[cxMoreDiaRgt]) rInv[cxMoreDiaRgt]->Draw();
    }

    // 2. The chosen talker and the prompt.
    if (mTalking && mSelectedTalker != -1) {
        const float tT = 1.0f - tSelectionEase;
        VeilwoodDialogueCharacter* rChosen = TalkerAt(mHoveredPortrait);
        for (int i = 0; i < 3; i++) {
            VeilwoodDialogueCharacter* rTalker = TalkerAt(i);
            if (!rTalker || rTalker == rChosen) continue;
            KestrelColor::SetMixer(1.0f - tT, 1.0f - tT, 1.0f - tT, 1.0f - tT);
            rTalker->RenderAtCenter(rTalker->mInvestigationX, cxPortraitY);
        }
        KestrelColor::ClearMixer();
        if (rChosen) {
            if (mSelectionTimer <= 0) rChosen->mInvestigationX = 272.0f;
            rChosen->RenderAtCenter(rChosen->mInvestigationX + (272.0f - rChosen->mInvestigationX) * tT, cxPortraitY);
        }
        if (rInv[cxGotSomeBox]) rInv[cxGotSomeBox]->Draw();
        if (rInv[cxGotSomeNameBox]) rInv[cxGotSomeNameBox]->Draw();
        if (rInterfaceFont) {
            KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
            rInterfaceFont->DrawText(435.0f, 200.0f, 0, 1.0f, "Got something to");
            rInterfaceFont->DrawText(435.0f, 240.0f, 0, 1.0f, "show me?");
            KestrelColor::ClearMixer();
            const char* tName = mTalkables->GetNameOfElementBySlot(mTalkScroll + mHoveredPortrait);
            if (tName) DrawNameOnPlate(rInterfaceFont, rInv[cxGotSomeNameBox], 500.0f, 136.0f, tName);
        }
        for (int tRect : {static_cast<int>(cxTalkLater), static_cast<int>(cxTalkChat)}) {
            const TwoDimensionReal& rBox = mTalkRects[tRect];
            if (BirchBitmap* rButton = rInv[cxButtonBlack]) {
                // The button art is see-through; a solid fill under it keeps the scene out.
                // The panel filled is the one a click presses.
                const TwoDimensionReal tPanel = GetTalkButtonPanel(tRect);
                BirchBitmap::DrawRectFill(tPanel.mLft, tPanel.mTop, tPanel.mRgt, tPanel.mBot,
                                          KestrelColor::MapRGBAF(20.0f / 255.0f, 24.0f / 255.0f, 38.0f / 255.0f, 1.0f));
                KestrelColor::ClearMixer();
                rButton->Draw(tPanel.mLft, tPanel.mTop);
            }
            if (rInterfaceFont)
                rInterfaceFont->DrawText(rBox.mLft + 20.0f, rBox.mTop + 10.0f, 0, 1.0f, tRect == cxTalkLater ? "Later" : "Chat");
        }
    }

    // The portraits reach down past the scene: the bottom border bar is laid over them
    // again, so they end where the scene ends, as every other figure does.
    if ((mTalkPanelTimer > 0 && mSelectedTalker == -1) || (mTalking && mSelectedTalker != -1)) {
        if (BirchBitmap* rBarsBot = rImages[cxImgBarsBot]) {
            glDepthMask(GL_FALSE);
            rBarsBot->Draw(-VeilwoodLevel::Fetch()->GetScreenShake(), 0.0f);
            glDepthMask(GL_TRUE);
        }
    }

    // 2b. In Talk mode a line under the time bar says what the clicks do: choose
    // someone, then show them a found object from the row. Pointing at a found object
    // with no one chosen, it says that someone must be chosen first; a found object
    // clicked then is answered in gold for a while. With nothing found yet, the row
    // says so. An empty slot or an arrow holds nothing to show: there the line stays
    // as it reads off the row.
    if (mTalking && rInterfaceFont && mTalkables->GetListSize() > 0) {
        float tMX = 0.0f, tMY = 0.0f;
        veilwood::ReadMouse(tMX, tMY);
        const bool tNothingFound = mDiscoveredObjects->GetListSize() == 0;
        std::string tLine;
        const bool tLookFirst = mLookFirstTimer > 0;
        const bool tAnswer = tLookFirst || (mSelectedTalker == -1 && mShowToNoOneTimer > 0);
        if (tLookFirst) tLine = "To look at that, switch to Look with the button at the lower left.";
        else if (tAnswer) tLine = "Whom to show it to? Choose someone above first, then click the object again.";
        // With the row still empty there is nothing to show anyone, chosen or not.
        else if (mSelectedTalker == -1 && tNothingFound && IsOnItemRow(tMX, tMY))
            tLine = "Nothing found yet to show anyone. Look around first.";
        else if (mSelectedTalker == -1 && IsOnFoundObject(tMX, tMY))
            tLine = "Choose someone to talk to first, then show them a found object.";
        else if (mSelectedTalker == -1) tLine = "Click someone to talk to them; a found object clicked then is shown to them.";
        else {
            const char* tName = mTalkables->GetNameOfElementBySlot(mTalkScroll + mHoveredPortrait);
            // With the row still empty there is nothing to click: the line says so.
            if (tNothingFound)
                tLine = std::string("Nothing found yet to show to ") + (tName ? tName : "them") + ". Look around first.";
            else
                tLine = std::string("Click a found object in the row below to show it to ") + (tName ? tName : "them") + ".";
        }
        // The answer to a found object clicked with no one chosen stands out in gold.
        DrawGuideLine(rInterfaceFont, tLine, tAnswer);
    }
    // In Look mode the line says what a click on the scene does, hint outlines or not.
    if (!mTalking && rInterfaceFont)
        DrawGuideLine(rInterfaceFont, "Click what might hide a clue to look at it.", false);

    // 3. The bottom bar, slid down by how far it is from shown.
    const float tDrop = GetBarDrop();
    glTranslatef(0.0f, tDrop, 0.0f);
    BirchBitmap* rToggle = rInv[mTalking ? cxHand : cxMagnifyingLens];
    if (rToggle) rToggle->Draw();
    if (rInv[cxHouse]) rInv[cxHouse]->Draw();
    if (rInv[cxArrows]) rInv[cxArrows]->Draw();
    // The look/talk button and the leave button light up alike under the mouse.
    if (mHoveredBarButton >= 0) {
        const TwoDimensionReal& rButton = mBarRects[mHoveredBarButton];
        BirchBitmap::DrawRectFill(rButton.mLft, rButton.mTop, rButton.mRgt, rButton.mBot, KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 0.3f));
        BirchBitmap::DrawRect(rButton.mLft, rButton.mTop, rButton.mRgt, rButton.mBot, KestrelColor::cxWhite, 2.0f);
        KestrelColor::ClearMixer();
    }
    // An arrow that cannot move the row any further is shown well dimmed, plainly out of use.
    bool tCanMove[2] = {false, false};
    CanScrollInventory(tCanMove[0], tCanMove[1]);
    for (int i = 0; i < 2; i++) {
        if (tCanMove[i]) continue;
        const TwoDimensionReal& rArrow = mBarRects[2 + i];
        BirchBitmap::DrawRectFill(rArrow.mLft, rArrow.mTop, rArrow.mRgt, rArrow.mBot, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.85f));
    }
    KestrelColor::ClearMixer();
    // The row stands on one solid strip: a talker's portrait, which reaches down behind
    // the row, shows neither through the slots nor between them.
    {
        const TwoDimensionReal& rFirst = mBarRects[4];
        const TwoDimensionReal& rLast = mBarRects[4 + cxInventorySlots - 1];
        BirchBitmap::DrawRectFill(rFirst.mLft - cxItemRowMargin, rFirst.mTop - cxItemRowMargin, rLast.mRgt + cxItemRowMargin,
                                  rLast.mBot + cxItemRowMargin,
                                  KestrelColor::MapRGBAF(24.0f / 255.0f, 26.0f / 255.0f, 40.0f / 255.0f, 1.0f));
        KestrelColor::ClearMixer();
    }
    for (int i = 0; i < cxInventorySlots; i++) {
        const TwoDimensionReal& rSlot = mBarRects[4 + i];
        if (rInv[cxIconBacking]) rInv[cxIconBacking]->Draw(rSlot.mLft - 21.0f, rSlot.mTop - 21.0f);
    }
    int tSlot = 0;
    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = mDiscoveredObjects->GetHeadEntry(); rEntry && tSlot < cxInventorySlots;
         rEntry = rEntry->rNext, tIndex++) {
        if (tIndex < mInventoryScroll) continue;
        const TwoDimensionReal& rBox = mBarRects[4 + tSlot++];
        DrawTextured(static_cast<const InvestigationObjectPack*>(rEntry->rData), rBox.mLft + 3.0f, rBox.mTop + 3.0f,
                     rBox.mRgt - 3.0f, rBox.mBot - 3.0f);
    }
    glTranslatef(0.0f, -tDrop, 0.0f);
}
