// The 2D camera: pixel-stepped moves against zones, polygons and pushers, the
// Camera_ script functions and the "Cam_MouseMode" console command.
#include "present/cameras/BirchCamera2D.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/console/VirtualConsole.h"
#include "present/cameras/CameraManager.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Exercises the 2D camera on two levels. The plain tests build a camera on the stack, set up
// zones, polygons, pushers or boundaries, move it, and read the resulting box back through this
// helper. The fixture tests put a camera manager into the global slot and reach the active camera
// through Lua calls or a console command. The expected numbers rest on a box of 1366 by 768, so
// its centre lies 683 right of the left edge and 384 below the top. A move is made in single
// pixels and limited by a step budget per call.
ThreeDimensionReal Box(const BirchCamera2D& pCamera)
{
    return pCamera.GetDimensions();
}

// A new camera allows 20 steps per move, but a cleared one allows 7, so a camera after Clear is
// not the same as a fresh one. Code that clears a camera and needs the larger budget has to set it
// again.
TEST(BirchCamera2D, FreshCameraAndItsClear)
{
    BirchCamera2D tCamera;
    const ThreeDimensionReal tBox = Box(tCamera);
    EXPECT_FLOAT_EQ(tBox.mLft, 0.0f);
    EXPECT_FLOAT_EQ(tBox.mRgt, 1366.0f);
    EXPECT_FLOAT_EQ(tBox.mBot, 768.0f);
    EXPECT_FLOAT_EQ(tBox.mXCenter, 683.0f);
    EXPECT_FLOAT_EQ(tBox.mYCenter, 384.0f);
    EXPECT_EQ(tCamera.GetMaxMovesPerTick(), 20);
    EXPECT_TRUE(tCamera.Is2DCamera());
    EXPECT_FALSE(tCamera.Is3DCamera());

    // Each call here changes something a new camera does not have, so that the checks after Clear
    // can tell a reset value from one that was never touched. The locking state is the one that
    // has to come through unchanged.
    tCamera.SetScale(2.0f);
    tCamera.AllocZones(3);
    tCamera.SetZoneMode(true);
    tCamera.AddPusher("P", 1.0f, 1.0f, 0.0f, 0.0f, 5.0f, 5.0f);
    tCamera.OverridePosition(50.0f, 60.0f);
    tCamera.SetLockingState(true);
    tCamera.Clear();
    EXPECT_FLOAT_EQ(tCamera.Get2DScale(), 1.0f);
    EXPECT_EQ(tCamera.GetMaxMovesPerTick(), 7);
    EXPECT_EQ(tCamera.GetZoneCount(), 0u);
    EXPECT_FALSE(tCamera.GetZoneMode());
    EXPECT_EQ(tCamera.GetPusherList()->GetListSize(), 0);
    EXPECT_FLOAT_EQ(Box(tCamera).mLft, 0.0f);
    EXPECT_TRUE(tCamera.GetLockingState()) << "locking survives a clear";

    // Zero and negative budgets are ignored and the last good value stays. With a budget of 0 the
    // camera could not take a single step.
    tCamera.SetMaxMovesPerTick(0);
    EXPECT_EQ(tCamera.GetMaxMovesPerTick(), 7);
    tCamera.SetMaxMovesPerTick(-4);
    EXPECT_EQ(tCamera.GetMaxMovesPerTick(), 7);
}

