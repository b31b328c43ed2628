// The sphere-grid level drawn into the test window and read back: the chequer swaps
// its colours with the step parity, a blue sphere ahead of the runner shows, and the
// end of a stage fades the spheres out and covers the screen. The globe's maths are
// checked without GL.
#include "SphereGridFixture.h"

#include "menus/MenuFixtures.h"
#include "present/display/DisplayManager.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <cmath>
#include <gtest/gtest.h>

namespace ktest {
namespace {

using Level = VavuViduriLevel;

// Angles are in degrees, with latitude counted down from the top pole: 90 is the equator, so (0,
// 90) lies on +X and (90, 90) on +Z, while 0 and 180 give +Y and -Y. At a pole the longitude drops
// out, which the row with 37 shows.
TEST(VavuViduriGlobe, PointsLieOnTheSphereAtTheirAngles)
{
    struct Case { float mLon, mLat, mX, mY, mZ; };
    const Case cxCases[] = {
        { 0.0f, 90.0f, 150.0f, 0.0f, 0.0f },
        { 90.0f, 90.0f, 0.0f, 0.0f, 150.0f },
        { 180.0f, 90.0f, -150.0f, 0.0f, 0.0f },
        { 37.0f, 0.0f, 0.0f, 150.0f, 0.0f },
        { 0.0f, 180.0f, 0.0f, -150.0f, 0.0f },
    };
    for (const Case& rCase : cxCases) {
        float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
        Level::GlobePoint(rCase.mLon, rCase.mLat, 150.0f, tX, tY, tZ);
        EXPECT_NEAR(tX, rCase.mX, 1e-3f) << rCase.mLon << "," << rCase.mLat;
        EXPECT_NEAR(tY, rCase.mY, 1e-3f);
        EXPECT_NEAR(tZ, rCase.mZ, 1e-3f);
    }
    // The colour follows the parity of x + y + step parity: 0 and 3 + 4 + 1 = 8 are even and give
    // the first colour, while 0 + 0 + 1 and 3 + 0 + 0 are odd.
    EXPECT_TRUE(Level::IsFirstChequerColor(0, 0, 0));
    EXPECT_FALSE(Level::IsFirstChequerColor(0, 0, 1));
    EXPECT_FALSE(Level::IsFirstChequerColor(3, 0, 0));
    EXPECT_TRUE(Level::IsFirstChequerColor(3, 4, 1));
}

// Gives the level small single-coloured sprites, so that a pixel's colour tells what was drawn
// there. The tests set the level's state directly and render without ticking, so nothing moves
// between two frames.
class VavuViduriDraw : public SphereGridTest
{
protected:
    void SetUp() override
    {
        SphereGridTest::SetUp();
        mGL = GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << GLContext::Error();
        // Emplaced here rather than built with the members, because the GL context has to exist
        // first.
        mGLState.emplace();
        Global* rGlobal = Global::Shared();
        rGlobal->gWindowWidth = cxCanvasSide;
        rGlobal->gWindowHeight = cxCanvasSide;
        rGlobal->gCanvasWidth = DisplayManager::cxCanvasW;
        rGlobal->gCanvasHeight = DisplayManager::cxCanvasH;
        // The canvas letterboxed into the square window.
        DisplayManager::xUseHardLetterbox = true;
        // The 144 viewport rows start at row 56 and end at 199. CountGreen and CountLitOnCanvas
        // repeat these numbers and have to change with them.
        DisplayManager::xHorizontalOffset = 0;
        DisplayManager::xVerticalOffset = 56;
        DisplayManager::xViewportW = cxCanvasSide;
        DisplayManager::xViewportH = 144;

        // Spheres are pure green so they cannot be mistaken for the floor.
        AddImage("Root/Images/Sprites/Sphere/Blue", 0, 255, 0);
        // White sprites fail CountGreen's limit of 40 on red and blue, so the runner, the shadow
        // and the other spheres do not add to its count.
        for (const char* rPath : { "Root/Images/Sprites/Sphere/Red", "Root/Images/Sprites/Sphere/Yellow",
                                   "Root/Images/Sprites/Sphere/Bumper", "Root/Images/Sprites/Sphere/Shadow",
                                   "Root/Images/Sprites/Rozidovid_Golem/South|0", "Root/Images/Sprites/Rozidovid_Golem/North|0",
                                   "Root/Images/Sprites/Rozidovid_Golem/North|1", "Root/Images/Sprites/Rozidovid_Golem/North|2",
                                   "Root/Images/Sprites/Rozidovid_Golem/North|3" }) {
            AddImage(rPath, 255, 255, 255);
        }
        mLibrary->RegisterFont("Plain", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Plain", "Blue Sphere Main");
    }
    void AddImage(const char* pPath, uint8_t pRed, uint8_t pGreen, uint8_t pBlue)
    {
        std::string tHeading(pPath);
        // The folder is registered with its closing slash, so "Root/Images/Sprites/Sphere/Blue"
        // gives "Root/Images/Sprites/Sphere/".
        mLibrary->AddPath(tHeading.substr(0, tHeading.rfind('/') + 1).c_str());
        std::vector<uint8_t> tPixels(8 * 8 * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = pRed;
            tPixels[i + 1] = pGreen;
            tPixels[i + 2] = pBlue;
            tPixels[i + 3] = 255;
        }
        mLibrary->RegisterPointer(pPath, new BirchBitmap(tPixels.data(), 8, 8), BirchBitmap::DeleteThis);
    }
    // One frame as the main loop draws it, read back.
    std::unique_ptr<Readback> Frame(VavuViduriLevel* pLevel)
    {
        // The clear to black means that whatever is lit in the readback was drawn by the level.
        // The pixels are read after Render and before the projection is taken down.
        DisplayManager::StdOrtho();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pLevel->Render();
        auto tReadback = std::make_unique<Readback>();
        DisplayManager::CleanOrtho();
        return tReadback;
    }
    static bool IsNear(const Pixel& pPixel, int pRed, int pGreen, int pBlue)
    {
        // Each channel may be off by up to 23. The two floor colours differ by 144 in red alone,
        // so no pixel can match both.
        return std::abs(pPixel.r - pRed) < 24 && std::abs(pPixel.g - pGreen) < 24 && std::abs(pPixel.b - pBlue) < 24;
    }
    static bool IsFloorBlue(const Pixel& pPixel) { return IsNear(pPixel, 96, 32, 255); }
    static bool IsFloorOrange(const Pixel& pPixel) { return IsNear(pPixel, 240, 144, 0); }
    // Full green (the blue sphere's test colour) on the globe, above the band under it
    // (canvas rows from 600, window rows from 168 on), whose legend shows a blue sphere
    // of its own.
    static int CountGreen(const Readback& pReadback, int pMinimum)
    {
        int tCount = 0;
        // 600 of the 768 canvas rows scale to 600 * 144 / 768 = 112 window rows in integer
        // division; with the offset of 56 the loop stops before row 168.
        for (int y = 0; y < 56 + 600 * 144 / 768; y++) {
            for (int x = 0; x < cxCanvasSide; x++) {
                const Pixel tPixel = pReadback.At(x, y);
                // The floor cannot pass either: its blue squares have a blue channel near 255 and
                // its orange ones a red channel near 240.
                if (tPixel.g >= pMinimum && tPixel.r < 40 && tPixel.b < 40) tCount++;
            }
        }
        return tCount;
    }

    // Lit pixels inside the letterboxed canvas (window rows 56 to 199).
    static int CountLitOnCanvas(const Readback& pReadback)
    {
        int tCount = 0;
        // Two rows are left out at the top and bottom of the canvas, so its borders do not affect
        // the count.
        for (int y = 58; y < 198; y++) {
            for (int x = 0; x < cxCanvasSide; x++) {
                const Pixel tPixel = pReadback.At(x, y);
                if (tPixel.r > 8 || tPixel.g > 8 || tPixel.b > 8) tCount++;
            }
        }
        return tCount;
    }

    GLContext* mGL = nullptr;
    std::optional<GLStateScope> mGLState;
    DisplayStaticsGuard mDisplayStatics;
};

// The grid is empty and the runner stays put, so the step parity is the one thing that differs
// between the frames. Floor pixels are found in the even frame and looked up at the same place in
// the odd one.
TEST_F(VavuViduriDraw, TheChequerSwapsItsColoursWithTheStepParity)
{
    VavuViduriLevel* rLevel = MakeStage({ "...", "...", "..." }, 1, 1, Level::cxFaceUp);
    ASSERT_TRUE(rLevel->IsReady());
    const auto tEven = Frame(rLevel);
    EXPECT_TRUE(MapManager::xHasRenderedMenus);
    rLevel->SetStepParity(1);
    const auto tOdd = Frame(rLevel);
    int tFloor = 0, tSwapped = 0;
    for (int y = 0; y < cxCanvasSide; y++) {
        for (int x = 0; x < cxCanvasSide; x++) {
            const Pixel tA = tEven->At(x, y);
            const Pixel tB = tOdd->At(x, y);
            if (IsFloorBlue(tA)) {
                tFloor++;
                tSwapped += IsFloorOrange(tB);
            } else if (IsFloorOrange(tA)) {
                tFloor++;
                tSwapped += IsFloorBlue(tB);
            }
        }
    }
    EXPECT_GT(tFloor, 1000) << "the globe fills much of the screen";
    // One floor pixel in ten may miss its opposite colour, as pixels on the edges between squares
    // can.
    EXPECT_GT(tSwapped, tFloor * 9 / 10);
}

TEST_F(VavuViduriDraw, ABlueSphereAheadOfTheRunnerIsDrawn)
{
    VavuViduriLevel* rLevel = MakeStage({ ".....", ".....", ".....", ".....", "....." }, 2, 2, Level::cxFaceUp);
    rLevel->RefillViewWindow();
    // The count of zero on an empty grid shows that no other part of the frame passes for green.
    EXPECT_EQ(CountGreen(*Frame(rLevel), 200), 0);
    // Row 0 is the top, so for a runner at (2, 2) facing up the cell ahead is (2, 1). The view
    // window is refilled after the change so that the frame shows the new sphere.
    rLevel->SetMapElement(2, 1, Level::cxCellBlue);
    rLevel->RefillViewWindow();
    EXPECT_GT(CountGreen(*Frame(rLevel), 200), 20);
}

TEST_F(VavuViduriDraw, TheEndFadesTheSpheresAndCoversTheScreen)
{
    VavuViduriLevel* rLevel = MakeStage({ "BBBBB", "BBBBB", "BBBBB", "BBBBB", "BBBBB" }, 2, 2, Level::cxFaceUp);
    rLevel->RefillViewWindow();
    const int tPlaying = CountGreen(*Frame(rLevel), 200);
    EXPECT_GT(tPlaying, 200);
    rLevel->SetEndState(Level::cxEndFading, 15);
    // At a quarter alpha, 255 green over the blue floor comes to about 64 + 24 = 88, well under
    // the minimum of 200.
    EXPECT_EQ(CountGreen(*Frame(rLevel), 200), 0) << "a quarter alpha leaves no full green";
    rLevel->SetEndState(Level::cxEndResult, 0);
    // The minimum drops to 60 here so that even a sphere at a quarter alpha over black, about 64,
    // would be counted.
    EXPECT_EQ(CountGreen(*Frame(rLevel), 60), 0);
    rLevel->SetEndState(Level::cxEndLeaving, 0);
    // The canvas is still lit as the leaving state begins, which proves that the black frame at 30
    // comes from the cover and not from an empty scene.
    EXPECT_GT(CountLitOnCanvas(*Frame(rLevel)), 1000);
    rLevel->SetEndState(Level::cxEndLeaving, 30);
    EXPECT_EQ(CountLitOnCanvas(*Frame(rLevel)), 0) << "black over the whole canvas";
}

} // namespace
} // namespace ktest
