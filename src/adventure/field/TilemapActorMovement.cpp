// The tile-map actor's movement engine: direction inputs to sub-pixel speed and whole
// pixel steps, the clip tests against the level, corner slides, scripted moves to a
// point or by an amount, and tile-step instructions.
#include "adventure/field/TilemapActor.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/BodySquare.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/math/ThreeDimensionReal.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/TiledLevel.h"

#include <cmath>
#include <cstdlib>

namespace {

// EmulateMovement turns four direction flags into facing, speed and a sub-pixel remainder,
// HandleMovement spends the whole pixels one by one, and ProbeEdge tells whether the next pixel is
// clipped. HandleMoveTo and HandleMoveAmount derive those flags from a target or an amount, and
// UpdateTileStep calls HandleMoveTo until the target set by HandleInstruction is done with. State
// carries over between calls: the remainders hold unspent fractions, and mSlideFlag allows one
// nudge around a corner before it must be armed again. mProbeCache reuses an edge answer within
// one HandleMoveTo.
constexpr float cxTileSize = 16.0f;
// Serves twice: as the fraction that arms a corner slide and as the amount taken off a remainder
// once a slide is spent.
constexpr float cxSlideRemainder = 0.35f;
// One over the square root of 2, so a diagonal covers the same distance as a straight move: speed
// 2 gives about 1.41 on each axis.
constexpr float cxDiagonal = 0.707107f;
// The movement catalyst's slot in the inventory's bonus table.
constexpr int cxMovementCatalyst = 5;

// A remainder pulled 0.35 toward zero, or to zero when it is closer than that.
float PullTowardZero(float pValue)
{
    // 0.5 becomes 0.15, while 0.2 and 0.35 itself become 0.
    if (pValue < -cxSlideRemainder) return pValue + cxSlideRemainder;
    if (pValue > cxSlideRemainder) return pValue - cxSlideRemainder;
    return 0.0f;
}

// Amounts from scripts and events: not-a-number moves nothing, the rest is held in
// the range whole pixels can be counted in.
float ClampAmount(float pValue)
{
    // Tested first because comparisons with not-a-number are false, so it would slip through both
    // limits below.
    if (std::isnan(pValue)) return 0.0f;
    if (pValue > 1.0e9f) return 1.0e9f;
    if (pValue < -1.0e9f) return -1.0e9f;
    return pValue;
}

} // namespace

// --- Clip tests -------------------------------------------------------------------------------

