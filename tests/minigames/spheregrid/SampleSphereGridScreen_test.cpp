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
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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
                        "BSL_SetProperty('Levels Total', 4)"));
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

    // Starts the sample's level n from the select with the keys a player uses, and runs
    // its first tick.
    void StartLevel(int pLevel)
    {
        for (int i = 0; i < pLevel; i++) {
            Key(SDL_SCANCODE_DOWN);
            Tick();
        }
        Key(SDL_SCANCODE_Z);
        ktest::StderrCapture tCapture;
        Tick();
    }

    // The whole frame of the stage, as the main loop draws it into a window of 256 x 144
    // (the canvas at about a fifth of its size) at the foot of the test window: canvas
    // row y lies on window row 112 + y x 144 / 768.
    static ktest::Readback WholeFrame(Level* rLevel)
    {
        ktest::DisplayStaticsGuard tStatics;
        Global* rGlobal = Global::Shared();
        rGlobal->gWindowWidth = ktest::cxCanvasSide;
        rGlobal->gWindowHeight = 144;
        rGlobal->gCanvasWidth = DisplayManager::cxCanvasW;
        rGlobal->gCanvasHeight = DisplayManager::cxCanvasH;
        DisplayManager::xUseHardLetterbox = true;
        DisplayManager::xHorizontalOffset = 0;
        DisplayManager::xVerticalOffset = 0;
        DisplayManager::xViewportW = ktest::cxCanvasSide;
        DisplayManager::xViewportH = 144;
        return Draw(rLevel);
    }

    // A 256 x 256 piece of the stage's canvas at full size, its top-left corner at
    // (x0, y0); the globe is drawn into one pixel of the window's corner, so the texts
    // over it read against black.
    static ktest::Readback CanvasPiece(Level* rLevel, int pX0, int pY0)
    {
        return CanvasPieceOf([rLevel]() { rLevel->Render(); }, pX0, pY0);
    }
    // The same piece of whatever a drawing puts on the canvas.
    template <typename Drawing> static ktest::Readback CanvasPieceOf(Drawing pDraw, int pX0, int pY0)
    {
        ktest::DisplayStaticsGuard tStatics;
        Global* rGlobal = Global::Shared();
        rGlobal->gWindowWidth = 1;
        rGlobal->gWindowHeight = 1;
        rGlobal->gCanvasWidth = DisplayManager::cxCanvasW;
        rGlobal->gCanvasHeight = DisplayManager::cxCanvasH;
        DisplayManager::xUseHardLetterbox = true;
        DisplayManager::xHorizontalOffset = -pX0;
        DisplayManager::xVerticalOffset = pY0 + ktest::cxCanvasSide - 1 - DisplayManager::cxCanvasH;
        DisplayManager::xViewportW = DisplayManager::cxCanvasW;
        DisplayManager::xViewportH = DisplayManager::cxCanvasH;
        DisplayManager::StdOrtho();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pDraw();
        ktest::Readback tFrame;
        DisplayManager::CleanOrtho();
        return tFrame;
    }

    static ktest::Readback Draw(Level* rLevel)
    {
        DisplayManager::StdOrtho();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        rLevel->Render();
        ktest::Readback tFrame;
        DisplayManager::CleanOrtho();
        return tFrame;
    }

    // The rows of a canvas strip (x from 0 to 1366, y from pTop to pBottom) that hold
    // a pixel passing the test, gathered into runs: one run per line of text.
    template <typename Test> static std::vector<std::pair<int, int>> InkRuns(Level* rLevel, int pTop, int pBottom, Test pIsInk)
    {
        std::vector<bool> tRows(static_cast<size_t>(pBottom - pTop), false);
        for (int tX0 = 0; tX0 < DisplayManager::cxCanvasW; tX0 += ktest::cxCanvasSide) {
            for (int tY0 = pTop; tY0 < pBottom; tY0 += ktest::cxCanvasSide) {
                const ktest::Readback tPiece = CanvasPiece(rLevel, tX0, tY0);
                for (int y = 0; y < ktest::cxCanvasSide && tY0 + y < pBottom; y++) {
                    for (int x = 0; x < ktest::cxCanvasSide && tX0 + x < DisplayManager::cxCanvasW; x++) {
                        if (pIsInk(tPiece.At(x, y))) tRows[static_cast<size_t>(tY0 + y - pTop)] = true;
                    }
                }
            }
        }
        std::vector<std::pair<int, int>> tRuns;
        for (int y = 0; y < pBottom - pTop; y++) {
            if (!tRows[static_cast<size_t>(y)]) continue;
            if (tRuns.empty() || tRuns.back().second != pTop + y - 1) tRuns.push_back({ pTop + y, pTop + y });
            else tRuns.back().second = pTop + y;
        }
        return tRuns;
    }
    static bool IsWhite(const ktest::Pixel& pAt) { return pAt.r > 150 && pAt.g > 150 && pAt.b > 150; }


    // Runs level 1 round its block as the band tells it, one tap of the turning key
    // between the sphere before each corner and the corner, until the run ends; the
    // corners turned at. The cell before each corner, and the way the runner faces there:
    // up the left column to the top-left corner, along the top to the top-right, down to
    // the bottom-right. The tap falls while the runner's progress past the sphere before
    // the corner lies between the two values given (0 at that sphere, 100 at the corner).
    size_t RunRoundTheBlock(Level* rLevel, float pTapFrom = 10.0f, float pTapTo = 40.0f)
    {
        const char* rRight = mControls->GetNameOfKeyPrimary("Right");
        const SDL_Scancode tRight = rRight ? SDL_GetScancodeFromName(rRight) : SDL_SCANCODE_UNKNOWN;
        if (tRight == SDL_SCANCODE_UNKNOWN) {
            ADD_FAILURE() << "no key is bound to Right";
            return 0;
        }
        const int cxLegs[3][3] = { { 2, 3, Level::cxFaceUp }, { 3, 2, Level::cxFaceRight }, { 4, 3, Level::cxFaceDown } };
        size_t tLeg = 0;
        ktest::StderrCapture tQuiet;
        for (int i = 0; i < 2000 && rLevel->GetEndState() == 0; i++) {
            if (tLeg < 3) {
                const int* rLeg = cxLegs[tLeg];
                const bool tThere = static_cast<int>(rLevel->GetPlayerX()) == rLeg[0] && static_cast<int>(rLevel->GetPlayerY()) == rLeg[1];
                if (tThere && rLevel->GetTurnState() == Level::cxTurnNone && rLevel->GetFacing() == rLeg[2] &&
                    rLevel->GetProgress() > pTapFrom && rLevel->GetProgress() < pTapTo) {
                    Key(tRight);
                    tLeg++;
                }
            }
            Tick();
        }
        return tLeg;
    }
    // Whether line n of the band under the globe (0 the goal, 2 the keys, 3 the end of a
    // run) shows the text as it reads drawn alone in the band's face and place.
    ::testing::AssertionResult BandLineReads(Level* rLevel, int pLine, const char* pText) const
    {
        const float tLine = static_cast<float>(rFont->GetLineHeight()) * Level::cxHintScale + 4.0f;
        const float tTextTop = DisplayManager::cxCanvasH - 4.0f * tLine - Level::cxHintMargin + pLine * tLine;
        return LineReads(rLevel, tTextTop, Level::cxHintScale, pText);
    }
    // Whether the line of text centred on the canvas from that top at that scale shows
    // the text as it reads drawn alone in the same face and place.
    ::testing::AssertionResult LineReads(Level* rLevel, float pTextTop, float pScale, const char* pText) const
    {
        const float tLine = static_cast<float>(rFont->GetLineHeight()) * pScale + 4.0f;
        const int tTop = static_cast<int>(pTextTop) - 2, tBottom = static_cast<int>(pTextTop + tLine);
        const auto tDrawn = InkRuns(rLevel, tTop, tBottom, [](const ktest::Pixel& p) { return IsWhite(p); });
        if (tDrawn.size() != 1u) return ::testing::AssertionFailure() << tDrawn.size() << " lines of ink where one belongs";
        int tMismatched = 0, tInk = 0;
        for (int tX0 = 0; tX0 < DisplayManager::cxCanvasW; tX0 += ktest::cxCanvasSide) {
            const ktest::Readback tBand = CanvasPiece(rLevel, tX0, tTop);
            BirchFont* rFace = rFont;
            const ktest::Readback tAlone = CanvasPieceOf(
                [rFace, pTextTop, pScale, pText]() {
                    rFace->DrawText(DisplayManager::cxCanvasW / 2.0f, pTextTop, cxFontCenterX, pScale, pText);
                },
                tX0, tTop);
            for (int y = 0; y < tBottom - tTop; y++)
                for (int x = 0; x < ktest::cxCanvasSide && tX0 + x < DisplayManager::cxCanvasW; x++) {
                    const bool tWanted = IsWhite(tAlone.At(x, y));
                    tInk += tWanted ? 1 : 0;
                    tMismatched += tWanted != IsWhite(tBand.At(x, y)) ? 1 : 0;
                }
        }
        if (tInk <= 200) return ::testing::AssertionFailure() << "the text alone drew only " << tInk << " pixels";
        if (tMismatched >= tInk / 20) return ::testing::AssertionFailure() << tMismatched << " of " << tInk << " pixels differ";
        return ::testing::AssertionSuccess();
    }
    // Ticks until the result has slid into place.
    void UntilResultRests(Level* rLevel)
    {
        ktest::StderrCapture tQuiet;
        for (int i = 0; i < 3000 && !(rLevel->GetEndState() == Level::cxEndResult && rLevel->GetEndTicks() >= 60); i++) Tick();
    }
    // From the level select, the block won by running round it, or the next level lost,
    // played until the result rests.
    void PlayToTheResult(bool pWin, Level*& rLevel)
    {
        rLevel = Level::Fetch();
        ASSERT_NE(rLevel, nullptr);
        ASSERT_TRUE(rLevel->IsLevelSelectMode());
        StartLevel(pWin ? 1 : 2);
        if (pWin) RunRoundTheBlock(rLevel);
        UntilResultRests(rLevel);
        ASSERT_EQ(rLevel->GetEndState(), Level::cxEndResult);
        ASSERT_EQ(rLevel->IsStageLost(), !pWin);
    }
    // The right end of the ink of a level row's state label, on the select.
    int LabelInkEnd(Level* rLevel, int pRow) const
    {
        const float tRowHeight = 15.0f + 3.0f * rFont->GetLineHeight();
        const int tTop = static_cast<int>(135.0f + pRow * tRowHeight);
        const ktest::Readback tPiece = CanvasPiece(rLevel, 330, tTop);
        int tEnd = -1;
        for (int y = 0; y < static_cast<int>(tRowHeight) - 4; y++)
            for (int x = 0; x < ktest::cxCanvasSide; x++)
                if (IsWhite(tPiece.At(x, y))) tEnd = std::max(tEnd, x);
        return tEnd;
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
    // The first of the key lines, above the next one a row height lower.
    ktest::PieceReader tReader([]() { Level::Fetch()->Render(); });
    int tLeft = 1366, tRight = -1;
    for (int y = 30; y < 35 + static_cast<int>(15.0f + 3.0f * rFont->GetLineHeight()) - 10; y++) {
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
// Down the right side of the list, one a row, every key that works there: the page keys
// only while there is another page.
TEST_F(SampleSphereGridScreen, TheLevelListNamesEveryKeyThatWorksThere)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    const float tRowHeight = 15.0f + 3.0f * rFont->GetLineHeight();
    const struct
    {
        int mLevels;
        const char* mLines[4];
    } cxCases[] = {
        { 4, { "Z: Select", "Up or Down: Move", nullptr, "Escape: Quit" } },
        { 25, { "Z: Select", "Up or Down: Move", "Left or Right: Page", "Escape: Quit" } },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLevels);
        ASSERT_TRUE(Run("BSL_SetProperty('Levels Total', " + std::to_string(rCase.mLevels) + ")"));
        ktest::PieceReader tReader([]() { Level::Fetch()->Render(); });
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            const int tTop = static_cast<int>(35.0f + i * tRowHeight);
            int tLeft = 1366, tRight = -1;
            for (int y = tTop; y < tTop + static_cast<int>(tRowHeight) - 10; y++) {
                for (int x = 700; x < 1366; x++) {
                    if (!tReader.Near(x, y, ktest::RGB{ 255, 255, 255 }, 60)) continue;
                    tLeft = std::min(tLeft, x);
                    tRight = std::max(tRight, x);
                }
            }
            if (!rCase.mLines[i]) {
                EXPECT_LT(tRight, 0) << "a key line where none belongs";
                continue;
            }
            ASSERT_GE(tRight, 0) << "no line for " << rCase.mLines[i];
            const int tWidth = static_cast<int>(3.0f * rFont->GetTextWidth(rCase.mLines[i]));
            EXPECT_NEAR(tLeft, 1331 - tWidth, 8) << rCase.mLines[i];
            EXPECT_LE(tRight, 1331);
        }
    }
}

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

