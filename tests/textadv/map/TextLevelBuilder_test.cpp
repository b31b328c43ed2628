// The builder world: placing rooms in the grid, exits and open edges from the wall
// and stair layers, the cell queries, and grids that cannot be made.
#include "TextMapFixture.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

// Parses small floor archives, assembles the builder grid from them and asks it about single
// rooms. Queries take map positions, while the grid starts at the smallest room position on each
// axis. Text answers land in one buffer of the level that the next query overwrites, so each is
// checked or copied before another is made. AssembleBuilderWorld has to run after the last floor
// is parsed, since exits depend on neighbouring rooms and on the floors above and below.
class TextLevelBuilderTest : public TextMapTest
{
protected:
    // A centre room on tile (1, 1) with neighbours on all four sides, one wall tile
    // on the centre's north side (grid cell (1, 1) reads tile (3, 3)).
    void BuildCross(int pNorthTile, bool pNorthUnenterable)
    {
        // Only the property's presence counts; its value is empty.
        mapfix::Properties tNorth;
        if (pNorthUnenterable) tNorth.push_back({"Unenterable", ""});
        // Without an offset a grid cell reads the tile two further right and two further down, so
        // cell (1, 1) reads (3, 3). The layer is 6 by 6 to cover the lookups of all five rooms.
        ParseFloor(0, {Room("Centre", 1, 1), Room("North", 1, 0, tNorth), Room("East", 2, 1), Room("South", 1, 2),
                       Room("West", 0, 1)},
                   {{"WallsN", Tiles(6, 6, {{3, 3, pNorthTile}})}});
        mLevel->AssembleBuilderWorld();
    }
};

TEST_F(TextLevelBuilderTest, NorthSideFollowsItsWallTile)
{
    // Exits are the sides one can walk through, open edges the sides with nothing in between, and
    // the two can differ. East, south and west have no wall tile, so they appear in every answer
    // and only N varies.
    struct Case { int mTile; bool mUnenterable; const char* mExits; const char* mOpen; };
    const Case cxCases[] = {
        {0, false, "NESW", "NESW"},  // no wall: passage and open
        {65, false, "ESW", "ESW"},   // wall
        {73, true, "ESW", "ESW"},    // wall beats unenterable
        {81, false, "NESW", "ESW"},  // door: passage, not open
        {89, true, "ESW", "NESW"},   // unenterable neighbour: open edge only
        {7, true, "ESW", "NESW"},
    };
    for (const Case& tCase : cxCases) {
        SCOPED_TRACE(tCase.mTile);
        FreshLevel();
        BuildCross(tCase.mTile, tCase.mUnenterable);
        EXPECT_EQ(Connectivity(1, 1, 0), tCase.mExits);
        EXPECT_EQ(OpenEdges(1, 1, 0), tCase.mOpen);
    }
}

