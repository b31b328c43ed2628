// The camera event moves the adventure level's camera at its speed and hands the
// camera back to the actor it reached.
#include "world/cutscenes/CameraEvent.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"

#include "support/StderrCapture.h"
#include "world/cutscenes/CutsceneFixture.h"

#include <gtest/gtest.h>

namespace {

class CameraEventTest : public ktest::CutsceneTest
{
protected:
    void SetUp() override
    {
        ktest::CutsceneTest::SetUp();
        mLevel = new AdventureLevel();
        mMaps->ReceiveLevel(mLevel);
        // The ideal view at zoom 3 is 100 x 50 pixels, centred on its point.
        TwoDimensionReal tCamera;
        tCamera.SetWH(0.0f, 0.0f, 100.0f, 50.0f);
        mLevel->SetCameraPosition(tCamera);
    }
    ktest::ValueGuard<int> mWidth{Global::Shared()->gCanvasWidth, 300};
    ktest::ValueGuard<int> mHeight{Global::Shared()->gCanvasHeight, 150};
    AdventureLevel* mLevel = nullptr;
};

TEST_F(CameraEventTest, TheCameraMovesAtItsSpeedAndSnapsWithinIt)
{
    const struct
    {
        const char* mSpeed;
        float mTargetX;
        float mLeftAfterOneTick;
        bool mDone;
    } tCases[] = {
        { "0.5", 60.0f, 1.0f, false }, // below 1 becomes 1
        { "3", 60.0f, 3.0f, false },
        { "20", 60.0f, 10.0f, true },  // the target's left is 10 away: within the speed
    };
    for (const auto& rCase : tCases) {
        TwoDimensionReal tStart;
        tStart.SetWH(0.0f, 0.0f, 100.0f, 50.0f);
        mLevel->SetCameraPosition(tStart);
        ASSERT_TRUE(Run(std::string("Cutscene_CreateEvent('Pan', 'Camera') CameraEvent_SetProperty('Max Move Speed', ") +
                        rCase.mSpeed + ") CameraEvent_SetProperty('Focus Position', " + std::to_string(rCase.mTargetX) +
                        ", 25) DL_PopActiveObject()"));
        Tick();
        EXPECT_FLOAT_EQ(mLevel->GetCameraDimensions().mLft, rCase.mLeftAfterOneTick) << rCase.mSpeed;
        EXPECT_FLOAT_EQ(mLevel->GetCameraDimensions().mTop, 0.0f) << rCase.mSpeed;
        EXPECT_FLOAT_EQ(mLevel->GetCameraDimensions().mRgt, rCase.mLeftAfterOneTick + 100.0f) << rCase.mSpeed;
        EXPECT_EQ(mCutscenes->HasAnyEvents(), !rCase.mDone) << rCase.mSpeed;
        EXPECT_TRUE(mLevel->IsCameraLocked());
        mCutscenes->DropAllEvents();
        mCutscenes->DropListAtEndOfTick();
    }
}

TEST_F(CameraEventTest, ReachingAnActorHandsItTheCamera)
{
    auto* tHero = new TilemapActor();
    mEntities->RegisterPointer("Hero", tHero, RootObject::DeleteThis);
    tHero->SetPositionByPixel(52.0f, 25.0f);
    mLevel->SetCameraFollowTarget(99);
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Pan', 'Camera') CameraEvent_SetProperty('Focus Actor Name', 'Hero') DL_PopActiveObject()"));
    Tick();
    EXPECT_FLOAT_EQ(mLevel->GetCameraDimensions().mLft, 2.0f);
    EXPECT_EQ(mLevel->GetCameraFollowTarget(), static_cast<unsigned int>(tHero->GetID()));
    EXPECT_FALSE(mCutscenes->HasAnyEvents());

    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Pan', 'Camera') CameraEvent_SetProperty('Focus Actor ID', 424242) DL_PopActiveObject()"));
    Tick();
    EXPECT_NE(tCapture.Stop().find("Unable to find actor with ID: 424242"), std::string::npos);
    EXPECT_FALSE(mCutscenes->HasAnyEvents());
    EXPECT_EQ(mLevel->GetCameraFollowTarget(), 0u);
}

} // namespace
