// The viewer's tile drawing read back from the test window: the range colour ramp
// of debug tiles, a textured tile with its overlay raised one row, and an enemy's
// path marker in its colour, shown or hidden by the path filter; the viewer's texts
// over the floor, with test fonts and as the sample's main-menu button sets them up.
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
#include "support/SampleMapFixture.h"
#include "minigames/generator/GeneratorFixture.h"
#include "textadv/draw/TextLevelDrawFixture.h"
#include "boot/Startup.h"
#include "menus/flex/FlexMenu.h"
#include "support/StderrCapture.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
    // The five help lines over the seed, ten pixels up from the bottom edge, each on a box
    // as wide as itself: the outline runs through none of the lines it reaches, and stays
    // in view beside those it passes.
    const char* const cxHelp[5] = { "Arrow keys: Scroll", "Mousewheel: Zoom", "PgUp/PgDn: Change monster path visibility",
                                    "Push 9 to reset generator", "To type a seed: push 9, then Enter" };
    const float tS = mSmall->GetLineHeight();
    const float tHelpTop = 758.0f - mMain->GetLineHeight() - 5.0f * tS;
    int tBeside = 0;
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(cxHelp[i]);
        const int tTop = static_cast<int>(tHelpTop + i * tS) + 2, tBottom = static_cast<int>(tHelpTop + (i + 1) * tS) - 2;
        const float tRight = 10.0f + static_cast<float>(mSmall->GetTextWidth(cxHelp[i]));
        if (tRight + 10.0f > tEdge) {
            EXPECT_EQ(tRedIn(tTop, tBottom), 0) << "the red outline runs through the help line";
        } else if (tRight + 10.0f < tEdge) {
            tBeside++;
            EXPECT_GT(tRedIn(tTop, tBottom), (tBottom - tTop) / 2) << "the red outline is hidden beside the help line";
        }
    }
    EXPECT_GE(tBeside, 1) << "no help line is shorter than the outline is far in";
}

// The viewer as the sample's main-menu button opens it, with the sample's own fonts and
// texture map: before the first stage and at stage 7 every text keeps off the canvas
// edges and the instructions and help lines are tall enough to read; at stage 7, and wherever the floor is scrolled to, nothing of it (neither
// its red outline nor its tiles) shows inside the texts' boxes.
// What a test that draws the viewer holds once a GL context is up: the GL state, the
// generator's statics and the menus' drawn flag, each put back when it ends.
struct ViewerDrawScope
{
    ktest::GLStateScope mState;
    ktest::GeneratorScope mGenerator;
    ktest::ValueGuard<bool> mMenus{ MapManager::xHasRenderedMenus, false };
};
// The same, with the viewer's zoom starting where a new session starts it.
struct ViewerDrawScopeAtTheStartZoom : ViewerDrawScope
{
    ktest::ValueGuard<int> mZoomIndex{ AdventureLevelGenerator::xZoomIndex, AdventureLevelGenerator::cxDefaultZoomIndex };
};

class SampleGeneratorTexts : public ktest::SampleMapTest
{
protected:
    // Scrolls the floor the way a player does, holding an arrow key for as many ticks as
    // bring the view nearest to the offsets; each tick moves it 12 pixels.
    void ScrollTowards(const AdventureLevelGenerator& pGenerator, float pX, float pY)
    {
        const int tAcross = static_cast<int>(std::lround((pX - pGenerator.GetViewOffsetX()) / 12.0f));
        const int tDown = static_cast<int>(std::lround((pY - pGenerator.GetViewOffsetY()) / 12.0f));
        Hold(tAcross > 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT, std::abs(tAcross));
        Hold(tDown > 0 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN, std::abs(tDown));
    }
    // The viewer as the sample's main-menu button opens it.
    AdventureLevelGenerator* OpenViewer()
    {
        {
            ktest::StderrCapture tQuiet;
            mLua->ExecuteLuaFile("Bootstrap.lua");
            mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
            ProgramFlexibleResources();
        }
        mMaps->PushMenuStack(new FlexMenu());
        {
            ktest::StderrCapture tQuiet;
            mLua->ExecuteLuaFile("Data/Scripts/MainMenu/055 DungeonGenerator.lua");
        }
        RootLevel* rLevel = mMaps->GetActiveLevel();
        if (!rLevel || !rLevel->IsOfType(AdventureLevelGenerator::cxTypeCode)) return nullptr;
        return static_cast<AdventureLevelGenerator*>(rLevel);
    }
    void Tap(SDL_Scancode pKey)
    {
        Key(true, pKey);
        Ticks(1);
        Key(false, pKey);
        Ticks(1);
    }
    // The rows of the canvas strip x 0 to pRight, y pTop to pBottom holding ink, gathered
    // into runs (one per line of text), with the leftmost and rightmost ink of each run.
    struct Run
    {
        int mTop, mBottom, mLeft, mRight;
    };
    static std::vector<Run> InkRuns(ktest::PieceReader& rFrame, int pTop, int pBottom, int pRight)
    {
        std::vector<Run> tRuns;
        bool tOpen = false;
        for (int y = pTop; y < pBottom; y++) {
            int tLeft = -1, tRight = -1;
            for (int x = 0; x < pRight; x++) {
                const ktest::RGB tAt = rFrame.At(x, y);
                if (tAt.r > 128 && tAt.g > 128 && tAt.b > 128) {
                    if (tLeft < 0) tLeft = x;
                    tRight = x;
                }
            }
            if (tLeft < 0) {
                tOpen = false;
                continue;
            }
            if (!tOpen) tRuns.push_back({ y, y, tLeft, tRight });
            tOpen = true;
            Run& rRun = tRuns.back();
            rRun.mBottom = y;
            rRun.mLeft = std::min(rRun.mLeft, tLeft);
            rRun.mRight = std::max(rRun.mRight, tRight);
        }
        return tRuns;
    }
    // A floor built as the help says: 9, Enter, the seed's digits, Enter, then 7 (or the
    // stage key given).
    void BuildFloorOfSeed(int pSeed, SDL_Scancode pStageKey = SDL_SCANCODE_7)
    {
        Tap(SDL_SCANCODE_9);
        Tap(SDL_SCANCODE_RETURN);
        for (const char tDigit : std::to_string(pSeed)) Tap(tDigit == '0' ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (tDigit - '1')));
        Tap(SDL_SCANCODE_RETURN);
        Tap(pStageKey);
    }
    // The wheel turned up, the pointer in the middle of the canvas, until the floor is
    // drawn at full size (a new floor first shows zoomed out to fit).
    void WheelToFullSize(const AdventureLevelGenerator& pGenerator)
    {
        for (int tWheel = 0; tWheel < 8 && pGenerator.GetZoom() < 1.0f; tWheel++) {
            mControls->SetMouseCoordsByCanvas(683, 384, tWheel);
            Ticks(1);
        }
    }
    void Hold(SDL_Scancode pKey, int pTicks)
    {
        if (pTicks == 0) return;
        Key(true, pKey);
        Ticks(pTicks);
        Key(false, pKey);
    }
};

