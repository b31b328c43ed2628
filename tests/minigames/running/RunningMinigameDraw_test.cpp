// The running minigame and the dance game drawn into the test window and read back:
// the course's tiles cut from a sheet whose cells are told apart by colour, the
// runner blinking while invulnerable, the hearts sliding in with the intro, and a
// judged arrow fading where it was pressed.
#include "core/data/DataLibrary.h"
#include "menus/MenuFixtures.h"
#include "minigames/dance/DAvaVurovGame.h"
#include "minigames/running/RunningMinigame.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace ktest {
namespace {

// Draws the two minigames through a GL context and checks single pixels of the result, which is
// why each sprite under test gets a colour of its own. MinigameDraw sets the display statics and
// puts a DataLibrary of plain-coloured images into the global state before a test body constructs
// its game. The test then brings the game into a state with setters or updates, Frame draws and
// captures it, and At and Is find the window pixel for a canvas point and compare it. DanceDraw
// builds on the same set-up and adds the dance game's images and font.
struct Colour { uint8_t r, g, b, a; };
constexpr Colour cxPlain{ 0, 200, 0, 255 };
constexpr Colour cxHeart{ 255, 0, 0, 255 };
constexpr Colour cxHole{ 0, 0, 255, 255 };
constexpr Colour cxHurdle{ 255, 128, 0, 255 };
// Near black, yet 30 per channel lies outside the tolerance of 24 in Is, so a wrongly cut cell
// can't pass for the cleared background.
constexpr Colour cxOther{ 30, 30, 30, 255 };

// The colour of a sheet cell: plain ground, the heart, the hole and the hurdle stand out.
Colour CellColour(int pCol, int pRow)
{
    if (pRow == 0 && pCol == 0) return cxPlain;
    if (pRow == 0 && pCol == 3) return cxHeart;
    // Rows 3 and 4 share a colour, so a matching pixel proves a hole cell was drawn but not which
    // of the two.
    if (pCol == 0 && (pRow == 3 || pRow == 4)) return cxHole;
    if (pCol == 1 && pRow == 4) return cxHurdle;
    return cxOther;
}

// The caller owns the returned bitmap: the library is given a deleter along with it, and mRunner
// holds it in a unique_ptr.
BirchBitmap* SolidImage(int pSize, Colour pColour)
{
    std::vector<uint8_t> tPixels(static_cast<size_t>(pSize) * pSize * 4);
    for (size_t i = 0; i < tPixels.size(); i += 4) {
        tPixels[i] = pColour.r;
        tPixels[i + 1] = pColour.g;
        tPixels[i + 2] = pColour.b;
        tPixels[i + 3] = pColour.a;
    }
    return new BirchBitmap(tPixels.data(), pSize, pSize);
}

class MinigameDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGL = GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << GLContext::Error();
        mGLState.emplace();
        Global* rGlobal = Global::Shared();
        rGlobal->gWindowWidth = cxCanvasSide;
        rGlobal->gWindowHeight = cxCanvasSide;
        rGlobal->gCanvasWidth = DisplayManager::cxCanvasW;
        rGlobal->gCanvasHeight = DisplayManager::cxCanvasH;
        DisplayManager::xUseHardLetterbox = true;
        DisplayManager::xHorizontalOffset = 0;
        // At repeats this offset of 56 and the height of 144 below as literals, so the numbers
        // have to change together.
        DisplayManager::xVerticalOffset = 56;
        DisplayManager::xViewportW = cxCanvasSide;
        DisplayManager::xViewportH = 144;
        mLibrary = new DataLibrary();
        rGlobal->gDataLibrary = mLibrary;

