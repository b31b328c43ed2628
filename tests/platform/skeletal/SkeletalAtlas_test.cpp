// The atlas reader: pages and regions as written, and refusal of every broken line.
#include "SkeletalFixtures.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Checks the line-based atlas format from three sides: a good file read back field by field, a
// table of broken files with the message each must print, and a good file cut at successive
// lengths. A region belongs to the last page line above it, and its texture coordinates are its
// stored rectangle divided by that page's size. Refusal means a null atlas plus a message on
// stderr that names the file, so the tests check both.
TEST(SkeletalAtlas, ReadsPagesAndRegionsAsWritten)
{
    ktest::TempDir tDir;
    // The added page comes after a blank line, which the reader must skip, and "dot" has to land
    // on this second page rather than the first.
    const std::string tPath = tDir.Write("skeleton.atlas",
                                         skelfix::Atlas() + "\npage second.png 8 8 nearest xy\nregion dot 2 4 2 2 0 4 4 1 1 0\n");
    spAtlas* tAtlas = spAtlas_createFromFile(tPath.c_str(), nullptr);
    ASSERT_NE(tAtlas, nullptr);
    ASSERT_EQ(tAtlas->pages.size(), 2u);
    EXPECT_EQ(tAtlas->pages[0]->name, "skel.png");
    EXPECT_EQ(tAtlas->pages[0]->width, 64);
    EXPECT_EQ(tAtlas->pages[0]->height, 32);
    EXPECT_EQ(tAtlas->pages[0]->filter, spAtlasFilter::Linear);
    EXPECT_EQ(tAtlas->pages[0]->repeat, spAtlasRepeat::None);
    EXPECT_EQ(tAtlas->pages[1]->filter, spAtlasFilter::Nearest);
    EXPECT_EQ(tAtlas->pages[1]->repeat, spAtlasRepeat::XY);
    // No image in the library: the page keeps its declared size and no texture.
    EXPECT_EQ(tAtlas->pages[0]->rendererObject, nullptr);

    ASSERT_EQ(tAtlas->regions.size(), 4u);
    const spAtlasRegion* tArm = spAtlas_findRegion(tAtlas, "arm");
    ASSERT_NE(tArm, nullptr);
    EXPECT_EQ(tArm->page, tAtlas->pages[0].get());
    EXPECT_TRUE(tArm->rotate);
    // The region line stores the turned rectangle, 8 x 16; the packed size gives the picture
    // upright again, 16 x 8.
    EXPECT_EQ(tArm->PackedWidth(), 16);
    EXPECT_EQ(tArm->PackedHeight(), 8);
    // Coordinates follow the rectangle as stored: u runs from 16 / 64 = 0.25 to (16 + 8) / 64 =
    // 0.375, and v ends at 16 / 32 = 0.5.
    EXPECT_FLOAT_EQ(tArm->u, 0.25f);
    EXPECT_FLOAT_EQ(tArm->v, 0.0f);
    EXPECT_FLOAT_EQ(tArm->u2, 0.375f);
    EXPECT_FLOAT_EQ(tArm->v2, 0.5f);
    EXPECT_EQ(spAtlas_findRegion(tAtlas, "face")->index, 3);
    const spAtlasRegion* tDot = spAtlas_findRegion(tAtlas, "dot");
    ASSERT_NE(tDot, nullptr);
    EXPECT_EQ(tDot->page, tAtlas->pages[1].get());
    EXPECT_EQ(tDot->originalWidth, 4);
    EXPECT_EQ(tDot->offsetX, 1);
    // Uses the second page's height: (4 + 2) / 8 = 0.75.
    EXPECT_FLOAT_EQ(tDot->v2, 0.75f);
    EXPECT_EQ(spAtlas_findRegion(tAtlas, "nothing"), nullptr);
    spAtlas_dispose(tAtlas);
}

