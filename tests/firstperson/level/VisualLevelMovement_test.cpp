// Node-to-node movement over ticks: the glide's speed up and slow down, heading
// turns and their lengths, the way round through 360, facing slots, leaning,
// a stunned player, teleports and falling, and the world's turns waiting meanwhile.
#include "firstperson/FirstPersonFixture.h"

#include <cmath>

namespace {

using ktest::NodeSpec;
using ktest::ProbeLevel;

// Builds a small map of six nodes, puts the player in the first room and checks the view tick by
// tick as it turns, glides, leans, jumps or falls. Tests order a move or feed keys to Tick, then
// read position, heading phase and node IDs back from the level. A glide is under way while the
// target node is not 0, and it turns in heading phase 0 before the view shifts; the two helpers
// that run ticks rest on those readings. Build has to come first in a test, since it makes both
// the level and the player.
class NodeMovementTest : public ktest::FirstPersonTest
{
protected:
    // West, Middle, East in a row 400 apart, North above Middle at (400, 400), a
    // high Perch at (800, 0, 148); the middle's arrivals can be sent on.
    ProbeLevel* Build(const std::vector<std::tuple<uint32_t, uint32_t, bool>>& pMiddleTransitions = {})
    {
        // Node IDs count from 1 in list order: West 1, Middle 2, East 3, North 4, Perch 5, Slant
        // 6. The second number of a facing is such an ID, and 0 leads nowhere. Heading 270 looks
        // along +x and 0 along +y. Slant lies 400 from West at heading 350: 400 * sin 10 = 69.46
        // across and 400 * cos 10 = 393.92 up.
        std::vector<NodeSpec> tNodes = {
            { "West", 0.0f, 0.0f, 48.0f, { { 270.0f, 2 }, { 90.0f, 0 } } },
            { "Middle", 400.0f, 0.0f, 48.0f, { { 270.0f, 3 }, { 90.0f, 1 }, { 0.0f, 4 } }, pMiddleTransitions },
            { "East", 800.0f, 0.0f, 48.0f, { { 90.0f, 2 } } },
            { "North", 400.0f, 400.0f, 48.0f, { { 180.0f, 2 } } },
            { "Perch", 800.0f, 0.0f, 148.0f, {} },
            { "Slant", 69.46f, 393.92f, 48.0f, {} },
        };
        ProbeLevel* rLevel = BuildLevel(NodeFile(tNodes), { { "West Room", "West" }, { "Middle Room", "Middle" },
                                                            { "East Room", "East" }, { "North Room", "North" },
                                                            { "Perch Room", "Perch" } });
        mPlayer = AddActor("Player", rLevel->GetRoomByNodeID(1), true);
        // The tests count their ticks from the state this one leaves: node 1, yaw 270.
        Tick(rLevel);
        return rLevel;
    }
    // Ticks until the move ends (at most the limit); the x of the view after each.
    std::vector<float> Glide(ProbeLevel* pLevel, int pLimit = 400)
    {
        std::vector<float> tXs;
        // The limit turns a move that never ends into a failed check instead of a hang.
        for (int i = 0; i < pLimit && pLevel->GetTargetNodeID() != 0; i++) {
            Tick(pLevel);
            tXs.push_back(pLevel->GetViewX());
        }
        return tXs;
    }
    // Ticks spent turning before the view starts to move.
    int TurnTicks(ProbeLevel* pLevel)
    {
        int tTicks = 0;
        // The phase is read before each tick, so a turn done within a single tick counts as 1.
        while (pLevel->GetHeadingPhase() == 0 && pLevel->GetTargetNodeID() != 0 && tTicks < 200) {
            Tick(pLevel);
            tTicks++;
        }
        return tTicks;
    }

