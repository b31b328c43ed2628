// The dialogue engine's drawing: letterbox bars, pictures, the scene image, the
// cross-faded text box with its kerned, styled text, the continue marker, name
// plates, decisions, the name entry and the VHS overlay. Interface images are
// canvas-sized layers drawn at the origin unless a position is given.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/options/OptionsManager.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {
constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;
constexpr float cxPictureScale = 0.6f;
constexpr float cxPictureAreaH = 614.4f;
// The 40-pixel text faces with a gap between lines; the third line still ends inside
// the text box.
constexpr float cxLineHeight = 45.0f;
constexpr float cxNameEntryTop = 230.4f;
constexpr float cxCreditsTop = 300.0f;

void DrawImage(BirchBitmap* pImage, float pX, float pY, float pAlpha)
{
    if (!pImage) return;
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    pImage->Draw(pX, pY);
    KestrelColor::ClearMixer();
}

void DrawPicture(BirchBitmap* pImage, float pAlpha)
{
    if (!pImage) return;
    const float tW = pImage->GetTrueWidth() * cxPictureScale;
    const float tH = pImage->GetTrueHeight() * cxPictureScale;
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -0.9f);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    pImage->DrawScaled((cxCanvasW - tW) / 2.0f, (cxPictureAreaH - tH) / 2.0f, cxPictureScale, cxPictureScale);
    KestrelColor::ClearMixer();
    glPopMatrix();
}

// The font flags of a character style.
int StyleFlags(uint8_t pStyle)
{
    switch (pStyle) {
    case VeilwoodDialogue::cxCharItalics: return cxFontItalic;
    case 1: return cxFontMirrorLeftHalf;
    case 2: return cxFontMirrorTopHalf;
    case 4: return cxFontDoubleRightMirror;
    case 8: return cxFontDoubleDownMirror;
    default: return 0;
    }
}
} // namespace

// A plate is the trimmed art of the plate alone: its offset and size are the plate's.
void VeilwoodDialogue::DrawNameOnPlate(BirchFont* pFont, const BirchBitmap* pPlate, float pX, float pY, const char* pName)
{
    if (!pFont || !pName) return;
    if (!pPlate || pPlate->GetHeight() > 2.0f * pFont->GetTextHeight()) {
        pFont->DrawText(pX, pY, 0, 1.0f, pName);
        return;
    }
    const float tTop = static_cast<float>(pPlate->GetYOffset());
    const float tHeight = static_cast<float>(pPlate->GetHeight());
    const float tRight = static_cast<float>(pPlate->GetXOffset() + pPlate->GetWidth());
    // The plate keeps as much room at its right end as before the name.
    const float tRoomW = tRight - (pX - static_cast<float>(pPlate->GetXOffset())) - pX;
    const float cxMargin = 4.0f;

    // A letter's ink lies from (line height - its bearing) to that plus its rows below
    // the y it is drawn at.
    float tInkTop = 0.0f;
    float tInkBot = 0.0f;
    bool tMeasured = false;
    for (const char* tLetter = pName; *tLetter; tLetter++) {
        const unsigned char tCode = static_cast<unsigned char>(*tLetter);
        const BirchFontGlyph* rGlyph = tCode < cxFontGlyphs ? pFont->GetGlyph(tCode) : nullptr;
        if (!rGlyph || rGlyph->mBitmapRows <= 0.0f) continue;
        const float tLetterTop = pFont->GetLineHeight() - rGlyph->mBearingY;
        const float tLetterBot = tLetterTop + rGlyph->mBitmapRows;
        tInkTop = tMeasured ? std::min(tInkTop, tLetterTop) : tLetterTop;
        tInkBot = tMeasured ? std::max(tInkBot, tLetterBot) : tLetterBot;
        tMeasured = true;
    }
    if (!tMeasured) return;

    float tScale = 1.0f;
    const float tWidth = static_cast<float>(pFont->GetTextWidth(pName));
    if (tRoomW > 0.0f && tWidth > tRoomW) tScale = tRoomW / tWidth;
    const float tRoomH = tHeight - 2.0f * cxMargin;
    if (tInkBot - tInkTop > tRoomH / tScale) tScale = tRoomH / (tInkBot - tInkTop);
    // Text is scaled about the middle of its line; whole pixels keep the letters crisp.
    const float tMiddle = pFont->GetTextHeight() * 0.5f;
    const float tInkMiddle = (tInkTop + tInkBot) * 0.5f;
    const float tY = std::round(tTop + tHeight * 0.5f - tMiddle - tScale * (tInkMiddle - tMiddle));
    pFont->DrawText(pX, tY, 0, tScale, pName);
}

