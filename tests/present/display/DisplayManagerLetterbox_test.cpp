// Where the canvas image lands in windows of many shapes, and how window mouse
// positions map back onto the canvas.
#include "core/base/Global.h"
#include "present/input/ControlManager.h"
#include "present/display/DisplayManager.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>

namespace {

// Checks the letterbox arithmetic of DisplayManager against a canvas of 1366 by 768. A table
// drives ComputeLetterbox, which turns a window size into offsets and viewport sizes, and
// MapMouseToCanvas, which uses those results to map a window point. Later tests go through shared
// state instead: LetterboxOffsets reads the sizes in Global and writes DisplayManager's statics,
// which NormalizeMouse and ControlManager then rely on. The last test covers the merging of
// display modes.
struct LetterboxCase
{
    int mWindowW, mWindowH;
    bool mForceDirect;
    int mHorizontal, mVertical, mViewportW, mViewportH;
    int mGlobalW, mGlobalH;
    // A window point and the canvas point it maps to.
    float mMouseX, mMouseY, mCanvasX, mCanvasY;
};

// A point maps as (x - horizontal offset) * 1366 / viewport width, and likewise for y with 768:
// (512, 384) in 1024x768 gives 683 and (384 - 96) * 768 / 576 = 384. The offset 319 is not half of
// 2560 - 1920: at scale 1080 / 768 the canvas is 1920.9 wide, and half of the remaining 639.1 is
// cut to 319. In the direct rows an exact double, 2732x1536, still draws at one multiple; one
// pixel more on both sides gives two.
const LetterboxCase cxCases[] = {
    // Standard letterbox.
    {1366, 768, false, 0, 0, 1366, 768, 1366, 768, 0, 0, 0, 0},
    {1024, 768, false, 0, 96, 1024, 576, 1024, 576, 512, 384, 683, 384},
    {800, 600, false, 0, 75, 800, 450, 800, 450, 0, 75, 0, 0},
    {2560, 1080, false, 319, 0, 1920, 1080, 1920, 1080, 319, 1080, 0, 768},
    {1920, 1200, false, 0, 60, 1920, 1080, 1920, 1080, 960, 600, 683, 384},
    {1920, 1080, false, 0, 0, 1920, 1080, 1920, 1080, 1920, 1080, 1366, 768},
    // Points in the bands fall outside the canvas.
    {1024, 768, false, 0, 96, 1024, 576, 1024, 576, 0, 0, 0, -128},
    // Whole multiples of the canvas; the global viewport stays the window.
    {1920, 1080, true, 277, 156, 1366, 768, 1920, 1080, 277, 156, 0, 0},
    {2732, 1536, true, 683, 384, 1366, 768, 2732, 1536, 1366, 768, 683, 384},
    {2733, 1537, true, 0, 0, 2732, 1536, 2733, 1537, 1366, 768, 683, 384},
    // Too small for multiples: the standard letterbox.
    {1280, 720, true, 0, 0, 1280, 720, 1280, 720, 640, 360, 683, 384},
};

TEST(DisplayManagerLetterbox, TableOfWindows)
{
    for (const LetterboxCase& rCase : cxCases) {
        SCOPED_TRACE(testing::Message() << rCase.mWindowW << "x" << rCase.mWindowH
                                        << (rCase.mForceDirect ? " direct" : " standard"));
        // Filled with -1 so that a field the call leaves unwritten fails its check.
        LetterboxPack tResult = {-1, -1, -1, -1, -1, -1};
        ASSERT_TRUE(DisplayManager::ComputeLetterbox(rCase.mWindowW, rCase.mWindowH, 1366, rCase.mForceDirect,
                                                     tResult));
        EXPECT_EQ(tResult.mHorizontalOffset, rCase.mHorizontal);
        EXPECT_EQ(tResult.mVerticalOffset, rCase.mVertical);
        EXPECT_EQ(tResult.mViewportW, rCase.mViewportW);
        EXPECT_EQ(tResult.mViewportH, rCase.mViewportH);
        EXPECT_EQ(tResult.mGlobalViewportW, rCase.mGlobalW);
        EXPECT_EQ(tResult.mGlobalViewportH, rCase.mGlobalH);

        // Copies, because the mapping rewrites its first two arguments in place.
        float tX = rCase.mMouseX;
        float tY = rCase.mMouseY;
        ASSERT_TRUE(DisplayManager::MapMouseToCanvas(tX, tY, tResult.mHorizontalOffset, tResult.mVerticalOffset,
                                                     tResult.mViewportW, tResult.mViewportH));
        EXPECT_NEAR(tX, rCase.mCanvasX, 1e-3f);
        EXPECT_NEAR(tY, rCase.mCanvasY, 1e-3f);
    }
}

TEST(DisplayManagerLetterbox, NothingToComputeLeavesTheImageAlone)
{
    // The four image fields start with distinct values that must survive. The two global fields
    // start at -1 and must be overwritten even though the call returns false.
    LetterboxPack tResult = {5, 6, 7, 8, -1, -1};
    // No canvas, or a window of width 0: the image stays; the global viewport is the window.
    EXPECT_FALSE(DisplayManager::ComputeLetterbox(1024, 768, 0, false, tResult));
    EXPECT_EQ(tResult.mGlobalViewportW, 1024);
    EXPECT_FALSE(DisplayManager::ComputeLetterbox(0, 768, 1366, false, tResult));
    EXPECT_EQ(tResult.mHorizontalOffset, 5);
    EXPECT_EQ(tResult.mViewportH, 8);
    EXPECT_EQ(tResult.mGlobalViewportW, 0);
    EXPECT_EQ(tResult.mGlobalViewportH, 768);
}

TEST(DisplayManagerLetterbox, MouseBeforeTheFirstFrameIsNotMapped)
{
    float tX = 300.0f;
    float tY = 200.0f;
    // The scale is canvas size over viewport size, so a viewport of 0 by 0 gives no mapping and
    // the point stays as it came.
    EXPECT_FALSE(DisplayManager::MapMouseToCanvas(tX, tY, 0, 0, 0, 0));
    EXPECT_EQ(tX, 300.0f);
    EXPECT_EQ(tY, 200.0f);

    ktest::ValueGuard tW(DisplayManager::xViewportW, 0);
    ktest::ValueGuard tH(DisplayManager::xViewportH, 0);
    EXPECT_FALSE(DisplayManager::NormalizeMouse(tX, tY));
    EXPECT_EQ(tX, 300.0f);
}

TEST(DisplayManagerLetterbox, OffsetsWriteTheStaticsAndTheGlobalRecord)
{
    Global* rGlobal = Global::Shared();
    // Guards given a second value set it for the test. Those given none only hold the present
    // value, because LetterboxOffsets is about to overwrite it.
    ktest::ValueGuard tWindowW(rGlobal->gWindowWidth, 1024);
    ktest::ValueGuard tWindowH(rGlobal->gWindowHeight, 768);
    ktest::ValueGuard tCanvasW(rGlobal->gCanvasWidth, 1366);
    ktest::ValueGuard tViewW(rGlobal->gViewportWidth);
    ktest::ValueGuard tViewH(rGlobal->gViewportHeight);
    ktest::ValueGuard tH(DisplayManager::xHorizontalOffset);
    ktest::ValueGuard tV(DisplayManager::xVerticalOffset);
    ktest::ValueGuard tW(DisplayManager::xViewportW);
    ktest::ValueGuard tHt(DisplayManager::xViewportH);

    DisplayManager::LetterboxOffsets();
    EXPECT_EQ(DisplayManager::xHorizontalOffset, 0);
    EXPECT_EQ(DisplayManager::xVerticalOffset, 96);
    EXPECT_EQ(DisplayManager::xViewportW, 1024);
    EXPECT_EQ(DisplayManager::xViewportH, 576);
    EXPECT_EQ(rGlobal->gViewportWidth, 1024);
    EXPECT_EQ(rGlobal->gViewportHeight, 576);

    float tX = 512.0f;
    float tY = 384.0f;
    ASSERT_TRUE(DisplayManager::NormalizeMouse(tX, tY));
    EXPECT_FLOAT_EQ(tX, 683.0f);
    EXPECT_FLOAT_EQ(tY, 384.0f);
}

TEST(DisplayManagerLetterbox, ControlManagerStoresCanvasPointsOnceAFrameExists)
{
    ktest::ValueGuard tH(DisplayManager::xHorizontalOffset, 0);
    ktest::ValueGuard tV(DisplayManager::xVerticalOffset, 0);
    ktest::ValueGuard tW(DisplayManager::xViewportW, 0);
    ktest::ValueGuard tHt(DisplayManager::xViewportH, 0);
    ControlManager tControls;
    int tX = -1;
    int tY = -1;
    int tWheel = -1;

    // Before the first frame: ignored, the wheel still taken.
    tControls.SetMouseCoordsByDisplay(300, 200, 4);
    tControls.GetMouseCoords(tX, tY, tWheel);
    // A new ControlManager reports -100 until a point is stored; the locals started at -1, so the
    // getter did write them.
    EXPECT_EQ(tX, -100);
    EXPECT_EQ(tY, -100);
    EXPECT_EQ(tWheel, 4);

    DisplayManager::xVerticalOffset = 96;
    DisplayManager::xViewportW = 1024;
    DisplayManager::xViewportH = 576;
    // The point is stored, but -700 is not taken as a wheel value and the earlier 4 stays.
    tControls.SetMouseCoordsByDisplay(512, 384, -700);
    tControls.GetMouseCoords(tX, tY, tWheel);
    EXPECT_EQ(tX, 683);
    EXPECT_EQ(tY, 384);
    EXPECT_EQ(tWheel, 4);
}

TEST(DisplayManagerLetterbox, SoftLetterboxScalesByTheTighterSide)
{
    float tScale = 0.0f;
    int tH = -1;
    int tV = -1;
    // The width ratio 1024 / 1366 = 0.7496 is below the height ratio of 1, so the width decides.
    // The image is then 575.7 high, and half of the remaining 192.3 is cut to 96.
    DisplayManager::ComputeSoftLetterbox(1024, 768, tScale, tH, tV);
    EXPECT_FLOAT_EQ(tScale, 1024.0f / 1366.0f);
    EXPECT_EQ(tH, 0);
    EXPECT_EQ(tV, 96);

    DisplayManager::ComputeSoftLetterbox(2560, 1080, tScale, tH, tV);
    EXPECT_FLOAT_EQ(tScale, 1080.0f / 768.0f);
    EXPECT_EQ(tH, 319);
    EXPECT_EQ(tV, 0);
}

TEST(DisplayManagerModes, NeighbouringSizesCollapseToTheirFirstMode)
{
    // The last entry differs from the one before it only in height, so comparing widths alone
    // would merge them and give 3 modes.
    const SDL_DisplayMode tModes[] = {
        {0, 1920, 1080, 60, nullptr}, {0, 1920, 1080, 50, nullptr}, {0, 1280, 720, 60, nullptr},
        {0, 1920, 1080, 30, nullptr}, {0, 1920, 720, 60, nullptr},
    };
    DisplayModePack* tPacks = nullptr;
    const int tCount = DisplayManager::CollapseDisplayModes(tModes, 5, tPacks);
    ASSERT_EQ(tCount, 4);
    EXPECT_STREQ(tPacks[0].mLabel, "1920x1080x60");
    EXPECT_STREQ(tPacks[1].mLabel, "1280x720x60");
    // Only neighbours merge: the size comes back after another one.
    EXPECT_STREQ(tPacks[2].mLabel, "1920x1080x30");
    EXPECT_EQ(tPacks[3].mWidth, 1920);
    EXPECT_EQ(tPacks[3].mHeight, 720);
    // The caller owns the array and each label in it, so the labels have to go first.
    for (int i = 0; i < tCount; i++) free(tPacks[i].mLabel);
    free(tPacks);

    // tPacks still holds the freed address here, so the null below shows that the call writes the
    // pointer even with no modes.
    EXPECT_EQ(DisplayManager::CollapseDisplayModes(tModes, 0, tPacks), 0);
    EXPECT_EQ(tPacks, nullptr);
}

} // namespace
