// Pixel-by-pixel movement with slope stepping and carried fractions.
#include "core/math/EntityMovement.h"

#include "core/base/DebugManager.h"
#include "core/math/ThreeDimensionReal.h"
#include "world/maps/MapManager.h"

#include <cmath>

namespace {

// MoveEntity takes at most one step on x and one on y per pass, so this limit is also the most
// whole-pixel steps a call can take on either axis. A distance of 100 finishes, 101 does not: the
// leftover step is dropped and the call returns false.
constexpr int cxMaxMovementPasses = 100;
// A single call can never move further than the pass limit, so distances past
// this are cut before they are turned into integers.
constexpr float cxMaxDelta = 1.0e6f;
// Past 2^24 subtracting 1 no longer changes a float.
constexpr float cxMaxRemainder = 16777216.0f;

float SaneDelta(float pDelta)
{
    // Tested first because NaN compares false against both limits below and would slip through to
    // the int casts in MoveEntity, which are undefined for it.
    if (!std::isfinite(pDelta)) return 0.0f;
    if (pDelta > cxMaxDelta) return cxMaxDelta;
    if (pDelta < -cxMaxDelta) return -cxMaxDelta;
    return pDelta;
}

// Both edges and the center shift by the same amount, so the box keeps its width. The carried
// remainder is left alone, as it belongs to the distance and not to the position.
void MoveX(ThreeDimensionReal& pBox, float pDelta)
{
    pBox.mLft += pDelta;
    pBox.mRgt += pDelta;
    pBox.mXCenter += pDelta;
}

void MoveY(ThreeDimensionReal& pBox, float pDelta)
{
    pBox.mTop += pDelta;
    pBox.mBot += pDelta;
    pBox.mYCenter += pDelta;
}

} // namespace

void ResolveRemainderOnce(float pDelta, float& pFraction, int& pSteps)
{
    // Adds only the part of the distance that pSteps does not already hold. With 0.75 carried, a
    // distance of 2.5 and pSteps at 2, the fraction becomes 1.25; the loop below makes that 3
    // steps with 0.25 carried on.
    pFraction += pDelta - static_cast<float>(pSteps);
    // A remainder this far out (or not finite) would never count down by ones.
    if (!(fabsf(pFraction) < cxMaxRemainder)) {
        // Drops the carried fraction but leaves pSteps as it came in, so the whole part of the
        // distance is still walked.
        pFraction = 0.0f;
        return;
    }
    while (pFraction >= 1.0f) {
        pFraction -= 1.0f;
        pSteps++;
    }
    while (pFraction <= -1.0f) {
        pFraction += 1.0f;
        pSteps--;
    }
}

void ResolveRemainders(float pDeltaX, float pDeltaY, float pDeltaZ, int& pStepsX, int& pStepsY, int& pStepsZ,
                       ThreeDimensionReal& pBox)
{
    ResolveRemainderOnce(pDeltaX, pBox.mXRemainder, pStepsX);
    ResolveRemainderOnce(pDeltaY, pBox.mYRemainder, pStepsY);
    // No remainder is kept for z, so a z distance of 0.5 per call never adds up to a step.
    pStepsZ = static_cast<int>(pDeltaZ);
}

void ResetSlopeStatics()
{
}

bool MoveEntity(float pDeltaX, float pDeltaY, float pDeltaZ, ThreeDimensionReal& pBox)
{
    MapManager* rMapManager = MapManager::Fetch();
    if (!rMapManager) {
        DebugManager::ForcePrint("MoveEntity: no map manager to move against.\n");
        return false;
    }

    pDeltaX = SaneDelta(pDeltaX);
    pDeltaY = SaneDelta(pDeltaY);
    pDeltaZ = SaneDelta(pDeltaZ);
    // The casts cut toward zero and must come before ResolveRemainders, which subtracts these
    // whole parts to find the fractions.
    int tStepsX = static_cast<int>(pDeltaX);
    int tStepsY = static_cast<int>(pDeltaY);
    int tStepsZ = static_cast<int>(pDeltaZ);
    ResolveRemainders(pDeltaX, pDeltaY, pDeltaZ, tStepsX, tStepsY, tStepsZ, pBox);

    bool tFinished = false;
    for (int tPass = 0; tPass < cxMaxMovementPasses; tPass++) {
        // Both answers describe the box as it stands at the start of the pass, before the x step
        // shifts it.
        bool tCanStepUp = !rMapManager->IsTopBlocked(pBox);
        const bool tCanStepDown = !rMapManager->IsBotBlocked(pBox);

        if (tStepsX != 0) {
            const int tDirection = tStepsX > 0 ? 1 : -1;
            // The probe is the column about to be entered: the right edge itself going right, one
            // pixel beyond the left edge going left. A box from 10 to 20 probes 20 or 9.
            const int tProbe = tStepsX > 0 ? TruncateToPixel(pBox.mRgt) : TruncateToPixel(pBox.mLft) - 1;
            const int tTop = TruncateToPixel(pBox.mTop);
            const int tBot = TruncateToPixel(pBox.mBot);
            if (rMapManager->CanMoveToH(tProbe, tTop, tBot)) {
                MoveX(pBox, static_cast<float>(tDirection));
            } else if (tCanStepUp && rMapManager->CanMoveToH(tProbe, tTop, tBot - 1)) {
                MoveX(pBox, static_cast<float>(tDirection));
                MoveY(pBox, -1.0f);
                // Having climbed, the box must not be pulled back down by the sinking check below
                // in the same pass.
                tCanStepUp = false;
            } else if (tCanStepDown && rMapManager->CanMoveToH(tProbe, tTop + 1, tBot)) {
                // The column is free once the top row is left out, so the box passes by going down
                // a pixel.
                MoveX(pBox, static_cast<float>(tDirection));
                MoveY(pBox, 1.0f);
            }

            // Walking off a one-pixel slope: sink onto it when ground lies one pixel down.
            if (tCanStepUp && !rMapManager->IsTouchingGround(pBox)) {
                // Only the bottom edge is lowered as a trial. If ground is found the top and
                // center follow; otherwise the edge is put back, so the box never stays stretched.
                pBox.mBot += 1.0f;
                if (rMapManager->IsTouchingGround(pBox)) {
                    pBox.mTop += 1.0f;
                    pBox.mYCenter += 1.0f;
                } else {
                    pBox.mBot -= 1.0f;
                }
            }
            // The step is used up even when the way was blocked, so a wall ends the movement
            // instead of holding the loop until its limit.
            tStepsX -= tDirection;
        }

        // Runs after the x part, so the row is probed at the new x position and after any slope
        // adjustment.
        if (tStepsY != 0) {
            const int tDirection = tStepsY > 0 ? 1 : -1;
            const int tProbe = tStepsY > 0 ? TruncateToPixel(pBox.mBot) : TruncateToPixel(pBox.mTop) - 1;
            if (rMapManager->CanMoveToV(tProbe, TruncateToPixel(pBox.mLft), TruncateToPixel(pBox.mRgt)))
                MoveY(pBox, static_cast<float>(tDirection));
            tStepsY -= tDirection;
        }

        if (tStepsX == 0 && tStepsY == 0 && tStepsZ == 0) {
            tFinished = true;
            break;
        }
    }
    if (!tFinished) DebugManager::ForcePrint("Movement loop got caught\n");

    ResetSlopeStatics();
    return tFinished;
}
