// The first-person halls' interface as a player reads it: the radar shows the player's
// symbol in every hall whichever way the view faces, each hall on a square of its own;
// the system, skip-turn and console buttons carry icons; the console's button answers
// anywhere on its drawn face, out and back; and examining someone dims the whole window.
#include "boot/Startup.h"
#include "core/data/DataLibrary.h"
#include "firstperson/SampleFirstPersonFixture.h"
#include "firstperson/render/WorldFrame.h"
#include "menus/MenuFixtures.h"
#include "menus/context/ContextMenu.h"
#include "present/images/BirchBitmap.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SampleFirstPersonInterface : public ktest::SampleFirstPersonTest
{
protected:
    VisualLevel* BuildHalls()
    {
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Scripts/FirstPerson/Build.lua");
        VisualLevel* rLevel = VisualLevel::Fetch();
        if (rLevel) Tick(rLevel);
        return rLevel;
    }
    Actor* Player() const { return static_cast<Actor*>(mEntities->GetLastPlayerEntity()); }
    // The radar pane drawn onto the test canvas at (0, 0).
    static ktest::Readback RadarPixels(VisualLevel* pLevel)
    {
        const TwoDimensionReal& rPane = pLevel->GetLowerRightPane();
        ktest::CanvasScope tCanvas;
        glClear(GL_STENCIL_BUFFER_BIT);
        glTranslatef(-rPane.mLft, -rPane.mTop, 0.0f);
        pLevel->RenderWorld();
        glTranslatef(rPane.mLft, rPane.mTop, 0.0f);
        return ktest::Readback();
    }
    static int CountColour(const ktest::Readback& pPixels, int pR, int pG, int pB)
    {
        int tCount = 0;
        for (int y = 0; y < 250; y++) {
            for (int x = 0; x < 250; x++) {
                const ktest::Pixel tAt = pPixels.At(x, y);
                if (abs(tAt.r - pR) <= 24 && abs(tAt.g - pG) <= 24 && abs(tAt.b - pB) <= 24) tCount++;
            }
        }
        return tCount;
    }
    // Runs of bright rows (squares and what stands on them) down one column of the radar,
    // each at least a few pixels long; the dark card between squares ends a run.
    static int SquaresDownColumn(const ktest::Readback& pPixels, int pX)
    {
        int tRuns = 0, tLength = 0;
        for (int y = 4; y < 247; y++) {
            const ktest::Pixel tAt = pPixels.At(pX, y);
            if (tAt.r + tAt.g + tAt.b > 240) {
                tLength++;
                continue;
            }
            if (tLength >= 5) tRuns++;
            tLength = 0;
        }
        return tRuns + (tLength >= 5 ? 1 : 0);
    }
    // Icon pixels (near white) and panel pixels (dark) of a 32 x 32 button drawn at (0, 0).
    static void IconShares(const ktest::Readback& pPixels, int& sLight, int& sDark)
    {
        sLight = sDark = 0;
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                const ktest::Pixel tAt = pPixels.At(x, y);
                if (tAt.r > 200 && tAt.g > 200 && tAt.b > 200) sLight++;
                else if (tAt.r < 90 && tAt.g < 90 && tAt.b < 90) sDark++;
            }
        }
    }

    ktest::ValueGuard<std::set<std::string>> mReported{MirefellRoom::xMissingSymbolsReported, {}};
};

TEST_F(SampleFirstPersonInterface, TheRadarShowsThePlayerInEveryHallFacingEitherWay)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(Player(), nullptr);
    Actor::xAreControlsEnabled = true;

    const char* const cxHalls[] = { "West Hall", "Raised Hall", "Sky Court" };
    for (int tHall = 0; tHall < 3; tHall++) {
        ASSERT_STREQ(Player()->GetRoom()->GetName(), cxHalls[tHall]);
        // East, along the row of halls, then west after two quarter turns, then east again.
        for (int tFacing = 0; tFacing < 2; tFacing++) {
            SCOPED_TRACE(std::string(cxHalls[tHall]) + (tFacing == 0 ? ", facing east" : ", facing west"));
            const ktest::Readback tPixels = RadarPixels(rLevel);
            EXPECT_GE(CountColour(tPixels, 89, 191, 255), 40) << "the player's symbol in the player's blue";
            if (tHall == 0) EXPECT_GE(CountColour(tPixels, 178, 102, 242), 40) << "the hermit's symbol beside it";
            // The halls lie in a line ahead and behind: a column just beside the radar's
            // centre (clear of the connection lines) crosses each hall's square apart.
            EXPECT_EQ(SquaresDownColumn(tPixels, 125 + 8), 3);
            for (int i = 0; i < 2; i++) {
                PressAndTick(rLevel, tFacing == 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT, -2);
                WalkUntilStill(rLevel);
            }
        }
        if (tHall == 2) break;
        PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(rLevel);
        Tick(rLevel);
    }
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

