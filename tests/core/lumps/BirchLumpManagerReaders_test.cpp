// Readers of image, palette and map-info lumps, on hand-made lumps and on the
// archives that blfpack builds from tests/fixtures during the build.
#include "core/lumps/BirchLumpManager.h"

#include "LumpFixtures.h"
#include "core/files/VirtualFile.h"
#include "present/images/BirchBitmap.h"
#include "present/images/BirchBitmapPrecache.h"
#include "present/images/BirchPalette.h"
#include "support/AtlasStateGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using lumpfix::Bytes;

void FreeRecord(BirchBitmapPrecache* pRecord)
{
    if (!pRecord) return;
    free(pRecord->mPayload);
    free(pRecord->mHitboxes);
    free(pRecord);
}

class LumpKinds : public ::testing::Test
{
protected:
    void OpenWith(const std::vector<std::pair<std::string, std::string>>& pLumps)
    {
        mManager.Open(mDir.Write("kinds.blf", lumpfix::Archive(pLumps)).c_str());
        ASSERT_TRUE(mManager.IsFileOpen());
    }
    ktest::TempDir mDir;
    BirchLumpManager mManager;
};

TEST_F(LumpKinds, ImageDataCarriesSizesPayloadAndHitboxes)
{
    OpenWith({{"Img", lumpfix::ImageBody()}});
    BirchBitmapPrecache* tRecord = mManager.GetImageData("Img");
    ASSERT_NE(tRecord, nullptr);
    EXPECT_EQ(tRecord->mCompressionType, 1);
    EXPECT_EQ(tRecord->mTrueWidth, 4);
    EXPECT_EQ(tRecord->mTrueHeight, 3);
    EXPECT_EQ(tRecord->mXOffset, 1);
    EXPECT_EQ(tRecord->mYOffset, 2);
    EXPECT_EQ(tRecord->mWidth, 2);
    EXPECT_EQ(tRecord->mHeight, 1);
    EXPECT_EQ(tRecord->mTextureHandle, 0u);
    ASSERT_EQ(tRecord->mDataSize, 8u);
    EXPECT_EQ(memcmp(tRecord->mPayload, "\x11\x22\x33\x44\x55\x66\x77\x88", 8), 0);
    ASSERT_EQ(tRecord->mHitboxesTotal, 1);
    EXPECT_EQ(tRecord->mHitboxes[0].mValues[0], -3);
    EXPECT_EQ(tRecord->mHitboxes[0].mValues[3], 6);
    EXPECT_EQ(memcmp(tRecord->mTextureFlags, BirchBitmap::xStaticFlags, sizeof(BirchBitmap::xStaticFlags)), 0);
    FreeRecord(tRecord);
}

TEST_F(LumpKinds, ImageFailuresPrintTheirLines)
{
    const std::string tZeroCode = Bytes().Tag("IMAGE").U8(0).Str();
    OpenWith({{"Pal", lumpfix::PaletteBody()}, {"Zero", tZeroCode}});
    {
        ktest::StderrCapture tCapture;
        EXPECT_EQ(mManager.GetImageData("Nope"), nullptr);
        EXPECT_EQ(mManager.GetImageData("Pal"), nullptr);
        EXPECT_EQ(tCapture.Stop(), "Error in BLF file\nError in BLF file\n");
    }
    ktest::StderrCapture tCapture;
    BirchBitmapPrecache* tRecord = mManager.GetImageData("Zero");
    EXPECT_EQ(tCapture.Stop(), "Compression error in Zero\n");
    ASSERT_NE(tRecord, nullptr);
    EXPECT_EQ(tRecord->mCompressionType, 0);
    EXPECT_EQ(tRecord->mWidth, 0);
    EXPECT_EQ(tRecord->mPayload, nullptr);
    FreeRecord(tRecord);

    BirchLumpManager tClosed;
    EXPECT_EQ(tClosed.GetImageData("Zero"), nullptr);
    EXPECT_EQ(tClosed.GetPalette("Pal"), nullptr);
    EXPECT_EQ(tClosed.GetMapType("Info"), -1);
}

