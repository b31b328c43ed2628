// The dialogue box's normal drawing: the box with its name panel, the letters
// (rainbow letters included) and the screen flash.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/math/EasingFunction.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <strings.h>

namespace {
constexpr float cxFlashOpen = 10.0f;
constexpr float cxFlashHold = 70.0f;
constexpr float cxFlashBurst = 75.0f;
constexpr float cxFlashWhite = 195.0f;
constexpr float cxFlashEnd = 315.0f;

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
} // namespace

void WorldDialogue::Render()
{
    if (!mIsConstructed || !mIsShown) return;
    if (mIsMajorSequence) {
        RenderMajorSequence();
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
    if (mIsDecisionMode && !mIsBlocked && mIsTextComplete) RenderDecisions();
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
    for (int l = 0; l < mDialogueLines->GetListSize(); l++) {
        BirchLinkedList* rLine = static_cast<BirchLinkedList*>(mDialogueLines->GetElementBySlot(l));
        float tPen = 0.0f;
        const int tSize = rLine->GetListSize();
        DialogueLetterPack* rNext = tSize > 0 ? static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(0)) : nullptr;
        for (int i = 0; i < tSize; i++) {
            DialogueLetterPack* rLetter = rNext;
            rNext = i + 1 < tSize ? static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i + 1)) : nullptr;
            const float tAlpha = rLetter->mAlpha * pAlpha;
            if (rLetter->mIsRainbow) {
                const int tBand = static_cast<int>(fmodf(tPen + static_cast<float>(tTicks), 6.0f));
                if (tBand <= 1) glColor4f(1.0f, 0.4f, 0.2f, tAlpha);
                else if (tBand <= 3) glColor4f(1.0f, 1.0f, 0.1f, tAlpha);
                else glColor4f(1.0f, 0.2f, 0.5f, tAlpha);
            } else if (rLetter->rColor) {
                glColor4f(rLetter->rColor->r, rLetter->rColor->g, rLetter->rColor->b, tAlpha);
            } else {
                glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
            }
            tPen += rMainFont->DrawLetter(tPen, 0.0f, 0, mTextScale, static_cast<unsigned char>(rLetter->mLetter),
                                          rNext ? static_cast<unsigned char>(rNext->mLetter) : 0) *
                    mTextScale;
        }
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
        // The scene animation frames are cleared here too once scenes exist.
        mIsFlashing = false;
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