void VeilwoodDialogue::RenderCharacters()
{
    for (VeilwoodDialogueCharacter* rSlot : rSlots) {
        if (rSlot) rSlot->Render(mZoom);
    }
    // Hidden characters fade out where they stood, outside the slots.
    for (BirchLinkedListEntry* tEntry = mCharacters->GetHeadEntry(); tEntry; tEntry = tEntry->rNext) {
        auto* rCharacter = static_cast<VeilwoodDialogueCharacter*>(tEntry->rData);
        if (rCharacter->IsFadingOut() && FindSlot(rCharacter) == -1) rCharacter->Render(1.0f);
    }
}

bool VeilwoodDialogue::IsCastOnStage() const
{
    for (const VeilwoodDialogueCharacter* rSlot : rSlots) {
        if (rSlot && !rSlot->IsFadingOut()) return true;
    }
    return false;
}

void VeilwoodDialogue::Render()
{
    if (!mAssetsReady) return;

    const float tShake = VeilwoodLevel::Fetch()->GetScreenShake();
    glDepthMask(GL_FALSE);
    DrawImage(rImages[cxImgBarsBot], -tShake, 0.0f, 1.0f);
    DrawImage(rImages[cxImgBarsTop], -tShake, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    RenderInvestigationHints();

    if (mPictureTimer < cxPictureTicks) DrawPicture(rPreviousPicture, 1.0f - mPictureTimer / static_cast<float>(cxPictureTicks));
    if (mPictureShown) {
        const float tAlpha = mPictureTimer >= cxPictureTicks ? 1.0f : mPictureTimer / static_cast<float>(cxPictureTicks);
        DrawPicture(rPicture, tAlpha);
    }
    RenderCloseup();

    if (!mInvestigating) {
        DisplayManager* rDisplay = DisplayManager::Fetch();
        const bool tInvert = rDisplay && IsGlitching() && (mGlitchBits & cxGlitchInvertCharacters);
        if (tInvert) rDisplay->ActivateProgram("VeilwoodDialogue ColorInvert");
        RenderCharacters();
        if (tInvert) rDisplay->ActivateProgram(nullptr);

        // The shade under the text box goes with the box: the credits and the info lines
        // stand in boxes of their own and leave the scene below them clear.
        if (!mIsCredits && !mIsInfo) DrawImage(rImages[cxImgUnderbar], 0.0f, 0.0f, 1.0f);
        if (rSceneImage) {
            const float tW = rSceneImage->GetTrueWidth() * 0.5f;
            const float tH = rSceneImage->GetTrueHeight() * 0.5f;
            KestrelColor::ClearMixer();
            rSceneImage->DrawScaled(683.0f - tW / 2.0f, 307.2f - tH / 2.0f, 0.5f, 0.5f);
        }

        const float tEase = EasingFunction::QuadraticInOut(static_cast<float>(mBoxFadeTimer), static_cast<float>(cxBoxFadeTicks));
        // The cast's figures reach below the text box's top, where the box hides where
        // they end. An info line has no text box: the figures fade out into a shade
        // instead, which has no edge, so that nothing looks like an empty text box.
        BirchBitmap* rInfoBox = rImages[cxImgInfoBoxBot];
        if (IsCastOnStage()) {
            if (rBoxImage == rInfoBox) RenderShadeUnderCast(tEase);
            if (mBoxFadeTimer < cxBoxFadeTicks && rPreviousBoxImage == rInfoBox) RenderShadeUnderCast(1.0f - tEase);
        }
        if (mBoxFadeTimer < cxBoxFadeTicks) DrawImage(rPreviousBoxImage, 0.0f, 0.0f, 1.0f - tEase);
        // The name entry's words stand in mid-screen, where an info line's box would lie
        // under them: the entry stands alone, and the info line shows again once it closes.
        const bool tInfoUnderEntry = mIsInfo && mNameEntryActive;
        if (!tInfoUnderEntry) DrawImage(rBoxImage, 0.0f, 0.0f, tEase);

        if (mIsCredits) RenderCreditsBox(tEase);
        if (!tInfoUnderEntry) RenderText();

        if (!tInfoUnderEntry && ((!mIsTyping && mIsWaiting && !mDecisionsActive) || mBreakWait)) RenderContinueMarker();

        KestrelColor::ClearMixer();
        if (mIsInfo) {
            if (!tInfoUnderEntry) {
                DrawImage(rImages[cxImgInfoBoxTop], 0.0f, 0.0f, 1.0f);
                DrawNameOnPlate(rInterfaceFont, rImages[cxImgInfoBoxTop], 551.0f, 260.0f, "Info");
            }
        } else if (mIsPlayer) {
            DrawImage(rImages[cxImgNameBarRgt], 0.0f, 0.0f, 1.0f);
            DrawNameOnPlate(rInterfaceFont, rImages[cxImgNameBarRgt], 967.0f, 532.0f, "You");
        } else if (!mIsThought && !mIsCredits && strcasecmp(mSpeaker, "Nobody")) {
            // "Nobody" is the speaker before the first line: there is no one to name.
            DrawImage(rImages[cxImgNameBarLft], 0.0f, 0.0f, 1.0f);
            DrawNameOnPlate(rInterfaceFont, rImages[cxImgNameBarLft], 100.0f, 530.0f, mSpeaker);
        }

        if (!mIsTyping && mDecisionsActive) RenderDecisions();
    } else {
        RenderInvestigationMode();
    }
    RenderTimeBar();

    if (mNameEntryActive) RenderNameEntry();

    if (IsGlitching() && (mGlitchBits & cxGlitchRoll) && OptionsManager::xAllowFlashingImages)
        DrawImage(rImages[cxImgVHS], 0.0f, 0.0f, 1.0f);
}

void VeilwoodDialogue::RenderShadeUnderCast(float pAlpha)
{
    // Clear a little above the text box's top, where the shade under the box starts,
    // and solid before the lowest the figures reach.
    const float tTop = mTextBox.mTop - 12.0f;
    const float tSolid = mTextBox.mTop + 48.0f;
    const float cxR = 0.04f, cxG = 0.04f, cxB = 0.08f;
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glColor4f(cxR, cxG, cxB, 0.0f);
    glVertex2f(0.0f, tTop);
    glVertex2f(cxCanvasW, tTop);
    glColor4f(cxR, cxG, cxB, pAlpha);
    glVertex2f(cxCanvasW, tSolid);
    glVertex2f(0.0f, tSolid);
    glVertex2f(0.0f, tSolid);
    glVertex2f(cxCanvasW, tSolid);
    glVertex2f(cxCanvasW, cxCanvasH);
    glVertex2f(0.0f, cxCanvasH);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    KestrelColor::ClearMixer();
}

void VeilwoodDialogue::RenderCreditsBox(float pAlpha)
{
    // The credits have no box image of their own: a dark box as wide as their laid-out
    // lines, solid once faded in, keeps them readable over the picture.
    TwoDimensionReal tBox;
    if (!GetCreditsBox(tBox)) return;
    BirchBitmap::DrawRectFill(tBox.mLft, tBox.mTop, tBox.mRgt, tBox.mBot, KestrelColor::MapRGBAF(0.06f, 0.06f, 0.08f, pAlpha));
    KestrelColor::ClearMixer();
}

bool VeilwoodDialogue::GetCreditsBox(TwoDimensionReal& rBox) const
{
    if (!rTextFont) return false;
    float tWidth = 0.0f;
    int tLines = 0;
    for (int l = 0; l < cxLines && mLines[l][0]; l++, tLines++)
        tWidth = std::max(tWidth, static_cast<float>(rTextFont->GetTextWidth(mLines[l])) * mTextScale);
    if (tLines == 0) return false;
    const float cxPad = 20.0f;
    const float tX0 = mTextBox.mLft + 20.0f;
    const float tY0 = cxCreditsTop;
    const float tBottom = tY0 + cxLineHeight * static_cast<float>(tLines - 1) + rTextFont->GetTextHeight() * mTextScale;
    // Room at the right for the continue marker, which waits in the box's lower right
    // corner, clear of the last letter.
    const BirchBitmap* rMarker = rImages[cxImgContinue];
    const float tMarkerRoom = rMarker ? static_cast<float>(rMarker->GetWidth()) + 4.0f : 0.0f;
    rBox.Set(tX0 - cxPad, tY0 - cxPad, tX0 + tWidth + cxPad + tMarkerRoom, tBottom + cxPad);
    return true;
}

void VeilwoodDialogue::RenderContinueMarker()
{
    BirchBitmap* rMarker = rImages[cxImgContinue];
    BirchBitmap* rInfoBox = rImages[cxImgInfoBoxBot];
    TwoDimensionReal tBox;
    if (!rMarker) return;
    const float tRgt = static_cast<float>(rMarker->GetXOffset() + rMarker->GetWidth());
    const float tBot = static_cast<float>(rMarker->GetYOffset() + rMarker->GetHeight());
    if (mIsInfo && rInfoBox && rBoxImage == rInfoBox) {
        // The marker's art stands in the text box's corner, which the info box leaves
        // empty: it goes into the info box's lower right corner instead.
        const float tBoxRgt = static_cast<float>(rInfoBox->GetXOffset() + rInfoBox->GetWidth());
        const float tBoxBot = static_cast<float>(rInfoBox->GetYOffset() + rInfoBox->GetHeight());
        DrawImage(rMarker, tBoxRgt - 16.0f - tRgt, tBoxBot - 14.0f - tBot, 1.0f);
        return;
    }
    if (!mIsCredits || !GetCreditsBox(tBox)) {
        DrawImage(rMarker, 0.0f, 0.0f, 1.0f);
        return;
    }
    // The credits stand in their own box above the text box: the marker goes with them,
    // into that box's lower right corner under the last line.
    DrawImage(rMarker, tBox.mRgt - 8.0f - tRgt, tBox.mBot - 3.0f - tBot, 1.0f);
}

void VeilwoodDialogue::RenderText()
{
    if (!rTextFont) return;
    float tX0 = mTextBox.mLft + 20.0f;
    float tY0 = mTextBox.mTop + 22.0f;
    if (mIsInfo) {
        tX0 = 436.0f;
        tY0 = 310.0f;
    }
    if (mIsCredits) tY0 = cxCreditsTop;

    if (rBoxImage && rBoxImage == rImages[cxImgDialogueWhite]) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
    else KestrelColor::ClearMixer();
    // Each run of revealed characters of one style goes to the font in one call: the
    // font moves its pen by the same pair kerning a character-by-character walk
    // would, and sends a plain run as one batch.
    char tRun[cxLineLen];
    for (int l = 0; l < cxLines; l++) {
        float tX = tX0;
        const float tY = tY0 + cxLineHeight * l;
        int tShown = 0;
        while (tShown < cxLineLen - 1 && mLines[l][tShown] && mRevealed[l][tShown]) tShown++;
        int tStart = 0;
        while (tStart < tShown) {
            int tEnd = tStart;
            while (tEnd < tShown && mStyles[l][tEnd] == mStyles[l][tStart]) tEnd++;
            memcpy(tRun, &mLines[l][tStart], static_cast<size_t>(tEnd - tStart));
            tRun[tEnd - tStart] = '\0';
            rTextFont->DrawText(tX, tY, StyleFlags(mStyles[l][tStart]), mTextScale, tRun);
            for (int c = tStart; c < tEnd; c++) {
                if (c + 1 >= tShown) break;
                tX += rTextFont->GetKerningBetween(static_cast<unsigned char>(mLines[l][c]),
                                                   static_cast<unsigned char>(mLines[l][c + 1])) *
                      mTextScale;
            }
            tStart = tEnd;
        }
    }
    KestrelColor::ClearMixer();
}

void VeilwoodDialogue::RenderDecisions()
{
    if (mDecisionsChanged) RepositionDecisions();
    int k = 0;
    for (BirchLinkedListEntry* rEntry = mDecisions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
        const VeilwoodDecisionPack* rPack = static_cast<const VeilwoodDecisionPack*>(rEntry->rData);
        const bool tHovered = k == mHoveredDecision;
        if (tHovered) DrawImage(rImages[cxImgDecisionWhite], rPack->mRect.mLft - 49.0f, rPack->mRect.mTop - 5.0f, 1.0f);
        else DrawImage(rImages[cxImgDecisionBlack], rPack->mRect.mLft - 15.0f, rPack->mRect.mTop - 10.0f, 1.0f);

        float tX = 0.0f;
        float tScale = 1.0f;
        ComputeDecisionText(rPack->mRect.mXCenter, static_cast<float>(rInterfaceFont->GetTextWidth(rPack->mText)), tX, tScale);
        if (tHovered) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
        rInterfaceFont->DrawText(tX, rPack->mRect.mTop + 13.0f, 0, tScale, rPack->mText);
        KestrelColor::ClearMixer();
    }
}

void VeilwoodDialogue::RenderNameEntry()
{
    if (!mAssetsReady) return;
    BirchBitmap::DrawRectFill(0.0f, 0.0f, cxCanvasW, cxCanvasH, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.75f));
    KestrelColor::ClearMixer();
    const float tL = static_cast<float>(rInterfaceFont->GetTextHeight()) + 5.0f;
    rInterfaceFont->DrawText(683.0f, cxNameEntryTop, cxFontCenterX, 1.0f, "My name is:");

    const float tWidth = static_cast<float>(rInterfaceFont->GetTextWidth(mPlayerName));
    char tShown[cxPlayerNameLen + 2];
    snprintf(tShown, sizeof(tShown), IsCaretShown(mNameTicks) ? "%s_" : "%s", mPlayerName);
    rInterfaceFont->DrawText(683.0f - tWidth / 2.0f, cxNameEntryTop + tL + 20.0f, 0, 1.0f, tShown);

    if (rTextFont) {
        // Under the name, clear of the dimmed name plate and text box below.
        rTextFont->DrawText(683.0f, cxNameEntryTop + 3.0f * tL, cxFontCenterX, 1.0f, "(Letters only, 10 character maximum)");
        rTextFont->DrawText(683.0f, cxNameEntryTop + 4.0f * tL, cxFontCenterX, 1.0f, "(1 letter minimum)");
        rTextFont->DrawText(683.0f, cxNameEntryTop + 5.0f * tL, cxFontCenterX, 1.0f, "(Press Enter when finished)");
    }
}
