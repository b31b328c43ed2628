// The running minigame's tick: fade, scrolling and the new column, defeat,
// checkpoints and the finish, enemies and slaps, the companion's history, hearts,
// the runner's jumps, hurdles and holes, the tutorial phases and the controls.
#include "minigames/running/RunningMinigame.h"

#include "present/input/ControlManager.h"

#include <cmath>
#include <cstdlib>

namespace {
bool IsDown(const char* pName)
{
    // Without a control manager every control counts as released.
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsDown(pName);
}

bool IsFirstPress(const char* pName)
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pName);
}
} // namespace

void RunningMinigame::Update()
{
    // 1-2.
    if (!UpdateFade()) return;
    // This must follow UpdateFade, which sets mIsMuted afresh each tick and would otherwise undo
    // it.
    if (mPhase == cxPhaseFinished && mPhaseTicks > 120) mIsMuted = true;

    // 3-4.
    if (mPhase != cxPhaseFinished && mFallStun < 1) mScroll += mSpeed;
    ScrollColumns();

    // 5.
    if (mHitPoints < 1) {
        mDefeatTicks++;
        // Defeat freezes everything below, so this is the one place that reads controls then. The
        // 25 tick wait keeps a press made during play from restarting at once.
        if (mDefeatTicks >= 25 && IsFirstPress("Activate")) Reset();
        return;
    }

    // 6-11.
    UpdateProgress();
    // Enemies are tested before mSlap counts down, so a slap set to 8 by UpdateControls reaches
    // them on the next eight ticks, with values 8 to 1.
    UpdateEnemies();
    // Copying runs from the oldest slot to the newest, otherwise one state would fill the whole
    // array. Slot 0 keeps its values and is advanced afterwards by UpdateRunner and
    // UpdateControls.
    for (int i = cxHistory - 1; i > 0; i--) mHistory[i] = mHistory[i - 1];
    // Hearts at index mHitPoints and above are lost and drop under a steady pull; with 2 points
    // left, heart 2 onwards falls. The lower bound matters because UpdateEnemies may just have
    // taken a hit.
    for (int i = mHitPoints < 0 ? 0 : mHitPoints; i < cxHearts; i++) {
        RMGHeart& rHeart = mHearts[i];
        rHeart.mYSpeed += 0.5f;
        rHeart.mX += rHeart.mXSpeed;
        rHeart.mY += rHeart.mYSpeed;
        rHeart.mAngle += rHeart.mSpin;
    }
    if (mFallStun > 0) mFallStun--;
    if (mInvulnerability > 0) mInvulnerability--;
    if (mSlap > 0) mSlap--;
    if (mSlapCooldown > 0) mSlapCooldown--;
    // The runner moves before the controls are read, so a jump pressed this tick first changes the
    // height on the next.
    UpdateRunner();

    // 12-13.
    UpdatePhases();
    UpdateControls();
}

bool RunningMinigame::UpdateFade()
{
    if (mIsActive) {
        if (mFade < 90) mFade++;
        // The sound and mShownTicks both wait for the full 90 ticks of opening.
        if (mFade >= 90) mShownTicks++;
        mIsMuted = mFade < 90;
        return true;
    }
    mIsMuted = true;
    // Closing skips the hidden stretch from 90 to 30, so it lasts at most 30 ticks. The game keeps
    // ticking until mFade reaches 0, when the false result ends Update early.
    if (mFade > 30) mFade = 30;
    if (mFade > 0) mFade--;
    return mFade > 0;
}

void RunningMinigame::ScrollColumns()
{
    // At speed 4 a column is due every four ticks; the loop also copes with more than one at a
    // time and keeps the remainder for smooth drawing.
    while (mScroll >= 16.0f) {
        mScroll -= 16.0f;
        if (!mIsHolding) mCourseColumn++;
        for (int i = 0; i < cxColumns - 1; i++) {
            mDecorationA[i] = mDecorationA[i + 1];
            mDecorationB[i] = mDecorationB[i + 1];
            for (int j = 0; j < cxLanes; j++) {
                mGround[j][i] = mGround[j][i + 1];
                mHazard[j][i] = mHazard[j][i + 1];
            }
        }
        // This has to come after the count and the shift: the new column is chosen by the new
        // mCourseColumn and overwrites the last slot, which still holds a copy of its neighbour.
        BuildNewColumn();
    }
}