// Level 0 teaches the goal: started with the key the select names, it is one straight
// lane of blue spheres ahead of the runner, which the run touches one by one until the
// last one wins, with no other key; the select then marks it complete.
TEST_F(SampleSphereGridScreen, LevelZeroIsALaneWonByTheKeysTheScreenShows)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->IsLevelSelectMode());
    const char* rSelect = mControls->GetNameOfKeyPrimary("Activate");
    ASSERT_NE(rSelect, nullptr);
    Key(SDL_GetScancodeFromName(rSelect));
    {
        ktest::StderrCapture tQuiet;
        Tick();
    }
    ASSERT_FALSE(rLevel->IsLevelSelectMode());
    EXPECT_TRUE(BandLineReads(rLevel, 0,
                              "Touch every blue sphere; it turns red. Run round a block of blue ones, turning the same way at each corner, to clear it."));

    const int tX = static_cast<int>(rLevel->GetPlayerX()), tY = static_cast<int>(rLevel->GetPlayerY());
    EXPECT_EQ(rLevel->GetFacing(), Level::cxFaceUp);
    int tAhead = 0;
    for (int x = 0; x < rLevel->GetGridW(); x++)
        for (int y = 0; y < rLevel->GetGridH(); y++) {
            if (rLevel->GetMapElement(x, y) != Level::cxCellBlue) continue;
            EXPECT_TRUE(x == tX && y < tY) << "a blue sphere off the lane at " << x << ", " << y;
            tAhead++;
        }
    EXPECT_GE(tAhead, 5);
    EXPECT_EQ(rLevel->GetBlueCount(), tAhead);

    UntilResultRests(rLevel);
    ASSERT_EQ(rLevel->GetEndState(), Level::cxEndResult);
    EXPECT_FALSE(rLevel->IsStageLost());
    EXPECT_EQ(rLevel->GetBlueCount(), 0);
    Key(SDL_GetScancodeFromName(rSelect));
    for (int i = 0; i < 3 && !rLevel->IsLevelSelectMode(); i++) Tick();
    ASSERT_TRUE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(rLevel->GetLevelState(0), 1);
}

