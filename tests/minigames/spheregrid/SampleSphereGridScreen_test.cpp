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
#include <algorithm>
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

// A player who has only the screen: a stage names its goal and the keys that turn and
// jump, and level 0 is won with taps of the two turning keys it names.
TEST_F(SampleSphereGridScreen, AStageNamesItsGoalAndKeysAndLevelZeroIsWonWithThem)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Key(SDL_SCANCODE_Z);
    {
        ktest::StderrCapture tCapture;
        Tick();
    }
    ASSERT_FALSE(rLevel->IsLevelSelectMode());

    char tKeys[160];
    Level::ComposeStageHint(tKeys, sizeof(tKeys));
    EXPECT_STREQ(tKeys, "Left / Right: turn at the next sphere    Space: jump");

    // The goal and the keys stand in white on a dark band under the globe: the frame
    // letterboxed into the test window, the band's canvas rows 707 to 768 in window rows
    // 188 to 200.
    {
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
        DisplayManager::StdOrtho();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        rLevel->Render();
        const ktest::Readback tFrame;
        DisplayManager::CleanOrtho();
        int tWhite = 0, tColoured = 0;
        for (int y = 190; y < 200; y++) {
            for (int x = 0; x < ktest::cxCanvasSide; x++) {
                const ktest::Pixel tPixel = tFrame.At(x, y);
                tWhite += (tPixel.r > 150 && tPixel.g > 150 && tPixel.b > 150) ? 1 : 0;
                const int tSpread = std::max({ tPixel.r, tPixel.g, tPixel.b }) - std::min({ tPixel.r, tPixel.g, tPixel.b });
                tColoured += tSpread > 90 ? 1 : 0;
            }
        }
        EXPECT_GT(tWhite, 40) << "no goal or key line under the globe";
        EXPECT_EQ(tColoured, 0) << "the globe's colours show behind the lines";
    }

    // The keys the line names, tapped as a player taps them (down for one tick, as a
    // quick key press arrives) somewhere between two spheres, never timed to a centre:
    // right below the top of the blue block and again after that turn, left below the
    // middle and again after that turn: a path over all nine.
    const char* rLeft = mControls->GetNameOfKeyPrimary("Left");
    const char* rRight = mControls->GetNameOfKeyPrimary("Right");
    ASSERT_TRUE(rLeft && rRight);
    const SDL_Scancode tLeft = SDL_GetScancodeFromName(rLeft);
    const SDL_Scancode tRight = SDL_GetScancodeFromName(rRight);
    ASSERT_NE(tLeft, SDL_SCANCODE_UNKNOWN);
    ASSERT_NE(tRight, SDL_SCANCODE_UNKNOWN);
    int tPhase = 0;
    ktest::StderrCapture tQuiet;
    for (int i = 0; i < 2000 && rLevel->GetEndState() == 0; i++) {
        const int tX = static_cast<int>(rLevel->GetPlayerX()), tY = static_cast<int>(rLevel->GetPlayerY());
        const bool tStill = rLevel->GetTurnState() == Level::cxTurnNone;
        const bool tMidCell = rLevel->GetProgress() > 30.0f && rLevel->GetProgress() < 70.0f;
        const int tFacing = rLevel->GetFacing();
        int tTap = SDL_SCANCODE_UNKNOWN;
        if (tPhase == 0 && tStill && tMidCell && tX == 2 && tY == 3) tTap = tRight;
        if (tPhase == 1 && tStill && tMidCell && tFacing == Level::cxFaceRight) tTap = tRight;
        if (tPhase == 2 && tStill && tMidCell && tFacing == Level::cxFaceDown && tX == 3 && tY == 3) tTap = tLeft;
        if (tPhase == 3 && tStill && tMidCell && tFacing == Level::cxFaceRight) tTap = tLeft;
        if (tTap != SDL_SCANCODE_UNKNOWN) {
            Key(tTap);
            tPhase++;
        }
        Tick();
    }
    EXPECT_EQ(tPhase, 4);
    EXPECT_NE(rLevel->GetEndState(), 0);
    EXPECT_FALSE(rLevel->IsStageLost()) << "the run ended on a red sphere";
    EXPECT_EQ(rLevel->GetBlueCount(), 0);
}

} // namespace
