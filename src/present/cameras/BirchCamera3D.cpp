// 3D camera: position, rotation and the free-fly step.
#include "present/cameras/BirchCamera3D.h"

#include "core/base/DebugManager.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <cmath>

namespace {

// Slightly below pi / 180; the free-fly numbers depend on it.
constexpr float cxToRadians = 0.017453f;
// Marks that no earlier mouse position is known. It must equal the header's starting value of
// mLastMouseX3D; the exact comparison works because -100 is stored in a float without rounding.
constexpr float cxNoMouse = -100.0f;

} // namespace

// The centre is what PositionInWorld adds to the scene, so it is the negative of the viewpoint:
// these values place the eye at (469, 3232, 122).
BirchCamera3D::BirchCamera3D()
{
    mDimensions = ThreeDimensionReal();
    mDimensions.mXCenter = -469.0f;
    mDimensions.mYCenter = -3232.0f;
    mDimensions.mZCenter = -122.0f;
}

float BirchCamera3D::NormaliseYaw(float pAngle)
{
    // The fmod of an infinity is NaN, which would pass both loops unchanged and then spoil every
    // later yaw sum.
    if (!std::isfinite(pAngle)) return 0.0f;
    // Far outside one turn, adding or taking 360 no longer changes a float.
    if (pAngle > 3600.0f || pAngle < -3600.0f) pAngle = std::fmod(pAngle, 360.0f);
    while (pAngle < 0.0f) pAngle += 360.0f;
    while (pAngle > 360.0f) pAngle -= 360.0f;
    // For example, -271 becomes 89 and 725 becomes 5.
    return pAngle;
}

void BirchCamera3D::Get3DPosition(float& sX, float& sY, float& sZ) const
{
    sX = mDimensions.mXCenter;
    sY = mDimensions.mYCenter;
    sZ = mDimensions.mZCenter;
}

void BirchCamera3D::Get3DRotation(float& sX, float& sY, float& sZ) const
{
    sX = mRotationX;
    sY = mRotationY;
    sZ = mRotationZ;
}

void BirchCamera3D::SetPosition(float pX, float pY, float pZ)
{
    mDimensions.mXCenter = pX;
    mDimensions.mYCenter = pY;
    mDimensions.mZCenter = pZ;
}

void BirchCamera3D::SetRotation(float pX, float pY, float pZ)
{
    // Not clamped here; the 0 to 180 limit on x is applied by the free-fly step in Update.
    mRotationX = pX;
    mRotationY = pY;
    mRotationZ = NormaliseYaw(pZ);
}