TEST(BirchCamera2D, MovesAgainstTheStepBudgetZonesAndPolygons)
{
    struct Case
    {
        const char* mName;
        // A plain function pointer, so the lambdas in the table must not capture anything; all
        // they work on is the camera passed in.
        void (*mSetUp)(BirchCamera2D&);
        int mDeltaX, mDeltaY;
        float mLeft, mTop;
    };
    // Both axes have their own share of the budget: a move of 30, -25 ends at 20, -20, not at a
    // total of 20 steps. Expected positions are absolute, so a case that first overrides the
    // position has to count that in.
    const Case cxCases[] = {
        { "free move inside the budget", [](BirchCamera2D&) {}, 10, 0, 10.0f, 0.0f },
        { "the rest of a long move is dropped", [](BirchCamera2D&) {}, 30, -25, 20.0f, -20.0f },
        { "zone mode with no zone array lets everything through",
          [](BirchCamera2D& rCamera) { rCamera.SetZoneMode(true); }, 5, 5, 5.0f, 5.0f },
        { "stops where the box would leave the zone",
          [](BirchCamera2D& rCamera) {
              rCamera.OverridePosition(600.0f, 0.0f);
              // The budget is raised above the 80 steps asked for, so that the zone is what stops
              // the move. The right edge starts at 600 + 1366 = 1966 and may go 34 steps to touch
              // 2000, which leaves the left edge at 634.
              rCamera.SetMaxMovesPerTick(100);
              rCamera.SetZoneMode(true);
              rCamera.AllocZones(1);
              rCamera.SetZone(0, 0, 0, 2000, 1000);
          },
          80, 0, 634.0f, 0.0f },
        { "inactive zones refuse every step",
          [](BirchCamera2D& rCamera) {
              rCamera.SetZoneMode(true);
              rCamera.AllocZones(2);
              rCamera.SetZone(1, 0, 0, 2000, 1000);
              // Zone 1 is large enough to hold the box, so its cleared activity flag is what
              // refuses the steps. Zone 0 is never given an area.
              rCamera.SetZoneActivity(1, false);
          },
          5, 5, 0.0f, 0.0f },
        { "a refused x step does not stop the y steps",
          [](BirchCamera2D& rCamera) {
              rCamera.SetZoneMode(true);
              rCamera.AllocZones(1);
              // The zone is exactly as wide as the box, so the first step to the right already
              // fails. Below the box there are 800 - 768 = 32 free pixels, enough for all ten y
              // steps.
              rCamera.SetZone(0, 0, 0, 1366, 800);
          },
          10, 10, 0.0f, 10.0f },
        { "a polygon holds all four corners of the box",
          [](BirchCamera2D& rCamera) {
              rCamera.SetMaxMovesPerTick(300);
              rCamera.SetPolygonMode(true);
              // The layout is a corner count followed by x, y pairs, so four corners take 1 + 4 *
              // 2 = 9 floats. The block comes from malloc and is not freed here: the camera keeps
              // the pointer it is given, so a stack array would not do.
              float* tPolygon = static_cast<float*>(malloc(sizeof(float) * 9));
              const float cxRect[9] = { 4, 0, 0, 1500, 0, 1500, 800, 0, 800 };
              for (int i = 0; i < 9; i++) tPolygon[i] = cxRect[i];
              // The expected 135 and 33 put the right edge at 1501 and the bottom at 801, one
              // pixel past the rectangle's 1500 and 800. Zones stop the box exactly on the edge,
              // so numbers from a zone case cannot be carried over to a polygon case.
              rCamera.AddPolygon(tPolygon);
          },
          200, 50, 135.0f, 33.0f },
        { "polygon mode with no polygon refuses every step",
          [](BirchCamera2D& rCamera) { rCamera.SetPolygonMode(true); }, 5, 5, 0.0f, 0.0f },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // A new camera for each case keeps zones, modes and budgets from leaking into the next
        // one.
        BirchCamera2D tCamera;
        rCase.mSetUp(tCamera);
        tCamera.Move(rCase.mDeltaX, rCase.mDeltaY);
        const ThreeDimensionReal tBox = Box(tCamera);
        EXPECT_FLOAT_EQ(tBox.mLft, rCase.mLeft);
        EXPECT_FLOAT_EQ(tBox.mTop, rCase.mTop);
        // Left and right must move together: a step that updated one edge only would show up as a
        // changed width.
        EXPECT_FLOAT_EQ(tBox.mRgt - tBox.mLft, 1366.0f);
        EXPECT_FLOAT_EQ(tBox.mXCenter, rCase.mLeft + 683.0f);
    }
}

