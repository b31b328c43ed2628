// The loading screen: step counting against the expected count, the redraw
// throttle, suppression, the text-mode sequence and the LI_ functions.
#include "present/ui/LoadInterrupt.h"

#include "core/base/Global.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "present/images/ImageFixtures.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// One grey texel is enough for the tests that check counts and hooks rather than what is drawn.
std::string OnePixel()
{
    return imgfix::Image(1, 1, 1, imgfix::Pixels({{200, 200, 200, 255}}));
}

// Each test makes its own screen through Make or by hand. The guards among the members put the
// shared pointers and flags back when the fixture is destroyed, which comes after TearDown.
class LoadingScreen : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        // Emplaced here because members are constructed before SetUp runs, when the GL context may
        // not have been acquired yet.
        mGLState.emplace();
        // A window to lay the canvas into: with none, a redraw sets no projection
        // but still undoes one, and would take the saved GL state with it.
        Global::Shared()->gWindowWidth = 256;
        Global::Shared()->gWindowHeight = 144;
        Global::Shared()->gCanvasWidth = 1366;
        Global::Shared()->gCanvasHeight = 768;
        LoadInterrupt::HookToLuaState(L());
        mScreens = mDir.File("Loading.blf");
        // With these six entries present, AreImagesComplete holds after InitFrom.
        imgfix::WriteArchive(mScreens, {{"RozidovidRun", OnePixel()}, {"DidevRun", OnePixel()}, {"AnyKeyOver", OnePixel()},
                                        {"AnyKeyUnder", OnePixel()}, {"LoadingOver", OnePixel()}, {"LoadingUnder", OnePixel()}});
        mPictures = mDir.File("Pictures.blf");
        // The text-mode test ends on picture 158, and the archive holds just the two ends of that
        // numbering.
        imgfix::WriteArchive(mPictures, {{"Img000", OnePixel()}, {"Img158", OnePixel()}});
    }
    void TearDown() override
    {
        // Cleared before the delete so that the global does not point at a freed screen. A test
        // that made no screen passes null to delete, which does nothing.
        Global::Shared()->gLoadInterrupt = nullptr;
        delete mLoading;
        mLoading = nullptr;
        ktest::LuaTest::TearDown();
    }
    // The fixture owns the screen through mLoading, so a test that calls this twice must delete
    // the first screen itself. Without images the path names a file that was not written.
    LoadInterrupt* Make(bool pWithImages)
    {
        mLoading = new LoadInterrupt();
        Global::Shared()->gLoadInterrupt = mLoading;
        // The temporary string from File lives until the end of this full expression, so its
        // c_str() stays valid for the whole of InitFrom.
        mLoading->InitFrom(pWithImages ? mScreens.c_str() : mDir.File("Missing.blf").c_str());
        return mLoading;
    }

    // Drawing the screen lays out the letterbox and leaves its GL state set.
    ktest::DisplayStaticsGuard mDisplayStatics;
    std::optional<ktest::GLStateScope> mGLState;
    ktest::TempDir mDir;
    std::string mScreens;
    std::string mPictures;
    LoadInterrupt* mLoading = nullptr;
    ktest::ValueGuard<LoadInterrupt*> mGlobalGuard{Global::Shared()->gLoadInterrupt, nullptr};
    // Starting from a null hook means that a hook found later was installed during the test.
    ktest::ValueGuard<BitmapInterruptFunc> mHookGuard{BirchBitmap::xInterruptCall, nullptr};
    ktest::ValueGuard<bool> mSuppressGuard{BirchBitmap::xSuppressInterrupt, false};
};

