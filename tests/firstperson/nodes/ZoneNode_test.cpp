// Movement nodes and their store: names and ids of new nodes, angle queries with
// their ties and wrap-around, transitions, deletion, and the limits the node file sets.
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/nodes/ZoneNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZoneNodeTest, NewNodesTakeUniqueNamesAndTheSmallestFreeID)
{
    ZoneEditor tEditor;
    for (int i = 0; i < 3; i++) tEditor.AddNode("New Node");
    ASSERT_EQ(tEditor.GetNodesTotal(), 3);
    const struct
    {
        const char* mName;
        // Ids start at 1. A name already in use gets a counter from 0 behind it, so the second
        // node is "New Node 0" although its id is 2.
        uint32_t mID;
    } cxExpected[] = { { "New Node", 1 }, { "New Node 0", 2 }, { "New Node 1", 3 } };
    for (int i = 0; i < 3; i++) {
        EXPECT_STREQ(tEditor.GetNodeBySlot(i)->GetName(), cxExpected[i].mName);
        EXPECT_EQ(tEditor.GetNodeBySlot(i)->GetNodeID(), cxExpected[i].mID);
    }
    EXPECT_EQ(tEditor.GetActiveNode(), tEditor.GetNodeBySlot(2));

    // Removes slot 1, the node with id 2. The third node moves down, the new one lands in slot 2,
    // and both the id 2 and the name "New Node 0" are free to be taken again.
    tEditor.DeleteNodeI(1);
    tEditor.AddNode("New Node");
    EXPECT_EQ(tEditor.GetNodeBySlot(2)->GetNodeID(), 2u) << "a deleted id is reused";
    EXPECT_STREQ(tEditor.GetNodeBySlot(2)->GetName(), "New Node 0");

    tEditor.AddNode(nullptr);
    EXPECT_EQ(tEditor.GetNodesTotal(), 3);
}

