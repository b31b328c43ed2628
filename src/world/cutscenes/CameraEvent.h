// A cutscene event that moves the adventure level's camera towards an actor or a
// point at a bounded speed.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "world/cutscenes/RootEvent.h"

class CameraEvent : public RootEvent
{
public:
    static constexpr int cxTypeCode = 5003;
    static constexpr int cxFocusNone = 0;
    static constexpr int cxFocusActor = 1;
    static constexpr int cxFocusPoint = 2;

    CameraEvent();

    bool IsOfType(int pCode) override;
    bool IsComplete() override;
    void Update() override;

    int GetFocusMode() const { return mFocusMode; }
    float GetMaxMoveSpeed() const { return mMaxMoveSpeed; }
    // Speeds below 1 become 1.
    void SetMaxMoveSpeed(float pSpeed);
    void SetFocusActorByID(unsigned int pID);
    void SetFocusActorByName(const char* pName);
    void SetFocusPoint(float pX, float pY);
    // Moves the camera one step towards the target; true once it stands there.
    bool MoveCameraTowards(TwoDimensionReal& sCamera, const TwoDimensionReal& pTarget);

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mIsDone = false;
    int mFocusMode = cxFocusNone;
    float mMaxMoveSpeed = 5.0f;
    unsigned int mFocusID = 0;
    float mFocusX = 0.0f;
    float mFocusY = 0.0f;
};
