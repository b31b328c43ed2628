// Tile maps written with the engine's lump writer and read into a TiledLevel: map
// info and tilesets, tile, object, image and unknown layers, gaps in the numbering,
// collision packs and clip answers, the two steps after parsing, and the refusals.
#include "world/tilemaps/TiledLevel.h"

#include "TileMapFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "core/base/Global.h"
#include "core/files/VirtualFile.h"
#include "core/base/BirchLinkedList.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/images/BirchBitmap.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/ObjectInfoPack.h"
#include "world/tilemaps/PropertiesPack.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TiledRawData.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using mapfix::MapObject;
using mapfix::Properties;

// Counts the two steps after parsing and what they could see.
class CountingLevel : public TiledLevel
{
public:
    // Runs through the virtual call inside ParseFile. It adds a letter to mOrder, so a test can
    // compare the whole sequence in one string, and an empty string means parsing was refused
    // before this step.
    void ParseObjectData() override
    {
        mOrder += "O";
        mObjectsSeen = GetObjectData()->GetListSize();
    }
    // Records the list sizes at the moment of the call, not after ParseFile returns, so the counts
    // show that layers and collision packs were already in place when this step ran.
    void CompileAfterParse() override
    {
        mOrder += "C";
        mLayersSeen = GetLayers()->GetListSize();
        mDepthsSeen = GetCollisionDepthsTotal();
    }
    std::string mOrder;
    // Minus one marks a step that did not run. Zero would not do, because a map without objects or
    // layers gives a real count of zero.
    int mObjectsSeen = -1;
    int mLayersSeen = -1;
    int mDepthsSeen = -1;
};

// Each test gets its own directory, lump manager and 16-pixel tile settings. The usual path is
// Open, then Parse into a local level, then checks through Layer and Object.
class TiledLevelParse : public ktest::GLTest
{
protected:
    void SetUp() override { ktest::GLTest::SetUp(); }
    void TearDown() override { mManager.Close(); }

    // Writes the lumps and opens the archive; every call gives a new file.
    void Open(const std::vector<std::pair<std::string, std::string>>& pLumps)
    {
        // One manager serves all the archives of a test, so the previous one is closed before the
        // next is written and opened.
        mManager.Close();
        // The counter gives map0.blf, map1.blf and so on, so a later Open in the same test does
        // not write over an earlier archive.
        const std::string tPath = mDir.File("map" + std::to_string(mArchives++) + ".blf");
        imgfix::WriteArchive(tPath, pLumps);
        mManager.Open(tPath.c_str());
        // A failed ASSERT returns from this helper and not from the calling test. The test is
        // marked as failed but carries on to its parse.
        ASSERT_TRUE(mManager.IsFileOpen());
    }
    // Parses into the level with standard error captured; returns what was printed.
    std::string Parse(TiledLevel& rLevel)
    {
        // The capture has to exist before ParseFile, since the refusal messages are printed during
        // the parse. Stop then hands back the text for the tests that search it.
        ktest::StderrCapture tCapture;
        rLevel.ParseFile(&mManager);
        return tCapture.Stop();
    }
    // The cast is unchecked, so the slot must exist. Slots follow the order in which layers were
    // added to the list, which is not the lump number once a lump was skipped or was of another
    // kind.
    static TileLayer* Layer(TiledLevel& rLevel, int pSlot)
    {
        return static_cast<TileLayer*>(rLevel.GetLayers()->GetElementBySlot(pSlot));
    }
    static ObjectInfoPack* Object(TiledLevel& rLevel, int pSlot)
    {
        return static_cast<ObjectInfoPack*>(rLevel.GetObjectData()->GetElementBySlot(pSlot));
    }

    ktest::TempDir mDir;
    BirchLumpManager mManager;
    int mArchives = 0;
    // The tile size is static state shared by the whole program, so it is set through guards. It
    // has to agree with the 16 handed to TilesetImage, and a test with other tiles must override
    // all three values together.
    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    ktest::ValueGuard<int> mTileXGuard{BirchLumpManager::xTileSizeX, 16};
    ktest::ValueGuard<int> mTileYGuard{BirchLumpManager::xTileSizeY, 16};
};

// The map of most tests: two tilesets of which "Missing" has no image; a drawn layer
// 5 x 2; a collision layer 4 x 3 at depth 1 with flips; objects; an image layer, a
// layer of an unknown kind, and a gap before "Layer 06".
std::vector<std::pair<std::string, std::string>> SampleMap()
{
    // The position of the tileset lump matters: the corruption test erases the second entry to
    // drop the image, so a lump inserted before it would make that test remove the wrong one.
    return {
        {"AMapInfo", mapfix::MapInfo({{"Grass", 1, 4}, {"Missing", 5, 4}})},
        {"Tileset|Grass", mapfix::TilesetImage(2, 2, 16)},
        {"Layer 00", mapfix::TileLayer("Ground", {{"depth", "-0.25"}, {"Midground", ""}, {"Animated", "no"}, {"NoDepth", "0"}},
                                       {{0, 1, 2, -1, -1}, {3, 4, -1, -1, -1}})},
        {"Layer 01", mapfix::TileLayer("Walls", {{"Collision", ""}, {"CollisionDepth", "1"}},
                                       {{0, -1, 3, 5}, {1, 2, -1, 0}, {-1, -1, -1, 3}},
                                       {{4, 0, 1, 0}, {2, 7, 0, 5}, {0, 0, 0, 3}})},
        {"Layer 02", mapfix::ObjectLayer({
                         {"Chest A", "Chest", 16.5f, 32.0f, 16.0f, 8.0f, 0, {{"Contents", "Potion"}, {"Count", "2"}}},
                         {"Sign", "Examinable", -4.0f, 0.25f, 1.0f, 2.0f, 99, {}},
                         {"Door", "Door", 0.0f, 0.0f, 0.0f, 0.0f, 100, {}},
                         {"Far", "Chest", 1.0f, 2.0f, 3.0f, 4.0f, 65535, {{"Key", ""}}},
                     })},
        {"Layer 03", mapfix::KindLayer("Image", "anything \xff\xff at all")},
        {"Layer 04", mapfix::KindLayer("Group", "\x05junk")},
        {"Layer 06", mapfix::TileLayer("Never", {}, {{0}})},
    };
}

