// The radar: which floor it shows, clicks mapped through the view's turn, walking
// only one facing step, looking without moving, clicks outside its pane, and
// (drawn) the rooms clipped to the pane.
#include "firstperson/FirstPersonFixture.h"
#include "menus/MenuFixtures.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

namespace {

using ktest::NodeSpec;
using ktest::ProbeLevel;

class RadarTest : public ktest::FirstPersonTest
{
protected:
    // The player at West; Middle and East along +x; Far west, beyond the radar's
    // pane when the view looks along 90.
    ProbeLevel* Build()
    {
        ProbeLevel* rLevel = BuildLevel(NodeFile({
                                            { "West", 0.0f, 0.0f, 48.0f, { { 270.0f, 2 }, { 90.0f, 4 } } },
                                            { "Middle", 400.0f, 0.0f, 48.0f, { { 270.0f, 3 }, { 90.0f, 1 } } },
                                            { "East", 800.0f, 0.0f, 48.0f, { { 90.0f, 2 } } },
                                            { "Far", -1666.67f, 0.0f, 48.0f, { { 270.0f, 1 } } },
                                        }),
                                        { { "West Room", "West" }, { "Middle Room", "Middle" }, { "East Room", "East" },
                                          { "Far Room", "Far" } });
        mPlayer = AddActor("Player", rLevel->GetRoomByNodeID(1), true);
        Tick(rLevel);
        return rLevel;
    }
    bool Click(ProbeLevel* pLevel, const char* pButton, int pX, int pY)
    {
        SetControls({ pButton });
        return pLevel->HandleRadarClick(pX, pY);
    }
    Actor* mPlayer = nullptr;
};

TEST_F(RadarTest, TheFloorFollowsThePlayersHeight)
{
    const struct
    {
        int mHeight;
        int mFloor;
    } cxCases[] = { { 150, 1 }, { 101, 1 }, { 100, 0 }, { 0, 0 }, { -100, 0 }, { -101, -1 } };
    for (const auto& rCase : cxCases) EXPECT_EQ(VisualLevel::GetFloorOfHeight(rCase.mHeight), rCase.mFloor) << rCase.mHeight;
}

TEST_F(RadarTest, ClicksTurnWithTheView)
{
    ProbeLevel* rLevel = Build();
    // The middle room lies 36 pixels from the centre (1241, 643): right of it at yaw 0,
    // below it once the radar has turned by 90.
    SetYaw(0.0f);
    EXPECT_FALSE(Click(rLevel, "MouseLft", 1241, 679));
    EXPECT_EQ(rLevel->GetTargetNodeID(), 0u);

    SetYaw(88.7f);
    EXPECT_TRUE(Click(rLevel, "MouseLft", 1241, 679)) << "the turn is rounded to 90";
    EXPECT_EQ(rLevel->GetTargetNodeID(), 2u);
    EXPECT_TRUE(rLevel->GetRoomByNodeID(2)->IsRadarHighlighted());
    EXPECT_FALSE(rLevel->GetRoomByNodeID(1)->IsRadarHighlighted());
}

TEST_F(RadarTest, OnlyOneStepIsWalkedButAnyRoomCanBeLookedAt)
{
    ProbeLevel* rLevel = Build();
    SetYaw(0.0f);
    // East lies 72 pixels right of the centre, two facing steps away.
    EXPECT_TRUE(Click(rLevel, "MouseLft", 1313, 643));
    EXPECT_EQ(rLevel->GetTargetNodeID(), 0u);

    EXPECT_TRUE(Click(rLevel, "MouseRgt", 1313, 643));
    EXPECT_TRUE(rLevel->IsLookOnly());
    EXPECT_EQ(rLevel->GetTargetNodeID(), 3u);
    for (int i = 0; i < 100 && rLevel->GetTargetNodeID() != 0; i++) Tick(rLevel);
    EXPECT_EQ(rLevel->GetTargetNodeID(), 0u);
    EXPECT_FALSE(rLevel->IsLookOnly());
    EXPECT_FLOAT_EQ(Yaw(), 270.0f) << "turned toward east";
    EXPECT_FLOAT_EQ(rLevel->GetViewX(), 0.0f) << "without moving";
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 1u);
}

TEST_F(RadarTest, AClickOutsideThePaneNeverMovesThePlayer)
{
    ProbeLevel* rLevel = Build();
    SetYaw(90.0f);
    // Above the pane, the point maps onto the far room's square, one facing step away.
    float tMapX = 0.0f, tMapY = 0.0f;
    rLevel->MapMouseToRadar(1241, 493, tMapX, tMapY);
    const VisualRoom* rFar = rLevel->GetRoomByNodeID(4);
    EXPECT_NEAR(tMapX, static_cast<float>(rFar->GetWorldX()) * VisualRoom::xDistanceScale, 10.0f);
    EXPECT_NEAR(tMapY, static_cast<float>(rFar->GetWorldY()) * VisualRoom::xDistanceScale, 10.0f);

    EXPECT_FALSE(Click(rLevel, "MouseLft", 1241, 493));
    EXPECT_EQ(rLevel->GetTargetNodeID(), 0u);
    EXPECT_FALSE(rFar->IsRadarHighlighted());
    // Zoomed out, the same room shows inside the pane, and a click there walks to it.
    MirefellLevel::xMapZoom = 0.7f;
    SetYaw(0.0f);
    EXPECT_TRUE(Click(rLevel, "MouseLft", 1241 - 70, 643));
    EXPECT_EQ(rLevel->GetTargetNodeID(), 4u);
}

