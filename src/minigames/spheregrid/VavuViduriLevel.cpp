// The sphere-grid level's grid: sizing, wrapping, the rules of each cell the runner
// reaches, and the search for closed red rings that clears the blue block inside.
#include "minigames/spheregrid/VavuViduriLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/TwoDimensionReal.h"
#include "present/audio/AudioManager.h"
#include "present/cameras/BirchCamera3D.h"
#include "world/maps/MapManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {
void PlaySoundCue(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

void FadeMusicOut()
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->FadeMusic(30);
}

void DeleteRectangle(void* pRectangle)
{
    // The list stores untyped pointers, so the cast gives delete the real type back.
    delete static_cast<TwoDimensionReal*>(pRectangle);
}

// The wrapped position compared with the start cell.
bool IsAtStart(int pX, int pY, int pStartX, int pStartY, int pW, int pH)
{
    // The start itself is not wrapped, so it must already lie inside the grid; PlayerEnterPosition
    // checks that before any search begins.
    return VavuViduriLevel::ClampPosition(pX, pW) == pStartX && VavuViduriLevel::ClampPosition(pY, pH) == pStartY;
}
} // namespace

VavuViduriLevel::VavuViduriLevel()
{
    mType = cxTypeCode;
    ResolveResources();
    // ResetStage deletes the current camera before making a new one, so mCamera must be null or
    // valid by this point.
    ResetStage();
}

VavuViduriLevel::~VavuViduriLevel()
{
    // The level owns both the suspended level and the camera, and both end with it.
    DisposeOfStoredLevel(mSuspendedLevel);
    delete mCamera;
}

VavuViduriLevel* VavuViduriLevel::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) return nullptr;
    RootLevel* rLevel = rMaps->GetActiveLevel();
    // The type code check is what permits the static_cast below; any other active level yields
    // null.
    if (!rLevel || !rLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<VavuViduriLevel*>(rLevel);
}

void VavuViduriLevel::ResolveResources()
{
    // Cleared first, so that a missing library leaves the level marked as not ready.
    mIsReady = false;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    rFont = rLibrary->GetFont("Blue Sphere Main");
    rCursorImage = rLibrary->GetBitmap("Root/Images/Sprites/Rozidovid_Golem/South|0");
    for (int i = 0; i < 4; i++) {
        char tPath[80];
        snprintf(tPath, sizeof(tPath), "Root/Images/Sprites/Rozidovid_Golem/North|%i", i);
        rRunnerImages[i] = rLibrary->GetBitmap(tPath);
    }
    rShadowImage = rLibrary->GetBitmap("Root/Images/Sprites/Sphere/Shadow");
    rBlueImage = rLibrary->GetBitmap("Root/Images/Sprites/Sphere/Blue");
    rRedImage = rLibrary->GetBitmap("Root/Images/Sprites/Sphere/Red");
    rYellowImage = rLibrary->GetBitmap("Root/Images/Sprites/Sphere/Yellow");
    rBumperImage = rLibrary->GetBitmap("Root/Images/Sprites/Sphere/Bumper");

    // A single missing font or image, including any of the four runner frames, keeps the level
    // from being ready.
    mIsReady = rFont && rCursorImage && rShadowImage && rBlueImage && rRedImage && rYellowImage && rBumperImage;
    for (BirchBitmap* rImage : rRunnerImages) mIsReady = mIsReady && rImage;
}