// Pushers work in two stages: CheckPushersAgainst picks the first one in list order that overlaps
// the box, and the next Move uses it and then forgets it. A target of -1 leaves that axis to the
// asked move.
TEST(BirchCamera2D, PushersPullTheNextMoveOnly)
{
    BirchCamera2D tCamera;
    tCamera.OverridePosition(0.0f, 490.0f);
    tCamera.AddPusher("Far", 10.0f, 10.0f, 5000.0f, 5000.0f, 10.0f, 10.0f);
    tCamera.AddPusher("Down", -1.0f, 500.0f, 0.0f, 0.0f, 100.0f, 600.0f);
    tCamera.AddPusher("Later", 300.0f, -1.0f, 0.0f, 0.0f, 100.0f, 600.0f);
    tCamera.CheckPushersAgainst(Box(tCamera));
    ASSERT_NE(tCamera.GetActivePusher(), nullptr);
    EXPECT_FLOAT_EQ(tCamera.GetActivePusher()->mTargetY, 500.0f) << "the first overlapping pusher";

    // The target is 10 pixels below the top edge, but one move covers only 3 of them: 490 becomes
    // 493.
    tCamera.Move(7, 0);
    EXPECT_FLOAT_EQ(Box(tCamera).mTop, 493.0f) << "pulled down by at most 3";
    EXPECT_FLOAT_EQ(Box(tCamera).mLft, 7.0f) << "x keeps the asked move";
    EXPECT_EQ(tCamera.GetActivePusher(), nullptr);

    // The target of 500 is still not reached, yet the camera stays put. To be pulled further, the
    // pushers must be checked again before the next move.
    tCamera.Move(0, 0);
    EXPECT_FLOAT_EQ(Box(tCamera).mTop, 493.0f);

    // A pusher's x target is not limited.
    BirchCamera2D tSecond;
    tSecond.AddPusher("Right", 15.0f, -1.0f, 0.0f, 0.0f, 10.0f, 10.0f);
    tSecond.CheckPushersAgainst(Box(tSecond));
    tSecond.Move(0, 0);
    EXPECT_FLOAT_EQ(Box(tSecond).mLft, 15.0f);
}

TEST(BirchCamera2D, CentringOverridesAndBoundaries)
{
    // Held at null for the whole test, so a map manager left in the global slot cannot take part
    // in the centring.
    ktest::ValueGuard<MapManager*> tMaps(Global::Shared()->gMapManager, nullptr);
    BirchCamera2D tCamera;
    tCamera.CenterOnPosition(683, 384);
    EXPECT_FLOAT_EQ(Box(tCamera).mLft, 0.0f);
    EXPECT_FLOAT_EQ(Box(tCamera).mTop, 0.0f);
    // The left edge is 693 - 683 = 10 and the top is 380 - 384 = -4. Negative positions are
    // allowed as long as nothing locks the camera to its boundaries.
    tCamera.CenterOnPosition(693, 380);
    EXPECT_FLOAT_EQ(Box(tCamera).mLft, 10.0f);
    EXPECT_FLOAT_EQ(Box(tCamera).mTop, -4.0f);

    // Unlike the pixel steps of a move, an override takes fractions and carries them over to the
    // right edge.
    tCamera.OverridePosition(10.5f, 20.0f);
    ThreeDimensionReal tBox = Box(tCamera);
    EXPECT_FLOAT_EQ(tBox.mLft, 10.5f);
    EXPECT_FLOAT_EQ(tBox.mRgt, 1376.5f);
    EXPECT_FLOAT_EQ(tBox.mTop, 20.0f);
    EXPECT_FLOAT_EQ(tBox.mBot, 788.0f);

    {
        ktest::StderrCapture tErrors;
        tCamera.ForceTo(-30, 40);
        EXPECT_EQ(tErrors.Stop(), "Forced camera to -30 40\n");
    }
    tCamera.SetBoundaries(0, 0, 2000, 1000);
    // Only the axis that is out of range is changed: left goes from -30 to 0, while top 40 lies
    // within the allowed 0 to 1000 - 768 = 232 and stays.
    tCamera.LockToBoundaries();
    tBox = Box(tCamera);
    EXPECT_FLOAT_EQ(tBox.mLft, 0.0f);
    EXPECT_FLOAT_EQ(tBox.mRgt, 1366.0f);
    EXPECT_FLOAT_EQ(tBox.mTop, 40.0f);
    tCamera.OverridePosition(1900.0f, 900.0f);
    tCamera.LockToBoundaries();
    tBox = Box(tCamera);
    // The far side is limited by the box size: 2000 - 1366 = 634 and 1000 - 768 = 232. The centre
    // has to follow, 232 + 384 = 616.
    EXPECT_FLOAT_EQ(tBox.mLft, 634.0f);
    EXPECT_FLOAT_EQ(tBox.mTop, 232.0f);
    EXPECT_FLOAT_EQ(tBox.mYCenter, 616.0f);

    EXPECT_TRUE(tCamera.IsObjectInFrame(2000.0f, 100.0f, 2100.0f, 300.0f)) << "touching the right edge";
    EXPECT_FALSE(tCamera.IsObjectInFrame(2001.0f, 100.0f, 2100.0f, 300.0f));
}