void BirchCamera3D::PositionInWorld()
{
    // OpenGL applies the last call to vertices first: the scene is shifted, then turned about z, y
    // and x. Translating first would turn it about the world origin instead of the eye. The angles
    // stay in degrees here.
    glRotatef(mRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(mRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(mRotationZ, 0.0f, 0.0f, 1.0f);
    glTranslatef(mDimensions.mXCenter, mDimensions.mYCenter, mDimensions.mZCenter);
}

void BirchCamera3D::UnpositionInWorld()
{
    // Undoes PositionInWorld in reverse order. Position and rotation must not change between the
    // two calls, or a remainder stays on the matrix.
    glTranslatef(-mDimensions.mXCenter, -mDimensions.mYCenter, -mDimensions.mZCenter);
    glRotatef(-mRotationZ, 0.0f, 0.0f, 1.0f);
    glRotatef(-mRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(-mRotationX, 1.0f, 0.0f, 0.0f);
}

void BirchCamera3D::AttemptMove(bool, float pDeltaX, float pDeltaY, float pDeltaZ)
{
    if (pDeltaX == 0.0f && pDeltaY == 0.0f && pDeltaZ == 0.0f) return;
    mDimensions.mXCenter += pDeltaX;
    mDimensions.mYCenter += pDeltaY;
    mDimensions.mZCenter += pDeltaZ;
}

void BirchCamera3D::Update()
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;

    // The noclip and speed controls come before the unlock test, so they work without holding
    // CameraUnlock.
    if (rControls->IsFirstPress("ToggleNoclip")) mNoclip = !mNoclip;
    if (rControls->IsFirstPress("CameraSpeedUp")) {
        mMoveSpeed += 1.0f;
        // Speed stays within 2 to 10, so a press at either limit has no effect.
        if (mMoveSpeed >= mMaxSpeed) mMoveSpeed = mMaxSpeed;
    }
    if (rControls->IsFirstPress("CameraSpeedDn")) {
        mMoveSpeed -= 1.0f;
        if (mMoveSpeed <= mMinSpeed) mMoveSpeed = mMinSpeed;
    }
    if (!rControls->IsDown("CameraUnlock")) return;
    // Forgets the old mouse position on a new press, so that travel made while the control was
    // released does not swing the view.
    if (rControls->IsFirstPress("CameraUnlock")) mLastMouseX3D = cxNoMouse;

    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    float tDeltaX = 0.0f;
    float tDeltaY = 0.0f;
    if (mLastMouseX3D != cxNoMouse) {
        tDeltaX = static_cast<float>(tMouseX) - mLastMouseX3D;
        tDeltaY = static_cast<float>(tMouseY) - mLastMouseY3D;
    }
    mLastMouseX3D = static_cast<float>(tMouseX);
    mLastMouseY3D = static_cast<float>(tMouseY);

    // A jump beyond 1000 pixels is dropped, not shortened. The new position is already stored, so
    // the next step measures from there.
    if (tDeltaX > 1000.0f) {
        DebugManager::ForcePrint("Xmove was way too high %f.\n", tDeltaX);
        tDeltaX = 0.0f;
    } else if (tDeltaX < -1000.0f) {
        DebugManager::ForcePrint("Xmove was way too low %f.\n", tDeltaX);
        tDeltaX = 0.0f;
    }

    float tNewX = mDimensions.mXCenter;
    float tNewY = mDimensions.mYCenter;
    float tNewZ = mDimensions.mZCenter;
    mUnreadStep = 0.0f;

    mRotationZ = mRotationZ - tDeltaX * mSensitivity;
    mRotationX = mRotationX - tDeltaY * mSensitivity;
    // Within 0 to 180 the sine of this angle is not negative, so Up cannot reverse its horizontal
    // direction.
    if (mRotationX <= 0.0f) mRotationX = 0.0f;
    if (mRotationX >= 180.0f) mRotationX = 180.0f;

    // At x angle 90, yaw 0 and speed 5 this adds about 5 to y and almost nothing to z; at x angle
    // 0 the whole step goes into z.
    if (rControls->IsDown("Up")) {
        const float tA = -cosf(mRotationY * cxToRadians);
        const float tB = sinf(mRotationX * cxToRadians);
        tNewX = tNewX + tB * sinf(mRotationZ * cxToRadians) * mMoveSpeed;
        tNewY = tNewY + tB * cosf(mRotationZ * cxToRadians) * mMoveSpeed;
        tNewZ = tNewZ - tA * cosf(mRotationX * cxToRadians) * mMoveSpeed;
    }
    if (rControls->IsDown("Down")) {
        // The sine of an angle plus 90 degrees equals its cosine, so tA matches the one for Up and
        // the step is its opposite, apart from rounding.
        const float tA = static_cast<float>(-sin((static_cast<double>(mRotationY) + 90.0) * static_cast<double>(cxToRadians)));
        const float tB = sinf(mRotationX * cxToRadians);
        tNewX = tNewX - tB * sinf(mRotationZ * cxToRadians) * mMoveSpeed;
        tNewY = tNewY - tB * cosf(mRotationZ * cxToRadians) * mMoveSpeed;
        tNewZ = tNewZ + tA * cosf(mRotationX * cxToRadians) * mMoveSpeed;
    }
    if (rControls->IsDown("Left")) {
        // Borrows the yaw, turned a quarter, for a level sideways step, then restores it so the
        // branch for Right starts from the same angle. At yaw 0, Left adds about 5 to x.
        mRotationZ += 90.0f;
        tNewX = tNewX + sinf(mRotationZ * cxToRadians) * mMoveSpeed;
        tNewY = tNewY + cosf(mRotationZ * cxToRadians) * mMoveSpeed;
        mRotationZ -= 90.0f;
    }
    if (rControls->IsDown("Right")) {
        mRotationZ += 90.0f;
        tNewX = tNewX - sinf(mRotationZ * cxToRadians) * mMoveSpeed;
        tNewY = tNewY - cosf(mRotationZ * cxToRadians) * mMoveSpeed;
        mRotationZ -= 90.0f;
    }

    // The branches add up: opposite controls nearly cancel, and Up with Left on level flight
    // covers about 7.07 at speed 5.
    AttemptMove(false, tNewX - mDimensions.mXCenter, tNewY - mDimensions.mYCenter, tNewZ - mDimensions.mZCenter);
    // Wrapped last, because the mouse turn above may have taken the yaw outside 0 to 360.
    mRotationZ = NormaliseYaw(mRotationZ);
}
