// The dialogue box's normal drawing: the box with its name panel, the letters
// (rainbow letters included) and the screen flash.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/math/EasingFunction.h"
#include "menus/entry/StringEntry.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
constexpr float cxFlashOpen = 10.0f;
constexpr float cxFlashHold = 70.0f;
constexpr float cxFlashBurst = 75.0f;
constexpr float cxFlashWhite = 195.0f;
constexpr float cxFlashEnd = 315.0f;
// The mark that the box waits for the key: its key name, small, right-aligned left of a
// down-pointing arrow in the box's lower right corner.
constexpr float cxMarkScale = 0.75f;
constexpr float cxMarkTop = 738.0f;
constexpr float cxMarkGap = 6.0f;
constexpr float cxMarkArrowLeft = 1328.0f;
constexpr float cxMarkArrowTop = 743.0f;
constexpr float cxMarkArrowWidth = 14.0f;
constexpr float cxMarkArrowHeight = 10.0f;

bool IsNamedSpeaker(const char* pName)
{
    return pName && strcasecmp(pName, "Null") && strcasecmp(pName, "Narrator") && strcasecmp(pName, "Thought");
}

// A band across the canvas centred on y 384, clear at its edges and opaque along its middle.
void DrawBand(float pHalfHeight)
{
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    glVertex2f(0.0f, 384.0f - pHalfHeight);
    glVertex2f(1366.0f, 384.0f - pHalfHeight);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glVertex2f(1366.0f, 384.0f);
    glVertex2f(0.0f, 384.0f);
    glVertex2f(0.0f, 384.0f);
    glVertex2f(1366.0f, 384.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    glVertex2f(1366.0f, 384.0f + pHalfHeight);
    glVertex2f(0.0f, 384.0f + pHalfHeight);
    glEnd();
}

void DrawCanvas(float pAlpha)
{
    glColor4f(1.0f, 1.0f, 1.0f, pAlpha);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1366.0f, 0.0f);
    glVertex2f(1366.0f, 768.0f);
    glVertex2f(0.0f, 768.0f);
    glEnd();
}

// The box's lower right corner, below the last line's reach and inside its frame: the key
// that goes on, small, and a small arrow pointing down. In any-key mode every key goes
// on: the arrow stands alone.
void DrawContinueMark(BirchFont* pFont, bool pNameTheKey, float pAlpha)
{
    if (!pFont) return;
    glColor4f(1.0f, 1.0f, 1.0f, pAlpha);
    if (pNameTheKey) {
        pFont->DrawText(cxMarkArrowLeft - cxMarkGap, cxMarkTop, cxFontRightAlign, cxMarkScale,
                        ControlManager::KeyLabel("Activate"));
    }
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLES);
    glVertex2f(cxMarkArrowLeft, cxMarkArrowTop);
    glVertex2f(cxMarkArrowLeft + cxMarkArrowWidth, cxMarkArrowTop);
    glVertex2f(cxMarkArrowLeft + cxMarkArrowWidth / 2.0f, cxMarkArrowTop + cxMarkArrowHeight);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
} // namespace

void WorldDialogue::Render()
{
    if (!mIsConstructed || !mIsShown) return;
    if (mIsCreditsMode) {
        RenderCredits();
        return;
    }
    if (mIsMajorSequence) {
        RenderMajorSequence();
        return;
    }
    if (mIsScenesMode) {
        RenderScenesMode();
        return;
    }
    if (mIsTopicsMode) {
        RenderTopicsMode();
        return;
    }
    const float tAlpha = mHideTimer == -1
                             ? 1.0f
                             : 1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mHideTimer), 30.0f);
    RenderNamedBox(mDisplayName);
    RenderOnlyText(42.0f, 600.0f, tAlpha);
    // Once the text has all appeared (or stopped at a block), with no choice or entry
    // waiting, a mark says which key goes on.
    if ((mIsTextComplete || mIsBlocked) && !mIsDecisionMode && !mIsStringEntryOpen) {
        DrawContinueMark(rMainFont, !mIsAnyKeyMode, tAlpha);
    }
    if (mIsDecisionMode && !mIsBlocked && mIsTextComplete) RenderDecisions();
    if (mIsStringEntryOpen && mStringEntry && mIsTextComplete) mStringEntry->Render();
    RenderFlash();
}

void WorldDialogue::RenderNamedBox(const char* pName)
{
    if (IsNamedSpeaker(mDisplayName)) {
        rNamedBox->Draw();
        rNamePanel->Draw();
        rHeadingFont->DrawText(264.0f, 563.0f, cxFontCenterX | cxFontCenterY, 1.0f, pName);
    } else {
        rNamelessBox->Draw();
    }
}

