// The sphere-grid level's tick: countdown, the end of a stage, turns, and the running
// step with its speed-up, jumps, bumper bounces and entries into cells.
#include "minigames/spheregrid/VavuViduriLevel.h"

#include "core/math/EasingFunction.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/input/ControlManager.h"

#include <cmath>
#include <cstdlib>

namespace {
// Held state, as opposed to the first press below; both read as false without a control manager.
bool IsControlDown(const char* pName)
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsDown(pName);
}

bool IsControlFirstPress(const char* pName)
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pName);
}

// The runner's cell as an index; -1 (outside every grid) for a position set far away.
int CellOf(float pPosition)
{
    // The comparison is negated so that NaN fails it too. The upper bound is exclusive because
    // 2147483648 does not fit an int, and converting such a float would be undefined.
    if (!(pPosition >= -2147483648.0f && pPosition < 2147483648.0f)) return -1;
    return static_cast<int>(pPosition);
}

bool IsAnyKeyPressed()
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsAnyKeyPressed();
}
} // namespace

// Runs one phase per tick. The select and the three end states return early, so the run, the turn
// and the view window stand still during them. In play, key requests are noted first, then either
// a turn or a run step is made, and the window is refilled last.
void VavuViduriLevel::Update()
{
    if (mIsLevelSelectMode) {
        // The select may hand the screen to another level and delete this one.
        UpdateLevelSelect();
        return;
    }

    if (mCamera) mCamera->Update();
    if (mStartCountdown > 0) mStartCountdown--;

    if (mEndState == cxEndFading) {
        mEndTicks++;
        if (mEndTicks >= cxFadeTicks) {
            mEndState = cxEndResult;
            mEndTicks = 0;
        }
        return;
    }
    if (mEndState == cxEndResult) {
        if (mEndTicks < cxResultSlideTicks) mEndTicks++;
        if (IsAnyKeyPressed()) {
            // A key during the slide only completes it; another press is needed to leave. A key
            // after the slide leaves at once.
            if (mEndTicks < cxResultSlideTicks) {
                mEndTicks = cxResultSlideTicks;
            } else {
                mEndState = cxEndLeaving;
                mEndTicks = 0;
            }
        }
        return;
    }
    if (mEndState == cxEndLeaving) {
        mEndTicks++;
        // -1 goes back to the existing level list and keeps its states.
        ActivateLevelSelect(-1);
        return;
    }

    // A run can be given up at any time: the key the band names goes back to the level list.
    if (IsControlFirstPress("Escape")) {
        ActivateLevelSelect(-1);
        return;
    }

    if (mStartCountdown < 1 && HasPlayableGrid()) {
        // A turn key pressed between two centres, or during a turn, is kept for the next
        // centre: a tap turns at the next sphere as well as a key held there.
        if (IsControlFirstPress("Left") && !IsControlDown("Right")) mPendingTurn = cxTurnLeft;
        else if (IsControlFirstPress("Right") && !IsControlDown("Left")) mPendingTurn = cxTurnRight;
    }
    // Turning and running exclude each other: the runner stays in its cell until the turn has
    // finished, and RunTick() resumes on the next tick.
    if (mTurnState != cxTurnNone) {
        mTurnTicks++;
        const float tEased = EasingFunction::QuadraticOut(static_cast<float>(mTurnTicks), static_cast<float>(cxTurnTicks));
        mTurnOffset = mTurnState == cxTurnLeft ? tEased : -tEased;
        if (mTurnTicks >= cxTurnTicks) {
            // The offset grows towards +1 in a left turn while the angle then drops by
            // 1; the drawing's window offsets and base angles are made for these signs.
            const bool tIsLeft = mTurnState == cxTurnLeft;
            // The facing changes only when the turn completes. Until then the view window is still
            // filled for the old facing, and mTurnOffset alone shows the movement.
            mFacing = TurnFacing(mFacing, !tIsLeft);
            mFacingAngle += tIsLeft ? -1.0f : 1.0f;
            mTurnTicks = 0;
            mTurnOffset = 0.0f;
            mTurnState = cxTurnNone;
        }
    } else if (mStartCountdown < 1 && HasPlayableGrid()) {
        RunTick();
    }

    RefillViewWindow();
}