TEST_F(SampleGeneratorTexts, TheHelpReadsClearOfTheEdgesAndOfTheFloor)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Bootstrap.lua");
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    mMaps->PushMenuStack(new FlexMenu());
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Scripts/MainMenu/055 DungeonGenerator.lua");
    }
    RootLevel* rLevel = mMaps->GetActiveLevel();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->IsOfType(AdventureLevelGenerator::cxTypeCode));
    auto* rGenerator = static_cast<AdventureLevelGenerator*>(rLevel);
    rGenerator->SetSeed(1869552893);

    auto tDraw = [this, rGenerator](float pX, float pY, bool pReached = true) {
        ScrollTowards(*rGenerator, pX, pY);
        if (pReached) {
            EXPECT_LE(std::fabs(rGenerator->GetViewOffsetX() - pX), 6.0f) << "the arrow keys did not scroll the floor";
            EXPECT_LE(std::fabs(rGenerator->GetViewOffsetY() - pY), 6.0f) << "the arrow keys did not scroll the floor";
        }
        auto tFrame = std::make_unique<ktest::PieceReader>([rGenerator]() { rGenerator->Render(); });
        // Every piece is drawn now, while the offsets hold.
        for (int y = 0; y < 768; y += ktest::PieceReader::cxPiece)
            for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) tFrame->At(x, y);
        return tFrame;
    };
    auto tIsInk = [](const ktest::RGB& pAt) { return pAt.r > 128 && pAt.g > 128 && pAt.b > 128; };
    // A corner of the canvas left out of the look, where a corner of the floor may lie.
    auto tTouchesEdge = [&tIsInk](ktest::PieceReader& pFrame, int pSkipFromX = 1366, int pSkipFromY = 768) {
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1366; x++) {
                if (x >= 6 && y >= 6 && x < 1360 && y < 762) continue;
                if (x >= pSkipFromX && y >= pSkipFromY) continue;
                if (tIsInk(pFrame.At(x, y))) return true;
            }
        return false;
    };

    // Before the first stage: the instructions at the top left, a header and five lines
    // apart from each other, none of them lower than a capital a player can read.
    {
        const auto tFirst = tDraw(0.0f, 0.0f);
        EXPECT_FALSE(tTouchesEdge(*tFirst)) << "an instruction touches the canvas edge";
        std::vector<int> tLines;
        int tRows = 0;
        for (int y = 0; y < 300; y++) {
            bool tAny = false;
            for (int x = 0; x < 1366 && !tAny; x++) tAny = tIsInk(tFirst->At(x, y));
            if (tAny) tRows++;
            else if (tRows > 0) {
                tLines.push_back(tRows);
                tRows = 0;
            }
        }
        ASSERT_EQ(tLines.size(), 6u) << "a header and five instructions, each apart";
        EXPECT_GE(*std::min_element(tLines.begin() + 1, tLines.end()), 11) << "the instructions are too small to read";
    }
    rGenerator->RunStagesTo(7);
    ASSERT_EQ(rGenerator->GetStage(), 7);
    WheelToFullSize(*rGenerator);
    const float tFloorH = rGenerator->GetHeight() * 16.0f;
    ASSERT_GT(tFloorH, 500.0f);

    // The floor scrolled down and right as far as the keys take it, its rooms' top-left
    // corner in the middle of the canvas: the floor lies right of the help lines and of
    // the system data, which stand alone.
    const auto tClear = tDraw(20000.0f, 20000.0f, false);
    // The border column carries no pieces: the floor is drawn from one tile in.
    const int tCornerX = static_cast<int>(rGenerator->GetViewOffsetX()) + 16 - 2;
    const int tCornerY = static_cast<int>(rGenerator->GetViewOffsetY()) - 2;
    BirchFont* rHelpFace = mLibrary->GetFont("Adlev Generator Small");
    ASSERT_NE(rHelpFace, nullptr);
    // Right of the widest help line's box.
    ASSERT_GT(tCornerX, 10 + rHelpFace->GetTextWidth("PgUp/PgDn: Change monster path visibility") + 6)
        << "the floor's corner reaches into the texts";
    int tInk = 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1366; x++) tInk += tIsInk(tClear->At(x, y)) ? 1 : 0;
    ASSERT_GT(tInk, 500) << "no texts drawn";
    EXPECT_FALSE(tTouchesEdge(*tClear, tCornerX, tCornerY)) << "a text touches the canvas edge";

    // The help lines and the seed at the lower left, each a run of inked rows; the
    // shortest ("Mousewheel: Zoom", capitals and ascenders only) is the lettering's height.
    int tLft = 1366, tTop = 768, tRgt = -1, tBot = -1;
    std::vector<int> tRuns;
    int tRun = 0;
    for (int y = 400; y < 768; y++) {
        bool tAny = false;
        for (int x = 0; x < std::min(700, tCornerX); x++) {
            if (!tIsInk(tClear->At(x, y))) continue;
            tAny = true;
            tLft = std::min(tLft, x);
            tRgt = std::max(tRgt, x);
            tTop = std::min(tTop, y);
            tBot = std::max(tBot, y);
        }
        if (tAny) tRun++;
        else if (tRun > 0) {
            tRuns.push_back(tRun);
            tRun = 0;
        }
    }
    if (tRun > 0) tRuns.push_back(tRun);
    ASSERT_GE(tRuns.size(), 5u) << "four help lines and the seed, each apart";
    EXPECT_GE(*std::min_element(tRuns.begin(), tRuns.end()), 11) << "the help lettering is too small to read";

    // The same corner with the floor scrolled under it: first its left edge runs down
    // through the help lines, then its rooms and walls lie behind them; last its
    // top-left corner lies under the system data.
    auto tShowsThrough = [&tClear](ktest::PieceReader& pFrame, int pLft, int pTop, int pRgt, int pBot) {
        int tDiffer = 0;
        for (int y = pTop; y <= pBot; y++)
            for (int x = pLft; x <= pRgt; x++) {
                const ktest::RGB tWant = tClear->At(x, y);
                const ktest::RGB tGot = pFrame.At(x, y);
                if (abs(tGot.r - tWant.r) + abs(tGot.g - tWant.g) + abs(tGot.b - tWant.b) > 12) tDiffer++;
            }
        return tDiffer;
    };
    // Each text line sits on a box as wide as itself: the rectangle of every help line
    // and of the seed, and of every line of the system data, as the viewer lays them out.
    BirchFont* rMain = mLibrary->GetFont("Adlev Generator Main");
    BirchFont* rSmall = mLibrary->GetFont("Adlev Generator Small");
    ASSERT_TRUE(rMain && rSmall);
    auto tLinesOf = [](BirchFont* pFont, float pTop, std::initializer_list<std::string> pTexts) {
        std::vector<Run> tRects;
        float tY = pTop;
        for (const std::string& rText : pTexts) {
            tRects.push_back({ static_cast<int>(tY), static_cast<int>(tY + pFont->GetLineHeight()) - 1, 10,
                               10 + pFont->GetTextWidth(rText.c_str()) - 1 });
            tY += pFont->GetLineHeight();
        }
        return tRects;
    };
    const float tM = rMain->GetLineHeight(), tS = rSmall->GetLineHeight();
    std::vector<Run> tHelpLines = tLinesOf(rSmall, 758.0f - tM - 5.0f * tS,
                                           { "Arrow keys: Scroll", "Mousewheel: Zoom", "PgUp/PgDn: Change monster path visibility",
                                             "Push 9 to reset generator", "To type a seed: push 9, then Enter" });
    const std::vector<Run> tSeedLine = tLinesOf(rMain, 758.0f - tM, { "Seed: " + std::to_string(rGenerator->GetSeed()) });
    tHelpLines.insert(tHelpLines.end(), tSeedLine.begin(), tSeedLine.end());
    const std::vector<Run> tSystemLines = tLinesOf(
        rMain, 10.0f,
        { "System Data", " Generation State: 7",
          " Sizes: " + std::to_string(rGenerator->GetWidth()) + " x " + std::to_string(rGenerator->GetHeight()), " Paths: all",
          " Shows: the finished floor", " Next: push 9 for a new floor" });
    auto tShowsThroughLines = [&tShowsThrough](ktest::PieceReader& pFrame, const std::vector<Run>& pLines) {
        int tDiffer = 0;
        for (const Run& rLine : pLines) tDiffer += tShowsThrough(pFrame, rLine.mLeft, rLine.mTop, rLine.mRight, rLine.mBottom);
        return tDiffer;
    };
    const auto tEdgeUnder = tDraw(40.0f, 808.0f - tFloorH);
    // The keys scroll in steps of 12: the outline is looked for where they brought it,
    // round the drawn tiles, one tile in from the bare border column.
    const int tEdgeX = static_cast<int>(std::lround(rGenerator->GetViewOffsetX())) + 16;
    int tRed = 0;
    for (int y = 200; y < 300; y++)
        for (int x = tEdgeX - 2; x <= tEdgeX + 2; x++) tRed += tEdgeUnder->At(x, y).r > 200 && tEdgeUnder->At(x, y).g < 60 ? 1 : 0;
    ASSERT_GT(tRed, 50) << "the outline is not where the test looks for it";
    EXPECT_EQ(tShowsThroughLines(*tEdgeUnder, tHelpLines), 0) << "the red outline shows through the help";

    // As far left and down as the keys take it: the rooms reach from the middle of the
    // canvas down to the lower left.
    const auto tRoomsUnder = tDraw(-20000.0f, 20000.0f, false);
    int tTiles = 0;
    for (int y = tTop - 60; y < tTop - 10; y++)
        for (int x = tLft; x <= tRgt; x++) tTiles += tRoomsUnder->At(x, y).g > 40 ? 1 : 0;
    ASSERT_GT(tTiles, 2000) << "the rooms are not where the test looks for them";
    EXPECT_EQ(tShowsThroughLines(*tRoomsUnder, tHelpLines), 0) << "the floor's tiles show through the help";

    const auto tCorner = tDraw(40.0f, 40.0f);
    int sLft = 1366, sTop = 768, sRgt = -1, sBot = -1;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 500; x++) {
            if (!tIsInk(tClear->At(x, y))) continue;
            sLft = std::min(sLft, x);
            sRgt = std::max(sRgt, x);
            sTop = std::min(sTop, y);
            sBot = std::max(sBot, y);
        }
    ASSERT_GE(sRgt, 0);
    EXPECT_LE(tSystemLines.back().mBottom, sBot + 4) << "the system data is not where the test looks for it";
    EXPECT_EQ(tShowsThroughLines(*tCorner, tSystemLines), 0) << "the floor shows through the system data";
}