TEST(SkeletalAtlas, RefusesBrokenFilesNamingFileAndLine)
{
    const std::string tPage = "page p.png 16 16 linear none\n";
    // Some refusals need adding up. At x 14 a width of 4 ends at 18, past the 16 wide page. A
    // turned 4 x 8 is 8 wide upright, more than its original 4. An offset of 2 plus width 4 makes
    // 6, more than an original 5.
    const struct
    {
        std::string text;
        const char* fault;
    } cxCases[] = {
        {"", "line 0: no page"},
        {"# only a comment\n", "no page"},
        {"region a 0 0 4 4 0 4 4 0 0 -1\n", "line 1: region before any page"},
        {"page p.png 16 16 linear\n", "line 1: a page needs"},
        {"page p.png 0 16 linear none\n", "bad page width"},
        {"page p.png 16 1e3 linear none\n", "bad page height"},
        {"page p.png 16 99999999999999999999 linear none\n", "bad page height"},
        {"page p.png 16 16 blurry none\n", "bad page filter"},
        {"page p.png 16 16 linear z\n", "bad page repeat"},
        {tPage + "region a 0 0 4 4 0 4 4 0 0\n", "line 2: a region needs"},
        {tPage + "region a 0 0 4 4 0 4 4 0 0 -1 extra\n", "a region needs"},
        {tPage + "region a -1 0 4 4 0 4 4 0 0 -1\n", "bad region x"},
        {tPage + "region a 0 0x 4 4 0 4 4 0 0 -1\n", "bad region y"},
        {tPage + "region a 0 0 0 4 0 4 4 0 0 -1\n", "bad region width"},
        {tPage + "region a 0 0 4 4.5 0 4 4 0 0 -1\n", "bad region height"},
        {tPage + "region a 0 0 4 4 2 4 4 0 0 -1\n", "bad region rotate"},
        {tPage + "region a 0 0 4 4 0 0 4 0 0 -1\n", "bad region original width"},
        {tPage + "region a 0 0 4 4 0 4 4 0 0 -2\n", "bad region index"},
        {tPage + "region a 14 0 4 4 0 4 4 0 0 -1\n", "region outside its page"},
        {tPage + "region a 0 0 4 8 1 4 4 0 0 -1\n", "region larger than its original size"},
        {tPage + "region a 0 0 4 4 0 5 5 2 0 -1\n", "region larger than its original size"},
        {tPage + "bone a\n", "line 2: unknown line kind"},
    };
    for (const auto& tCase : cxCases) {
        // Has to start before the parse, which prints the message, and is stopped before the
        // checks read it.
        ktest::StderrCapture tCapture;
        auto tAtlas = skelfix::MakeAtlas(tCase.text);
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tAtlas, nullptr) << tCase.text;
        EXPECT_NE(tPrinted.find("test.atlas"), std::string::npos) << tPrinted;
        EXPECT_NE(tPrinted.find(tCase.fault), std::string::npos) << tCase.text << " printed " << tPrinted;
    }

    ktest::TempDir tDir;
    ktest::StderrCapture tCapture;
    EXPECT_EQ(spAtlas_createFromFile(tDir.File("absent.atlas").c_str(), nullptr), nullptr);
    EXPECT_NE(tCapture.Stop().find("absent.atlas: cannot be read"), std::string::npos);
}

TEST(SkeletalAtlas, EveryTruncationLoadsOrIsRefused)
{
    // A cut file either holds whole lines (and loads what they say) or breaks a
    // line, which refuses it; it never reads past its end.
    const std::string tText = skelfix::Atlas();
    ktest::StderrCapture tQuiet;
    for (size_t tLength = 0; tLength < tText.size(); tLength++) {
        // The pointer still leads into the full text, so the length passed is the only sign of
        // where the cut file ends.
        spAtlas* tAtlas = spAtlas_create(tText.data(), static_cast<int>(tLength), "cut.atlas");
        if (tAtlas) {
            for (const auto& tRegion : tAtlas->regions) EXPECT_LE(tRegion->u2, 1.0f);
        }
        // Stands outside the if, so it also receives null for each refused cut and must accept
        // that.
        spAtlas_dispose(tAtlas);
    }
}

} // namespace