// A run can be left: the band's keys line names the key, and that key brings the level
// list back at once, the level left incomplete, ready to start another.
TEST_F(SampleSphereGridScreen, TheKeyTheBandNamesLeavesARunForTheLevelList)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    StartLevel(1);
    ASSERT_FALSE(rLevel->IsLevelSelectMode());
    {
        ktest::StderrCapture tQuiet;
        for (int i = 0; i < 400; i++) Tick();
    }
    ASSERT_EQ(rLevel->GetEndState(), Level::cxEndPlaying);
    const char* rLeave = mControls->GetNameOfKeyPrimary("Escape");
    ASSERT_NE(rLeave, nullptr);
    char tKeys[160];
    Level::ComposeStageHint(tKeys, sizeof(tKeys));
    EXPECT_NE(strstr(tKeys, (std::string(rLeave) + ": back to the level list").c_str()), nullptr) << tKeys;
    EXPECT_TRUE(BandLineReads(rLevel, 2, tKeys));

    Key(SDL_GetScancodeFromName(rLeave));
    Tick();
    EXPECT_TRUE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(rLevel->GetLevelState(1), 0);
    StartLevel(2);
    EXPECT_FALSE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(rLevel->GetBlueCount(), 15);
}

// A player who has only the screen: a stage names its goal and the keys that turn, jump
// and leave, and level 1's block is won with taps of the two turning keys it names.
TEST_F(SampleSphereGridScreen, AStageNamesItsGoalAndKeysAndTheBlockIsWonWithThem)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    StartLevel(1);
    ASSERT_FALSE(rLevel->IsLevelSelectMode());

    char tKeys[160];
    Level::ComposeStageHint(tKeys, sizeof(tKeys));
    EXPECT_STREQ(tKeys, "Left or Right: tap between two spheres, you turn on the next one    Space: jump    Escape: back to the level list");

    // The goal and the keys stand in white on a dark band under the globe: the frame
    // letterboxed into the test window, the band's last two lines (the keys and the end
    // of a run, canvas rows from about 725 down) in window rows 192 to 200, under the
    // legend whose pictures are coloured on purpose.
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
        for (int y = 192; y < 200; y++) {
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

// Level 1 the way the band tells it: run round the block, one tap of the same turning key
// between the sphere before each corner and the corner sphere, and the ring the red trail
// closes clears the block, the one in the middle as well: the stage is won, whether the
// tap comes just after the sphere before, midway or just before the corner.
TEST_F(SampleSphereGridScreen, TheBlockLevelIsWonByRunningRoundItAsTheBandSays)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    char tKeys[160];
    Level::ComposeStageHint(tKeys, sizeof(tKeys));
    ASSERT_NE(strstr(tKeys, "tap between two spheres, you turn on the next one"), nullptr) << tKeys;
    const float cxTapWindows[3][2] = { { 0.0f, 15.0f }, { 42.0f, 58.0f }, { 85.0f, 100.0f } };
    const char* rActivate = mControls->GetNameOfKeyPrimary("Activate");
    ASSERT_NE(rActivate, nullptr);
    for (const auto& rWindow : cxTapWindows) {
        SCOPED_TRACE("taps at progress " + std::to_string(rWindow[0]) + " to " + std::to_string(rWindow[1]));
        ASSERT_TRUE(rLevel->IsLevelSelectMode());
        StartLevel(1);
        ASSERT_FALSE(rLevel->IsLevelSelectMode());
        EXPECT_EQ(RunRoundTheBlock(rLevel, rWindow[0], rWindow[1]), 3u) << "a corner was not reached";
        EXPECT_NE(rLevel->GetEndState(), 0);
        EXPECT_FALSE(rLevel->IsStageLost()) << "the run ended on a red sphere";
        EXPECT_EQ(rLevel->GetBlueCount(), 0);
        // Back to the list, as the result says.
        UntilResultRests(rLevel);
        Key(SDL_GetScancodeFromName(rActivate));
        for (int i = 0; i < 3 && !rLevel->IsLevelSelectMode(); i++) Tick();
    }
}