// Sizes and counts that disagree with the lump are refused with one line naming
// the archive and the lump, before anything is allocated from them.
TEST_F(LumpKinds, InconsistentImagesAreRefused)
{
    auto tImage = [](uint8_t pCode, int32_t pW, int32_t pH, uint32_t pPayload, uint32_t pHave, uint8_t pHitboxes) {
        return Bytes().Tag("IMAGE").U8(pCode).I32(pW).I32(pH).I32(0).I32(0).I32(pW).I32(pH).U32(pPayload)
            .Text(std::string(pHave, 'p')).U8(pHitboxes).Str();
    };
    struct Case
    {
        const char* mName;
        std::string mBody;
        const char* mExpected;
    };
    const Case tCases[] = {
        {"Raw", tImage(1, 4, 4, 60, 60, 0), "needs 64 payload bytes but has 60"},
        {"Dxt", tImage(5, 8, 8, 63, 63, 0), "needs 64 payload bytes but has 63"},
        {"Mono", tImage(7, 9, 9, 3, 3, 0), "needs 4 payload bytes"},
        {"Neg", tImage(1, -1, 4, 0, 0, 0), "are negative"},
        {"Long", tImage(8, 2, 2, 0xFFFFFFF0u, 16, 0), "payload of 4294967280 bytes runs past the end"},
        {"Hits", tImage(1, 1, 1, 4, 4, 3), "3 hitboxes run past the end"},
        {"Cut", Bytes().Tag("IMAGE").U8(1).I32(1).Str(), "the image header runs past the end"},
    };
    for (const Case& tCase : tCases) {
        OpenWith({{tCase.mName, tCase.mBody}});
        ktest::StderrCapture tCapture;
        EXPECT_EQ(mManager.GetImageData(tCase.mName), nullptr) << tCase.mName;
        const std::string tText = tCapture.Stop();
        EXPECT_NE(tText.find(tCase.mExpected), std::string::npos) << tCase.mName << ": " << tText;
        EXPECT_NE(tText.find(std::string("lump ") + tCase.mName + " of " + mDir.File("kinds.blf")), std::string::npos) << tText;
        EXPECT_EQ(std::count(tText.begin(), tText.end(), '\n'), 1) << tText;
        mManager.Close();
    }
}

// The hitbox count follows the payload: a payload that reaches the lump's last byte
// leaves no room for it. The lump here ends right after the stated payload plus
// mRoomAfter bytes (a 1 x 1 raw image, whose payload is 4 bytes).
TEST_F(LumpKinds, APayloadMustLeaveRoomForTheHitboxCount)
{
    struct Case
    {
        uint32_t mStated;
        uint32_t mHave;
        bool mRead;
    };
    const Case tCases[] = {
        {4, 5, true},  // ends one byte before the lump's end: that byte is the count, 0
        {4, 4, false}, // ends exactly at the lump's end
        {5, 4, false}, // runs one byte past it
    };
    for (const Case& tCase : tCases) {
        const std::string tBody = Bytes().Tag("IMAGE").U8(1).I32(1).I32(1).I32(0).I32(0).I32(1).I32(1)
            .U32(tCase.mStated).Text(std::string(tCase.mHave, '\0')).Str();
        OpenWith({{"Edge", tBody}});
        ktest::StderrCapture tCapture;
        BirchBitmapPrecache* tRecord = mManager.GetImageData("Edge");
        const std::string tText = tCapture.Stop();
        if (tCase.mRead) {
            ASSERT_NE(tRecord, nullptr) << tText;
            EXPECT_EQ(tRecord->mDataSize, 4u);
            EXPECT_EQ(tRecord->mHitboxesTotal, 0);
            EXPECT_EQ(tText, "");
        } else {
            EXPECT_EQ(tRecord, nullptr) << tCase.mStated << " of " << tCase.mHave;
            EXPECT_NE(tText.find("runs past the end of the lump"), std::string::npos) << tText;
            EXPECT_EQ(std::count(tText.begin(), tText.end(), '\n'), 1) << tText;
        }
        FreeRecord(tRecord);
        mManager.Close();
    }
}

