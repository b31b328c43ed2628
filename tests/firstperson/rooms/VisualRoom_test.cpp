// First-person rooms: positions and connections from their nodes, trails through
// automatic transitions (also circular ones), path tables over the facings, the
// direction words of movement lines and VR_SetProperty.
#include "firstperson/FirstPersonFixture.h"
#include "roomgraph/rooms/PathInstructions.h"
#include "support/StderrCapture.h"

namespace {

using ktest::NodeSpec;
using ktest::ProbeLevel;

// Builds small levels from node lists written on the spot and checks what the rooms make of them.
// NodeFile writes the nodes, BuildLevel pairs room names with node names, and the tests then ask
// the level for rooms by node ID or by name. Node IDs follow the order of the list from 1, and 0
// stands for no node, so adding or moving a node shifts the IDs in the facings and expectations.
// The property test runs the script calls itself to reach their error messages, and the direction
// word test needs no level.
class VisualRoomTest : public ktest::FirstPersonTest
{
};

TEST_F(VisualRoomTest, RoomsStandOnTheirNodes)
{
    const std::string tNodes = NodeFile({
        { "A", 100.0f, 200.0f, 0.0f, {} },
        { "B", -7.0f, 3.5f, 0.0f, {} },
    });
    // Room "Rb" asks for node "b" while the list says "B", so the lookup must ignore case for the
    // second room to be found under ID 2.
    ProbeLevel* rLevel = BuildLevel(tNodes, { { "Ra", "A" }, { "Rb", "b" } });
    // Expected positions are the node's times 0.3 with y negated: (100, 200) gives (30, -60). For
    // B, -2.1 and -1.05 become -2 and -1, which rounding down to -3 and -2 would fail.
    const struct
    {
        uint32_t mNode;
        int mX, mY;
    } cxCases[] = { { 1, 30, -60 }, { 2, -2, -1 } };
    for (const auto& rCase : cxCases) {
        VisualRoom* rRoom = rLevel->GetRoomByNodeID(rCase.mNode);
        ASSERT_NE(rRoom, nullptr) << rCase.mNode;
        EXPECT_EQ(rRoom->GetWorldX(), rCase.mX);
        EXPECT_EQ(rRoom->GetWorldY(), rCase.mY);
        EXPECT_EQ(rRoom->GetWorldZ(), 0);
    }
}

TEST_F(VisualRoomTest, ConnectionSlotsAreTheFacingsThatLeadAnywhere)
{
    // The hub has an unconnected facing first, then seven leading out.
    std::vector<NodeSpec> tNodes = { { "Hub", 0.0f, 0.0f, 0.0f, { { 0.0f, 0 } } } };
    // The hub is node 1, so spoke i becomes node i + 2 and the facing added with it names that ID.
    // The spokes have no facings, which leaves the hub as the only way to reach them.
    for (uint32_t i = 0; i < 7; i++) {
        tNodes[0].mFacings.push_back({ 10.0f * static_cast<float>(i + 1), i + 2 });
        tNodes.push_back({ "Spoke" + std::to_string(i), 100.0f * static_cast<float>(i + 1), 0.0f, 0.0f, {} });
    }
    std::vector<std::pair<std::string, std::string>> tRooms = { { "Hub Room", "Hub" } };
    for (int i = 0; i < 7; i++) tRooms.push_back({ "Room" + std::to_string(i), "Spoke" + std::to_string(i) });
    ProbeLevel* rLevel = BuildLevel(NodeFile(tNodes), tRooms);

    VisualRoom* rHub = rLevel->GetRoomByNodeID(1);
    // Slot i holds node i + 2 although the hub's facing list starts with a target of 0:
    // unconnected facings use up no slot. Only six slots are read, and the seventh spoke, node 8,
    // shows by its distance of -1 that it got none.
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(rHub->GetConnectionNodeID(i), static_cast<uint32_t>(i + 2)) << i;
        EXPECT_EQ(rHub->GetConnection(i), rLevel->GetRoomByNodeID(static_cast<uint32_t>(i + 2))) << i;
    }
    EXPECT_EQ(rLevel->GetRoomByNodeID(8)->GetDistance(), -1) << "the seventh spoke is not connected";
}

