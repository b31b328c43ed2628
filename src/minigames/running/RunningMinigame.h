// The running minigame over the adventure level: the party leader runs leftwards
// through a six-lane course that scrolls to the right, changes lanes, jumps holes
// and hurdles, slaps away enemies and has five hit points. Checkpoints at a third
// and two thirds refill them; a defeat rolls the course again from the last one.
// The first follower runs behind, repeating the leader seven ticks later.
#pragma once

#include <cstdint>
#include <vector>

// Holds the whole state of a run and the images that show it. The course exists twice: as a list
// of packs in course columns, filled by GenerateLevel, and as a window of 32 columns of ground and
// hazard cells, which is what the hole test reads. Construct cuts the sprites and
// AssemblePlayerImages borrows the runners' pictures, while Reset prepares a run and rolls its
// course. The runner's recent states are kept in a short history, so one frame rule serves both
// the leader, from its first entry, and the companion, from its last.
class BirchBitmap;

// Obstacles rolled for the course but not yet placed. Columns and lanes inclusive.
struct RMGObstaclePack
{
    static constexpr int cxHole = 0;
    static constexpr int cxHurdle = 1;
    static constexpr int cxEnemies = 2;

    // Course columns, not indices into the 32-column window. Both ends count: a hole from 20 to 23
    // is four columns long.
    int mFirstColumn;
    int mFirstLane;
    int mLastColumn;
    int mLastLane;
    int mKind;

    // The fields have no default values, so this must run before a new pack is read.
    void Initialize();
};

// An enemy running in from the left; x counts from the course's right edge.
struct RMGEnemy
{
    float mX;
    float mY;
    float mXSpeed;
    float mYSpeed;
    bool mIsKnocked;
    // Rolled by Initialize as 0 to 2.
    int mVariant;

    void Initialize();
};

// One tick of the runner: entry 0 is now, entry 7 is what the companion repeats.
struct RMGRunnerState
{
    int mDirection;
    // A running count rather than a picture number; ResolveFrame derives the picture from it.
    int mRunFrame;
    int mJumpHold;
    // In pixels across the course, 16 to a lane: 48 up to just below 64 is lane 3.
    float mLanePosition;
    // Exactly 0 on the ground; ResolveFrame treats any other value as being in the air.
    float mHeight;
    float mVerticalSpeed;

    void Initialize();
};

// One heart of the hit point row. It rests with zero speeds until TakeHit gives the lost heart a
// throw and a spin.
struct RMGHeart
{
    float mX;
    float mY;
    float mAngle;
    float mXSpeed;
    float mYSpeed;
    float mSpin;

    void Initialize(int pIndex);
};

// Bitmaps are raw pointers of two kinds: members starting with m are owned and freed by
// FreeSprites, those starting with r are borrowed and must never be deleted here.
class RunningMinigame
{
public:
    static constexpr int cxLanes = 6;
    // Width of the cell window, not of the course, which is over a thousand columns long.
    static constexpr int cxColumns = 32;
    // The runner keeps this window column while the course moves past; IsOverHole tests the cell
    // here.
    static constexpr int cxRunnerColumn = 5;
    static constexpr int cxHistory = 8;
    // TakeHit uses the remaining hit points as a heart index, so this and cxMostHitPoints have to
    // stay equal for every hit to throw a heart.
    static constexpr int cxHearts = 5;
    static constexpr int cxMostHitPoints = 5;
    static constexpr int cxTutorialPictures = 6;

    // Ground values are kept apart from the hazard values below. Only a hazard of cxHazardHole
    // makes a hole for IsOverHole, whatever the ground value says.
    static constexpr int cxGroundHoleSide = -1;
    static constexpr int cxGroundPlain = 0;
    static constexpr int cxGroundMarker = 1;
    static constexpr int cxGroundLine = 2;
    static constexpr int cxGroundHoleTop = 3;
    static constexpr int cxGroundHurdle = 5;

    static constexpr int cxHazardNone = 0;
    static constexpr int cxHazardHole = 1;
    static constexpr int cxHazardHurdle = 2;

    static constexpr int cxPhaseCountdown = -1;
    static constexpr int cxPhaseIntro = 0;
    static constexpr int cxPhaseTutorialFirst = 1;
    static constexpr int cxPhaseTutorialLast = 5;
    static constexpr int cxPhaseFinished = 6;

