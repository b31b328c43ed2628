// The sprite entity of the tile-map levels: the player's walker, party followers,
// non-player characters and field enemies. It keeps its place, facing, images, walk
// animation, activation and flash, and moves through its own movement engine.
#pragma once
#include "core/base/IRenderable.h"
#include "core/math/TwoDimensionReal.h"
#include "world/entities/RootEntity.h"

#include <cstdint>
#include <vector>

class ActorNotice;
class AdventureLevel;
class BirchBitmap;
class BirchFont;
class BirchLinkedList;
struct KestrelColor;
struct TA_Image_Resolve_Pack;
struct lua_State;

class TilemapActor : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1003;
    static constexpr int cxFacings = 8;
    static constexpr int cxFrames = 4;
    static constexpr int cxBoxSize = 8;
    // Facings run clockwise from north.
    static constexpr int cxFaceNorth = 0;
    static constexpr int cxFaceEast = 2;
    static constexpr int cxFaceSouth = 4;
    static constexpr int cxFaceWest = 6;
    static constexpr float cxNoOverrideDepth = -2.0f;
    static constexpr float cxFlashPeak = 75.0f;
    static constexpr int cxFlashTicks = 150;

    TilemapActor();
    ~TilemapActor() override;
    bool IsOfType(int pCode) override;
    void Update() override;

    // The registry deleter of actors that scripts create: a dropped actor may still
    // be the active script object or in use further up the stack, so it is queued.
    static void DeleteThroughQueue(void* pActor);

    // --- Cutscene instructions: at most one per logic tick ------------------------
    bool CanHandleInstructions() const;
    void FlagHandledInstruction();

    // --- Position and facing ------------------------------------------------------
    void SetPosition(float pTileX, float pTileY);
    void SetPositionByPixel(float pX, float pY);
    void SetPositionByEntity(const char* pName);
    int GetX() const { return mTileX; }
    int GetY() const { return mTileY; }
    float GetWorldX() const { return mWorldX; }
    float GetWorldY() const { return mWorldY; }
    float GetRemainderX() const { return mRemainderX; }
    float GetRemainderY() const { return mRemainderY; }
    void SetRemainders(float pX, float pY);
    void SetOffsets(float pX, float pY);
    float GetOffsetX() const { return mOffsetX; }
    float GetOffsetY() const { return mOffsetY; }
    int GetFacing() const { return mFacing; }
    // Values outside 0-7 are ignored.
    void SetFacing(int pFacing);
    void SetFacingToPoint(int pX, int pY);
    void SetFacingToNPC(const char* pName);
    // The facing from the first point towards the second by 45-degree sectors; 0 for equal points.
    static int GetBestFacing(float pX1, float pY1, float pX2, float pY2);
    // The sight-cone angle in degrees, following the facing.
    float GetViewAngle() const { return mViewAngle; }

    // --- Speeds, depth and flags --------------------------------------------------
    float GetMoveSpeed() const { return mMoveSpeed; }
    void SetMoveSpeed(float pSpeed);
    float GetRunSpeed() const { return mRunSpeed; }
    float GetFrameSpeed() const { return mWalkTicksPerFrame; }
    // Walk ticks per frame, held to 1 .. cxMostTicksPerFrame.
    static constexpr float cxMostTicksPerFrame = 100000000.0f;
    void SetFrameSpeed(float pTicks);
    float GetRunTicksPerFrame() const { return mRunTicksPerFrame; }
    int GetCollisionDepth() const { return mCollisionDepth; }
    void SetCollisionDepth(int pDepth) { mCollisionDepth = pDepth; }
    float GetOverrideDepth() const { return mOverrideDepth; }
    // -2 means the depth follows the position; ignored while the depth is pinned.
    void SetOverrideDepth(float pDepth);
    void SetIgnoreDepthOverride(bool pFlag) { mIsDepthPinned = pFlag; }
    bool IsDepthPinned() const { return mIsDepthPinned; }
    bool IsRunning() const { return mIsRunning; }
    void SetRunning(bool pFlag) { mIsRunning = pFlag; }
    bool RanThisTick() const { return mRanThisTick; }
    bool IsMoving() const { return mIsMoving; }
    bool GetCollisionFlag() const { return mCollisionFlag; }
    void SetCollisionFlag(bool pFlag) { mCollisionFlag = pFlag; }
    bool IsDisabled() const { return mIsDisabled; }
    void SetDisable(bool pFlag) { mIsDisabled = pFlag; }
    bool RendersAfterTiles() const { return mRendersAfterTiles; }
    void SetRendersAfterTiles(bool pFlag) { mRendersAfterTiles = pFlag; }
    bool IgnoresSpecialLights() const { return mIgnoreSpecialLights; }
    void SetIgnoreSpecialLights(bool pFlag) { mIgnoreSpecialLights = pFlag; }
    bool IgnoresClipsWhenMoving() const { return mIgnoreClipsWhenMoving; }
    void SetIgnoreClipsWhenMoving(bool pFlag) { mIgnoreClipsWhenMoving = pFlag; }
    void SetPartyEntityFlag(bool pFlag) { mIsPartyEntity = pFlag; }
    bool IsPartyEntity() const { return mIsPartyEntity; }
    void SetNoFootstepSounds(bool pFlag) { mNoFootstepSounds = pFlag; }
    bool HasNoFootstepSounds() const { return mNoFootstepSounds; }
    void DisableAutomaticShadow(bool pFlag) { mNoAutomaticShadow = pFlag; }
    bool IsAutomaticShadowDisabled() const { return mNoAutomaticShadow; }
    void SetTinyFlag(bool pFlag) { mIsTiny = pFlag; }
    bool IsTiny() const { return mIsTiny; }
    void SetSpecialIdleFlag(bool pFlag) { mSpecialIdle = pFlag; }
    bool GetAutoDespawn() const { return mAutoDespawn; }
    void SetAutoDespawn(bool pFlag) { mAutoDespawn = pFlag; }
    void SetExtendedActivationDirection(int pDirection) { mExtendedActivationDirection = pDirection; }
    int GetMoveTimer() const { return mWalkTimer; }
    void SetMoveTimer(int pTicks) { mWalkTimer = pTicks; }
    int GetNegativeMoveTimer() const { return mNegativeMoveTimer; }
    void SetNegativeMoveTimer(int pTicks) { mNegativeMoveTimer = pTicks; }
    float GetMovementLastTick() const { return mPixelsMovedThisTick; }
    int GetTicksSinceMoved() const { return mTicksSinceMoved; }
    bool IsClimbing() const { return mIsClimbing; }
    // The enemy's view distance and patrol refacing flag (field enemies keep them).
    float GetViewDistance() const { return mViewDistance; }
    void SetDontRefaceFlag(bool pFlag) { mDontReface = pFlag; }
    bool GetDontRefaceFlag() const { return mDontReface; }
    bool IsWanderMode() const { return mIsWanderMode; }
    // The sprite name the images were last built from.
    const char* GetGraphicsName() const { return mGraphicsName; }
    void SetIgnoreWorldStop(bool pFlag) { mIgnoreWorldStop = pFlag; }
    bool IgnoresWorldStop() const { return mIgnoreWorldStop; }
    bool IsEnemy() const { return mIsEnemy; }

    bool GetAutoAnimateFlag() const { return mAutoAnimate; }
    // Turning it on starts the cycle on a random frame.
    void SetAutoAnimateFlag(bool pFlag);
    bool GetAutoAnimateFastFlag() const { return mAutoAnimateFast; }
    // Also sets the walk timer to 0.
    void SetAutoAnimateFastFlag(bool pFlag);
    bool IsOscillating() const { return mOscillate; }
    int GetOscillateTimer() const { return mOscillateTimer; }
    void SetOscillateFlag(bool pFlag);
    bool IsAutofiring() const { return mAutofire; }
    float GetAutofireRange() const { return mAutofireRange; }
    // A range below 1 switches autofire off.
    void SetAutofire(float pRange);
    const char* GetActivationScript() const { return mActivationScript; }
    // Null or "Null" clears it.
    void SetActivationScript(const char* pPath);
    // -1 stops the walk; otherwise the walk runs from that timer value.
    void ForceMoving(int pTimer);
    void StopMoving();
    void BeginDying();
    bool IsDying() const { return mIsDying; }
    // Whether the point lies in the collision box, edges included: the first only for
    // actors that block others.
    // Inline: the level's collision query asks every actor this for every probe point.
    bool IsPositionClipped(int pX, int pY) const { return mCollisionFlag && IsPositionClippedOverride(pX, pY); }
    bool IsPositionClippedOverride(int pX, int pY) const
    {
        const float tX = static_cast<float>(pX);
        const float tY = static_cast<float>(pY);
        return tX >= mWorldX && tX <= mWorldX + cxBoxSize && tY >= mWorldY && tY <= mWorldY + cxBoxSize;
    }


    // --- Field enemies ----------------------------------------------------------------------
    static constexpr int cxStateIdle = 0;
    static constexpr int cxStateLookAround = 1;
    static constexpr int cxStateChasing = 2;
    static constexpr int cxStateGivingUp = 3;
    static constexpr int cxStatePatrolTurn = 4;
    void ActivateEnemyMode(const char* pName);
    void ActivateWanderMode();
    void ActivateBagRefillMode() { mIsBagRefill = true; }
    bool IsBagRefill() const { return mIsBagRefill; }
    void ActivatePatrolMode(const char* pPath);
    void ActivateTeamChase() { mEnemyState = cxStateChasing; }
    // A party that fled a combat gets away: the enemy has lost it. It gives up the chase
    // and walks back to its post, neither seeing nor touching the party, and stands in the
    // party's way meanwhile (the party steps off it, never through it). It takes up its
    // watch again once the hold has run out and the party is beyond the reach of a chase,
    // so that a player who waits where the fight was is not seen and chased down again.
    static constexpr int cxRetreatHoldOffTicks = 180;
    void HoldOffAfterRetreat();
    bool IsHoldingOffAfterRetreat() const { return mHoldingOffAfterRetreat; }
    const char* GetUniqueEnemyName() const { return mUniqueEnemyName; }
    // "Any" answers the enemy flag; otherwise the unique name, without case.
    bool IsEnemy(const char* pName) const;
    void GetPlayerPosition(float& sX, float& sY, int& sDepth) const;
    float GetRangeToPlayer() const;
    bool IsPlayerInSightCone();
    TwoDimensionReal GetFollowPosition(const char* pName);
    void SetLeashingPoint(float pX, float pY);
    float GetLeashX() const { return mLeashX; }
    float GetLeashY() const { return mLeashY; }
    void SetWorldStopIgnoreFlag(bool pFlag) { mIgnoreWorldStop = pFlag; }
    void SetToughness(int pToughness) { mToughness = pToughness; }
    int GetToughness() const { return mToughness; }
    void SetFast(bool pFlag) { mIsFast = pFlag; }
    void SetRelentless(bool pFlag) { mIsRelentless = pFlag; }
    void SetNeverPauses(bool pFlag) { mNeverPauses = pFlag; }
    void SetFollowTarget(const char* pName);
    const char* GetFollowTarget() const { return mFollowTarget; }
    void AddCombatEnemy(const char* pName);
    BirchLinkedList* GetCombatEnemyList() const { return mCombatEnemyList; }
    void SetDefeatScene(const char* pName);
    const char* GetDefeatScene() const { return mDefeatScene; }
    void AddIgnoreString(const char* pName);
    void PulseIgnore(const char* pName);
    bool IsIgnoringPlayer() const { return mIgnoringPlayer; }
    void ComputeReinforcement();
    void AppendEnemiesToCombat();
    // Whether a script has named the enemy-party folder: the "Unset" the statics start
    // with means none, so touching an enemy opens no combat before "Enemy Path" is set.
    static bool IsEnemyPathSet();
    bool HandleEnemyActivation(int pX, int pY);
    void UpdateEnemyMode();
    void RenderVisibilityCone(bool pFlag, float pValue);
    // Where each ray of the drawn sight cone ends, clipped by the level, in drawing order.
    struct SightRayEnd
    {
        float mX = 0.0f;
        float mY = 0.0f;
    };
    std::vector<SightRayEnd> ComputeViewConeEnds(AdventureLevel* pLevel) const;
    int GetEnemyState() const { return mEnemyState; }
    void SetEnemyState(int pState) { mEnemyState = pState; }
    int GetStateTimer() const { return mStateTimer; }
    void SetStateTimer(int pTicks) { mStateTimer = pTicks; }
    int GetSpotMeter() const { return mSpotMeter; }
    void SetSpotMeter(int pValue) { mSpotMeter = pValue; }
    int GetSpotMeterMax() const { return mSpotMeterMax; }
    int GetUnseenTicks() const { return mUnseenTicks; }
    void SetViewDistance(float pDistance) { mViewDistance = pDistance; }
    float GetViewConeWidth() const { return mViewConeWidth; }
    void SetViewAngle(float pAngle) { mViewAngle = pAngle; }
    int GetPreviousFacing() const { return mPreviousFacing; }
    int GetReinforcementTurns() const { return mReinforcementTurns; }
    int GetAlertBlinkTimer() const { return mAlertBlinkTimer; }
    int GetPatrolNodeCount() const { return mPatrolNodeCount; }
    int GetPatrolIndex() const { return mPatrolIndex; }
    const char* GetPatrolNodeName(int pSlot) const;
    bool IsPatrolling() const { return mIsPatrolling; }
    BirchLinkedList* GetChaseTrail() const { return mChaseTrail; }
    // --- End of field enemies ---------------------------------------------------------------

    // --- Images ---------------------------------------------------------------------
    void SetMoveImage(int pFacing, int pFrame, const char* pPath);
    void SetRunImage(int pFacing, int pFrame, const char* pPath);
    BirchBitmap* GetMoveImage(int pFacing, int pFrame) const;
    BirchBitmap* GetRunImage(int pFacing, int pFrame) const;
    void SetShadow(const char* pPath);
    BirchBitmap* GetShadowImage() const { return rShadowImage; }
    bool StoresImagePaths() const { return mStoresImagePaths; }
    const TA_Image_Resolve_Pack* GetImagePathRecord() const { return mImagePaths; }
    void ReresolveLocalImages();
    static void ReresolveAllImages();
    // Walk and run images from the sprite naming scheme "Root/Images/Sprites/<name>/...".
    void BuildGraphicsFromName(const char* pName, bool pEightDirections, bool pTwoDirections);
    // The image to show now, or null.
    BirchBitmap* ResolveFrame() const;
    // ---- Drawing (TilemapActorRender.cpp) ----
    // Draws only inside the level's entity pass that matches the actor's own setting.
    void Render() override;
    // The reinforcement and preemptive-strike texts over the sprite.
    void RenderUI();
    // The south-west walk frame the map screen shows at that tick.
    BirchBitmap* GetMapImage(int pTick) const;
    // Depth of the sprite: the override when set, else by its foot line and layer.
    float ComputeRenderDepth() const;
    // The spot ring's colour at a fill ratio: black to yellow below half, then to red.
    static KestrelColor ComputeSpotRingColor(float pRatio);
    // The scale of the pulse texts after that many pulse ticks: grows to 1.25, settles at 1.
    static float ComputePulseTextScale(int pPulseTicks);
    void SetReinforcementTurns(int pTurns) { mReinforcementTurns = pTurns; }
    void SetAlertBlinkTimer(int pTicks) { mAlertBlinkTimer = pTicks; }
    void SetPulseTicks(int pTicks) { mPulseTicks = pTicks; }
    // ---- End of drawing ----

    // --- Special frames and the white flash ---------------------------------------------
    void AddSpecialFrame(const char* pName, const char* pPath);
    // Null or "NULL" ends any special frame.
    void ActivateSpecialFrame(const char* pName);
    bool IsSpecialFrameActive() const { return mIsSpecialFrameActive; }
    BirchBitmap* GetSpecialFrame() const { return rSpecialFrameImage; }
    int GetSpecialFramesTotal() const;
    void WipeSpecialFrames();
    void SetReserveFrame(const char* pName);
    const char* GetReserveFrame() const { return mReserveFrame; }
    void ActivateFlashwhite();
    bool IsFlashingWhite() const { return mIsFlashing; }
    int GetFlashTimer() const { return mFlashTimer; }
    // The flash's white strength for a flash timer value: eases in over 60 ticks,
    // holds until 90, eases out over the next 60.
    static float ComputeFlashAlpha(int pTimer);
    void PrintSpecialFrames() const;

    // --- Activation, controls, sounds -----------------------------------------------------
    void ResolveActivationDimensions();
    const TwoDimensionReal& GetActivationDimensions() const { return mActivationArea; }
    bool HandleActivation(int pX, int pY);
    bool HandleAutoActivation(int pX, int pY);
    bool HandlePlayerControls(bool pAllowRunning);
    const char* GetFootstepSFX(bool pHasFollowers);
    ActorNotice* SpawnNotice(const char* pText);

    // --- Movement engine ------------------------------------------------------------------
    bool EmulateMovement(bool pLft, bool pTop, bool pRgt, bool pBot);
    bool HandleMovement(int pStepsX, int pStepsY, bool pIsStraight);
    bool HandleMoveTo(int pX, int pY, float pSpeed);
    bool HandleMoveAmount(float& sX, float& sY);
    bool IsLftClipped();
    bool IsTopClipped();
    bool IsRgtClipped();
    bool IsBotClipped();
    bool IsLftClippedNarrow();
    bool IsTopClippedNarrow();
    bool IsRgtClippedNarrow();
    bool IsBotClippedNarrow();
    bool GetSlideFlag() const { return mSlideFlag; }
    void SetSlideFlag(bool pFlag) { mSlideFlag = pFlag; }

    // Tile steps: 1 north, 2 east, 3 south, 4 west. An accepted step walks one tile
    // by HandleMoveTo over the following updates; 0 means none is in progress.
    bool HandleInstruction(int pInstruction);
    void EnqueueInstruction(int pInstruction, bool pReplace);
    void WipeInstructions();
    bool IsHandlingInstruction() const { return mCurrentInstruction != 0; }
    int GetQueuedInstructionsTotal() const;

    // --- Statics ----------------------------------------------------------------------------
    static bool xShouldStoreImagePaths;
    static char* xEnemyCreationPath;
    static char* xEnemyShadowPath;
    static int xMugPlatina;
    static int xMugExperience;
    static int xMugJobPoints;
    static BirchLinkedList* xMugItemList;
    static bool xIsMugCheck;
    static int xAutofireCooldown;
    static int xMaxFootstepSounds;
    static bool xAllowRender;
    static bool xIsRenderingBeforeTiles;
    static bool xRenderViewcone;
    static BirchBitmap* xrPoofImages[4];
    static bool xHasResolvedPoofImages;
    static float xToughnessLookups[3][4];
    static bool xHasBuiltToughnessLookups;
    static BirchFont* xrReinforcementFont;
    // Frees the owned statics and puts every static back to its start value.
    static void ResetStatics();

    static void HookToLuaState(lua_State* pLuaState);