TEST_F(SampleFirstPersonInterface, TheSystemSkipTurnAndConsoleButtonsCarryIcons)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);
    // The images the view draws for the four faces, each drawn as it is on screen.
    for (const char* rPath : { "Root/Images/GUI/3DUI/SystemMenuBtn", "Root/Images/GUI/3DUI/SkipTurnBtn",
                               "Root/Images/GUI/General/HideConsole", "Root/Images/GUI/General/ShowConsole" }) {
        SCOPED_TRACE(rPath);
        BirchBitmap* rImage = mLibrary->GetBitmap(rPath);
        ASSERT_NE(rImage, nullptr);
        EXPECT_EQ(rImage->GetTrueWidth(), 32);
        EXPECT_EQ(rImage->GetTrueHeight(), 32);
        ktest::CanvasScope tCanvas;
        rImage->Draw(0.0f, 0.0f);
        const ktest::Readback tPixels;
        int tLight = 0, tDark = 0;
        IconShares(tPixels, tLight, tDark);
        // A white figure on a dark panel: neither fills the face.
        EXPECT_GE(tLight, 80) << "the icon";
        EXPECT_LE(tLight, 512);
        EXPECT_GE(tDark, 300) << "the panel around it";
    }
}

TEST_F(SampleFirstPersonInterface, TheConsoleButtonAnswersOnItsWholeFaceOutAndBack)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    const float tConsoleTop = rLevel->GetLowerRightPane().mTop;

    // Where the button is drawn: the lit rows and columns right of the skip-turn button
    // in the 48 rows above the console, with the pane in or slid down by its height.
    auto tDrawnFace = [&](float pSlide, int& sLft, int& sTop, int& sRgt, int& sBot) {
        const float tFrom = tConsoleTop + pSlide - 48.0f;
        ktest::CanvasScope tCanvas;
        glTranslatef(0.0f, -tFrom, 0.0f);
        rLevel->RenderConsolePane();
        glTranslatef(0.0f, tFrom, 0.0f);
        const ktest::Readback tPixels;
        const int tSkipW = rLevel->GetSkipTurnRect().GetWidth() > 0.0f ? static_cast<int>(rLevel->GetSkipTurnRect().GetWidth()) : 32;
        sLft = sTop = 1000;
        sRgt = sBot = -1;
        for (int y = 0; y < 48; y++) {
            for (int x = tSkipW; x < tSkipW + 64; x++) {
                const ktest::Pixel tAt = tPixels.At(x, y);
                if (tAt.r + tAt.g + tAt.b < 30) continue;
                sLft = std::min(sLft, x);
                sRgt = std::max(sRgt, x);
                sTop = std::min(sTop, y + static_cast<int>(tFrom));
                sBot = std::max(sBot, y + static_cast<int>(tFrom));
            }
        }
    };
    auto tSettle = [&](int pTimer) {
        for (int i = 0; i < 40 && rLevel->GetConsoleSlideTimer() != pTimer; i++) Tick(rLevel);
        return rLevel->GetConsoleSlideTimer() == pTimer;
    };

    // The top row, the middle and the bottom row of the face, at the left and right edges.
    const float cxAcross[] = { 0.1f, 0.5f, 0.9f };
    for (float tDown : cxAcross) {
        for (float tAlong : cxAcross) {
            SCOPED_TRACE("at " + std::to_string(tAlong) + " across, " + std::to_string(tDown) + " down");
            int tLft = 0, tTop = 0, tRgt = 0, tBot = 0;
            tDrawnFace(0.0f, tLft, tTop, tRgt, tBot);
            ASSERT_GE(tBot - tTop, 24) << "the button is drawn above the console";
            mControls.SetMouseCoordsByCanvas(static_cast<int>(tLft + tAlong * (tRgt - tLft)), static_cast<int>(tTop + tDown * (tBot - tTop)), 0);
            PressAndTick(rLevel, -2, 1);
            EXPECT_EQ(rLevel->GetConsoleSlideStep(), 1) << "the console slides away";
            ASSERT_TRUE(tSettle(20));

            tDrawnFace(rLevel->GetLowerRightPane().GetHeight(), tLft, tTop, tRgt, tBot);
            ASSERT_GE(tBot - tTop, 24) << "the button stays on screen with the console away";
            mControls.SetMouseCoordsByCanvas(static_cast<int>(tLft + tAlong * (tRgt - tLft)), static_cast<int>(tTop + tDown * (tBot - tTop)), 0);
            PressAndTick(rLevel, -2, 1);
            EXPECT_EQ(rLevel->GetConsoleSlideStep(), -1) << "the console comes back";
            ASSERT_TRUE(tSettle(0));
        }
    }
}