// The floor of seed 1234 typed into the viewer as its instructions say, its bottom
// scrolled into the middle of the screen: under the floor's lowest walls down to the
// map's edge the rock shows its top, with no strip of bricks along the bottom.
TEST_F(SampleGeneratorTexts, NoStrayBricksLieUnderTheFloorOfSeed1234)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    for (SDL_Scancode tKey : { SDL_SCANCODE_RETURN, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                               SDL_SCANCODE_RETURN, SDL_SCANCODE_7 })
        Tap(tKey);
    ASSERT_EQ(rGenerator->GetSeed(), 1234);
    ASSERT_EQ(rGenerator->GetStage(), 7);
    WheelToFullSize(*rGenerator);
    ASSERT_FLOAT_EQ(rGenerator->GetZoom(), 1.0f);

    const int tW = rGenerator->GetWidth(), tH = rGenerator->GetHeight();
    int tLowestOpen = -1;
    for (int y = 0; y < tH; y++)
        for (int x = 0; x < tW; x++)
            if (!rGenerator->GetTile(x, y)->IsWall()) tLowestOpen = y;
    ASSERT_GE(tLowestOpen, 0);
    ASSERT_LT(tLowestOpen, tH - 4) << "no room under the floor for this test to look at";
    // The map's bottom edge to canvas row 560, its left edge to column 100.
    ScrollTowards(*rGenerator, 100.0f, 560.0f - 16.0f * tH);
    const int tOffX = static_cast<int>(rGenerator->GetViewOffsetX()), tOffY = static_cast<int>(rGenerator->GetViewOffsetY());
    // From two rows under the lowest open tile (its wall and that wall's cap may show) to
    // the map's last row, inside the red outline.
    const int tTop = std::max(0, (tLowestOpen + 2) * 16 + tOffY), tBottom = std::min(600, tH * 16 + tOffY - 2);
    const int tLeft = std::max(0, tOffX + 2), tRight = std::min(1366, tW * 16 + tOffX - 2);
    ASSERT_LT(tTop + 16, tBottom);
    ASSERT_LT(tLeft + 200, tRight);
    ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
    // The sample's bricks and their mortar, and the top of the rock (the body of a cap, and solid rock).
    const auto Near = [](const ktest::RGB& pAt, int pR, int pG, int pB) {
        return std::abs(pAt.r - pR) + std::abs(pAt.g - pG) + std::abs(pAt.b - pB) <= 12;
    };
    int tBricks = 0, tLowestBrick = -1, tCaps = 0;
    for (int y = tTop; y < tBottom; y++)
        for (int x = tLeft; x < tRight; x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            if (Near(tAt, 104, 72, 52) || Near(tAt, 58, 40, 30)) {
                tBricks++;
                tLowestBrick = y;
            }
            tCaps += Near(tAt, 120, 88, 62) ? 1 : 0;
        }
    EXPECT_EQ(tBricks, 0) << "bricks show under the floor, the lowest on canvas row " << tLowestBrick << " (the map ends at "
                          << tH * 16 + tOffY << ")";
    EXPECT_GT(tCaps, (tBottom - tTop) * (tRight - tLeft) / 4) << "the rock under the floor shows no top";
}