// Before a run starts, the countdown stands in the sky over the globe, clear of the far
// spheres on the horizon: the frame with it and the same frame a tick after the start
// differ only in its letters, and round them the canvas behind is as black as the sky.
TEST_F(SampleSphereGridScreen, TheCountdownStandsClearOfTheSpheresAhead)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    StartLevel(1);
    ASSERT_FALSE(rLevel->IsLevelSelectMode());
    const int tCountdown = rLevel->GetStartCountdown();
    ASSERT_GT(tCountdown, 0);
    // The top half of the canvas, where the sky and the far spheres are, with the
    // countdown and without it; nothing else of the frame depends on it.
    constexpr int cxTop = 0, cxBottom = 512;
    std::vector<ktest::Readback> tWith, tWithout;
    for (int tY0 = cxTop; tY0 < cxBottom; tY0 += ktest::cxCanvasSide)
        for (int tX0 = 0; tX0 < DisplayManager::cxCanvasW; tX0 += ktest::cxCanvasSide) tWith.push_back(CanvasPiece(rLevel, tX0, tY0));
    rLevel->SetStartCountdown(0);
    for (int tY0 = cxTop; tY0 < cxBottom; tY0 += ktest::cxCanvasSide)
        for (int tX0 = 0; tX0 < DisplayManager::cxCanvasW; tX0 += ktest::cxCanvasSide) tWithout.push_back(CanvasPiece(rLevel, tX0, tY0));
    rLevel->SetStartCountdown(tCountdown);
    const int tAcross = (DisplayManager::cxCanvasW + ktest::cxCanvasSide - 1) / ktest::cxCanvasSide;
    auto tAt = [&](const std::vector<ktest::Readback>& pPieces, int pX, int pY) {
        const int tPiece = (pY - cxTop) / ktest::cxCanvasSide * tAcross + pX / ktest::cxCanvasSide;
        return pPieces[static_cast<size_t>(tPiece)].At(pX % ktest::cxCanvasSide, (pY - cxTop) % ktest::cxCanvasSide);
    };
    // The countdown's letters: white where the frame without it is not.
    int tLft = DisplayManager::cxCanvasW, tRgt = -1, tTopInk = cxBottom, tBotInk = -1, tInk = 0;
    for (int y = cxTop; y < cxBottom; y++)
        for (int x = 0; x < DisplayManager::cxCanvasW; x++) {
            if (!IsWhite(tAt(tWith, x, y)) || IsWhite(tAt(tWithout, x, y))) continue;
            tInk++;
            tLft = std::min(tLft, x);
            tRgt = std::max(tRgt, x);
            tTopInk = std::min(tTopInk, y);
            tBotInk = std::max(tBotInk, y);
        }
    ASSERT_GT(tInk, 300) << "no countdown drawn in the top half of the canvas";
    EXPECT_GT(tRgt - tLft, 3 * (tBotInk - tTopInk)) << "the countdown's ink is not one line";
    // Behind the letters and a margin round them, without the countdown: the sky only.
    int tBehind = 0;
    for (int y = std::max(cxTop, tTopInk - 8); y <= std::min(cxBottom - 1, tBotInk + 8); y++)
        for (int x = std::max(0, tLft - 8); x <= std::min(DisplayManager::cxCanvasW - 1, tRgt + 8); x++) {
            const ktest::Pixel tGot = tAt(tWithout, x, y);
            tBehind += tGot.r + tGot.g + tGot.b > 60 ? 1 : 0;
        }
    EXPECT_EQ(tBehind, 0) << "spheres or the globe lie behind the countdown";
}

