// The loading screen: step counting against the expected count, the redraw
// throttle, suppression, the text-mode sequence and the LI_ functions.
#include "present/ui/LoadInterrupt.h"

#include "core/base/Global.h"
#include "present/images/BirchBitmap.h"
#include "present/images/ImageFixtures.h"
#include "support/GLContext.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

std::string OnePixel()
{
    return imgfix::Image(1, 1, 1, imgfix::Pixels({{200, 200, 200, 255}}));
}

class LoadingScreen : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        LoadInterrupt::HookToLuaState(L());
        mScreens = mDir.File("Loading.blf");
        imgfix::WriteArchive(mScreens, {{"RozidovidRun", OnePixel()}, {"DidevRun", OnePixel()}, {"AnyKeyOver", OnePixel()},
                                        {"AnyKeyUnder", OnePixel()}, {"LoadingOver", OnePixel()}, {"LoadingUnder", OnePixel()}});
        mPictures = mDir.File("Pictures.blf");
        imgfix::WriteArchive(mPictures, {{"Img000", OnePixel()}, {"Img158", OnePixel()}});
    }
    void TearDown() override
    {
        Global::Shared()->gLoadInterrupt = nullptr;
        delete mLoading;
        mLoading = nullptr;
        ktest::LuaTest::TearDown();
    }
    LoadInterrupt* Make(bool pWithImages)
    {
        mLoading = new LoadInterrupt();
        Global::Shared()->gLoadInterrupt = mLoading;
        mLoading->InitFrom(pWithImages ? mScreens.c_str() : mDir.File("Missing.blf").c_str());
        return mLoading;
    }

    ktest::TempDir mDir;
    std::string mScreens;
    std::string mPictures;
    LoadInterrupt* mLoading = nullptr;
    ktest::ValueGuard<LoadInterrupt*> mGlobalGuard{Global::Shared()->gLoadInterrupt, nullptr};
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
    for (const Step& tStep : {Step{0, 0.0f}, Step{57, 0.6f}, Step{95, 1.0f}, Step{120, 1.0f}}) {
        while (tCalls < tStep.mCalls) {
            BirchBitmap::xInterruptCall();
            tCalls++;
        }
        EXPECT_EQ(tLoading->GetCallsSoFar(), tStep.mCalls);
        EXPECT_NEAR(tLoading->GetProgress(), tStep.mProgress, 1e-6f) << tStep.mCalls;
    }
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
    EXPECT_LE(tLoading->GetFrameCounter(), 1);
    const int tFrames = tLoading->GetFrameCounter();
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
    const uint32_t tTexture = BirchBitmap::UploadData(tPixels, 1, 1);
    EXPECT_EQ(tLoading->GetCallsSoFar(), 0);
    EXPECT_EQ(tLoading->GetFrameCounter(), 0);
    glDeleteTextures(1, &tTexture);

    delete mLoading;
    LoadInterrupt* tBare = Make(false);
    EXPECT_FALSE(tBare->AreImagesComplete());
    EXPECT_EQ(BirchBitmap::xInterruptCall, &LoadInterrupt::Interrupt);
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
    for (int i = 0; i < 5; i++) tLoading->CallHollowRegent(true);
    EXPECT_EQ(tLoading->GetFrameCounter(), 5);
    EXPECT_EQ(tLoading->GetPictureNumber(), 2);

    tLoading->Reset(1);
    ASSERT_TRUE(Run("LI_WaitForKeypress()"));
    EXPECT_TRUE(tLoading->IsAwaitingKeypress());
    for (int i = 0; i < 330; i++) tLoading->CallHollowRegent(true);
    EXPECT_EQ(tLoading->GetPictureNumber(), 158);
    EXPECT_FALSE(tLoading->IsAwaitingKeypress());

    ASSERT_TRUE(Run("LI_BootHollowRegent('nULL')"));
    EXPECT_FALSE(tLoading->HasTextModePictures());
    EXPECT_EQ(BirchBitmap::xInterruptCall, &LoadInterrupt::Interrupt);
}

TEST_F(LoadingScreen, TextModeOffWithoutImagesLeavesNoHook)
{
    Make(false);
    ASSERT_TRUE(Run("LI_BootHollowRegent('Null')"));
    EXPECT_EQ(BirchBitmap::xInterruptCall, nullptr);
    ASSERT_TRUE(Run("LI_BootHollowRegent('" + mDir.File("Nothing.blf") + "')"));
    EXPECT_EQ(BirchBitmap::xInterruptCall, nullptr);
}

TEST_F(LoadingScreen, ScriptFunctionsCountResetAndFinish)
{
    ASSERT_TRUE(Run("gNone = LI_GetLastInterruptCount() LI_Interrupt() LI_Finish() LI_Reset(3)"));
    EXPECT_EQ(GlobalText("gNone"), "nil");

    LoadInterrupt* tLoading = Make(true);
    ASSERT_TRUE(Run("LI_Reset(4) LI_Interrupt() LI_Interrupt() LI_Finish() gCount = LI_GetLastInterruptCount()"));
    EXPECT_EQ(tLoading->GetExpectedCalls(), 4);
    EXPECT_EQ(GlobalText("gCount"), "2");
}

} // namespace