// Switching mouse control on stores the position and locks the camera; switching it off forces the
// camera back and unlocks it. Whatever happened in between, here the jump to 400, 500, is lost.
TEST(BirchCamera2D, MouseControlSavesAndRestoresThePosition)
{
    BirchCamera2D tCamera;
    tCamera.OverridePosition(40.0f, 50.0f);
    tCamera.SetMouseControlFlag(true);
    EXPECT_TRUE(tCamera.GetLockingState());
    tCamera.OverridePosition(400.0f, 500.0f);
    ktest::StderrCapture tErrors;
    tCamera.SetMouseControlFlag(false);
    EXPECT_EQ(tErrors.Stop(), "Forced camera to 40 50\n");
    EXPECT_FLOAT_EQ(Box(tCamera).mLft, 40.0f);
    EXPECT_FALSE(tCamera.GetLockingState());
}

class CameraScriptTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the camera functions are hooked into its Lua state.
        LuaTest::SetUp();
        mCameras = new CameraManager();
        Global::Shared()->gCameraManager = mCameras;
        BirchCamera2D::HookToLuaState(L());
    }
    void TearDown() override
    {
        // The global slot is emptied before the manager is deleted, so it never points at a dead
        // object. The guard puts the earlier value back later, when the fixture itself is
        // destroyed.
        Global::Shared()->gCameraManager = nullptr;
        delete mCameras;
        LuaTest::TearDown();
    }
    // Fetches the camera anew on each call, so the result follows a switch; a pointer kept from an
    // earlier call does not.
    BirchCamera2D* Active() { return CameraManager::FetchActiveCamera2D(); }

    ktest::ValueGuard<CameraManager*> mCamerasGuard{Global::Shared()->gCameraManager};
    CameraManager* mCameras = nullptr;
};

