// Drawing a tile-map actor on the adventure level: its sprite with shadow, bobbing,
// small size, depth, toughness outline, white flash, enemy markers and death poof, the
// pulse texts over it, and the map screen's frame.
#include "adventure/field/TilemapActor.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/KestrelColor.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdio>

namespace {
// The active program while the level's lighting pass runs, else 0.
uint32_t LightingProgram()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    // Zero doubles as "no lighting pass", so callers test the handle before they send a uniform.
    if (!rLevel || !rLevel->IsLightingActive()) return 0;
    DisplayManager* rDisplay = DisplayManager::Fetch();
    return rDisplay ? rDisplay->GetActiveProgramHandle() : 0;
}

BirchBitmap* WhitePixel()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return nullptr;
    // The scope object lives until the return and so covers the lookup. The result may be null,
    // which RenderEnemyMarkers checks.
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetBitmap("Root/Images/System/System/WhitePixel");
}

void ActivateProgram(const char* pName)
{
    if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->ActivateProgram(pName);
}
// A fight is drawn over the field once the reinforcement pulse is through.
bool FightCoversField(const AdventureLevel& pLevel)
{
    const AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    return rCombat && rCombat->IsVisible() && !pLevel.IsPulsing();
}

} // namespace

KestrelColor TilemapActor::ComputeSpotRingColor(float pRatio)
{
    // The ratio runs from 0 to 1. Below half the ring brightens from black towards yellow, from
    // half on it goes from orange to red: 0.25 gives (0.5, 0.5, 0), 0.5 gives (1, 0.5, 0) and 1
    // gives (1, 0, 0).
    if (pRatio < 0.5f) return KestrelColor::MapRGBAF(2.0f * pRatio, 2.0f * pRatio, 0.0f, 1.0f);
    return KestrelColor::MapRGBAF(1.0f, 1.0f - pRatio, 0.0f, 1.0f);
}

float TilemapActor::ComputePulseTextScale(int pPulseTicks)
{
    // The text grows from half size, overshoots, then settles at 1: tick 0 gives 0.5, tick 10
    // gives 1, tick 15 peaks at 1.25, and tick 20 and later stay at 1 because the mirrored value
    // is clamped.
    float tScale = 0.5f + (static_cast<float>(pPulseTicks) / 10.0f) * 0.5f;
    if (tScale >= 1.25f) {
        tScale = 2.5f - tScale;
        if (tScale < 1.0f) tScale = 1.0f;
    }
    return tScale;
}

float TilemapActor::ComputeRenderDepth() const
{
    // An override replaces the whole formula. Otherwise actors further down the map get a greater
    // depth, and one collision level weighs as much as two rows of 16 units: world y 160 on level
    // 1 gives -0.5 + 0.001 + 0.0002 = -0.4988.
    if (mOverrideDepth != cxNoOverrideDepth) return mOverrideDepth;
    return -0.5f + (mWorldY / 16.0f) * 0.0001f + static_cast<float>(mCollisionDepth) * 0.0001f * 2.0f;
}

BirchBitmap* TilemapActor::GetMapImage(int pTick) const
{
    // The frame length may be fractional; a length that is not positive, or a tick
    // before the start, shows the first frame.
    const float tSpeed = mWalkTicksPerFrame;
    // Written as a negated comparison so that a NaN length also ends up here and never reaches the
    // division.
    if (!(tSpeed > 0.0f) || pTick < 0) return GetMoveImage(5, 0);
    const float tFrames = std::floor(static_cast<float>(pTick) / tSpeed);
    // A remainder taken in floats, so that a huge tick count is not cast to int before it is
    // wrapped. With a length of 2.5, tick 12 is whole frame 4 before wrapping.
    const float tFrame = tFrames - std::floor(tFrames / static_cast<float>(cxFrames)) * static_cast<float>(cxFrames);
    // The range check comes before the cast because a tiny length can make the quotient infinite
    // and the remainder NaN; both fall back to frame 0.
    return GetMoveImage(5, tFrame >= 0.0f && tFrame < static_cast<float>(cxFrames) ? static_cast<int>(tFrame) : 0);
}