// The runner is drawn on the cell it stands on: in level 1, just after it has touched the
// first blue sphere of the block, it stands on that sphere, now red, one column left of
// the two blue spheres of its row.
TEST_F(SampleSphereGridScreen, TheRunnerIsDrawnOnTheCellItStandsOn)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    StartLevel(1);
    ASSERT_FALSE(rLevel->IsLevelSelectMode());
    {
        ktest::StderrCapture tQuiet;
        for (int i = 0; i < 1000 && rLevel->GetBlueCount() == 9; i++) Tick();
    }
    ASSERT_EQ(rLevel->GetBlueCount(), 8);
    ASSERT_EQ(rLevel->GetPlayerX(), 2.0f);
    ASSERT_EQ(rLevel->GetMapElement(3, static_cast<int>(rLevel->GetPlayerY())), Level::cxCellBlue);
    ASSERT_EQ(rLevel->GetMapElement(4, static_cast<int>(rLevel->GetPlayerY())), Level::cxCellBlue);

    const ktest::Readback tFrame = WholeFrame(rLevel);
    // The moss golem's green, and the blue spheres (the floor's violet has next to no green);
    // above the band under the globe (canvas rows from 600 on), whose legend has a blue
    // sphere of its own.
    auto tIsRunner = [](const ktest::Pixel& p) { return p.g > p.r + 15 && p.g > p.b + 15; };
    auto tIsBlue = [](const ktest::Pixel& p) { return p.b > 150 && p.g > 50 && p.r < 100; };
    const int tBandRow = 112 + 600 * 144 / 768;
    auto tIsRed = [](const ktest::Pixel& p) { return p.r > 150 && p.g < 80 && p.b < 80; };
    double tRunnerX = 0.0, tRedX = 0.0, tRedY = 0.0;
    int tRunners = 0, tReds = 0;
    for (int y = 112; y < tBandRow; y++)
        for (int x = 0; x < ktest::cxCanvasSide; x++) {
            const ktest::Pixel tAt = tFrame.At(x, y);
            if (tIsRunner(tAt)) {
                tRunnerX += x;
                tRunners++;
            }
            if (tIsRed(tAt)) {
                tRedX += x;
                tRedY += y;
                tReds++;
            }
        }
    ASSERT_GT(tRunners, 10) << "no runner drawn";
    ASSERT_GT(tReds, 4) << "no red sphere where the runner touched the blue one";
    tRunnerX /= tRunners;
    tRedX /= tReds;
    // The blue spheres level with the red one, gathered into one cluster per sphere.
    const int tRow = static_cast<int>(tRedY / tReds);
    std::vector<bool> tColumns(ktest::cxCanvasSide, false);
    // The runner, drawn over the red sphere, hides its lower half.
    for (int y = tRow - 1; y <= tRow + 6; y++)
        for (int x = 0; x < ktest::cxCanvasSide; x++)
            if (tIsBlue(tFrame.At(x, y))) tColumns[static_cast<size_t>(x)] = true;
    // Right of the red one only (the block wraps round into the far left of the view);
    // gaps of a few pixels inside a sphere's shading are bridged.
    std::vector<double> tSpheres;
    for (int x = static_cast<int>(tRedX) + 1; x < ktest::cxCanvasSide; x++) {
        if (!tColumns[static_cast<size_t>(x)]) continue;
        int tEnd = x;
        for (int tNext = x + 1; tNext < ktest::cxCanvasSide && tNext <= tEnd + 3; tNext++)
            if (tColumns[static_cast<size_t>(tNext)]) tEnd = tNext;
        tSpheres.push_back((x + tEnd) / 2.0);
        x = tEnd;
    }
    ASSERT_GE(tSpheres.size(), 2u) << "the two blue spheres right of the red one";
    const double tColumn = tSpheres[1] - tSpheres[0];
    ASSERT_GT(tColumn, 10.0);
    ASSERT_NEAR(tRedX, tSpheres[0] - tColumn, tColumn / 4.0) << "the red sphere is not where the test looks for it";
    EXPECT_NEAR(tRunnerX, tRedX, tColumn / 6.0) << "the runner is drawn beside the cell it stands on";
}

// How far the goal is: the count of blue spheres left stands at the top of the screen and
// changes when one is touched.
TEST_F(SampleSphereGridScreen, TheBlueSpheresLeftAreCountedAtTheTop)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    StartLevel(1);
    ASSERT_EQ(rLevel->GetBlueCount(), 9);
    auto tTopCentre = [rLevel]() {
        // The right half of the line, where the number stands.
        const ktest::Readback tPiece = CanvasPiece(rLevel, 640, 0);
        std::vector<bool> tInk;
        for (int y = 0; y < 60; y++)
            for (int x = 0; x < ktest::cxCanvasSide; x++) tInk.push_back(IsWhite(tPiece.At(x, y)));
        return tInk;
    };
    const std::vector<bool> tNine = tTopCentre();
    EXPECT_GT(std::count(tNine.begin(), tNine.end(), true), 40) << "nothing at the top says how many are left";

    ktest::StderrCapture tQuiet;
    for (int i = 0; i < 1000 && rLevel->GetBlueCount() == 9; i++) Tick();
    ASSERT_EQ(rLevel->GetBlueCount(), 8);
    ASSERT_EQ(rLevel->GetEndState(), 0);
    EXPECT_NE(tTopCentre(), tNine) << "the count did not change when a blue sphere was touched";
}

