// The viewer's tile drawing read back from the test window: the range colour ramp
// of debug tiles, a textured tile with its overlay raised one row, and an enemy's
// path marker in its colour, shown or hidden by the path filter.
#include "minigames/generator/AdventureLevelGenerator.h"
#include "present/images/BirchBitmap.h"
#include "core/base/Global.h"
#include "world/maps/MapManager.h"
#include "support/ValueGuard.h"

#include "menus/MenuFixtures.h"
#include "support/GLContext.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/FontFixtures.h"
#include "support/SampleDataFixture.h"
#include "minigames/generator/GeneratorFixture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using ktest::Pixel;
using ktest::Readback;

TEST(GeneratorRangeColors, TheRampStepsEveryTwentyTiles)
{
    struct Case
    {
        int mRange;
        float mR, mG, mB;
    };
    const Case cxCases[] = {
        { 0, 1.0f, 1.0f, 1.0f },   { 10, 0.0f, 0.0f, 0.75f }, { 20, 0.0f, 0.5f, 0.0f },  { 50, 0.75f, 0.0f, 0.0f },
        { 60, 1.0f, 0.0f, 0.5f },  { 90, 1.0f, 1.0f, 0.75f }, { 110, 1.0f, 0.75f, 0.0f },
    };
    for (const Case& rCase : cxCases) {
        const KestrelColor tColor = ALGTile::ComputeRangeColor(rCase.mRange);
        EXPECT_FLOAT_EQ(tColor.r, rCase.mR) << rCase.mRange;
        EXPECT_FLOAT_EQ(tColor.g, rCase.mG) << rCase.mRange;
        EXPECT_FLOAT_EQ(tColor.b, rCase.mB) << rCase.mRange;
    }
    EXPECT_FLOAT_EQ(ALGTile::GetEnemyColor(3).r, 182.0f / 255.0f);
    EXPECT_FLOAT_EQ(ALGTile::GetEnemyColor(25).b, 1.0f);
}

class GeneratorDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        glViewport(0, 0, ktest::cxCanvasSide, ktest::cxCanvasSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, ktest::cxCanvasSide, ktest::cxCanvasSide, 0.0, -2.0, 2.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    static bool IsNear(const Pixel& pPixel, int pRed, int pGreen, int pBlue)
    {
        return std::abs(pPixel.r - pRed) < 12 && std::abs(pPixel.g - pGreen) < 12 && std::abs(pPixel.b - pBlue) < 12;
    }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
};

TEST_F(GeneratorDraw, DebugTilesAreColouredByRange)
{
    ALGTile tNear;
    tNear.mBlocked = 0;
    tNear.mRange = 10;
    ALGTile tStart;
    tStart.mBlocked = 0;
    ALGTile tWall;
    tWall.mRange = 10;
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLES);
    tNear.RenderDebug(0.0f, 0.0f);
    tStart.RenderDebug(16.0f, 0.0f);
    tWall.RenderDebug(32.0f, 0.0f);
    glEnd();
    const Readback tFrame;
    EXPECT_TRUE(IsNear(tFrame.At(8, 8), 0, 0, 191));
    EXPECT_TRUE(IsNear(tFrame.At(24, 8), 255, 255, 255));
    EXPECT_TRUE(IsNear(tFrame.At(40, 8), 0, 0, 0));
}

TEST_F(GeneratorDraw, TexturedPiecesOverlaysAndPathMarkers)
{
    // A 192 x 192 map whose first three cells of the top row are red, green and white.
    // Archive images reach GL bottom row first (texture V 0 is the image's bottom), as
    // the tile slots expect; the test's pixels are laid out the same way.
    std::vector<uint8_t> tPixels(192 * 192 * 4, 0);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 48; x++) {
            uint8_t* rPixel = &tPixels[(static_cast<size_t>(191 - y) * 192 + x) * 4];
            rPixel[0] = x < 16 || x >= 32 ? 255 : 0;
            rPixel[1] = x >= 16 ? 255 : 0;
            rPixel[2] = x >= 32 ? 255 : 0;
            rPixel[3] = 255;
        }
    }
    BirchBitmap tMap(tPixels.data(), 192, 192);
    constexpr float C = 1.0f / 12.0f;
    ALGTile tTile;
    tTile.mBlocked = 0;
    tTile.SetUV(0, 0.0f, 0.0f, C, C);
    tTile.SetUV(5, C, 0.0f, 2.0f * C, C);
    tTile.SetUV(11, 2.0f * C, 0.0f, 3.0f * C, C);
    tTile.mPathLabel[3][0] = 'x';

    glEnable(GL_TEXTURE_2D);
    tMap.Bind();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    tTile.RenderTextured(16.0f, 32.0f, -1);
    // Enemy 3 is filtered out here: only the floor and overlay show.
    tTile.RenderTextured(64.0f, 32.0f, 2);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const Readback tFrame;
    // The overlay (slot 5) one row up, in green.
    EXPECT_TRUE(IsNear(tFrame.At(24, 24), 0, 255, 0));
    EXPECT_TRUE(IsNear(tFrame.At(72, 24), 0, 255, 0));
    // The path marker covers the floor piece three pixels down, tinted enemy 3's yellow-green.
    EXPECT_TRUE(IsNear(tFrame.At(24, 44), 182, 255, 0));
    EXPECT_TRUE(IsNear(tFrame.At(24, 33), 255, 0, 0));
    // Filtered out: the red floor piece shows.
    EXPECT_TRUE(IsNear(tFrame.At(72, 44), 255, 0, 0));
}