TEST_F(CameraScriptTest, PropertiesActOnTheActiveCamera)
{
    ASSERT_TRUE(Run("Camera_SetProperty('CurrentPos', 10.5, 20)\n"
                    "l, t, r, b = Camera_GetProperty('Dimensions')\n"
                    "Camera_SetProperty('ZonesTotal', 2)\n"
                    "Camera_SetProperty('ZoneData', 1, 0, 0, 3000, 2000)\n"
                    "Camera_SetProperty('ZoneActivity', 0, true)\n"
                    "Camera_SetProperty('PositiveActivity', true)\n"
                    "Camera_SetProperty('PolygonMode', true)\n"
                    "Camera_SetProperty('Rectangle', 100, 50, 300, 200)\n"
                    "Camera_SetProperty('RectangleWH', 0, 0, 10, 10)\n"
                    "Camera_SetProperty('Polygon', 3, 0, 0, 5, 0, 5, 5)\n"
                    "Camera_SetProperty('NewPusher', 'P', 1, 2, 3, 4, 5, 6)\n"
                    "Camera_SetLockingState(true)\n"));
    EXPECT_EQ(GlobalText("l"), "10.5");
    EXPECT_EQ(GlobalText("r"), "1376.5");
    EXPECT_EQ(GlobalText("b"), "788");
    BirchCamera2D* rCamera = Active();
    EXPECT_EQ(rCamera->GetZoneCount(), 2u);
    EXPECT_TRUE(rCamera->GetZone(0)->mIsActive);
    EXPECT_FLOAT_EQ(rCamera->GetZone(1)->mRgt, 3000.0f);
    EXPECT_TRUE(rCamera->GetZoneMode());
    EXPECT_TRUE(rCamera->GetLockingState());
    // Two rectangles and one triangle, in the order of the script. The check is fatal because the
    // lines below read through slots 0 and 2.
    ASSERT_EQ(rCamera->GetPolygonList()->GetListSize(), 3);
    const float* rRect = static_cast<const float*>(rCamera->GetPolygonList()->GetElementBySlot(0));
    // The rectangle's last two numbers are a width and a height: 100 + 300 = 400 and 50 + 200 =
    // 250. It is stored as a four-corner polygon, clockwise on screen from the top left.
    const float cxWant[9] = { 4, 100, 50, 400, 50, 400, 250, 100, 250 };
    for (int i = 0; i < 9; i++) EXPECT_FLOAT_EQ(rRect[i], cxWant[i]) << i;
    const float* rTriangle = static_cast<const float*>(rCamera->GetPolygonList()->GetElementBySlot(2));
    EXPECT_FLOAT_EQ(rTriangle[0], 3.0f);
    EXPECT_FLOAT_EQ(rTriangle[6], 5.0f);
    EXPECT_EQ(rCamera->GetPusherList()->GetListSize(), 1);

    // Only the active 2D camera is touched.
    mCameras->CreateCamera("Map");
    mCameras->SwitchCamera("Map");
    ASSERT_TRUE(Run("Camera_SetProperty('CurrentPos', 1, 2)"));
    EXPECT_FLOAT_EQ(Active()->GetDimensions().mLft, 1.0f);
    EXPECT_FLOAT_EQ(rCamera->GetDimensions().mLft, 10.5f);
}

TEST_F(CameraScriptTest, ErrorsPrintTheirLinesAndChangeNothing)
{
    struct Case
    {
        const char* mCode;
        const char* mMessage;
    };
    // The argument count in a message includes the property name, and names are case-sensitive.
    // Four points need eight coordinates, so seven are refused. For 1073741824 points the doubled
    // count is 2147483648, one more than a 32-bit int can hold, so the check must not wrap around
    // and let the call through.
    const Case cxCases[] = {
        { "Camera_SetProperty()", "Camera_SetProperty:  Failed, invalid argument list\n" },
        { "Camera_SetProperty('Polygon', 2, 0, 0, 1, 1)", "Camera_SetProperty:  Polygon must have at least 3 sides.\n" },
        { "Camera_SetProperty('Polygon', 4, 0, 0, 1, 0, 1, 1, 0)",
          "Camera_SetProperty:  Not enough arguments passed for 4 points.\n" },
        { "Camera_SetProperty('Polygon', 1073741824, 0, 0)",
          "Camera_SetProperty:  Not enough arguments passed for 1073741824 points.\n" },
        { "Camera_SetProperty('currentpos', 1, 2)", "Camera_SetProperty:  Failed to resolve currentpos with 3 args\n" },
        { "Camera_SetProperty('CurrentPos', 1)", "Camera_SetProperty:  Failed to resolve CurrentPos with 2 args\n" },
        { "Camera_GetProperty('dimensions')", "Camera_GetProperty: Error, could not resolve type dimensions\n" },
        { "Camera_CallFunc()", "Camera_CallFunc:  Failed, invalid argument list\n" },
        { "Camera_CallFunc('CenterOnBox', 1, 2, 3)", "Camera_CallFunc:  Failed to resolve CenterOnBox with 4 args\n" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCode);
        ktest::StderrCapture tErrors;
        // A bad call prints its line but raises no Lua error, so the script itself still succeeds.
        ASSERT_TRUE(Run(rCase.mCode));
        EXPECT_EQ(tErrors.Stop(), rCase.mMessage);
        EXPECT_EQ(Active()->GetPolygonList()->GetListSize(), 0);
        EXPECT_FLOAT_EQ(Active()->GetDimensions().mLft, 0.0f);
    }
    ktest::StderrCapture tErrors;
    ASSERT_TRUE(Run("Camera_GetProperty() Camera_SetLockingState()"));
    const std::string tText = tErrors.Stop();
    EXPECT_NE(tText.find("Camera_GetProperty: Failed, invalid argument list"), std::string::npos);
    EXPECT_NE(tText.find("Camera_SetLockingState: Failed, invalid argument list"), std::string::npos);
}