// The count at the top is the count of blue spheres on the globe: at the start of every
// sample level each blue sphere shows in one place only, with no copy of it brought round
// the globe by the grid's wrapping. Taking one sphere away changes a single small patch.
TEST_F(SampleSphereGridScreen, EveryBlueSphereOfALevelShowsOnceOnTheGlobe)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    // Window rows of the globe between the count at the top and the band under it.
    const int tTop = 112 + 80 * 144 / 768, tBottom = 112 + 600 * 144 / 768;
    for (int tNumber = 0; tNumber < 4; tNumber++) {
        SCOPED_TRACE(tNumber);
        StartLevel(tNumber);
        ASSERT_FALSE(rLevel->IsLevelSelectMode());
        // Every frame compared shows the same moment of the countdown, and so the same text.
        auto tTickAtCountdown = [this, rLevel]() {
            rLevel->SetStartCountdown(200);
            Tick();
        };
        tTickAtCountdown();
        const ktest::Readback tAll = WholeFrame(rLevel);
        int tShown = 0;
        for (int x = 0; x < rLevel->GetGridW(); x++)
            for (int y = 0; y < rLevel->GetGridH(); y++) {
                if (rLevel->GetMapElement(x, y) != Level::cxCellBlue) continue;
                rLevel->SetMapElement(x, y, Level::cxCellEmpty);
                tTickAtCountdown();
                const ktest::Readback tWithout = WholeFrame(rLevel);
                rLevel->SetMapElement(x, y, Level::cxCellBlue);
                tTickAtCountdown();
                int tLeft = 256, tRight = -1, tHigh = 256, tLow = -1;
                for (int wy = tTop; wy < tBottom; wy++)
                    for (int wx = 0; wx < ktest::cxCanvasSide; wx++) {
                        const ktest::Pixel a = tAll.At(wx, wy), b = tWithout.At(wx, wy);
                        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) continue;
                        tLeft = std::min(tLeft, wx), tRight = std::max(tRight, wx);
                        tHigh = std::min(tHigh, wy), tLow = std::max(tLow, wy);
                    }
                if (tRight < 0) continue;
                tShown++;
                // A sphere is a few window pixels across; a second copy stands cells away.
                EXPECT_LT(tRight - tLeft, 16) << "the sphere at (" << x << ", " << y << ") shows in more than one place";
                EXPECT_LT(tLow - tHigh, 16) << "the sphere at (" << x << ", " << y << ") shows in more than one place";
            }
        EXPECT_GT(tShown, 0) << "no blue sphere of the level shows at its start";
        Key(SDL_SCANCODE_ESCAPE);
        Tick();
        ASSERT_TRUE(rLevel->IsLevelSelectMode());
    }
}

// Under the globe, on level 3 (which has all four kinds): the goal, a legend that shows
// every kind of sphere by its own picture, the keys, and what ends a run: four lines, the
// legend holding blue, red, yellow and the white bumper.
TEST_F(SampleSphereGridScreen, TheBandShowsWhatEverySphereDoesAndWhatEndsARun)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    StartLevel(3);
    ASSERT_FALSE(rLevel->IsLevelSelectMode());
    const int tTop = 600;
    const auto tLines = InkRuns(rLevel, tTop, DisplayManager::cxCanvasH, [](const ktest::Pixel& p) { return IsWhite(p); });
    EXPECT_EQ(tLines.size(), 4u) << "the goal, the spheres, the keys and the end of a run";

    struct Kind
    {
        const char* mName;
        bool (*mIs)(const ktest::Pixel&);
    };
    const Kind cxKinds[] = {
        { "blue", [](const ktest::Pixel& p) { return p.b > 200 && p.r < 80 && p.g > 60 && p.g < 130; } },
        { "red", [](const ktest::Pixel& p) { return p.r > 180 && p.g < 70 && p.b < 70; } },
        { "yellow", [](const ktest::Pixel& p) { return p.r > 200 && p.g > 170 && p.b < 80; } },
        { "white bumper", [](const ktest::Pixel& p) { return p.r > 180 && p.r < 245 && p.b > p.r + 3; } },
    };
    for (const Kind& rKind : cxKinds) {
        const auto tRuns = InkRuns(rLevel, tTop, DisplayManager::cxCanvasH, rKind.mIs);
        ASSERT_FALSE(tRuns.empty()) << "no " << rKind.mName << " sphere in the legend";
        ASSERT_GE(tLines.size(), 2u);
        // Beside the second line's words.
        EXPECT_GE(tRuns.front().first, tLines[1].first - 3) << rKind.mName;
        EXPECT_LE(tRuns.back().second, tLines[1].second + 3) << rKind.mName;
    }
}

// The result says why a run ended: level 1 run straight on comes back round onto its own
// red trail, level 2 runs into the red spheres at the end of its lane; under "Defeat..."
// stands a line of its own before the line that says how to go on.
TEST_F(SampleSphereGridScreen, TheResultSaysWhyTheRunEnded)
{
    for (int tNumber : { 1, 2 }) {
        SCOPED_TRACE(tNumber);
        Level* rLevel = Level::Fetch();
        ASSERT_NE(rLevel, nullptr);
        ASSERT_TRUE(rLevel->IsLevelSelectMode());
        StartLevel(tNumber);
        ASSERT_FALSE(rLevel->IsLevelSelectMode());
        {
            ktest::StderrCapture tQuiet;
            for (int i = 0; i < 3000 && !(rLevel->GetEndState() == Level::cxEndResult && rLevel->GetEndTicks() >= 60); i++) Tick();
        }
        ASSERT_EQ(rLevel->GetEndState(), Level::cxEndResult);
        EXPECT_TRUE(rLevel->IsStageLost());
        const auto tLines = InkRuns(rLevel, 200, 560, [](const ktest::Pixel& p) { return IsWhite(p); });
        EXPECT_EQ(tLines.size(), 3u) << "the result, why, and how to go on";
        // Back to the select for the next level.
        Key(SDL_SCANCODE_Z);
        Tick();
        Tick();
        Tick();
    }
}

// Once the result rests, the line under it says, as a whole sentence, how to go on.
TEST_F(SampleSphereGridScreen, TheResultSaysHowToGoOnInAWholeSentence)
{
    Level* rLevel = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayToTheResult(false, rLevel));
    // The result's title at scale 5 from row 256, the reason at 2.5 under it, the line
    // at 2 under that.
    const float tLineH = rFont->GetLineHeight();
    const float tHintTop = 256.0f + 5.0f * tLineH + 8.0f + 2.5f * tLineH + 16.0f;
    EXPECT_TRUE(LineReads(rLevel, tHintTop, 2.0f, "Press any key to return to the level list."));
}

