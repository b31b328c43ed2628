// The transition manager: tick counts of a fade through black, the executor's
// run and ownership, the capture in the first frame (its pixels, drawn back upright
// under the black cover), and the TM_ functions.
#include "present/transitions/TransitionManager.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/transitions/RootExecutor.h"
#include "present/ui/BirchMenu.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"

#include <SDL_opengl.h>
#include <string>
#include <vector>

namespace {

// Drives a transition tick by tick and checks it through its state, its alpha, the drawn pixels
// and two global counters that the test executor raises when it runs and when it is destroyed.
// Control passes from BeginTransition to a Render that takes the capture, then through Updates
// that fade out, run the executor, fade in and finish. An Update before that first Render changes
// nothing, so the order matters. The script tests reach the same manager through Lua and the
// active-object stack, and need the global pointers set first.
int gxExecuted = 0;
int gxDeleted = 0;
class CountingExecutor : public RootExecutor
{
public:
    ~CountingExecutor() override { gxDeleted++; }
    void Execute() override { gxExecuted++; }
};

class TransitionTest : public ktest::GLTest
{
protected:
    // Ticks spent in each state until the manager is idle again, the first frame drawn after Begin.
    std::vector<int> RunToIdle(TransitionManager& rManager)
    {
        // Indexed by state value, so the state constants must stay below 6.
        std::vector<int> tTicks(6, 0);
        // Without this frame the manager would stay in the capture state, since Update alone does
        // not leave it.
        rManager.Render();
        // The limit of 1000 ticks ends the loop if the manager never gets back to idle; the tick
        // counts then fail instead of the test hanging.
        for (int i = 0; i < 1000 && rManager.GetState() != TransitionManager::cxStateIdle; i++) {
            // Counted before Update, so a tick belongs to the state it started in.
            tTicks[rManager.GetState()]++;
            rManager.Update();
            rManager.Render();
        }
        return tTicks;
    }

    // The tests compare against absolute counts, so both counters have to start at zero for each
    // of them.
    ktest::ValueGuard<int> mExecutedGuard{gxExecuted, 0};
    ktest::ValueGuard<int> mDeletedGuard{gxDeleted, 0};
};

TEST_F(TransitionTest, DefaultSpeedsTakeTenTicksEachWay)
{
    TransitionManager tManager;
    CountingExecutor tExecutor;
    // The executor lives on the stack, so it is passed as not owned; a delete by the manager would
    // be invalid.
    tManager.BeginTransition(&tExecutor, false);
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateCapture);
    EXPECT_FALSE(tManager.IsTransitioning()) << "nothing is held before the capture";
    tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateCapture) << "the capture waits for a frame";

    const std::vector<int> tTicks = RunToIdle(tManager);
    // At the default speed of 0.1 a tick, alpha needs ten ticks to go from 0 to 1, and ten more to
    // come back.
    EXPECT_EQ(tTicks[TransitionManager::cxStateFadeOut], 10);
    EXPECT_EQ(tTicks[TransitionManager::cxStateExecute], 1);
    EXPECT_EQ(tTicks[TransitionManager::cxStateFadeIn], 10);
    EXPECT_EQ(tTicks[TransitionManager::cxStateFinish], 1);
    EXPECT_EQ(gxExecuted, 1);
    EXPECT_EQ(gxDeleted, 0) << "not owned: run but not deleted";
    EXPECT_EQ(tManager.GetExecutor(), nullptr);
    EXPECT_FLOAT_EQ(tManager.GetAlpha(), 0.0f);
}

TEST_F(TransitionTest, FadeSpeedsAndOwnedExecutors)
{
    TransitionManager tManager;
    // Speeds of zero or below are replaced by the default 0.1; a fade that adds nothing per tick
    // would never end.
    tManager.SetFadeSpeeds(0.0f, -1.0f);
    EXPECT_FLOAT_EQ(tManager.GetFadeOutSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(tManager.GetFadeInSpeed(), 0.1f);
    // Out at 0.25 takes 1 / 0.25 = 4 ticks, and in at 0.5 takes 2, which gives the Update counts
    // below.
    tManager.SetFadeSpeeds(0.25f, 0.5f);

    tManager.BeginTransition(new CountingExecutor(), true);
    tManager.Render();
    EXPECT_TRUE(tManager.IsTransitioning());
    for (int i = 0; i < 4; i++) tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateExecute);
    EXPECT_TRUE(tManager.IsTransitioning());
    // The fifth Update runs the executor. Reaching full black and running it are separate ticks,
    // so the swap happens under a complete cover.
    tManager.Update();
    EXPECT_EQ(gxExecuted, 1);
    EXPECT_EQ(gxDeleted, 1) << "owned: deleted right after it ran";
    EXPECT_FALSE(tManager.IsTransitioning()) << "the new scene runs while it fades in";
    tManager.Update();
    tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateFinish);
    tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateIdle);
}

