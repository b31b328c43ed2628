// The level's tick beyond node movement: story pages hold the world, the console
// tab starts its slide, free flight walks, runs and jumps, the quick node lands under
// the view, the self menu is rebuilt, and a dropped look leaves the next step whole.
#include "firstperson/FirstPersonFixture.h"
#include "menus/flex/FlexMenu.h"

#include <cmath>

namespace {

using ktest::NodeSpec;
using ktest::ProbeLevel;

// Each test starts from the same two-node level with the player already placed, then drives it one
// Tick at a time with lists of pressed and held keys.
class LevelTickTest : public ktest::FirstPersonTest
{
protected:
    // Node IDs follow the order in the file, so West is 1 and East is 2, and each exit pairs a
    // facing with the ID it leads to. The player must be in its room before the Tick, which places
    // the view at the player's node.
    ProbeLevel* Build()
    {
        ProbeLevel* rLevel = BuildLevel(NodeFile({
                                            { "West", 0.0f, 0.0f, 48.0f, { { 270.0f, 2 } } },
                                            { "East", 400.0f, 0.0f, 48.0f, { { 90.0f, 1 } } },
                                        }),
                                        { { "West Room", "West" }, { "East Room", "East" } });
        AddActor("Player", rLevel->GetRoomByNodeID(1), true);
        Tick(rLevel);
        return rLevel;
    }
    // The flag is static and the end of a story sets it to false, so each test has to begin by
    // setting it to true.
    ktest::ValueGuard<bool> mControlsOn{Actor::xAreControlsEnabled, true};
};

TEST_F(LevelTickTest, StoryPagesHoldTheWorldUntilTheLastKey)
{
    ProbeLevel* rLevel = Build();
    Run("gPages = 0");
    const std::string tNext = Script("Next.lua", "gPages = gPages + 1\ngArgument = LM_GetScriptArgument(0)\n");
    rLevel->ActivateStoryMode();
    rLevel->WaitOnKeypress(tNext.c_str(), 7);
    rLevel->AppendStoryString(nullptr);
    // Holding Left turns a running level by 0.6 degrees per tick, so a yaw still at exactly 270
    // shows that the story swallowed the key.
    Tick(rLevel, {}, { "Left" });
    EXPECT_FLOAT_EQ(Yaw(), 270.0f) << "the world waits";
    EXPECT_EQ(rLevel->GetStoryTimer(), 16);

    mControls->InformOfPress(4, -2, -2);
    Tick(rLevel);
    EXPECT_EQ(GlobalNumber("gPages"), 1.0);
    EXPECT_EQ(rLevel->GetStoryTimer(), 0);
    // The script is taken off as it runs. It set no new one, so the second key press below finds
    // nothing to run and closes the story.
    EXPECT_EQ(rLevel->GetKeypressScript(), nullptr);
    EXPECT_TRUE(rLevel->IsStoryModeActive());
    mControls->PostUpdate();

    rLevel->ActivateStoryMode();
    EXPECT_EQ(rLevel->GetStoryTimer(), 0) << "activating an active story keeps its page";
    mControls->InformOfPress(4, -2, -2);
    Tick(rLevel);
    EXPECT_FALSE(rLevel->IsStoryModeActive()) << "no script for the next page: the story ends";
    EXPECT_FALSE(Actor::xAreControlsEnabled);
    EXPECT_EQ(GlobalNumber("gPages"), 1.0);
    mControls->PostUpdate();
}

TEST_F(LevelTickTest, TheConsoleTabSlidesThePaneAwayAndBack)
{
    ProbeLevel* rLevel = Build();
    // The tab: right of the skip button's width (0 here), 32 high above the pane's top at 518.
    mControls->SetMouseCoordsByCanvas(10, 510, 0);
    Tick(rLevel, { "MouseLft" });
    EXPECT_EQ(rLevel->GetConsoleSlideStep(), 1);
    // The slide takes 20 ticks; the five extra ones show that the timer stops at its end and the
    // step falls back to 0.
    for (int i = 0; i < 25; i++) Tick(rLevel);
    EXPECT_EQ(rLevel->GetConsoleSlideTimer(), 20);
    EXPECT_EQ(rLevel->GetConsoleSlideStep(), 0);
    Tick(rLevel, { "MouseLft" });
    EXPECT_EQ(rLevel->GetConsoleSlideStep(), 0) << "the tab has moved down with the pane";
    // Sliding by the pane's full height of 250 would put its top at 768 and the tab at 736 to 768,
    // which takes in 760 but no longer 510.
    mControls->SetMouseCoordsByCanvas(10, 760, 0);
    Tick(rLevel, { "MouseLft" });
    EXPECT_EQ(rLevel->GetConsoleSlideStep(), -1);
    for (int i = 0; i < 25; i++) Tick(rLevel);
    EXPECT_EQ(rLevel->GetConsoleSlideTimer(), 0);
}

TEST_F(LevelTickTest, FreeFlightWalksRunsAndJumps)
{
    ProbeLevel* rLevel = Build();
    Tick(rLevel, { "ToggleFreeMovement" });
    ASSERT_TRUE(rLevel->IsFreeMovement());
    SetYaw(0.0f);
    rLevel->SetViewPosition(0.0f, 0.0f, 0.0f);
    const struct
    {
        const char* mKey;
        bool mRun;
        float mDX, mDY;
    } cxCases[] = {
        { "Up", false, 0.0f, -7.5f },  { "Down", false, 0.0f, 7.5f },   { "Left", false, -7.5f, 0.0f },
        { "Right", false, 7.5f, 0.0f }, { "Up", true, 0.0f, -15.0f },
    };
    // The cases run on from one another's position, so each one measures the change over its own
    // tick. Run doubles the step from 7.5 to 15.
    for (const auto& rCase : cxCases) {
        const float tX = rLevel->GetViewX(), tY = rLevel->GetViewY();
        std::vector<const char*> tHeld = { rCase.mKey };
        if (rCase.mRun) tHeld.push_back("Run");
        Tick(rLevel, {}, tHeld);
        EXPECT_NEAR(rLevel->GetViewX() - tX, rCase.mDX, 1e-3f) << rCase.mKey;
        EXPECT_NEAR(rLevel->GetViewY() - tY, rCase.mDY, 1e-3f) << rCase.mKey;
    }
    Tick(rLevel, { "Jump" });
    EXPECT_FLOAT_EQ(rLevel->GetVerticalSpeed(), 7.5f);
    Tick(rLevel);
    EXPECT_FLOAT_EQ(rLevel->GetViewZ(), 7.0f) << "up by 7.5, less the fall step of 0.5";

    const int tNodes = rLevel->GetNodeEditor()->GetNodesTotal();
    Tick(rLevel, { "Quick Node" });
    ASSERT_EQ(rLevel->GetNodeEditor()->GetNodesTotal(), tNodes + 1);
    const ZoneNode* rNew = rLevel->GetNodeEditor()->GetActiveNode();
    EXPECT_FLOAT_EQ(rNew->GetX(), rLevel->GetViewX());
    // Node and view Y have opposite signs. The walks above add up to a view at (0, -15), so the
    // new node lies at (0, 15).
    EXPECT_FLOAT_EQ(rNew->GetY(), -rLevel->GetViewY());

    Tick(rLevel, { "ToggleFreeMovement" });
    EXPECT_FALSE(rLevel->IsFreeMovement());
}

TEST_F(LevelTickTest, EachNewTurnRebuildsTheSelfMenu)
{
    ProbeLevel* rLevel = Build();
    rLevel->HandleNewTurn();
    EXPECT_EQ(rLevel->GetSelfMenu(), nullptr) << "no self-menu script";
    Run("gBuilt = 0");
    rLevel->SetSelfMenuScript(Script("Self.lua", "gBuilt = gBuilt + 1\n").c_str());
    rLevel->HandleNewTurn();
    ASSERT_NE(rLevel->GetSelfMenu(), nullptr);
    Run("VL_RebuildSelfMenu()");
    EXPECT_EQ(GlobalNumber("gBuilt"), 2.0);
}

TEST_F(LevelTickTest, ALookAtAMissingNodeLeavesTheNextStepWhole)
{
    ProbeLevel* rLevel = Build();
    rLevel->SetLookOnly(true);
    // IDs start at 1, so 0 names no node and no movement begins. The look flag must be dropped
    // here too, or it would turn the next real step into a mere look.
    rLevel->StartMovementTo(0);
    EXPECT_EQ(rLevel->GetTargetNodeID(), 0u);
    EXPECT_FALSE(rLevel->IsLookOnly());
    Tick(rLevel, { "Up" });
    // The limit of 200 ticks lets a walk that never ends fail the check below instead of hanging
    // the test.
    for (int i = 0; i < 200 && rLevel->IsMoving(); i++) Tick(rLevel);
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 2u) << "the step walked, not just looked";
}

} // namespace
