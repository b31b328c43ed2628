// Path tables built by a script-made level over small graphs: shortest paths, the
// tie-break by direction order, one-way and unreachable rooms, and the distances
// that only the first table of the run writes.
#include "roomgraph/rooms/PathInstructions.h"

#include "roomgraph/RoomGraphFixture.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

class RoomPathingTest : public ktest::RoomGraphTest
{
protected:
    // Builds a level from "Name:links" rooms through the construction script.
    MirefellLevel* Build(const std::vector<std::string>& pRooms)
    {
        std::string tScript = "ML_BeginLevelConstruction(0)\n";
        for (const std::string& rRoom : pRooms) {
            const size_t tColon = rRoom.find(':');
            const std::string tName = rRoom.substr(0, tColon);
            const std::string tLinks = tColon == std::string::npos ? "" : rRoom.substr(tColon + 1);
            tScript += "ML_AddRoom(\"" + RoomScript(tName, tLinks) + "\")\n";
        }
        tScript += "ML_FinalizeRooms()\nML_EndLevelConstruction()\n";
        EXPECT_TRUE(Run(tScript));
        return MirefellLevel::Fetch();
    }
    // The stored moves as digits, "-" for unreachable.
    static std::string PathText(MirefellRoom* pFrom, MirefellRoom* pTo)
    {
        PathInstructions* rEntry = pFrom->GetPathingPackP(pTo);
        if (!rEntry || rEntry->mLength == -1) return "-";
        EXPECT_EQ(rEntry->mMoveCount, rEntry->mLength);
        std::string tText;
        for (int i = 0; i < rEntry->mMoveCount; i++) tText += std::to_string(rEntry->mMoves[i]);
        return tText;
    }
};

TEST_F(RoomPathingTest, SmallGraphsGetTheirShortestPaths)
{
    struct Case
    {
        const char* mName;
        std::vector<std::string> mRooms;
        // "From>To" : expected path text.
        std::map<std::string, std::string> mPaths;
    };
    const Case cxCases[] = {
        { "one room", { "A" }, { { "A>A", "" } } },
        { "pair", { "A:N=B", "B:S=A" }, { { "A>B", "0" }, { "B>A", "2" }, { "B>B", "" } } },
        { "square tie-break",
          { "A:E=B S=C", "B:S=D W=A", "C:N=A E=D", "D:N=B W=C" },
          { { "A>D", "12" }, { "D>A", "03" }, { "B>C", "23" }, { "C>B", "01" } } },
        { "one-way", { "A:N=B", "B" }, { { "A>B", "0" }, { "B>A", "-" } } },
        { "unreachable", { "A", "B:U=C", "C:D=B" }, { { "A>B", "-" }, { "B>A", "-" }, { "B>C", "4" }, { "C>B", "5" } } },
        { "shorter replaces longer", { "A:N=B E=D", "B:E=C", "C:S=D", "D" }, { { "A>D", "1" }, { "A>C", "01" } } },
        { "None and unmatched names", { "A:N=None S=Nowhere", "B:N=A" }, { { "A>B", "-" }, { "B>A", "0" } } },
    };
    for (const Case& rCase : cxCases) {
        MirefellLevel* rLevel = Build(rCase.mRooms);
        ASSERT_NE(rLevel, nullptr) << rCase.mName;
        ASSERT_EQ(rLevel->GetRoomCount(), static_cast<int>(rCase.mRooms.size())) << rCase.mName;
        for (const auto& rPath : rCase.mPaths) {
            const size_t tArrow = rPath.first.find('>');
            MirefellRoom* rFrom = rLevel->GetRoom(rPath.first.substr(0, tArrow).c_str());
            MirefellRoom* rTo = rLevel->GetRoom(rPath.first.substr(tArrow + 1).c_str());
            ASSERT_TRUE(rFrom && rTo) << rCase.mName;
            EXPECT_EQ(PathText(rFrom, rTo), rPath.second) << rCase.mName << " " << rPath.first;
        }
        // Every table lists every room in the level's order.
        for (int i = 0; i < rLevel->GetRoomCount(); i++) {
            MirefellRoom* rRoom = rLevel->GetRoomBySlot(i);
            ASSERT_EQ(rRoom->GetPathingEntries(), rLevel->GetRoomCount());
            for (int j = 0; j < rLevel->GetRoomCount(); j++)
                EXPECT_EQ(rRoom->GetPathingEntry(j)->rTargetRoom, rLevel->GetRoomBySlot(j));
        }
    }
}