// Called as a cell centre is reached. In the air it returns without dropping mPendingTurn, so the
// kept turn waits for a centre passed on the ground. A held key wins over the kept one, and Left
// wins if both are held.
void VavuViduriLevel::CheckTurnRequest()
{
    if (IsInTheAir()) return;
    int tRequest = cxTurnNone;
    if (IsControlDown("Left")) tRequest = cxTurnLeft;
    else if (IsControlDown("Right")) tRequest = cxTurnRight;
    else tRequest = mPendingTurn;
    if (tRequest == cxTurnNone) return;
    mPendingTurn = cxTurnNone;
    mTurnState = tRequest;
    mTurnOffset = 0.0f;
    mTurnTicks = 0;
}

// Drops the kept request as well as the running turn, so a bumper hit does not lead to a turn
// asked for before it.
void VavuViduriLevel::CancelTurn()
{
    mTurnState = cxTurnNone;
    mPendingTurn = cxTurnNone;
    mTurnOffset = 0.0f;
    mTurnTicks = 0;
}

// Y grows downwards, so facing up lowers mPlayerY. The direction is a parameter because bounces
// step opposite to mFacing.
void VavuViduriLevel::StepAlongFacing(int pDirection)
{
    switch (pDirection) {
    case cxFaceUp: mPlayerY -= 1.0f; break;
    case cxFaceRight: mPlayerX += 1.0f; break;
    case cxFaceDown: mPlayerY += 1.0f; break;
    case cxFaceLeft: mPlayerX -= 1.0f; break;
    default: break;
    }
    mPlayerX = ClampPositionF(mPlayerX, mGridW);
    mPlayerY = ClampPositionF(mPlayerY, mGridH);
}

