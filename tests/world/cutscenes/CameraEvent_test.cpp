// The camera event moves the adventure level's camera at its speed and hands the
// camera back to the actor it reached; script numbers that are not finite are refused.
#include "world/cutscenes/CameraEvent.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"

#include "support/StderrCapture.h"
#include "world/cutscenes/CutsceneFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// An adventure level over a map of the given size in tiles.
class SizedLevel : public AdventureLevel
{
public:
    // Writing the size fields directly gives a level with known bounds and no map data to load. A
    // tile is 16 pixels wide, so 100 tiles make 1600.
    SizedLevel(int pWidth, int pHeight)
    {
        mMapWidth = pWidth;
        mMapHeight = pHeight;
    }
};

class CameraEventTest : public ktest::CutsceneTest
{
protected:
    void SetUp() override
    {
        ktest::CutsceneTest::SetUp();
        // 1600 x 1600 pixels; the view at zoom 3 is 455.33 x 256 pixels.
        mLevel = new SizedLevel(100, 100);
        // The level is given to the map manager, and the test keeps a plain pointer to it that it
        // never deletes.
        mMaps->ReceiveLevel(mLevel);
    }
    // Takes the left-top corner, not the centre. The size is always that of the view at zoom 3, so
    // a later difference in an edge is pure movement.
    void PlaceCamera(float pLeft, float pTop)
    {
        TwoDimensionReal tCamera;
        tCamera.SetWH(pLeft, pTop, 455.33334f, 256.0f);
        mLevel->SetCameraPosition(tCamera);
    }
    AdventureLevel* mLevel = nullptr;
};

TEST_F(CameraEventTest, TheCameraMovesAtItsSpeedAndSnapsWithinIt)
{
    // The focus (300, 256) is the view's centre, so its ideal left is 300 - 227.67 = 72.33 and its
    // ideal top 256 - 128 = 128. The camera starts at top 128, which leaves only horizontal
    // movement to measure.
    const struct
    {
        const char* mSpeed;
        float mLeftAfterOneTick;
        bool mDone;
    } tCases[] = {
        { "0.5", 1.0f, false }, // below 1 becomes 1
        { "3", 3.0f, false },
        { "80", 72.33333f, true }, // the ideal view's left is 72.33 away: within the speed
    };
    for (const auto& rCase : tCases) {
        PlaceCamera(0.0f, 128.0f);
        ASSERT_TRUE(Run(std::string("Cutscene_CreateEvent('Pan', 'Camera') CameraEvent_SetProperty('Max Move Speed', ") +
                        rCase.mSpeed + ") CameraEvent_SetProperty('Focus Position', 300, 256) DL_PopActiveObject()"));
        Tick();
        EXPECT_NEAR(mLevel->GetCameraDimensions().mLft, rCase.mLeftAfterOneTick, 0.001f) << rCase.mSpeed;
        EXPECT_FLOAT_EQ(mLevel->GetCameraDimensions().mTop, 128.0f) << rCase.mSpeed;
        // The right edge must move along with the left one, keeping the width.
        EXPECT_NEAR(mLevel->GetCameraDimensions().mRgt, rCase.mLeftAfterOneTick + 455.33334f, 0.001f) << rCase.mSpeed;
        EXPECT_EQ(mCutscenes->HasAnyEvents(), !rCase.mDone) << rCase.mSpeed;
        // Holds in the finished case too: the end of the pan does not unlock the camera.
        EXPECT_TRUE(mLevel->IsCameraLocked());
        // The first two cases leave their pan unfinished, and it would go on moving the camera
        // during the next case.
        mCutscenes->DropAllEvents();
        mCutscenes->DropListAtEndOfTick();
    }
}

TEST_F(CameraEventTest, NumbersThatAreNotFiniteAreRefused)
{
    // Each case sets one property on a camera event that already has a focus point
    // and a speed of 3; a refused number leaves both as they were.
    const struct
    {
        const char* mProperty;
        // The speed read back after the third property call: 3 if that call was refused or set
        // only the focus, otherwise the new value after clamping.
        float mSpeed;
        bool mRefused;
    } tCases[] = {
        { "'Max Move Speed', 0/0", 3.0f, true },
        { "'Max Move Speed', math.huge", 3.0f, true },
        { "'Max Move Speed', -math.huge", 3.0f, true },
        { "'Max Move Speed', 1e300", 3.4028235e38f, false }, // held inside float's range
        { "'Max Move Speed', -1e300", 1.0f, false },          // below 1 becomes 1
        { "'Focus Position', 0/0, 256", 3.0f, true },
        { "'Focus Position', 300, -math.huge", 3.0f, true },
        { "'Focus Position', 1e300, -1e300", 3.0f, false },
    };
    for (const auto& rCase : tCases) {
        SCOPED_TRACE(rCase.mProperty);
        PlaceCamera(0.0f, 128.0f);
        ktest::StderrCapture tErrors;
        // Unlike the other scripts, this one does not pop the event, so it is still the active
        // object when the test fetches it below. The pop follows before the tick.
        ASSERT_TRUE(Run(std::string("Cutscene_CreateEvent('Pan', 'Camera') CameraEvent_SetProperty('Max Move Speed', 3) "
                                    "CameraEvent_SetProperty('Focus Position', 300, 256) CameraEvent_SetProperty(") +
                        rCase.mProperty + ")"));
        const std::string tText = tErrors.Stop();
        // The cast is unchecked and relies on the script having just created a 'Camera' event; the
        // null check comes before the first use.
        auto* rEvent = static_cast<CameraEvent*>(mLibrary->GetActiveObject());
        ASSERT_NE(rEvent, nullptr);
        EXPECT_FLOAT_EQ(rEvent->GetMaxMoveSpeed(), rCase.mSpeed);
        // Stays at the mode the first 'Focus Position' call set, whether the last call was refused
        // or not.
        EXPECT_EQ(rEvent->GetFocusMode(), 2);
        EXPECT_EQ(tText.find("CameraEvent_SetProperty: Failed, ") != std::string::npos && tText.find("is not a finite number") != std::string::npos,
                  rCase.mRefused)
            << tText;
        ASSERT_TRUE(Run("DL_PopActiveObject()"));
        Tick();
        const TwoDimensionReal& rCamera = mLevel->GetCameraDimensions();
        EXPECT_TRUE(std::isfinite(rCamera.mLft) && std::isfinite(rCamera.mTop)) << "the camera never goes to NaN";
        if (rCase.mRefused) {
            // From left 0 towards 72.33 at speed 3, one tick gives exactly 3. A changed speed or
            // focus would show up here.
            EXPECT_NEAR(rCamera.mLft, 3.0f, 0.001f) << "moved at the speed it had, towards the point it had";
        }
        mCutscenes->DropAllEvents();
        mCutscenes->DropListAtEndOfTick();
    }
}