bool TilemapActor::ProbeEdge(int pBaseX, int pBaseY, int pStepX, int pStepY, int pFirst, int pLast, bool pNarrow)
{
    // Checks a row of points just outside the box and stops at the first clipped one. For the left
    // edge of an actor at 100, 50 the wide form tests x 99 with y 50 to 57. The narrow form asks
    // the tile level alone: the ignore flag, the cache and the enemy rules do not apply to it.
    if (pNarrow) {
        TiledLevel* rLevel = TiledLevel::Fetch();
        if (!rLevel) return false;
        for (int i = pFirst; i <= pLast; i++) {
            const float tX = mWorldX + static_cast<float>(pBaseX + pStepX * i);
            const float tY = mWorldY + static_cast<float>(pBaseY + pStepY * i);
            if (rLevel->GetClipAt(tX, tY, 0.0f, mCollisionDepth)) return true;
        }
        return false;
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (mIgnoreClipsWhenMoving || !rLevel) return false;
    // Within one scripted move nothing else moves, so an edge asked again from the
    // same place answers as before.
    const int tEdge = (pBaseX + 1) * 16 + (pBaseY + 1);
    // The key differs per edge, for example 1 for left and 16 for top. It leaves out pFirst and
    // pLast, which works because the wide callers all use 0 to 7. One answer is held at a time, so
    // asking about another edge replaces it.
    if (mProbeCache.mIsOn && mProbeCache.mEdge == tEdge && mProbeCache.mX == mWorldX && mProbeCache.mY == mWorldY &&
        mProbeCache.mDepth == mCollisionDepth) {
        return mProbeCache.mResult;
    }
    // A wandering character, and an enemy that has lost a fled party, keep out of the
    // party's way (and off the exits): neither is to touch the party.
    const bool tWander = mIsEnemy && (mIsWanderMode || mHoldingOffAfterRetreat);
    bool tResult = false;
    // An enemy holding off after a retreat takes no step that sets it on a party member,
    // and one walking its rounds none that sets it on another enemy.
    const float tStepX = pBaseX < 0 ? -1.0f : (pBaseX >= cxBoxSize ? 1.0f : 0.0f);
    // Gives the one-pixel step that the probed edge stands for: the top edge, with base Y -1,
    // yields 0, -1.
    const float tStepY = pBaseY < 0 ? -1.0f : (pBaseY >= cxBoxSize ? 1.0f : 0.0f);
    if (mIsEnemy && mHoldingOffAfterRetreat) {
        // A step counts as blocked when it creates the overlap, not when one exists already, so an
        // enemy standing on the party can still walk off.
        tResult = IsDrawnOnTheParty(*rLevel, mWorldX + tStepX, mWorldY + tStepY) && !IsDrawnOnTheParty(*rLevel, mWorldX, mWorldY);
    }
    if (!tResult && mKeepingOffFoes) {
        // Same rule as for the party: two enemies already on one another are free to part.
        tResult = IsOnAnotherFoeAt(mWorldX + tStepX, mWorldY + tStepY) && !IsOnAnotherFoeAt(mWorldX, mWorldY);
    }
    // Skipped when one of the rules above has already blocked the step.
    for (int i = pFirst; i <= pLast && !tResult; i++) {
        const float tX = mWorldX + static_cast<float>(pBaseX + pStepX * i);
        const float tY = mWorldY + static_cast<float>(pBaseY + pStepY * i);
        tResult = rLevel->GetClipAt(tX, tY, 0.0f, mCollisionDepth) || (tWander && rLevel->GetWanderClipAt(tX, tY));
    }
    if (mProbeCache.mIsOn) {
        mProbeCache.mEdge = tEdge;
        mProbeCache.mX = mWorldX;
        mProbeCache.mY = mWorldY;
        mProbeCache.mDepth = mCollisionDepth;
        mProbeCache.mResult = tResult;
    }
    return tResult;
}

// Tells which enemies others have to keep clear of. One that refills, wanders, is dying or follows
// a target is no obstacle in IsOnAnotherFoeAt.
bool TilemapActor::KeepsItsOwnPlace() const
{
    return mIsEnemy && !mIsBagRefill && !mIsWanderMode && !mIsDying && !mFollowTarget;
}

bool TilemapActor::IsOnAnotherFoeAt(float pX, float pY) const
{
    // Two enemy figures closer than this side by side, and than a tile one above the
    // other, are drawn on one another.
    constexpr float cxApartSideways = 14.0f;
    constexpr float cxApartUpDown = 16.0f;
    // Without a manager or a registry the loop has nothing to walk, and the place counts as free.
    EntityManager* rEntities = EntityManager::Fetch();
    const BirchLinkedList* rRegistry = rEntities ? rEntities->GetEntityList() : nullptr;
    for (BirchLinkedListEntry* rEntry = rRegistry ? rRegistry->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        RootEntity* rEntity = static_cast<RootEntity*>(rEntry->rData);
        // The type test comes before the cast to TilemapActor, and the actor skips itself, since
        // it would otherwise overlap its own place.
        if (!rEntity || rEntity == this || !rEntity->IsOfType(cxTypeCode)) continue;
        const TilemapActor* rOther = static_cast<const TilemapActor*>(rEntity);
        if (!rOther->KeepsItsOwnPlace() || rOther->mCollisionDepth != mCollisionDepth) continue;
        // Both distances must be short: 13 across and 15 down overlap, while 14 across does not,
        // whatever the height.
        if (std::fabs(rOther->mWorldX - pX) < cxApartSideways && std::fabs(rOther->mWorldY - pY) < cxApartUpDown) return true;
    }
    return false;
}

bool TilemapActor::IsLftClipped() { return ProbeEdge(-1, 0, 0, 1, 0, 7, false); }
bool TilemapActor::IsTopClipped() { return ProbeEdge(0, -1, 1, 0, 0, 7, false); }
bool TilemapActor::IsRgtClipped() { return ProbeEdge(cxBoxSize, 0, 0, 1, 0, 7, false); }
bool TilemapActor::IsBotClipped() { return ProbeEdge(0, cxBoxSize, 1, 0, 0, 7, false); }
// The narrow tests leave out the corner points and check 1 to 6, so a wall that touches just a
// corner does not count. EmulateMovement uses them to decide on the walk animation.
bool TilemapActor::IsLftClippedNarrow() { return ProbeEdge(-1, 0, 0, 1, 1, 6, true); }
bool TilemapActor::IsTopClippedNarrow() { return ProbeEdge(0, -1, 1, 0, 1, 6, true); }
bool TilemapActor::IsRgtClippedNarrow() { return ProbeEdge(cxBoxSize, 0, 0, 1, 1, 6, true); }
bool TilemapActor::IsBotClippedNarrow() { return ProbeEdge(0, cxBoxSize, 1, 0, 1, 6, true); }

// --- Stepping ---------------------------------------------------------------------------------

void TilemapActor::StepX(int pDirection)
{
    // The tile index is refreshed with every pixel, so it agrees with the position along this axis
    // after each step.
    mWorldX += static_cast<float>(pDirection);
    mTileX = TileOf(mWorldX);
    mPixelsMovedThisTick += 1.0f;
}

void TilemapActor::StepY(int pDirection)
{
    mWorldY += static_cast<float>(pDirection);
    mTileY = TileOf(mWorldY);
    mPixelsMovedThisTick += 1.0f;
}

// Spends the steps in rounds of at most one pixel on X and then one on Y, testing the edge before
// each. Steps of 3, 1 move both axes in the first round and X alone in the next two. The result
// tells whether a whole step was taken, not whether all of them were.
bool TilemapActor::HandleMovement(int pStepsX, int pStepsY, bool pIsStraight)
{
    if (pStepsX == 0 && pStepsY == 0) return false;
    // Where every wide test answers free the steps cannot differ: take them at once.
    if (mIgnoreClipsWhenMoving || !AdventureLevel::Fetch()) {
        mWorldX += static_cast<float>(pStepsX);
        mWorldY += static_cast<float>(pStepsY);
        if (pStepsX != 0) mTileX = TileOf(mWorldX);
        if (pStepsY != 0) mTileY = TileOf(mWorldY);
        mPixelsMovedThisTick += static_cast<float>(abs(pStepsX)) + static_cast<float>(abs(pStepsY));
        return true;
    }

    bool tStepped = false;
    while (pStepsX != 0 || pStepsY != 0) {
        const float tStartX = mWorldX;
        const float tStartY = mWorldY;
        const bool tStartSlide = mSlideFlag;

        if (pStepsX != 0) {
            const int tDir = pStepsX < 0 ? -1 : 1;
            // The step is used up even when blocked, so the loop always comes to an end.
            pStepsX -= tDir;
            const bool tBlocked = tDir < 0 ? IsLftClipped() : IsRgtClipped();
            if (!tBlocked) {
                StepX(tDir);
                tStepped = true;
            } else if (mSlideFlag) {
                // The top and bottom tests are taken only now, from the same place as the
                // side test: nothing has moved, so they answer as they would have before.
                bool tFound = false;
                // Up is tried before down, so up wins when both would clear the corner.
                const int tNudges[2] = { -1, 1 };
                for (int k = 0; k < 2 && !tFound; k++) {
                    if (k == 0 ? IsTopClipped() : IsBotClipped()) continue;
                    mWorldY += static_cast<float>(tNudges[k]);
                    // The side test is repeated from the nudged place. If a wall touches just the
                    // top row of the box, one pixel down clears it.
                    const bool tStill = tDir < 0 ? IsLftClipped() : IsRgtClipped();
                    if (!tStill) {
                        tFound = true;
                        // Spends the slide: no further nudge is tried until EmulateMovement arms
                        // the flag again.
                        mSlideFlag = false;
                        if (pIsStraight) {
                            StepX(tDir);
                            tStepped = true;
                        } else {
                            // A diagonal move does not keep the nudge. The cleared flag remains,
                            // and the check at the end of the round sees it as a change.
                            mWorldY -= static_cast<float>(tNudges[k]);
                        }
                    } else {
                        mWorldY -= static_cast<float>(tNudges[k]);
                    }
                }
            }
        }

        if (pStepsY != 0) {
            const int tDir = pStepsY < 0 ? -1 : 1;
            pStepsY -= tDir;
            // Tested after the X part, so it answers for the place the X step has just reached.
            const bool tBlocked = tDir < 0 ? IsTopClipped() : IsBotClipped();
            if (!tBlocked) {
                StepY(tDir);
                tStepped = true;
            } else if (mSlideFlag && pIsStraight) {
                // Mirrors the X case with left before right, but diagonal moves are turned away
                // before a nudge is tried.
                const int tNudges[2] = { -1, 1 };
                for (int k = 0; k < 2; k++) {
                    if (k == 0 ? IsLftClipped() : IsRgtClipped()) continue;
                    mWorldX += static_cast<float>(tNudges[k]);
                    const bool tStill = tDir < 0 ? IsTopClipped() : IsBotClipped();
                    if (!tStill) {
                        mSlideFlag = false;
                        StepY(tDir);
                        tStepped = true;
                        break;
                    }
                    mWorldX -= static_cast<float>(tNudges[k]);
                }
            }
        }

        // A round that changed nothing repeats itself for every remaining step: stop,
        // so that a huge speed against a wall costs one round.
        if (mWorldX == tStartX && mWorldY == tStartY && mSlideFlag == tStartSlide) break;
    }
    return tStepped;
}

// Performs one tick of walking: it picks the speed, adds the unspent fractions, steps, and then
// settles animation and depth. It returns true when at least one whole pixel was stepped, so a
// slow actor can be walking while the result is false.
bool TilemapActor::EmulateMovement(bool pLft, bool pTop, bool pRgt, bool pBot)
{
    float tSpeed = mMoveSpeed;
    mRanThisTick = false;
    if (mIsRunning) {
        mRanThisTick = true;
        AdventureInventory* rInventory = AdventureInventory::Fetch();
        const int tBonus = rInventory ? rInventory->ComputeCatalystBonus(cxMovementCatalyst) : 0;
        // The bonus adds 5 percent of the walking speed per point, not of the running speed. With
        // run 3, move 2 and bonus 2 the result is 3 + 2 * 0.05 * 2 = 3.2.
        tSpeed = mRunSpeed + mMoveSpeed * 0.05f * static_cast<float>(tBonus);
    }
    const float tOldRemainderX = mRemainderX;
    const float tOldRemainderY = mRemainderY;
    const float tDiagonal = tSpeed * cxDiagonal;
    bool tStraight = true;
    float tDX = 0.0f;
    float tDY = 0.0f;
    // Left and right held together match none of the three branches, so facing and remainders stay
    // as they are even when up or down is held too.
    if (pLft && !pRgt) {
        if (pTop && !pBot) {
            mFacing = 7;
            tDX = -tDiagonal;
            tDY = -tDiagonal;
            tStraight = false;
        } else if (pBot && !pTop) {
            mFacing = 5;
            tDX = -tDiagonal;
            tDY = tDiagonal;
            tStraight = false;
        } else {
            mFacing = 6;
            tDX = -tSpeed;
            // A straight move drops the fraction of the other axis, so a leftover from an earlier
            // diagonal cannot turn into a sideways step.
            mRemainderY = 0.0f;
        }
    } else if (pRgt && !pLft) {
        if (pTop && !pBot) {
            mFacing = 1;
            tDX = tDiagonal;
            tDY = -tDiagonal;
            tStraight = false;
        } else if (pBot && !pTop) {
            mFacing = 3;
            tDX = tDiagonal;
            tDY = tDiagonal;
            tStraight = false;
        } else {
            mFacing = 2;
            tDX = tSpeed;
            mRemainderY = 0.0f;
        }
    } else if (!pLft && !pRgt) {
        if (pTop && !pBot) {
            mFacing = 0;
            tDY = -tSpeed;
            mRemainderX = 0.0f;
        } else if (pBot && !pTop) {
            mFacing = 4;
            tDY = tSpeed;
            mRemainderX = 0.0f;
        } else {
            mRemainderX = 0.0f;
            mRemainderY = 0.0f;
        }
    }
    // Facings run clockwise from 0 for up in steps of 45 degrees, so up gives -90 and right,
    // facing 2, gives 0.
    mViewAngle = static_cast<float>(mFacing) * 45.0f - 90.0f;

    // The fraction is carried to the next tick: speed 1.5 with 0.7 left over makes 2.2, so 2 steps
    // and 0.2 kept. fmodf keeps the sign, so moves to the left or up carry negative remainders.
    const float tTotalX = tDX + mRemainderX;
    const float tTotalY = tDY + mRemainderY;
    mRemainderX = fmodf(tTotalX, 1.0f);
    mRemainderY = fmodf(tTotalY, 1.0f);
    // Whole steps through the clamped conversion: not-a-number steps nothing.
    const int tStepsX = TruncateToPixel(tTotalX);
    const int tStepsY = TruncateToPixel(tTotalY);
    // A stored not-a-number would spoil the sum of later ticks as well, so it is cleared at once.
    if (std::isnan(mRemainderX)) mRemainderX = 0.0f;
    if (std::isnan(mRemainderY)) mRemainderY = 0.0f;
    // Arms the slide once a fraction passes 0.35 or a whole step is due.
    if (mRemainderX < -cxSlideRemainder || mRemainderX > cxSlideRemainder || mRemainderY < -cxSlideRemainder ||
        mRemainderY > cxSlideRemainder || tStepsX != 0 || tStepsY != 0) {
        mSlideFlag = true;
    }
    const bool tSlideBefore = mSlideFlag;
    const float tOldX = mWorldX;
    const float tOldY = mWorldY;

    const bool tStepped = HandleMovement(tStepsX, tStepsY, tStraight);

    bool tPulled = false;
    // The flag went from set to clear, which means HandleMovement spent a nudge. The remainders
    // pay for it, and the pull counts as movement for the animation below.
    if (tSlideBefore && !mSlideFlag && tStraight) {
        mRemainderX = PullTowardZero(mRemainderX);
        mRemainderY = PullTowardZero(mRemainderY);
        tPulled = true;
    }

    bool tAnimate = false;
    bool tHandled = false;
    if (mWorldX != tOldX || mWorldY != tOldY || tPulled) {
        tAnimate = true;
    } else if (mRemainderX == tOldRemainderX && mRemainderY == tOldRemainderY) {
        // Neither place nor remainder changed, as when no direction is held. The timer goes to 0,
        // and tHandled keeps the later branch from setting it to -1.
        tHandled = true;
        if (!mAutoAnimate) {
            mIsMoving = false;
            mWalkTimer = 0;
        }
    } else if (tStraight) {
        // Lets a slow actor animate between pixels. At speed 0.4 the remainder grows from 0.4 to
        // 0.8 without a step; that counts as walking when the edge ahead is free, but not when
        // pushing against a wall.
        tAnimate = (mRemainderX > 0.0f && tOldRemainderX > 0.0f && !IsRgtClippedNarrow()) ||
                   (mRemainderX < 0.0f && tOldRemainderX < 0.0f && !IsLftClippedNarrow()) ||
                   (mRemainderY > 0.0f && tOldRemainderY > 0.0f && !IsBotClippedNarrow()) ||
                   (mRemainderY < 0.0f && tOldRemainderY < 0.0f && !IsTopClippedNarrow());
    } else {
        tAnimate = mSlideFlag;
    }
    if (tAnimate) {
        mIsMoving = true;
        mWalkTimer++;
        mTicksSinceMoved = 0;
    } else if (!tHandled && !mAutoAnimate) {
        mIsMoving = false;
        // Starting from -1, the next walking tick raises the timer to exactly 0.
        mWalkTimer = -1;
    }

    if (AdventureLevel* rLevel = AdventureLevel::Fetch()) {
        // Sampled 4 pixels in from the actor's corner on both axes. A result of -1 leaves the
        // current depth in place.
        const int tDepth = rLevel->GetEffectiveDepth(mWorldX + 4.0f, mWorldY + 4.0f);
        if (tDepth != -1) mCollisionDepth = tDepth;
    }
    ResolveActivationDimensions();
    return tStepped;
}

// --- Scripted moves -----------------------------------------------------------------------------

bool TilemapActor::HandleMoveTo(int pX, int pY, float pSpeed)
{
    // Not-a-number and non-positive speeds mean the actor's own.
    const float tSpeed = pSpeed > 0.0f ? pSpeed : mMoveSpeed;
    // Running must be off, or EmulateMovement would take the run speed instead of the move speed
    // that is swapped in below.
    SetRunning(false);
    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);
    const bool tLft = mWorldX > tX;
    const bool tRgt = mWorldX < tX;
    const bool tTop = mWorldY > tY;
    const bool tBot = mWorldY < tY;
    if (!tLft && !tRgt && !tTop && !tBot) return true;

    // The mover must not block itself.
    const bool tSavedFlag = mCollisionFlag;
    // Each return from here on has to put the saved flag back.
    mCollisionFlag = false;
    ProbeCacheScope tCache(mProbeCache);
    const bool tFree = (tLft && !IsLftClipped()) || (tTop && !IsTopClipped()) || (tRgt && !IsRgtClipped()) ||
                       (tBot && !IsBotClipped());
    // Blocked on all wanted sides also returns true, so true means the move is over, not that the
    // target was reached. A caller that waits for it does not hang at a wall.
    if (!tFree) {
        mCollisionFlag = tSavedFlag;
        return true;
    }

    const float tDX = tX - mWorldX;
    const float tDY = tY - mWorldY;
    // The target is within one tick's reach, so the actor is put right on it: an offset of 3, 4 is
    // 5 long and is covered at speed 5.
    if (tSpeed >= sqrtf(tDX * tDX + tDY * tDY)) {
        mWorldX = tX;
        mWorldY = tY;
        mTileX = TileOf(mWorldX);
        mTileY = TileOf(mWorldY);
        mCollisionFlag = tSavedFlag;
        return true;
    }

    const int tOldTimer = mWalkTimer;
    const float tOwnSpeed = mMoveSpeed;
    // EmulateMovement reads its speed from the member, so the wanted speed is lent to it and the
    // own speed restored straight after.
    mMoveSpeed = tSpeed;
    EmulateMovement(tLft, tTop, tRgt, tBot);
    mMoveSpeed = tOwnSpeed;
    // Set after the step, so it does not affect the speed just used; the next call clears it again
    // on entry.
    SetRunning(tSpeed >= 1.5f);
    // One axis can pass the target while the other still has far to go. From 0, 0 to 1, 10 at
    // speed 3 the diagonal steps 2 on X, which is set back to 1.
    if ((tRgt && mWorldX > tX) || (tLft && mWorldX < tX)) {
        mWorldX = tX;
        mTileX = TileOf(mWorldX);
    }
    if ((tBot && mWorldY > tY) || (tTop && mWorldY < tY)) {
        mWorldY = tY;
        mTileY = TileOf(mWorldY);
    }
    // When moved slower than its own speed, the actor may get no timer advance from
    // EmulateMovement; it is given one here, so the walk animation keeps going.
    if (mMoveSpeed > tSpeed && !(mWalkTimer > tOldTimer)) {
        mIsMoving = true;
        mWalkTimer = tOldTimer + 1;
    }
    mCollisionFlag = tSavedFlag;
    // Exact comparison works because the corrections above assign the target value itself.
    return mWorldX == tX && mWorldY == tY;
}