// The canvas drawn at three quarters of its size, as in a window smaller than the
// canvas: the instructions stay six lines apart from each other, and the dash of "1-7"
// is still there between the 1 and the 7.
TEST_F(SampleGeneratorTexts, TheInstructionsReadWholeInASmallerWindow)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ASSERT_EQ(rGenerator->GetStage(), 0);
    BirchFont* rSmall = mLibrary->GetFont("Adlev Generator Small");
    ASSERT_NE(rSmall, nullptr);

    constexpr float cxScale = 0.75f;
    ktest::PieceReader tFrame([rGenerator]() {
        glScalef(cxScale, cxScale, 1.0f);
        rGenerator->Render();
    });
    const auto tLines = InkRuns(tFrame, 0, 300, 1366);
    ASSERT_EQ(tLines.size(), 6u) << "a header and five instructions, each apart";
    for (size_t i = 1; i < tLines.size(); i++) EXPECT_GE(tLines[i].mBottom - tLines[i].mTop + 1, 9) << "line " << i;

    // The dash: its place along the first instruction, found by the widths of the text
    // before it and of the dash.
    const char* cxBefore = "Push the numeric keys from 1";
    const float tLeft = 10.0f + rSmall->GetTextWidth(cxBefore);
    const float tRight = tLeft + rSmall->GetTextWidth("-");
    int tDash = 0;
    for (int y = tLines[1].mTop; y <= tLines[1].mBottom; y++)
        for (int x = static_cast<int>(tLeft * cxScale) + 1; x < static_cast<int>(tRight * cxScale); x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            tDash += (tAt.r > 128 && tAt.g > 128 && tAt.b > 128) ? 1 : 0;
        }
    EXPECT_GT(tDash, 0) << "no dash between 1 and 7";
}

// The instructions' Enter types a seed on their own screen only. Their last line, as wide
// as its words in the small face, tells a player who has run a stage how to come back to
// it; done as it says (9, then Enter, the digits and Enter), the seed is the one typed.
TEST_F(SampleGeneratorTexts, TheInstructionsSayHowToTypeASeedOnceAFloorIsShownAndThatWorks)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    BirchFont* rSmall = mLibrary->GetFont("Adlev Generator Small");
    ASSERT_NE(rSmall, nullptr);
    {
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        const auto tLines = InkRuns(tFrame, 0, 300, 1366);
        ASSERT_GE(tLines.size(), 6u) << "a header and five instructions";
        const float tWords = rSmall->GetTextWidth("Once a floor is shown, push 9 to come back to this screen, then Enter to type a seed.");
        const Run& rLast = tLines.back();
        EXPECT_NEAR(static_cast<float>(rLast.mRight - rLast.mLeft + 1), tWords, 6.0f) << "the last instruction";
    }

    Tap(SDL_SCANCODE_7);
    ASSERT_EQ(rGenerator->GetStage(), 7);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(rGenerator->IsSeedEntryActive()) << "Enter types no seed over a floor";
    Tap(SDL_SCANCODE_9);
    ASSERT_EQ(rGenerator->GetStage(), 0);
    for (SDL_Scancode tKey : { SDL_SCANCODE_RETURN, SDL_SCANCODE_4, SDL_SCANCODE_2, SDL_SCANCODE_RETURN }) Tap(tKey);
    EXPECT_FALSE(rGenerator->IsSeedEntryActive());
    EXPECT_EQ(rGenerator->GetSeed(), 42);
}

// Key 9 goes back to the instructions with no seed yet: the seed line says a new one is
// drawn, not "Seed: 0"; and once a floor is shown its help says how a seed is typed, and
// doing as it says (9, Enter, digits, Enter) gives the floor of that seed.
TEST_F(SampleGeneratorTexts, TheSeedLineAndTheHelpAgreeWithNineAndEnter)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    ktest::ValueGuard<bool> tQuit(Global::Shared()->gQuit);
    srand(7);
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    BirchFont* rMain = mLibrary->GetFont("Adlev Generator Main");
    BirchFont* rSmall = mLibrary->GetFont("Adlev Generator Small");
    ASSERT_TRUE(rMain && rSmall);

    ktest::StderrCapture tQuiet;
    Tap(SDL_SCANCODE_7);
    ASSERT_GE(rGenerator->GetStage(), 4);
    ASSERT_NE(rGenerator->GetSeed(), 0);
    {
        // The floor scrolled away, so only the texts are left at the lower left.
        ScrollTowards(*rGenerator, -20000.0f, -20000.0f);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        const auto tLines = InkRuns(tFrame, 400, 768, 700);
        ASSERT_EQ(tLines.size(), 6u) << "five help lines and the seed";
        const int tWant = 10 + rSmall->GetTextWidth("To type a seed: push 9, then Enter");
        EXPECT_NEAR(tLines[4].mRight, tWant, 6) << "no line says how to type a seed";
    }

    Tap(SDL_SCANCODE_9);
    ASSERT_EQ(rGenerator->GetStage(), 0);
    {
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        const auto tLines = InkRuns(tFrame, 600, 768, 1366);
        ASSERT_EQ(tLines.size(), 1u);
        const int tWant = 10 + rMain->GetTextWidth("Seed: a new one, drawn when the generator runs");
        EXPECT_NEAR(tLines[0].mRight, tWant, 6) << "the seed line does not say a new seed is drawn";
    }

    // As the help says: Enter, a number, Enter; then 1 draws the floor of that seed.
    Tap(SDL_SCANCODE_RETURN);
    for (SDL_Scancode tDigit : { SDL_SCANCODE_4, SDL_SCANCODE_2 }) Tap(tDigit);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(rGenerator->GetSeed(), 42);
    Tap(SDL_SCANCODE_1);
    EXPECT_EQ(rGenerator->GetStage(), 1);
    EXPECT_EQ(rGenerator->GetSeed(), 42);
}