TEST_F(TiledLevelParse, SampleMapGivesItsLayersObjectsTilesetsAndCollision)
{
    Open(SampleMap());
    CountingLevel tLevel;
    const std::string tPrinted = Parse(tLevel);

    EXPECT_NE(tPrinted.find("Error parsing layer lump: Unknown type Group\n"), std::string::npos) << tPrinted;
    // Object handling comes before compiling, and each step runs once. The unknown Group layer
    // does not stop either of them.
    EXPECT_EQ(tLevel.mOrder, "OC");
    EXPECT_EQ(tLevel.mObjectsSeen, 4);
    // Ground and Walls are the two tile layers. The object and image layers do not enter this
    // list, and numbering stops at the missing "Layer 05", so "Layer 06" is not reached.
    EXPECT_EQ(tLevel.mLayersSeen, 2);
    // The total is the highest collision depth plus one. Walls sits at depth 1, which gives packs
    // 0 and 1.
    EXPECT_EQ(tLevel.mDepthsSeen, 2);

    ASSERT_EQ(tLevel.GetTilesetsTotal(), 2);
    EXPECT_STREQ(tLevel.GetTilesets()[0].mName, "Grass");
    EXPECT_EQ(tLevel.GetTilesets()[0].mFirstTileNumber, 1u);
    EXPECT_EQ(tLevel.GetTilesets()[0].mTileCount, 4u);
    ASSERT_NE(tLevel.GetTilesets()[0].mBitmap, nullptr);
    EXPECT_EQ(tLevel.GetTilesets()[0].mBitmap->GetWidth(), 36); // padded: 2 cells of 18
    EXPECT_STREQ(tLevel.GetTilesets()[1].mName, "Missing");
    // A tileset without an image keeps its place in the table with a null bitmap, so code that
    // walks the table has to check for null.
    EXPECT_EQ(tLevel.GetTilesets()[1].mBitmap, nullptr);

    // The map size takes the widest and the tallest layer.
    EXPECT_EQ(tLevel.GetMapWidth(), 5);
    // The two sizes come from different layers: Ground is 5 x 2 and Walls is 4 x 3, giving 5 x 3,
    // a size that neither layer has.
    EXPECT_EQ(tLevel.GetMapHeight(), 3);

    ASSERT_EQ(tLevel.GetLayers()->GetListSize(), 2);
    EXPECT_STREQ(tLevel.GetLayers()->GetNameOfElementBySlot(0), "Ground");
    EXPECT_STREQ(tLevel.GetLayers()->GetNameOfElementBySlot(1), "Walls");
    TileLayer* tGround = Layer(tLevel, 0);
    EXPECT_EQ(tGround->GetXSize(), 5);
    EXPECT_EQ(tGround->GetYSize(), 2);
    EXPECT_FLOAT_EQ(tGround->GetDepth(), -0.25f);
    EXPECT_TRUE(tGround->IsMidground());
    // The sample gives "Animated" the value "no" and "NoDepth" the value "0", yet both settings
    // are on. The presence of the key decides and its value is not looked at.
    EXPECT_TRUE(tGround->IsAnimated());
    EXPECT_TRUE(tGround->IsDepthMaskOff());
    EXPECT_FALSE(tGround->IsNotRendered());
    EXPECT_FALSE(tGround->IsAnimatedSlowly());
    EXPECT_FALSE(tGround->IsOscillating());
    EXPECT_EQ(tGround->GetTileIndexAt(1, 0), 1);
    EXPECT_EQ(tGround->GetTileIndexAt(0, 1), 3);
    EXPECT_EQ(tGround->GetTileIndexAt(1, 1), 0); // its tileset has no image
    TileLayer* tWalls = Layer(tLevel, 1);
    // The Collision key alone takes the layer out of drawing. It stays in the layer list and its
    // tiles can still be read.
    EXPECT_TRUE(tWalls->IsNotRendered());
    // Flip codes 4 and 7 trade places on reading. The lump holds 4 at (0, 0) and 7 at (1, 1), and
    // the level reports 7 and 4; the codes 1, 2, 3 and 5 come through unchanged.
    EXPECT_EQ(tWalls->GetTile(0, 0)->mFlipCode, 7);
    EXPECT_EQ(tWalls->GetTile(1, 1)->mFlipCode, 4);

    ASSERT_EQ(tLevel.GetObjectData()->GetListSize(), 4);
    const ObjectInfoPack* tChest = Object(tLevel, 0);
    // The list entry carries the fixed name "X", so an object cannot be found in the list by its
    // map name. That name is kept in mName.
    EXPECT_STREQ(tLevel.GetObjectData()->GetNameOfElementBySlot(0), "X");
    EXPECT_STREQ(tChest->mName, "Chest A");
    EXPECT_STREQ(tChest->mType, "Chest");
    EXPECT_EQ(tChest->mX, 16.5f);
    EXPECT_EQ(tChest->mY, 32.0f);
    EXPECT_EQ(tChest->mWidth, 16.0f);
    EXPECT_EQ(tChest->mHeight, 8.0f);
    ASSERT_NE(tChest->mProperties, nullptr);
    ASSERT_EQ(tChest->mProperties->mCount, 2);
    EXPECT_STREQ(tChest->mProperties->mKeys[1], "Count");
    EXPECT_STREQ(tChest->mProperties->mValues[1], "2");
    EXPECT_STREQ(Object(tLevel, 1)->mType, "Examinable");
    // An object without properties still has a pack, with a count of zero, so its properties can
    // be read without a null check.
    EXPECT_EQ(Object(tLevel, 1)->mProperties->mCount, 0);
    // Stored numbers up to 99 are kept and those from 100 on come out one lower: 0, 99, 100 and
    // 65535 become 0, 99, 99 and 65534. Two different stored numbers can therefore end up equal.
    const int tTileNumbers[] = {0, 99, 99, 65534};
    for (int i = 0; i < 4; i++) EXPECT_EQ(Object(tLevel, i)->mTileNumber, tTileNumbers[i]) << "object " << i;

    ASSERT_EQ(tLevel.GetCollisionDepthsTotal(), 2);
    // Depth 0 has no layer of its own. Its pack exists to fill the numbering below depth 1 and has
    // no grid, so the width must be checked before the grid is indexed.
    EXPECT_EQ(tLevel.GetCollisionPack(0)->mWidth, 0);
    const CollisionPack* tPack = tLevel.GetCollisionPack(1);
    ASSERT_EQ(tPack->mWidth, 4);
    ASSERT_EQ(tPack->mHeight, 3);
    // Written row by row as [y][x], while the pack is indexed [x][y]. A clip value is the tile's
    // index within its tileset plus one, and 0 means free: index 3 gives 4, -1 gives 0, and index
    // 5 gives 0 because it belongs to the tileset without an image.
    const int tClips[3][4] = {{1, 0, 4, 0}, {2, 3, 0, 1}, {0, 0, 0, 4}};
    const int tFlips[3][4] = {{7, 0, 1, 0}, {2, 4, 0, 5}, {0, 0, 0, 3}};
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 4; x++) {
            EXPECT_EQ(tPack->mClipGrid[x][y], tClips[y][x]) << x << "," << y;
            EXPECT_EQ(tPack->mFlipGrid[x][y], tFlips[y][x]) << x << "," << y;
        }
    }

    struct ClipCase
    {
        float mX, mY;
        int mDepth;
        bool mBlocked;
    };
    // Positions are in tiles and the fraction is dropped: (2.9, 0.5) reads column 2, row 0, whose
    // clip is 4, so it blocks, while (1.5, 0.2) reads the free column 1. Outside the grid, at a
    // depth without a grid, or for NaN and infinity the answer is blocked. The depth and NaN cases
    // with x = 1 start from a free tile, so the block comes from the input being tested.
    const ClipCase tCases[] = {
        {0.0f, 0.0f, 1, true},   {1.0f, 0.0f, 1, false},  {2.9f, 0.5f, 1, true},  {1.5f, 0.2f, 1, false},
        {3.0f, 0.0f, 1, false},  {3.99f, 2.99f, 1, true}, {-0.5f, 0.0f, 1, true}, {0.0f, -0.1f, 1, true},
        {4.0f, 0.0f, 1, true},   {0.0f, 3.0f, 1, true},   {1.0f, 0.0f, 0, true},  {1.0f, 0.0f, -1, true},
        {1.0f, 0.0f, 2, true},   {NAN, 0.0f, 1, true},    {1.0f, NAN, 1, true},   {INFINITY, 0.0f, 1, true},
    };
    for (const ClipCase& tCase : tCases) {
        EXPECT_EQ(tLevel.GetClipAt(tCase.mX, tCase.mY, 0.0f, tCase.mDepth), tCase.mBlocked)
            << tCase.mX << "," << tCase.mY << " depth " << tCase.mDepth;
    }
    // Without a depth the query asks depth 0, which no layer filled.
    EXPECT_TRUE(tLevel.GetClipAt(1.0f, 0.0f, 0.0f));
}

