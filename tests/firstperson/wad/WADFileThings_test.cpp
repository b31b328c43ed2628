// Map things: binary and text things becoming world sprites, lights and the player
// start, shared sprite pictures in the data library, and the pictures themselves.
#include "firstperson/wad/WADFixtures.h"
#include "firstperson/world/WorldLight.h"
#include "present/cameras/BirchCamera3D.h"
#include "support/StderrCapture.h"

#include <cmath>
#include <cstring>

namespace {

using namespace wadfix;

// Fixture for the thing tests. Begin loads one file and activates its first level, which turns the
// map's things into sprites, lights or the camera's place; the tests then read the results from
// the file, the data library or the active camera.
class WADThings : public WADTest
{
protected:
    // Returns the file with level 0 begun. What activation prints is kept off the test output and
    // handed back only if the caller passes a string for it.
    WADFile* Begin(const std::vector<Lump>& pLumps, std::string* pPrinted = nullptr)
    {
        WADFile* rFile = Load({Wad(pLumps)});
        ktest::StderrCapture tErrors;
        rFile->BeginLevel(0);
        const std::string tText = tErrors.Stop();
        if (pPrinted) *pPrinted = tText;
        return rFile;
    }
    static std::vector<Lump> Sprites()
    {
        // The lump name is the four-letter sprite name followed by A0, so these two serve the
        // things named BON1 and CAND.
        return {{"BON1A0", SolidPicture(16, 8, 3)}, {"CANDA0", SolidPicture(4, 4, 2)}};
    }
};

TEST_F(WADThings, BinaryThingsBecomeSpritesWithSharedPictures)
{
    // Type 2014 is BON1 and both 34s are CAND. Type 3001 has no row in the thing table, so four
    // things make three sprites.
    const std::string tThings = Thing(128, 64, 0, 2014) + Thing(10, 20, 0, 34) + Thing(30, 40, 0, 34) + Thing(5, 5, 0, 3001);
    std::string tPrinted;
    WADFile* rFile = Begin(Join(Join(TextureSet(), Sprites()), BinaryRoom("E1M1", tThings)), &tPrinted);
    ASSERT_TRUE(rFile->IsLevelActive());
    const std::vector<WAD_WorldSprite>& rSprites = rFile->GetWorldSprites();
    ASSERT_EQ(rSprites.size(), 3u);
    EXPECT_STREQ(rSprites[0].mName, "BON1");
    EXPECT_FLOAT_EQ(rSprites[0].mX, 128.0f);
    // The map's y axis is turned round on the way into the world: 64 becomes -64.
    EXPECT_FLOAT_EQ(rSprites[0].mY, -64.0f);
    EXPECT_FLOAT_EQ(rSprites[0].mZ, 0.0f);
    EXPECT_FLOAT_EQ(rSprites[0].mBrightness, 1.0f);
    ASSERT_NE(rSprites[0].rTexture, nullptr);
    EXPECT_EQ(rSprites[0].rTexture->GetWidth(), 16);
    // The sprite points at the picture held in the library under its name, so sprites of the same
    // name meet in the same entry.
    EXPECT_EQ(rSprites[0].rTexture, mLibrary->GetEntry("Root/Images/WorldSprites/BON1/00"));
    // Two candles share one picture.
    EXPECT_STREQ(rSprites[1].mName, "CAND");
    ASSERT_NE(rSprites[1].rTexture, nullptr);
    EXPECT_EQ(rSprites[1].rTexture, rSprites[2].rTexture);
    // Binary things make no lights.
    EXPECT_TRUE(rFile->GetLights().empty());
    EXPECT_EQ(tPrinted.find("could not find lump"), std::string::npos) << tPrinted;
}

// Two levels with different things in one file. Beginning the second must clear the first one's
// pictures from the library, so a sprite bitmap is valid only until the next activation.
TEST_F(WADThings, EachActivationLoadsTheSpritePicturesAfresh)
{
    WADFile* rFile = Load({Wad(Join(Join(TextureSet(), Sprites()),
                                    Join(BinaryRoom("MAP01", Thing(1, 1, 0, 2014)), BinaryRoom("MAP02", Thing(1, 1, 0, 34)))))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    EXPECT_TRUE(mLibrary->DoesEntryExist("Root/Images/WorldSprites/BON1/00"));
    rFile->BeginLevel(1);
    tErrors.Stop();
    EXPECT_FALSE(mLibrary->DoesEntryExist("Root/Images/WorldSprites/BON1/00"));
    ASSERT_EQ(rFile->GetWorldSprites().size(), 1u);
    EXPECT_EQ(rFile->GetWorldSprites()[0].rTexture, mLibrary->GetEntry("Root/Images/WorldSprites/CAND/00"));
}

// A thing of type 1 sets the active camera and makes no sprite.
TEST_F(WADThings, BinaryPlayerStartsPlaceAndTurnTheCamera)
{
    struct Case
    {
        int mAngle;
        float mTurn;
    };
    // The turn is 90 minus the map angle, brought into 0 to 360: 90 gives 0, 0 gives 90, and 180
    // gives -90, which is 270.
    const Case tCases[] = {{90, 0.0f}, {0, 90.0f}, {180, 270.0f}};
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mAngle);
        WADFile* rFile = Begin(Join(TextureSet(), BinaryRoom("E1M1", Thing(96, -32, rCase.mAngle, 1))));
        EXPECT_TRUE(rFile->GetWorldSprites().empty());
        float tX = 0, tY = 0, tZ = 0;
        BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
        rCamera->Get3DPosition(tX, tY, tZ);
        // The camera holds the negated world position. The start at (96, -32) is (96, 32) in the
        // world once y is turned round, so the camera reads (-96, -32), with a height of 48 stored
        // as -48.
        EXPECT_FLOAT_EQ(tX, -96.0f);
        EXPECT_FLOAT_EQ(tY, -32.0f);
        EXPECT_FLOAT_EQ(tZ, -48.0f);
        rCamera->Get3DRotation(tX, tY, tZ);
        EXPECT_FLOAT_EQ(tX, 90.0f);
        EXPECT_FLOAT_EQ(tY, 0.0f);
        EXPECT_FLOAT_EQ(tZ, rCase.mTurn);
    }
}

TEST_F(WADThings, TextThingsMakeLightsAndSprites)
{
    // Four things, in order: a light of type 9825, a plain sprite, a type 57 that is sprite and
    // light at once, and a light with no position and a negative intensity. Three lights and two
    // sprites must come out, each list in the order of the things.
    const std::string tThings = "thing\n{\nx = 8.0;\ny = 16.0;\nheight = 40.0;\narg0 = 80;\ntype = 9825;\n}\n"
                                "thing\n{\nx = 1.0;\ny = 2.0;\nheight = 4.0;\narg0 = 0;\ntype = 34;\n}\n"
                                "thing\n{\nx = 3.0;\ny = 5.0;\nheight = 7.0;\narg0 = 12;\ntype = 57;\n}\n"
                                "thing\n{\narg0 = -5;\ntype = 9825;\n}\n";
    WADFile* rFile = Begin(Join(Join(TextureSet(), Sprites()), {{"MAP01", ""}, {"TEXTMAP", UdmfRoom(tThings)}}));
    const auto& rLights = rFile->GetLights();
    ASSERT_EQ(rLights.size(), 3u);
    EXPECT_FLOAT_EQ(rLights[0]->GetIntensity(), 80.0f);
    EXPECT_FLOAT_EQ(rLights[0]->GetPosition().mX, 8.0f);
    EXPECT_FLOAT_EQ(rLights[0]->GetPosition().mY, -16.0f);
    EXPECT_FLOAT_EQ(rLights[0]->GetPosition().mZ, 40.0f);
    // A light thing of type 57 stays a sprite and lights 10 units above it.
    EXPECT_FLOAT_EQ(rLights[1]->GetIntensity(), 12.0f);
    // The thing's height is 7, so its light sits at 7 + 10 = 17.
    EXPECT_FLOAT_EQ(rLights[1]->GetPosition().mZ, 17.0f);
    // A negative intensity is stored as 0.
    EXPECT_FLOAT_EQ(rLights[2]->GetIntensity(), 0.0f);
    EXPECT_TRUE(rLights[0]->IsOfType(WorldLight::cxTypeCode));

    const std::vector<WAD_WorldSprite>& rSprites = rFile->GetWorldSprites();
    ASSERT_EQ(rSprites.size(), 2u);
    EXPECT_STREQ(rSprites[0].mName, "CAND");
    EXPECT_EQ(rSprites[0].mType, 34);
    EXPECT_FLOAT_EQ(rSprites[0].mZ, 4.0f);
    EXPECT_NE(rSprites[0].rTexture, nullptr);
    EXPECT_STREQ(rSprites[1].mName, "SMRT");
    // SMRT has no picture lump in this file; the sprite stays in the list with a null texture.
    EXPECT_EQ(rSprites[1].rTexture, nullptr);
}

// TextureSet is loaded without the sprite lumps, so the level starts with a thing whose picture
// can't be found.
TEST_F(WADThings, MissingSpriteLumpsAreReportedAndLeaveNoTexture)
{
    std::string tPrinted;
    WADFile* rFile = Begin(Join(TextureSet(), BinaryRoom("E1M1", Thing(0, 0, 0, 2014))), &tPrinted);
    EXPECT_NE(tPrinted.find("WADFile:LoadThingSprites - Error, could not find lump BON1A0.\n"), std::string::npos);
    ASSERT_EQ(rFile->GetWorldSprites().size(), 1u);
    EXPECT_EQ(rFile->GetWorldSprites()[0].rTexture, nullptr);
}

// Each sprite name is settled once an activation: 30,000 things naming a missing
// sprite searched the directory 30,000 times, and a refused sprite was measured again
// for every thing. One line each now tells it, and every thing is left without picture.
TEST_F(WADThings, EachSpriteNameIsLookedUpAndMeasuredOnce)
{
    std::string tThings;
    // Five things each of a missing sprite (2014), a broken one (34) and a good one (24), mixed so
    // that equal names never follow each other directly.
    for (int i = 0; i < 5; i++) tThings += Thing(16 + i, 16, 0, 2014) + Thing(16 + i, 32, 0, 34) + Thing(16 + i, 48, 0, 24);
    std::string tBroken = SolidPicture(4, 4, 2);
    // Removes the end marker of the last column, which is why the expected message names column 3
    // of 4.
    tBroken.pop_back();
    std::string tPrinted;
    WADFile* rFile = Begin(Join(Join(TextureSet(), {{"CANDA0", tBroken}, {"POL5A0", SolidPicture(2, 2, 1)}}),
                                BinaryRoom("E1M1", tThings)),
                           &tPrinted);
    ASSERT_EQ(rFile->GetWorldSprites().size(), 15u);
    int tCounted[3] = {};
    for (const WAD_WorldSprite& rSprite : rFile->GetWorldSprites()) {
        const bool tDrawn = rSprite.rTexture != nullptr;
        EXPECT_EQ(tDrawn, !strcmp(rSprite.mName, "POL5")) << rSprite.mName;
        // Slot 0 counts BON1, slot 1 CAND and slot 2 the rest. The total is 15, so checking two
        // slots fixes the third.
        tCounted[!strcmp(rSprite.mName, "BON1") ? 0 : !strcmp(rSprite.mName, "CAND") ? 1 : 2]++;
    }
    EXPECT_EQ(tCounted[0], 5);
    EXPECT_EQ(tCounted[2], 5);
    for (const std::string tLine : {"WADFile:LoadThingSprites - Error, could not find lump BON1A0.\n",
                                    "WADFile:DecodeSprite - Error, column 3 of picture CANDA0 runs past the end of its lump.\n"}) {
        const size_t tFirst = tPrinted.find(tLine);
        ASSERT_NE(tFirst, std::string::npos) << tPrinted;
        // Looks for the last 30 characters of the line again behind its first appearance. That
        // tail leaves out the method name, so a repeat printed by some other method is caught as
        // well.
        EXPECT_EQ(tPrinted.find(tLine.substr(tLine.size() - 30), tFirst + tLine.size()), std::string::npos) << tPrinted;
    }
}

TEST_F(WADThings, TheThingTableHasItsTwentyRows)
{
    WADFile tFile;
    tFile.BuildThingLookups();
    ASSERT_EQ(tFile.GetThingLookups().size(), 20u);
    EXPECT_EQ(tFile.GetThingLookups()[0].mType, 24);
    EXPECT_STREQ(tFile.GetThingLookups()[0].mName, "POL5");
    EXPECT_STREQ(tFile.GetThingSpriteName(2014), "BON1");
    EXPECT_STREQ(tFile.GetThingSpriteName(2028), "COLU");
    EXPECT_EQ(tFile.GetThingSpriteName(3001), nullptr);
    WAD_ThingLookup tRow = {};
    // Set keeps only the first four characters of a name and turns any non-zero flag into true.
    tRow.Set(5, "LONGNAME", 3);
    EXPECT_STREQ(tRow.mName, "LONG");
    EXPECT_TRUE(tRow.mFlag);
    // A null name leaves the row untouched, so the type is still 5 and not 6.
    tRow.Set(6, nullptr, 0);
    EXPECT_EQ(tRow.mType, 5);
}

// Decodes a picture lump on its own, with no map in the file. Only alpha is checked, since it
// alone tells drawn texels from clear ones here.
TEST_F(WADThings, SpritePicturesAreReadBottomRowFirst)
{
    WADFile* rFile = Load({Wad({{"PLAYPAL", Palette()}, {"PIC", Picture(2, 3, {{{0, "\x0a"}}, {{1, "\x0b\x0c"}}})}})});
    // No level was activated, so the palette is still all white: drawn texels are
    // opaque, the rest clear.
    int tWidth = 0, tHeight = 0;
    const std::vector<uint8_t> tCanvas = rFile->DecodeSprite(rFile->FindLump("PIC"), tWidth, tHeight);
    ASSERT_EQ(tWidth, 2);
    ASSERT_EQ(tHeight, 3);
    // The canvas is 2 wide with the bottom row first, so row 2 is the picture's top. Column 0 has
    // its pixel there, while column 1 fills the two rows beneath.
    auto tAlpha = [&](int pX, int pRow) { return tCanvas[(static_cast<size_t>(pRow) * 2 + pX) * 4 + 3]; };
    EXPECT_EQ(tAlpha(0, 2), 255);
    EXPECT_EQ(tAlpha(0, 1), 0);
    EXPECT_EQ(tAlpha(1, 2), 0);
    EXPECT_EQ(tAlpha(1, 1), 255);
    EXPECT_EQ(tAlpha(1, 0), 255);
    BirchBitmap* tBitmap = rFile->LoadSprite(rFile->FindLump("PIC"));
    ASSERT_NE(tBitmap, nullptr);
    EXPECT_EQ(tBitmap->GetWidth(), 2);
    // The bitmap from LoadSprite belongs to the caller and isn't put in the library, so the test
    // deletes it.
    delete tBitmap;
    EXPECT_EQ(rFile->LoadSprite(nullptr), nullptr);
}

// Things inside one round sector of many corners: each finds its height and its
// floor piece by reading the sides near it, not every corner of the outline.
TEST_F(WADThings, ThingsReadOnlyTheSidesNearThem)
{
    // 240 corners on a circle of radius 1000, which puts them about 26 units apart.
    const int cxCorners = 240;
    std::string tVertices;
    std::string tLines;
    for (int i = 0; i < cxCorners; i++) {
        const double tAngle = 6.283185307179586 * i / cxCorners;
        tVertices += Vertex(static_cast<int>(std::lround(1000 * std::cos(tAngle))), static_cast<int>(std::lround(1000 * std::sin(tAngle))));
        // The remainder joins the last corner to the first and so closes the outline. The lines
        // all share sidedef 0, and -1 leaves them without a back side.
        tLines += Linedef(i, (i + 1) % cxCorners, 0, 0, -1);
    }
    const int cxThings = 40;
    std::string tThings;
    // A grid of 8 by 5, from -500 to 375 in x and -500 to 300 in y. The farthest thing is about
    // 707 from the centre, so all of them lie inside the circle.
    for (int i = 0; i < cxThings; i++) tThings += Thing(-500 + (i % 8) * 125, -500 + (i / 8) * 200, 0, 2014);
    const std::vector<Lump> tRoom = {{"E1M1", ""},
                                     {"THINGS", tThings},
                                     {"LINEDEFS", tLines},
                                     {"SIDEDEFS", Sidedef(0, 0, "-", "-", "WALL1", 0)},
                                     {"VERTEXES", tVertices},
                                     {"SEGS", "s"},
                                     {"SSECTORS", "s"},
                                     {"NODES", "n"},
                                     {"SECTORS", Sector(24, 128, "FLOOR1", "CEIL1", 204, 0, 0)},
                                     {"REJECT", "r"},
                                     {"BLOCKMAP", "b"}};
    WADFile* rFile = Begin(Join(Join(TextureSet(), Sprites()), tRoom));
    ASSERT_TRUE(rFile->IsLevelActive());
    const std::vector<WAD_WorldSprite>& rSprites = rFile->GetWorldSprites();
    ASSERT_EQ(rSprites.size(), static_cast<size_t>(cxThings));
    for (const WAD_WorldSprite& rSprite : rSprites) {
        // The floor height 24 and light 204 come from the one sector, so a thing that failed to
        // find its sector would show here.
        EXPECT_EQ(rSprite.mZ, 24.0f);
        EXPECT_EQ(rSprite.mBrightness, 204 / 255.0f);
    }
    // Tested side by side, each thing would read the outline's 241 sides and the floor
    // pieces before its own.
    const int64_t tSides = rFile->GetPointSidesTested();
    // The limit is for all things together: 40 * 60 = 2400 sides. Reading the whole outline for
    // each would come to 40 * 241 = 9640.
    EXPECT_LE(tSides, cxThings * 60) << tSides;
}

} // namespace
