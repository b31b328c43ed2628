// Shelf packing of lump images into the atlas, and the refusal of image lumps
// whose size no texture can have.
#include "present/images/BirchBitmap.h"

#include "ImageFixtures.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/images/BirchBitmapPrecache.h"
#include "support/AtlasStateGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <climits>
#include <memory>
#include <vector>

namespace {

using imgfix::Bytes;

// Tests the packing of bitmaps into the shared atlas and the reading of image lumps from archive
// files. The atlas cursor, buffer and head bitmap are static members of BirchBitmap, so the tests
// share them and the fixture finishes an open atlas before its bitmaps are deleted. The packing
// tests read positions as fractions of the atlas side. The lump tests write small archives, many
// of them damaged on purpose, and check what still loads.
class AtlasPacking : public ktest::GLTest
{
protected:
    void TearDown() override
    {
        // The head deletes last so that it abandons nothing the members still need.
        if (BirchBitmap::xrActiveAtlas) BirchBitmap::xrActiveAtlas->FinishAtlas();
        mBitmaps.clear();
    }
    // The fixture keeps ownership: the returned pointer is good until the bitmap is taken out of
    // mBitmaps.
    BirchBitmap* Place(int pWidth, int pHeight)
    {
        mBitmaps.emplace_back(new BirchBitmap());
        BirchBitmap::PlaceIntoAtlas(mBitmaps.back().get(), nullptr, pWidth, pHeight, 1, 0);
        return mBitmaps.back().get();
    }
    ktest::ValueGuard<float> mSizeGuard{BirchBitmap::xAtlasMaxSize, 4096.0f};
    ktest::ValueGuard<BitmapInterruptFunc> mHookGuard{BirchBitmap::xInterruptCall, nullptr};
    ktest::AtlasStateGuard mAtlasState;
    std::vector<std::unique_ptr<BirchBitmap>> mBitmaps;
};

TEST_F(AtlasPacking, ImagesFillARowThenStartTheNextAtTheTallest)
{
    std::vector<BirchBitmap*> tPlaced;
    // Eight images of 500 end at 4000, and a ninth would end at 4500, past 4096. It starts a new
    // row at 120, the height of the tallest image in the first row.
    for (int i = 0; i < 9; i++) tPlaced.push_back(Place(500, i == 3 ? 120 : 100));
    for (int i = 0; i < 8; i++) {
        EXPECT_FLOAT_EQ(tPlaced[i]->GetAtlasLft(), i * 500 / 4096.0f) << i;
        EXPECT_FLOAT_EQ(tPlaced[i]->GetAtlasTop(), 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(tPlaced[8]->GetAtlasLft(), 0.0f);
    EXPECT_FLOAT_EQ(tPlaced[8]->GetAtlasTop(), 120 / 4096.0f);
    EXPECT_FLOAT_EQ(tPlaced[3]->GetAtlasBot(), 120 / 4096.0f);
}

TEST_F(AtlasPacking, AnImageEndingAtTheEdgeStartsANewRow)
{
    BirchBitmap::xAtlasMaxSize = 16.0f;
    Place(10, 4);
    // 10 + 6 is exactly 16, and an image has to end before the edge to stay in its row, so this
    // one moves down by the row height of 4.
    BirchBitmap* tEdge = Place(6, 3);
    EXPECT_FLOAT_EQ(tEdge->GetAtlasLft(), 0.0f);
    EXPECT_FLOAT_EQ(tEdge->GetAtlasTop(), 4 / 16.0f);
}

TEST_F(AtlasPacking, AFullAtlasIsFinishedAndTheImageHeadsTheNext)
{
    BirchBitmap::xAtlasMaxSize = 16.0f;
    BirchBitmap* tFirst = Place(12, 10);
    // Neither the same row (12 + 12) nor a new one below (10 + 10) fits in 16. The first atlas is
    // therefore finished, which gives its head a texture.
    BirchBitmap* tSecond = Place(12, 10);
    EXPECT_NE(tFirst->GetGLTextureHandle(), 0u);
    EXPECT_EQ(BirchBitmap::xrActiveAtlas, tSecond);
    EXPECT_FLOAT_EQ(tSecond->GetAtlasTop(), 0.0f);
}

TEST_F(AtlasPacking, HugeSizesNeverOverflowTheCursor)
{
    BirchBitmap::xAtlasMaxSize = 16.0f;
    Place(5, 5);
    // Adding INT_MAX to a cursor at 5 would overflow an int. The image keeps its size, so its
    // right edge lies beyond 1.0, but the cursor must stay within the atlas for the next image to
    // get a valid place.
    BirchBitmap* tHuge = Place(INT_MAX, INT_MAX);
    EXPECT_GE(BirchBitmap::xAtlasCurrentX, 0);
    EXPECT_LE(BirchBitmap::xAtlasCurrentX, 16);
    EXPECT_GE(BirchBitmap::xAtlasCurrentY, 0);
    EXPECT_GT(tHuge->GetAtlasRgt(), 1.0f);
    BirchBitmap* tAfter = Place(2, 2);
    EXPECT_GE(tAfter->GetAtlasLft(), 0.0f);
    EXPECT_LE(tAfter->GetAtlasRgt(), 1.0f);
}

TEST_F(AtlasPacking, DeletedMembersLeaveTheListAndAnAbandonedHeadFreesItsBuffer)
{
    BirchBitmap::xAtlasMaxSize = 16.0f;
    Place(2, 2);
    Place(2, 2);
    // Deletes a member that is not the head while the atlas is open; FinishAtlas must not meet it
    // afterwards.
    mBitmaps.pop_back();
    BirchBitmap::xrActiveAtlas->FinishAtlas();
    Place(2, 2);
    // This bitmap heads a new, unfinished atlas, so deleting it has to clear both static pointers.
    mBitmaps.pop_back();
    EXPECT_EQ(BirchBitmap::xrActiveAtlas, nullptr);
    EXPECT_EQ(BirchBitmap::xAtlasData, nullptr);
}

// An IMAGE lump must have a size between 1 and the largest texture side on each
// side, whatever its encoding; run lines must stay inside payload and image.
TEST(ImageLumpSizes, ImpossibleSizesAndDamagedRunLinesAreRefused)
{
    ktest::TempDir tDir;
    const std::string tRun = Bytes().U16(1).U16(0).Text(std::string(4, '\x7f')).U16(0).Str();
    struct Case
    {
        const char* mName;
        std::string mBody;
        bool mAccepted;
    };
    const int tLargest = BirchBitmap::cxLargestTextureSide;
    // The limit itself is accepted and one more is refused. The accepted "Largest" comes last, so
    // it also shows that refused lumps do not spoil later reads through the same manager.
    const std::vector<Case> tCases = {
        {"Good", imgfix::Image(8, 2, 1, tRun), true},
        {"ZeroWide", imgfix::Image(8, 0, 1, tRun), false},
        {"ZeroTall", imgfix::Image(9, 2, 0, tRun), false},
        {"Negative", imgfix::Image(1, -2, 1, std::string(8, '\0')), false},
        {"TooWide", imgfix::Image(8, tLargest + 1, 1, tRun), false},
        {"TooTallMono", imgfix::Image(7, 1, INT_MAX, std::string(4, '\0')), false},
        {"TooWideNoPayload", imgfix::Image(9, INT_MAX, 2, ""), false},
        {"RunPastRow", imgfix::Image(8, 1, 1, Bytes().U16(1).U16(1).Text(std::string(4, '\x7f')).Str()), false},
        {"RunPastPayload", imgfix::Image(9, 2, 2, Bytes().U16(2).U16(0).Text(std::string(4, '\x7f')).Str()), false},
        {"Largest", imgfix::Image(9, tLargest, 1, Bytes().U16(0).Str()), true},
    };
    std::vector<std::pair<std::string, std::string>> tLumps;
    for (const Case& tCase : tCases) tLumps.push_back({tCase.mName, tCase.mBody});
    imgfix::WriteArchive(tDir.File("sizes.blf"), tLumps);
    BirchLumpManager tManager;
    tManager.Open(tDir.File("sizes.blf").c_str());
    ASSERT_TRUE(tManager.IsFileOpen());
    for (const Case& tCase : tCases) {
        // A new capture for each lump ensures that a name found in the text comes from this read.
        ktest::StderrCapture tCapture;
        BirchBitmapPrecache* tRecord = tManager.GetImageData(tCase.mName);
        const std::string tText = tCapture.Stop();
        EXPECT_EQ(tRecord != nullptr, tCase.mAccepted) << tCase.mName;
        if (!tCase.mAccepted) {
            EXPECT_NE(tText.find(tCase.mName), std::string::npos) << tCase.mName << ": " << tText;
        }
        if (tRecord) {
            // The caller owns the record and its two buffers as separate blocks; the buffers go
            // first because their addresses are lost with the record.
            free(tRecord->mPayload);
            free(tRecord->mHitboxes);
            free(tRecord);
        }
    }
}

} // namespace

namespace {

// Every prefix and byte flip of run-line, raw, one-colour and compressed image
// lumps: each read gives a bitmap or nothing, never a read or write out of bounds.
class ImageLumpDamage : public ktest::GLTest
{
};

TEST_F(ImageLumpDamage, EveryTruncationAndFlipGivesABitmapOrNothing)
{
    ktest::ValueGuard<BitmapInterruptFunc> tHook(BirchBitmap::xInterruptCall, nullptr);
    const std::string tRun = Bytes().U16(0).U16(2).U16(1).Text(std::string(8, '\x40')).U16(0).Str();
    const std::vector<std::string> tBodies = {
        imgfix::Image(8, 4, 2, tRun),
        imgfix::Image(9, 2, 4, tRun),
        imgfix::Image(1, 2, 1, std::string(8, '\x11')),
        imgfix::Image(7, 3, 3, std::string(4, '\x22')),
        imgfix::Image(3, 4, 4, std::string(8, '\x33')),
    };
    ktest::TempDir tDir;
    ktest::StderrCapture tQuiet;
    int tLoaded = 0;
    for (const std::string& tBody : tBodies) {
        std::vector<std::string> tVariants;
        for (size_t tLength = 0; tLength < tBody.size(); tLength++) tVariants.push_back(tBody.substr(0, tLength));
        // Inverts all bits of one byte at a time from byte 10 on; the ten bytes before it are
        // covered by the truncations only.
        for (size_t i = 10; i < tBody.size(); i++) {
            std::string tFlipped = tBody;
            tFlipped[i] = static_cast<char>(tFlipped[i] ^ 0xFF);
            tVariants.push_back(tFlipped);
        }
        // The intact body goes in too and has to load. Damaged variants may or may not load, so
        // the count at the end has only a lower limit.
        tVariants.push_back(tBody);
        for (const std::string& tVariant : tVariants) {
            const std::string tPath = tDir.File("damaged.blf");
            imgfix::WriteArchive(tPath, {{"L", tVariant}});
            // Declared inside the loop so that the manager is gone before the next round writes
            // the same file; the bitmap, declared after it, is deleted first.
            BirchLumpManager tManager;
            tManager.Open(tPath.c_str());
            std::unique_ptr<BirchBitmap> tBitmap(tManager.GetImage("L"));
            tLoaded += tBitmap != nullptr;
        }
    }
    EXPECT_GE(tLoaded, static_cast<int>(tBodies.size()));
}

} // namespace
