// The level camera: the ideal view on narrow and wide maps, the lock and follow
// target, camera zones with the settle counter, and coordinates that must not hang.
#include "adventure/field/AdventureLevel.h"

#include "FieldFixture.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

class CameraTest : public ktest::FieldTest
{
protected:
    void Build(int pTilesWide, int pTilesHigh)
    {
        mLevel = MakeLevel(pTilesWide, pTilesHigh);
        mPlayer = MakeActor("Mei", 100, 100);
        mLevel->SetControlEntityID(static_cast<unsigned int>(mPlayer->GetID()));
    }
    ktest::GridLevel* mLevel = nullptr;
    TilemapActor* mPlayer = nullptr;
};

TEST_F(CameraTest, IdealViewTable)
{
    const struct
    {
        int mWide, mHigh;
        float mX, mY;
        float mLft, mTop;
    } tCases[] = {
        // Narrower than the canvas: centred whatever the player does.
        { 20, 10, 0, 0, -(1366.0f - 960.0f) / 2.0f / 3.0f, -(768.0f - 480.0f) / 2.0f / 3.0f },
        { 20, 10, 300, 150, -(1366.0f - 960.0f) / 2.0f / 3.0f, -(768.0f - 480.0f) / 2.0f / 3.0f },
        // Wide enough: kept inside the map.
        { 29, 64, 0, 0, 0, 0 },
        { 64, 64, 1024, 1024, 1024 - 1366.0f / 3.0f, 1024 - 256 },
        { 64, 64, 500, 400, 500 - 683.0f / 3.0f, 400 - 128 },
        { 29, 64, 464, 0, 464 - 1366.0f / 3.0f, 0 },
    };
    for (const auto& rCase : tCases) {
        Build(rCase.mWide, rCase.mHigh);
        const TwoDimensionReal tView = mLevel->GetIdealCameraPosition(rCase.mX, rCase.mY);
        EXPECT_NEAR(tView.mLft, rCase.mLft, 1e-3f) << rCase.mWide << " at " << rCase.mX;
        EXPECT_NEAR(tView.mTop, rCase.mTop, 1e-3f) << rCase.mHigh << " at " << rCase.mY;
        EXPECT_NEAR(tView.GetWidth(), 1366.0f / 3.0f, 1e-3f);
        EXPECT_NEAR(tView.GetHeight(), 256.0f, 1e-3f);
        mEntities->ClearAll();
    }
}

TEST_F(CameraTest, FollowsThePlayerUnlessLocked)
{
    Build(64, 64);
    mPlayer->SetPositionByPixel(500, 400);
    mLevel->UpdateCameraPosition();
    EXPECT_NEAR(mLevel->GetCameraLft(), 500 - 683.0f / 3.0f, 1e-3f);

    // Locked without a target: stays where it was put while the player walks.
    mLevel->SetCameraLocking(true);
    mLevel->SetCameraPosition(10.0f, 20.0f);
    mPlayer->SetPositionByPixel(700, 700);
    mLevel->UpdateCameraPosition();
    EXPECT_FLOAT_EQ(mLevel->GetCameraLft(), 10.0f);
    EXPECT_FLOAT_EQ(mLevel->GetCameraTop(), 20.0f);

    // Locked on another actor: snaps to it; a gone target leaves the camera alone.
    TilemapActor* tOther = MakeActor("Other", 300, 300);
    mLevel->SetCameraFollowTarget(static_cast<unsigned int>(tOther->GetID()));
    mLevel->UpdateCameraPosition();
    EXPECT_NEAR(mLevel->GetCameraLft(), 300 - 683.0f / 3.0f, 1e-3f);
    mEntities->RemovePointer("Other");
    mLevel->UpdateCameraPosition();
    EXPECT_NEAR(mLevel->GetCameraLft(), 300 - 683.0f / 3.0f, 1e-3f);

    // Unlocking clears the target for good.
    mLevel->SetCameraLocking(false);
    EXPECT_EQ(mLevel->GetCameraFollowTarget(), 0u);
    mLevel->SetCameraLocking(true);
    EXPECT_EQ(mLevel->GetCameraFollowTarget(), 0u);
    mLevel->SetCameraLocking(false);
    mLevel->UpdateCameraPosition();
    EXPECT_NEAR(mLevel->GetCameraLft(), 700 - 683.0f / 3.0f, 1e-3f);

    // No player: nothing changes. A scale of 0 becomes 1.
    mLevel->SetControlEntityID(0);
    mLevel->SetScale(0.0f);
    mLevel->UpdateCameraPosition();
    EXPECT_FLOAT_EQ(mLevel->GetCameraScale(), 1.0f);
    EXPECT_NEAR(mLevel->GetCameraLft(), 700 - 683.0f / 3.0f, 1e-3f);
}

TEST_F(CameraTest, ZonesStopTheWalkAfterTenSettlingUpdates)
{
    Build(128, 32);
    // A zone standing across the map from x 1000 on.
    mLevel->AddCameraZone(1000.0f, 0.0f, 64.0f, 512.0f);
    mPlayer->SetPositionByPixel(900, 200);
    for (int i = 0; i < 10; i++) mLevel->UpdateCameraPosition();
    EXPECT_EQ(mLevel->GetCameraSettleCounter(), 10);
    // The settling snaps even into the zone.
    EXPECT_NEAR(mLevel->GetCameraLft(), 900 - 683.0f / 3.0f, 1e-3f);

    // Walk back out, then jump the player over the zone: the camera stops one step short.
    mPlayer->SetPositionByPixel(400, 200);
    mLevel->UpdateCameraPosition();
    EXPECT_NEAR(mLevel->GetCameraLft(), 900 - 683.0f / 3.0f, 1e-3f) << "inside the zone every step is blocked";

    mLevel->SetCameraPosition(100.0f, 72.0f);
    mLevel->UpdateCameraPosition();
    EXPECT_NEAR(mLevel->GetCameraLft(), 400 - 683.0f / 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mLevel->GetCameraTop(), 72.0f);
    mPlayer->SetPositionByPixel(1500, 200);
    mLevel->UpdateCameraPosition();
    EXPECT_NEAR(mLevel->GetCameraDimensions().mRgt, 999.0f, 1.0f);
    EXPECT_LT(mLevel->GetCameraDimensions().mRgt, 1000.0f);
    EXPECT_EQ(mLevel->GetCameraSettleCounter(), 10);
}

TEST_F(CameraTest, BrokenCoordinatesNeverHangTheWalk)
{
    Build(64, 64);
    mLevel->AddCameraZone(5000.0f, 5000.0f, 16.0f, 16.0f);
    for (int i = 0; i < 10; i++) mLevel->UpdateCameraPosition();
    const float tCases[][2] = { { NAN, 100 }, { 1e30f, 1e30f }, { -1e30f, 100 }, { INFINITY, -INFINITY } };
    for (const auto& rCase : tCases) {
        mLevel->SetCameraPosition(1.0e20f, NAN);
        mPlayer->SetPositionByPixel(rCase[0], rCase[1]);
        mLevel->UpdateCameraPosition();
        mLevel->SetCameraPosition(0.0f, 0.0f);
        mLevel->UpdateCameraPosition();
    }
    SUCCEED();
}

} // namespace