TEST_F(LoadingScreen, BarFollowsTheCountsAndIsFullAtNinetyFivePercent)
{
    LoadInterrupt* tLoading = Make(true);
    ASSERT_TRUE(tLoading->AreImagesComplete());
    EXPECT_EQ(BirchBitmap::xInterruptCall, &LoadInterrupt::Interrupt);
    tLoading->Reset(100);
    struct Step
    {
        int mCalls;
        float mProgress;
    };
    int tCalls = 0;
    // Progress is calls over 95 percent of the expected count, capped at one. With 100 expected,
    // 57 / 95 gives 0.6, 95 / 95 gives 1, and 120 calls stay at 1.
    for (const Step& tStep : {Step{0, 0.0f}, Step{57, 0.6f}, Step{95, 1.0f}, Step{120, 1.0f}}) {
        // The step counts are running totals, so this makes up just the difference: 57 calls, then
        // 38, then 25.
        while (tCalls < tStep.mCalls) {
            BirchBitmap::xInterruptCall();
            tCalls++;
        }
        EXPECT_EQ(tLoading->GetCallsSoFar(), tStep.mCalls);
        EXPECT_NEAR(tLoading->GetProgress(), tStep.mProgress, 1e-6f) << tStep.mCalls;
    }
    // An expected count of zero is stored as one, and the reset also drops the 120 calls made so
    // far.
    tLoading->Reset(0);
    EXPECT_EQ(tLoading->GetExpectedCalls(), 1);
    EXPECT_EQ(tLoading->GetCallsSoFar(), 0);
}

TEST_F(LoadingScreen, StepsSoonAfterEachOtherRedrawOnceAndFinishAlwaysRedraws)
{
    LoadInterrupt* tLoading = Make(true);
    tLoading->Reset(10);
    tLoading->Call(false);
    tLoading->Call(false);
    EXPECT_EQ(tLoading->GetCallsSoFar(), 2);
    // Whether the first call draws depends on the time since the last redraw, so zero or one frame
    // is accepted. The frame count is then saved to measure Finish against it.
    EXPECT_LE(tLoading->GetFrameCounter(), 1);
    const int tFrames = tLoading->GetFrameCounter();
    // Finish draws past the throttle without counting as a step, so the frames rise by one and the
    // calls stay at two.
    tLoading->Finish();
    EXPECT_EQ(tLoading->GetFrameCounter(), tFrames + 1);
    EXPECT_EQ(tLoading->GetCallsSoFar(), 2);
}

TEST_F(LoadingScreen, SuppressedOrImagelessScreensCountNothing)
{
    LoadInterrupt* tLoading = Make(true);
    tLoading->Reset(10);
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("LI_SetSuppression(true)"));
    EXPECT_EQ(tCapture.Stop(), "Changed flag.\n");
    uint8_t tPixels[4] = {};
    // The upload stands for a loading step made by the engine: under suppression it adds neither a
    // call nor a frame.
    const uint32_t tTexture = BirchBitmap::UploadData(tPixels, 1, 1);
    EXPECT_EQ(tLoading->GetCallsSoFar(), 0);
    EXPECT_EQ(tLoading->GetFrameCounter(), 0);
    glDeleteTextures(1, &tTexture);

    // Make overwrites mLoading, so the first screen has to be deleted here.
    delete mLoading;
    LoadInterrupt* tBare = Make(false);
    EXPECT_FALSE(tBare->AreImagesComplete());
    EXPECT_EQ(BirchBitmap::xInterruptCall, &LoadInterrupt::Interrupt);
    // The hook is set at this point, so the zero count comes from the screen's lack of images and
    // not from a call that went nowhere.
    BirchBitmap::xInterruptCall();
    EXPECT_EQ(tBare->GetCallsSoFar(), 0);
}

