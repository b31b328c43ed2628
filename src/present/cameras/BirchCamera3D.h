// The camera of the first-person view: a position and three rotation angles in
// degrees that the level sets, and a free-fly mode in which, while "CameraUnlock"
// is held, the mouse turns the camera and the movement controls fly it.
#pragma once
#include "present/cameras/BirchCamera2D.h"

class BirchCamera3D : public BirchCamera2D
{
public:
    BirchCamera3D();
    ~BirchCamera3D() override = default;

    bool Is2DCamera() override { return false; }
    bool Is3DCamera() override { return true; }
    void PositionInWorld() override;
    void UnpositionInWorld() override;
    // The free-fly step.
    void Update() override;

    void Get3DPosition(float& sX, float& sY, float& sZ) const;
    void Get3DRotation(float& sX, float& sY, float& sZ) const;
    void SetPosition(float pX, float pY, float pZ);
    // The z angle is brought into 0..360; x and y are stored as given.
    void SetRotation(float pX, float pY, float pZ);
    void AttemptMove(bool pUnused, float pDeltaX, float pDeltaY, float pDeltaZ);

    float GetMoveSpeed() const { return mMoveSpeed; }
    bool GetNoclip() const { return mNoclip; }

    // 0..360 as repeated turns would give (360 stays 360); infinite or NaN angles become 0.
    static float NormaliseYaw(float pAngle);

private:
    float mMoveSpeed = 5.0f;
    float mMinSpeed = 2.0f;
    float mMaxSpeed = 10.0f;
    float mUnreadStep = 0.0f;
    float mRotationX = 71.0f;
    float mRotationY = 0.0f;
    float mRotationZ = -271.0f;
    float mSensitivity = 1.0f;
    float mLastMouseX3D = -100.0f;
    float mLastMouseY3D = 0.0f;
    float mUnused = 0.0f;
    bool mNoclip = true;
};