TEST_F(TiledLevelParse, MissingOrWrongMapInfoLeavesTheLevelAlone)
{
    // Each archive also holds a readable "Layer 00", so the empty layer list below shows that a
    // bad or absent map info stops the parse before the layers. In the last archive the tag is
    // wrong.
    const std::vector<std::vector<std::pair<std::string, std::string>>> tArchives = {
        {{"Layer 00", mapfix::TileLayer("Ground", {}, {{0}})}},
        {{"AMapInfo", mapfix::MapInfo({}, 5)}, {"Layer 00", mapfix::TileLayer("Ground", {}, {{0}})}},
        {{"AMapInfo", lumpfix::Bytes().Tag("NOTMAP").U8(4).U16(0).Str()}, {"Layer 00", mapfix::TileLayer("Ground", {}, {{0}})}},
    };
    for (const auto& tLumps : tArchives) {
        Open(tLumps);
        CountingLevel tLevel;
        Parse(tLevel);
        EXPECT_EQ(tLevel.mOrder, "");
        EXPECT_EQ(tLevel.GetLayers()->GetListSize(), 0);
        EXPECT_EQ(tLevel.GetTilesetsTotal(), 0);
        EXPECT_EQ(tLevel.GetMapWidth(), 0);
    }
    CountingLevel tLevel;
    // Without a manager the call returns before either later step and leaves the level usable.
    tLevel.ParseFile(nullptr);
    EXPECT_EQ(tLevel.mOrder, "");
}

