// Portrait remaps and texture replacement: a remap's rectangle in texture space,
// the first of two remaps of one image wins, and an archive's same-named lumps
// replace the map's flats and walls, leaving nothing that points at a freed image.
#include "core/lumps/LumpFixtures.h"
#include "core/lumps/BirchLumpManager.h"
#include "firstperson/interface/RemapPack.h"
#include "firstperson/level/VisualLevel.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WADFixtures.h"
#include "firstperson/world/WorldPolygon.h"
#include "support/StderrCapture.h"

#include <memory>

#include <SDL_opengl.h>

namespace {

using namespace wadfix;

// Checks how a level maps portrait rectangles to texture coordinates, and how it swaps a map's
// textures for images from an archive. SetUp fills the image library with blank bitmaps before a
// test makes its level, then points the global lump manager at the fixture's own. The remap test
// works on the one portrait given sizes, while the replacement test loads a small map and follows
// its texture pointers through flats, floors, sky and polygons. Each test creates mLevel itself,
// and TearDown drops it before the base fixture is taken down.
class ViewRemapTest : public WADTest
{
protected:
    void SetUp() override
    {
        WADTest::SetUp();
        for (const char* rPath : { "Root/Images/GUI/3DUI/CardBorder", "Root/Images/GUI/3DUI/SelfMenuBtn",
                                   "Root/Images/GUI/3DUI/SystemMenuBtn", "Root/Images/GUI/3DUI/WeaponIcon",
                                   "Root/Images/GUI/Navigation/Armor", "Root/Images/GUI/3DUI/SkipTurnBtn",
                                   "Root/Images/GUI/3DUI/HitOverlay", "Root/Images/Portraits/Main/Hero" }) {
            mLibrary->AddPath(rPath);
            BirchBitmap* nImage = new BirchBitmap();
            // The library gets the delete function along with the pointer, so the bitmap is its to
            // free and the tests only borrow it.
            mLibrary->RegisterPointer(rPath, nImage, BirchBitmap::DeleteThis);
        }
        rPortrait = mLibrary->GetBitmap("Root/Images/Portraits/Main/Hero");
        ASSERT_NE(rPortrait, nullptr);
        rPortrait->SetSizes(200, 100);
        // The true size is twice the stored one, so a formula that used the wrong size would give
        // a different number.
        rPortrait->SetTrueSizes(400, 200);
        Global::Shared()->gLumpManager = &mLumps;
    }
    void TearDown() override
    {
        // The level goes first because it works with images that belong to the library.
        mLevel.reset();
        WADTest::TearDown();
    }