// The line under "System Data" that says whose spawn and path markers are drawn, read
// as the player sees it: the page keys go from everyone's markers to one enemy's at a
// time, counted from 1, and no press shows a number below that.
TEST_F(SampleGeneratorTexts, ThePathsLineNamesWhoseMarkersAreShown)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    BirchFont* rMain = mLibrary->GetFont("Adlev Generator Main");
    ASSERT_NE(rMain, nullptr);
    rGenerator->SetSeed(1869552893);
    ktest::StderrCapture tQuiet;
    Tap(SDL_SCANCODE_7);
    ASSERT_EQ(rGenerator->GetStage(), 7);
    const int tPlaced = AdventureLevelGenerator::xScriptData.GetSpawnCount();
    ASSERT_GE(tPlaced, 1);
    // The floor scrolled away, so the line stands alone on its box.
    ScrollTowards(*rGenerator, -20000.0f, -20000.0f);

    // The line's inked pixels, and those of the wanted words drawn alone in its place.
    const float tLineY = 10.0f + 3.0f * rMain->GetLineHeight();
    auto tInk = [tLineY, rMain](ktest::PieceReader& rFrame) {
        std::vector<std::pair<int, int>> tPoints;
        for (int y = static_cast<int>(tLineY); y < static_cast<int>(tLineY + rMain->GetLineHeight()); y++)
            for (int x = 0; x < 700; x++) {
                const ktest::RGB tAt = rFrame.At(x, y);
                if (tAt.r > 128 && tAt.g > 128 && tAt.b > 128) tPoints.emplace_back(x, y);
            }
        return tPoints;
    };
    struct Case
    {
        SDL_Scancode mKey;
        int mPresses;
        std::string mWant;
    };
    const Case cxCases[] = {
        { SDL_SCANCODE_UNKNOWN, 0, " Paths: all" },
        { SDL_SCANCODE_PAGEUP, 2, " Paths: all" },
        { SDL_SCANCODE_PAGEDOWN, 1, " Paths: enemy 1 of " + std::to_string(tPlaced) },
        { SDL_SCANCODE_PAGEDOWN, tPlaced - 1, " Paths: enemy " + std::to_string(tPlaced) + " of " + std::to_string(tPlaced) },
        { SDL_SCANCODE_PAGEDOWN, 1, " Paths: enemy " + std::to_string(tPlaced + 1) + ", not placed" },
        { SDL_SCANCODE_PAGEUP, tPlaced + 3, " Paths: all" },
    };
    for (const Case& rCase : cxCases) {
        for (int i = 0; i < rCase.mPresses; i++) Tap(rCase.mKey);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        ktest::PieceReader tWant([rMain, &rCase, tLineY]() {
            KestrelColor::ClearMixer();
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            rMain->DrawText(10.0f, tLineY, 0, 1.0f, rCase.mWant.c_str());
        });
        const auto tWantInk = tInk(tWant);
        ASSERT_GT(tWantInk.size(), 50u) << rCase.mWant;
        EXPECT_TRUE(tInk(tFrame) == tWantInk) << "the line does not read \"" << rCase.mWant << "\"";
    }
}

// Zoomed out to half size before the floor is drawn, as a player does with the wheel:
// the floor's red outline stands in the middle of the canvas, and so does the next floor
// after 9 starts over at the same zoom.
TEST_F(SampleGeneratorTexts, AtHalfZoomTheFloorStandsInTheMiddleOfTheCanvas)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScopeAtTheStartZoom tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    // The first reading only records the wheel; two notches down reach half size.
    for (int tWheel : { 0, -1, -2 }) {
        mControls->SetMouseCoordsByCanvas(683, 384, tWheel);
        Ticks(1);
    }
    ASSERT_FLOAT_EQ(rGenerator->GetZoom(), 0.5f);

    for (int tFloor = 0; tFloor < 2; tFloor++) {
        // Stage 1 only: nothing but the outline is drawn.
        Tap(SDL_SCANCODE_9);
        Tap(SDL_SCANCODE_1);
        ASSERT_EQ(rGenerator->GetStage(), 1);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        auto tIsRed = [&tFrame](int pX, int pY) {
            const ktest::RGB tAt = tFrame.At(pX, pY);
            return tAt.r > 200 && tAt.g < 60 && tAt.b < 60;
        };
        int tLeft = -1, tRight = -1, tTop = -1, tBottom = -1;
        for (int x = 0; x < 1366; x++)
            if (tIsRed(x, 384)) {
                if (tLeft < 0) tLeft = x;
                tRight = x;
            }
        for (int y = 0; y < 768; y++)
            if (tIsRed(683, y)) {
                if (tTop < 0) tTop = y;
                tBottom = y;
            }
        // Sixteen pixels a tile at half size.
        const float tDrawnW = rGenerator->GetWidth() * 8.0f, tDrawnH = rGenerator->GetHeight() * 8.0f;
        ASSERT_GE(tLeft, 0) << "no outline crosses the middle row";
        ASSERT_GE(tTop, 0) << "no outline crosses the middle column";
        EXPECT_NEAR(tRight - tLeft, tDrawnW, 2.0f) << "floor " << tFloor;
        EXPECT_NEAR((tLeft + tRight) * 0.5f, 683.0f, 2.0f) << "floor " << tFloor << " is not in the middle across";
        EXPECT_NEAR((tTop + tBottom) * 0.5f, 384.0f, 2.0f) << "floor " << tFloor << " is not in the middle down";
        EXPECT_NEAR(tBottom - tTop, tDrawnH, 2.0f) << "floor " << tFloor;
    }
}

} // namespace

