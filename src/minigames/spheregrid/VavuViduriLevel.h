// The sphere-collecting grid minigame: a runner that never stops crosses a small
// wrap-around grid of spheres drawn on a chequered globe, turning blue spheres red.
// The level starts in its level select, loads one level file per stage and comes
// back to the select after every stage.
#pragma once
#include "world/maps/RootLevel.h"

#include <cstddef>
#include <vector>

class BirchBitmap;
class BirchCamera3D;
class BirchFont;
class BirchLinkedList;
struct TwoDimensionReal;
struct lua_State;

class VavuViduriLevel : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2007;

    // Cell values.
    static constexpr int cxCellEmpty = 0;
    static constexpr int cxCellRedPlaced = 1;
    static constexpr int cxCellRedTouched = 2;
    static constexpr int cxCellBlue = 3;
    static constexpr int cxCellBumper = 5;
    static constexpr int cxCellYellow = 6;

    // Facings.
    static constexpr int cxFaceUp = 0;
    static constexpr int cxFaceRight = 2;
    static constexpr int cxFaceDown = 4;
    static constexpr int cxFaceLeft = 6;

    // Turn states.
    static constexpr int cxTurnNone = 0;
    static constexpr int cxTurnLeft = 1;
    static constexpr int cxTurnRight = 2;

    // End states.
    static constexpr int cxEndPlaying = 0;
    static constexpr int cxEndFading = 1;
    static constexpr int cxEndResult = 2;
    static constexpr int cxEndLeaving = 3;

    // Tuning of a stage.
    static constexpr int cxStartCountdown = 350;
    static constexpr int cxProgressPerCell = 100;
    static constexpr float cxStartSpeed = 6.0f;
    static constexpr float cxTopSpeed = 13.0f;
    static constexpr float cxSpeedStep = 0.02f;
    static constexpr int cxSpeedUpTicks = 30;
    static constexpr int cxTurnTicks = 25;
    static constexpr int cxBumperLockTicks = 5;
    static constexpr int cxBounceDistance = 300;
    static constexpr int cxBounceSlowTicks = 60;
    static constexpr int cxControlJump = 120;
    static constexpr int cxYellowJump = 520;
    static constexpr float cxYellowJumpStep = 9.0f;
    static constexpr int cxLandingLockTicks = 3;
    static constexpr int cxFadeTicks = 30;
    static constexpr int cxResultSlideTicks = 60;

    // The cells around the runner that are drawn.
    static constexpr int cxWindowW = 30;
    static constexpr int cxWindowH = 60;

    // A side longer than a level file can give is refused from scripts too, and so is
    // a grid of more cells than any stage needs (it would only exhaust memory).
    static constexpr int cxLargestSide = 32767;
    static constexpr long long cxLargestCells = 1LL << 24;

    // Level select.
    static constexpr int cxLevelsPerPage = 10;
    static constexpr int cxQuitRow = 10;

    VavuViduriLevel();
    ~VavuViduriLevel() override;

    // The active level when it is a sphere-grid level; null otherwise.
    static VavuViduriLevel* Fetch();

    // --- Grid (VavuViduriLevel.cpp) ---
    void SizeMap(int pWidth, int pHeight);
    void SetMapElement(int pX, int pY, int pValue);
    // The wrapped cell's value; 0 on an empty grid.
    int GetMapElement(int pX, int pY) const;
    void SetPlayerPosition(float pX, float pY);
    void SetPlayerFacing(int pFacing);
    void PlayerEnterPosition(int pX, int pY);
    void RemoveLoopedSpheres(int pX, int pY);
    void RunRedChecker(int pStartX, int pStartY, int pX, int pY, int pDirection, bool pClockwise, int pTurnsLeft,
                       BirchLinkedList* pRectangles, const TwoDimensionReal& pBounds);
    bool IsPointRed(int pX, int pY) const;
    bool IsValidCenter(int pX, int pY) const;
    bool IsValidRemove(int pX, int pY) const;
    bool IsReady() const { return mIsReady; }
    bool HasPlayableGrid() const { return mGridW > 0 && mGridH > 0; }

    // Coordinates brought into 0..size-1 by modulo; 0 for a size below 1.
    static int ClampPosition(int pValue, int pSize);
    static float ClampPositionF(float pValue, int pSize);
    // The facing after a quarter turn, clockwise (0 to 2) or counter-clockwise (0 to 6).
    static int TurnFacing(int pFacing, bool pClockwise);
    // The grid offset (a, b) of view window cell (i, j) for a facing.
    static void GetWindowOffset(int pFacing, int pI, int pJ, int& sA, int& sB);

    // --- Tick (VavuViduriLevelUpdate.cpp) ---
    void Update() override;
    void RunTick();
    void RefillViewWindow();

    // --- Drawing (VavuViduriLevelRender.cpp) ---
    void AddToRenderList(BirchLinkedList* pList) override;
    void Render() override;
    // Maths of the globe, kept apart from GL for the tests.
    static void GlobePoint(float pLongitude, float pLatitude, float pRadius, float& sX, float& sY, float& sZ);
    // The floor quad's colour parity: true for the first (blue) colour.
    static bool IsFirstChequerColor(int pLongitudeIndex, int pLatitudeIndex, int pStepParity);
    float GetSphereAlpha() const;
    float GetSphereRadius() const;
    float GetJumpHeight() const;
    // Longitude and latitude shift of the scrolling globe.
    void GetScrollShift(float& sLongitude, float& sLatitude) const;
    // The stage's key line, with the keys the player has bound to turning and jumping.
    static void ComposeStageHint(char* sBuffer, size_t pSize);
    // The level list's keys, one line each; an empty line for a key that does nothing now.
    void ComposeSelectHints(char (&sLines)[4][96]) const;
    // The line under the result that says why the run ended.
    const char* GetResultReason() const;
    // The goal and key lines under the globe: their scale and the band's margin.
    static constexpr float cxHintScale = 1.5f;
    static constexpr int cxTicksPerSecond = 60;
    static constexpr const char* cxLeaveHint = "Press any key to return to the level list.";
    static constexpr float cxHintMargin = 8.0f;
    // The countdown before a run stands in the sky, under the blue spheres left and
    // above the far spheres on the globe's horizon, so it covers none of them.
    static constexpr float cxCountdownTop = 92.0f;
    static constexpr float cxCountdownScale = 3.0f;

    // --- Level select and level files (VavuViduriLevelSelect.cpp) ---
    void ActivateLevelSelect(int pLevelsTotal);
    void UpdateLevelSelect();
    void RenderLevelSelect();
    void SetLevelState(int pIndex, int pState);
    int GetLevelState(int pIndex) const;
    // True when the file gave a grid. A bad file is refused with a message and leaves the grid empty.
    bool ReadFromFile(const char* pPath);
    void ProvideSuspendedLevel(RootLevel* pLevel);
    // Level rows shown on a page.
    int GetRowsOnPage(int pPage) const;
    int GetPagesTotal() const { return mLevelsTotal / cxLevelsPerPage + 1; }
    // The level file of a level number under the game path.
    static void FormatLevelPath(char* sBuffer, int pBufferLen, int pLevel);

    // --- Script functions (VavuViduriLevelLua.cpp) ---
    static void HookToLuaState(lua_State* pLuaState);

    // Read access for tests and drawing.
    int GetStartCountdown() const { return mStartCountdown; }
    int GetBlueCount() const { return mBlueCount; }
    RootLevel* GetSuspendedLevel() const { return mSuspendedLevel; }
    bool IsLevelSelectMode() const { return mIsLevelSelectMode; }
    int GetSelectedLevel() const { return mSelectedLevel; }
    int GetLevelsTotal() const { return mLevelsTotal; }
    int GetPage() const { return mPage; }
    int GetCursorRow() const { return mCursorRow; }
    int GetGridW() const { return mGridW; }
    int GetGridH() const { return mGridH; }
    int GetWindowCell(int pI, int pJ) const;
    float GetPlayerX() const { return mPlayerX; }
    float GetPlayerY() const { return mPlayerY; }
    int GetFacing() const { return mFacing; }
    int GetStepParity() const { return mStepParity; }
    float GetProgress() const { return mProgress; }
    float GetSpeed() const { return mSpeed; }
    float GetProgressFraction() const { return mProgressFraction; }
    int GetBumperLock() const { return mBumperLock; }
    int GetReverseDistance() const { return mReverseDistance; }
    int GetReverseTicks() const { return mReverseTicks; }
    int GetTurnState() const { return mTurnState; }
    int GetPendingTurn() const { return mPendingTurn; }
    int GetTurnTicks() const { return mTurnTicks; }
    float GetTurnOffset() const { return mTurnOffset; }
    float GetFacingAngle() const { return mFacingAngle; }
    int GetJumpRemaining() const { return mJumpRemaining; }
    int GetJumpLength() const { return mJumpLength; }
    int GetLandingLock() const { return mLandingLock; }
    bool IsInTheAir() const { return mJumpRemaining >= 1; }
    bool IsStageLost() const { return mIsStageLost; }
    int GetEndState() const { return mEndState; }
    int GetEndTicks() const { return mEndTicks; }
    int GetRunTicks() const { return mRunTicks; }
    BirchCamera3D* GetCamera() const { return mCamera; }

    // Test hooks that set a stage up directly.
    void SetStartCountdown(int pTicks) { mStartCountdown = pTicks; }
    void SetSpeed(float pSpeed) { mSpeed = pSpeed; }
    void SetProgress(float pProgress) { mProgress = pProgress; }
    void SetLevelSelectMode(bool pFlag) { mIsLevelSelectMode = pFlag; }
    void SetStepParity(int pParity) { mStepParity = pParity; }
    void SetEndState(int pState, int pTicks)
    {
        mEndState = pState;
        mEndTicks = pTicks;
    }