    Actor* mPlayer = nullptr;
};

TEST_F(NodeMovementTest, AGlideSpeedsUpBy05PerTickAndSlowsNearTheStop)
{
    ProbeLevel* rLevel = Build();
    rLevel->StartMovementTo(2);
    EXPECT_EQ(Actor::xInstruction, 1) << "the player's actor is sent through connection 0";
    const std::vector<float> tXs = Glide(rLevel);
    ASSERT_GT(tXs.size(), 20u);
    EXPECT_FLOAT_EQ(tXs[0], 0.0f) << "the first tick only snaps the heading";
    // Sample i adds 0.5 * (i + 1), from 1.0 at sample 1 to 7.5 at sample 14, which puts x at 59.5.
    // The next step is 7.5 again, so that is the top speed.
    for (size_t i = 1; i < 15; i++) EXPECT_NEAR(tXs[i] - tXs[i - 1], 0.5f * static_cast<float>(i + 1), 1e-3f) << i;
    EXPECT_NEAR(tXs[15] - tXs[14], 7.5f, 1e-3f);

    size_t tFirstSlow = 0;
    // Zero stands for "not found yet", which is safe to use as a marker because the search starts
    // at 15.
    for (size_t i = 15; i < tXs.size() && !tFirstSlow; i++)
        if (tXs[i] - tXs[i - 1] < 7.5f - 1e-3f) tFirstSlow = i;
    ASSERT_NE(tFirstSlow, 0u);
    // Braking starts on the first tick that finds 160.875 or less to go. From 59.5, 24 full steps
    // reach 239.5 with 160.5 left, while the step before stood at 232 with 168 left.
    EXPECT_LE(400.0f - tXs[tFirstSlow - 1], 160.875f);
    EXPECT_GT(400.0f - tXs[tFirstSlow - 2], 160.875f);
    EXPECT_FLOAT_EQ(tXs.back(), 400.0f);
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 2u);
    // The view arrives heading 270, which is the first facing in Middle's list.
    EXPECT_EQ(rLevel->GetCurrentFacingSlot(), 0);
    int tX = 0, tY = 0, tZ = 0;
    rLevel->GetPlayerWorldPosition(tX, tY, tZ);
    EXPECT_EQ(tX, -400) << "the actor's world position follows the view";
}

TEST_F(NodeMovementTest, ACarriedOnGlideDoesNotSlowAndTurnsAtDoubleRate)
{
    // Arrivals at the middle from the west go on north: a 90-degree turn at full speed.
    ProbeLevel* rLevel = Build({ { 1, 4, false } });
    rLevel->StartMovementTo(2);
    float tLastX = 0.0f;
    for (int i = 0; i < 200 && rLevel->GetCurrentNodeID() == 1; i++) {
        Tick(rLevel);
        // Earlier ticks are still speeding up, and the tick that reaches the middle is left out
        // because its step may end at the node.
        if (i >= 15 && rLevel->GetCurrentNodeID() == 1) {
            EXPECT_NEAR(rLevel->GetViewX() - tLastX, 7.5f, 1e-3f) << "tick " << i;
        }
        tLastX = rLevel->GetViewX();
    }
    ASSERT_EQ(rLevel->GetCurrentNodeID(), 2u);
    EXPECT_EQ(rLevel->GetTargetNodeID(), 4u);
    // Twice the usual 3 degrees per tick: 90 / 6 = 15, eased over 1.5 times as long gives 22.5, so
    // 23 whole ticks.
    EXPECT_EQ(TurnTicks(rLevel), 23);
}

TEST_F(NodeMovementTest, TurnsTakeTheirTicksAndTheShortWayRound)
{
    ProbeLevel* rLevel = Build();
    // From the middle, facing 270, toward north at 360: 90 degrees in 45 ticks.
    rLevel->StartMovementTo(2);
    Glide(rLevel);
    ASSERT_EQ(rLevel->GetCurrentNodeID(), 2u);
    rLevel->StartMovementTo(4);
    // 90 degrees at 3 per tick is 30 ticks, and the easing stretches them to 45.
    EXPECT_EQ(TurnTicks(rLevel), 45);

    // A heading within 5 degrees is taken at once.
    Glide(rLevel);
    ASSERT_EQ(rLevel->GetCurrentNodeID(), 4u);
    // Middle lies at heading 180 from North, so only 3 degrees are missing.
    SetYaw(177.0f);
    rLevel->StartMovementTo(2);
    EXPECT_EQ(TurnTicks(rLevel), 1);
    EXPECT_FLOAT_EQ(Yaw(), 180.0f);
}

