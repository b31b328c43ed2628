// The display manager's own window: a 4.5 compatibility context with the buffers
// it asks for, the GL state it sets, its enumeration names and a cleared frame.
#include "core/base/Global.h"
#include "present/images/BirchBitmap.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/DisplayStaticsGuard.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class DisplayManagerWindow : public ktest::GLTest
{
protected:
    Global* rGlobal = Global::Shared();
    ktest::ValueGuard<int> mWindowW{rGlobal->gWindowWidth};
    ktest::ValueGuard<int> mWindowH{rGlobal->gWindowHeight};
    ktest::ValueGuard<int> mCanvasW{rGlobal->gCanvasWidth, 1366};
    ktest::ValueGuard<int> mCanvasH{rGlobal->gCanvasHeight, 768};
    ktest::ValueGuard<int> mViewportW{rGlobal->gViewportWidth};
    ktest::ValueGuard<int> mViewportH{rGlobal->gViewportHeight};
    ktest::ValueGuard<bool> mQuit{rGlobal->gQuit, false};
    ktest::DisplayStaticsGuard mDisplayStatics;
};

TEST_F(DisplayManagerWindow, OpensACompatibilityContextAndDrawsAClearedFrame)
{
    DisplayManager* tManager = new DisplayManager();
    ASSERT_NE(tManager->GetWindow(), nullptr);
    ASSERT_NE(tManager->GetContext(), nullptr);
    EXPECT_FALSE(rGlobal->gQuit);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), tManager->GetContext());

    // The configured window size (the option defaults here) reaches the global record.
    EXPECT_EQ(rGlobal->gWindowWidth, 800);
    EXPECT_EQ(rGlobal->gWindowHeight, 600);

    GLint tMajor = 0;
    GLint tMinor = 0;
    GLint tProfile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &tMajor);
    glGetIntegerv(GL_MINOR_VERSION, &tMinor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &tProfile);
    EXPECT_GE(tMajor * 10 + tMinor, 45);
    EXPECT_TRUE(tProfile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT);
    int tStencil = 0;
    int tDepth = 0;
    int tDouble = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &tStencil);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &tDepth);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &tDouble);
    EXPECT_EQ(tStencil, 8);
    EXPECT_GE(tDepth, 16);
    EXPECT_EQ(tDouble, 1);

    // The standard state every frame starts from.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    GLint tDepthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &tDepthFunc);
    EXPECT_EQ(tDepthFunc, GL_LEQUAL);

    // Driver limits for the texture code.
    EXPECT_GT(BirchBitmap::xMaxTextureSize, 0);
    EXPECT_EQ(BirchBitmap::xAtlasMaxSize, static_cast<float>(BirchBitmap::xMaxTextureSize / 2));

    DisplayManager::WrangleExec();
    EXPECT_NE(tManager->GetRenderingList(), nullptr);
    EXPECT_TRUE(tManager->IsUsingSortedRendering());

    // One frame: letterbox, clear, read back the colour inside the image.
    DisplayManager::LetterboxOffsets();
    DisplayManager::StdOrtho();
    glDrawBuffer(GL_BACK);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glReadBuffer(GL_BACK);
    unsigned char tPixel[4] = {0, 0, 0, 0};
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
    EXPECT_NEAR(tPixel[0], 64, 1);
    EXPECT_NEAR(tPixel[1], 128, 1);
    EXPECT_NEAR(tPixel[2], 191, 1);
    SDL_GL_SwapWindow(tManager->GetWindow());
    DisplayManager::CleanOrtho();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    delete tManager;
}

TEST_F(DisplayManagerWindow, EnumerationsAndModes)
{
    DisplayManager* tManager = new DisplayManager();
    ASSERT_NE(tManager->GetContext(), nullptr);

    EXPECT_EQ(DisplayManager::GetEnumeration("GL_REPEAT"), static_cast<unsigned>(GL_REPEAT));
    EXPECT_EQ(DisplayManager::GetEnumeration("GL_NEAREST_MIPMAP_LINEAR"),
              static_cast<unsigned>(GL_NEAREST_MIPMAP_LINEAR));
    EXPECT_EQ(DisplayManager::GetEnumeration(nullptr), 0u);
    {
        ktest::StderrCapture tCapture;
        // Names compare with case.
        EXPECT_EQ(DisplayManager::GetEnumeration("gl_repeat"), 0u);
        EXPECT_NE(tCapture.Stop().find("Error locating enumeration gl_repeat"), std::string::npos);
    }

    // An index outside the list gives the fallback record and switches nothing.
    const DisplayModePack tMissing = tManager->GetDisplayMode(tManager->GetTotalDisplayModes());
    EXPECT_EQ(tMissing.mWidth, 0);
    EXPECT_STREQ(tMissing.mLabel, "ERROR");
    EXPECT_STREQ(tManager->GetDisplayMode(-1).mLabel, "ERROR");
    // The active mode is the first of the window's size; a window of no listed size
    // has none of its own.
    int tExpected = DisplayManager::cxWindowOwnMode;
    for (int i = tManager->GetTotalDisplayModes() - 1; i >= 0; i--) {
        if (tManager->GetDisplayMode(i).mWidth == 800 && tManager->GetDisplayMode(i).mHeight == 600) tExpected = i;
    }
    int tActive = -1;
    tManager->GetActiveDisplayMode(tActive);
    EXPECT_EQ(tActive, tExpected);
    tManager->SwitchDisplayModes(-1);
    tManager->SwitchDisplayModes(tActive);
    EXPECT_EQ(rGlobal->gWindowWidth, 800);

    // Mouse lock: nothing counts grabs yet, so nothing is ever grabbed.
    tManager->LockMouse();
    EXPECT_TRUE(tManager->IsMouseLocked());
    EXPECT_FALSE(tManager->HasGrabbedMouse());
    tManager->UnlockMouse();
    EXPECT_FALSE(tManager->IsMouseLocked());

    delete tManager;
}

} // namespace