// sX and sY are both input and output: they hold what is left, and the caller passes them in again
// until the result is true. The call that uses up the last of the amount still returns false; the
// next one finds both at zero.
bool TilemapActor::HandleMoveAmount(float& sX, float& sY)
{
    SetRunning(false);
    sX = ClampAmount(sX);
    sY = ClampAmount(sY);
    if (sX == 0.0f && sY == 0.0f) return true;
    const bool tSavedFlag = mCollisionFlag;
    mCollisionFlag = false;
    const float tOldX = mWorldX;
    const float tOldY = mWorldY;
    EmulateMovement(sX < 0.0f, sY < 0.0f, sX > 0.0f, sY > 0.0f);
    mCollisionFlag = tSavedFlag;

    // Subtracts the distance really covered, so a blocked actor keeps its full amount: 5 wanted
    // and 2 moved leaves 3.
    const float tNewX = sX - (mWorldX - tOldX);
    const float tNewY = sY - (mWorldY - tOldY);
    // Reaching or passing zero ends the axis, so 1 left and 2 moved gives 0 and not -1. The
    // fraction is dropped so that it does not leak into a later move.
    if ((sX > 0.0f && tNewX <= 0.0f) || (sX < 0.0f && tNewX >= 0.0f)) {
        sX = 0.0f;
        mRemainderX = 0.0f;
    } else {
        sX = tNewX;
    }
    if ((sY > 0.0f && tNewY <= 0.0f) || (sY < 0.0f && tNewY >= 0.0f)) {
        sY = 0.0f;
        mRemainderY = 0.0f;
    } else {
        sY = tNewY;
    }
    return false;
}