TEST_F(SampleFirstPersonInterface, ExaminingDimsTheWholeWindow)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);

    // The test window is square, so the view shows above and below the canvas: the
    // canvas's 768 rows take its rows 56 to 200, and the panes move out to the window's
    // corners. The middle columns of rows above the canvas and of one in it show only
    // the view.
    auto tRowLight = [&](int pRow) {
        ktest::WorldFrameScope tFrame;
        rLevel->Render();
        const ktest::Readback tPixels;
        int tSum = 0;
        for (int x = 80; x < 176; x++) {
            const ktest::Pixel tAt = tPixels.At(x, pRow);
            tSum += tAt.r + tAt.g + tAt.b;
        }
        return tSum;
    };
    const int cxRows[] = { 4, 30, 50, 100 };
    std::vector<int> tBefore;
    for (int tRow : cxRows) tBefore.push_back(tRowLight(tRow));
    Actor* rHermit = rLevel->GetDisplaySlot(0).rActor;
    ASSERT_NE(rHermit, nullptr);
    ContextMenu::ExamineTargetActor(rHermit);
    ASSERT_TRUE(rLevel->IsStoryModeActive());
    for (size_t i = 0; i < tBefore.size(); i++) {
        SCOPED_TRACE("row " + std::to_string(cxRows[i]));
        ASSERT_GT(tBefore[i], 1000) << "the view lights the row";
        EXPECT_LT(tRowLight(cxRows[i]), tBefore[i] * 4 / 10) << "the row is dimmed";
    }
}

TEST_F(SampleFirstPersonInterface, TheStatisticsValuesStandClearAboveTheirBars)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });

    // The statistics card's rows at the top right, from canvas y 76 down: each value
    // ("20/20" and the like) in white, its bar under it in red, blue and green.
    const struct
    {
        const char* mName;
        ktest::RGB mBar;
    } cxRows[] = { { "health", { 255, 0, 0 } }, { "willpower", { 0, 0, 255 } }, { "stamina", { 0, 255, 0 } } };
    int tFrom = 76;
    for (const auto& rRow : cxRows) {
        SCOPED_TRACE(rRow.mName);
        int tBarTop = -1;
        for (int y = tFrom; y < 170 && tBarTop < 0; y++)
            if (tPane.Near(1342, y, rRow.mBar, 40)) tBarTop = y;
        ASSERT_GT(tBarTop, tFrom) << "no bar";
        int tInkTop = -1, tInkBottom = -1;
        for (int y = tFrom; y < tBarTop; y++)
            for (int x = 1220; x < 1275; x++) {
                const ktest::RGB tAt = tPane.At(x, y);
                if (tAt.r < 170 || tAt.g < 170 || tAt.b < 170) continue;
                if (tInkTop < 0) tInkTop = y;
                tInkBottom = y;
            }
        ASSERT_GE(tInkTop, 0) << "no value above the bar";
        EXPECT_GE(tInkBottom - tInkTop + 1, 9) << "the value is cut short";
        EXPECT_LE(tInkBottom, tBarTop - 3) << "the value runs under its bar";
        tFrom = tBarTop + 4;
    }
}

} // namespace