TEST_F(LumpKinds, PaletteSetsAndBadCounts)
{
    OpenWith({{"Big", Bytes().Tag("PALETTE").U32(1000000).Str()},
              {"Many", Bytes().Tag("PALETTE").U32(1).U8(1).U8(2).U8(3).U32(4000000000u).Str()},
              {"Pal", lumpfix::PaletteBody()},
              {"Zero", Bytes().Tag("PALETTE").U32(0).U32(2).U8(1).Text("A").U8(1).Text("B").Str()}});
    BirchPalette* tPalette = mManager.GetPalette("Pal");
    ASSERT_NE(tPalette, nullptr);
    ASSERT_EQ(tPalette->GetTotalColors(), 2);
    EXPECT_EQ(tPalette->GetTotalPalettes(), 2);
    EXPECT_FLOAT_EQ(tPalette->GetSourceColor(0)->r, 1.0f);
    EXPECT_FLOAT_EQ(tPalette->GetSourceColor(1)->b, 1.0f);
    EXPECT_FLOAT_EQ(tPalette->GetSourceColor(1)->a, 1.0f);
    EXPECT_FLOAT_EQ(tPalette->GetPaletteColor("Night", 1)->g, 50.0f / 255.0f);
    EXPECT_FLOAT_EQ(tPalette->GetPaletteColor("Dawn", 0)->r, 250.0f / 255.0f);
    BirchPalette::DeleteThis(tPalette);

    BirchPalette* tEmpty = mManager.GetPalette("Zero");
    ASSERT_NE(tEmpty, nullptr);
    EXPECT_EQ(tEmpty->GetTotalColors(), 0);
    EXPECT_EQ(tEmpty->GetTotalPalettes(), 0);
    BirchPalette::DeleteThis(tEmpty);

    ktest::StderrCapture tCapture;
    EXPECT_EQ(mManager.GetPalette("Big"), nullptr);
    EXPECT_EQ(mManager.GetPalette("Many"), nullptr);
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("1000000 colours run past the end"), std::string::npos) << tText;
    EXPECT_NE(tText.find("4000000000 palettes run past the end"), std::string::npos) << tText;
}

TEST_F(LumpKinds, MapTypeIsOneByteOrMinusOne)
{
    OpenWith({{"Info", lumpfix::MapInfoBody(200)}, {"Tag", Bytes().Tag("MAPINFO").Str()}});
    EXPECT_EQ(mManager.GetMapType("Info"), 200);
    ktest::StderrCapture tCapture;
    EXPECT_EQ(mManager.GetMapType("Missing"), -1);
    EXPECT_EQ(tCapture.Stop(), "");
    EXPECT_EQ(mManager.GetMapType(nullptr), -1);
}

// The archives packed from tests/fixtures by blfpack at build time.
TEST(LumpFixtureArchives, PackedSampleReadsBack)
{
    BirchLumpManager tManager;
    tManager.Open(KESTREL_FIXTURE_DIR "/Sample.blf");
    ASSERT_TRUE(tManager.IsFileOpen());
    EXPECT_EQ(tManager.GetTotalLumps(), 4);
    EXPECT_EQ(tManager.GetMapType("Info"), 7);

    BirchBitmapPrecache* tRecord = tManager.GetImageData("Swatch");
    ASSERT_NE(tRecord, nullptr);
    EXPECT_EQ(tRecord->mCompressionType, 1);
    EXPECT_EQ(tRecord->mWidth, 4);
    EXPECT_EQ(tRecord->mHeight, 2);
    ASSERT_EQ(tRecord->mDataSize, 32u);
    // Bottom row first: the greys, then red, green, blue, white.
    EXPECT_EQ(memcmp(tRecord->mPayload, "\x0A\x0A\x0A\xFF\x14\x14\x14\x80", 8), 0);
    EXPECT_EQ(memcmp(tRecord->mPayload + 16, "\xFF\x00\x00\xFF\x00\xFF\x00\xFF", 8), 0);
    FreeRecord(tRecord);

    BirchPalette* tPalette = tManager.GetPalette("Recolor");
    ASSERT_NE(tPalette, nullptr);
    EXPECT_EQ(tPalette->GetTotalColors(), 2);
    EXPECT_FLOAT_EQ(tPalette->GetPaletteColor("Dawn", 1)->g, 50.0f / 255.0f);
    BirchPalette::DeleteThis(tPalette);

    char* tHeader = tManager.GetHeaderOf("Hello.lua");
    ASSERT_NE(tHeader, nullptr);
    EXPECT_STREQ(tHeader, "SCRIPT");
    free(tHeader);
}