TEST_F(TiledLevelParse, TheTenthTagByteSaysWhetherFlipsFollow)
{
    struct Case
    {
        char mMarker;
        bool mHasBlock;
    };
    // The markers '1' and '9' announce a flip block, while '0', a space, a zero byte and 0x80 do
    // not. mHasBlock keeps the lump's contents in step with its marker, since an announced but
    // absent block would run past the end.
    const Case tCases[] = {{'0', false}, {'1', true}, {' ', false}, {'\0', false}, {'\x80', false}, {'9', true}};
    for (const Case& tCase : tCases) {
        std::string tLayer = mapfix::TileLayer("L", {}, {{0, 1}}, tCase.mHasBlock ? std::vector<std::vector<int>>{{1, 2}} : std::vector<std::vector<int>>{});
        // Index 9 is the last character of the ten-byte tag "LAYERDATA0". Changing it after the
        // lump is built leaves the rest of the layout as it was.
        tLayer[9] = tCase.mMarker;
        Open({{"AMapInfo", mapfix::MapInfo({{"Grass", 1, 4}})}, {"Tileset|Grass", mapfix::TilesetImage(2, 2, 16)}, {"Layer 00", tLayer}});
        TiledLevel tLevel;
        Parse(tLevel);
        ASSERT_EQ(tLevel.GetLayers()->GetListSize(), 1) << static_cast<int>(tCase.mMarker);
        // Flips 1 and 2 are used because reading leaves them alone, unlike 4 and 7. Without a
        // block the code falls back to 0.
        EXPECT_EQ(Layer(tLevel, 0)->GetTile(0, 0)->mFlipCode, tCase.mHasBlock ? 1 : 0);
        EXPECT_EQ(Layer(tLevel, 0)->GetTile(1, 0)->mFlipCode, tCase.mHasBlock ? 2 : 0);
    }
}

TEST_F(TiledLevelParse, AnimationTilesetsAreReadAsPlainImagesInAnyCase)
{
    Open({{"AMapInfo", mapfix::MapInfo({{"animation_Water", 1, 2}, {"Grass", 3, 4}})},
          {"Tileset|animation_Water", imgfix::Image(1, 20, 10, std::string(20 * 10 * 4, '\x40'))},
          {"Tileset|Grass", mapfix::TilesetImage(2, 2, 16)}});
    TiledLevel tLevel;
    Parse(tLevel);
    ASSERT_EQ(tLevel.GetTilesetsTotal(), 2);
    ASSERT_NE(tLevel.GetTilesets()[0].mBitmap, nullptr);
    // The width stays at 20, so no padding was added. Grass is cut into cells and grows from 32 to
    // 36 pixels, 2 for each of its two columns.
    EXPECT_EQ(tLevel.GetTilesets()[0].mBitmap->GetWidth(), 20);
    EXPECT_EQ(tLevel.GetTilesets()[0].mBitmap->GetHeight(), 10);
    ASSERT_NE(tLevel.GetTilesets()[1].mBitmap, nullptr);
    EXPECT_EQ(tLevel.GetTilesets()[1].mBitmap->GetWidth(), 36);
}

TEST_F(TiledLevelParse, TileNumbersResolveAcrossTilesetsIntoClipValues)
{
    // 2-pixel tiles keep the images small: 144 tiles in 12 x 12, 64 in 8 x 8.
    ktest::ValueGuard<float> tSize(TileLayer::cxSizePerTile, 2.0f);
    // This guard and its two neighbours take over from the fixture's 16-pixel settings for this
    // test. All three have to match the 2 passed to TilesetImage below.
    ktest::ValueGuard<int> tTileX(BirchLumpManager::xTileSizeX, 2);
    ktest::ValueGuard<int> tTileY(BirchLumpManager::xTileSizeY, 2);
    Open({{"AMapInfo", mapfix::MapInfo({{"Big", 1, 144}, {"Small", 145, 64}})},
          {"Tileset|Big", mapfix::TilesetImage(12, 12, 2)},
          {"Tileset|Small", mapfix::TilesetImage(8, 8, 2)},
          {"Layer 00", mapfix::TileLayer("C", {{"Collision", "yes"}}, {{150, 208, 143, 0, 207, 255, -1}})}});
    TiledLevel tLevel;
    Parse(tLevel);
    const CollisionPack* tPack = tLevel.GetCollisionPack(0);
    ASSERT_NE(tPack, nullptr);
    ASSERT_EQ(tPack->mWidth, 7);
    // Layer indices count from zero and tileset numbers from one. Index 150 is tile 151, the
    // seventh of Small, which starts at 145, so it gives 7. Index 143 is the last tile of Big and
    // gives 144, and 207 is the last of Small and gives 64. Index 208 is tile 209, one past the
    // end, and gives 0, as do 255 and -1.
    const int tExpected[] = {7, 0, 144, 1, 64, 0, 0};
    for (int x = 0; x < 7; x++) EXPECT_EQ(tPack->mClipGrid[x][0], tExpected[x]) << "column " << x;
    // The layer keeps the map-wide index 150, while the collision pack holds the number within the
    // tileset. An index that no tileset covers is stored as 0 in the layer, so there it looks the
    // same as a real first tile.
    EXPECT_EQ(Layer(tLevel, 0)->GetTileIndexAt(0, 0), 150);
    EXPECT_EQ(Layer(tLevel, 0)->GetTileIndexAt(1, 0), 0);
}

