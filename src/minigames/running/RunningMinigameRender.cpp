// The running minigame's frame: the course, the runner and its companion, enemies,
// hearts, the progress bar, the tutorial pages and the fades over it all.
#include "minigames/running/RunningMinigame.h"

#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>

namespace {
constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;
constexpr float cxCourseDepth = -0.9001f;
// An actor in lane n gets the same z as the ground tiles of lane n + 1, because -0.900099 is
// -0.9001 plus one cxLaneDepth. Changing one of these three constants alone moves actors and
// ground against each other.
constexpr float cxActorDepth = -0.900099f;
constexpr float cxLaneDepth = 0.000001f;

void DrawAt(BirchBitmap* pBitmap, float pX, float pY)
{
    if (pBitmap) pBitmap->Draw(pX, pY);
}

void DrawBlack(float pAlpha)
{
    // Callers pass raw ramps: the finish fade hands in negative values until tick 240, and those
    // must draw nothing.
    if (pAlpha <= 0.0f) return;
    BirchBitmap::DrawFullBlack(pAlpha > 1.0f ? 1.0f : pAlpha);
}

float Clamp01(float pValue)
{
    // The negated test also sends NaN to 0.
    if (!(pValue > 0.0f)) return 0.0f;
    return pValue > 1.0f ? 1.0f : pValue;
}
} // namespace