TEST(LumpFixtureArchives, DemoInterfaceArchiveHoldsTheIcon)
{
    BirchLumpManager tManager;
    tManager.Open(KESTREL_FIXTURE_DIR "/../bin/Data/UISystem.blf");
    ASSERT_TRUE(tManager.IsFileOpen());
    BirchBitmapPrecache* tIcon = tManager.GetImageData("Icon");
    ASSERT_NE(tIcon, nullptr);
    EXPECT_EQ(tIcon->mWidth, 32);
    EXPECT_EQ(tIcon->mHeight, 32);
    FreeRecord(tIcon);
}

// blfpack keeps only the visible rectangle of a ".trim" image, placed in its canvas.
TEST(LumpFixtureArchives, TrimmedDemoImagesKeepTheirPlaceInTheCanvas)
{
    BirchLumpManager tManager;
    tManager.Open(KESTREL_FIXTURE_DIR "/../bin/Data/Dialogue.blf");
    ASSERT_TRUE(tManager.IsFileOpen());
    BirchBitmapPrecache* tPanel = tManager.GetImageData("NamePanel");
    ASSERT_NE(tPanel, nullptr);
    EXPECT_EQ(tPanel->mTrueWidth, 1366);
    EXPECT_EQ(tPanel->mTrueHeight, 768);
    EXPECT_EQ(tPanel->mXOffset, 144);
    EXPECT_EQ(tPanel->mYOffset, 538);
    EXPECT_EQ(tPanel->mWidth, 240);
    EXPECT_EQ(tPanel->mHeight, 50);
    FreeRecord(tPanel);
    BirchBitmapPrecache* tCard = tManager.GetImageData("BorderCard");
    ASSERT_NE(tCard, nullptr);
    EXPECT_EQ(tCard->mXOffset, 0);
    EXPECT_EQ(tCard->mWidth, 90);
    EXPECT_EQ(tCard->mTrueWidth, 90);
    FreeRecord(tCard);
}

class LumpImages : public ktest::GLTest
{
protected:
    void OpenWith(const std::vector<std::pair<std::string, std::string>>& pLumps)
    {
        mManager.Open(mDir.Write("img.blf", lumpfix::Archive(pLumps)).c_str());
        ASSERT_TRUE(mManager.IsFileOpen());
    }
    // The RGBA pixels of a bitmap's texture, read back from GL.
    static std::vector<uint32_t> Pixels(BirchBitmap* pBitmap)
    {
        std::vector<uint32_t> tPixels(static_cast<size_t>(pBitmap->GetWidth()) * pBitmap->GetHeight());
        pBitmap->Bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
        return tPixels;
    }
    ktest::TempDir mDir;
    BirchLumpManager mManager;
};

TEST_F(LumpImages, ImageBecomesAFlippedBitmapWithHitboxes)
{
    OpenWith({{"Img", lumpfix::ImageBody()}});
    const int tBefore = BirchBitmap::xTotalBitmaps;
    BirchBitmap* tBitmap = mManager.GetImage("Img");
    ASSERT_NE(tBitmap, nullptr);
    EXPECT_NE(tBitmap->GetGLTextureHandle(), 0u);
    EXPECT_EQ(tBitmap->GetWidth(), 2);
    EXPECT_EQ(tBitmap->GetHeight(), 1);
    EXPECT_EQ(tBitmap->GetTrueWidth(), 4);
    EXPECT_EQ(tBitmap->GetTrueHeight(), 3);
    EXPECT_EQ(tBitmap->GetXOffset(), 1);
    EXPECT_EQ(tBitmap->GetYOffset(), 2);
    EXPECT_TRUE(tBitmap->GetInternalFlip());
    ASSERT_EQ(tBitmap->GetTotalHitboxes(), 1);
    EXPECT_EQ(tBitmap->GetHitbox(0).mValues[0], -3);
    EXPECT_EQ(tBitmap->GetHitbox(5).mValues[0], 0);
    EXPECT_EQ(Pixels(tBitmap)[1], 0x88776655u);
    BirchBitmap::DeleteThis(tBitmap);
    EXPECT_EQ(BirchBitmap::xTotalBitmaps, tBefore);

    ktest::StderrCapture tCapture;
    EXPECT_EQ(mManager.GetImage("Missing"), nullptr);
    EXPECT_EQ(tCapture.Stop(), "Error in BLF file\nFailed, can't find data\n");
}