// --- Tile steps -----------------------------------------------------------------------------------

bool TilemapActor::HandleInstruction(int pInstruction)
{
    // A new instruction is refused while one is being carried out, so a running step keeps its
    // target.
    if (pInstruction < 0 || pInstruction > 4 || IsHandlingInstruction()) return false;
    if (pInstruction == 0) {
        mCurrentInstruction = 0;
        DebugManager::ForcePrint("TilemapActor:HandleInstruction - Error, unhandled instruction %i\n", pInstruction);
        return false;
    }
    // An actor that stands in a wall may always step out of it.
    TiledLevel* rLevel = TiledLevel::Fetch();
    const float tOwnX = static_cast<float>(mTileX) * cxTileSize;
    const float tOwnY = static_cast<float>(mTileY) * cxTileSize;
    // Dropping the pointer skips the test of the next tile further down.
    if (rLevel && rLevel->GetClipAt(tOwnX, tOwnY, 0.0f)) rLevel = nullptr;

    // The three tables share the instruction as index: 1 to 4 are north, east, south and west.
    // Entry 0 is filler, since 0 has returned above.
    static const int cxFacingOf[5] = { 0, cxFaceNorth, cxFaceEast, cxFaceSouth, cxFaceWest };
    static const int cxDX[5] = { 0, 0, 1, 0, -1 };
    static const int cxDY[5] = { 0, -1, 0, 1, 0 };
    mCurrentInstruction = pInstruction;
    const int tFacing = cxFacingOf[pInstruction];
    const float tNextX = tOwnX + static_cast<float>(cxDX[pInstruction]) * cxTileSize;
    const float tNextY = tOwnY + static_cast<float>(cxDY[pInstruction]) * cxTileSize;
    // Done before the clip test, so a blocked step still turns the actor.
    SetFacing(tFacing);
    if (rLevel && rLevel->GetClipAt(tNextX, tNextY, 0.0f)) {
        // The instruction counts as handled although nothing moves, and clearing it lets the next
        // one in.
        mCurrentInstruction = 0;
        return true;
    }
    mIsMoving = true;
    mTileStepDirection = tFacing;
    // The target starts from the actor's pixel position, not its tile corner: an X of 50.7 and a
    // step east give 50 + 16 = 66.
    mTileStepTargetX = TruncateToPixel(mWorldX) + cxDX[pInstruction] * static_cast<int>(cxTileSize);
    mTileStepTargetY = TruncateToPixel(mWorldY) + cxDY[pInstruction] * static_cast<int>(cxTileSize);
    return true;
}