void VavuViduriLevel::RunTick()
{
    // Speed-up, with the music's tempo following the speed.
    mSpeedUpCounter++;
    if (mSpeedUpCounter >= cxSpeedUpTicks) {
        mSpeedUpCounter = 0;
        if (AudioManager* rAudio = AudioManager::Fetch()) {
            // The tempo is the percentage above the starting speed, halved: at 1.5 times
            // cxStartSpeed it is 0.5 * 50 = 25.
            if (AudioPackage* rMusic = rAudio->GetMusicPack("VavuViduri")) rMusic->SetTempo((mSpeed / cxStartSpeed - 1.0f) * 50.0f);
        }
        mSpeed += cxSpeedStep;
        if (mSpeed > cxTopSpeed) mSpeed = cxTopSpeed;
    }

    if (mBumperLock > 0) mBumperLock--;

    // Sampled before the jump is counted down, so the landing tick still spends its distance on
    // the jump and not on the bounce.
    const bool tWasInTheAir = IsInTheAir();
    float tStep = mSpeed;
    if (mJumpLength == cxYellowJump && mJumpRemaining > 0) tStep = cxYellowJumpStep;
    if (mReverseDistance > 0) {
        if (!tWasInTheAir) mReverseTicks++;
        // The bounce starts backwards at nearly full speed and fades: at a quarter of
        // cxBounceSlowTicks the step is -0.75 of its normal size. The ticks do not advance in the
        // air, so a jump holds the fading.
        tStep = -tStep * (1.0f - static_cast<float>(mReverseTicks) / static_cast<float>(cxBounceSlowTicks));
    }

    const float tOldProgress = mProgress;
    mRunTicks++;
    mProgress += tStep;
    if (mLandingLock > 0) mLandingLock--;

    float tDistance = std::fabs(tStep);
    if (tWasInTheAir) {
        // A jump uses up at least mSpeed each tick. Without this, a step faded to nearly zero by a
        // bounce would leave the runner hanging in the air.
        if (tDistance < mSpeed) tDistance = mSpeed;
        // The result is cut to a whole number: 100 left minus 10.5 gives 89.5, stored as 89.
        mJumpRemaining = static_cast<int>(static_cast<float>(mJumpRemaining) - tDistance);
        if (mJumpRemaining < 1) {
            mLandingLock = cxLandingLockTicks;
            mJumpRemaining = 0;
        }
    } else if (mReverseDistance > 0) {
        mReverseDistance = static_cast<int>(static_cast<float>(mReverseDistance) - tDistance);
        if (mReverseDistance < 0) mReverseDistance = 0;
    }

    const float tCell = static_cast<float>(cxProgressPerCell);
    if (tStep > 0.0f) {
        if (tOldProgress < 0.0f && mProgress >= 0.0f) {
            // Back at the centre of the cell after a bounce.
            CheckTurnRequest();
            if (!IsInTheAir()) PlayerEnterPosition(CellOf(mPlayerX), CellOf(mPlayerY));
        }
        // A loop, since one step may cross more than one centre. The excess is kept: if a cell
        // were 100 long, progress 95 plus a step of 12 would leave 7 in the new cell.
        while (mProgress >= tCell) {
            // A turn accepted here starts only on the next tick, so the step below still uses the
            // old facing and the turn takes place in the cell being reached.
            CheckTurnRequest();
            mProgress -= tCell;
            StepAlongFacing(mFacing);
            if (!IsInTheAir()) PlayerEnterPosition(CellOf(mPlayerX), CellOf(mPlayerY));
            if (mBumperLock > 0) {
                // The bumper cell is never occupied.
                CancelTurn();
                mProgress = tCell - 1.0f;
                // Two right turns give the opposite direction, which undoes the step just made.
                // The parity is left alone because the runner ends in the cell it came from.
                StepAlongFacing(TurnFacing(TurnFacing(mFacing, true), true));
            } else {
                mStepParity = 1 - mStepParity;
            }
        }
    } else {
        if (tOldProgress > 0.0f && mProgress <= 0.0f) {
            CheckTurnRequest();
            if (!IsInTheAir()) PlayerEnterPosition(CellOf(mPlayerX), CellOf(mPlayerY));
            if (mBumperLock > 0) {
                CancelTurn();
                mProgress = 1.0f;
            }
        }
        // Backward cells are entered only while bounce distance remains. The facing stays forward,
        // and only the step is made in the opposite direction.
        while (mProgress <= -tCell && mReverseDistance > 0) {
            CheckTurnRequest();
            mProgress += tCell;
            StepAlongFacing(TurnFacing(TurnFacing(mFacing, true), true));
            if (!IsInTheAir()) PlayerEnterPosition(CellOf(mPlayerX), CellOf(mPlayerY));
            if (mBumperLock > 0) CancelTurn();
            mStepParity = 1 - mStepParity;
        }
    }

    // Read after the movement, so cells reached in this tick have already been entered on the
    // ground and the jump takes effect from the next tick. mLandingLock prevents a new jump right
    // after landing.
    if (IsControlFirstPress("Activate") || IsControlFirstPress("Cancel") || IsControlFirstPress("Jump")) {
        if (mLandingLock < 1 && !IsInTheAir()) {
            mJumpRemaining = cxControlJump;
            mJumpLength = cxControlJump;
            if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("Sphere|Jump");
        }
    }

    mProgressFraction = mProgress / static_cast<float>(mProgressPerCell);
}

// Turns a window index into a grid offset, sA for X and sB for Y. The runner's own cell, offset
// (0, 0), lies at index (14, 47) facing up, (14, 36) down, (13, 41) right and (13, 31) left. The
// drawing relies on these positions, so the two must change together.
void VavuViduriLevel::GetWindowOffset(int pFacing, int pI, int pJ, int& sA, int& sB)
{
    switch (pFacing) {
    case cxFaceRight:
        sA = 13 - pI;
        sB = 41 - pJ;
        break;
    case cxFaceDown:
        sA = pI - 14;
        sB = pJ - 36;
        break;
    case cxFaceLeft:
        sA = 13 - pI;
        sB = 31 - pJ;
        break;
    default:
        sA = pI - 14;
        sB = pJ - 47;
        break;
    }
}

// Rebuilds the whole window around the runner's cell. Offsets can reach past the grid's edge, and
// those coordinates are left for GetMapElement() to resolve.
void VavuViduriLevel::RefillViewWindow()
{
    const int tX = static_cast<int>(ClampPositionF(mPlayerX, mGridW));
    const int tY = static_cast<int>(ClampPositionF(mPlayerY, mGridH));
    for (int i = 0; i < cxWindowW; i++) {
        for (int j = 0; j < cxWindowH; j++) {
            int tA = 0, tB = 0;
            GetWindowOffset(mFacing, i, j, tA, tB);
            mViewWindow[i][j] = GetMapElement(tX + tA, tY + tB);
        }
    }
}