TEST_F(RoomPathingTest, LookupsReportMissesAndUnreachableTargetsGiveNoPath)
{
    MirefellLevel* rLevel = Build({ "A:N=B", "B" });
    MirefellRoom* rA = rLevel->GetRoom("A");
    MirefellRoom* rB = rLevel->GetRoom("B");
    ktest::StderrCapture tErr;
    EXPECT_EQ(rB->GetPathTo("A"), nullptr);
    EXPECT_EQ(tErr.Text(), "");
    EXPECT_NE(rA->GetPathTo("B"), nullptr);
    // Lookups by name keep letter case.
    EXPECT_EQ(rA->GetPathTo("b"), nullptr);
    EXPECT_EQ(rA->GetPathingPackS(nullptr), nullptr);
    MirefellRoom tStranger;
    tStranger.SetName("Stranger");
    EXPECT_EQ(rA->GetPathingPackP(&tStranger), nullptr);
    const std::string tText = tErr.Stop();
    EXPECT_NE(tText.find("Unable to find b\n"), std::string::npos);
    EXPECT_NE(tText.find(" Stranger\n"), std::string::npos);

    // The script asks for the next room along the path.
    Run("ML_PushRoom(\"A\")\ngNext = MR_GetNextPathTo(\"B\")\ngSelf = MR_GetNextPathTo(\"A\")\nDL_PopActiveEntity()\n"
        "ML_PushRoom(\"B\")\ngBack = MR_GetNextPathTo(\"A\")\nDL_PopActiveEntity()\n");
    EXPECT_EQ(GlobalText("gNext"), "B");
    EXPECT_EQ(GlobalText("gSelf"), "Null");
    EXPECT_EQ(GlobalText("gBack"), "Null");
}

TEST_F(RoomPathingTest, OnlyTheFirstTableOfTheRunWritesDistances)
{
    MirefellLevel* rLevel = Build({ "A:N=B", "B:N=C", "C:S=B" });
    EXPECT_EQ(rLevel->GetRoom("A")->GetDistance(), 0);
    EXPECT_EQ(rLevel->GetRoom("B")->GetDistance(), 1);
    EXPECT_EQ(rLevel->GetRoom("C")->GetDistance(), 2);
    EXPECT_FALSE(MirefellRoom::xFirstPath);

    // A later level keeps -1 everywhere.
    rLevel = Build({ "X:N=Y", "Y" });
    EXPECT_EQ(rLevel->GetRoom("X")->GetDistance(), -1);
    EXPECT_EQ(rLevel->GetRoom("Y")->GetDistance(), -1);
}

} // namespace

namespace {

// Random graphs, with one-way links and rooms nobody reaches: the tables the level
// builds equal those of the plain depth-first step with its pruning, run from each
// room over the same connections.
TEST_F(RoomPathingTest, TablesMatchTheDepthFirstWalkOnRandomGraphs)
{
    srand(4117);
    const char cxLetters[] = { 'N', 'E', 'S', 'W', 'U', 'D' };
    for (int tRound = 0; tRound < 20; tRound++) {
        const int tCount = 2 + rand() % 9;
        std::vector<std::string> tRooms;
        for (int i = 0; i < tCount; i++) {
            std::string tRoom = "R" + std::to_string(i) + ":";
            for (int d = 0; d < 6; d++)
                if (rand() % 3 == 0) tRoom += std::string(1, cxLetters[d]) + "=R" + std::to_string(rand() % tCount) + " ";
            tRooms.push_back(tRoom);
        }
        MirefellLevel* rLevel = Build(tRooms);
        ASSERT_NE(rLevel, nullptr);
        for (int i = 0; i < tCount; i++) {
            MirefellRoom* rRoom = rLevel->GetRoomBySlot(i);
            std::vector<std::string> tBuilt;
            for (int j = 0; j < tCount; j++) tBuilt.push_back(PathText(rRoom, rLevel->GetRoomBySlot(j)));
            for (int j = 0; j < tCount; j++) {
                rRoom->GetPathingEntry(j)->mLength = -1;
                rRoom->GetPathingEntry(j)->CopyPathList(0, nullptr);
            }
            rRoom->RecursivePather(rRoom, 0, nullptr);
            for (int j = 0; j < tCount; j++)
                EXPECT_EQ(PathText(rRoom, rLevel->GetRoomBySlot(j)), tBuilt[static_cast<size_t>(j)])
                    << "round " << tRound << " from R" << i << " to R" << j;
        }
    }
}

} // namespace