    RunningMinigame();
    virtual ~RunningMinigame();
    // Copying is ruled out because two objects would delete the same owned sprites.
    RunningMinigame(const RunningMinigame&) = delete;
    RunningMinigame& operator=(const RunningMinigame&) = delete;

    // --- Building -------------------------------------------------------------------
    virtual void Construct();
    // The rectangle is given as fractions of the texture, the sizes in pixels. The bitmap is
    // created with new and belongs to the caller.
    static BirchBitmap* MakeSubBitmapOf(uint32_t pTexture, int pWidth, int pHeight, float pLft, float pTop, float pRgt,
                                        float pBot);
    virtual void AssemblePlayerImages();
    void SetPlayerImg(int pSet, int pFrame, BirchBitmap* pBitmap);
    void SetCompanionImg(int pSet, int pFrame, BirchBitmap* pBitmap);
    // Borrowed like the runner frames, so the former shadow is not deleted.
    void SetShadowImg(BirchBitmap* pBitmap) { rShadow = pBitmap; }
    // Reads mCheckpoint to choose where the packs begin and replaces both the pack list and the
    // window's cells.
    virtual void GenerateLevel();

    // --- State ----------------------------------------------------------------------
    virtual void Activate() { mIsActive = true; }
    // Leaves mFade as it is, so the game can count as finished while IsVisible still holds.
    void Deactivate() { mIsActive = false; }
    virtual void SetHoldingPattern(bool pFlag) { mIsHolding = pFlag; }
    // True once it is no longer active.
    virtual bool IsGameFinished() const { return !mIsActive; }
    // A fade of 0 is hidden, 1 to 29 partly shown, and 30 or more opaque.
    virtual bool IsVisible() const { return mFade > 0; }
    virtual bool IsFullyOpaque() const { return mFade >= 30; }
    bool IsActive() const { return mIsActive; }
    bool IsHolding() const { return mIsHolding; }
    bool IsConstructed() const { return mIsConstructed; }
    bool IsMuted() const { return mIsMuted; }
    int GetHitPoints() const { return mHitPoints; }
    float GetSpeed() const { return mSpeed; }
    int GetFade() const { return mFade; }
    int GetShownTicks() const { return mShownTicks; }
    int GetPhase() const { return mPhase; }
    int GetPhaseTicks() const { return mPhaseTicks; }
    bool IsTutorialSeen() const { return mTutorialSeen; }
    int GetFallStun() const { return mFallStun; }
    int GetInvulnerability() const { return mInvulnerability; }
    int GetSlap() const { return mSlap; }
    int GetCheckpoint() const { return mCheckpoint; }
    int GetDefeatTicks() const { return mDefeatTicks; }
    int GetCourseColumn() const { return mCourseColumn; }
    int GetCourseLength() const { return mCourseLength; }
    float GetScroll() const { return mScroll; }
    // The entry must be 0 to 7; like the other indexed getters, this one checks no range.
    const RMGRunnerState& GetHistory(int pEntry) const { return mHistory[pEntry]; }
    const RMGHeart& GetHeart(int pIndex) const { return mHearts[pIndex]; }
    int GetGround(int pLane, int pIndex) const { return mGround[pLane][pIndex]; }
    int GetHazard(int pLane, int pIndex) const { return mHazard[pLane][pIndex]; }
    const std::vector<RMGObstaclePack>& GetPacks() const { return mPacks; }
    // Hands out the live list, so changes by the caller act on the running game.
    std::vector<RMGEnemy>& GetEnemies() { return mEnemies; }
    BirchBitmap* GetRunnerFrame(int pSet, int pFrame) const { return rRunnerFrames[pSet][pFrame]; }
    BirchBitmap* GetCompanionFrame(int pSet, int pFrame) const { return rCompanionFrames[pSet][pFrame]; }