private:
    // Deletes a stored level, or queues it for deletion while a script may act on it.
    static void DisposeOfStoredLevel(RootLevel* pLevel);
    // Puts every stage member back to its start value and makes a fresh camera.
    void ResetStage();
    // Finds the font and images; sets the ready flag.
    void ResolveResources();
    void EndStage(bool pLost);
    void CheckTurnRequest();
    void CancelTurn();
    void StepAlongFacing(int pDirection);
    // Hands the screen back to the stored level or asks for the title. The level may be
    // deleted by the call and must not be touched afterwards.
    void LeaveToStoredLevel();
    void StartSelectedLevel();
    // The stage of the 3D scene; the overlay after it.
    void RenderGlobe();
    void RenderOverlay();
    void RenderStageHint();
    void RenderBlueLeft();
    void RenderReadout();
    void DrawFacingQuad(BirchBitmap* pImage, float pLongitude, float pLatitude, float pRadius);

    int mStartCountdown = cxStartCountdown;
    int mBlueCount = 0;
    RootLevel* mSuspendedLevel = nullptr;
    bool mIsLevelSelectMode = true;
    int mSelectedLevel = 0;
    int mLevelsTotal = 0;
    int mPage = 0;
    int mCursorRow = 0;
    std::vector<int> mLevelStates;

    int mGridW = 0;
    int mGridH = 0;
    // Cell (x, y) at x * H + y.
    std::vector<int> mGrid;
    int mViewWindow[cxWindowW][cxWindowH] = {};

    float mPlayerX = 0.0f;
    float mPlayerY = 0.0f;
    int mFacing = cxFaceUp;
    int mSpeedUpCounter = 0;
    int mStepParity = 0;
    float mProgress = 0.0f;
    int mRunTicks = 0;
    int mProgressPerCell = cxProgressPerCell;
    float mSpeed = cxStartSpeed;
    float mProgressFraction = 0.0f;
    int mBumperLock = 0;
    int mReverseDistance = 0;
    int mReverseTicks = 0;
    int mTurnState = cxTurnNone;
    // A turn key tapped between two cell centres, kept for the next centre.
    int mPendingTurn = cxTurnNone;
    int mTurnTicks = 0;
    float mTurnOffset = 0.0f;
    float mFacingAngle = 0.0f;
    int mJumpRemaining = 0;
    int mJumpLength = cxControlJump;
    int mLandingLock = 0;
    bool mIsStageLost = false;
    int mEndState = cxEndPlaying;
    int mEndTicks = 0;
    BirchCamera3D* mCamera = nullptr;

    bool mIsReady = false;
    BirchFont* rFont = nullptr;
    BirchBitmap* rCursorImage = nullptr;
    BirchBitmap* rRunnerImages[4] = {};
    BirchBitmap* rShadowImage = nullptr;
    BirchBitmap* rBlueImage = nullptr;
    BirchBitmap* rRedImage = nullptr;
    BirchBitmap* rYellowImage = nullptr;
    BirchBitmap* rBumperImage = nullptr;
};