void VavuViduriLevel::ResetStage()
{
    // The grid is left with no cells, so a stage has to be sized and filled again after a reset.
    SizeMap(0, 0);
    memset(mViewWindow, 0, sizeof(mViewWindow));
    delete mCamera;
    mCamera = new BirchCamera3D();
    mCamera->SetPosition(-20.0f, 0.0f, -180.0f);
    mCamera->SetRotation(45.0f, 0.0f, 90.0f);

    mStartCountdown = cxStartCountdown;
    mBlueCount = 0;
    mPlayerX = 0.0f;
    mPlayerY = 0.0f;
    mFacing = cxFaceUp;
    mSpeedUpCounter = 0;
    mStepParity = 0;
    mProgress = 0.0f;
    mRunTicks = 0;
    mProgressPerCell = cxProgressPerCell;
    mSpeed = cxStartSpeed;
    mProgressFraction = 0.0f;
    mBumperLock = 0;
    mReverseDistance = 0;
    mReverseTicks = 0;
    mTurnState = cxTurnNone;
    mPendingTurn = cxTurnNone;
    mTurnTicks = 0;
    mTurnOffset = 0.0f;
    mFacingAngle = 0.0f;
    mJumpRemaining = 0;
    mJumpLength = cxControlJump;
    mLandingLock = 0;
    mIsStageLost = false;
    mEndState = cxEndPlaying;
    mEndTicks = 0;
}

// --- Wrapping ------------------------------------------------------------------------

int VavuViduriLevel::ClampPosition(int pValue, int pSize)
{
    // Modulo rather than repeated steps: far coordinates cost nothing, and an empty
    // grid has no cell to wrap into.
    if (pSize < 1) return 0;
    // The remainder takes the sign of the value: with size 32, -1 gives -1 and is lifted to 31,
    // while 33 gives 1.
    const int tRest = pValue % pSize;
    return tRest < 0 ? tRest + pSize : tRest;
}

float VavuViduriLevel::ClampPositionF(float pValue, int pSize)
{
    // Infinity and NaN have no place on the grid, and fmod would pass on NaN, so both become 0.
    if (pSize < 1 || !std::isfinite(pValue)) return 0.0f;
    const float tRest = std::fmod(pValue, static_cast<float>(pSize));
    if (tRest < 0.0f) {
        const float tWrapped = tRest + static_cast<float>(pSize);
        // A tiny negative rest rounds up to the size itself.
        return tWrapped >= static_cast<float>(pSize) ? 0.0f : tWrapped;
    }
    return tRest;
}

int VavuViduriLevel::TurnFacing(int pFacing, bool pClockwise)
{
    // Facings are the even numbers 0 to 6. Halving them gives quarter turns that wrap at 4:
    // clockwise from 6 is 3 + 1, wrapped to 0, and the other way from 0 is 3, which gives 6.
    const int tFacing = ClampPosition(pFacing / 2, 4);
    return ClampPosition(tFacing + (pClockwise ? 1 : -1), 4) * 2;
}

// --- Grid ----------------------------------------------------------------------------

void VavuViduriLevel::SizeMap(int pWidth, int pHeight)
{
    // The old grid goes first, so every early return below leaves an empty grid with zero sizes
    // and no blue cells.
    mGrid.clear();
    mGrid.shrink_to_fit();
    mGridW = 0;
    mGridH = 0;
    mBlueCount = 0;
    if (pWidth < 1 || pHeight < 1) return;
    // The product is taken in 64 bits because two large sides could overflow an int.
    if (pWidth > cxLargestSide || pHeight > cxLargestSide ||
        static_cast<long long>(pWidth) * static_cast<long long>(pHeight) > cxLargestCells) {
        DebugManager::ForcePrint("VavuViduriLevel: Error, a grid of %i x %i is too large (at most %i on a side and %lli cells). "
                                 "The grid stays empty.\n",
                                 pWidth, pHeight, cxLargestSide, cxLargestCells);
        return;
    }
    try {
        mGrid.assign(static_cast<size_t>(pWidth) * static_cast<size_t>(pHeight), cxCellEmpty);
    } catch (const std::bad_alloc&) {
        DebugManager::ForcePrint("VavuViduriLevel: Error, no memory for a grid of %i x %i. The grid stays empty.\n", pWidth,
                                 pHeight);
        mGrid.clear();
        return;
    }
    // The sizes are set after the allocation has succeeded, so they do not promise cells that the
    // vector lacks.
    mGridW = pWidth;
    mGridH = pHeight;
}