TEST_F(CameraEventTest, ReachingAnActorHandsItTheCamera)
{
    auto* tHero = new TilemapActor();
    mEntities->RegisterPointer("Hero", tHero, RootObject::DeleteThis);
    // Centred on x 230 the view's left is 230 - 227.67 = 2.33, and on y 128 its top is 0. That is
    // near enough to the start at (0, 0) for the camera to arrive in the first tick.
    tHero->SetPositionByPixel(230.0f, 128.0f);
    PlaceCamera(0.0f, 0.0f);
    // A follow target that is neither the hero's ID nor 0, so both later checks prove that the
    // event wrote the value.
    mLevel->SetCameraFollowTarget(99);
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Pan', 'Camera') CameraEvent_SetProperty('Focus Actor Name', 'Hero') DL_PopActiveObject()"));
    Tick();
    EXPECT_NEAR(mLevel->GetCameraDimensions().mLft, 2.33333f, 0.001f);
    EXPECT_EQ(mLevel->GetCameraFollowTarget(), static_cast<unsigned int>(tHero->GetID()));
    EXPECT_FALSE(mCutscenes->HasAnyEvents());

    // The capture spans the script and the tick, so the message may come from either.
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Pan', 'Camera') CameraEvent_SetProperty('Focus Actor ID', 424242) DL_PopActiveObject()"));
    Tick();
    EXPECT_NE(tCapture.Stop().find("Unable to find actor with ID: 424242"), std::string::npos);
    EXPECT_FALSE(mCutscenes->HasAnyEvents());
    // An unknown actor ends the event and clears the target; the hero from the first half is not
    // kept.
    EXPECT_EQ(mLevel->GetCameraFollowTarget(), 0u);
}

TEST_F(CameraEventTest, TheIdealViewStaysInsideTheMapOrCentresASmallOne)
{
    const struct
    {
        // The centre asked for, then the expected left and top. For 800 the left is 800 - 227.67 =
        // 572.33. For 10 it would be negative and is held at 0. For 1590 it would be 1362.33 and
        // is held at 1600 - 455.33 = 1144.67, where the view's right edge meets the map's.
        float mX, mY;
        float mLeft, mTop;
    } tCases[] = {
        { 800.0f, 800.0f, 572.33333f, 672.0f },   // free
        { 10.0f, 10.0f, 0.0f, 0.0f },             // held at the left-top corner
        { 1590.0f, 1590.0f, 1144.66667f, 1344.0f }, // held at the right-bottom corner
    };
    for (const auto& rCase : tCases) {
        // Asked of the level directly, without an event or a tick, so neither speed nor lock plays
        // a part.
        const TwoDimensionReal tView = mLevel->GetIdealCameraPosition(rCase.mX, rCase.mY);
        EXPECT_NEAR(tView.mLft, rCase.mLeft, 0.001f) << rCase.mX;
        EXPECT_NEAR(tView.mTop, rCase.mTop, 0.001f) << rCase.mY;
        EXPECT_NEAR(tView.GetWidth(), 455.33334f, 0.001f);
        EXPECT_NEAR(tView.GetHeight(), 256.0f, 0.001f);
    }
    // A map of 10 x 5 tiles (160 x 80 pixels) is centred on the canvas.
    SizedLevel tSmall(10, 5);
    // Centring ignores the point asked for: left is (160 - 455.33) / 2 = -147.67 and top is (80 -
    // 256) / 2 = -88. Negative edges are correct here, unlike on a map larger than the view.
    const TwoDimensionReal tView = tSmall.GetIdealCameraPosition(800.0f, 800.0f);
    EXPECT_NEAR(tView.mLft, -147.66667f, 0.001f);
    EXPECT_NEAR(tView.mTop, -88.0f, 0.001f);
}

} // namespace
