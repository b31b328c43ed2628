// The sample sphere grid's screens as a player reads them, with the sample's own face:
// the level select names the key that starts a level (the "Activate" key; Enter is not
// it), and a stage shows no camera and runner readout unless the debug flag asks.
#include "core/base/DebugManager.h"
#include "core/lumps/BirchLumpManager.h"
#include "menus/MenuFixtures.h"
#include "menus/MenuTestFixture.h"
#include "minigames/spheregrid/VavuViduriLevel.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "support/DeletionQueueGuard.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using Level = VavuViduriLevel;

class SampleSphereGridScreen : public ktest::MenuTest
{
protected:
    void SetUp() override
    {
        ktest::MenuTest::SetUp();
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        if (!BirchFont::xFTLibrary) {
            ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
            mOwnsFreeType = true;
        }
        // The sample's face for the minigame, as its start-up fonts script makes it.
        BirchFont* tFont = new BirchFont();
        tFont->ConstructWith("Data/UIFont.ttf", 12, 0);
        ASSERT_TRUE(tFont->IsReady());
        mLibrary->RegisterFont("Sans 12", tFont, "None");
        mLibrary->RegisterFontAlias("Sans 12", "Blue Sphere Main");
        rFont = tFont;
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sVavuViduriPath', 'S', 'Data/VavuViduri')\n"
                        "LM_ExecuteScript('Data/Scripts/SphereGrid/LoadSphereArt.lua')\n"
                        "BSL_CreateAndStore()\n"
                        "BSL_SetProperty('Levels Total', 3)"));
        Tick();
    }
    void TearDown() override
    {
        mMaps->ReceiveLevel(nullptr);
        ktest::MenuTest::TearDown();
        if (mOwnsFreeType) {
            FT_Done_FreeType(BirchFont::xFTLibrary);
            BirchFont::xFTLibrary = nullptr;
        }
        mGLState.reset();
    }

    ktest::WorkingFolder mFolder{ ktest::SampleDataFolder() };
    ktest::DeletionQueueGuard mQueue;
    std::optional<ktest::GLStateScope> mGLState;
    BirchLumpManager mLumps;
    ktest::ValueGuard<BirchLumpManager*> mLumpsGuard{ Global::Shared()->gLumpManager, &mLumps };
    BirchFont* rFont = nullptr;
    bool mOwnsFreeType = false;
};

TEST_F(SampleSphereGridScreen, TheLevelSelectNamesTheKeyThatStartsALevel)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->IsReady());
    ASSERT_TRUE(rLevel->IsLevelSelectMode());

    // The hint stands at the top right, right-aligned at x 1331 at three times the face's
    // size: its lit pixels begin where "Z: Select" of that width begins.
    ktest::PieceReader tReader([]() { Level::Fetch()->Render(); });
    int tLeft = 1366, tRight = -1;
    for (int y = 30; y < 35 + 3 * 20; y++) {
        for (int x = 900; x < 1366; x++) {
            if (!tReader.Near(x, y, ktest::RGB{ 255, 255, 255 }, 60)) continue;
            tLeft = std::min(tLeft, x);
            tRight = std::max(tRight, x);
        }
    }
    ASSERT_GE(tRight, 0) << "no hint at the top right";
    const int tWidth = static_cast<int>(3.0f * rFont->GetTextWidth("Z: Select"));
    EXPECT_NEAR(tLeft, 1331 - tWidth, 8);
    EXPECT_LE(tRight, 1331);

    // As the hint says: Enter leaves the select as it is, Z starts the first level.
    Key(SDL_SCANCODE_RETURN);
    Tick();
    EXPECT_TRUE(rLevel->IsLevelSelectMode());
    Key(SDL_SCANCODE_Z);
    {
        ktest::StderrCapture tCapture;
        Tick();
    }
    EXPECT_FALSE(rLevel->IsLevelSelectMode());
}

// A stage's frame letterboxed into the test window, as the main loop draws it; the
// readout would stand in the canvas's top-left corner (window rows 56 to 75).
TEST_F(SampleSphereGridScreen, AStageShowsNoReadoutUnlessTheDebugFlagAsksForIt)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Key(SDL_SCANCODE_Z);
    {
        ktest::StderrCapture tCapture;
        Tick();
    }
    ASSERT_FALSE(rLevel->IsLevelSelectMode());

    ktest::DisplayStaticsGuard tStatics;
    Global* rGlobal = Global::Shared();
    rGlobal->gWindowWidth = ktest::cxCanvasSide;
    rGlobal->gWindowHeight = ktest::cxCanvasSide;
    rGlobal->gCanvasWidth = DisplayManager::cxCanvasW;
    rGlobal->gCanvasHeight = DisplayManager::cxCanvasH;
    DisplayManager::xUseHardLetterbox = true;
    DisplayManager::xHorizontalOffset = 0;
    DisplayManager::xVerticalOffset = 56;
    DisplayManager::xViewportW = ktest::cxCanvasSide;
    DisplayManager::xViewportH = 144;
    auto tWhiteInCorner = [rLevel]() {
        DisplayManager::StdOrtho();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        rLevel->Render();
        const ktest::Readback tFrame;
        DisplayManager::CleanOrtho();
        int tWhite = 0;
        for (int y = 56; y < 76; y++) {
            for (int x = 0; x < 80; x++) {
                const ktest::Pixel tPixel = tFrame.At(x, y);
                tWhite += (tPixel.r > 90 && tPixel.g > 90 && tPixel.b > 90) ? 1 : 0;
            }
        }
        return tWhite;
    };
    EXPECT_EQ(tWhiteInCorner(), 0);

    struct FlagScope
    {
        FlagScope() { DebugManager::RegisterDebugFlag("VavuViduri", true); }
        ~FlagScope() { DebugManager::SetDebugFlag("VavuViduri", false); }
    } tFlag;
    EXPECT_GT(tWhiteInCorner(), 0) << "the readout is still there for whoever tunes a stage";
}

} // namespace