TEST_F(CameraScriptTest, NegativeZoneCountAllocatesNothing)
{
    // Four zones exist beforehand, so the count of 0 shows that a negative total drops the old
    // zones and is not just ignored.
    Active()->AllocZones(4);
    ASSERT_TRUE(Run("Camera_SetProperty('ZonesTotal', -1) Camera_SetProperty('ZoneData', -1, 0, 0, 1, 1)"));
    EXPECT_EQ(Active()->GetZoneCount(), 0u);
    EXPECT_EQ(Active()->GetZone(0), nullptr);
}

TEST_F(CameraScriptTest, CallFunctionsCentre)
{
    ktest::ValueGuard<MapManager*> tMaps(Global::Shared()->gMapManager, nullptr);
    ASSERT_TRUE(Run("Camera_CallFunc('CenterOnTarget', 693, 394)"));
    EXPECT_FLOAT_EQ(Active()->GetDimensions().mLft, 10.0f);
    EXPECT_FLOAT_EQ(Active()->GetDimensions().mTop, 10.0f);
    // Every box form centres on the map origin.
    ASSERT_TRUE(Run("Camera_CallFunc('CenterOnBox', 500, 500, 600, 600, true, false, false)"));
    // The origin would need a left edge of -683, but centring is bound by the step budget: 20
    // steps from 10 end at -10. The box numbers in the call play no part.
    EXPECT_FLOAT_EQ(Active()->GetDimensions().mLft, -10.0f);
    EXPECT_FLOAT_EQ(Active()->GetDimensions().mTop, -10.0f);
    ASSERT_TRUE(Run("Camera_CallFunc('CenterOnPlayer')"));
    EXPECT_FLOAT_EQ(Active()->GetDimensions().mLft, 0.0f);
}

TEST_F(CameraScriptTest, MouseModeConsoleCommand)
{
    // The command echoes its line into the static console: a console of this test's own.
    VirtualConsole tConsole;
    ktest::ValueGuard<VirtualConsole*> tConsoleSlot(VirtualConsole::xStaticConsole, &tConsole);
    Active()->OverridePosition(30.0f, 40.0f);
    BirchCamera2D::Com_Cam_MouseMode("Cam_MouseMode");
    EXPECT_FALSE(Active()->GetMouseControlFlag()) << "no argument, no change";
    BirchCamera2D::Com_Cam_MouseMode("Cam_MouseMode 1");
    EXPECT_TRUE(Active()->GetMouseControlFlag());
    Active()->OverridePosition(300.0f, 400.0f);
    // Catches the line that forcing the camera back to 30, 40 prints.
    ktest::StderrCapture tQuiet;
    BirchCamera2D::Com_Cam_MouseMode("Cam_MouseMode 0");
    EXPECT_FALSE(Active()->GetMouseControlFlag());
    EXPECT_FLOAT_EQ(Active()->GetDimensions().mLft, 30.0f);
    EXPECT_STREQ(tConsole.GetRow(1), "Cam_MouseMode 1");
    // Three commands fill rows 0 to 2, so the call without an argument is echoed as well.
    EXPECT_EQ(tConsole.GetCursorRow(), 3);
}

} // namespace