namespace {

// The moves of a grid's tables lie along each room's search tree, shared between a
// room and the rooms reached through it: on a 6 x 6 grid with a walled-off room and a
// room entered one way only, every table equals the depth-first walk's, and every
// stored path walked through the connections ends in its target.
TEST_F(RoomPathingTest, GridTablesWithWalledAndOneWayRoomsMatchTheDepthFirstWalk)
{
    constexpr int cxSide = 6;
    const auto Name = [](int pX, int pY) { return "G" + std::to_string(pX) + std::to_string(pY); };
    const auto IsWalled = [](int pX, int pY) { return pX == 2 && pY == 3; };
    // G55 is a dead end: its neighbours lead into it, it leads nowhere.
    const auto IsSink = [](int pX, int pY) { return pX == 5 && pY == 5; };
    std::vector<std::string> tRooms;
    for (int y = 0; y < cxSide; y++) {
        for (int x = 0; x < cxSide; x++) {
            std::string tRoom = Name(x, y) + ":";
            const int cxSteps[4][2] = { { 0, -1 }, { 1, 0 }, { 0, 1 }, { -1, 0 } };
            const char cxLetters[4] = { 'N', 'E', 'S', 'W' };
            for (int d = 0; d < 4; d++) {
                const int tX = x + cxSteps[d][0];
                const int tY = y + cxSteps[d][1];
                if (tX < 0 || tY < 0 || tX >= cxSide || tY >= cxSide) continue;
                if (IsWalled(x, y) || IsWalled(tX, tY) || IsSink(x, y)) continue;
                tRoom += std::string(1, cxLetters[d]) + "=" + Name(tX, tY) + " ";
            }
            tRooms.push_back(tRoom);
        }
    }
    MirefellLevel* rLevel = Build(tRooms);
    ASSERT_NE(rLevel, nullptr);
    const int tCount = rLevel->GetRoomCount();
    ASSERT_EQ(tCount, cxSide * cxSide);
    MirefellRoom* rWalled = rLevel->GetRoom("G23");
    MirefellRoom* rSink = rLevel->GetRoom("G55");
    ASSERT_TRUE(rWalled && rSink);

    std::vector<std::vector<std::string>> tBuilt(static_cast<size_t>(tCount));
    for (int i = 0; i < tCount; i++) {
        MirefellRoom* rRoom = rLevel->GetRoomBySlot(i);
        for (int j = 0; j < tCount; j++) {
            MirefellRoom* rTarget = rLevel->GetRoomBySlot(j);
            const std::string tPath = PathText(rRoom, rTarget);
            tBuilt[static_cast<size_t>(i)].push_back(tPath);
            const bool tCut = rRoom != rTarget && (rRoom == rWalled || rTarget == rWalled || rRoom == rSink);
            EXPECT_EQ(tPath == "-", tCut) << rRoom->GetName() << " to " << rTarget->GetName();
            if (tPath == "-") continue;
            MirefellRoom* rAt = rRoom;
            for (const char cMove : tPath) rAt = rAt ? rAt->GetConnection(cMove - '0') : nullptr;
            EXPECT_EQ(rAt, rTarget) << rRoom->GetName() << " along " << tPath;
        }
    }
    EXPECT_EQ(tBuilt[0][static_cast<size_t>(tCount - 1)], "1111122222");
    EXPECT_EQ(tBuilt[static_cast<size_t>(tCount - 2)][0], "000003333");

    for (int i = 0; i < tCount; i++) {
        MirefellRoom* rRoom = rLevel->GetRoomBySlot(i);
        for (int j = 0; j < tCount; j++) {
            rRoom->GetPathingEntry(j)->mLength = -1;
            rRoom->GetPathingEntry(j)->CopyPathList(0, nullptr);
        }
        rRoom->RecursivePather(rRoom, 0, nullptr);
        for (int j = 0; j < tCount; j++)
            EXPECT_EQ(PathText(rRoom, rLevel->GetRoomBySlot(j)), tBuilt[static_cast<size_t>(i)][static_cast<size_t>(j)])
                << rRoom->GetName() << " to " << rLevel->GetRoomBySlot(j)->GetName();
    }
}

// A room's stored moves are the first moves of the rooms beyond it: giving one entry
// other moves leaves every other entry's moves as they were, and the table still
// frees cleanly with the level.
TEST_F(RoomPathingTest, NewMovesForOneEntryLeaveTheOthersWhole)
{
    MirefellLevel* rLevel = Build({ "A:E=B", "B:E=C", "C:E=D S=E", "D", "E" });
    MirefellRoom* rA = rLevel->GetRoom("A");
    ASSERT_NE(rA, nullptr);
    const auto SetPath = [&](const char* pTarget, int pLength, const int* pMoves) {
        PathInstructions* rEntry = rA->GetPathingPackP(rLevel->GetRoom(pTarget));
        rEntry->mLength = pLength;
        rEntry->CopyPathList(pLength, pMoves);
    };
    const int cxDown[] = { 5 };
    SetPath("C", 1, cxDown);
    SetPath("B", -1, nullptr);
    EXPECT_EQ(PathText(rA, rLevel->GetRoom("C")), "5");
    EXPECT_EQ(PathText(rA, rLevel->GetRoom("B")), "-");
    EXPECT_EQ(PathText(rA, rLevel->GetRoom("D")), "111");
    EXPECT_EQ(PathText(rA, rLevel->GetRoom("E")), "112");
    SetPath("C", -1, nullptr);
    EXPECT_EQ(PathText(rA, rLevel->GetRoom("D")), "111");
    Build({ "X" });
}

// The tables of a level's rooms share one copy of the rooms' names while the names
// are the same: a room renamed after the build is found under its new name by a
// table built again, while the tables built before keep the name they copied.
TEST_F(RoomPathingTest, TablesBuiltAgainAfterARenameHoldTheNewName)
{
    MirefellLevel* rLevel = Build({ "A:N=B", "B:S=A" });
    MirefellRoom* rA = rLevel->GetRoom("A");
    MirefellRoom* rB = rLevel->GetRoom("B");
    ASSERT_TRUE(rA && rB);
    MirefellRoom* tRooms[] = { rA, rB };
    rB->SetName("Bee");
    rB->BuildPathing(2, tRooms);
    EXPECT_NE(rA->GetPathTo("B"), nullptr);
    ASSERT_NE(rB->GetPathTo("Bee"), nullptr);
    EXPECT_EQ(rB->GetPathTo("Bee")->mLength, 0);
    ASSERT_NE(rB->GetPathTo("A"), nullptr);
    EXPECT_EQ(PathText(rB, rA), "2");

    // Built again in the level's order, both tables hold the new name.
    rA->BuildPathing(2, tRooms);
    rB->BuildPathing(2, tRooms);
    {
        ktest::StderrCapture tErr;
        EXPECT_EQ(rA->GetPathTo("B"), nullptr);
        tErr.Stop();
    }
    ASSERT_NE(rA->GetPathTo("Bee"), nullptr);
    EXPECT_EQ(PathText(rA, rB), "0");
    ASSERT_NE(rB->GetPathTo("Bee"), nullptr);
    EXPECT_EQ(rB->GetPathTo("A")->mTargetName, rA->GetPathTo("A")->mTargetName);
}

} // namespace