// The whole viewer frame before stage 7: floor tiles in their range colours inside
// the red outline, at the zoom and offsets.
TEST_F(GeneratorDraw, TheViewerDrawsTheFloorBeforeItsTextures)
{
    ktest::ValueGuard<bool> tDisallow(Global::Shared()->gDisallowPerlinNoise, true);
    ktest::ValueGuard<ALGScriptData> tData(AdventureLevelGenerator::xScriptData);
    ktest::ValueGuard<bool> tValid(AdventureLevelGenerator::xIsScriptDataValid);
    ktest::ValueGuard<bool> tMenus(MapManager::xHasRenderedMenus, false);
    AdventureLevelGenerator tGenerator;
    tGenerator.GenerateSizes();
    tGenerator.GenerateBaseLayout();
    ASSERT_EQ(tGenerator.GetStage(), 2);
    // A quarter of the size, so the whole 41 x 41 floor fits the test window.
    glScalef(0.25f, 0.25f, 1.0f);
    tGenerator.Render();
    const Readback tFrame;
    EXPECT_TRUE(MapManager::xHasRenderedMenus);
    int tRed = 0;
    int tRanged = 0;
    for (int y = 0; y < ktest::cxCanvasSide; y++) {
        for (int x = 0; x < ktest::cxCanvasSide; x++) {
            const Pixel tPixel = tFrame.At(x, y);
            if (IsNear(tPixel, 255, 0, 0)) tRed++;
            else if (tPixel.r || tPixel.g || tPixel.b) tRanged++;
        }
    }
    // The outline's right and bottom edges (41 x 16 / 4 pixels) and the floor inside.
    EXPECT_GT(tRed, 100);
    EXPECT_GT(tRanged, 100);
}

// The viewer's texts over a floor wider and taller than the canvas, whose red outline
// runs down through the help lines at the lower left: each block of text stands on its
// own dark box, and no red of the outline shows between its letters.
class GeneratorTexts : public ktest::FontTest
{
protected:
    void SetUp() override
    {
        ktest::FontTest::SetUp();
        mLibrary = std::make_unique<DataLibrary>();
        Global::Shared()->gDataLibrary = mLibrary.get();
        BirchFont* tMain = new BirchFont();
        tMain->ConstructWith("Data/UIFont.ttf", 16, 0);
        BirchFont* tSmall = new BirchFont();
        tSmall->ConstructWith("Data/UIFont.ttf", 12, 0);
        ASSERT_TRUE(tMain->IsReady() && tSmall->IsReady());
        mLibrary->RegisterFont("Main", tMain, "None");
        mLibrary->RegisterFont("Small", tSmall, "None");
        mLibrary->RegisterFontAlias("Main", "Adlev Generator Main");
        mLibrary->RegisterFontAlias("Small", "Adlev Generator Small");
        mMain = tMain;
        mSmall = tSmall;
    }
    // The fonts go before the font library does.
    void TearDown() override
    {
        Global::Shared()->gDataLibrary = nullptr;
        mLibrary.reset();
        ktest::FontTest::TearDown();
    }
    // The sample's own faces, as its main-menu button names them for the viewer.
    ktest::WorkingFolder mFolder{ ktest::SampleDataFolder() };
    std::unique_ptr<DataLibrary> mLibrary;
    BirchFont* mMain = nullptr;
    BirchFont* mSmall = nullptr;
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
};

TEST_F(GeneratorTexts, TheFloorsOutlineNeverCrossesTheHelpLines)
{
    ktest::GeneratorScope tScope;
    ktest::ValueGuard<bool> tMenus(MapManager::xHasRenderedMenus, false);
    const float tHelpW = static_cast<float>(mSmall->GetTextWidth("PgUp/PgDn: Change monster path visibility"));
    // A seed whose floor is so wide and tall that its left edge runs down through the
    // help lines at the lower left.
    std::optional<AdventureLevelGenerator> tGenerator;
    for (int tSeed = 1; tSeed < 400; tSeed++) {
        tGenerator.emplace();
        tGenerator->SetSeed(tSeed);
        tGenerator->GenerateSizes();
        if (tGenerator->GetViewOffsetX() > 8.0f && tGenerator->GetViewOffsetX() < tHelpW - 8.0f &&
            tGenerator->GetViewOffsetY() + tGenerator->GetHeight() * 16.0f > 770.0f)
            break;
    }
    ASSERT_GT(tGenerator->GetViewOffsetX(), 8.0f);
    ASSERT_LT(tGenerator->GetViewOffsetX(), tHelpW - 8.0f);
    const int tEdge = static_cast<int>(tGenerator->GetViewOffsetX());

    ktest::PieceReader tFrame([&tGenerator]() { tGenerator->Render(); });
    auto tRedIn = [&tFrame, tEdge](int pY0, int pY1) {
        int tRed = 0;
        for (int y = pY0; y < pY1; y++)
            for (int x = tEdge - 2; x <= tEdge + 2; x++) {
                const ktest::RGB tAt = tFrame.At(x, y);
                tRed += (tAt.r > 120 && tAt.g < 80 && tAt.b < 80) ? 1 : 0;
            }
        return tRed;
    };
    EXPECT_GT(tRedIn(300, 400), 50) << "the outline is not where the test looks for it";
    // The four help lines and the seed under them.
    const int tTop = static_cast<int>(768.0f - mMain->GetLineHeight() - 3.0f - 4.0f * mSmall->GetLineHeight()) + 2;
    EXPECT_EQ(tRedIn(tTop, 766), 0) << "the red outline runs through the help lines";
}

} // namespace