TEST_F(LoadingScreen, TextModeClimbsTowardsItsTargetAndHoldsTheLastPicture)
{
    LoadInterrupt* tLoading = Make(true);
    ASSERT_TRUE(Run("LI_BootHollowRegent('" + mPictures + "')"));
    ASSERT_TRUE(tLoading->HasTextModePictures());
    EXPECT_EQ(BirchBitmap::xInterruptCall, &LoadInterrupt::InterruptHollowRegent);
    tLoading->Reset(10);
    // Passing true makes each call draw, hence five frames. Half of the ten expected calls are in,
    // yet the picture number is only 2: it climbs over the frames instead of jumping to its
    // target.
    for (int i = 0; i < 5; i++) tLoading->CallHollowRegent(true);
    EXPECT_EQ(tLoading->GetFrameCounter(), 5);
    EXPECT_EQ(tLoading->GetPictureNumber(), 2);

    tLoading->Reset(1);
    // The script call returns at once with the flag raised; it does not block until a key arrives.
    ASSERT_TRUE(Run("LI_WaitForKeypress()"));
    EXPECT_TRUE(tLoading->IsAwaitingKeypress());
    // With one call expected, the first call already completes the count. The rest give the
    // picture number time to climb to 158 and stay there, and the keypress wait ends along the way
    // though no key is sent.
    for (int i = 0; i < 330; i++) tLoading->CallHollowRegent(true);
    EXPECT_EQ(tLoading->GetPictureNumber(), 158);
    EXPECT_FALSE(tLoading->IsAwaitingKeypress());

    // The word null in mixed case switches text mode off, and as this screen has its images the
    // hook goes back to the plain Interrupt.
    ASSERT_TRUE(Run("LI_BootHollowRegent('nULL')"));
    EXPECT_FALSE(tLoading->HasTextModePictures());
    EXPECT_EQ(BirchBitmap::xInterruptCall, &LoadInterrupt::Interrupt);
}

TEST_F(LoadingScreen, TextModeOffWithoutImagesLeavesNoHook)
{
    Make(false);
    // With no images there is no plain screen to fall back on, so switching text mode off leaves
    // the hook null. The archive named next does not exist and leaves it null too.
    ASSERT_TRUE(Run("LI_BootHollowRegent('Null')"));
    EXPECT_EQ(BirchBitmap::xInterruptCall, nullptr);
    ASSERT_TRUE(Run("LI_BootHollowRegent('" + mDir.File("Nothing.blf") + "')"));
    EXPECT_EQ(BirchBitmap::xInterruptCall, nullptr);
}

TEST_F(LoadingScreen, ScriptFunctionsCountResetAndFinish)
{
    // No screen exists yet and the global is null: the functions must still run without a script
    // error, and the count comes back as nil.
    ASSERT_TRUE(Run("gNone = LI_GetLastInterruptCount() LI_Interrupt() LI_Finish() LI_Reset(3)"));
    EXPECT_EQ(GlobalText("gNone"), "nil");

    LoadInterrupt* tLoading = Make(true);
    // Finish adds nothing to the count, so two interrupts read back as 2.
    ASSERT_TRUE(Run("LI_Reset(4) LI_Interrupt() LI_Interrupt() LI_Finish() gCount = LI_GetLastInterruptCount()"));
    EXPECT_EQ(tLoading->GetExpectedCalls(), 4);
    EXPECT_EQ(GlobalText("gCount"), "2");
}