// A 40 x 36 tileset with 16 x 16 tiles keeps 2 x 2 tiles, each with a border that
// repeats its edge pixels: 36 x 36 in all.
TEST_F(LumpImages, PaddedTilesetRepeatsEdgePixels)
{
    const int tW = 40, tH = 36;
    Bytes tBody;
    tBody.Tag("IMAGE").U8(1).I32(tW).I32(tH).I32(0).I32(0).I32(tW).I32(tH).U32(tW * tH * 4);
    for (int y = 0; y < tH; y++) {
        for (int x = 0; x < tW; x++) tBody.U8(static_cast<uint8_t>(x)).U8(static_cast<uint8_t>(y)).U8(7).U8(255);
    }
    tBody.U8(0);
    OpenWith({{"Small", Bytes().Tag("IMAGE").U8(1).I32(10).I32(10).I32(0).I32(0).I32(10).I32(10)
                            .U32(400).Text(std::string(400, '\x01')).U8(0).Str()},
              {"Tiles", tBody.Str()}});

    BirchBitmap* tBitmap = mManager.GetPaddedTileImage("Tiles");
    ASSERT_NE(tBitmap, nullptr);
    ASSERT_EQ(tBitmap->GetWidth(), 36);
    ASSERT_EQ(tBitmap->GetHeight(), 36);
    EXPECT_EQ(tBitmap->GetTrueWidth(), 36);
    const std::vector<uint32_t> tPixels = Pixels(tBitmap);
    auto tAt = [&](int pX, int pY) { return tPixels[static_cast<size_t>(pY) * 36 + pX]; };
    auto tSource = [](int pX, int pY) { return 0xFF070000u | (static_cast<uint32_t>(pY) << 8) | static_cast<uint32_t>(pX); };
    EXPECT_EQ(tAt(1, 1), tSource(0, 0));
    EXPECT_EQ(tAt(0, 0), tSource(0, 0));     // corner repeats the tile's top-left pixel
    EXPECT_EQ(tAt(0, 5), tSource(0, 4));     // left border repeats column 0
    EXPECT_EQ(tAt(17, 17), tSource(15, 15)); // bottom-right corner of tile (0, 0)
    EXPECT_EQ(tAt(18, 19), tSource(16, 16)); // corner of tile (1, 1)
    EXPECT_EQ(tAt(19, 19), tSource(16, 16));
    EXPECT_EQ(tAt(35, 35), tSource(31, 31));
    BirchBitmap::DeleteThis(tBitmap);

    BirchBitmap* tSmall = mManager.GetPaddedTileImage("Small");
    ASSERT_NE(tSmall, nullptr);
    EXPECT_EQ(tSmall->GetWidth(), 10);
    BirchBitmap::DeleteThis(tSmall);

    // A tile size of 0 must not divide by zero: the image is used as it stands.
    ktest::ValueGuard tGuard(BirchLumpManager::xTileSizeX, 0);
    BirchBitmap* tUntiled = mManager.GetPaddedTileImage("Tiles");
    ASSERT_NE(tUntiled, nullptr);
    EXPECT_EQ(tUntiled->GetWidth(), 40);
    BirchBitmap::DeleteThis(tUntiled);
}