TEST_F(TiledLevelParse, LayerSettingsAreReadByKeyInAnyCase)
{
    struct Case
    {
        Properties mProperties;
        float mDepth;
        int mFrames, mOffset, mTicksPerFrame;
        bool mSlowly, mOscillates, mNoDepth;
    };
    // Of two keys that differ in case only, the later one wins, and text that is not a number
    // gives 0. The manual animation values are taken together or not at all: a TPF of 0 or a frame
    // count of 1 drops all three. Unknown keys such as "Colour" are ignored.
    const Case tCases[] = {
        {{{"DEPTH", "0.5"}}, 0.5f, 0, 0, 0, false, false, false},
        {{{"Depth", "abc"}}, 0.0f, 0, 0, 0, false, false, false},
        {{{"Depth", "0.5"}, {"depth", "-1.75"}}, -1.75f, 0, 0, 0, false, false, false},
        {{{"AnimatedFrames", "4"}, {"AnimatedOffset", "2"}, {"AnimatedTPF", "0"}}, 0.0f, 0, 0, 0, false, false, false},
        {{{"animatedframes", "4"}, {"AnimatedOffset", "2"}, {"AnimatedTPF", "10"}}, 0.0f, 4, 2, 10, false, false, false},
        {{{"AnimatedFrames", "1"}, {"AnimatedOffset", "2"}, {"AnimatedTPF", "10"}}, 0.0f, 0, 0, 0, false, false, false},
        {{{"AnimatedSlowly", ""}, {"Oscillates", ""}, {"Colour", "red"}}, 0.0f, 0, 0, 0, true, true, false},
        {{{"nodepth", "false"}}, 0.0f, 0, 0, 0, false, false, true},
    };
    for (const Case& tCase : tCases) {
        Open({{"AMapInfo", mapfix::MapInfo({})}, {"Layer 00", mapfix::TileLayer("L", tCase.mProperties, {{-1}})}});
        TiledLevel tLevel;
        Parse(tLevel);
        ASSERT_EQ(tLevel.GetLayers()->GetListSize(), 1);
        const TileLayer* tLayer = Layer(tLevel, 0);
        // The first key labels the failure messages, so a case must have at least one property.
        const std::string tWhat = tCase.mProperties[0].first;
        // Exact comparison works here because 0.5 and -1.75 have exact binary forms.
        EXPECT_EQ(tLayer->GetDepth(), tCase.mDepth) << tWhat;
        EXPECT_EQ(tLayer->GetManualFrames(), tCase.mFrames) << tWhat;
        EXPECT_EQ(tLayer->GetManualOffset(), tCase.mOffset) << tWhat;
        EXPECT_EQ(tLayer->GetManualTicksPerFrame(), tCase.mTicksPerFrame) << tWhat;
        EXPECT_EQ(tLayer->IsAnimatedSlowly(), tCase.mSlowly) << tWhat;
        EXPECT_EQ(tLayer->IsOscillating(), tCase.mOscillates) << tWhat;
        EXPECT_EQ(tLayer->IsDepthMaskOff(), tCase.mNoDepth) << tWhat;
        EXPECT_FALSE(tLayer->IsNotRendered());
    }
}

TEST_F(TiledLevelParse, OnlyCollisionDepthTwoStillGivesThreePacks)
{
    Open({{"AMapInfo", mapfix::MapInfo({{"Grass", 1, 4}})},
          {"Tileset|Grass", mapfix::TilesetImage(2, 2, 16)},
          {"Layer 00", mapfix::TileLayer("C", {{"Collision", ""}, {"CollisionDepth", "2"}}, {{1, -1}})}});
    TiledLevel tLevel;
    Parse(tLevel);
    // Packs are addressed by depth, so a single layer at depth 2 makes the total 3, with 0 and 1
    // left empty.
    ASSERT_EQ(tLevel.GetCollisionDepthsTotal(), 3);
    // Column 1 is free at depth 2, so a blocked answer here comes from the depth: 0 and 1 have no
    // grid, -1 and 3 have no pack.
    for (int tDepth : {-1, 0, 1, 3}) EXPECT_TRUE(tLevel.GetClipAt(1.0f, 0.0f, 0.0f, tDepth)) << tDepth;
    EXPECT_TRUE(tLevel.GetClipAt(0.0f, 0.0f, 0.0f, 2));
    EXPECT_FALSE(tLevel.GetClipAt(1.0f, 0.0f, 0.0f, 2));
}