TEST(ZoneNodeTest, LookupsByNameIdAndDistance)
{
    ZoneEditor tEditor;
    tEditor.AddNode("Hall");
    tEditor.SetNodePosition(10.0f, 0.0f, 5.0f);
    tEditor.AddNode("Stair");
    tEditor.SetNodePosition("Stair", -10.0f, 0.0f, 900.0f);
    EXPECT_EQ(tEditor.GetNode("hall"), tEditor.GetNodeBySlot(0)) << "names match without case";
    EXPECT_EQ(tEditor.GetNode(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(tEditor.GetNode(2u), tEditor.GetNodeBySlot(1));
    EXPECT_EQ(tEditor.GetNode(0u), nullptr);
    // Equally near: the earlier node wins; heights do not count.
    EXPECT_EQ(tEditor.GetNodeNearestTo(0.0f, 0.0f), tEditor.GetNodeBySlot(0));
    // Hall is 14 away in x and 3 in y, about 14.3; Stair is 6 and 3 away, about 6.7. Counting
    // Stair's height of 900 would make Hall win.
    EXPECT_EQ(tEditor.GetNodeNearestTo(-4.0f, 3.0f), tEditor.GetNodeBySlot(1));
    // The wrong case matches nothing, and that clears the active node instead of leaving Stair
    // selected.
    tEditor.SetActiveNodeS("hall");
    EXPECT_EQ(tEditor.GetActiveNode(), nullptr) << "the active node is chosen by exact name";
    ZoneEditor tEmpty;
    EXPECT_EQ(tEmpty.GetNodeNearestTo(0.0f, 0.0f), nullptr);
}

TEST(ZoneNodeTest, AngleQueries)
{
    ZoneNode tNode;
    tNode.AddFacing(90.0f, 0.0f, 270.0f);
    tNode.AddFacing(90.0f, 0.0f, 359.8f);
    tNode.AddFacing(90.0f, 0.0f, 5.0f);
    // Two full turns bring -450 to 270, the same yaw as slot 0. The first case below therefore
    // also shows that the lower slot wins an exact match.
    tNode.AddFacing(90.0f, 0.0f, -450.0f);
    EXPECT_FLOAT_EQ(tNode.GetFacing(3)->mYaw, 270.0f) << "yaws are kept in [0, 360)";

    const struct
    {
        float mAngle;
        // Slot numbers, with -1 for no facing. The exact match allows a small difference, as 4.5
        // finds the facing at 5, but does not look across 0: 720 becomes 0 and misses 359.8, which
        // is 0.2 degrees round the circle.
        int mExact;
        int mNearest;
    } cxCases[] = {
        { -90.0f, 0, 0 },  // -90 is 270
        { 0.5f, -1, 1 },   // no wrap for the exact match, 0.7 degrees round for the nearest
        { 4.5f, 2, 2 },
        { 720.0f, -1, 1 },
        { 137.5f, -1, 0 }, // 132.5 from 270 and from 5: the lower slot wins
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mAngle);
        EXPECT_EQ(tNode.GetSlotOfFacing(tNode.GetFacingByAngle(rCase.mAngle)), rCase.mExact);
        EXPECT_EQ(tNode.GetSlotOfFacing(tNode.GetNearestFacingByAngle(rCase.mAngle)), rCase.mNearest);
    }
    ZoneNode tBare;
    EXPECT_EQ(tBare.GetNearestFacingByAngle(0.0f), nullptr);
    // The call has to return at all, and with a real number, since a NaN would not equal itself.
    EXPECT_FLOAT_EQ(ZoneNode::NormaliseAngle(1.0e30f), ZoneNode::NormaliseAngle(1.0e30f)) << "huge angles end";
    // Adding 360 to so small a negative angle rounds to 360.0f, which lies outside [0, 360), so
    // the result has to be 0.
    EXPECT_FLOAT_EQ(ZoneNode::NormaliseAngle(-1.0e-7f), 0.0f);
}

TEST(ZoneNodeTest, TransitionsFollowTheFacings)
{
    ZoneNode tNode;
    tNode.AddFacing(90.0f, 0.0f, 0.0f);
    tNode.SetFacingConnection(0, 7);
    tNode.AddFacing(90.0f, 0.0f, 90.0f);
    tNode.SetFacingConnection(1, 8);
    EXPECT_FALSE(tNode.AddAutoTransition(3, 9)) << "no facing leads to 9";
    // A facing does lead to 7, but 0 is no node's id and cannot be where an arrival comes from.
    EXPECT_FALSE(tNode.AddAutoTransition(0, 7));
    EXPECT_EQ(tNode.GetAutoTransitionsTotal(), 0);
    EXPECT_TRUE(tNode.AddAutoTransition(3, 7));
    EXPECT_TRUE(tNode.AddAutoTransition(4, 8));
    EXPECT_TRUE(tNode.AddAutoTransition(5, 7));
    EXPECT_EQ(tNode.GetAutoTransitionFrom(0), nullptr);
    EXPECT_EQ(tNode.GetAutoTransitionFrom(4)->mToNodeID, 8u);

    // One teleport among three is a mixed state, and a toggle then turns all of them on. When all
    // are on, the next toggle turns all off.
    tNode.GetAutoTransition(1)->mIsTeleport = 1;
    tNode.ToggleTeleportCase();
    for (int i = 0; i < 3; i++) EXPECT_TRUE(tNode.GetAutoTransition(i)->IsTeleport()) << i;
    tNode.ToggleTeleportCase();
    for (int i = 0; i < 3; i++) EXPECT_FALSE(tNode.GetAutoTransition(i)->IsTeleport()) << i;

    // Takes the transitions 3 to 7 and 5 to 7 along and keeps 4 to 8. The facing toward 8 moves
    // down to slot 0.
    tNode.RemoveFacing(0);
    ASSERT_EQ(tNode.GetAutoTransitionsTotal(), 1) << "the transitions toward 7 go with its facing";
    EXPECT_EQ(tNode.GetAutoTransition(0)->mToNodeID, 8u);
    EXPECT_EQ(tNode.GetFacing(0)->mConnectedNodeID, 8u);
}

TEST(ZoneNodeTest, DeletingANodeClearsEveryReferenceToIt)
{
    ZoneEditor tEditor;
    for (int i = 0; i < 3; i++) tEditor.AddNode("N");
    ZoneNode* rA = tEditor.GetNode(1u);
    ZoneNode* rC = tEditor.GetNode(3u);
    rA->AddFacing(90.0f, 0.0f, 0.0f);
    rA->SetFacingConnection(0, 2);
    rA->AddFacing(90.0f, 0.0f, 180.0f);
    rA->SetFacingConnection(1, 3);
    // Both transitions name node 2, one as its target and one as its origin, so both have to go.
    // The second does so although the facing toward 3 stays.
    ASSERT_TRUE(rA->AddAutoTransition(3, 2));
    ASSERT_TRUE(rA->AddAutoTransition(2, 3));
    rC->AddFacing(90.0f, 0.0f, 0.0f);
    rC->SetFacingConnection(0, 1);
    ASSERT_TRUE(rC->AddAutoTransition(2, 1));
    tEditor.SetHighlightedNodeP(tEditor.GetNode(2u));
    tEditor.SetActiveNodeP(tEditor.GetNode(2u));

    // Takes a slot, not an id: slot 1 holds the node with id 2. That node is both active and
    // highlighted, so both selections have to be cleared.
    tEditor.DeleteNodeI(1);
    EXPECT_EQ(tEditor.GetNodesTotal(), 2);
    EXPECT_EQ(rA->GetFacing(0)->mConnectedNodeID, 0u);
    EXPECT_EQ(rA->GetFacing(1)->mConnectedNodeID, 3u);
    EXPECT_EQ(rA->GetAutoTransitionsTotal(), 0);
    EXPECT_EQ(rC->GetAutoTransitionsTotal(), 0);
    EXPECT_EQ(tEditor.GetActiveNode(), nullptr);
    EXPECT_EQ(tEditor.GetHighlightedNode(), nullptr);
    // A slot past the end is ignored.
    tEditor.DeleteNodeI(5);
    EXPECT_EQ(tEditor.GetNodesTotal(), 2);
}

TEST(ZoneNodeTest, ANodeHoldsNoMoreFacingsOrTransitionsThanItsFileCan)
{
    ZoneNode tNode;
    for (int i = 0; i < ZoneNode::cxMaxFacings; i++) {
        ASSERT_NE(tNode.AddFacing(90.0f, 0.0f, static_cast<float>(i)), nullptr) << i;
        // All facings lead to 10, so the transitions added below have a valid target.
        tNode.SetFacingConnection(i, 10);
    }
    EXPECT_EQ(tNode.AddFacing(90.0f, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(tNode.GetFacingsTotal(), 255);
    // Origins run from 1 to 255, because 0 would be refused for another reason than the limit.
    for (int i = 0; i < ZoneNode::cxMaxTransitions; i++) ASSERT_TRUE(tNode.AddAutoTransition(static_cast<uint32_t>(i + 1), 10));
    // The origin 300 has not been used and the target is valid, so it is the full list that
    // refuses this one.
    EXPECT_FALSE(tNode.AddAutoTransition(300, 10));
    EXPECT_EQ(tNode.GetAutoTransitionsTotal(), 255);
}

} // namespace