void TilemapActor::UpdateTileStep()
{
    // The negative speed selects the actor's own move speed.
    const bool tArrived = HandleMoveTo(mTileStepTargetX, mTileStepTargetY, -1.0f);
    // Moving keeps the step's facing even when the move turns the actor aside.
    if (mTileStepDirection != -1) SetFacing(mTileStepDirection);
    // HandleMoveTo also reports a blocked move as finished, so a step stopped by a wall ends here
    // and frees the actor for the next instruction.
    if (!tArrived) return;
    mCurrentInstruction = 0;
    mTileStepDirection = -1;
}

// Each entry holds its own heap copy of the number, so the caller's variable need not outlive the
// call. If the allocation fails the instruction is dropped, although a replacing call has already
// emptied the list.
void TilemapActor::EnqueueInstruction(int pInstruction, bool pReplace)
{
    if (pReplace && mInstructionList->GetListSize() > 0) mInstructionList->ClearList();
    int* tInstruction = static_cast<int*>(malloc(sizeof(int)));
    if (!tInstruction) return;
    *tInstruction = pInstruction;
    // The entries share one name, so they are told apart by their order in the list and not by
    // lookup.
    mInstructionList->AddElementAsTail("X", tInstruction);
}

void TilemapActor::WipeInstructions()
{
    // Empties the queue alone; mCurrentInstruction and the target of a step under way are not
    // touched.
    mInstructionList->ClearList();
}

int TilemapActor::GetQueuedInstructionsTotal() const
{
    // Counts the entries in the list and does not look at mCurrentInstruction, so 0 does not mean
    // that the actor is idle.
    return mInstructionList->GetListSize();
}