int VavuViduriLevel::GetMapElement(int pX, int pY) const
{
    if (!HasPlayableGrid()) return cxCellEmpty;
    const int tX = ClampPosition(pX, mGridW);
    const int tY = ClampPosition(pY, mGridH);
    // Cells are stored column by column: with a height of 32, cell (2, 5) is at 2 * 32 + 5 = 69.
    // RemoveLoopedSpheres computes the same index by hand, so the layout must change in both.
    return mGrid[static_cast<size_t>(tX) * mGridH + tY];
}

void VavuViduriLevel::SetMapElement(int pX, int pY, int pValue)
{
    if (!HasPlayableGrid()) return;
    const int tX = ClampPosition(pX, mGridW);
    const int tY = ClampPosition(pY, mGridH);
    int& rCell = mGrid[static_cast<size_t>(tX) * mGridH + tY];
    // The count follows every write: the old value is taken off before the new one is added, so
    // writing blue over blue changes nothing. Code that writes to mGrid directly must recount.
    if (rCell == cxCellBlue) mBlueCount--;
    if (pValue == cxCellBlue) mBlueCount++;
    rCell = pValue;
}

int VavuViduriLevel::GetWindowCell(int pI, int pJ) const
{
    // Unlike the grid, the view window does not wrap; cells outside it read as empty.
    if (pI < 0 || pI >= cxWindowW || pJ < 0 || pJ >= cxWindowH) return cxCellEmpty;
    return mViewWindow[pI][pJ];
}

void VavuViduriLevel::SetPlayerPosition(float pX, float pY)
{
    // A non-finite coordinate rejects the whole move, so x and y stay a matching pair.
    if (!std::isfinite(pX) || !std::isfinite(pY)) return;
    mPlayerX = pX;
    mPlayerY = pY;
}

void VavuViduriLevel::SetPlayerFacing(int pFacing)
{
    mFacing = pFacing;
    // The angle counts quarter turns, with left as -1 rather than 3. An unknown facing is stored
    // but leaves the angle as it was.
    switch (pFacing) {
    case cxFaceUp: mFacingAngle = 0.0f; break;
    case cxFaceRight: mFacingAngle = 1.0f; break;
    case cxFaceDown: mFacingAngle = 2.0f; break;
    case cxFaceLeft: mFacingAngle = -1.0f; break;
    default: break;
    }
}

bool VavuViduriLevel::IsPointRed(int pX, int pY) const
{
    const int tValue = GetMapElement(pX, pY);
    // Both kinds of red form rings, whether they were placed with the stage or touched by the
    // runner.
    return tValue == cxCellRedPlaced || tValue == cxCellRedTouched;
}

bool VavuViduriLevel::IsValidCenter(int pX, int pY) const
{
    return HasPlayableGrid() && GetMapElement(pX, pY) == cxCellBlue;
}

bool VavuViduriLevel::IsValidRemove(int pX, int pY) const
{
    const int tValue = GetMapElement(pX, pY);
    // Placed reds stay when a ring is cleared; the reds the runner made and the blues go.
    return tValue == cxCellRedTouched || tValue == cxCellBlue;
}

// --- Entering a cell -----------------------------------------------------------------

void VavuViduriLevel::EndStage(bool pLost)
{
    // A lost stage leaves the stored level state alone.
    if (pLost) mIsStageLost = true;
    // A won stage is marked complete on the select it returns to; a better mark stays.
    else if (GetLevelState(mSelectedLevel) < 1) SetLevelState(mSelectedLevel, 1);
    mEndState = cxEndFading;
    mEndTicks = 0;
    // Both endings share the one cue.
    PlaySoundCue("Sphere|Win");
    FadeMusicOut();
}