TEST_F(RadarTest, TheRadarIsClippedToItsPane)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ProbeLevel* rLevel = Build();
    SetYaw(0.0f);
    ktest::CanvasScope tCanvas;
    glClear(GL_STENCIL_BUFFER_BIT);
    // The pane's left edge comes to x 20 of the test canvas (its inset edge to 24)
    // and its centre to (145, 128); zoomed by 1.21 the far room's square, 121 left
    // of the centre, spans 12 .. 36 across that edge.
    MirefellLevel::xMapZoom = 1.21f;
    glTranslatef(-1096.0f, -515.0f, 0.0f);
    rLevel->RenderWorld();
    glTranslatef(1096.0f, 515.0f, 0.0f);
    const ktest::Readback tPixels;
    for (int x = 13; x < 20; x++) EXPECT_EQ(tPixels.At(x, 128).r, 0) << x << " lies outside the pane";
    EXPECT_GT(tPixels.At(30, 128).r, 100) << "the part inside is drawn";
    // The middle room's square, 30 right of the centre.
    EXPECT_GT(tPixels.At(175, 128).r, 100);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(RadarTest, EachLevelSpreadsItsOwnRooms)
{
    // A first level of rooms 40 node units (12 map units) apart spreads them: a square
    // of 20 and a gap of 4 every 12 map units.
    BuildLevel(NodeFile({ { "Near", 0.0f, 0.0f, 48.0f, { { 270.0f, 2 } } }, { "Next", 40.0f, 0.0f, 48.0f, { { 90.0f, 1 } } } },
                        "Close.dat"),
               { { "Near Room", "Near" }, { "Next Room", "Next" } });
    EXPECT_NEAR(VisualRoom::xDistanceScale, 2.0f, 1e-5f);

    // The next level's rooms stand 400 node units apart: its own scale is the start-up
    // one, so its neighbour lies 36 pixels right of the radar's centre (1241, 643).
    ProbeLevel* rLevel = Build();
    EXPECT_NEAR(VisualRoom::xDistanceScale, 0.2f, 1e-5f);
    SetYaw(0.0f);
    EXPECT_TRUE(Click(rLevel, "MouseLft", 1241 + 36, 643));
    EXPECT_EQ(rLevel->GetTargetNodeID(), 2u);
    for (int i = 0; i < 200 && rLevel->GetTargetNodeID() != 0; i++) Tick(rLevel);
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 2u) << "the click walked to the neighbour";

    // Drawn from the new node: the west room's square 29 left of the pane's centre
    // (145, 128) at zoom 1.21, where the radar shows it.
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MoveActor(mPlayer, rLevel->GetRoomByNodeID(2));
    SetYaw(0.0f);
    ktest::CanvasScope tCanvas;
    glClear(GL_STENCIL_BUFFER_BIT);
    MirefellLevel::xMapZoom = 1.21f;
    glTranslatef(-1096.0f, -515.0f, 0.0f);
    rLevel->RenderWorld();
    glTranslatef(1096.0f, 515.0f, 0.0f);
    const ktest::Readback tPixels;
    EXPECT_GT(tPixels.At(145, 128).r, 100) << "the player's room at the centre";
    EXPECT_GT(tPixels.At(116, 128).r, 100) << "the west room beside it";
}

TEST_F(RadarTest, TheRadarStandsInTheLowerRightPaneOfTheVisibleScreen)
{
    // A window of another shape than the canvas: the visible screen reaches 50 past
    // the canvas at the sides and 98 at the top and bottom, and the pane with it.
    ktest::ValueGuard<float> tOffsetX{DisplayManager::xScaledOffsetX, 50.0f};
    ktest::ValueGuard<float> tOffsetY{DisplayManager::xScaledOffsetY, 98.0f};
    ProbeLevel* rLevel = Build();
    rLevel->SetUIConstants();
    SetYaw(90.0f);
    // The middle room, 36 below the pane's centre, which is now (1291, 741).
    EXPECT_TRUE(Click(rLevel, "MouseLft", 1291, 777));
    EXPECT_EQ(rLevel->GetTargetNodeID(), 2u);

    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    SetYaw(0.0f);
    ktest::CanvasScope tCanvas;
    glClear(GL_STENCIL_BUFFER_BIT);
    // The pane's centre comes to (145, 128) of the test canvas; zoomed by 1.21 the
    // middle room's square lies 30 right of it.
    MirefellLevel::xMapZoom = 1.21f;
    glTranslatef(-1146.0f, -613.0f, 0.0f);
    rLevel->RenderWorld();
    glTranslatef(1146.0f, 613.0f, 0.0f);
    const ktest::Readback tPixels;
    EXPECT_GT(tPixels.At(175, 128).r, 100) << "the middle room, drawn in the moved pane";
    EXPECT_GT(tPixels.At(145, 128).r, 100) << "the player's room at the pane's centre";
}

} // namespace