        // The sheet: 8 x 9 cells, rows stored bottom first as archive images are.
        const int tW = 128, tH = 144;
        std::vector<uint8_t> tPixels(static_cast<size_t>(tW) * tH * 4);
        for (int y = 0; y < tH; y++) {
            for (int x = 0; x < tW; x++) {
                const Colour tColour = CellColour(x / 16, y / 16);
                // The flip lets CellColour count rows from the top: its row 0, y 0 to 15, lands in
                // buffer rows 143 down to 128.
                uint8_t* rOut = &tPixels[(static_cast<size_t>(tH - 1 - y) * tW + x) * 4];
                rOut[0] = tColour.r;
                rOut[1] = tColour.g;
                rOut[2] = tColour.b;
                rOut[3] = tColour.a;
            }
        }
        mLibrary->AddPath("Root/Images/Sprites/RunningMinigame/");
        mLibrary->RegisterPointer("Root/Images/Sprites/RunningMinigame/All", new BirchBitmap(tPixels.data(), tW, tH),
                                  BirchBitmap::DeleteThis);
        // Alpha 0 keeps the tutorial pages from adding a colour of their own to the probed pixels.
        for (int i = 0; i < 6; i++) {
            const std::string tPath = "Root/Images/Sprites/RunningMinigame/Tutorial" + std::to_string(i);
            mLibrary->RegisterPointer(tPath.c_str(), SolidImage(4, { 0, 0, 0, 0 }), BirchBitmap::DeleteThis);
        }
        mRunner.reset(SolidImage(16, { 255, 0, 255, 255 }));
    }
    void TearDown() override
    {
        // Cleared before the delete so that the global never points at a dead library. The games
        // are locals of the test bodies and are gone by now.
        Global::Shared()->gDataLibrary = nullptr;
        delete mLibrary;
    }
    // Calls Render but no Update, so the frame shows the state the test has set and the game's
    // clocks aren't ticked. The pixels are captured while the projection from StdOrtho is still in
    // place.
    template <typename T> std::unique_ptr<Readback> Frame(T& rGame)
    {
        DisplayManager::StdOrtho();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        rGame.Render();
        auto tReadback = std::make_unique<Readback>();
        DisplayManager::CleanOrtho();
        return tReadback;
    }
    // The window pixel of a canvas point.
    static Pixel At(const Readback& pReadback, float pX, float pY)
    {
        // Canvas y 700, for example, becomes 131.25, is cut to 131 and lands on window row 187.
        return pReadback.At(static_cast<int>(pX * cxCanvasSide / 1366.0f), static_cast<int>(pY * 144.0f / 768.0f) + 56);
    }
    static bool Is(const Pixel& pPixel, Colour pColour)
    {
        // Each channel may differ by up to 23; alpha isn't compared.
        return std::abs(pPixel.r - pColour.r) < 24 && std::abs(pPixel.g - pColour.g) < 24 && std::abs(pPixel.b - pColour.b) < 24;
    }
    // A constructed game in its running phase, shown fully.
    void Running(RunningMinigame& rGame)
    {
        rGame.Construct();
        ASSERT_TRUE(rGame.IsConstructed());
        rGame.Activate();
        rGame.SetFade(90);
        rGame.SetShownTicks(30);
        rGame.SetPhase(RunningMinigame::cxPhaseCountdown, 100);
        rGame.SetCourse(100, 1200);
        // Every one of the 3 by 4 slots gets the same magenta image, so the runner's colour
        // doesn't depend on the frame chosen. The fixture keeps the bitmap and outlives the game
        // that points to it.
        for (int s = 0; s < 3; s++) {
            for (int f = 0; f < 4; f++) rGame.SetPlayerImg(s, f, mRunner.get());
        }
    }
    // The canvas centre of a course cell (no scroll).
    static float CellX(int pIndex) { return 32.0f + 3.0f * (1366.0f / 3.0f - 16.0f - 16.0f * pIndex) + 24.0f; }
    // A cell is 16 units at triple size, 48 canvas points, and the 24 aims at its centre: lane 2
    // gives 192 + 192 + 24 = 408. In CellX a higher index lies further left: 12 gives 798, 16
    // gives 606.
    static float CellY(int pLane) { return 192.0f + 3.0f * 16.0f * (2 + pLane) + 24.0f; }

    GLContext* mGL = nullptr;
    std::optional<GLStateScope> mGLState;
    DisplayStaticsGuard mDisplayStatics;
    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    DataLibrary* mLibrary = nullptr;
    std::unique_ptr<BirchBitmap> mRunner;
};