void RunningMinigame::Render()
{
    if (!mIsConstructed || !IsVisible()) return;
    // 1. While the adventure level darkens, nothing of the game shows yet.
    if (mFade < 30) {
        // At mFade 15 the black is half opaque. On closing, UpdateFade caps mFade and counts it
        // down, so this same branch runs backwards and uncovers what lies beneath.
        DrawBlack(static_cast<float>(mFade) / 30.0f);
        return;
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // 2-3.
    RenderCourse();
    // The band starts at y 576, where lane position 96 lands: 288 + 3 * 96.
    BirchBitmap::DrawRectFill(0.0f, 576.0f, cxCanvasW, cxCanvasH, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f));

    // 4.
    float tRunnerX = 1150.0f;
    if (mPhase == cxPhaseIntro) {
        if (mPhaseTicks < 70) {
            // The runner waits right of the 1366 wide canvas for 70 ticks, then slides in over 50;
            // at tick 95 it stands at 1150 + 336 * 0.5 = 1318.
            tRunnerX = 1486.0f;
        } else if (mPhaseTicks < 120) {
            tRunnerX = 1150.0f + 336.0f * (1.0f - static_cast<float>(mPhaseTicks - 70) / 50.0f);
        }
    } else if (mPhase == cxPhaseFinished) {
        // The scroll has stopped by now, so the runner itself moves left, at the pace the ground
        // had: 12 pixels a tick at speed 4.
        tRunnerX = 1150.0f - static_cast<float>(mPhaseTicks) * mSpeed * 3.0f;
    }
    // While the counter runs, the pair shows on remainders 2 and 3 and vanishes on 0 and 1, which
    // makes both blink in step.
    if (mInvulnerability < 1 || mInvulnerability % 4 > 1) {
        RenderRunner(mHistory[0], rRunnerFrames, tRunnerX, true);
        // The companion draws the oldest history entry, so it repeats the runner's lane changes
        // and jumps cxHistory - 1 ticks later.
        if (rCompanionFrames[0][0]) RenderRunner(mHistory[cxHistory - 1], rCompanionFrames, tRunnerX + 64.0f, false);
    }

    // 5-7.
    RenderEnemies();
    RenderHearts();
    RenderProgress();

    // 8-10.
    RenderTutorial();
    if (mPhase != cxPhaseFinished) {
        // UpdateFade starts raising mShownTicks when mFade reaches 90. As long as it is 0 the
        // frame stays fully black; after that the black clears within 30 ticks.
        if (mShownTicks < 30) DrawBlack(1.0f - static_cast<float>(mShownTicks) / 30.0f);
    } else {
        // Black sets in after tick 240 and is full at 270, ahead of the deactivation
        // UpdateProgress makes at tick 300.
        DrawBlack(static_cast<float>(mPhaseTicks - 240) / 30.0f);
    }
    if (mHitPoints < 1) {
        const float tAlpha = Clamp01(static_cast<float>(mDefeatTicks) / 30.0f);
        DrawBlack(tAlpha);
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        DrawAt(rTutorial[5], 0.0f, 0.0f);
    }
    // The colour is GL state that outlives this call, so it goes back to opaque white for whatever
    // draws next.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void RunningMinigame::RenderCourse()
{
    glPushMatrix();
    // mScroll stays below 16 after ScrollColumns, so the shift is under one 48 pixel column. When
    // the columns move up one slot and mScroll drops by 16, the picture continues without a jump.
    glTranslatef(32.0f + 3.0f * mScroll, 192.0f, cxCourseDepth);
    glScalef(3.0f, 3.0f, 1.0f);
    // Banners stop at nine tenths of the course, so the checkpoint lines get them and the finish
    // line does not.
    const bool tBanners = static_cast<float>(mCourseColumn) < 0.9f * static_cast<float>(mCourseLength);
    for (int i = 0; i < cxColumns; i++) {
        // Higher indices lie further left: column 0 sits at the right edge and the newest column,
        // cxColumns - 1, at the far left.
        const float tX = cxCanvasW / 3.0f - 16.0f - 16.0f * static_cast<float>(i);
        DrawAt(mDecorationASprites[mDecorationA[i] & 1], tX, 0.0f);
        DrawAt(mDecorationBSprites[mDecorationB[i] & 7], tX, 16.0f);
        for (int j = 0; j < cxLanes; j++) {
            const float tY = 16.0f * static_cast<float>(2 + j);
            const float tDepth = static_cast<float>(j) * cxLaneDepth;
            // Each z shift is undone by its opposite at the end of the pass, so the lanes do not
            // add up. The scale leaves z at 1, so these tiny steps keep their size.
            glTranslatef(0.0f, 0.0f, tDepth);
            const int tGround = mGround[j][i];
            if (tGround >= cxGroundPlain && tGround <= cxGroundLine) {
                DrawAt(mGroundTiles[tGround], tX, tY);
            } else if (tGround == cxGroundHoleTop) {
                // The hole moves back by far more than the lane steps. BuildNewColumn writes
                // cxGroundHoleTop in a hole's first lane, so one bitmap per column stands for all
                // its lanes.
                glTranslatef(0.0f, 0.0f, -0.01f);
                DrawAt(mHoleTop, tX, tY);
                glTranslatef(0.0f, 0.0f, 0.01f);
            } else if (tGround == cxGroundHurdle) {
                // A hurdle replaces the ground value of its cell, so the plain tile has to be
                // drawn beneath it.
                DrawAt(mGroundTiles[cxGroundPlain], tX, tY);
                DrawAt(mHurdle, tX, tY);
            }
            glTranslatef(0.0f, 0.0f, -tDepth);
        }
        // Lane 0 can speak for the column, since BuildNewColumn gives a line to every lane and
        // lets no obstacle cover it.
        if (tBanners && mGround[0][i] == cxGroundLine) {
            for (int k = 0; k < 3; k++) DrawAt(mBanner[k], tX + 16.0f * static_cast<float>(k - 1), 16.0f);
        }
    }
    glPopMatrix();
}

void RunningMinigame::RenderRunner(const RMGRunnerState& pState, BirchBitmap* const pFrames[3][4], float pX, bool pSlaps)
{
    const int tSet = pState.mDirection >= 0 && pState.mDirection <= 2 ? pState.mDirection : 0;
    const int tFrame = ResolveFrame(pState);
    BirchBitmap* rFrame = pFrames[tSet][tFrame & 3];
    if (!rFrame) return;
    float tDepth = cxActorDepth + static_cast<float>(LaneOf(pState.mLanePosition)) * cxLaneDepth;
    // A positive height means below the ground. Ten units of falling move the runner back by one
    // lane step.
    if (pState.mHeight > 0.0f) tDepth -= 0.0000001f * pState.mHeight;
    glPushMatrix();
    glTranslatef(pX, 288.0f + 3.0f * pState.mLanePosition, tDepth);
    glScalef(3.0f, 3.0f, 1.0f);
    // The shadow ignores the height, so it stays on the ground during a jump; it is left out once
    // the runner is below ground level.
    if (pState.mHeight <= 0.0f) DrawAt(rShadow, -16.0f, -30.0f);
    rFrame->Draw(-16.0f, pState.mHeight - 30.0f);
    // A slap starts at 8 and counts down: 8 to 5 show the first frame, 4 to 1 the second.
    if (pSlaps && mSlap > 0) DrawAt(mSlapFrames[mSlap > 4 ? 0 : 1], -13.0f, pState.mHeight - 32.0f);
    glPopMatrix();
}

void RunningMinigame::RenderEnemies()
{
    for (const RMGEnemy& rEnemy : mEnemies) {
        const int tVariant = rEnemy.mVariant >= 0 && rEnemy.mVariant < 3 ? rEnemy.mVariant : 0;
        const float tDepth = cxActorDepth + static_cast<float>(LaneOf(rEnemy.mY)) * cxLaneDepth;
        glPushMatrix();
        // Enemy x counts leftwards from the right canvas edge. A new enemy at 512 is at 1366 -
        // 1536 = -170, still out of sight, and one at 80 is at 1126, beside the runner.
        glTranslatef(cxCanvasW - 3.0f * rEnemy.mX, 288.0f + 3.0f * rEnemy.mY, tDepth);
        glScalef(3.0f, 3.0f, 1.0f);
        DrawAt(rShadow, -16.0f, -22.0f);
        DrawAt(rEnemy.mIsKnocked ? mKnockedSprites[tVariant] : mEnemySprites[tVariant], -8.0f, -22.0f);
        glPopMatrix();
    }
}

void RunningMinigame::RenderHearts()
{
    // The hearts slide in from the left on the same ticks, 70 to 120, as the runner from the
    // right.
    float tOffset = 0.0f;
    if (mPhase == cxPhaseIntro) {
        if (mPhaseTicks < 70) {
            tOffset = -336.0f;
        } else if (mPhaseTicks < 120) {
            tOffset = -336.0f * (1.0f - static_cast<float>(mPhaseTicks - 70) / 50.0f);
        }
    }
    for (const RMGHeart& rHeart : mHearts) {
        glPushMatrix();
        glTranslatef(rHeart.mX + tOffset, rHeart.mY, 0.0f);
        // Rotation comes between the move and the centred draw, so a lost heart spins about its
        // own middle instead of the canvas corner.
        glRotatef(rHeart.mAngle, 0.0f, 0.0f, 1.0f);
        glScalef(3.0f, 3.0f, 1.0f);
        DrawAt(mHeart, -8.0f, -8.0f);
        glPopMatrix();
    }
}

void RunningMinigame::RenderProgress()
{
    glPushMatrix();
    glTranslatef(854.0f, 0.0f, 0.0f);
    glScalef(3.0f, 3.0f, 1.0f);
    DrawAt(mBar[0], 0.0f, 0.0f);
    for (int i = 0; i < 8; i++) DrawAt(mBar[1], 16.0f + 16.0f * static_cast<float>(i), 0.0f);
    DrawAt(mBar[2], 144.0f, 0.0f);
    glPopMatrix();

    const float tProgress =
        mCourseLength > 0 ? Clamp01(static_cast<float>(mCourseColumn) / static_cast<float>(mCourseLength)) : 0.0f;
    const RMGRunnerState& rRunner = mHistory[0];
    const int tSet = rRunner.mDirection >= 0 && rRunner.mDirection <= 2 ? rRunner.mDirection : 0;
    // The marker travels leftwards along the bar, whose 160 units make 480 pixels at scale 3: 1334
    // at the start, 1094 halfway, 854 at the finish.
    DrawAt(rRunnerFrames[tSet][ResolveFrame(rRunner) & 3], 1334.0f - 480.0f * tProgress, 38.0f);
}

void RunningMinigame::RenderTutorial()
{
    const float tTicks = static_cast<float>(mPhaseTicks);
    if (mPhase == cxPhaseCountdown) {
        if (mPhaseTicks < 45) DrawBlack(0.3f * (1.0f - tTicks / 45.0f));
    } else if (mPhase == cxPhaseTutorialFirst) {
        DrawBlack(0.3f * Clamp01(tTicks / 45.0f));
        if (mPhaseTicks >= 45) {
            // The first page waits until the shade is complete at tick 45, then fades in over
            // another 45 ticks.
            glColor4f(1.0f, 1.0f, 1.0f, Clamp01((tTicks - 45.0f) / 45.0f));
            DrawAt(rTutorial[0], 0.0f, 0.0f);
        }
    } else if (mPhase >= 2 && mPhase <= cxPhaseTutorialLast) {
        DrawBlack(0.3f);
        const float tIn = Clamp01(tTicks / 45.0f);
        if (tIn < 1.0f) {
            // Two pages cross-fade: the previous page, mPhase - 2, loses the opacity that page
            // mPhase - 1 gains. In phase 2 these are pages 0 and 1.
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f - tIn);
            DrawAt(rTutorial[mPhase - 2], 0.0f, 0.0f);
        }
        glColor4f(1.0f, 1.0f, 1.0f, tIn);
        DrawAt(rTutorial[mPhase - 1], 0.0f, 0.0f);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