namespace {

// However long an arrow key is held, part of the floor's red outline stays on the canvas.
TEST_F(SampleGeneratorTexts, HoldingAnArrowKeyNeverScrollsTheFloorOffTheCanvas)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScopeAtTheStartZoom tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    for (const SDL_Scancode tArrow : { SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN }) {
        SCOPED_TRACE(SDL_GetScancodeName(tArrow));
        Tap(SDL_SCANCODE_9);
        Tap(SDL_SCANCODE_1);
        ASSERT_EQ(rGenerator->GetStage(), 1);
        // Ten seconds of scrolling.
        Hold(tArrow, 600);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        int tRed = 0;
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1366; x++) {
                const ktest::RGB tAt = tFrame.At(x, y);
                if (tAt.r > 200 && tAt.g < 60 && tAt.b < 60) tRed++;
            }
        EXPECT_GT(tRed, 40) << "the floor's outline has left the canvas";
    }
}

} // namespace

namespace {

// Under the system data, every stage says what it shows and which key goes on from it:
// stage 1, which draws only the red frame, names it.
TEST_F(SampleGeneratorTexts, EveryStageSaysWhatItShowsAndWhatToPressNext)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    BirchFont* rMain = mLibrary->GetFont("Adlev Generator Main");
    ASSERT_NE(rMain, nullptr);
    ktest::StderrCapture tQuiet;
    const struct
    {
        SDL_Scancode mKey;
        int mStage;
        const char* mShows;
        const char* mNext;
    } cxCases[] = {
        { SDL_SCANCODE_1, 1, " Shows: the floor's size (red frame)", " Next: push 2 to lay out the rooms" },
        { SDL_SCANCODE_2, 2, " Shows: the rooms (white), centres in green", " Next: push 3 to dig the tunnels" },
        { SDL_SCANCODE_3, 3, " Shows: the rooms joined by tunnels", " Next: push 4 to place the exits" },
        { SDL_SCANCODE_4, 4, " Shows: entrance (cyan mark), exit (magenta mark)", " Next: push 5 to place the treasure" },
        { SDL_SCANCODE_5, 5, " Shows: treasure (yellow marks), ways to it in white", " Next: push 6 to place enemies" },
        { SDL_SCANCODE_6, 6, " Shows: the enemies and their paths", " Next: push 7 to build the textures" },
        { SDL_SCANCODE_7, 7, " Shows: the finished floor", " Next: push 9 for a new floor" },
    };
    const float tM = rMain->GetLineHeight();
    // The inked pixels of one text line at the left of the canvas, below where the
    // descenders of the line above reach.
    auto tInk = [tM](ktest::PieceReader& rFrame, float pY) {
        std::vector<std::pair<int, int>> tPoints;
        for (int y = static_cast<int>(pY + tM / 4.0f); y < static_cast<int>(pY + tM); y++)
            for (int x = 0; x < 700; x++) {
                const ktest::RGB tAt = rFrame.At(x, y);
                if (tAt.r > 128 && tAt.g > 128 && tAt.b > 128) tPoints.emplace_back(x, y);
            }
        return tPoints;
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mStage);
        Tap(SDL_SCANCODE_9);
        rGenerator->SetSeed(1869552893);
        Tap(rCase.mKey);
        ASSERT_EQ(rGenerator->GetStage(), rCase.mStage);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        for (int tLine = 0; tLine < 2; tLine++) {
            const char* rWant = tLine == 0 ? rCase.mShows : rCase.mNext;
            const float tY = 10.0f + (4.0f + tLine) * tM;
            ktest::PieceReader tAlone([rMain, rWant, tY]() {
                KestrelColor::ClearMixer();
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                rMain->DrawText(10.0f, tY, 0, 1.0f, rWant);
            });
            const auto tWantInk = tInk(tAlone, tY);
            ASSERT_GT(tWantInk.size(), 50u) << rWant;
            EXPECT_TRUE(tInk(tFrame, tY) == tWantInk) << "the line does not read \"" << rWant << "\"";
        }
    }
}

} // namespace

namespace {

// Stage 5 draws the marks its line and stage 4's name: the entrance's tile in cyan, the
// exit's in magenta and every treasure spot in yellow, each read at the tile's middle
// once the view is scrolled to it.
TEST_F(SampleGeneratorTexts, ThePlacedEntranceExitAndTreasureShowAsTheirMarks)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    Tap(SDL_SCANCODE_9);
    rGenerator->SetSeed(1869552893);
    Tap(SDL_SCANCODE_5);
    ASSERT_EQ(rGenerator->GetStage(), 5);
    int tChecked[3] = { 0, 0, 0 };
    for (int x = 0; x < rGenerator->GetWidth(); x++) {
        for (int y = 0; y < rGenerator->GetHeight(); y++) {
            const ALGTile* rTile = rGenerator->GetTile(x, y);
            const int tKind = rTile->mIsEntrance ? 0 : rTile->mIsExit ? 1 : rTile->mHasTreasure ? 2 : -1;
            if (tKind < 0) continue;
            const float tZoom = rGenerator->GetZoom();
            ScrollTowards(*rGenerator, 683.0f / tZoom - (x * 16.0f + 8.0f), 384.0f / tZoom - (y * 16.0f + 8.0f));
            const int tCx = static_cast<int>((x * 16.0f + 8.0f + rGenerator->GetViewOffsetX()) * tZoom);
            const int tCy = static_cast<int>((y * 16.0f + 8.0f + rGenerator->GetViewOffsetY()) * tZoom);
            if (tCx < 300 || tCx > 1000 || tCy < 250 || tCy > 520) continue;
            ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
            const ktest::RGB cxWant[3] = { { 0, 255, 255 }, { 255, 0, 255 }, { 255, 255, 0 } };
            EXPECT_TRUE(tFrame.Near(tCx, tCy, cxWant[tKind], 30)) << "tile " << x << ", " << y;
            tChecked[tKind]++;
        }
    }
    EXPECT_EQ(tChecked[0], 1) << "the entrance was not read";
    EXPECT_EQ(tChecked[1], 1) << "the exit was not read";
    EXPECT_GT(tChecked[2], 0) << "no treasure spot was read";
}

