// An image layer of an adventure level: its fade, scrolling and its one quad.
#include "adventure/field/OverlayPackage.h"

#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>

// Fades and scrolls one image layer and draws it as a single textured quad. SetAlpha only records
// a fade's ends and length, Tick advances it and the offsets, and Render reads the results without
// changing them.
void OverlayPackage::SetAlpha(float pAlpha, int pTicks)
{
    // Written as a negation so that a NaN also becomes 0.
    if (!(pAlpha >= 0.0f)) pAlpha = 0.0f;
    if (pAlpha > 1.0f) pAlpha = 1.0f;
    // Repeating the target of a running fade must not restart its timer.
    if (pAlpha == mAlphaEnd && mAlphaTimer < mAlphaTimerEnd) return;
    if (pAlpha == mAlpha) return;
    if (pTicks > 1) {
        mAlphaTimer = 0;
        mAlphaTimerEnd = pTicks;
        mAlphaStart = mAlpha;
        mAlphaEnd = pAlpha;
        return;
    }
    mAlpha = pAlpha;
    mAlphaStart = pAlpha;
    mAlphaEnd = pAlpha;
    // Equal timers mean no fade is running, so Tick leaves mAlpha alone.
    mAlphaTimer = 100;
    mAlphaTimerEnd = 100;
}

void OverlayPackage::Tick()
{
    if (mAlphaTimer < mAlphaTimerEnd) {
        mAlphaTimer++;
        mAlpha = mAlphaStart + (mAlphaEnd - mAlphaStart) * static_cast<float>(mAlphaTimer) / static_cast<float>(mAlphaTimerEnd);
    }
    mOffsetX += mAutoscrollX;
    mOffsetY += mAutoscrollY;
}

void OverlayPackage::Render(float pCameraLft, float pCameraTop) const
{
    if (!rImage || !(mAlpha > 0.0f)) return;
    const float tW = static_cast<float>(rImage->GetTrueWidth());
    const float tH = static_cast<float>(rImage->GetTrueHeight());
    if (tW <= 0.0f || tH <= 0.0f) return;
    const float tLft = (mOffsetX + pCameraLft * mParallaxX) / tW;
    const float tBot = (mOffsetY + pCameraTop * mParallaxY) / tH;
    // Texture coordinates count image widths: at scale 1 a 683 pixel wide image spans 1366 / 683 =
    // 2.
    const float tRgt = tLft + (1366.0f / tW) * mScale;
    const float tTop = tBot - (768.0f / tH) * mScale;
    rImage->Bind();
    glColor4f(1.0f, 1.0f, 1.0f, mAlpha);
    glBegin(GL_QUADS);
    glTexCoord2f(tLft, tTop); glVertex2f(0.0f, 0.0f);
    glTexCoord2f(tRgt, tTop); glVertex2f(1366.0f, 0.0f);
    glTexCoord2f(tRgt, tBot); glVertex2f(1366.0f, 768.0f);
    glTexCoord2f(tLft, tBot); glVertex2f(0.0f, 768.0f);
    glEnd();
}