void TilemapActor::Render()
{
    if (!xAllowRender || mIsDisabled || mNegativeMoveTimer > 0) return;
    // The actor is drawn only while the two flags are equal, so the caller's setting of the static
    // flag decides which pass it appears in.
    if (mRendersAfterTiles != xIsRenderingBeforeTiles) return;

    const uint32_t tProgram = LightingProgram();
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (tProgram && rLevel) {
        if (mIgnoreSpecialLights) {
            ShaderUniform1i(tProgram, 0, "uUseOverrideY");
        } else {
            ShaderUniform1i(tProgram, 3, "uUseOverrideY");
            // The shader gets the y of a point 4 units below the actor's origin in scaled camera
            // space: world y 100, camera top 40 and scale 3 give 192.
            ShaderUniform1f(tProgram, (mWorldY + 4.0f - rLevel->GetCameraTop()) * rLevel->GetCameraScale(), "uOverrideY");
        }
    }

    const float tLft = mWorldX + mOffsetX - 4.0f;
    const float tTop = mWorldY + mOffsetY - 8.0f;

    if (mIsDying) {
        // For the first 30 ticks the actor blinks, hidden for three ticks and then drawn by the
        // normal path below for three.
        if (mDeathTimer < 30) {
            if (mDeathTimer % 6 < 3) return;
        } else {
            // Each poof image lasts 4 ticks: 30 to 33 show image 0, and from 42 on the clamp keeps
            // image 3, so the index stays inside the array.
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
    // This exit must stay ahead of the translation below. From there on the matrix is undone by
    // hand at the end of the method, so a return in between would shift whatever is drawn next.
    if (!rFrame) return;

    float tBob = 0.0f;
    if (mOscillate && !mIsFlashing && !mIsSpecialFrameActive) {
        // One full swing takes 120 ticks and reaches 1.2 units either way, first at tick 30.
        tBob = std::sin(static_cast<float>(mOscillateTimer) / 60.0f * 3.1415925f) * 1.2f;
    }
    const float tDepth = ComputeRenderDepth();
    glTranslatef(tLft, tTop + tBob, tDepth);

    if (mIsFlashing) {
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        // Drawing from here on stamps 2 into the stencil buffer, even where the depth test fails.
        // The flash pass further down then paints only on stamped pixels.
        glStencilFunc(GL_ALWAYS, 2, 0xFF);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        glStencilMask(0xFF);
    }

    // Tougher enemies are outlined in their colour: green, red, then purple for the rest.
    const bool tOutlined = mToughness >= 1;
    if (tOutlined) {
        uint32_t tOutlineProgram = tProgram;
        if (tProgram) {
            // The lighting program has its own outline switch, so it stays active; without it a
            // separate outline program is activated and has to be dropped again after the sprite.
            ShaderUniform1i(tProgram, 1, "uShowColorOutline");
        } else {
            ActivateProgram("TilemapActor ColorOutline");
            DisplayManager* rDisplay = DisplayManager::Fetch();
            tOutlineProgram = rDisplay ? rDisplay->GetActiveProgramHandle() : 0;
        }
        // Toughness 1, 2 and 3 pick rows 0, 1 and 2, and higher values stay on row 2.
        const float* rColor = xToughnessLookups[mToughness - 1 < 2 ? mToughness - 1 : 2];
        if (tOutlineProgram) ShaderUniform4f(tOutlineProgram, rColor[0], rColor[1], rColor[2], rColor[3], "uOutlineColor");
    }

    const bool tFullbright = tProgram && mIsPartyEntity && rLevel && rLevel->DoesPlayerHaveLightSource();
    if (tFullbright) ShaderUniform1i(tProgram, 1, "uFullbrightEntity");

    auto tDrawFrame = [&]() {
        if (mIsTiny) {
            // Shrinking by 0.75 after a shift of 8 leaves the point (32, 32) where it was, since 8
            // + 0.75 * 32 = 32. The steps are undone in reverse order because the flash draws the
            // frame a second time and needs the same matrix.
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
    // The bob is already in the matrix, so subtracting it here keeps the shadow still while the
    // sprite moves.
    if (rShadowImage && !mNoAutomaticShadow) rShadowImage->Draw(0.0f, -tBob);
    tDrawFrame();
    // Switched off right after the sprite, or the markers and later actors drawn with this program
    // would inherit it.
    if (tFullbright) ShaderUniform1i(tProgram, 0, "uFullbrightEntity");
    if (tOutlined) {
        if (tProgram) {
            ShaderUniform1i(tProgram, 0, "uShowColorOutline");
        } else {
            ActivateProgram(nullptr);
        }
    }

    // The marks are the field's own news: a fight drawn over the field covers them.
    AdventureLevel* rLevelOn = AdventureLevel::Fetch();
    const bool tFightOnScreen = rLevelOn && FightCoversField(*rLevelOn);
    if (mIsEnemy && rExclamationImage && rQuestionImage && !tFightOnScreen) RenderEnemyMarkers(tProgram);

    if (mIsFlashing) {
        const float tAlpha = ComputeFlashAlpha(mFlashTimer);
        // The uniform is an integer, so the alpha travels as a percentage: 0.5 is sent as 50.
        if (tProgram) ShaderUniform1i(tProgram, static_cast<int>(100.0f * tAlpha), "uIsFlashwhite");
        glStencilFunc(GL_EQUAL, 2, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // With texturing off, the fixed pipeline fills the frame's area with plain white at this
        // alpha, and the stencil test trims it.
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

void TilemapActor::RenderEnemyMarkers(uint32_t pProgram)
{
    const int tMax = mSpotMeterMax;
    // The threshold is cut to a whole number: a maximum of 50 gives 47, so the exclamation mark
    // shows from 48 on.
    const bool tFull = tMax > 0 && mSpotMeter > static_cast<int>(static_cast<float>(tMax) * 0.95f);
    if (mEnemyState == cxStateChasing || tFull) {
        // Render has checked both mark images and moved the matrix to the sprite's corner, so the
        // positions here are relative to it and follow the bob.
        rExclamationImage->Draw(13.0f, -4.0f);
    } else if (mEnemyState == cxStateGivingUp || mSpotMeter > 0) {
        rQuestionImage->Draw(13.0f, -4.0f);
    }
    // A chasing enemy shows its mark without a ring. The test on the maximum also protects the
    // division below.
    if (mSpotMeter <= 0 || mEnemyState == cxStateChasing || tMax <= 0) return;
    BirchBitmap* rWhite = WhitePixel();
    if (!rWhite) return;

    const float tRatio = static_cast<float>(mSpotMeter) / static_cast<float>(tMax);
    const KestrelColor tColor = ComputeSpotRingColor(tRatio);
    if (pProgram) {
        ShaderUniform4f(pProgram, tColor.r, tColor.g, tColor.b, tColor.a, "uMixer");
        ShaderUniform1i(pProgram, 1, "uUseMixer");
    }
    // Texturing is still on, so without this bind the ring would sample the mark drawn just
    // before.
    rWhite->Bind();
    glColor4f(tColor.r, tColor.g, tColor.b, tColor.a);
    glLineWidth(4.0f);
    // From the top clockwise, one vertex every 5 degrees up to the filled share.
    const int tSweep = static_cast<int>(360.0f * tRatio);
    glBegin(GL_LINE_STRIP);
    for (int tDegrees = 0; tDegrees < tSweep; tDegrees += 5) {
        const float tAngle = static_cast<float>(tDegrees - 90) * 0.017453f;
        glVertex2f(17.0f + 13.0f * std::cos(tAngle), 2.0f + 13.0f * std::sin(tAngle));
    }
    glEnd();
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (pProgram) ShaderUniform1i(pProgram, 0, "uUseMixer");
}

void TilemapActor::RenderUI()
{
    BirchFont* rFont = xrReinforcementFont;
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rFont || !rLevel || !rLevel->IsPulsing()) return;
    BirchBitmap* rFrame = ResolveFrame();
    if (!rFrame) return;

    char tText[32] = {};
    if (mReinforcementTurns > 0) {
        snprintf(tText, sizeof(tText), mReinforcementTurns == 1 ? "%i Turn!" : "%i Turns!", mReinforcementTurns);
    } else {
        AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
        // Without reinforcement turns, the text needs the blink timer at exactly 45, the
        // initiative bonus and an actor that follows nobody.
        if (mAlertBlinkTimer != 45 || !rCombat || !rCombat->PlayerGetsInitiativeBonus() || mFollowTarget) return;
        snprintf(tText, sizeof(tText), "Preemptive Strike!");
    }
    const float tScale = ComputePulseTextScale(mPulseTicks);
    const float tLft = mWorldX + mOffsetX - 4.0f;
    const float tTop = mWorldY + mOffsetY - 8.0f;
    // Centres the scaled text on the sprite: a text width of 80 at scale 1.25 and a frame 32 wide
    // start the text 50 - 16 = 34 units left of the sprite's edge.
    const float tX = tLft - static_cast<float>(rFont->GetTextWidth(tText)) * 0.5f * tScale + static_cast<float>(rFrame->GetWidth()) * 0.5f;
    rFont->DrawText(tX, tTop + 10.0f, 0, tScale, tText);
}