TEST_F(TiledLevelParse, LayersThatBreakTheFormatAreSkippedWithAMessage)
{
    // Cuts bytes off the end of a lump. The cut must not exceed the lump's size, or the unsigned
    // subtraction wraps and nothing is removed.
    auto tTruncated = [](std::string pLump, size_t pCut) { return pLump.substr(0, pLump.size() - pCut); };
    // The property count follows ten bytes of tag, five for "Tile" with its length byte and two
    // for "P" with its own. It therefore occupies bytes 17 and 18, and a longer layer name would
    // move it.
    std::string tNegativeProperties = mapfix::TileLayer("P", {}, {{0}});
    tNegativeProperties[10 + 5 + 2] = '\xff'; // the property count becomes -1
    tNegativeProperties[10 + 5 + 3] = '\xff';
    std::string tHugeProperties = mapfix::TileLayer("P", {}, {{0}});
    // Changing just the high byte keeps the count positive: 0x7000 is 28672. This reaches the
    // check against the lump's end, not the one for negative counts.
    tHugeProperties[10 + 5 + 3] = '\x70';
    std::string tHugeObjects = mapfix::ObjectLayer({{"A", "B", 0, 0, 0, 0, 0, {}}});
    // The offset adds up to 39; its first 17 bytes are the tag and "Object" with its length byte.
    // The rest depends on the layout ObjectLayer writes, so it must be adjusted when that changes.
    const size_t tCountAt = 10 + 7 + 8 + 2 + 8 + 4;
    // With the next byte this makes the count 0x01F4, which is 500, in a lump that holds one
    // object.
    tHugeObjects[tCountAt] = '\xf4';
    tHugeObjects[tCountAt + 1] = '\x01';

    struct Case
    {
        const char* mWhat;
        std::string mLump;
        const char* mMessage;
    };
    const Case tCases[] = {
        {"zero width", mapfix::TileLayer("Z", {}, {{}, {}}), "width or height is below 1"},
        {"negative height", [] {
             // Built by hand because rows passed to TileLayer cannot express a negative height.
             // The width of 2 is valid, so the height alone causes the refusal, and the lump ends
             // there, so the size has to be rejected before a grid is read.
             lumpfix::Bytes tBytes;
             tBytes.Tag("LAYERDATA0");
             mapfix::Str(tBytes, "Tile");
             mapfix::Str(tBytes, "N");
             mapfix::I16(tBytes, 0);
             mapfix::I16(tBytes, 0);
             mapfix::I16(tBytes, 0);
             mapfix::I16(tBytes, 2);
             mapfix::I16(tBytes, -3);
             return tBytes.Str();
         }(), "width or height is below 1"},
        {"short grid", tTruncated(mapfix::TileLayer("S", {}, {{0, 1, 2}}), 1), "grid runs past its end"},
        {"short flips", tTruncated(mapfix::TileLayer("F", {}, {{0, 1}}, {{1, 1}}), 2), "grid runs past its end"},
        {"negative property count", tNegativeProperties, "property count is negative"},
        {"property count past the end", tHugeProperties, "property count is negative or runs past its end"},
        {"object count past the end", tHugeObjects, "object count runs past its end"},
        {"object cut short", tTruncated(mapfix::ObjectLayer({{"A", "B", 0, 0, 0, 0, 0, {{"K", "V"}}}}), 1), "a string runs past its end"},
        {"kind cut short", lumpfix::Bytes().Tag("LAYERDATA0").U8(9).Text("Ti").Str(), "a string runs past its end"},
    };
    for (const Case& tCase : tCases) {
        Open({{"AMapInfo", mapfix::MapInfo({})}, {"Layer 00", tCase.mLump}, {"Layer 01", mapfix::TileLayer("Next", {}, {{-1}})}});
        TiledLevel tLevel;
        const std::string tPrinted = Parse(tLevel);
        // The message has to name the lump, so that a map maker can tell which layer was dropped.
        EXPECT_NE(tPrinted.find("lump Layer 00 of "), std::string::npos) << tCase.mWhat << ": " << tPrinted;
        EXPECT_NE(tPrinted.find(tCase.mMessage), std::string::npos) << tCase.mWhat << ": " << tPrinted;
        EXPECT_NE(tPrinted.find("The layer was skipped"), std::string::npos) << tCase.mWhat;
        // The broken layer adds nothing; the next one is still read.
        ASSERT_EQ(tLevel.GetLayers()->GetListSize(), 1) << tCase.mWhat;
        EXPECT_STREQ(tLevel.GetLayers()->GetNameOfElementBySlot(0), "Next");
        // Also covers the object cut inside its last property value: an object that could not be
        // read to its end is not left in the list.
        EXPECT_EQ(tLevel.GetObjectData()->GetListSize(), 0) << tCase.mWhat;
        // The width of 1 comes from "Next". The short grid is 3 tiles wide, so a refused layer
        // must not have raised the map size before it failed.
        EXPECT_EQ(tLevel.GetMapWidth(), 1) << tCase.mWhat;
    }
}

TEST_F(TiledLevelParse, CollisionDepthsOutsideTheRangeKeepTheLayerButNoGrid)
{
    // The two values lie below and above the accepted range. The message must show 70000 as
    // written, which rules out cutting it to 16 bits first, since that would give 4464.
    for (const char* tDepth : {"-1", "70000"}) {
        Open({{"AMapInfo", mapfix::MapInfo({{"Grass", 1, 4}})},
              {"Tileset|Grass", mapfix::TilesetImage(2, 2, 16)},
              {"Layer 00", mapfix::TileLayer("C", {{"Collision", ""}, {"CollisionDepth", tDepth}}, {{1}})}});
        TiledLevel tLevel;
        const std::string tPrinted = Parse(tLevel);
        EXPECT_NE(tPrinted.find(std::string("gives collision depth ") + tDepth), std::string::npos) << tPrinted;
        // A refused depth creates no packs at all, not even the empty ones below it, while the
        // layer itself stays in the list and remains undrawn.
        EXPECT_EQ(tLevel.GetCollisionDepthsTotal(), 0);
        ASSERT_EQ(tLevel.GetLayers()->GetListSize(), 1);
        EXPECT_TRUE(Layer(tLevel, 0)->IsNotRendered());
    }
}