// A run turned off level 1's block onto an empty lane wraps round the globe for ever: the
// band's last line says to turn back toward the spheres, and doing
// so with the turning key it names, then running round the block, wins the level.
TEST_F(SampleSphereGridScreen, AnEmptyLaneIsLeftByTurningBackAsTheBandSays)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    StartLevel(1);
    ASSERT_FALSE(rLevel->IsLevelSelectMode());

    // The band's last line against the same words drawn alone in the band's face and place.
    EXPECT_TRUE(BandLineReads(rLevel, 3,
                              "Victory when no blue sphere is left, defeat on a red one. On an empty lane, turn back toward the spheres."))
        << "the band does not say how to leave an empty lane";

    const char* rLeft = mControls->GetNameOfKeyPrimary("Left");
    const char* rRight = mControls->GetNameOfKeyPrimary("Right");
    ASSERT_TRUE(rLeft && rRight);
    const SDL_Scancode tLeft = SDL_GetScancodeFromName(rLeft);
    const SDL_Scancode tRight = SDL_GetScancodeFromName(rRight);
    ktest::StderrCapture tQuiet;
    // Left on the way from the start to the block: the runner turns at the next centre,
    // below the block, onto an empty row.
    for (int i = 0; i < 1000 && !(rLevel->GetProgress() > 20.0f && rLevel->GetProgress() < 60.0f); i++) Tick();
    ASSERT_EQ(static_cast<int>(rLevel->GetPlayerY()), 6);
    Key(tLeft);
    Tick();
    int tOnLane = 0;
    for (int i = 0; i < 1500 && rLevel->GetEndState() == 0; i++) {
        if (rLevel->GetFacing() == Level::cxFaceLeft && rLevel->GetTurnState() == Level::cxTurnNone) tOnLane++;
        Tick();
    }
    ASSERT_EQ(rLevel->GetEndState(), 0) << "the empty lane ended the run";
    ASSERT_GT(tOnLane, 1000) << "the runner did not run the empty lane";
    const int tLaneY = static_cast<int>(rLevel->GetPlayerY());
    EXPECT_EQ(tLaneY, 5);
    EXPECT_EQ(rLevel->GetBlueCount(), 9);

    // Back toward the spheres: a right turn under the block's left column, then round it.
    struct Leg
    {
        int mX, mY, mFacing;
    };
    const Leg cxLegs[] = { { 3, tLaneY, Level::cxFaceLeft }, { 2, 3, Level::cxFaceUp }, { 3, 2, Level::cxFaceRight }, { 4, 3, Level::cxFaceDown } };
    size_t tLeg = 0;
    for (int i = 0; i < 3000 && rLevel->GetEndState() == 0; i++) {
        if (tLeg < 4) {
            const Leg& rLeg = cxLegs[tLeg];
            const bool tThere = static_cast<int>(rLevel->GetPlayerX()) == rLeg.mX && static_cast<int>(rLevel->GetPlayerY()) == rLeg.mY;
            if (tThere && rLevel->GetTurnState() == Level::cxTurnNone && rLevel->GetFacing() == rLeg.mFacing &&
                std::fabs(rLevel->GetProgress()) > 10.0f && std::fabs(rLevel->GetProgress()) < 40.0f) {
                Key(tRight);
                tLeg++;
            }
        }
        Tick();
    }
    EXPECT_EQ(tLeg, 4u) << "a turn was not reached";
    EXPECT_NE(rLevel->GetEndState(), 0);
    EXPECT_FALSE(rLevel->IsStageLost()) << "the run ended on a red sphere";
    EXPECT_EQ(rLevel->GetBlueCount(), 0);
}

// A won level is marked complete on the select the stage returns to, and stays so after
// another level is lost; a lost level stays incomplete. The select reads "Complete" there,
// shorter than the "Incomplete" of the row below.
TEST_F(SampleSphereGridScreen, AWonLevelIsMarkedCompleteOnTheSelect)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(rFont, nullptr);
    const int tIncompleteEnd = LabelInkEnd(rLevel, 1);
    ASSERT_GT(tIncompleteEnd, 0);
    EXPECT_EQ(LabelInkEnd(rLevel, 2), tIncompleteEnd);

    StartLevel(1);
    RunRoundTheBlock(rLevel);
    ASSERT_NE(rLevel->GetEndState(), 0);
    ASSERT_FALSE(rLevel->IsStageLost());
    UntilResultRests(rLevel);
    Key(SDL_SCANCODE_Z);
    for (int i = 0; i < 3 && !rLevel->IsLevelSelectMode(); i++) Tick();
    ASSERT_TRUE(rLevel->IsLevelSelectMode());
    const int tInWidth = static_cast<int>(3.0f * (rFont->GetTextWidth("Incomplete") - rFont->GetTextWidth("Complete")));
    EXPECT_EQ(rLevel->GetLevelState(1), 1);
    EXPECT_NEAR(LabelInkEnd(rLevel, 1), tIncompleteEnd - tInWidth, 6) << "level 1 does not read Complete";

    // Level 2 run straight on is lost: it stays incomplete, level 1 stays complete.
    StartLevel(2);
    UntilResultRests(rLevel);
    ASSERT_TRUE(rLevel->IsStageLost());
    Key(SDL_SCANCODE_Z);
    for (int i = 0; i < 3 && !rLevel->IsLevelSelectMode(); i++) Tick();
    ASSERT_TRUE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(rLevel->GetLevelState(2), 0);
    EXPECT_EQ(LabelInkEnd(rLevel, 2), tIncompleteEnd);
    EXPECT_NEAR(LabelInkEnd(rLevel, 1), tIncompleteEnd - tInWidth, 6);
}