    // Direct setters for the states a course reaches only after minutes of play.
    void SetPhase(int pPhase, int pTicks) { mPhase = pPhase; mPhaseTicks = pTicks; }
    void SetFade(int pFade) { mFade = pFade; }
    void SetShownTicks(int pTicks) { mShownTicks = pTicks; }
    // Changes nothing in the current course; the next GenerateLevel uses it. 1 resumes at a third,
    // 2 or more at two thirds, and anything lower at the start.
    void SetCheckpoint(int pCheckpoint) { mCheckpoint = pCheckpoint; }
    // Sets the two numbers only; packs and cells keep what they held.
    void SetCourse(int pColumn, int pLength) { mCourseColumn = pColumn; mCourseLength = pLength; }
    void SetInvulnerability(int pTicks) { mInvulnerability = pTicks; }
    void SetHitPoints(int pHitPoints) { mHitPoints = pHitPoints; }
    // Sets picture and danger separately, so a hole needs both values. The lane must be 0 to 5 and
    // the index 0 to 31, as neither is checked.
    void SetCell(int pLane, int pIndex, int pGround, int pHazard) { mGround[pLane][pIndex] = pGround; mHazard[pLane][pIndex] = pHazard; }
    // Gives write access to the current state only; the older entries the companion uses are not
    // changed.
    RMGRunnerState& Runner() { return mHistory[0]; }
    void AddPack(const RMGObstaclePack& pPack) { mPacks.push_back(pPack); }
    void ClearPacks() { mPacks.clear(); }

    // --- Ticking and drawing ---------------------------------------------------------
    virtual void Update();
    void TakeHit();
    void Reset();
    int ResolvePlayerFrame() const { return ResolveFrame(mHistory[0]); }
    int ResolveCompanionFrame() const { return ResolveFrame(mHistory[cxHistory - 1]); }
    virtual void Render();

private:
    int LaneOf(float pLanePosition) const;
    bool IsOverHole(const RMGRunnerState& pState) const;
    int ResolveFrame(const RMGRunnerState& pState) const;
    void PlaySound(const char* pName) const;
    void PlayUnmuted(const char* pName) const;
    bool UpdateFade();
    void ScrollColumns();
    void BuildNewColumn();
    void UpdateProgress();
    void UpdateEnemies();
    void UpdateRunner();
    void UpdatePhases();
    bool UpdateControls();
    void ClearColumns();
    void FreeSprites();

    void RenderCourse();
    void RenderRunner(const RMGRunnerState& pState, BirchBitmap* const pFrames[3][4], float pX, bool pSlaps);
    void RenderEnemies();
    void RenderHearts();
    void RenderProgress();
    void RenderTutorial();

    bool mIsActive = false;
    bool mIsHolding = false;
    bool mIsMuted = false;
    int mFade = 0;
    int mShownTicks = 0;
    bool mTutorialSeen = false;
    int mPhase = cxPhaseIntro;
    int mPhaseTicks = 0;
    int mFallStun = 0;
    int mInvulnerability = 0;
    int mHitPoints = cxMostHitPoints;
    float mSpeed = 4.0f;
    int mSlap = 0;
    int mSlapCooldown = 0;
    RMGRunnerState mHistory[cxHistory];
    // Not cleared by Reset, so it outlasts a defeat.
    int mCheckpoint = 0;
    std::vector<RMGEnemy> mEnemies;
    int mDefeatTicks = 0;
    RMGHeart mHearts[cxHearts];
    BirchBitmap* rRunnerFrames[3][4] = {};
    BirchBitmap* rCompanionFrames[3][4] = {};
    BirchBitmap* rShadow = nullptr;
    // Counted along the whole course, so it runs far past the 32 columns of the arrays below.
    int mCourseColumn = 0;
    int mCourseLength = 0;
    float mScroll = 0.0f;
    int mDecorationA[cxColumns] = {};
    int mDecorationB[cxColumns] = {};
    int mGround[cxLanes][cxColumns] = {};
    int mHazard[cxLanes][cxColumns] = {};
    std::vector<RMGObstaclePack> mPacks;

    // Sprites cut from the sheet are owned; the sheet and pictures belong to the library.
    bool mIsConstructed = false;
    BirchBitmap* rSheet = nullptr;
    BirchBitmap* mGroundTiles[3] = {};
    BirchBitmap* mHeart = nullptr;
    BirchBitmap* mBar[3] = {};
    BirchBitmap* mDecorationASprites[2] = {};
    BirchBitmap* mBanner[3] = {};
    BirchBitmap* mDecorationBSprites[8] = {};
    BirchBitmap* mHoleTop = nullptr;
    BirchBitmap* mHurdle = nullptr;
    BirchBitmap* mSlapFrames[2] = {};
    BirchBitmap* mEnemySprites[3] = {};
    BirchBitmap* mKnockedSprites[3] = {};
    // Looked up by Construct, which does not count as done while one of these is null.
    BirchBitmap* rTutorial[cxTutorialPictures] = {};
};