TEST_F(TiledLevelParse, TilesetCountsPastTheMapInfoRefuseTheMap)
{
    // Announces 1000 tilesets but holds one, so the count has to be checked against the bytes that
    // remain.
    lumpfix::Bytes tInfo;
    tInfo.Tag("MAPINFO").U8(4).U16(1000);
    mapfix::Str(tInfo, "Grass").U16(1).U16(4);
    const std::string tCut = mapfix::MapInfo({{"Grass", 1, 4}});
    // The other two lumps fail at different places: one loses the last byte of its single tileset
    // entry, the other stops after its first ten bytes.
    for (const std::string& tLump : {tInfo.Str(), tCut.substr(0, tCut.size() - 1), tCut.substr(0, 10)}) {
        Open({{"AMapInfo", tLump}, {"Layer 00", mapfix::TileLayer("Ground", {}, {{0}})}});
        CountingLevel tLevel;
        const std::string tPrinted = Parse(tLevel);
        EXPECT_NE(tPrinted.find("lump AMapInfo of "), std::string::npos) << tPrinted;
        EXPECT_NE(tPrinted.find("The map was not read"), std::string::npos) << tPrinted;
        EXPECT_EQ(tLevel.mOrder, "");
        // Refusal is complete: the table stays empty even when an entry could be read before the
        // data ran out, and no layer is read.
        EXPECT_EQ(tLevel.GetTilesetsTotal(), 0);
        EXPECT_EQ(tLevel.GetLayers()->GetListSize(), 0);
    }
}

TEST_F(TiledLevelParse, ALaterLoadReplacesTheTilesetTableAndCollisionGrids)
{
    Open({{"AMapInfo", mapfix::MapInfo({{"Grass", 1, 4}})},
          {"Tileset|Grass", mapfix::TilesetImage(2, 2, 16)},
          {"Layer 00", mapfix::TileLayer("First", {{"Collision", ""}}, {{1, 1, 1}})}});
    TiledLevel tLevel;
    Parse(tLevel);
    ASSERT_EQ(tLevel.GetCollisionPack(0)->mWidth, 3);

    Open({{"AMapInfo", mapfix::MapInfo({{"Stone", 1, 4}})},
          {"Tileset|Stone", mapfix::TilesetImage(2, 2, 16)},
          {"Layer 00", mapfix::TileLayer("Second", {{"Collision", ""}}, {{-1, 2}})}});
    // The same level is parsed again on purpose. Layers accumulate over the two loads, while the
    // tileset table and the collision packs are replaced.
    Parse(tLevel);
    ASSERT_EQ(tLevel.GetTilesetsTotal(), 1);
    EXPECT_STREQ(tLevel.GetTilesets()[0].mName, "Stone");
    ASSERT_EQ(tLevel.GetCollisionDepthsTotal(), 1);
    EXPECT_EQ(tLevel.GetCollisionPack(0)->mWidth, 2);
    // Column 0 was solid in the first map and is free in the second, so leftovers of the old grid
    // would show here. Column 2 existed in the first map too, but now lies outside the width of 2
    // and blocks for that reason.
    EXPECT_FALSE(tLevel.GetClipAt(0.0f, 0.0f, 0.0f, 0));
    EXPECT_TRUE(tLevel.GetClipAt(1.0f, 0.0f, 0.0f, 0));
    EXPECT_TRUE(tLevel.GetClipAt(2.0f, 0.0f, 0.0f, 0));
    // The earlier layer pointed into the freed table, so it was emptied.
    ASSERT_EQ(tLevel.GetLayers()->GetListSize(), 2);
    EXPECT_EQ(Layer(tLevel, 0)->GetXSize(), 0);
    EXPECT_EQ(Layer(tLevel, 1)->GetTileIndexAt(1, 0), 2);
}

// Every truncation of each map lump and deterministic byte changes: the parse ends
// with a map or a message, never a fault (the sanitizer build checks the reads).
TEST_F(TiledLevelParse, TruncatedAndCorruptLumpsNeverReadOutOfBounds)
{
    // Without the tileset image: each variant then costs no texture upload.
    auto tLumps = SampleMap();
    // Removes "Tileset|Grass", the second entry. The names left are in ascending order, which the
    // direct archive layout below relies on.
    tLumps.erase(tLumps.begin() + 1);
    ktest::StderrCapture tQuiet;
    for (size_t tLump = 0; tLump < tLumps.size(); tLump++) {
        const std::string& tBody = tLumps[tLump].second;
        std::vector<std::string> tVariants;
        // Starts at length zero, so an empty lump is among the variants, and stops one short of
        // the full body.
        for (size_t tLength = 0; tLength < tBody.size(); tLength++) tVariants.push_back(tBody.substr(0, tLength));
        // Changes begin after the ten-byte tag. The three masks invert the whole byte, flip its
        // top bit and flip its lowest bit, so a 4 becomes 251, 132 and 5. A body of 50 bytes gives
        // 50 truncations and 120 changes.
        for (size_t tAt = 10; tAt < tBody.size(); tAt++) {
            for (const uint8_t tXor : {0xFF, 0x80, 0x01}) {
                std::string tChanged = tBody;
                tChanged[tAt] = static_cast<char>(tChanged[tAt] ^ tXor);
                tVariants.push_back(tChanged);
            }
        }
        for (const std::string& tVariant : tVariants) {
            auto tArchive = tLumps;
            tArchive[tLump].second = tVariant;
            // Laid out directly rather than through the writer, whose sync of every file
            // would make the thousand variants slow; the names are in directory order.
            mManager.Close();
            // Each variant overwrites the same file, which is why the manager is closed first.
            const std::string tPath = mDir.Write("variant.blf", lumpfix::Archive(tArchive));
            mManager.Open(tPath.c_str());
            ASSERT_TRUE(mManager.IsFileOpen());
            CountingLevel tLevel;
            // Calls ParseFile directly, because tQuiet already holds standard error for the whole
            // test and the text is not examined.
            tLevel.ParseFile(&mManager);
            // The intact map has two tile layers and four objects, so damage may lose entries but
            // must not add any.
            EXPECT_LE(tLevel.GetLayers()->GetListSize(), 2);
            EXPECT_LE(tLevel.GetObjectData()->GetListSize(), 4);
            for (int i = 0; i < tLevel.GetLayers()->GetListSize(); i++) {
                TileLayer* tLayer = Layer(tLevel, i);
                for (int x = 0; x < tLayer->GetXSize(); x++) {
                    // The results are dropped on purpose. Reading each tile goes through the grids
                    // and tileset references that the damaged lump left behind, where a memory
                    // checker would notice a bad access.
                    for (int y = 0; y < tLayer->GetYSize(); y++) tLayer->GetTileIndexAt(x, y);
                }
            }
            for (int tDepth = 0; tDepth < tLevel.GetCollisionDepthsTotal(); tDepth++) {
                tLevel.GetClipAt(0.0f, 0.0f, 0.0f, tDepth);
            }
        }
    }
}