void VavuViduriLevel::PlayerEnterPosition(int pX, int pY)
{
    // Coordinates must arrive already wrapped; others are ignored. With an empty grid both sizes
    // are 0, so nothing gets past this test.
    if (pX < 0 || pX >= mGridW || pY < 0 || pY >= mGridH) return;
    const int tValue = GetMapElement(pX, pY);
    switch (tValue) {
    case cxCellRedPlaced:
    case cxCellRedTouched:
        EndStage(true);
        break;
    case cxCellBlue:
        // The cell turns red before the search, because it has to count as part of the ring it may
        // close. The search may clear more blues, so the count that decides the win is read after
        // it.
        SetMapElement(pX, pY, cxCellRedTouched);
        RemoveLoopedSpheres(pX, pY);
        if (mBlueCount >= 1) PlaySoundCue("Sphere|Collect");
        else EndStage(false);
        break;
    case cxCellYellow:
        // The remaining distance and the full length are set together, since a yellow jump has a
        // length of its own, apart from cxControlJump.
        mJumpRemaining = cxYellowJump;
        mJumpLength = cxYellowJump;
        PlaySoundCue("Sphere|Jump");
        break;
    case cxCellBumper:
        // A second bumper during a bounce sends the runner forwards again.
        mReverseDistance = mReverseDistance > 0 ? 0 : cxBounceDistance;
        mReverseTicks = 0;
        mBumperLock = cxBumperLockTicks;
        PlaySoundCue("Sphere|Bumper");
        break;
    default:
        break;
    }
}

// --- Rings ---------------------------------------------------------------------------

void VavuViduriLevel::RemoveLoopedSpheres(int pX, int pY)
{
    if (!HasPlayableGrid()) return;
    BirchLinkedList tRectangles(true);
    TwoDimensionReal tBounds;
    // The bounds start as the entered cell alone and are stretched by the walk.
    tBounds.Set(static_cast<float>(pX), static_cast<float>(pY), static_cast<float>(pX), static_cast<float>(pY));
    for (int tDirection = 0; tDirection < 8; tDirection += 2) {
        // Each of the four directions is tried with both turning senses, so a ring can be listed
        // more than once. That does no harm, as clearing a cell twice gives the same result.
        RunRedChecker(pX, pY, pX, pY, tDirection, true, 4, &tRectangles, tBounds);
        RunRedChecker(pX, pY, pX, pY, tDirection, false, 4, &tRectangles, tBounds);
    }
    if (tRectangles.GetListSize() < 1) return;

    // Every rectangle is judged against the grid as it was before this removal.
    std::vector<int> tResult = mGrid;
    bool tAnyCleared = false;
    for (int i = 0; i < tRectangles.GetListSize(); i++) {
        const TwoDimensionReal* rRect = static_cast<const TwoDimensionReal*>(tRectangles.GetElementBySlot(i));
        const int tLft = static_cast<int>(rRect->mLft);
        const int tTop = static_cast<int>(rRect->mTop);
        const int tRgt = static_cast<int>(rRect->mRgt);
        const int tBot = static_cast<int>(rRect->mBot);
        bool tIsPure = true;
        for (int x = tLft + 1; x <= tRgt - 1 && tIsPure; x++) {
            // One interior cell that is not blue spares the whole rectangle. The walk does not
            // wrap its coordinates, so bounds may lie beyond the grid; the cell tests wrap them.
            for (int y = tTop + 1; y <= tBot - 1 && tIsPure; y++) tIsPure = IsValidCenter(x, y);
        }
        if (!tIsPure) continue;
        tAnyCleared = true;
        // The border is included here: a 3 x 3 ring of touched reds from (4, 4) to (6, 6) around a
        // blue (5, 5) loses all nine cells.
        for (int x = tLft; x <= tRgt; x++) {
            for (int y = tTop; y <= tBot; y++) {
                if (!IsValidRemove(x, y)) continue;
                tResult[static_cast<size_t>(ClampPosition(x, mGridW)) * mGridH + ClampPosition(y, mGridH)] = cxCellEmpty;
            }
        }
    }
    mGrid.swap(tResult);
    if (tAnyCleared) PlaySoundCue("Sphere|Group");
    // The removal wrote past SetMapElement, so the count is rebuilt from the cells.
    mBlueCount = 0;
    for (int tValue : mGrid) {
        if (tValue == cxCellBlue) mBlueCount++;
    }
}