// "Victory! Well done!" and "Defeat..." stand on a dark backing, not straight on the
// globe's orange and purple floor: round the middle of the result line no bright orange or
// violet pixel of the floor is left.
TEST_F(SampleSphereGridScreen, TheResultStandsOnADarkBacking)
{
    for (const bool tWin : { true, false }) {
        SCOPED_TRACE(tWin ? "won" : "lost");
        Level* rLevel = nullptr;
        ASSERT_NO_FATAL_FAILURE(PlayToTheResult(tWin, rLevel));
        // The result's line, at scale 5 from canvas row 256, across the middle 300 columns
        // of the canvas, in the whole frame with the globe drawn: canvas (x, y) lies on
        // window pixel (x x 256 / 1366, 112 + y x 144 / 768).
        const float tLineH = 5.0f * rFont->GetLineHeight();
        const ktest::Readback tFrame = WholeFrame(rLevel);
        int tColoured = 0, tTinted = 0, tChecked = 0;
        for (int y = 112 + (256 + 4) * 144 / 768; y < 112 + static_cast<int>((256.0f + tLineH - 4.0f) * 144.0f / 768.0f); y++)
            for (int x = (683 - 150) * 256 / 1366; x < (683 + 150) * 256 / 1366; x++) {
                const ktest::Pixel tAt = tFrame.At(x, y);
                const int tSpread = std::max({ tAt.r, tAt.g, tAt.b }) - std::min({ tAt.r, tAt.g, tAt.b });
                tChecked++;
                // The floor's orange and violet; on the backing they are darkened to near black.
                if (tSpread > 60 && std::max({ tAt.r, tAt.g, tAt.b }) > 120) tColoured++;
                // White letters on black hold no colour: any tint is the globe showing through.
                if (tSpread > 8) tTinted++;
            }
        ASSERT_GT(tChecked, 200);
        EXPECT_EQ(tColoured, 0) << "the floor shows bright round the result";
        EXPECT_EQ(tTinted, 0) << "the globe's squares show through the backing";
        Key(SDL_SCANCODE_Z);
        for (int i = 0; i < 3 && !rLevel->IsLevelSelectMode(); i++) Tick();
    }
}

// The result's title stands inside its backing, and the backing shows where it ends even
// over the black sky above the globe: drawn over black, a framing line runs across the
// canvas's middle above the title's ink and another below it.
TEST_F(SampleSphereGridScreen, TheResultTitleStandsInsideItsBacking)
{
    for (const bool tWin : { true, false }) {
        SCOPED_TRACE(tWin ? "won" : "lost");
        Level* rLevel = nullptr;
        ASSERT_NO_FATAL_FAILURE(PlayToTheResult(tWin, rLevel));
        // The middle 256 columns from row 200 down: the title's middle letters and the
        // backing round them; the globe lies in one pixel of the corner, so the sky is black.
        const int cxTop = 200;
        const ktest::Readback tPiece = CanvasPiece(rLevel, DisplayManager::cxCanvasW / 2 - ktest::cxCanvasSide / 2, cxTop);
        std::vector<int> tFrameRows;
        int tInkTop = -1, tInkBottom = -1;
        for (int y = 0; y < ktest::cxCanvasSide; y++) {
            int tLit = 0;
            bool tInk = false;
            for (int x = 0; x < ktest::cxCanvasSide; x++) {
                const ktest::Pixel tAt = tPiece.At(x, y);
                const int tMax = std::max({ tAt.r, tAt.g, tAt.b });
                tLit += tMax >= 60 ? 1 : 0;
                tInk |= IsWhite(tAt);
            }
            if (tLit >= 240) tFrameRows.push_back(y);
            // The title is the first run of ink rows; the reason follows after a gap.
            else if (tInk && (tInkTop < 0 || tInkBottom == y - 1)) {
                if (tInkTop < 0) tInkTop = y;
                tInkBottom = y;
            }
        }
        ASSERT_GE(tInkTop, 0) << "no title";
        EXPECT_GT(tInkBottom - tInkTop, 20) << "the title drawn at its large size";
        ASSERT_FALSE(tFrameRows.empty()) << "no line shows where the backing ends";
        EXPECT_LT(tFrameRows.front(), tInkTop) << "the title's top row " << cxTop + tInkTop << " stands above the backing's edge at "
                                               << cxTop + tFrameRows.front();
        EXPECT_GT(tFrameRows.back(), tInkBottom) << "no edge below the title";
        Key(SDL_SCANCODE_Z);
        for (int i = 0; i < 3 && !rLevel->IsLevelSelectMode(); i++) Tick();
    }
}

// The words of every key line down the right of the list stand evenly apart as the
// screen draws them: no gap between two words is much wider than the others.
TEST_F(SampleSphereGridScreen, TheLevelListsKeyLinesSpaceTheirWordsEvenly)
{
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(Run("BSL_SetProperty('Levels Total', 25)"));
    const float tRowHeight = 15.0f + 3.0f * rFont->GetLineHeight();
    // Between letters of a word the face leaves at most a few pixels, three times over;
    // a blank leaves more than this.
    const int cxWordGap = 12;
    ktest::PieceReader tReader([]() { Level::Fetch()->Render(); });
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const int tTop = static_cast<int>(35.0f + i * tRowHeight);
        std::vector<int> tGaps;
        int tRun = 0;
        bool tInked = false;
        for (int x = 700; x < 1366; x++) {
            bool tInk = false;
            for (int y = tTop; y < tTop + static_cast<int>(tRowHeight) - 10 && !tInk; y++)
                tInk = tReader.At(x, y).r > 100;
            if (!tInk) {
                tRun++;
                continue;
            }
            if (tInked && tRun >= cxWordGap) tGaps.push_back(tRun);
            tInked = true;
            tRun = 0;
        }
        if (tGaps.empty()) continue;
        const auto tRange = std::minmax_element(tGaps.begin(), tGaps.end());
        std::string tSeen;
        for (int tGap : tGaps) tSeen += std::to_string(tGap) + " ";
        EXPECT_LE(*tRange.second - *tRange.first, 6) << "gaps between words: " << tSeen;
    }
}

} // namespace
