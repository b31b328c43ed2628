// The 3D camera: its starting numbers, yaw normalisation (also of angles that are
// infinite or not a number) and the free-fly step driven by controls across ticks.
#include "present/cameras/BirchCamera3D.h"

#include "core/base/Global.h"
#include "present/input/ControlManager.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int cxCtrl = 224;     // "CameraUnlock"
constexpr int cxUpArrow = 82;   // "Up"
constexpr int cxLeftArrow = 80; // "Left"

class Camera3DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mControls.SetupControls();
        mControls.RegisterControl("CameraSpeedUp", ControlManager::CreateControlWatchingKeyboard(87, -1));
        mControls.RegisterControl("CameraSpeedDn", ControlManager::CreateControlWatchingKeyboard(86, -1));
        mControls.RegisterControl("ToggleNoclip", ControlManager::CreateControlWatchingKeyboard(17, -1));
        Global::Shared()->gControlManager = &mControls;
    }

    // One tick: the given presses (positive scancodes) and releases (negative), then the camera's step.
    void Tick(std::initializer_list<int> pKeys = {})
    {
        for (const int tKey : pKeys) {
            if (tKey > 0) mControls.InformOfPress(tKey, -2, -2);
            else mControls.InformOfRelease(-tKey, -2, -2);
        }
        mControls.Update(false, false);
        mCamera.Update();
        mControls.PostUpdate();
    }

    void Rotation(float& sX, float& sY, float& sZ) const { mCamera.Get3DRotation(sX, sY, sZ); }

    ktest::ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ControlManager mControls;
    BirchCamera3D mCamera;
};

TEST_F(Camera3DTest, FreshCameraAndTheFirstUnlockedTick)
{
    float tX = 0, tY = 0, tZ = 0;
    mCamera.Get3DPosition(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, -469.0f);
    EXPECT_FLOAT_EQ(tY, -3232.0f);
    EXPECT_FLOAT_EQ(tZ, -122.0f);
    Rotation(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, 71.0f);
    EXPECT_FLOAT_EQ(tY, 0.0f);
    EXPECT_FLOAT_EQ(tZ, -271.0f);
    EXPECT_TRUE(mCamera.Is3DCamera());
    EXPECT_FALSE(mCamera.Is2DCamera());

    Tick();
    Rotation(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tZ, -271.0f) << "locked: nothing happens";

    // The first unlocked tick has no previous mouse position, wherever the mouse is.
    mControls.SetMouseCoordsByCanvas(900, 100, -700);
    Tick({ cxCtrl });
    Rotation(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, 71.0f);
    EXPECT_FLOAT_EQ(tZ, 89.0f);

    // Five pixels down turns the pitch by five; far down it stops at 0.
    mControls.SetMouseCoordsByCanvas(900, 105, -700);
    Tick();
    Rotation(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, 66.0f);
    mControls.SetMouseCoordsByCanvas(900, 400, -700);
    Tick();
    Rotation(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, 0.0f);

    // Two pixels left turns the yaw by two.
    mControls.SetMouseCoordsByCanvas(898, 400, -700);
    Tick();
    Rotation(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tZ, 91.0f);

    // A jump of more than 1000 pixels is dropped with its message.
    mControls.SetMouseCoordsByCanvas(2000, 400, -700);
    ktest::StderrCapture tErrors;
    Tick();
    EXPECT_EQ(tErrors.Stop(), "Xmove was way too high 1102.000000.\n");
    Rotation(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tZ, 91.0f);
}

TEST_F(Camera3DTest, YawIsBroughtIntoOneTurn)
{
    const float cxInfinity = std::numeric_limits<float>::infinity();
    const float cxNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float mIn;
        float mOut;
    };
    const Case cxCases[] = {
        { -30.0f, 330.0f }, { 720.0f, 360.0f }, { 360.0f, 360.0f }, { 0.0f, 0.0f }, { 370.0f, 10.0f },
        { -360.0f, 0.0f },  { cxInfinity, 0.0f }, { -cxInfinity, 0.0f }, { cxNaN, 0.0f },
    };
    for (const Case& rCase : cxCases) {
        mCamera.SetRotation(10.0f, 20.0f, rCase.mIn);
        float tX = 0, tY = 0, tZ = 0;
        Rotation(tX, tY, tZ);
        EXPECT_FLOAT_EQ(tX, 10.0f);
        EXPECT_FLOAT_EQ(tY, 20.0f);
        EXPECT_FLOAT_EQ(tZ, rCase.mOut) << rCase.mIn;
    }
    // Huge finite angles, where adding a turn no longer changes the float, end too.
    mCamera.SetRotation(0.0f, 0.0f, 1.0e30f);
    float tX = 0, tY = 0, tZ = 0;
    Rotation(tX, tY, tZ);
    EXPECT_GE(tZ, 0.0f);
    EXPECT_LE(tZ, 360.0f);
}

TEST_F(Camera3DTest, SpeedLimitsAndNoclip)
{
    for (int i = 0; i < 7; i++) {
        Tick({ 87 });
        Tick({ -87 });
    }
    EXPECT_FLOAT_EQ(mCamera.GetMoveSpeed(), 10.0f);
    for (int i = 0; i < 9; i++) {
        Tick({ 86 });
        Tick({ -86 });
    }
    EXPECT_FLOAT_EQ(mCamera.GetMoveSpeed(), 2.0f);
    EXPECT_TRUE(mCamera.GetNoclip());
    Tick({ 17 });
    EXPECT_FALSE(mCamera.GetNoclip());
}

TEST_F(Camera3DTest, FreeFlyNumbers)
{
    // Level pitch 0: "Up" moves only along z, by the speed.
    mCamera.SetRotation(0.0f, 0.0f, 0.0f);
    Tick({ cxCtrl, cxUpArrow });
    float tX = 0, tY = 0, tZ = 0;
    mCamera.Get3DPosition(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, -469.0f);
    EXPECT_FLOAT_EQ(tY, -3232.0f);
    EXPECT_FLOAT_EQ(tZ, -117.0f);

    // Pitch 90, yaw 0: "Up" flies along y; "Left" adds a sideways step along x.
    mCamera.SetPosition(0.0f, 0.0f, 0.0f);
    mCamera.SetRotation(90.0f, 0.0f, 0.0f);
    Tick({ cxLeftArrow });
    mCamera.Get3DPosition(tX, tY, tZ);
    EXPECT_NEAR(tX, 5.0f, 1e-3);
    EXPECT_NEAR(tY, 5.0f, 1e-3);
    EXPECT_NEAR(tZ, 0.0f, 1e-3);

    // "Up" and "Down" together cancel out.
    mCamera.SetPosition(0.0f, 0.0f, 0.0f);
    Tick({ -cxLeftArrow, 81 });
    mCamera.Get3DPosition(tX, tY, tZ);
    EXPECT_NEAR(tX, 0.0f, 1e-3);
    EXPECT_NEAR(tY, 0.0f, 1e-3);
}

} // namespace