TEST_F(VisualRoomTest, TrailsFollowAutomaticTransitions)
{
    // A faces B, which carries arrivals from A on to C; C and D carry each other in a circle.
    ProbeLevel* rLevel = BuildLevel(NodeFile({
                                        { "A", 0.0f, 0.0f, 0.0f, { { 270.0f, 2 } } },
                                        { "B", 100.0f, 0.0f, 0.0f, { { 270.0f, 3 }, { 90.0f, 1 } }, { { 1, 3, false } } },
                                        { "C", 200.0f, 0.0f, 0.0f, { { 270.0f, 4 }, { 90.0f, 2 } }, { { 4, 4, false } } },
                                        { "D", 300.0f, 0.0f, 0.0f, { { 90.0f, 3 } }, { { 3, 3, false } } },
                                    }),
                                    { { "Ra", "A" }, { "Rc", "C" }, { "Rd", "D" } });
    // B carries arrivals from 1 on to 3, and C carries on only arrivals from 4, so the trail rests
    // at 3.
    EXPECT_EQ(VisualRoom::FollowIDTrail(1, 2, rLevel), 3u);
    EXPECT_EQ(VisualRoom::FollowIDTrail(2, 3, rLevel), 3u) << "C carries on only arrivals from D";
    // A target without a node, like a missing level, ends in 0 instead of an ID.
    EXPECT_EQ(VisualRoom::FollowIDTrail(1, 9, rLevel), 0u);
    EXPECT_EQ(VisualRoom::FollowIDTrail(1, 2, nullptr), 0u);
    // This is the reverse question: which neighbour to head for so that the trail ends at the
    // wanted node. Heading for 2 from A ends at 3, so 2 is the answer for 3.
    EXPECT_EQ(VisualRoom::FindFirstID(1, 3, rLevel), 2u);
    EXPECT_EQ(VisualRoom::FindFirstID(1, 2, rLevel), 0u) << "B is passed through, never reached";
    EXPECT_EQ(VisualRoom::FindFirstID(0, 3, rLevel), 0u);
    // From C toward D, D sends arrivals from C back to C, and C those from D to D:
    // the walk ends after as many steps as there are nodes.
    const uint32_t tEnd = VisualRoom::FollowIDTrail(3, 4, rLevel);
    // The walk swaps between 3 and 4 on each step, so where it stops depends on whether the step
    // limit is odd or even. Either end is accepted; what matters is that the call returns.
    EXPECT_TRUE(tEnd == 3u || tEnd == 4u);

    VisualRoom* rA = rLevel->GetRoomByNodeID(1);
    // A's only facing names node 2, which has no room here. The slot therefore has to hold the
    // room at the end of the trail, and the path to it counts one move, not two.
    EXPECT_EQ(rA->GetConnection(0), rLevel->GetRoomByNodeID(3)) << "the room behind the transition";
    const PathInstructions* rPath = rA->GetPathTo("Rc");
    ASSERT_NE(rPath, nullptr);
    EXPECT_EQ(rPath->mLength, 1);
}

TEST_F(VisualRoomTest, PathTablesTakeTheShortestWayThroughTheFacings)
{
    // A square A-B-C-D with a shortcut A-C: A reaches C in one step, D in one.
    ProbeLevel* rLevel = BuildLevel(NodeFile({
                                        { "A", 0.0f, 0.0f, 0.0f, { { 270.0f, 2 }, { 0.0f, 4 }, { 315.0f, 3 } } },
                                        { "B", 100.0f, 0.0f, 0.0f, { { 90.0f, 1 }, { 0.0f, 3 } } },
                                        { "C", 100.0f, -100.0f, 0.0f, { { 180.0f, 2 }, { 90.0f, 4 } } },
                                        { "D", 0.0f, -100.0f, 0.0f, { { 180.0f, 1 } } },
                                    }),
                                    { { "Ra", "A" }, { "Rb", "B" }, { "Rc", "C" }, { "Rd", "D" } });
    const struct
    {
        const char* mFrom;
        const char* mTo;
        int mLength;
        // The connection slot of the first move, not a node ID. A's facings lead to 2, 4 and 3, so
        // going straight to C is slot 2.
        int mFirst;
    } cxCases[] = {
        { "Ra", "Rc", 1, 2 }, { "Ra", "Rd", 1, 1 }, { "Rb", "Rd", 2, 0 }, { "Rd", "Rb", 2, 0 }, { "Rc", "Ra", 2, 0 },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mFrom) + " to " + rCase.mTo);
        const PathInstructions* rPath = rLevel->GetRoom(rCase.mFrom)->GetPathTo(rCase.mTo);
        ASSERT_NE(rPath, nullptr);
        EXPECT_EQ(rPath->mLength, rCase.mLength);
        EXPECT_EQ(rPath->mMoves[0], rCase.mFirst);
    }
}