TEST_F(NodeMovementTest, From10To350ThroughNorth)
{
    ProbeLevel* rLevel = Build();
    SetYaw(10.0f);
    // No facing of West leads to Slant; the move is ordered by node ID, and its heading comes from
    // the two positions.
    rLevel->StartMovementTo(6);
    int tTicks = 0;
    while (rLevel->GetHeadingPhase() == 0 && tTicks < 100) {
        Tick(rLevel);
        tTicks++;
        const float tYaw = Yaw();
        // The long way round would pass through 180, so a yaw between the two ends on any tick
        // fails.
        EXPECT_TRUE(tYaw <= 10.001f || tYaw >= 349.99f) << "tick " << tTicks << " yaw " << tYaw;
    }
    EXPECT_EQ(tTicks, 10) << "20 degrees at 3 per tick, eased over 1.5 times as long";
    EXPECT_NEAR(Yaw(), 350.0f, 0.01f);
}

TEST_F(NodeMovementTest, ForwardStepsKeepOrDropTheFacingSlot)
{
    // West's slot 0 faces 270. Being 3 or 4 degrees off keeps the slot; 10 degrees off still steps
    // to the middle but leaves the slot at -1.
    const struct
    {
        float mYaw;
        int mSlot;
    } cxCases[] = { { 273.0f, 0 }, { 266.0f, 0 }, { 280.0f, -1 } };
    for (const auto& rCase : cxCases) {
        ProbeLevel* rLevel = Build();
        SetYaw(rCase.mYaw);
        Tick(rLevel, { "Up" });
        EXPECT_EQ(rLevel->GetTargetNodeID(), 2u) << rCase.mYaw;
        EXPECT_EQ(rLevel->GetCurrentFacingSlot(), rCase.mSlot) << rCase.mYaw;
        EXPECT_GE(rLevel->GetAccelerationCounter(), 100) << "a forward step starts at full speed";
        // The next round builds a new level and adds another Player, so this round's entities have
        // to go first.
        mEntities->ClearAll();
    }
}

TEST_F(NodeMovementTest, LeaningTurnsFasterTheLongerTheKeyIsHeld)
{
    ProbeLevel* rLevel = Build();
    const struct
    {
        bool mLeft;
        float mYaw;
    } cxTicks[] = { { true, 270.6f }, { true, 271.8f }, { true, 273.6f }, { false, 274.8f }, { false, 275.4f }, { false, 275.4f } };
    // One level serves all rows, so their order matters. The counter grows by one per held tick
    // and shrinks by one after release, at 0.6 degrees a count: +0.6, +1.2, +1.8, then +1.2, +0.6
    // and 0.
    for (const auto& rTick : cxTicks) {
        Tick(rLevel, {}, rTick.mLeft ? std::vector<const char*>{ "Left" } : std::vector<const char*>{});
        EXPECT_NEAR(Yaw(), rTick.mYaw, 1e-3f);
    }
    // The counter starts from 0 here, so seven ticks would give -7 without the limit of 5.
    for (int i = 0; i < 7; i++) Tick(rLevel, {}, { "Right" });
    EXPECT_EQ(rLevel->GetLeanCounter(), -5);
}