// The plain screen drawn into a 256 x 144 letterbox of the test window (the canvas
// at 256/1366 scale in its bottom rows): the loading bar, 100 x 40 canvas pixels at
// (633, 400), is dark red up to its fraction and white after it.
class LoadingScreenPixels : public LoadingScreen
{
protected:
    Global* G() { return Global::Shared(); }
    // These guards are constructed before SetUp assigns the same globals, so they restore the
    // values from before the test.
    ktest::ValueGuard<int> mWindowW{G()->gWindowWidth, 256};
    ktest::ValueGuard<int> mWindowH{G()->gWindowHeight, 144};
    ktest::ValueGuard<int> mCanvasW{G()->gCanvasWidth, 1366};
    ktest::ValueGuard<int> mCanvasH{G()->gCanvasHeight, 768};
    // Guards given no second value just save the current one, for fields that laying out the
    // letterbox may change.
    ktest::ValueGuard<int> mViewportW{G()->gViewportWidth};
    ktest::ValueGuard<int> mViewportH{G()->gViewportHeight};
    ktest::ValueGuard<int> mOffsetX{DisplayManager::xHorizontalOffset};
    ktest::ValueGuard<int> mOffsetY{DisplayManager::xVerticalOffset};
    ktest::ValueGuard<int> mLetterboxW{DisplayManager::xViewportW};
    ktest::ValueGuard<int> mLetterboxH{DisplayManager::xViewportH};
    ktest::ValueGuard<float> mScaleX{DisplayManager::xViewportScaleX};
    ktest::ValueGuard<float> mScaleY{DisplayManager::xViewportScaleY};
    ktest::ValueGuard<float> mScaledX{DisplayManager::xScaledOffsetX};
    ktest::ValueGuard<float> mScaledY{DisplayManager::xScaledOffsetY};
    ktest::ValueGuard<bool> mHard{DisplayManager::xUseHardLetterbox, true};

    // The back buffer's colour at a canvas point, as "r,g,b".
    static std::string ColourAt(float pCanvasX, float pCanvasY)
    {
        uint8_t tRGBA[4] = {};
        glReadBuffer(GL_BACK);
        // GL counts rows from the bottom, so the canvas y is flipped before scaling. Canvas point
        // (645, 420) becomes column 120 and row 65.
        glReadPixels(static_cast<int>(pCanvasX * 256.0f / 1366.0f), static_cast<int>((768.0f - pCanvasY) * 144.0f / 768.0f), 1, 1,
                     GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        return std::to_string(tRGBA[0]) + "," + std::to_string(tRGBA[1]) + "," + std::to_string(tRGBA[2]);
    }
};

TEST_F(LoadingScreenPixels, BarIsFilledToItsFraction)
{
    // Transparent images for the other five entries leave the bar as the one thing that shows.
    const std::string tClear = imgfix::Image(1, 1, 1, imgfix::Pixels({{0, 0, 0, 0}}));
    std::string tWhite;
    for (int i = 0; i < 100 * 40; i++) tWhite += imgfix::Pixels({{255, 255, 255, 255}});
    const std::string tScreens = mDir.File("Bar.blf");
    imgfix::WriteArchive(tScreens, {{"RozidovidRun", tClear}, {"DidevRun", tClear}, {"AnyKeyOver", tClear}, {"AnyKeyUnder", tClear},
                                    {"LoadingOver", imgfix::Image(1, 100, 40, tWhite)}, {"LoadingUnder", tClear}});
    // Built by hand because Make would load the fixture's own archive; storing it in mLoading
    // still lets TearDown free it.
    mLoading = new LoadInterrupt();
    Global::Shared()->gLoadInterrupt = mLoading;
    mLoading->InitFrom(tScreens.c_str());
    ASSERT_TRUE(mLoading->AreImagesComplete());
    mLoading->Reset(100);
    // 57 of 100 calls fill 0.6 of the bar, so the red ends at canvas x 633 + 60 = 693: the sample
    // at 645 lies inside it and the one at 720 beyond.
    for (int i = 0; i < 57; i++) BirchBitmap::xInterruptCall();
    // The throttle may have skipped the latest steps, so Finish forces a redraw at the current
    // count before the pixels are read.
    mLoading->Finish();
    // Filled part: white texels in (0.7, 0, 0); the rest white.
    EXPECT_EQ(ColourAt(645.0f, 420.0f), "178,0,0");
    EXPECT_EQ(ColourAt(720.0f, 420.0f), "255,255,255");
    // Counting goes on from 57 without a reset. At 95 calls the bar is full, its red reaches x 733
    // and now covers 720.
    for (int i = 57; i < 95; i++) BirchBitmap::xInterruptCall();
    mLoading->Finish();
    EXPECT_EQ(ColourAt(720.0f, 420.0f), "178,0,0");
}

} // namespace