TEST_F(MinigameDraw, CourseTilesComeFromTheirSheetCells)
{
    RunningMinigame tGame;
    Running(tGame);
    tGame.SetCell(2, 12, RunningMinigame::cxGroundHurdle, RunningMinigame::cxHazardHurdle);
    // A hole takes two kinds of tile, its top in the upper lane and its side in the lane below,
    // both in the same column.
    tGame.SetCell(1, 16, RunningMinigame::cxGroundHoleTop, RunningMinigame::cxHazardHole);
    tGame.SetCell(2, 16, RunningMinigame::cxGroundHoleSide, RunningMinigame::cxHazardHole);
    const auto tFrame = Frame(tGame);
    EXPECT_TRUE(Is(At(*tFrame, CellX(20), CellY(3)), cxPlain)) << At(*tFrame, CellX(20), CellY(3)).g;
    EXPECT_TRUE(Is(At(*tFrame, CellX(12), CellY(2)), cxHurdle));
    EXPECT_TRUE(Is(At(*tFrame, CellX(16), CellY(1)), cxHole));
    EXPECT_TRUE(Is(At(*tFrame, CellX(16), CellY(2)), cxHole)) << "the hole top reaches over the lane below";
    // Below the course the band is black.
    EXPECT_TRUE(Is(At(*tFrame, 683.0f, 700.0f), { 0, 0, 0, 255 }));
}

TEST_F(MinigameDraw, TheRunnerBlinksWhileInvulnerable)
{
    RunningMinigame tGame;
    Running(tGame);
    // The runner's frame covers (1102, 342) to (1150, 390) on the canvas.
    struct Case { int mInvulnerability; bool mShown; };
    // The cases fit a runner hidden whenever the counter divides by three: 120 and 117 are hidden,
    // 119 and 118 shown. Zero divides too but must be shown, as it means not invulnerable.
    for (const Case& rCase : { Case{ 0, true }, Case{ 120, false }, Case{ 119, true }, Case{ 118, true }, Case{ 117, false } }) {
        tGame.SetInvulnerability(rCase.mInvulnerability);
        const auto tFrame = Frame(tGame);
        EXPECT_EQ(Is(At(*tFrame, 1126.0f, 366.0f), { 255, 0, 255, 255 }), rCase.mShown) << rCase.mInvulnerability;
    }
}

TEST_F(MinigameDraw, HeartsSlideInWithTheIntro)
{
    RunningMinigame tGame;
    Running(tGame);
    struct Case { int mTicks; bool mShown; };
    // The probed heart is still absent at intro tick 69 and in place by 130, so the slide has to
    // reach this point in between.
    for (const Case& rCase : { Case{ 10, false }, Case{ 69, false }, Case{ 130, true } }) {
        tGame.SetPhase(RunningMinigame::cxPhaseIntro, rCase.mTicks);
        const auto tFrame = Frame(tGame);
        EXPECT_EQ(Is(At(*tFrame, 80.0f, 16.0f), cxHeart), rCase.mShown) << rCase.mTicks;
    }
    // A lost heart flies off.
    tGame.SetPhase(RunningMinigame::cxPhaseCountdown, 100);
    tGame.SetCell(3, RunningMinigame::cxRunnerColumn, RunningMinigame::cxGroundHurdle, RunningMinigame::cxHazardHurdle);
    tGame.TakeHit();
    EXPECT_EQ(tGame.GetHitPoints(), 4);
    // Thirty updates give the lost heart time to leave its place before the pixels are read.
    for (int i = 0; i < 30; i++) tGame.Update();
    EXPECT_FALSE(Is(At(*Frame(tGame), 144.0f, 16.0f), cxHeart));
    // The probes are one heart apart, 32 points: with four points left the heart at 112 stays
    // while the one at 144 is gone.
    EXPECT_TRUE(Is(At(*Frame(tGame), 112.0f, 16.0f), cxHeart));
}