TEST_F(NodeMovementTest, AStunnedPlayerTurnsButDoesNotStep)
{
    ProbeLevel* rLevel = Build();
    mPlayer->SetTurnsToRecover(2);
    Tick(rLevel, { "Up" });
    EXPECT_EQ(rLevel->GetTargetNodeID(), 0u);
    Tick(rLevel, {}, { "Left" });
    EXPECT_NEAR(Yaw(), 270.6f, 1e-3f);
    // The stun must end first, or it alone would explain why the next step fails.
    mPlayer->SetTurnsToRecover(0);

    // A facing that leads nowhere takes no step either.
    SetYaw(90.0f);
    Tick(rLevel, { "Up" });
    EXPECT_EQ(rLevel->GetTargetNodeID(), 0u);
}

TEST_F(NodeMovementTest, ATeleportSlidesFor60TicksThenTheViewFalls)
{
    ProbeLevel* rLevel = Build();
    MoveActor(mPlayer, rLevel->GetRoomByNodeID(5));
    rLevel->FlagTeleportation();
    ASSERT_TRUE(rLevel->IsTeleporting());
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 5u);
    for (int i = 0; i < 30; i++) Tick(rLevel);
    // The node changes at once but the view takes 60 ticks, so after 30 it is halfway: x 400 of
    // 800, z 50 of 100. The view's z is the node's height less 48, so 148 gives 100.
    EXPECT_NEAR(rLevel->GetViewX(), 400.0f, 1e-3f);
    EXPECT_NEAR(rLevel->GetViewZ(), 50.0f, 1e-3f);
    for (int i = 0; i < 30; i++) Tick(rLevel);
    EXPECT_FALSE(rLevel->IsTeleporting());
    EXPECT_FLOAT_EQ(rLevel->GetViewX(), 800.0f);
    EXPECT_FLOAT_EQ(rLevel->GetViewZ(), 100.0f);
    // Off the ledge: 0.5, 1, 1.5 ... per tick at walk speed 7.5.
    const float cxHeights[] = { 99.5f, 98.5f, 97.0f, 95.0f };
    for (float tHeight : cxHeights) {
        Tick(rLevel);
        EXPECT_FLOAT_EQ(rLevel->GetViewZ(), tHeight);
    }

    // Without a first-person room under the player nothing happens.
    MoveActor(mPlayer, nullptr);
    rLevel->FlagTeleportation();
    EXPECT_FALSE(rLevel->IsTeleporting());
}

TEST_F(NodeMovementTest, ATeleportTransitionJumpsAndStepsOn)
{
    ProbeLevel* rLevel = Build({ { 1, 3, true } });
    rLevel->StartMovementTo(2);
    for (int i = 0; i < 200 && rLevel->GetCurrentNodeID() == 1; i++) Tick(rLevel);
    // The loop stops on the first tick that leaves node 1, so seeing 3 here means the view never
    // rested at Middle between ticks.
    EXPECT_EQ(rLevel->GetCurrentNodeID(), 3u) << "the view lands on the far node at once";
    EXPECT_FLOAT_EQ(rLevel->GetViewX(), 800.0f);
    EXPECT_TRUE(rLevel->IsMoving());
    EXPECT_EQ(rLevel->GetHeadingPhase(), 2);
}

TEST_F(NodeMovementTest, TheWorldsTurnWaitsWhileTheViewMoves)
{
    ProbeLevel* rLevel = Build();
    mEntities->SetTurnControlScript(mDir.Write("Turn.lua", "").c_str());
    ktest::ValueGuard<bool> tEnabled{Actor::xAreControlsEnabled, false};
    rLevel->StartMovementTo(2);
    const unsigned int tTurns = mEntities->GetTurnCount();
    // Five ticks bring the view only to x 7 (1 + 1.5 + 2 + 2.5), so the glide is still running at
    // each UpdateTurns.
    for (int i = 0; i < 5; i++) {
        Tick(rLevel);
        mEntities->UpdateTurns();
    }
    EXPECT_EQ(mEntities->GetTurnCount(), tTurns);
    Glide(rLevel);
    EXPECT_FALSE(rLevel->IsMoving()) << "the turn system may go on";
}

} // namespace
