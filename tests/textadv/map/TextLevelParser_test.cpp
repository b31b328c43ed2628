// The floor parser: origins, tile positions, rooms and their properties, doors,
// patrol nodes, locations, and archives that are missing, truncated or corrupt.
#include "TextMapFixture.h"

#include "textadv/map/TextLevZLevel.h"

#include <gtest/gtest.h>
#include <cmath>
#include <fstream>

namespace ktest {
namespace {

// Writes floor archives, parses them into the level and compares what arrives with what was
// written. Rooms are read directly from the automap list, the rest mostly through the builder
// queries. Doors and patrol nodes can be queried straight after parsing, but queries about a
// room's grid cell need AssembleBuilderWorld first. The fixture adds nothing to its base and only
// gives these tests their own suite.
class TextLevelParserTest : public TextMapTest
{
};

TEST_F(TextLevelParserTest, EachFloorHasItsOwnOriginAndRoomsLandOnTiles)
{
    // "Start" is on tile (3, 2), and "ZeroPos" makes that the floor's origin: it lands on (0, 0)
    // and "East", on tile (4, 2), on (1, 0).
    ParseFloor(0, {Object("Start", "Room", 192.0f, 128.0f, {{"ZeroPos", ""}}), Room("East", 4, 2)});
    // No "ZeroPos" here: the first floor's origin must not carry over.
    ParseFloor(1, {Object("Cellar", "Room", 128.0f, 192.0f), Object("Hatch", "Door", 128.0f, 192.0f, {}, 160)});

    struct Case { const char* mName; float mX, mY, mZ; };
    // With the first floor's origin still in force, "Cellar" would land on (-1, 1) instead of its
    // own tile (2, 3).
    for (const Case& tCase : {Case{"Start", 0, 0, 0}, Case{"East", 1, 0, 0}, Case{"Cellar", 2, 3, 1}}) {
        SCOPED_TRACE(tCase.mName);
        const AutomapPack* rRoom = RoomNamed(tCase.mName);
        ASSERT_NE(rRoom, nullptr);
        EXPECT_EQ(rRoom->mX, tCase.mX);
        EXPECT_EQ(rRoom->mY, tCase.mY);
        EXPECT_EQ(rRoom->mZ, tCase.mZ);
    }
    // Doors stand one tile lower in the editor.
    EXPECT_EQ(Door(2, 2, 1, 0), "N|C Normal");
    EXPECT_EQ(Door(2, 3, 1, 0), "Null");

    // Extents cover all floors together: the right and bottom edges come from "Cellar" on floor 1,
    // the left and top ones from "Start" on floor 0.
    EXPECT_EQ(mLevel->GetLftExtent(), 0);
    EXPECT_EQ(mLevel->GetTopExtent(), 0);
    EXPECT_EQ(mLevel->GetRgtExtent(), 2);
    EXPECT_EQ(mLevel->GetBotExtent(), 3);
    EXPECT_EQ(mLevel->GetZLoExtent(), 0);
    EXPECT_EQ(mLevel->GetZHiExtent(), 1);
    ASSERT_NE(mLevel->GetZLevel(1), nullptr);
    EXPECT_EQ(mLevel->GetZLevel(1)->mFloor, 1);
    EXPECT_EQ(mLevel->GetZLevel(2), nullptr);

    // Parsing works with these shared sizes, so they must hold their usual values again once it
    // returns.
    EXPECT_EQ(TileLayer::cxSizePerTile, 64.0f);
    EXPECT_EQ(BirchLumpManager::xTileSizeX, 16);
    EXPECT_EQ(BirchLumpManager::xTileSizeY, 16);
}

TEST_F(TextLevelParserTest, FloorTakesTheTileDataAndScalesDepths)
{
    // The floor number need not start at 0 or follow on from another. The offsets are kept as
    // written, in pixels and with their sign.
    ParseFloor(3, {Room("A", 2, 2, {{"TileOffX", "128"}, {"TileOffY", "-64"}})},
               {{"WallsN", Tiles(5, 4, {{2, 2, 81}})}});
    const TextLevZLevel* rFloor = mLevel->GetZLevel(3);
    ASSERT_NE(rFloor, nullptr);
    EXPECT_EQ(rFloor->mWidth, 5);
    EXPECT_EQ(rFloor->mHeight, 4);
    EXPECT_EQ(rFloor->mTileOffsetX, 128);
    EXPECT_EQ(rFloor->mTileOffsetY, -64);
    EXPECT_EQ(rFloor->mTilesetCount, 1);
    ASSERT_NE(rFloor->mTileLayers, nullptr);
    const TileLayer* rWalls = static_cast<const TileLayer*>(rFloor->mTileLayers->GetElementByName("WallsN"));
    ASSERT_NE(rWalls, nullptr);
    EXPECT_EQ(rWalls->GetTileIndexAt(2, 2), 81);
    EXPECT_EQ(rFloor->mObjects->GetListSize(), 1);
    // The base is left clean for the next floor.
    EXPECT_EQ(mLevel->GetLayers()->GetListSize(), 0);
    EXPECT_EQ(mLevel->GetObjectData()->GetListSize(), 0);
    EXPECT_EQ(mLevel->GetTilesetsTotal(), 0);
}

TEST_F(TextLevelParserTest, RoomPropertiesAreRead)
{
    // Names match in any case, as "unenterable" shows, and a flag is set by its presence whatever
    // its value. A later "Audio" replaces the earlier one. "Sideways" is not a known value, so the
    // west side keeps "never". Unknown properties are passed over.
    ParseFloor(0, {Room("Hall", 1, 1,
                        {{"unenterable", "x"}, {"NoSeePlayer", ""}, {"Identity", std::string(90, 'i')},
                         {"StrangerGroup", "Guards"}, {"Audio", "Wind"}, {"Audio", "Rain"}, {"VisNorth", "always"},
                         {"VisEast", "Narrow"}, {"VisSouth", "Short"}, {"VisWest", "never"}, {"VisWest", "Sideways"},
                         {"VisDown", "3"}, {"AnimationA", "Unknown"}, {"Other", "1"}})});
    const AutomapPack* rRoom = RoomNamed("Hall");
    ASSERT_NE(rRoom, nullptr);
    EXPECT_TRUE(rRoom->mIsUnenterable);
    EXPECT_TRUE(rRoom->mNoSeePlayer);
    // The 90 characters are cut to 79.
    EXPECT_EQ(std::string(rRoom->mIdentity), std::string(79, 'i'));
    EXPECT_STREQ(rRoom->mStrangerGroup, "Guards");
    // An animation the level has not registered is not added to the room.
    EXPECT_EQ(rRoom->mAnimations->GetListSize(), 0);

    mLevel->AssembleBuilderWorld();
    mLevel->PopulateBuilderRoomAudio(1, 1, 0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Rain");
    // Sides use the even numbers: north 0, east 2, south 4, west 6. The values count up in the
    // order always 1, narrow 2, short 3, never 4, so side 4 gives 4 / 2 + 1 = 3. An odd side has
    // no override and answers 0.
    for (int tSide : {0, 2, 4, 6}) EXPECT_EQ(mLevel->GetBuilderVisOverrideAt(1, 1, 0, tSide), tSide / 2 + 1);
    EXPECT_EQ(mLevel->GetBuilderVisOverrideAt(1, 1, 0, 1), 0);
    EXPECT_EQ(mLevel->GetBuilderVisDown(1, 1, 0), 3);
    EXPECT_TRUE(mLevel->IsBuilderRoomUnenterable(1, 1, 0));
    EXPECT_TRUE(mLevel->IsBuilderRoomNoSee(1, 1, 0));
}

TEST_F(TextLevelParserTest, RoomsListTheAnimationsTheLevelKnows)
{
    // Animations have to be known before the floor is parsed, as the room's properties are matched
    // against them during the parse.
    mLevel->RegisterAnimation("Water", 2, 0, 0, 4, 4);
    mLevel->RegisterAnimation("Lava", 2, 0, 1, 4, 4);
    ParseFloor(0, {Room("Pool", 1, 1, {{"AnimationA", "Water"}, {"Animation2", "Unknown"}})});
    // Adds to what the properties gave, finding the room by position; a name the level does not
    // know is dropped.
    mLevel->RegisterAnimationToRoom(1, 1, 0, "Lava");
    mLevel->RegisterAnimationToRoom(1, 1, 0, "Missing");
    mLevel->AssembleBuilderWorld();
    // The list keeps the order of adding, properties first, and a slot past its end reads "Null".
    const char* const cxNames[] = {"Water", "Lava", "Null"};
    for (int i = 0; i < 3; i++) {
        mLevel->PopulateBuilderRoomAnimation(1, 1, 0, i);
        EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), cxNames[i]);
    }
}

TEST_F(TextLevelParserTest, DoorsTakeTheLastLockAndTheirSideFromTheTile)
{
    // Object tile numbers of 100 and more are stored one lower: 160 reads as 159.
    ParseFloor(0, {Object("D1", "Door", 64.0f, 128.0f, {{"Lock", "Red"}, {"Lock", "Blue"}}, 160),
                   Object("D2", "Door", 64.0f, 128.0f, {{"Lock", std::string(50, 'k')}}, 181),
                   Object("D3", "Door", 64.0f, 128.0f, {}, 170)});
    // All three doors share one tile, so the last argument picks among them in file order. The
    // later "Lock" wins.
    EXPECT_EQ(Door(1, 1, 0, 0), "N|C Blue");
    // Stored number 180 means the east side. The lock name is cut from 50 characters to 39.
    EXPECT_EQ(Door(1, 1, 0, 1), "E|C " + std::string(39, 'k'));
    // Stored number 169 matches no side and gives "?"; a door without a lock reads "Normal".
    EXPECT_EQ(Door(1, 1, 0, 2), "?|C Normal");
    EXPECT_EQ(Door(1, 1, 0, 3), "Null");
    EXPECT_EQ(Door(1, 1, 1, 0), "Null");

    mLevel->CleanUpTempStructures();
    EXPECT_EQ(Door(1, 1, 0, 0), "Null");
}

TEST_F(TextLevelParserTest, PatrolNodesAreIndexedFromTheirNames)
{
    // Nodes with the same path identity are gathered into one path, and paths take slots in the
    // order they are first met: "Loop" is 0 and "Other" is 1.
    const mapfix::Properties tPath = {{"PathIdentity", "Loop"}};
    const std::string tPrinted =
        ParseFloor(0, {Object("Node5", "PatrolNode", 64.0f, 128.0f, tPath),
                       Object("Node100", "PatrolNode", 64.0f, 128.0f, tPath),
                       Object("NodeX7", "PatrolNode", 0.0f, 64.0f, {{"PathIdentity", "Loop"}, {"EnemyType", "Rat"}}),
                       Object("Node05", "PatrolNode", 128.0f, 192.0f, {{"PathIdentity", "Loop"}, {"EnemyIdentity", "Bob"}}),
                       Object("Node07", "PatrolNode", 64.0f, 64.0f),
                       Object("Node01", "PatrolNode", 64.0f, 64.0f, {{"PathIdentity", "Other"}})});
    // The index is read from what follows "Node" and needs two digits' worth of text, so "Node5"
    // is too short. "NodeX7" is long enough, but "X7" does not start with a digit and counts as 0.
    EXPECT_NE(tPrinted.find("Erroneous name for node Node5, no index found."), std::string::npos);
    EXPECT_NE(tPrinted.find("Error, node index 100 from Node100 is out of range."), std::string::npos);
    EXPECT_NE(tPrinted.find("Error, node Node07 has no path identity."), std::string::npos);

    struct Case { int mSlot, mNode; const char* mAnswer; };
    // Nodes are also filed one row up: editor tile (2, 3) for "Node05" gives 2x2. A path reaches
    // as far as its highest index, so in "Loop" node 6 is "Null" while a gap below 5 answers with
    // -10000 on each axis.
    for (const Case& tCase : {Case{0, 0, "_0x0x0"}, Case{0, 5, "_2x2x0"}, Case{0, 6, "Null"}, Case{0, -1, "Null"},
                              Case{1, 1, "_1x0x0"}, Case{1, 0, "_-10000x-10000x-10000"}, Case{2, 0, "Null"}}) {
        SCOPED_TRACE(std::to_string(tCase.mSlot) + " " + std::to_string(tCase.mNode));
        mLevel->PopulateBuilderPatrolLocation(tCase.mSlot, tCase.mNode);
        EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), tCase.mAnswer);
    }
    StderrCapture tCapture;
    // Node 3 lies inside the path but was never given. The warning says "Bob", not "Loop", because
    // an "EnemyIdentity" replaces the name the path reports.
    mLevel->PopulateBuilderPatrolLocation(0, 3);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "_-10000x-10000x-10000");
    EXPECT_NE(tCapture.Stop().find("Warning, path Bob node 3 has unfilled data."), std::string::npos);

    mLevel->PopulateBuilderPatrolIdentity(0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Bob");
    // The type comes from "NodeX7" and the identity from "Node05": any node of a path can supply
    // either. A path given no type answers "Null".
    mLevel->PopulateBuilderPatrolEnemyType(0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Rat");
    mLevel->PopulateBuilderPatrolEnemyType(1);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Null");
    mLevel->PopulateBuilderPatrolIdentity(2);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Null");
}

TEST_F(TextLevelParserTest, LocationsAndUnhandledObjects)
{
    const std::string tPrinted = ParseFloor(2, {Room("Yard", 3, 1), Object("Well", "Location", 192.0f, 128.0f),
                                                Object("Far", "Location", 0.0f, 64.0f),
                                                Object("Up", "Stairs", 0.0f, 0.0f), Object("Odd", "Chest", 64.0f, 320.0f)});
    // The chest's editor tile (1, 5) is reported one row up, as row 4, with floor 2 last. Stairs
    // objects are skipped without a message.
    EXPECT_NE(tPrinted.find("Warning: Unhandled object type Chest - 1 4 2"), std::string::npos);
    EXPECT_EQ(tPrinted.find("Stairs"), std::string::npos);
    // Finding a location's room goes through the grid, so it has to be built first.
    mLevel->AssembleBuilderWorld();
    mLevel->PopulateBuilderLocationName(0);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Well");
    mLevel->PopulateBuilderLocationRoom(0);
    // "Well" is on editor tile (3, 2) and filed one row up at (3, 1), which is where "Yard"
    // stands. "Far" ends up on (0, 0), where there is no room.
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Yard");
    mLevel->PopulateBuilderLocationRoom(1);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Null");
    mLevel->PopulateBuilderLocationName(2);
    EXPECT_STREQ(mLevel->GetBuilderStringBuffer(), "Null");
}

TEST_F(TextLevelParserTest, PositionsOutsideIntRangeAreRefused)
{
    // Converting NaN, infinity or a number beyond int range to int is undefined in C++, so such
    // positions must be caught before they become tiles.
    const std::string tPrinted = ParseFloor(0, {Object("Nan", "Room", NAN, 0.0f), Object("Huge", "Room", 1e30f, 0.0f),
                                                Object("Inf", "Door", 0.0f, INFINITY, {}, 160),
                                                Object("Fine", "Room", 64.0f, 64.0f)});
    EXPECT_NE(tPrinted.find("object Nan (Room) has a position outside the map"), std::string::npos);
    EXPECT_NE(tPrinted.find("object Huge (Room) has a position outside the map"), std::string::npos);
    EXPECT_NE(tPrinted.find("object Inf (Door) has a position outside the map"), std::string::npos);
    // A refused object leaves no trace: only "Fine" is listed, and the extents follow it alone.
    EXPECT_EQ(mLevel->GetAutomapRooms()->GetListSize(), 1);
    EXPECT_EQ(mLevel->GetRgtExtent(), 1);
}

TEST_F(TextLevelParserTest, MissingArchiveAddsNothingAndResetsLumpSizes)
{
    StderrCapture tCapture;
    // A null path has to be survived as well as a path to a file that does not exist.
    mLevel->ParseBLFFile(nullptr, 0);
    mLevel->ParseBLFFile(mWorkDir.File("absent.blf").c_str(), 4);
    EXPECT_NE(tCapture.Stop().find("could not be opened"), std::string::npos);
    EXPECT_EQ(mLevel->GetMapData().mFloors->GetListSize(), 0);
    // The starting extents are reversed, low 100 and high -100, so the first floor parsed can
    // replace both.
    EXPECT_EQ(mLevel->GetZLoExtent(), 100);
    EXPECT_EQ(mLevel->GetZHiExtent(), -100);
    // Leaving early must not skip setting the lump sizes, which other loaders share.
    EXPECT_EQ(BirchLumpManager::xTileSizeX, 16);
    EXPECT_EQ(BirchLumpManager::xTileSizeY, 16);
}

// Every truncation and a set of byte flips: the parse refuses or reads what is whole,
// and never reads past what it checked.
TEST_F(TextLevelParserTest, TruncatedAndCorruptArchivesAreRefused)
{
    // A room, a door and a patrol node are included so that damage can fall in the data of each
    // kind.
    const std::string tGood = WriteFloor({Room("A", 1, 1, {{"Identity", "Alpha"}}), Object("D", "Door", 64.0f, 128.0f, {}, 160),
                                          Object("Node01", "PatrolNode", 64.0f, 64.0f, {{"PathIdentity", "P"}})});
    std::ifstream tIn(tGood, std::ios::binary);
    const std::string tBytes((std::istreambuf_iterator<char>(tIn)), std::istreambuf_iterator<char>());
    ASSERT_GT(tBytes.size(), 40u);
    const std::string tPath = mWorkDir.File("broken.blf");
    auto Parse = [&](const std::string& pContent) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the parser opens it. Truncating keeps bytes of a longer earlier
        // attempt from remaining.
        std::ofstream(tPath, std::ios::binary | std::ios::trunc).write(pContent.data(), static_cast<std::streamsize>(pContent.size()));
        StderrCapture tCapture;
        mLevel->ParseBLFFile(tPath.c_str(), 0);
        return tCapture.Stop();
    };
    // Starts at length 0, so an empty file is tried too.
    for (size_t tLength = 0; tLength < tBytes.size(); tLength += 3) {
        SCOPED_TRACE(tLength);
        const std::string tPrinted = Parse(tBytes.substr(0, tLength));
        // A cut archive never parses as whole: something is refused with a message.
        EXPECT_FALSE(tPrinted.empty());
    }
    for (size_t tOffset = 0; tOffset < tBytes.size(); tOffset += 5) {
        std::string tFlipped = tBytes;
        tFlipped[tOffset] = static_cast<char>(tFlipped[tOffset] ^ 0x5A);
        // The output is not checked, because a flipped byte inside a name, for example, can leave
        // the archive readable. What matters is that the parse returns.
        Parse(tFlipped);
    }
    EXPECT_EQ(BirchLumpManager::xTileSizeX, 16);
    // The level still reads a whole archive afterwards.
    Parse(tBytes);
    // Damaged archives may have left rooms of their own in the list, so the one just read is taken
    // from the tail.
    const AutomapPack* rLast = static_cast<const AutomapPack*>(mLevel->GetAutomapRooms()->GetTail());
    ASSERT_NE(rLast, nullptr);
    EXPECT_STREQ(rLast->mIdentity, "Alpha");
}

} // namespace
} // namespace ktest
