// The scrolling camera of 2D drawing: a canvas-sized view box in world pixels,
// moved a pixel at a time within the zones or polygons a script allows, with a
// zoom scale, pushers that pull it toward a point and a debug outline.
#pragma once
#include "core/math/ThreeDimensionReal.h"
#include "core/math/TwoDimensionReal.h"
#include "present/cameras/BirchCamera.h"

class BirchLinkedList;
struct lua_State;

// A rectangle the view box may lie in (or around) while zone mode is on.
struct CameraZonePack
{
    bool mIsActive;
    float mLft;
    float mTop;
    float mRgt;
    float mBot;
};

// An area that, while the view overlaps it, pulls the next move toward a target.
// A target coordinate of -1 leaves that axis alone.
struct CameraPusherPack
{
    float mTargetX;
    float mTargetY;
    ThreeDimensionReal mArea;
};

class BirchCamera2D : public BirchCamera
{
public:
    static constexpr int cxDefaultMaxMoves = 20;
    static constexpr int cxClearedMaxMoves = 7;

    BirchCamera2D();
    ~BirchCamera2D() override;

    bool Is2DCamera() override { return true; }
    void Clear() override;
    void PositionInWorld() override;
    void UnpositionInWorld() override;
    void Update() override {}
    virtual void Render2D();

    // --- State ---
    void ReloadAndReset();
    void SetScale(float pScale) { mScale = pScale; }
    float Get2DScale() const { return mScale; }
    void SetMaxMovesPerTick(int pMoves);
    int GetMaxMovesPerTick() const { return mMaxMovesPerTick; }
    void SetLockingState(bool pFlag) { mIsLocked = pFlag; }
    bool GetLockingState() const { return mIsLocked; }
    void SetBoundaries(const TwoDimensionReal& pBoundaries) { mBoundaries = pBoundaries; }
    void SetBoundaries(int pLft, int pTop, int pRgt, int pBot);
    TwoDimensionReal GetBoundaries() const { return mBoundaries; }
    ThreeDimensionReal GetDimensions() const { return mDimensions; }
    void SetDimensions(int pWidth, int pHeight);
    // Jumps without testing zones or polygons; the size becomes the canvas size.
    void OverrideX(float pX);
    void OverrideY(float pY);
    void OverridePosition(float pX, float pY);
    void ForceTo(int pX, int pY);
    bool IsObjectInFrame(const ThreeDimensionReal& pBox) const;
    bool IsObjectInFrame(float pLft, float pTop, float pRgt, float pBot) const;
    void Translate2D() const;
    void Untranslate2D() const;

    // --- Movement ---
    // At most one pixel per axis per step and the step budget per call; a step
    // that would leave the allowed area is dropped, not retried.
    void Move(int pDeltaX, int pDeltaY);
    void CenterOnPosition(int pX, int pY);
    void CenterOnPlayer();
    void CenterOnBox(int pLft, int pTop, int pRgt, int pBot);
    void CenterOnBox(int pLft, int pTop, int pRgt, int pBot, bool pKeepScale, bool pUnusedA, bool pUnusedB);
    void CenterOnMouse();
    void LockToBoundaries();

    // --- Zones ---
    void SetZoneMode(bool pFlag);
    bool GetZoneMode() const { return mZoneMode; }
    void AllocZones(unsigned int pCount);
    void ReallocZones(int pCount);
    void SetZone(unsigned int pIndex, int pLft, int pTop, int pRgt, int pBot);
    void SetZoneActivity(unsigned int pIndex, bool pFlag);
    unsigned int GetZoneCount() const { return mZoneCount; }
    const CameraZonePack* GetZone(unsigned int pIndex) const { return pIndex < mZoneCount ? &mZones[pIndex] : nullptr; }
    bool IsPositionValid(const ThreeDimensionReal& pBox, int pUnusedA, int pUnusedB) const;

    // --- Polygons: float arrays, the vertex count then x, y pairs ---
    void SetPolygonMode(bool pFlag);
    bool GetPolygonMode() const { return mPolygonMode; }
    // The list takes the array (tracked allocation); nothing for null.
    void AddPolygon(float* pPolygon);
    BirchLinkedList* GetPolygonList() const { return mPolygonList; }
    bool IsPolyPositionValid(const ThreeDimensionReal& pBox) const;

    // --- Pushers ---
    void AddPusher(const char* pName, float pTargetX, float pTargetY, float pX, float pY, float pWidth, float pHeight);
    void ClearPushers();
    void CheckPushersAgainst(const ThreeDimensionReal& pBox);
    const CameraPusherPack* GetActivePusher() const { return rActivePusher; }
    BirchLinkedList* GetPusherList() const { return mPusherList; }

    // --- Mouse control ---
    void SetMouseControlFlag(bool pFlag);
    bool GetMouseControlFlag() const { return mIsMouseControlled; }

    static void RegisterCommands();
    static void Com_Cam_MouseMode(const char* pLine);
    static void HookToLuaState(lua_State* pLuaState);

protected:
    float mScale = 1.0f;
    float mResetValueA = 1.0f;
    float mResetValueB = 10.0f;
    TwoDimensionReal mBoundaries;
    int mMaxMovesPerTick = cxDefaultMaxMoves;
    bool mZoneMode = false;
    unsigned int mZoneCount = 0;
    CameraZonePack* mZones = nullptr;
    bool mPolygonMode = false;
    BirchLinkedList* mPolygonList = nullptr;
    CameraPusherPack* rActivePusher = nullptr;
    BirchLinkedList* mPusherList = nullptr;
    bool mIsLocked = false;
    bool mIsMouseControlled = false;
    bool mSavedZoneMode = false;
    bool mSavedPolygonMode = false;
    float mLastMouseX = -1.0f;
    float mLastMouseY = -1.0f;
    float mSavedX = 0.0f;
    float mSavedY = 0.0f;
    ThreeDimensionReal mDimensions;

private:
    void SetDefaultDimensions();
    bool IsTrialBoxAllowed(const ThreeDimensionReal& pBox) const;
};