// Walks in a straight line over red cells and, at each one, also tries a turn by calling itself
// with one turn fewer. Entered at (4, 5) on a ring from (4, 4) to (6, 6), the clockwise walk goes
// up to y 4, right to x 6, down to y 6, left to x 4, and with its last turn back up to the start.
// Each branch carries its own copy of the bounds.
void VavuViduriLevel::RunRedChecker(int pStartX, int pStartY, int pX, int pY, int pDirection, bool pClockwise,
                                    int pTurnsLeft, BirchLinkedList* pRectangles, const TwoDimensionReal& pBounds)
{
    if (!pRectangles || !HasPlayableGrid()) return;
    const bool tIsVertical = pDirection == cxFaceUp || pDirection == cxFaceDown;
    const int tStepX = pDirection == cxFaceRight ? 1 : (pDirection == cxFaceLeft ? -1 : 0);
    const int tStepY = pDirection == cxFaceDown ? 1 : (pDirection == cxFaceUp ? -1 : 0);
    // One lap of the grid is the limit, so a red line that wraps around onto itself cannot keep
    // the walk going forever.
    const int tSteps = tIsVertical ? mGridH : mGridW;
    TwoDimensionReal tBounds = pBounds;

    // A closed ring at least 3 x 3 cells large is kept for the removal.
    auto tCloseRing = [&]() {
        // A difference of 2 spans three cells, the smallest ring with something inside.
        if (tBounds.mRgt - tBounds.mLft >= 2.0f && tBounds.mBot - tBounds.mTop >= 2.0f) {
            // The list gets its own copy, along with the function that deletes it, because tBounds
            // ends with this call.
            pRectangles->AddElementAsTail("X", new TwoDimensionReal(tBounds), DeleteRectangle);
        }
    };

    int tX = pX;
    int tY = pY;
    for (int i = 0; i < tSteps; i++) {
        tX += tStepX;
        tY += tStepY;
        if (!IsPointRed(tX, tY)) return;

        // The last leg runs back along the first side, so it must not move the bounds any more.
        if (pTurnsLeft >= 1) {
            switch (pDirection) {
            case cxFaceUp: tBounds.mTop = static_cast<float>(tY); break;
            case cxFaceRight: tBounds.mRgt = static_cast<float>(tX); break;
            case cxFaceDown: tBounds.mBot = static_cast<float>(tY); break;
            default: tBounds.mLft = static_cast<float>(tX); break;
            }
        }

        if (pTurnsLeft == 1) {
            const bool tPassedStart = (pDirection == cxFaceUp && tY < pStartY) || (pDirection == cxFaceRight && tX > pStartX) ||
                                      (pDirection == cxFaceDown && tY > pStartY) || (pDirection == cxFaceLeft && tX < pStartX);
            // Once the fourth side is beyond the start's row or column, neither it nor its last
            // turn can get back to the start.
            if (tPassedStart) return;
            // Entering a ring at a corner closes it on the fourth side, with one turn unused;
            // entering mid-side needs the fifth leg handled below.
            if (IsAtStart(tX, tY, pStartX, pStartY, mGridW, mGridH)) {
                tCloseRing();
                return;
            }
        } else if (pTurnsLeft == 0) {
            if (IsAtStart(tX, tY, pStartX, pStartY, mGridW, mGridH)) {
                tCloseRing();
                return;
            }
        }

        bool tBranches = pTurnsLeft >= 2;
        // On the fourth side the one useful turn is level with the start, since the last leg can
        // only hit the start from there. This also cuts down the number of branches.
        if (pTurnsLeft == 1) tBranches = tIsVertical ? tY == pStartY : tX == pStartX;
        if (tBranches) {
            RunRedChecker(pStartX, pStartY, tX, tY, TurnFacing(pDirection, pClockwise), pClockwise, pTurnsLeft - 1, pRectangles,
                          tBounds);
        }
    }
}
