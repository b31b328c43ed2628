// The dance game's frame: a dark veil over the map, the dancers, the box and the
// scrolling arrows, the rising pop-ups and the score.
#include "minigames/dance/DAvaVurovGame.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "minigames/dance/DAvaVurovr.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>

namespace {
// Shared by the box and the arrows, so an arrow that is due lies exactly over the box.
constexpr float cxArrowY = 530.0f;

// Scales about the image's centre: the origin moves to the given point and the image is drawn from
// minus half its size. A 64 by 32 image starts at (-32, -16) and at scale 1.5 covers 96 by 48
// around the same point.
void DrawCentred(BirchBitmap* pImage, float pX, float pY, float pScale)
{
    if (!pImage) return;
    glPushMatrix();
    glTranslatef(pX, pY, 0.0f);
    glScalef(pScale, pScale, 1.0f);
    pImage->Draw(-static_cast<float>(pImage->GetTrueWidth()) * 0.5f, -static_cast<float>(pImage->GetTrueHeight()) * 0.5f);
    glPopMatrix();
}
} // namespace

// This is more than drawing: it also erases finished arrows from mInstructions and stores each
// drawn arrow's position in mLastX.
void DAvaVurovGame::Render()
{
    if (!mAssetsReady) return;
    // 1-3.
    const float f = EasingFunction::QuadraticInOut(static_cast<float>(mFadeTick), static_cast<float>(cxFadeTicks));
    if (f <= 0.0f) return;
    BirchBitmap::DrawFullBlack(0.9f * f);
    // The dancers take their fade from this current colour, which DAvaVurovr::Render reads back
    // and restores after its ghost.
    glColor4f(1.0f, 1.0f, 1.0f, f);
    for (BirchLinkedListEntry* rEntry = mDancers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<DAvaVurovr*>(rEntry->rData)->Render();
    }
    DrawCentred(rImages[cxImageBox], 683.0f, cxArrowY, 1.0f);

    // 4. Arrows that left the screen on the left are dropped; a judged one fades out
    // where it was pressed, growing.
    for (auto tIt = mInstructions.begin(); tIt != mInstructions.end();) {
        KPopInstruction& rArrow = *tIt;
        if (!rArrow.rArrowImage) {
            ++tIt;
            continue;
        }
        // At 683/180, about 3.79 pixels per tick, an arrow due in 180 ticks is at x 1366 and one
        // due now is at 683, on the box. The 64-bit cast keeps the subtraction from overflowing.
        float tX = 683.0f + static_cast<float>(static_cast<int64_t>(rArrow.mTime) - mDanceTick) * mPixelsPerTick;
        float tScale = 1.0f;
        float tAlpha = f;
        if (rArrow.mIsJudged) {
            const float e = EasingFunction::QuadraticOut(static_cast<float>(rArrow.mFadeAge), 20.0f);
            // Once the fade is complete the arrow is erased; erase returns the next element, so
            // the iterator must not be advanced as well.
            if (e >= 1.0f) {
                tIt = mInstructions.erase(tIt);
                continue;
            }
            // The last drawn position replaces the scrolling one, which would carry the arrow on
            // leftwards during its fade.
            tX = rArrow.mLastX;
            tScale = 1.0f + 0.5f * e;
            tAlpha = (1.0f - e) * f;
        }
        // An unjudged arrow gets here 207 ticks after it was due.
        if (tX < -100.0f) {
            tIt = mInstructions.erase(tIt);
            continue;
        }
        // Stopping instead of skipping relies on the arrows being in ascending mTime order, so
        // that the rest lie further right.
        if (tX >= 1396.0f) break;
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        DrawCentred(rArrow.rArrowImage, tX, cxArrowY, tScale);
        rArrow.mLastX = tX;
        ++tIt;
    }

    // 5.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (const KPopResultPack& rResult : mResults) {
        if (!rResult.rImage && !rResult.rFont) continue;
        const float e = EasingFunction::QuadraticOut(static_cast<float>(rResult.mAge), 65.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f - e);
        glPushMatrix();
        glTranslatef(rResult.mX, rResult.mY - 30.0f * e, 0.0f);
        glScalef(3.0f, 3.0f, 1.0f);
        // The image wins when a pop-up has both an image and a font.
        if (rResult.rImage) {
            DrawCentred(rResult.rImage, 0.0f, 0.0f, 1.0f);
        } else {
            rResult.rFont->DrawText(0.0f, 0.0f, 24, 1.0f, rResult.mText);
        }
        glPopMatrix();
    }
    // The last pop-up leaves a partly transparent colour behind, which must not reach the score.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // 6.
    rScoreFont->DrawText(683.0f, 92.16f, 8, 3.0f, "SCORE");
    rScoreFont->DrawTextArgs(683.0f, 138.24f, 8, 3.0f, "%i", mScore);
}