TEST_F(TextLevelBuilderTest, StairsLeadToTheFloorsAboveAndBelow)
{
    // Rooms on tile row 1 are grid row 0 and read tile row 2. "Ledge" is unenterable:
    // stairs and doorways towards it give no exit.
    ParseFloor(0, {Room("Top", 1, 1)}, {{"Floor4", Tiles(4, 4, {{3, 2, 49}})}});
    // An unenterable room may still have exits of its own: "Ledge" leads east into "Middle", while
    // "Middle" shows only an open edge to the west.
    ParseFloor(1, {Room("Middle", 1, 1), Room("Ledge", 0, 1, {{"Unenterable", ""}})},
               {{"Floor4", Tiles(4, 4, {{3, 2, 50}})}});
    ParseFloor(2, {Room("Bottom", 1, 1), Room("Side", 0, 1)}, {{"Floor4", Tiles(4, 4, {{3, 2, 50}, {2, 2, 50}})}});
    mLevel->AssembleBuilderWorld();
    // Sizes are highest minus lowest position plus one: columns 0 to 1 give 2, the single row 1
    // gives 1, floors 0 to 2 give 3.
    EXPECT_EQ(mLevel->GetBuilderSizeX(), 2);
    EXPECT_EQ(mLevel->GetBuilderSizeY(), 1);
    EXPECT_EQ(mLevel->GetBuilderSizeZ(), 3);
    struct Case { int mX, mZ; const char* mExits; const char* mOpen; };
    // Floor numbers grow downwards. Tile 49 gives "Top" its way down and tile 50 the way up.
    // "Side" also has tile 50, but the room above it is "Ledge", so it gets no U. The last case is
    // an empty cell.
    for (const Case& tCase : {Case{1, 0, "D", ""}, Case{1, 1, "U", "W"}, Case{0, 1, "E", "E"}, Case{1, 2, "WU", "W"},
                              Case{0, 2, "E", "E"}, Case{0, 0, "", ""}}) {
        SCOPED_TRACE(std::to_string(tCase.mX) + " " + std::to_string(tCase.mZ));
        EXPECT_EQ(Connectivity(tCase.mX, 1, tCase.mZ), tCase.mExits);
        EXPECT_EQ(OpenEdges(tCase.mX, 1, tCase.mZ), tCase.mOpen);
    }
    EXPECT_EQ(Connectivity(9, 9, 9), "");
    mLevel->PopulateBuilderRoomName(1, 1, 1);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Middle");
    mLevel->PopulateBuilderRoomName(0, 1, 0);
    // Each query has its own answer for missing data: empty text for a name, "No Identity" for a
    // room without one, and "Null" for the stranger group, whether the group or the whole room is
    // missing.
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "");
    mLevel->PopulateBuilderRoomIdentity(1, 1, 0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "No Identity");
    mLevel->PopulateBuilderRoomStrangerGroup(1, 1, 0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Null");
    mLevel->PopulateBuilderRoomStrangerGroup(5, 5, 0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Null");
}

TEST_F(TextLevelBuilderTest, TileOffsetsShiftTheWallLookup)
{
    // With offsets of one tile right and one down, cell (0, 0) reads tile (1, 1).
    ParseFloor(0, {Room("A", 0, 1, {{"TileOffX", "64"}, {"TileOffY", "64"}}), Room("B", 0, 0)},
               {{"WallsN", Tiles(4, 4, {{1, 2, 81}, {2, 3, 65}})}});
    // Room A is cell (0, 1) and must read tile (1, 2), the door. The wall at (2, 3) is where the
    // lookup would land without the offsets, and it would take away the exit.
    mLevel->AssembleBuilderWorld();
    EXPECT_EQ(Connectivity(0, 1, 0), "N");
    EXPECT_EQ(OpenEdges(0, 1, 0), "");
    // Door tiles work from their own room only: B still sees a plain open passage to the south.
    EXPECT_EQ(Connectivity(0, 0, 0), "S");
    EXPECT_EQ(OpenEdges(0, 0, 0), "S");
}

TEST_F(TextLevelBuilderTest, NoRoomsMeansNoGridAndEmptyAnswers)
{
    // With nothing parsed the sizes stay 0, and every query must cope with a missing grid.
    mLevel->AssembleBuilderWorld();
    EXPECT_EQ(mLevel->GetBuilderSizeX(), 0);
    EXPECT_FALSE(mLevel->DoesBuilderRoomExist(0, 0, 0));
    EXPECT_EQ(Connectivity(0, 0, 0), "");
    mLevel->PopulateBuilderRoomAnimation(0, 0, 0, 0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Null");
    mLevel->PopulateBuilderRoomAudio(0, 0, 0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Null");
    EXPECT_EQ(mLevel->GetBuilderVisDown(0, 0, 0), 0);
}

TEST_F(TextLevelBuilderTest, RoomsOutsideTheExtentsStopPlacement)
{
    ParseFloor(0, {Room("A", 1, 1), Room("B", 2, 1)});
    // Registering a room directly does not widen the extents, which stay at columns 1 to 2 from
    // the parsed floor. Column -5 therefore becomes cell -6.
    mLevel->RegisterAutomapRoom("Script", -5.0f, 1.0f, 0.0f);
    mLevel->RegisterAutomapRoom("Late", 1.0f, 1.0f, 0.0f);
    StderrCapture tCapture;
    mLevel->AssembleBuilderWorld();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_NE(tPrinted.find("-5 - 1 = -6"), std::string::npos);
    EXPECT_NE(tPrinted.find("Script: Out of bounds -6 0 0 vs Zero."), std::string::npos);
    mLevel->PopulateBuilderRoomName(1, 1, 0);
    // "Late" shares A's position and follows "Script" in the list, so A keeps the cell because
    // placement has already ended.
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "A");
    // Exits are still worked out for the rooms placed before the stop.
    EXPECT_EQ(Connectivity(1, 1, 0), "E");

    FreshLevel();
    ParseFloor(0, {Room("A", 1, 1), Room("B", 2, 1)});
    // The opposite case: floor 7 lies past a grid of 2 by 1 by 1, and the message names the sizes
    // instead of zero.
    mLevel->RegisterAutomapRoom("Beyond", 1.0f, 1.0f, 7.0f);
    StderrCapture tSecond;
    mLevel->AssembleBuilderWorld();
    EXPECT_NE(tSecond.Stop().find("Beyond: Out of bounds 0 0 7 vs 2 1 1"), std::string::npos);
}

TEST_F(TextLevelBuilderTest, FarApartRoomsAreRefusedWithoutAGrid)
{
    // Tile 2000000000 still fits an int, so the parser accepts the room and the failure comes only
    // when a grid that wide is requested.
    ParseFloor(0, {Room("Here", 0, 0), Object("There", "Room", 64.0f * 2.0e9f, 0.0f)});
    EXPECT_GT(mLevel->GetRgtExtent(), 1000000000);
    StderrCapture tCapture;
    mLevel->AssembleBuilderWorld();
    EXPECT_NE(tCapture.Stop().find("could not be allocated"), std::string::npos);
    EXPECT_EQ(mLevel->GetBuilderSizeX(), 0);
    EXPECT_FALSE(mLevel->DoesBuilderRoomExist(0, 0, 0));
    mLevel->PopulateBuilderRoomName(0, 0, 0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "");
}

TEST_F(TextLevelBuilderTest, ScriptsParseBuildAndQuery)
{
    // Both doors stand on "Hall", and slots follow file order: slot 1 is the second object, facing
    // north with the "Gold" lock.
    const std::string tPath = WriteFloor({Room("Hall", 1, 1), Room("Den", 2, 1), Object("Door", "Door", 64.0f, 128.0f, {}, 181),
                                          Object("Door", "Door", 64.0f, 128.0f, {{"Lock", "Gold"}}, 160)});
    StderrCapture tCapture;
    // The order matters: the build needs the parsed floor, and the door is asked for before and
    // after the purge to show that the purge removes it. The booleans and numbers pass through
    // tostring because the checks compare text.
    ASSERT_TRUE(Run("TL_SetProperty(\"Parse BLF\", \"" + tPath + "\", 0)\n"
                    "TL_SetProperty(\"Build Temporary World\")\n"
                    "gExists = tostring(TL_GetProperty(\"Room Exists At\", 1, 1, 0))\n"
                    "gName = TL_GetProperty(\"Room Name At\", 2, 1, 0)\n"
                    "gExits = TL_GetProperty(\"Room Connectivity At\", 1, 1, 0)\n"
                    "gDoor = TL_GetProperty(\"Room Door At\", 1, 1, 0, 1)\n"
                    "gRight = tostring(TL_GetProperty(\"Map Rgt Extent\"))\n"
                    "TL_SetProperty(\"Purge Temp Data\")\n"
                    "gPurged = TL_GetProperty(\"Room Door At\", 1, 1, 0, 0)\n"
                    "TL_SetProperty(\"Register Room\", \"Bad\", 0/0, 1, 1)\n"));
    EXPECT_EQ(GlobalText("gExists"), "true");
    EXPECT_EQ(GlobalText("gName"), "Den");
    EXPECT_EQ(GlobalText("gExits"), "E");
    EXPECT_EQ(GlobalText("gDoor"), "N|C Gold");
    EXPECT_EQ(GlobalText("gRight"), "2");
    EXPECT_EQ(GlobalText("gPurged"), "Null");
    EXPECT_EQ(RoomNamed("Bad"), nullptr);
    // The key itself counts as argument 1, which makes the NaN argument 3.
    EXPECT_NE(tCapture.Stop().find("Register Room refused argument 3"), std::string::npos);
}

} // namespace
} // namespace ktest