TEST_F(TransitionTest, NullExecutorAndReplacedExecutors)
{
    TransitionManager tManager;
    // A null executor starts nothing, and the Render and Update that follow must cope with an idle
    // manager.
    tManager.BeginTransition(nullptr, true);
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateIdle);
    tManager.Render();
    tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateIdle);

    // A pending owned executor is deleted when replaced, and by the destructor.
    {
        TransitionManager tSecond;
        tSecond.BeginTransition(new CountingExecutor(), true);
        // Replacing the first executor deletes it, giving 1; leaving the scope destroys the
        // manager and the second executor with it, giving 2. Neither one has run.
        tSecond.BeginTransition(new CountingExecutor(), true);
        EXPECT_EQ(gxDeleted, 1);
        EXPECT_EQ(tSecond.GetState(), TransitionManager::cxStateCapture);
    }
    EXPECT_EQ(gxDeleted, 2);
    EXPECT_EQ(gxExecuted, 0);
}

// The frame on screen is red above and green below, on the shared 256 x 256 window
// with a canvas, viewport and window of the same size.
class TransitionCaptureTest : public TransitionTest
{
protected:
    void SetUp() override
    {
        TransitionTest::SetUp();
        Global* rGlobal = Global::Shared();
        // With all three sizes equal, a canvas unit is one pixel and the sampled positions need no
        // scaling.
        rGlobal->gWindowWidth = rGlobal->gWindowHeight = cxSide;
        rGlobal->gCanvasWidth = rGlobal->gCanvasHeight = cxSide;
        rGlobal->gViewportWidth = rGlobal->gViewportHeight = cxSide;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is given as 256 and top as 0, so y grows downwards as on the canvas, while GL's
        // own pixel rows count upwards.
        glOrtho(0.0, cxSide, cxSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, cxSide, cxSide);
        // Depth and alpha tests could reject the flat quads, and the half-clear cover needs the
        // blending set up below.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Puts the picture on screen: the capture reads the front buffer, which the
    // picture is drawn into directly. The back buffer, where the transition draws, is
    // left cleared.
    void ShowPicture()
    {
        glDisable(GL_TEXTURE_2D);
        glDrawBuffer(GL_FRONT);
        // Two different halves make a flipped picture visible; a single colour would look the same
        // either way up.
        Fill(0.0f, cxSide / 2.0f, 1.0f, 0.0f, 0.0f);
        Fill(cxSide / 2.0f, cxSide, 0.0f, 1.0f, 0.0f);
        // The current colour persists in GL, and left green it could tint a texture drawn later.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Waits until the picture has really been drawn, so that the capture does not depend on
        // timing.
        glFinish();
        ClearBack();
    }
    void ClearBack()
    {
        // Also leaves the back buffer selected for drawing, which undoes the switch to the front
        // buffer in ShowPicture.
        glDrawBuffer(GL_BACK);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void Fill(float pTop, float pBottom, float pRed, float pGreen, float pBlue)
    {
        glColor4f(pRed, pGreen, pBlue, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, pTop);
        glVertex2f(cxSide, pTop);
        glVertex2f(cxSide, pBottom);
        glVertex2f(0.0f, pBottom);
        glEnd();
    }

    struct Rgb
    {
        int r, g, b;
    };
    // A pixel of what the transition drew, counted from the top of the canvas.
    Rgb Drawn(int pX, int pY)
    {
        glFinish();
        glReadBuffer(GL_BACK);
        uint8_t tPixel[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // glReadPixels counts rows from the bottom, so canvas row 10 is read from row 256 - 1 - 10
        // = 245.
        glReadPixels(pX, cxSide - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
        return {tPixel[0], tPixel[1], tPixel[2]};
    }

    static constexpr int cxSide = 256;
    ktest::DisplayStaticsGuard mDisplay;
};

TEST_F(TransitionCaptureTest, TheCapturedFrameIsDrawnUprightUnderTheBlackCover)
{
    ShowPicture();
    TransitionManager tManager;
    CountingExecutor tExecutor;
    tManager.BeginTransition(&tExecutor, false);
    // One Render both takes the capture and moves on to the fade out, with alpha still at 0.
    tManager.Render();
    ASSERT_EQ(tManager.GetState(), TransitionManager::cxStateFadeOut);
    ASSERT_NE(tManager.GetCapturedTexture(), 0u);

    // The texture holds the screen as read, bottom row first.
    GLint tWidth = 0;
    GLint tHeight = 0;
    glBindTexture(GL_TEXTURE_2D, tManager.GetCapturedTexture());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &tHeight);
    ASSERT_EQ(tWidth, cxSide);
    ASSERT_EQ(tHeight, cxSide);
    std::vector<uint8_t> tTexture(static_cast<size_t>(cxSide) * cxSide * 3);
    // Rows are packed without padding, as the offsets worked out in TexturePixel assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, tTexture.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    auto TexturePixel = [&](int pRow) {
        // Three bytes a pixel, sampled at column 10: row 255 starts at (255 * 256 + 10) * 3 =
        // 195870, inside the 196608 bytes of the buffer.
        const size_t tAt = (static_cast<size_t>(pRow) * cxSide + 10) * 3;
        return std::vector<int>{tTexture[tAt], tTexture[tAt + 1], tTexture[tAt + 2]};
    };
    EXPECT_EQ(TexturePixel(0), (std::vector<int>{0, 255, 0})) << "the bottom of the screen";
    EXPECT_EQ(TexturePixel(cxSide - 1), (std::vector<int>{255, 0, 0})) << "the top of the screen";

    // Drawn back flipped, so the picture stands as it stood: the cover is still clear.
    struct Expected
    {
        int mTicks;
        int mLevel; // the channel's value under the cover
    };
    // Ticks are totals since the fade began, not steps between entries. After 5 ticks alpha is
    // 0.5, leaving 255 * 0.5 = 127.5 of the colour, hence 128 with a tolerance of 1. The loop
    // below rounds alpha * 10 to a whole tick, because repeated additions of 0.1 are not exact in
    // floating point.
    for (const Expected& rStep : {Expected{0, 255}, Expected{5, 128}, Expected{10, 0}}) {
        SCOPED_TRACE(rStep.mTicks);
        while (static_cast<int>(tManager.GetAlpha() * 10.0f + 0.5f) < rStep.mTicks) tManager.Update();
        // Starts each step from black, so nothing drawn in the step before can pass for this
        // step's result.
        ClearBack();
        tManager.Render();
        const Rgb tTop = Drawn(20, 10);
        // Canvas row 246 lies in the lower, green half, which begins at row 128.
        const Rgb tBottom = Drawn(20, cxSide - 10);
        EXPECT_NEAR(tTop.r, rStep.mLevel, 1);
        EXPECT_EQ(tTop.g, 0);
        EXPECT_NEAR(tBottom.g, rStep.mLevel, 1);
        EXPECT_EQ(tBottom.r, 0);
        // Both values are unsigned bytes, so a sum of zero means that each is zero.
        EXPECT_EQ(tTop.b + tBottom.b, 0);
    }
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateExecute);

    // Fading in, the cover lies over whatever is drawn beneath it, without the capture.
    tManager.Update();
    for (int i = 0; i < 5; i++) tManager.Update();
    ASSERT_EQ(tManager.GetState(), TransitionManager::cxStateFadeIn);
    glDisable(GL_TEXTURE_2D);
    ClearBack();
    // White stands in for the new scene. Half covered by black it comes out near 128 in all three
    // channels, while a leftover capture would show as red or green.
    Fill(0.0f, cxSide, 1.0f, 1.0f, 1.0f);
    tManager.Render();
    const Rgb tUnder = Drawn(100, 100);
    EXPECT_NEAR(tUnder.r, 128, 1);
    EXPECT_NEAR(tUnder.g, 128, 1);
    EXPECT_NEAR(tUnder.b, 128, 1);
}

class TransitionScriptTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The TM_ functions work on these globals, so they must point at the fixture's own objects
        // before a script runs.
        Global::Shared()->gDataLibrary = &mLibrary;
        Global::Shared()->gTransitionManager = &mTransitions;
        TransitionManager::HookToLuaState(L());
    }

    // These hold the pointers that SetUp replaces with addresses of members that die with the
    // test.
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<TransitionManager*> mTransitionsGuard{Global::Shared()->gTransitionManager};
    ktest::ValueGuard<int> mExecutedGuard{gxExecuted, 0};
    ktest::ValueGuard<int> mDeletedGuard{gxDeleted, 0};
    DataLibrary mLibrary;
    TransitionManager mTransitions;
};