void WorldDialogue::RenderOnlyText(float pX, float pY, float pAlpha)
{
    if (!rMainFont) return;
    glPushMatrix();
    glTranslatef(pX, pY, 0.0f);
    const uint32_t tTicks = Global::Shared()->gLogicTicks;
    const float tLineHeight = rMainFont->GetTextHeight() * mTextScale;
    // Letters of one colour are drawn as one run of text, which the font sends as
    // one batch; the pen still advances letter by letter by the kerned advances.
    std::string tRun;
    float tRunX = 0.0f;
    float tRunColor[4] = {};
    auto FlushRun = [&]() {
        if (tRun.empty()) return;
        glColor4f(tRunColor[0], tRunColor[1], tRunColor[2], tRunColor[3]);
        rMainFont->DrawText(tRunX, 0.0f, 0, mTextScale, tRun.c_str());
        tRun.clear();
    };
    for (BirchLinkedListEntry* rLineEntry = FirstEntry(mDialogueLines); rLineEntry; rLineEntry = rLineEntry->rNext) {
        BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLineEntry->rData);
        float tPen = 0.0f;
        for (BirchLinkedListEntry* rEntry = FirstEntry(rLine); rEntry; rEntry = rEntry->rNext) {
            const DialogueLetterPack* rLetter = static_cast<DialogueLetterPack*>(rEntry->rData);
            const DialogueLetterPack* rNext = rEntry->rNext ? static_cast<DialogueLetterPack*>(rEntry->rNext->rData) : nullptr;
            float tColor[4] = {1.0f, 1.0f, 1.0f, rLetter->mAlpha * pAlpha};
            if (rLetter->mIsRainbow) {
                // Whole numbers: the tick counter outgrows a float's precision.
                const int tBand = static_cast<int>((static_cast<uint64_t>(tPen > 0.0f ? tPen : 0.0f) + tTicks) % 6);
                const float cxBands[3][3] = {{1.0f, 0.4f, 0.2f}, {1.0f, 1.0f, 0.1f}, {1.0f, 0.2f, 0.5f}};
                const int tRow = tBand <= 1 ? 0 : (tBand <= 3 ? 1 : 2);
                for (int c = 0; c < 3; c++) tColor[c] = cxBands[tRow][c];
            } else if (rLetter->rColor) {
                tColor[0] = rLetter->rColor->r;
                tColor[1] = rLetter->rColor->g;
                tColor[2] = rLetter->rColor->b;
            }
            const unsigned char tCode = static_cast<unsigned char>(rLetter->mLetter);
            const int tNext = rNext ? static_cast<unsigned char>(rNext->mLetter) : 0;
            // Control and high characters may have no glyph, which a run would not step over.
            if (tCode < 32 || tCode > 126) {
                FlushRun();
                glColor4f(tColor[0], tColor[1], tColor[2], tColor[3]);
                tPen += rMainFont->DrawLetter(tPen, 0.0f, 0, mTextScale, tCode, tNext) * mTextScale;
                continue;
            }
            if (!tRun.empty() && memcmp(tColor, tRunColor, sizeof(tColor))) FlushRun();
            if (tRun.empty()) {
                tRunX = tPen;
                memcpy(tRunColor, tColor, sizeof(tColor));
            }
            tRun.push_back(static_cast<char>(tCode));
            if (tNext) tPen += rMainFont->GetKerningBetween(tCode, tNext < 128 ? tNext : 0) * mTextScale;
        }
        FlushRun();
        glTranslatef(0.0f, tLineHeight, 0.0f);
    }
    KestrelColor::ClearMixer();
    glPopMatrix();
}

void WorldDialogue::RenderFlash()
{
    if (!mIsFlashing || mFlashTimer < 0) return;
    const float t = static_cast<float>(mFlashTimer);
    if (mFlashTimer == 30) {
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("World|Flash");
    }
    if (t >= cxFlashEnd) {
        mIsFlashing = false;
        AllocateSceneAnimFrames(0, 1, 0);
        return;
    }
    glDisable(GL_TEXTURE_2D);
    if (t < cxFlashOpen) {
        DrawBand(1.0f + 3.0f * EasingFunction::QuadraticIn(t, cxFlashOpen));
    } else if (t < cxFlashHold) {
        DrawBand(1.0f + 3.0f + 5.0f * EasingFunction::QuadraticOut(t - cxFlashOpen, cxFlashHold - cxFlashOpen));
    } else if (t < cxFlashBurst) {
        DrawBand(1.0f + 3.0f + 5.0f + 759.0f * EasingFunction::QuadraticIn(t - cxFlashHold, cxFlashBurst - cxFlashHold));
    } else if (t < cxFlashWhite) {
        DrawCanvas(1.0f);
    } else {
        DrawCanvas(1.0f - EasingFunction::QuadraticIn(t - cxFlashWhite, cxFlashEnd - cxFlashWhite));
    }
    glEnable(GL_TEXTURE_2D);
    KestrelColor::ClearMixer();
}