    BirchLumpManager mLumps;
    // Declared after mLumps, so it is destroyed before it: the global pointer is put back while
    // the manager still exists.
    ktest::ValueGuard<BirchLumpManager*> mLumpsGuard{Global::Shared()->gLumpManager};
    // Starts each test case-sensitive, so a match across case must come from the replacement call
    // itself.
    ktest::ValueGuard<bool> mCaseGuard{BirchLumpManager::xIsCaseInsensitive, false};
    BirchBitmap* rPortrait = nullptr;
    std::unique_ptr<VisualLevel> mLevel;
};

TEST_F(ViewRemapTest, RemapsMeasureOriginAndExtentAndTheFirstWins)
{
    mLevel.reset(new VisualLevel());
    // The numbers are left, top, width and height in pixels. V runs upward, so the top edge has
    // the larger value: U spans 0.1 to 0.6 and V 0.9 down to 0.4.
    mLevel->CreateRemapPack("Root/Images/Portraits/Main/Hero", 40.0f, 20.0f, 100.0f, 50.0f);
    mLevel->CreateRemapPack("Root/Images/Portraits/Main/Hero", 0.0f, 0.0f, 10.0f, 10.0f);
    mLevel->CreateRemapPack("Root/Images/Portraits/Main/Missing", 0.0f, 0.0f, 10.0f, 10.0f);
    mLevel->CreateRemapPack(nullptr, 0.0f, 0.0f, 10.0f, 10.0f);
    // Both Hero remaps are kept, although they share an image; the unknown path and the null path
    // add nothing. The lookup takes the earlier one, as the later would give a left U of 0.
    EXPECT_EQ(mLevel->GetRemapList()->GetListSize(), 2);
    const RemapPack* rPack = mLevel->FindRemapFor(rPortrait);
    ASSERT_NE(rPack, nullptr);
    EXPECT_FLOAT_EQ(rPack->mLftU, 0.1f);          // 40 / true width 400
    EXPECT_FLOAT_EQ(rPack->mRgtU, 0.1f + 0.5f);   // + 100 / stored width 200
    EXPECT_FLOAT_EQ(rPack->mTopV, 1.0f - 0.1f);   // 1 - 20 / 200
    EXPECT_FLOAT_EQ(rPack->mBotV, 1.0f - 0.6f);   // 1 - (0.1 + 50 / 100)
    EXPECT_EQ(mLevel->FindRemapFor(nullptr), nullptr);

    // An image without sizes gives no remap.
    mLibrary->AddPath("Root/Images/Portraits/Main/Blank");
    mLibrary->RegisterPointer("Root/Images/Portraits/Main/Blank", new BirchBitmap(), BirchBitmap::DeleteThis);
    mLevel->CreateRemapPack("Root/Images/Portraits/Main/Blank", 0.0f, 0.0f, 10.0f, 10.0f);
    // Width and height are divisors in the formulas above, so a bitmap without them has to be
    // turned away.
    EXPECT_EQ(mLevel->GetRemapList()->GetListSize(), 2);
}

TEST_F(ViewRemapTest, ArchiveLumpsReplaceTheMapsTexturesByName)
{
    mLevel.reset(new VisualLevel());
    ktest::StderrCapture tQuiet;
    mLevel->ConstructWithFile(WriteFile("map.wad", Wad(Join(TextureSet(), BinaryRoom("E1M1", "", "F_SKY1")))).c_str());
    tQuiet.Stop();
    WADFile* rWorld = mLevel->GetWorld();
    ASSERT_NE(rWorld, nullptr);
    ASSERT_EQ(rWorld->GetFlats().size(), 2u);
    BirchBitmap* rOldSky = rWorld->GetSkyTexture();
    ASSERT_EQ(rOldSky, rWorld->GetFlats()[1].mTexture);
    WorldPolygon* nPolygon = new WorldPolygon();
    nPolygon->rTexture = rOldSky;
    // The list takes the polygon with its delete function and owns it from here; nPolygon stays
    // usable for the checks below.
    rWorld->GetWorldPolygons()->AddElementAsTail("X", nPolygon, WorldPolygon::DeleteThis);

    // No matching lump: nothing changes.
    const BirchBitmap* rOldFloor = rWorld->GetFlats()[0].mTexture;
    mLevel->ReplaceTexturesFrom(mDir.Write("none.blf", lumpfix::Archive({ { "OTHER", lumpfix::ImageBody() } })).c_str());
    EXPECT_EQ(rWorld->GetFlats()[0].mTexture, rOldFloor);
    // The archive is closed again even when none of its lumps matched.
    EXPECT_FALSE(mLumps.IsFileOpen());

    // Names match without regard to case; the sky and the polygons follow the new image.
    // (An archive's directory is kept sorted.)
    mLevel->ReplaceTexturesFrom(mDir.Write("tex.blf", lumpfix::Archive({ { "F_SKY1", lumpfix::ImageBody() },
                                                                         { "floor1", lumpfix::ImageBody() } })).c_str());
    BirchBitmap* rNewFloor = rWorld->GetFlats()[0].mTexture;
    BirchBitmap* rNewSky = rWorld->GetFlats()[1].mTexture;
    ASSERT_NE(rNewFloor, nullptr);
    // The test image is 2 wide, which tells the new bitmap from the old.
    EXPECT_EQ(rNewFloor->GetWidth(), 2);
    ASSERT_NE(rNewSky, nullptr);
    EXPECT_EQ(rNewSky->GetWidth(), 2) << "the sky was replaced too";
    EXPECT_EQ(rWorld->GetSkyTexture(), rNewSky);
    EXPECT_EQ(nPolygon->rTexture, rNewSky);
    ASSERT_FALSE(rWorld->GetFloors().empty());
    // Floors hold their own copies of the texture pointers, so each must be moved to the new
    // image; one left behind would point at a freed bitmap.
    for (const WAD_FloorPoly& rFloor : rWorld->GetFloors()) {
        EXPECT_EQ(rFloor.rFloorTexture, rNewFloor);
        EXPECT_EQ(rFloor.rCeilingTexture, rNewSky);
    }
    EXPECT_FALSE(BirchLumpManager::xIsCaseInsensitive) << "case-sensitive matching is back";
    // These flags are static, so whatever the call leaves in them outlasts it.
    EXPECT_EQ(BirchBitmap::xStaticFlags[0], GL_LINEAR);
    EXPECT_EQ(BirchBitmap::xStaticFlags[4], GL_REPEAT);

    // A file that does not exist and a null path both leave the earlier replacements in place.
    mLevel->ReplaceTexturesFrom(mDir.File("missing.blf").c_str());
    mLevel->ReplaceTexturesFrom(nullptr);
    EXPECT_EQ(rWorld->GetFlats()[0].mTexture, rNewFloor);
}

} // namespace