TEST_F(TransitionScriptTest, SetupKindsAndExecutorProperties)
{
    BirchMenu tMenu;
    mLibrary.PushActiveEntity(&tMenu);
    {
        ktest::StderrCapture tErrors;
        ASSERT_TRUE(Run("TM_SetupTransition('MapTarget', 1)"));
        EXPECT_EQ(tErrors.Stop(), "");
    }
    EXPECT_EQ(mLibrary.GetActiveObject(), nullptr) << "the stack is pushed, leaving nothing active";
    mLibrary.PopActiveEntity();
    EXPECT_EQ(mLibrary.GetActiveObject(), &tMenu);

    ktest::StderrCapture tErrors;
    ASSERT_TRUE(Run("TM_SetupTransition('maptarget')"));
    // The name is matched with its case, and the argument count includes the name itself.
    EXPECT_EQ(tErrors.Text(), "TM_SetupTransition: Error, cannot resolve maptarget with 1 args\n");
    mLibrary.PopActiveEntity();

    ASSERT_TRUE(Run("TM_ExecutorSetProperty('FadeSpeeds', 0.25, 0.5) TM_ExecutorSetProperty('Sample', 1)"));
    EXPECT_FLOAT_EQ(mTransitions.GetFadeOutSpeed(), 0.25f);
    EXPECT_FLOAT_EQ(mTransitions.GetFadeInSpeed(), 0.5f);
    // A single speed does not match the property, so the call is reported and the earlier fade-out
    // speed stays.
    ASSERT_TRUE(Run("TM_ExecutorSetProperty('FadeSpeeds', 0.75)"));
    EXPECT_FLOAT_EQ(mTransitions.GetFadeOutSpeed(), 0.25f);
    const std::string tText = tErrors.Stop();
    // The capture has been running since the failed setup call, so the text is searched rather
    // than compared whole.
    EXPECT_NE(tText.find("TM_ExecutorSetProperty: Error, cannot resolve FadeSpeeds with 2 args\n"), std::string::npos);
}

