// The box of the pixels an archive image shows, read back from its texture under a real
// GL context: clear rows and columns round the shown ones are left out, the canvas offset
// is counted, and an image with nothing shown gives an empty box.
#include "present/images/BitmapShownBox.h"

#include "ImageFixtures.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/images/BirchBitmap.h"
#include "support/AtlasStateGuard.h"
#include "support/GLContext.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using imgfix::Pixel;

const Pixel cxRed = {255, 0, 0, 255};
const Pixel cxFaint = {0, 255, 0, 1};
const Pixel cxClear = {0, 0, 0, 0};

struct ShownCase
{
    const char* mName;
    // A 3 x 4 image, buffer row 0 first (the bottom row as drawn), in a canvas of 8 x 10
    // at offset (2, 5).
    std::vector<Pixel> mPixels;
    bitmapshown::ShownBox mWant;
};

const ShownCase cxShownCases[] = {
    // The top and bottom rows and both side columns clear: the box starts a row down and
    // a column in.
    { "ClearRowsAboveAndBeside",
      { cxClear, cxClear, cxClear, cxClear, cxRed, cxClear, cxClear, cxRed, cxClear, cxClear, cxClear, cxClear },
      { 3, 6, 4, 8 } },
    // The whole image shown: its rectangle in the canvas.
    { "Whole", std::vector<Pixel>(12, cxRed), { 2, 5, 5, 9 } },
    // The barest alpha still shows: one pixel at the bottom right corner.
    { "FaintCorner",
      { cxClear, cxClear, cxFaint, cxClear, cxClear, cxClear, cxClear, cxClear, cxClear, cxClear, cxClear, cxClear },
      { 4, 8, 5, 9 } },
    { "NothingShown", std::vector<Pixel>(12, cxClear), { 0, 0, 0, 0 } },
};

class BitmapShownBox : public ktest::GLTest, public ::testing::WithParamInterface<ShownCase>
{
protected:
    ktest::AtlasStateGuard mAtlasState;
    ktest::ValueGuard<bool> mPadGuard{ BirchBitmap::xPadSpriteForEdging, false };
    ktest::ValueGuard<BitmapInterruptFunc> mHookGuard{ BirchBitmap::xInterruptCall, nullptr };
    ktest::TempDir mDir;
};

TEST_P(BitmapShownBox, LeavesOutTheClearPixelsAndCountsTheOffset)
{
    const ShownCase& rCase = GetParam();
    const std::string tArchive = mDir.File("shown.blf");
    imgfix::WriteArchive(tArchive, { { "Face", imgfix::Image(1, 3, 4, imgfix::Pixels(rCase.mPixels), 8, 10, 2, 5) } });
    BirchLumpManager tManager;
    tManager.Open(tArchive.c_str());
    ASSERT_TRUE(tManager.IsFileOpen());
    std::unique_ptr<BirchBitmap> tBitmap(tManager.GetImage("Face"));
    ASSERT_NE(tBitmap, nullptr);
    const bitmapshown::ShownBox tBox = bitmapshown::ShownBoxOf(tBitmap.get());
    EXPECT_EQ(tBox.mLeft, rCase.mWant.mLeft);
    EXPECT_EQ(tBox.mTop, rCase.mWant.mTop);
    EXPECT_EQ(tBox.mRight, rCase.mWant.mRight);
    EXPECT_EQ(tBox.mBottom, rCase.mWant.mBottom);
    tManager.Close();
}
INSTANTIATE_TEST_SUITE_P(Images, BitmapShownBox, ::testing::ValuesIn(cxShownCases),
                         [](const ::testing::TestParamInfo<ShownCase>& pInfo) { return std::string(pInfo.param.mName); });

} // namespace