// A new floor's first view shows all of it: built to stage 4 from a typed seed, with
// the zoom the viewer starts at, the entrance's cyan mark and the exit's magenta mark
// both lie whole on the canvas, in their colours (seeds whose floors run taller than
// the canvas at full size).
TEST_F(SampleGeneratorTexts, ANewFloorsFirstViewShowsTheEntranceAndTheExitWhole)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScopeAtTheStartZoom tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    for (const int tSeed : { 1570565823, 1440707251, 1234 }) {
        SCOPED_TRACE(tSeed);
        BuildFloorOfSeed(tSeed, SDL_SCANCODE_4);
        ASSERT_EQ(rGenerator->GetStage(), 4);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        const float tZoom = rGenerator->GetZoom();
        int tSeen[2] = { 0, 0 };
        for (int x = 0; x < rGenerator->GetWidth(); x++) {
            for (int y = 0; y < rGenerator->GetHeight(); y++) {
                const ALGTile* rTile = rGenerator->GetTile(x, y);
                if (!rTile->mIsEntrance && !rTile->mIsExit) continue;
                const int tKind = rTile->mIsEntrance ? 0 : 1;
                SCOPED_TRACE(tKind == 0 ? "the entrance" : "the exit");
                // The mark's coloured square, tile (x, y) inset by 2 floor pixels.
                const float tLft = (x * 16.0f + 2.0f + rGenerator->GetViewOffsetX()) * tZoom;
                const float tTop = (y * 16.0f + 2.0f + rGenerator->GetViewOffsetY()) * tZoom;
                const float tSide = 12.0f * tZoom;
                ASSERT_GE(tLft, 0.0f);
                ASSERT_GE(tTop, 0.0f);
                ASSERT_LE(tLft + tSide, 1366.0f);
                ASSERT_LE(tTop + tSide, 768.0f);
                const ktest::RGB cxWant[2] = { { 0, 255, 255 }, { 255, 0, 255 } };
                const int tIn = static_cast<int>(std::ceil(tLft + 1.0f)), tOut = static_cast<int>(std::floor(tLft + tSide - 1.0f));
                const int tUp = static_cast<int>(std::ceil(tTop + 1.0f)), tDown = static_cast<int>(std::floor(tTop + tSide - 1.0f));
                for (const int tX : { tIn, tOut })
                    for (const int tY : { tUp, tDown }) EXPECT_TRUE(tFrame.Near(tX, tY, cxWant[tKind], 40)) << tX << ", " << tY;
                tSeen[tKind]++;
            }
        }
        EXPECT_EQ(tSeen[0], 1);
        EXPECT_EQ(tSeen[1], 1);
    }
}

// A seed typed as 0 means none: the floor gets a seed drawn at random, and its seed line
// says so rather than showing another number as if the 0 were ignored.
TEST_F(SampleGeneratorTexts, ATypedZeroSeedSaysTheSeedWasDrawn)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    srand(11);
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    BirchFont* rMain = mLibrary->GetFont("Adlev Generator Main");
    ASSERT_NE(rMain, nullptr);
    ktest::StderrCapture tQuiet;
    for (const int tTyped : { 0, 42 }) {
        SCOPED_TRACE(tTyped);
        BuildFloorOfSeed(tTyped);
        ASSERT_EQ(rGenerator->GetStage(), 7);
        ASSERT_NE(rGenerator->GetSeed(), 0);
        ScrollTowards(*rGenerator, -20000.0f, -20000.0f);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        // Left of the room data, which stands at 800.
        const auto tLines = InkRuns(tFrame, 400, 768, 790);
        ASSERT_FALSE(tLines.empty());
        const std::string tWant = tTyped == 0
                                      ? "Seed: " + std::to_string(rGenerator->GetSeed()) + ", drawn at random (0 means none)"
                                      : std::string("Seed: 42");
        EXPECT_NEAR(tLines.back().mRight, 10 + rMain->GetTextWidth(tWant.c_str()), 6) << "the seed line does not read " << tWant;
    }
}

// Stage 2 draws what its line names: the rooms in white, each with a small green mark at
// its centre.
TEST_F(SampleGeneratorTexts, StageTwoDrawsTheRoomsInTheColoursItsLineNames)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScope tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    Tap(SDL_SCANCODE_9);
    rGenerator->SetSeed(1869552893);
    Tap(SDL_SCANCODE_2);
    ASSERT_EQ(rGenerator->GetStage(), 2);
    ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
    // Between the texts at the top and at the bottom of the canvas.
    int tWhite = 0, tGreen = 0;
    for (int y = 160; y < 600; y++)
        for (int x = 0; x < 1366; x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            if (tAt.r > 200 && tAt.g > 200 && tAt.b > 200) tWhite++;
            if (tAt.g > 200 && tAt.r < 60 && tAt.b < 60) tGreen++;
        }
    EXPECT_GT(tWhite, 20 * 256) << "the rooms are not white";
    EXPECT_GT(tGreen, 14) << "no centre marked green";
    EXPECT_LT(tGreen, tWhite / 50) << "the rooms are green, not white";
}

} // namespace

namespace {

// The floors the viewer was seen to frame badly. Their rooms lie well inside the grid.
const int cxFramedSeeds[] = { 1234, 12345, 1249782741, 1764806204 };

// At half size, where a whole floor fits the canvas: along the middle row and column the
// red outline runs right along the drawn floor on all four sides, with no bare black
// strip between it and the rock.
TEST_F(SampleGeneratorTexts, TheRedOutlineHugsTheDrawnFloorOnEverySide)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScopeAtTheStartZoom tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    for (int tWheel : { 0, -1, -2 }) {
        mControls->SetMouseCoordsByCanvas(683, 384, tWheel);
        Ticks(1);
    }
    ASSERT_FLOAT_EQ(rGenerator->GetZoom(), 0.5f);
    for (const int tSeed : cxFramedSeeds) {
        SCOPED_TRACE("seed " + std::to_string(tSeed));
        BuildFloorOfSeed(tSeed);
        ASSERT_EQ(rGenerator->GetSeed(), tSeed);
        ASSERT_EQ(rGenerator->GetStage(), 7);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        auto tIsRed = [&tFrame](int pX, int pY) {
            const ktest::RGB tAt = tFrame.At(pX, pY);
            return tAt.r > 200 && tAt.g < 60 && tAt.b < 60;
        };
        // The outline is the outermost red on the middle row and column; the spawns'
        // red markers all lie inside it.
        int tLeft = -1, tRight = -1, tTop = -1, tBottom = -1;
        for (int x = 0; x < 1366; x++)
            if (tIsRed(x, 384)) {
                if (tLeft < 0) tLeft = x;
                tRight = x;
            }
        for (int y = 0; y < 768; y++)
            if (tIsRed(683, y)) {
                if (tTop < 0) tTop = y;
                tBottom = y;
            }
        ASSERT_GE(tLeft, 0) << "no outline crosses the middle row";
        ASSERT_GE(tTop, 0) << "no outline crosses the middle column";
        // Blank pixels in the strip 2 to 6 pixels inside each side, over the middle
        // 200 pixels of that side.
        auto tBlank = [&tFrame](int pX0, int pY0, int pX1, int pY1) {
            int tCount = 0;
            for (int y = pY0; y < pY1; y++)
                for (int x = pX0; x < pX1; x++) {
                    const ktest::RGB tAt = tFrame.At(x, y);
                    tCount += tAt.r + tAt.g + tAt.b < 40 ? 1 : 0;
                }
            return tCount;
        };
        EXPECT_LT(tBlank(tLeft + 2, 284, tLeft + 6, 484), 40) << "a bare strip inside the left side";
        EXPECT_LT(tBlank(tRight - 5, 284, tRight - 1, 484), 40) << "a bare strip inside the right side";
        EXPECT_LT(tBlank(583, tTop + 2, 783, tTop + 6), 40) << "a bare strip inside the top";
        EXPECT_LT(tBlank(583, tBottom - 5, 783, tBottom - 1), 40) << "a bare strip inside the bottom";
    }
}