TEST_F(VisualRoomTest, DirectionWordsComeFromTheNodes)
{
    // Positive y is north and positive x is east. A height difference of 32 beside 100 of y still
    // reads as north. When x and y differ equally, y wins, but at 100 to 99 the larger x gives
    // east.
    const struct
    {
        float mBX, mBY, mBZ;
        const char* mDeparture;
        const char* mArrival;
    } cxCases[] = {
        { 0.0f, 0.0f, -40.0f, "down", "below" },   { 0.0f, 0.0f, 40.0f, "up", "above" },
        { 0.0f, 100.0f, -32.0f, "north", "the north" }, { -100.0f, 0.0f, 0.0f, "west", "the west" },
        { 0.0f, -100.0f, 0.0f, "south", "the south" },  { 100.0f, 0.0f, 0.0f, "east", "the east" },
        { 100.0f, 100.0f, 0.0f, "north", "the north" }, { 100.0f, 99.0f, 0.0f, "east", "the east" },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(std::to_string(rCase.mBX) + ", " + std::to_string(rCase.mBY) + ", " + std::to_string(rCase.mBZ));
        EXPECT_STREQ(VisualRoom::GetDepartureWord(0.0f, 0.0f, 0.0f, rCase.mBX, rCase.mBY, rCase.mBZ), rCase.mDeparture);
        // Both calls take the points in the same order, so the arrival word names the side on
        // which the second point lies, seen from the first.
        EXPECT_STREQ(VisualRoom::GetArrivalWord(0.0f, 0.0f, 0.0f, rCase.mBX, rCase.mBY, rCase.mBZ), rCase.mArrival);
    }
}

TEST_F(VisualRoomTest, MovementLinesUseTheWords)
{
    ProbeLevel* rLevel = BuildLevel(NodeFile({
                                        { "A", 0.0f, 0.0f, 0.0f, { { 0.0f, 2 } } },
                                        { "B", 0.0f, 100.0f, 0.0f, { { 180.0f, 1 } } },
                                    }),
                                    { { "Hall", "A" }, { "Porch", "B" } });
    VisualRoom* rHall = rLevel->GetRoomByNodeID(1);
    VisualRoom* rPorch = rLevel->GetRoomByNodeID(2);
    AddActor("Player", rHall, true);
    Actor* rGuard = AddActor("Guard", rHall);
    // The guard is moved before either room is told, and the two responses are then called
    // directly, exit first.
    MoveActor(rGuard, rPorch);
    rHall->RespondToActorExit(rGuard);
    rPorch->RespondToActorEntry(rGuard, rHall);
    const std::vector<std::string> tLines = Console();
    ASSERT_FALSE(tLines.empty());
    EXPECT_NE(std::find(tLines.begin(), tLines.end(), "Guard goes north."), tLines.end());
    EXPECT_EQ(std::find(tLines.begin(), tLines.end(), "Guard arrives from the south."), tLines.end())
        << "arrivals are told only where the player is";
}

TEST_F(VisualRoomTest, PropertiesAndTheirErrors)
{
    const std::string tNodes = NodeFile({ { "A", 100.0f, 200.0f, 0.0f, {} } });
    ktest::StderrCapture tCapture;
    // The first 'Position' comes before a room is added, so the active object has the wrong type.
    // Each room is popped before the next is added, which keeps later properties from landing on
    // the earlier one. Run must still succeed, as the bad calls only log and the script goes on to
    // finish the level.
    ASSERT_TRUE(Run("VL_BeginLevelConstruction()\n"
                    "VL_SetProperty('Node Data Path', '" + tNodes + "')\n"
                    "VL_SetProperty('Load Nodes Now')\n"
                    "VR_SetProperty('Position', 1, 2)\n"
                    "VL_AddRoom('Plain')\n"
                    "VR_SetProperty('position', 3.9, -2.9)\n"
                    "DL_PopActiveEntity()\n"
                    "VL_AddRoom('Lost')\n"
                    "VR_SetProperty('Position Node', 'Nowhere')\n"
                    "VR_SetProperty('Position Node')\n"
                    "VR_SetProperty()\n"
                    "DL_PopActiveEntity()\n"
                    "VL_FinishConstruction()\n"));
    const std::string tLog = tCapture.Stop();
    EXPECT_NE(tLog.find("VR_SetProperty: Failed, rActiveObject was wrong type"), std::string::npos);
    EXPECT_NE(tLog.find("VisualRoom:SetPositionByNode - Error, no node Nowhere."), std::string::npos);
    EXPECT_NE(tLog.find("VR_SetProperty: Failed, cannot resolve Position Node with 1 args"), std::string::npos);
    EXPECT_NE(tLog.find("VR_SetProperty: Failed, invalid argument list"), std::string::npos);
    VisualLevel* rLevel = VisualLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    MirefellRoom* rPlain = rLevel->GetRoom("Plain");
    // Fractions are cut toward zero: 3.9 gives 3 and -2.9 gives -2, where rounding would give 4
    // and -3. The lower-case 'position' is accepted too.
    EXPECT_EQ(rPlain->GetWorldX(), 3);
    EXPECT_EQ(rPlain->GetWorldY(), -2);
    EXPECT_EQ(static_cast<VisualRoom*>(rLevel->GetRoom("Lost"))->GetAssociatedNodeID(), 0u);

    // Outside construction "Position Node" does nothing.
    VisualRoom tLate;
    // "A" is a name from the node file used above, so the 0 does not come from a misspelt node.
    tLate.SetPositionByNode("A");
    EXPECT_EQ(tLate.GetAssociatedNodeID(), 0u);
}

} // namespace
