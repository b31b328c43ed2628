/*
 * Draws one frame of a black spinning pinwheel straight from the tick count, keeping no state
 * between calls.
 */
#include "textadv/combat/OpeningSwirl.h"

#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"

#include <SDL_opengl.h>
#include <cmath>

namespace {
constexpr float cxPi = 3.1415925f;
} // namespace

void RenderOpeningSwirl(int pTicks, int pTotalTicks, float pAlpha)
{
    const float tTicks = static_cast<float>(pTicks);
    glDisable(GL_TEXTURE_2D);
    KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, pAlpha);
    glPushMatrix();
    glTranslatef(683.0f, 384.0f, 0.0f);
    float tRotation = tTicks / 135.0f * cxPi * 2.0f;
    // The base spin is one turn in 135 ticks; past tick 30 another turn is added every 4.5 ticks,
    // so tick 39 has two extra turns.
    if (pTicks > 30) tRotation += (tTicks - 30.0f) / 4.5f * cxPi * 2.0f;
    const float tRadius = 2253.9f * EasingFunction::QuadraticIn(tTicks, static_cast<float>(pTotalTicks)) + 15.0f;
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 10; k++) {
        const float tA = tRotation + 0.628308f * static_cast<float>(k);
        // The factor 1.001 makes each blade overlap the next slightly, leaving no seam.
        const float tB = tRotation + 0.628308f * (static_cast<float>(k) + 1.001f);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(cosf(tA) * tRadius, sinf(tA) * tRadius);
        glVertex2f(cosf(tB) * tRadius * 0.5f, sinf(tB) * tRadius * 0.5f);
    }
    glEnd();
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
}