void RunningMinigame::BuildNewColumn()
{
    const int n = mCourseColumn;
    // Integer division rounds down: a course of 200 has lines at columns 66, 132 and 200.
    const int tThird = mCourseLength / 3;
    const int tNew = cxColumns - 1;
    auto tSometimesDecorate = [this, tNew]() {
        mDecorationA[tNew] = 0;
        mDecorationB[tNew] = 0;
        // Remainders 81 to 99 pass, so 19 in 100 of these columns are decorated.
        if (rand() % 100 > 80) {
            mDecorationA[tNew] = rand() % 2;
            mDecorationB[tNew] = rand() % 8;
        }
    };
    int tGround = cxGroundPlain;
    if (n == tThird || n == 2 * tThird || n == mCourseLength) {
        tSometimesDecorate();
        tGround = cxGroundLine;
    } else if (n < 30 || n % 20 != 0) {
        tSometimesDecorate();
    } else {
        // Markers come every 20 columns from 40 on, since column 20 falls under the limit of 30.
        // They are decorated without the chance test.
        mDecorationA[tNew] = rand() % 2;
        mDecorationB[tNew] = rand() % 8;
        tGround = cxGroundMarker;
    }
    for (int j = 0; j < cxLanes; j++) {
        mGround[j][tNew] = tGround;
        mHazard[j][tNew] = cxHazardNone;
    }
    // While holding, the column number stands still. Without this return, a pack covering that
    // number would be placed again in each column that scrolls in.
    if (mIsHolding) return;

    // Lines are never covered, so a checkpoint or the finish can always be crossed.
    for (auto tIt = mPacks.begin(); tIt != mPacks.end();) {
        const RMGObstaclePack& rPack = *tIt;
        if (rPack.mFirstColumn <= n && n <= rPack.mLastColumn) {
            for (int j = rPack.mFirstLane; j <= rPack.mLastLane; j++) {
                // Lanes outside the grid are skipped, so a pack may reach past its edge.
                if (j < 0 || j >= cxLanes || mGround[j][tNew] == cxGroundLine) continue;
                if (rPack.mKind == RMGObstaclePack::cxHole) {
                    mGround[j][tNew] = j == rPack.mFirstLane ? cxGroundHoleTop : cxGroundHoleSide;
                    mHazard[j][tNew] = cxHazardHole;
                } else if (rPack.mKind == RMGObstaclePack::cxHurdle) {
                    mGround[j][tNew] = cxGroundHurdle;
                    mHazard[j][tNew] = cxHazardHurdle;
                } else if (rPack.mKind == RMGObstaclePack::cxEnemies) {
                    // One enemy appears for each covered lane in each covered column: a pack of 2
                    // columns and 3 lanes yields 6. Its y uses the scale of mLanePosition, 16 to a
                    // lane.
                    RMGEnemy tEnemy;
                    tEnemy.Initialize();
                    tEnemy.mX = 512.0f;
                    tEnemy.mY = static_cast<float>(j * 16);
                    mEnemies.push_back(tEnemy);
                }
            }
        }
        // A pack is dropped at its last column, after that column has been filled.
        if (rPack.mLastColumn == n) {
            tIt = mPacks.erase(tIt);
        } else {
            ++tIt;
        }
    }
}

void RunningMinigame::UpdateProgress()
{
    if (mCourseColumn >= mCourseLength) {
        if (mPhase != cxPhaseFinished) {
            mPhase = cxPhaseFinished;
            // The finish restarts the tick count that drives the runner's exit, the muting after
            // 120, the fade from 240 and the closing at 300.
            mPhaseTicks = 0;
            return;
        }
        mPhaseTicks++;
        if (mPhaseTicks >= 300 && mIsActive) Deactivate();
        return;
    }
    // A checkpoint counts when its line reaches the runner, not when the column is created at the
    // far side. Lane 0 suffices because lines span all lanes.
    if (mGround[0][cxRunnerColumn] != cxGroundLine) return;
    const int tThird = mCourseLength / 3;
    int tNew = 0;
    // The second checkpoint is tested first, since columns past two thirds also pass the one third
    // test. The mCheckpoint conditions stop a line from paying out again while it stays in the
    // runner's column for several ticks.
    if (mCourseColumn >= 2 * tThird && mCheckpoint < 2) {
        tNew = 2;
    } else if (mCourseColumn >= tThird && mCheckpoint == 0) {
        tNew = 1;
    }
    if (tNew == 0) return;
    mCheckpoint = tNew;
    PlaySound("Menu|SpecialItem");
    mHitPoints = cxMostHitPoints;
    for (int i = 0; i < cxHearts; i++) mHearts[i].Initialize(i);
}