// The tiling reads true width x true height raw pixels, whatever the stored image
// holds: a lump whose payload is smaller is refused before anything is read from it.
TEST_F(LumpImages, PaddedTilesetNeedsEveryPixelOfItsTrueSize)
{
    auto tImage = [](uint8_t pCode, int32_t pTrue, int32_t pStored, uint32_t pPayload) {
        return Bytes().Tag("IMAGE").U8(pCode).I32(pTrue).I32(pTrue).I32(0).I32(0).I32(pStored).I32(pStored)
            .U32(pPayload).Text(std::string(pPayload, '\x09')).U8(0).Str();
    };
    // A compressed 32 x 32 image, and a 2 x 2 raw one that claims to be 32 x 32
    // (lumps in name order, as the directory is searched by halves).
    OpenWith({{"Packed", tImage(5, 32, 32, 1024)}, {"Stored", tImage(1, 32, 2, 16)}});
    for (const char* tName : {"Packed", "Stored"}) {
        BirchBitmapPrecache* tRecord = mManager.GetImageData(tName);
        ASSERT_NE(tRecord, nullptr) << tName << " is a sound image on its own";
        FreeRecord(tRecord);

        ktest::StderrCapture tCapture;
        EXPECT_EQ(mManager.GetPaddedTileImage(tName), nullptr) << tName;
        const std::string tText = tCapture.Stop();
        EXPECT_NE(tText.find("a 32 x 32 tileset needs 4096 payload bytes but has "), std::string::npos) << tText;
        EXPECT_NE(tText.find(std::string("lump ") + tName + " of " + mDir.File("img.blf")), std::string::npos) << tText;
        EXPECT_EQ(std::count(tText.begin(), tText.end(), '\n'), 1) << tText;
    }
    EXPECT_TRUE(mManager.IsFileOpen());
}

// Atlas placement when a caller has allowed it: images go into rows of the shared
// buffer and every member gets the atlas texture when it is finished.
TEST_F(LumpImages, AtlasPlacesImagesInRows)
{
    ktest::ValueGuard tAllow(BirchBitmap::xDisallowAtlasing, false);
    ktest::ValueGuard tActive(BirchBitmap::xIsAtlasModeActive, true);
    ktest::ValueGuard tSide(BirchBitmap::xAtlasMaxSize, 64.0f);
    ktest::ValueGuard tMax(BirchBitmap::xMaxTextureSize, 1024);
    ktest::AtlasStateGuard tAtlasState;
    auto tImage = [](int pW, int pH) {
        return Bytes().Tag("IMAGE").U8(1).I32(pW).I32(pH).I32(0).I32(0).I32(pW).I32(pH).U32(pW * pH * 4)
            .Text(std::string(static_cast<size_t>(pW) * pH * 4, '\x05')).U8(0).Str();
    };
    OpenWith({{"A", tImage(30, 10)}, {"B", tImage(30, 12)}, {"C", tImage(10, 5)}});
    BirchBitmap* tA = mManager.GetImage("A");
    BirchBitmap* tB = mManager.GetImage("B");
    BirchBitmap* tC = mManager.GetImage("C"); // 60 + 10 >= 64: a new row at y = 12
    ASSERT_TRUE(tA && tB && tC);
    EXPECT_EQ(BirchBitmap::xrActiveAtlas, tA);
    EXPECT_FLOAT_EQ(tB->GetAtlasLft(), 30.0f / 64.0f);
    EXPECT_FLOAT_EQ(tC->GetAtlasLft(), 0.0f);
    EXPECT_FLOAT_EQ(tC->GetAtlasTop(), 12.0f / 64.0f);
    EXPECT_EQ(tB->GetGLTextureHandle(), 0u);
    tA->FinishAtlas();
    EXPECT_EQ(BirchBitmap::xrActiveAtlas, nullptr);
    EXPECT_NE(tA->GetGLTextureHandle(), 0u);
    EXPECT_EQ(tB->GetGLTextureHandle(), tA->GetGLTextureHandle());
    EXPECT_EQ(tC->GetGLTextureHandle(), tA->GetGLTextureHandle());
    EXPECT_EQ(tB->GetWidth(), 30);
    BirchBitmap::DeleteThis(tB);
    BirchBitmap::DeleteThis(tC);
    BirchBitmap::DeleteThis(tA);
}

} // namespace