// The entrance ladder of a finished floor climbs from the entrance tile, on the floor
// where the party arrives, up the wall above it: its wood shows on all three tiles, also
// where the entrance has no floor beside it.
TEST_F(SampleGeneratorTexts, TheEntranceLadderStandsOnTheFloor)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScopeAtTheStartZoom tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    for (const int tSeed : cxFramedSeeds) {
        SCOPED_TRACE("seed " + std::to_string(tSeed));
        BuildFloorOfSeed(tSeed);
        ASSERT_EQ(rGenerator->GetStage(), 7);
        WheelToFullSize(*rGenerator);
        ASSERT_FLOAT_EQ(rGenerator->GetZoom(), 1.0f);
        const int tX = rGenerator->GetEntranceX(), tY = rGenerator->GetEntranceY();
        ASSERT_TRUE(rGenerator->GetTile(tX, tY)->IsFloor());
        // The entrance to the middle of the canvas.
        ScrollTowards(*rGenerator, 683.0f - tX * 16.0f, 384.0f - tY * 16.0f);
        const int tLeft = tX * 16 + static_cast<int>(rGenerator->GetViewOffsetX());
        const int tFoot = tY * 16 + static_cast<int>(rGenerator->GetViewOffsetY());
        ASSERT_TRUE(tLeft > 400 && tLeft < 950 && tFoot > 250 && tFoot < 550) << "the entrance is not where the test looks";
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        // The sample ladder's wood, on the entrance tile and the two tiles above it.
        for (int tRow = 0; tRow < 3; tRow++) {
            int tWood = 0;
            for (int y = tFoot - 16 * tRow; y < tFoot - 16 * tRow + 16; y++)
                for (int x = tLeft; x < tLeft + 16; x++) {
                    const ktest::RGB tAt = tFrame.At(x, y);
                    tWood += std::abs(tAt.r - 120) + std::abs(tAt.g - 80) + std::abs(tAt.b - 40) <= 6 ? 1 : 0;
                }
            EXPECT_GE(tWood, 40) << "no ladder on the tile " << tRow << " above the entrance";
        }
    }
}

// A finished floor scrolled as far as an arrow key takes it: its rooms still fill part of
// the middle of the canvas, where no text covers them.
TEST_F(SampleGeneratorTexts, HoldingAnArrowKeyKeepsTheRoomsInTheMiddleOfTheCanvas)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScopeAtTheStartZoom tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    for (const SDL_Scancode tArrow : { SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN }) {
        SCOPED_TRACE(SDL_GetScancodeName(tArrow));
        BuildFloorOfSeed(1249782741);
        ASSERT_EQ(rGenerator->GetStage(), 7);
        Hold(tArrow, 600);
        ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
        // The sample floor's grey stone.
        int tStone = 0;
        for (int y = 234; y < 534; y++)
            for (int x = 433; x < 933; x++) {
                const ktest::RGB tAt = tFrame.At(x, y);
                const int tHigh = std::max({ tAt.r, tAt.g, tAt.b }), tLow = std::min({ tAt.r, tAt.g, tAt.b });
                tStone += tLow >= 90 && tHigh <= 170 && tHigh - tLow <= 16 ? 1 : 0;
            }
        EXPECT_GT(tStone, 5000) << "no floor left in the middle of the canvas";
    }
}

} // namespace

namespace {

// Floors of several sizes typed in as the help says, each shown at the zoom its first
// view picks: wherever the red frame meets the texts, a dark gap lies between it and
// every letter; no letter's ink touches the frame's red.
TEST_F(SampleGeneratorTexts, TheFrameKeepsAGapFromEveryLetterAtEveryFloorSize)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ViewerDrawScopeAtTheStartZoom tScope;
    AdventureLevelGenerator* rGenerator = OpenViewer();
    ASSERT_NE(rGenerator, nullptr);
    ktest::StderrCapture tQuiet;
    for (const int tSeed : { 718687837, 1570565823, 1440707251, 1234 }) {
        for (const SDL_Scancode tStage : { SDL_SCANCODE_3, SDL_SCANCODE_5, SDL_SCANCODE_6 }) {
            BuildFloorOfSeed(tSeed, tStage);
            SCOPED_TRACE(testing::Message() << "seed " << tSeed << ", " << rGenerator->GetWidth() << " x " << rGenerator->GetHeight()
                                            << " at zoom " << rGenerator->GetZoom() << ", stage " << rGenerator->GetStage());
            ASSERT_EQ(rGenerator->GetStage(), tStage - SDL_SCANCODE_1 + 1);
            ktest::PieceReader tFrame([rGenerator]() { rGenerator->Render(); });
            auto tIsRed = [](const ktest::RGB& pAt) { return pAt.r > 150 && pAt.g < 80 && pAt.b < 80; };
            auto tIsInk = [](const ktest::RGB& pAt) { return pAt.r > 128 && pAt.g > 128 && pAt.b > 128; };
            // The floor's white tiles lie a wall's width inside the frame: only letters
            // can be this near it.
            int tRed = 0, tTouching = 0;
            for (int y = 0; y < 768; y++)
                for (int x = 0; x < 1366; x++) {
                    if (!tIsRed(tFrame.At(x, y))) continue;
                    tRed++;
                    for (int dy = -2; dy <= 2; dy++)
                        for (int dx = -2; dx <= 2; dx++) {
                            const int tX = x + dx, tY = y + dy;
                            if (tX < 0 || tY < 0 || tX >= 1366 || tY >= 768) continue;
                            if (tIsInk(tFrame.At(tX, tY))) {
                                if (tTouching++ == 0) ADD_FAILURE() << "a letter touches the frame at " << tX << ", " << tY;
                            }
                        }
                }
            ASSERT_GT(tRed, 500) << "no frame drawn";
            EXPECT_EQ(tTouching, 0);
        }
    }
}

} // namespace