void RunningMinigame::UpdateEnemies()
{
    const RMGRunnerState& rRunner = mHistory[0];
    // Negative heights are above the ground: a runner more than 23 units up clears the enemies,
    // and one down in a hole is out of their reach.
    const bool tRunnerReachable = rRunner.mHeight >= -23.0f && rRunner.mHeight <= 0.0f;
    for (auto tIt = mEnemies.begin(); tIt != mEnemies.end();) {
        RMGEnemy& rEnemy = *tIt;
        if (mFallStun < 1) rEnemy.mX -= mSpeed;
        if (rEnemy.mIsKnocked) {
            rEnemy.mX += rEnemy.mXSpeed;
            rEnemy.mY += rEnemy.mYSpeed;
            rEnemy.mYSpeed += 0.35f;
            // The damping makes sure a knocked enemy leaves: even the largest sideways speed, 4,
            // soon falls below the course speed of 4, so the enemy drifts to -32 and is erased.
            rEnemy.mXSpeed *= 0.99f;
        } else if (tRunnerReachable) {
            const float tDX = rEnemy.mX - 80.0f;
            const float tDY = rEnemy.mY - rRunner.mLanePosition;
            const float tDistance = std::sqrt(tDX * tDX + tDY * tDY);
            bool tKnock = false;
            // A slap reaches 26 units, enough for an enemy level with the runner one lane (16)
            // away, while contact needs less than 8. The slap is checked first, so no hit lands
            // while it lasts.
            if (tDistance < 26.0f) {
                if (mSlap > 0) {
                    PlaySound("World|Slap");
                    tKnock = true;
                } else if (tDistance < 8.0f && mInvulnerability < 1) {
                    TakeHit();
                    // Hits from enemies and hurdles keep half of the invulnerability left after
                    // TakeHit; a fall into a hole keeps it whole.
                    mInvulnerability /= 2;
                    tKnock = true;
                }
            }
            if (tKnock) {
                rEnemy.mIsKnocked = true;
                rEnemy.mXSpeed = static_cast<float>(rand() % 10 - 5);
                // The vertical speed is -5 to -1, so the enemy first flies up before the 0.35 pull
                // brings it down.
                rEnemy.mYSpeed = static_cast<float>(rand() % 5 - 5);
            }
        }
        if (rEnemy.mX < -32.0f) {
            tIt = mEnemies.erase(tIt);
        } else {
            ++tIt;
        }
    }
}

void RunningMinigame::UpdateRunner()
{
    RMGRunnerState& rRunner = mHistory[0];
    const int tHazard = mHazard[LaneOf(rRunner.mLanePosition)][cxRunnerColumn];
    // Comparing with exactly 0 works because landing assigns 0. Ground that turns into a hole
    // counts as air, which is how a fall begins.
    const bool tInAir = rRunner.mVerticalSpeed < 0.0f || rRunner.mHeight != 0.0f || tHazard == cxHazardHole;
    auto tHurdleHit = [this, tHazard]() {
        if (tHazard == cxHazardHurdle && mInvulnerability < 1) {
            TakeHit();
            mInvulnerability /= 2;
        }
    };
    if (!tInAir) {
        rRunner.mRunFrame++;
        rRunner.mJumpHold--;
        rRunner.mVerticalSpeed = 0.0f;
        // Left and right steps alternate 12 ticks apart.
        if (rRunner.mRunFrame % 24 == 6) PlayUnmuted("World|FootstepL_00");
        if (rRunner.mRunFrame % 24 == 18) PlayUnmuted("World|FootstepR_00");
        tHurdleHit();
        return;
    }

    // The run cycle is held at one pose in the air and resumes from there on landing.
    rRunner.mRunFrame = 19;
    rRunner.mJumpHold--;
    rRunner.mVerticalSpeed += 0.305f;
    rRunner.mHeight += rRunner.mVerticalSpeed;
    // Within 6 units of the ground a hurdle still hits, so a jump started too late does not clear
    // it.
    if (rRunner.mHeight >= -6.0f && rRunner.mHeight <= 0.0f) {
        tHurdleHit();
    } else if (rRunner.mHeight > 0.0f && rRunner.mHeight < 8.0f) {
        // Landing needs a depth under 8. Jumps come down at less than 8 units a tick, so no step
        // can skip this band. Over a hole the fall goes on, though the runner still lands if the
        // hole passes before that depth.
        if (tHazard != cxHazardHole) {
            rRunner.mHeight = 0.0f;
            PlayUnmuted("World|Land");
        }
    } else if (rRunner.mHeight >= 8.0f) {
        // Falling into a hole: the hit comes once the hole has scrolled past.
        rRunner.mVerticalSpeed += 0.1525f;
        if (rRunner.mHeight >= 170.0f && tHazard != cxHazardHole) {
            TakeHit();
            rRunner.mHeight = 0.0f;
            // The stun halts both the scroll and the enemies' approach for 120 ticks. The leftover
            // falling speed is cleared by the ground branch on the next tick.
            mFallStun = 120;
        }
    }
}