TEST(TiledLevel, PropertyListsAndObjectLayersReadFromAPlainReader)
{
    ktest::TempDir tDir;
    lumpfix::Bytes tList;
    mapfix::Props(tList, {{"Key", "Value"}, {"Empty", ""}});
    const std::string tPath = tDir.Write("props.bin", tList.Str());
    {
        VirtualFile tFile(tPath.c_str(), true);
        PropertiesPack* tPack = TiledRawData::ReadProperties(&tFile);
        ASSERT_NE(tPack, nullptr);
        ASSERT_EQ(tPack->mCount, 2);
        EXPECT_STREQ(tPack->mKeys[0], "Key");
        EXPECT_STREQ(tPack->mValues[0], "Value");
        EXPECT_STREQ(tPack->mValues[1], "");
        // The caller owns the returned pack. Deallocate works on the pack itself, so it has to
        // come before free.
        tPack->Deallocate();
        free(tPack);
    }
    // Cut anywhere, the list is refused whole.
    for (size_t tLength = 0; tLength < tList.Size(); tLength++) {
        const std::string tCut = tDir.Write("cut.bin", tList.Str().substr(0, tLength));
        VirtualFile tFile(tCut.c_str(), true);
        EXPECT_EQ(TiledRawData::ReadProperties(&tFile), nullptr) << tLength;
    }
    EXPECT_EQ(TiledRawData::ReadProperties(nullptr), nullptr);
    // There is nothing to compare: the test passes if the call accepts null and returns.
    TiledRawData::DeleteTilesetPack(nullptr);

    // An object layer's body after its kind, as the object reader takes it.
    const std::string tLayer = mapfix::ObjectLayer({{"Chest", "Chest", 1.0f, 2.0f, 3.0f, 4.0f, 120, {}}}).substr(10 + 7);
    const std::string tObjects = tDir.Write("objects.bin", tLayer);
    VirtualFile tFile(tObjects.c_str(), true);
    TiledLevel tLevel;
    tLevel.ReadObjectData(&tFile);
    // A null reader adds nothing, so the list still holds the one object from the call before.
    tLevel.ReadObjectData(nullptr);
    ASSERT_EQ(tLevel.GetObjectData()->GetListSize(), 1);
    EXPECT_EQ(static_cast<ObjectInfoPack*>(tLevel.GetObjectData()->GetHead())->mTileNumber, 119);
}

TEST(TiledLevel, FetchFindsOnlyTileMapLevels)
{
    MapManager tManager;
    // Fetch looks at the global manager, so the local one is put in its place for this test. It is
    // declared before the guard and therefore outlives it.
    ktest::ValueGuard<MapManager*> tSlot(Global::Shared()->gMapManager, &tManager);
    EXPECT_EQ(TiledLevel::Fetch(), nullptr);
    tManager.ReceiveLevel(new RootLevel());
    // A level is present but is not a tile map, so Fetch answers null, just as it does without a
    // level. Callers need one null check for both cases.
    EXPECT_EQ(TiledLevel::Fetch(), nullptr);
    TiledLevel* tTiled = new TiledLevel();
    tManager.ReceiveLevel(tTiled);
    EXPECT_EQ(TiledLevel::Fetch(), tTiled);
    // The check works in one direction: a plain TiledLevel is not an AdventureLevel, whereas the
    // adventure level below is found by both Fetch calls.
    EXPECT_EQ(AdventureLevel::Fetch(), nullptr);
    AdventureLevel* tAdventure = new AdventureLevel();
    tManager.ReceiveLevel(tAdventure);
    EXPECT_EQ(TiledLevel::Fetch(), tAdventure);
    EXPECT_EQ(AdventureLevel::Fetch(), tAdventure);
    EXPECT_EQ(tAdventure->GetCameraScale(), 3.0f);
    tManager.ReceiveLevel(nullptr);

    TiledLevel tLevel;
    EXPECT_TRUE(tLevel.IsOfType(TiledLevel::cxTypeCode));
    // The type test does not reach up to the root type, so a tile map level answers false for the
    // RootLevel code although it is handed over as a level in the same way.
    EXPECT_FALSE(tLevel.IsOfType(RootLevel::cxTypeCode));
    // A level that has parsed nothing has no packs, so callers must check for null. Clip queries
    // need no such check and answer blocked.
    EXPECT_EQ(tLevel.GetCollisionPack(0), nullptr);
    EXPECT_TRUE(tLevel.GetClipAt(0.0f, 0.0f, 0.0f, 0));
    BirchLinkedList tList(false);
    tLevel.AddToRenderList(&tList);
    // The level enters the render list under the name "X", and the list holds the same pointer,
    // not a copy.
    EXPECT_EQ(tList.GetElementByName("X"), &tLevel);
}

} // namespace
