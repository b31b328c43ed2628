// Drawing a tile-map actor on the adventure level: its sprite with shadow, bobbing,
// small size, depth, white flash and death poof, and the map screen's frame.
#include "adventure/field/TilemapActor.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>

namespace {
// The active program while the level's lighting pass runs, else 0.
uint32_t LightingProgram()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel || !rLevel->IsLightingActive()) return 0;
    DisplayManager* rDisplay = DisplayManager::Fetch();
    return rDisplay ? rDisplay->GetActiveProgramHandle() : 0;
}
}

float TilemapActor::ComputeRenderDepth() const
{
    if (mOverrideDepth != cxNoOverrideDepth) return mOverrideDepth;
    return -0.5f + (mWorldY / 16.0f) * 0.0001f + static_cast<float>(mCollisionDepth) * 0.0001f * 2.0f;
}

BirchBitmap* TilemapActor::GetMapImage(int pTick) const
{
    const int tSpeed = static_cast<int>(mWalkTicksPerFrame);
    if (tSpeed < 1 || pTick < 0) return GetMoveImage(5, 0);
    return GetMoveImage(5, (pTick / tSpeed) % cxFrames);
}

void TilemapActor::Render()
{
    if (!xAllowRender || mIsDisabled || mNegativeMoveTimer > 0) return;
    if (mRendersAfterTiles != xIsRenderingBeforeTiles) return;

    const uint32_t tProgram = LightingProgram();
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (tProgram && rLevel) {
        if (mIgnoreSpecialLights) {
            ShaderUniform1i(tProgram, 0, "uUseOverrideY");
        } else {
            ShaderUniform1i(tProgram, 3, "uUseOverrideY");
            ShaderUniform1f(tProgram, (mWorldY + 4.0f - rLevel->GetCameraTop()) * rLevel->GetCameraScale(), "uOverrideY");
        }
    }

    const float tLft = mWorldX + mOffsetX - 4.0f;
    const float tTop = mWorldY + mOffsetY - 8.0f;

    if (mIsDying) {
        if (mDeathTimer < 30) {
            if (mDeathTimer % 6 < 3) return;
        } else {
            int tFrame = (mDeathTimer - 30) / 4;
            if (tFrame > 3) tFrame = 3;
            BirchBitmap* rPoof = xrPoofImages[tFrame];
            if (rPoof) {
                const float tDepth = mOverrideDepth != cxNoOverrideDepth ? mOverrideDepth : -0.5f + (mWorldY / 16.0f) * 0.0001f;
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                glTranslatef(tLft, tTop, tDepth);
                rPoof->Draw(0.0f, 0.0f);
                glTranslatef(-tLft, -tTop, -tDepth);
            }
            return;
        }
    }
    if (mAlertBlinkTimer > 0 && mAlertBlinkTimer % 6 < 3) return;

    BirchBitmap* rFrame = ResolveFrame();
    if (!rFrame) return;

    float tBob = 0.0f;
    if (mOscillate && !mIsFlashing && !mIsSpecialFrameActive) {
        tBob = std::sin(static_cast<float>(mOscillateTimer) / 60.0f * 3.1415925f) * 1.2f;
    }
    const float tDepth = ComputeRenderDepth();
    glTranslatef(tLft, tTop + tBob, tDepth);

    if (mIsFlashing) {
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilFunc(GL_ALWAYS, 2, 0xFF);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        glStencilMask(0xFF);
    }

    const bool tFullbright = tProgram && mIsPartyEntity && rLevel && rLevel->DoesPlayerHaveLightSource();
    if (tFullbright) ShaderUniform1i(tProgram, 1, "uFullbrightEntity");

    auto tDrawFrame = [&]() {
        if (mIsTiny) {
            glTranslatef(8.0f, 8.0f, 0.0f);
            glScalef(0.75f, 0.75f, 1.0f);
        }
        rFrame->Draw(0.0f, 0.0f);
        if (mIsTiny) {
            glScalef(1.3333334f, 1.3333334f, 1.0f);
            glTranslatef(-8.0f, -8.0f, 0.0f);
        }
    };
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (rShadowImage && !mNoAutomaticShadow) rShadowImage->Draw(0.0f, -tBob);
    tDrawFrame();
    if (tFullbright) ShaderUniform1i(tProgram, 0, "uFullbrightEntity");

    if (mIsFlashing) {
        const float tAlpha = ComputeFlashAlpha(mFlashTimer);
        if (tProgram) ShaderUniform1i(tProgram, static_cast<int>(100.0f * tAlpha), "uIsFlashwhite");
        glStencilFunc(GL_EQUAL, 2, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        tDrawFrame();
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_STENCIL_TEST);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (tProgram) ShaderUniform1i(tProgram, 0, "uIsFlashwhite");
    }

    glTranslatef(-tLft, -(tTop + tBob), -tDepth);
}

void TilemapActor::RenderUI()
{
    // The reinforcement and preemptive-strike texts belong to field enemies,
    // whose counters are not kept by actors yet.
}