class DanceDraw : public MinigameDraw
{
protected:
    void SetUp() override
    {
        MinigameDraw::SetUp();
        mLibrary->AddPath("Root/Images/KPopSprites/UI/");
        for (const char* rName : { "ArrowNon", "ArrowTop", "ArrowRgt", "ArrowBot", "ArrowLft", "ArrowAct", "ArrowCan",
                                   "ArrowBox", "Encourage0", "Encourage1", "Encourage2", "DiscLate", "DiscEarly", "DiscWrong" }) {
            const std::string tPath = std::string("Root/Images/KPopSprites/UI/") + rName;
            // Just the up arrow is opaque, in cyan; the other images are transparent, so cyan in a
            // frame can come from nothing else registered here.
            const bool tArrow = !strcmp(rName, "ArrowTop");
            mLibrary->RegisterPointer(tPath.c_str(),
                                      SolidImage(32, tArrow ? Colour{ 0, 255, 255, 255 } : Colour{ 0, 0, 0, 0 }),
                                      BirchBitmap::DeleteThis);
        }
        mLibrary->RegisterFont("Plain", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Plain", "Dance Score");
    }
};

TEST_F(DanceDraw, AnUnpressedArrowVanishesLeftOfTheScreenWithoutPenalty)
{
    DAvaVurovGame tGame;
    tGame.SetActive(true);
    for (int i = 0; i < 30; i++) tGame.Update();
    // Gives the game a combo of 1 and a score of 500 to lose; the checks at the end expect both
    // unchanged.
    tGame.GainScore(2);
    tGame.RegisterInstruction(100, 1);
    // x = 683 + (100 - tick) x 683 / 180: -99.3 at tick 306, -103.1 at tick 307.
    tGame.SetDanceTick(306);
    Frame(tGame);
    ASSERT_EQ(tGame.GetInstructions().size(), 1u);
    // No Update runs between the two frames, so it is drawing at this tick that removes the arrow.
    tGame.SetDanceTick(307);
    Frame(tGame);
    EXPECT_TRUE(tGame.GetInstructions().empty());
    EXPECT_EQ(tGame.GetCombo(), 1);
    EXPECT_EQ(tGame.GetScore(), 500);
}

TEST_F(DanceDraw, AJudgedArrowFadesWhereItWasPressed)
{
    DAvaVurovGame tGame;
    ASSERT_TRUE(tGame.AreAssetsReady());
    tGame.SetActive(true);
    tGame.RegisterInstruction(100, 1);
    // Thirty ticks before the arrow is due, so the 30 updates below bring the clock to exactly 100
    // and the arrow to x 683.
    tGame.SetDanceTick(70);
    for (int i = 0; i < 30; i++) tGame.Update();
    ASSERT_EQ(tGame.GetDanceTick(), 100);
    const Pixel tDue = At(*Frame(tGame), 683.0f, 530.0f);
    EXPECT_GT(tDue.g, 200);
    EXPECT_GT(tDue.b, 200);
    // Judged, it stays at the box and fades while the clock runs on.
    tGame.GetInstructions()[0].mIsJudged = true;
    // By tick 110 an unjudged arrow would have moved on by 10 x 683 / 180, about 38 points; the
    // probe stays at 683.
    for (int i = 0; i < 10; i++) tGame.Update();
    const Pixel tFading = At(*Frame(tGame), 683.0f, 530.0f);
    EXPECT_GT(tFading.g, 20);
    // Over the black background, fading shows as falling green: clearly below the due frame, yet
    // not gone after ten updates.
    EXPECT_LT(tFading.g, tDue.g - 60);
    for (int i = 0; i < 10; i++) tGame.Update();
    // Drawn before the list is checked, since an arrow can be dropped while rendering, as the test
    // above shows.
    Frame(tGame);
    EXPECT_TRUE(tGame.GetInstructions().empty());
}

} // namespace
} // namespace ktest
