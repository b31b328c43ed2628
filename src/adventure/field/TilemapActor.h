// The sprite entity of the tile-map levels: party members, characters and field enemies.
// Today it holds its place, facing, frames, timers and the straight-line walk that
// cutscene instructions use; collision and drawing come with the field itself.
#pragma once
#include "world/entities/RootEntity.h"

#include <cstdint>

struct lua_State;

class TilemapActor : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1003;
    static constexpr int cxNameLen = 31;

    TilemapActor();
    ~TilemapActor() override;

    // At most one cutscene instruction per logic tick.
    bool CanHandleInstructions() const;
    void FlagHandledInstruction();

    float GetWorldX() const { return mWorldX; }
    float GetWorldY() const { return mWorldY; }
    void SetPositionByPixel(float pX, float pY);
    // One tick of walking towards the point (speed 0 or less: the actor's own);
    // true once the actor stands there.
    bool HandleMoveTo(int pX, int pY, float pSpeed);
    // One tick of walking by the amounts, which shrink by the distance covered;
    // true only when both were already 0.
    bool HandleMoveAmount(float& sX, float& sY);
    void StopMoving();

    int GetFacing() const { return mFacing; }
    // Codes 0 (up) to 7 (up-left) clockwise; other values are ignored.
    void SetFacing(int pFacing);
    // The facing from the first point towards the second by 45-degree sectors; 0 for equal points.
    static int GetBestFacing(float pX0, float pY0, float pX1, float pY1);

    int GetCollisionDepth() const { return mCollisionDepth; }
    void SetCollisionDepth(int pDepth) { mCollisionDepth = pDepth; }
    float GetOverrideDepth() const { return mOverrideDepth; }
    // -2.0 means no override.
    void SetOverrideDepth(float pDepth);
    float GetMoveSpeed() const { return mMoveSpeed; }
    bool GetCollisionFlag() const { return mCollisionFlag; }
    void SetCollisionFlag(bool pFlag) { mCollisionFlag = pFlag; }
    // Whether the point lies in the collision box, edges included: the first only for
    // actors that block others.
    bool IsPositionClipped(int pX, int pY) const;
    bool IsPositionClippedOverride(int pX, int pY) const;

    int GetMoveTimer() const { return mMoveTimer; }
    void SetMoveTimer(int pTicks) { mMoveTimer = pTicks; }
    bool GetAutoAnimateFastFlag() const { return mAutoAnimateFast; }
    // Also sets the move timer to 0.
    void SetAutoAnimateFastFlag(bool pFlag);
    bool GetAutoDespawn() const { return mAutoDespawn; }
    void SetAutoDespawn(bool pFlag) { mAutoDespawn = pFlag; }
    void SetNegativeMoveTimer(int pTicks) { mMoveTimer = -pTicks; }

    // Null or "NULL" ends any special frame.
    void ActivateSpecialFrame(const char* pName);
    const char* GetSpecialFrame() const { return mSpecialFrame; }
    void SetReserveFrame(const char* pName);
    const char* GetReserveFrame() const { return mReserveFrame; }
    void ActivateFlashwhite() { mIsFlashingWhite = true; }
    bool IsFlashingWhite() const { return mIsFlashingWhite; }

    static void HookToLuaState(lua_State* pLuaState);

    // ---- What the adventure level calls (least forms until the field actor lands) ----
    // Counted down by the adventure level; an autofire activation sets it to 1.
    static int xAutofireCooldown;
    // Reads "Run" and the four direction controls and walks by them; returns whether
    // a direction control is held.
    bool HandlePlayerControls(bool pAllowRunning);
    float GetMovementLastTick() const { return mMovementLastTick; }
    bool IsRunning() const { return mIsRunning; }
    void SetRunning(bool pFlag) { mIsRunning = pFlag; }
    // The footstep cue of this tick, or null.
    const char* GetFootstepSFX(bool pHasFollowers);
    // Whether the actor's autofire takes the point; it runs nothing yet.
    bool HandleAutoActivation(int pX, int pY);
    // Places the actor on a tile: pixel (x * 16 + 4, y * 16 + 8).
    void SetPosition(float pTileX, float pTileY);
    const char* GetActivationScript() const { return mActivationScript; }
    // Null or "Null" clears it.
    void SetActivationScript(const char* pPath);
    float GetAutofireRange() const { return mAutofireRange; }
    void SetAutofire(float pRange);
    void BuildGraphicsFromName(const char* pName, bool pEightDirections, bool pTwoDirections);
    const char* GetGraphicsName() const { return mGraphicsName; }
    void ActivateWanderMode() { mIsWandering = true; }
    bool IsWandering() const { return mIsWandering; }
    // ---- End of level calls ----

private:
    // Steps whole pixels along one axis towards the sign of the wish, carrying the
    // fraction; returns the pixels moved.
    static float StepAxis(float& sRemainder, float pSpeed, float pWish);

    int64_t mInstructionStamp = -1;
    float mWorldX = 0.0f;
    float mWorldY = 0.0f;
    float mRemainderX = 0.0f;
    float mRemainderY = 0.0f;
    float mMoveSpeed = 1.25f;
    int mFacing = 4;
    int mCollisionDepth = 0;
    bool mCollisionFlag = false;
    bool mIgnoresOverrides = false;
    float mOverrideDepth = -2.0f;
    int mMoveTimer = 0;
    bool mAutoAnimateFast = false;
    bool mAutoDespawn = false;
    char mSpecialFrame[cxNameLen + 1] = {0};
    char mReserveFrame[cxNameLen + 1] = {0};
    bool mIsFlashingWhite = false;

    // ---- Level calls' state ----
    float mMovementLastTick = 0.0f;
    bool mIsRunning = false;
    char* mActivationScript = nullptr;
    float mAutofireRange = 0.0f;
    char mGraphicsName[64] = {0};
    bool mIsWandering = false;
};