TEST_F(TransitionScriptTest, ExecTransitionTakesOnlyAnExecutor)
{
    BirchMenu tMenu;
    mLibrary.PushActiveEntity(&tMenu);
    // The active object is a menu and not an executor, so no transition begins and the stack is
    // left alone.
    ASSERT_TRUE(Run("TM_ExecTransition()"));
    EXPECT_EQ(mTransitions.GetState(), TransitionManager::cxStateIdle);
    EXPECT_EQ(mLibrary.GetActiveObject(), &tMenu) << "a menu stays where it is";
    mLibrary.PopActiveEntity();

    // Made with new because the manager will delete it; a local object such as tMenu could not be
    // handed over.
    CountingExecutor* tExecutor = new CountingExecutor();
    // The type number is what sets an executor apart from a menu, which answers to 4000.
    EXPECT_TRUE(tExecutor->IsOfType(20000));
    EXPECT_FALSE(tExecutor->IsOfType(4000));
    mLibrary.PushActiveEntity(tExecutor);
    ASSERT_TRUE(Run("TM_ExecTransition()"));
    EXPECT_EQ(mTransitions.GetState(), TransitionManager::cxStateCapture);
    EXPECT_EQ(mTransitions.GetExecutor(), tExecutor);
    EXPECT_EQ(mLibrary.GetActiveObject(), nullptr) << "popped off the stack";
    // The manager owns it now and deletes it with itself.
}

} // namespace