void RunningMinigame::UpdatePhases()
{
    switch (mPhase) {
    case cxPhaseCountdown:
        mPhaseTicks++;
        // The test is for equality, so whoever enters this phase must set mPhaseTicks below 25 for
        // the course to start moving.
        if (mPhaseTicks == 25) mIsHolding = false;
        break;
    case cxPhaseIntro:
        mPhaseTicks++;
        if (mPhaseTicks >= 180) {
            if (mTutorialSeen) {
                mPhase = cxPhaseCountdown;
                // With the tutorial already seen, 24 makes the very next tick release the course.
                mPhaseTicks = 24;
            } else {
                mPhase = cxPhaseTutorialFirst;
                mPhaseTicks = 0;
            }
        }
        break;
    case cxPhaseTutorialFirst:
        mPhaseTicks++;
        // Nothing leaves this phase here; UpdateControls does, on Activate or Cancel.
        break;
    case 2:
    case 3:
    case 4:
    case cxPhaseTutorialLast:
        mPhaseTicks++;
        if (IsFirstPress("Run")) {
            // The remaining pages turn on Run, which leaves Activate and Cancel free to jump and
            // slap while they show.
            mPhase = mPhase == cxPhaseTutorialLast ? cxPhaseCountdown : mPhase + 1;
            mPhaseTicks = 0;
        }
        break;
    // The finished phase needs no case: UpdateProgress counts its ticks, and counting here too
    // would double its pace.
    default:
        break;
    }
}

bool RunningMinigame::UpdateControls()
{
    RMGRunnerState& rRunner = mHistory[0];
    // Resetting first means that no key, or both at once, leaves the runner facing straight ahead.
    rRunner.mDirection = 0;
    if (mPhase == cxPhaseFinished) return true;
    if (IsFirstPress("F1")) {
        Deactivate();
        return false;
    }

    const bool tUp = IsDown("Up");
    const bool tDown = IsDown("Down");
    if (tUp && !tDown) {
        rRunner.mDirection = 1;
        // Two units a tick make a lane change of 16 units take eight ticks; the limits keep the
        // position within 0 to 96.
        rRunner.mLanePosition -= 2.0f;
        if (rRunner.mLanePosition < 0.0f) rRunner.mLanePosition = 0.0f;
    } else if (tDown && !tUp) {
        rRunner.mDirection = 2;
        rRunner.mLanePosition += 2.0f;
        if (rRunner.mLanePosition > 96.0f) rRunner.mLanePosition = 96.0f;
    }

    const bool tOnGround = rRunner.mVerticalSpeed >= 0.0f && rRunner.mHeight == 0.0f && !IsOverHole(rRunner);
    // The page turn is tested before the jump, so one press cannot do both.
    if (IsFirstPress("Activate") && mPhase == cxPhaseTutorialFirst) {
        mPhase = 2;
        mPhaseTicks = 0;
    } else if (IsFirstPress("Activate") && tOnGround) {
        // The hold count drops each tick in UpdateRunner, leaving up to 14 ticks in which holding
        // adds lift. A tap peaks about 38.5 units up, a full hold about 52.
        rRunner.mJumpHold = 15;
        rRunner.mVerticalSpeed = -5.0f;
        PlayUnmuted("World|Jump");
    } else if (IsDown("Activate") && rRunner.mJumpHold > 0) {
        // Holding the control makes the jump higher.
        rRunner.mVerticalSpeed -= 0.3f * 0.305f;
    }

    if (IsFirstPress("Cancel")) {
        if (mPhase == cxPhaseTutorialFirst) {
            mPhase = cxPhaseCountdown;
            mPhaseTicks = 0;
        } else if (mSlapCooldown < 1) {
            mSlap = 8;
            // The cooldown equals the slap's length, so a new slap can follow directly but cannot
            // extend a running one.
            mSlapCooldown = 8;
            PlayUnmuted("Combat|AttackMiss");
        }
    }
    mSpeed = 4.0f;
    return true;
}