private:
    // Truncated tile coordinate of a pixel coordinate, safe for any float.
    static int TileOf(float pPixel);
    // Whether any of the probe points one pixel outside an edge is blocked.
    bool ProbeEdge(int pBaseX, int pBaseY, int pStepX, int pStepY, int pFirst, int pLast, bool pNarrow);
    // Whether this enemy, with its body at (x, y), would be drawn on another field enemy
    // that keeps its own place (followers stand by their leader and are left out).
    bool IsOnAnotherFoeAt(float pX, float pY) const;
    bool KeepsItsOwnPlace() const;
    void StepX(int pDirection);
    void StepY(int pDirection);
    // Moves the actor one tick along the accepted tile step; clears it on arrival.
    void UpdateTileStep();

    // The last wide edge test, kept only for the length of one scripted move.
    struct ProbeCache
    {
        bool mIsOn = false;
        int mEdge = -1;
        float mX = 0.0f;
        float mY = 0.0f;
        int mDepth = 0;
        bool mResult = false;
    };
    class ProbeCacheScope
    {
    public:
        explicit ProbeCacheScope(ProbeCache& rCache) : rCache(rCache)
        {
            rCache.mIsOn = true;
            rCache.mEdge = -1;
        }
        ~ProbeCacheScope() { rCache.mIsOn = false; }
        ProbeCacheScope(const ProbeCacheScope&) = delete;
        ProbeCacheScope& operator=(const ProbeCacheScope&) = delete;

    private:
        ProbeCache& rCache;
    };
    ProbeCache mProbeCache;

    int64_t mInstructionStamp = -1;
    // Basic state.
    bool mIsDisabled = false;
    bool mIsDepthPinned = false;
    bool mAutoDespawn = false;
    int mCollisionDepth = 0;
    bool mIgnoreSpecialLights = false;
    bool mIgnoreClipsWhenMoving = false;
    bool mIsPartyEntity = false;
    bool mRendersAfterTiles = false;
    bool mCollisionFlag = false;
    int mFacing = cxFaceSouth;
    float mViewAngle = 90.0f;
    int mTileX = 0;
    int mTileY = 0;
    bool mSlideFlag = false;
    float mWorldX = 0.0f;
    float mWorldY = 0.0f;
    float mRemainderX = 0.0f;
    float mRemainderY = 0.0f;
    // Activation.
    bool mAutofire = false;
    float mAutofireRange = 0.0f;
    int mExtendedActivationDirection = -1;
    char* mActivationScript = nullptr;
    char mGraphicsName[64] = {};
    TwoDimensionReal mActivationArea;
    // Tile steps.
    int mCurrentInstruction = 0;
    BirchLinkedList* mInstructionList = nullptr;
    bool mIsMoving = false;
    bool mIsRunning = false;
    int mWalkTimer = 0;
    int mTileStepDirection = -1;
    int mTileStepTargetX = 0;
    int mTileStepTargetY = 0;
    float mMoveSpeed = 1.25f;
    float mRunSpeed = 1.875f;
    bool mAutoAnimate = false;
    bool mAutoAnimateFast = false;
    bool mOscillate = false;
    int mOscillateTimer = 0;
    int mTicksSinceMoved = 0;
    float mPixelsMovedThisTick = 0.0f;
    int mNegativeMoveTimer = 0;
    // Footsteps.
    bool mNoFootstepSounds = false;
    bool mNextFootIsRight = true;
    int mLastLeftFootstep = -1;
    int mLastRightFootstep = -1;
    char mFootstepName[80] = {};
    // Look-around sequence of one enemy appearance.
    bool mRiftSequence = false;
    int mRiftTimer = 0;
    int mRiftKind = 0;
    // Drawing.
    bool mSpecialIdle = false;
    bool mIsTiny = false;
    float mOffsetX = -8.0f;
    float mOffsetY = -16.0f;
    float mWalkTicksPerFrame = 10.0f;
    float mRunTicksPerFrame = 8.0f;
    float mOverrideDepth = cxNoOverrideDepth;
    bool mNoAutomaticShadow = false;
    BirchBitmap* rMoveImages[cxFacings][cxFrames] = {};
    BirchBitmap* rRunImages[cxFacings][cxFrames] = {};
    BirchBitmap* rShadowImage = nullptr;
    bool mStoresImagePaths = false;
    TA_Image_Resolve_Pack* mImagePaths = nullptr;
    bool mIsClimbing = false;
    bool mIsSpecialFrameActive = false;
    bool mIsFlashing = false;
    int mFlashTimer = 0;
    BirchBitmap* rSpecialFrameImage = nullptr;
    BirchLinkedList* mSpecialFrames = nullptr;
    char* mReserveFrame = nullptr;
    bool mRanThisTick = false;
    bool mIsDying = false;
    int mDeathTimer = 0;
    BirchBitmap* rExclamationImage = nullptr;
    BirchBitmap* rQuestionImage = nullptr;
    // The least of the field-enemy members that the actor's own operations read.
    bool mIsEnemy = false;
    bool mIsWanderMode = false;
    bool mIgnoreWorldStop = false;
    bool mDontReface = false;
    float mViewDistance = 80.0f;
    int mReinforcementTurns = 0;
    int mAlertBlinkTimer = 0;
    bool mHoldingOffAfterRetreat = false;
    int mRetreatHoldTicks = 0;
    // Set while the enemy walks its own rounds: it takes no step onto another enemy.
    bool mKeepingOffFoes = false;
    bool mCollisionFlagBeforeHold = false;
    int mPulseTicks = 0;
    // Field enemies.
    void FreeEnemyMembers();
    // The alert marks and the spot ring, drawn at the sprite's corner.
    void RenderEnemyMarkers(uint32_t pProgram);
    // The spotting check of the idle, look-around and patrol-turn states.
    // pSeen: the sight test already passed in this update, from the same place and view.
    bool PassesSpotCheck(float pRange, bool pOtherDepth, bool pInvisible, bool pSeen);
    void UpdateEnemyIdle(float pRange, bool pOtherDepth, bool pInvisible, bool pSeen);
    void UpdateEnemyChase(float pRange, bool pOtherDepth, bool pInvisible, float pPlayerX, float pPlayerY);
    void UpdateEnemyGiveUp();
    // Counts the hold after a retreat down and ends it once the party is out of reach.
    void UpdateRetreatHold(float pRange);
    void UpdateEnemyPatrolTurn(float pRange, bool pOtherDepth, bool pInvisible, bool pSeen);
    void MakeContact();
    bool mIsBagRefill = false;
    char* mUniqueEnemyName = nullptr;
    char* mDefeatScene = nullptr;
    BirchLinkedList* mCombatEnemyList = nullptr;
    bool mNoBattleReinforce = false;
    bool mNoBattleScene = false;
    float mViewConeWidth = 120.0f;
    int mUnseenTicks = 0;
    int mSpotMeter = 0;
    int mSpotMeterMax = 45;
    bool mIsFast = false;
    bool mIsRelentless = false;
    bool mNeverPauses = false;
    int mToughness = 0;
    int mPreviousFacing = 0;
    char* mFollowTarget = nullptr;
    BirchLinkedList* mFollowers = nullptr;
    BirchLinkedList* mChaseTrail = nullptr;
    bool mIsPatrolling = false;
    int mPatrolPauseCountdown = 0;
    int mPatrolNodeCount = 0;
    int mPatrolIndex = 0;
    char** mPatrolNodes = nullptr;
    bool mIgnoringPlayer = false;
    BirchLinkedList* mIgnoreList = nullptr;
    bool mNewWanderPoint = true;
    float mWanderX = 0.0f;
    float mWanderY = 0.0f;
    float mLeashX = 0.0f;
    float mLeashY = 0.0f;
    int mEnemyState = 0;
    int mStateTimer = 0;
    int mStateDuration = 1;
};
