// Flexible menus and bordered cards. The menu tick of a 100-button menu with the
// mouse still against the same tick with the mouse moving between buttons (the
// hover walk runs only when the mouse moved); and 100 bordered cards per frame
// under the GL driver against 100 plain textured quads of the same sizes. Each
// pair is also timed side by side in one benchmark that reports the ratio.
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int cxButtons = 100;
constexpr int cxCards = 100;

// The program-wide pieces a menu reads, made once for the run: controls, a data
// library with the menu's images and a font that was never built (one-pixel texts).
// They are in the global record only while a benchmark uses them: the caller holds a
// BenchStateScope.
FlexMenu* BenchMenu()
{
    static FlexMenu* xMenu = nullptr;
    static ControlManager* xControls = nullptr;
    static DataLibrary* xLibrary = nullptr;
    Global* rGlobal = Global::Shared();
    if (xMenu) {
        rGlobal->gControlManager = xControls;
        rGlobal->gDataLibrary = xLibrary;
        FlexMenu::xNeedsToLoadControls = false;
        return xMenu;
    }
    xControls = new ControlManager();
    rGlobal->gControlManager = xControls;
    rGlobal->gControlManager->SetupControls();
    DataLibrary* tLibrary = new DataLibrary();
    xLibrary = tLibrary;
    rGlobal->gDataLibrary = tLibrary;
    tLibrary->AddPath("Root/Images/GUI/System/");
    for (const char* rName : { "CardBorder", "UpArrow", "DnArrow" }) {
        tLibrary->RegisterPointer((std::string("Root/Images/GUI/System/") + rName).c_str(), new BirchBitmap(),
                                  BirchBitmap::DeleteThis);
    }
    tLibrary->RegisterFont("Plain", new BirchFont(), "None");
    tLibrary->RegisterFontAlias("Plain", "Flex Menu Main");
    tLibrary->RegisterFontAlias("Plain", "Flex Button Main");
    FlexMenu::xNeedsToLoadControls = false;
    xMenu = new FlexMenu();
    for (int i = 0; i < cxButtons; i++) {
        FlexButton* tButton = new FlexButton();
        tButton->SetName(("Button " + std::to_string(i)).c_str());
        tButton->SetPriority(i);
        xMenu->RegisterButton(tButton);
    }
    xMenu->Update();
    return xMenu;
}

// Canvas points on the 10th and the 90th button.
void MouseOnButton(FlexMenu* pMenu, int pSlot)
{
    const TwoDimensionReal& rCard = pMenu->GetCard();
    const TwoDimensionReal& rButton = pMenu->GetButtonI(pSlot)->GetDimensions();
    ControlManager::Fetch()->SetMouseCoordsByCanvas(static_cast<int>(rCard.mLft + rButton.mLft + 1.0f),
                                                    static_cast<int>(rCard.mTop + rButton.mTop + 12.0f), -700);
}

void UpdateStill(FlexMenu* pMenu)
{
    pMenu->Update();
}

void UpdateMoving(FlexMenu* pMenu, int pIteration)
{
    MouseOnButton(pMenu, pIteration % 2 ? 10 : 90);
    pMenu->Update();
}

// The shared context, with the canvas set afresh for each benchmark.
bool EnsureContext()
{
    if (!EnsureBenchContext()) return false;
    SetBenchCanvas();
    return true;
}

BirchBitmap* BorderImage()
{
    static BirchBitmap* xImage = nullptr;
    if (!xImage) {
        std::vector<uint8_t> tPixels(24 * 24 * 4, 200);
        xImage = new BirchBitmap(tPixels.data(), 24, 24);
        xImage->SetInternalFlip(true);
    }
    return xImage;
}

// Card i: a spread of sizes over the canvas.
void CardRect(int i, float& sL, float& sT, float& sR, float& sB)
{
    sL = static_cast<float>((i % 10) * 130);
    sT = static_cast<float>((i / 10) * 72);
    sR = sL + 40.0f + static_cast<float>((i * 37) % 80);
    sB = sT + 30.0f + static_cast<float>((i * 17) % 40);
}

void DrawCards()
{
    BirchBitmap* rImage = BorderImage();
    for (int i = 0; i < cxCards; i++) {
        float tL = 0.0f, tT = 0.0f, tR = 0.0f, tB = 0.0f;
        CardRect(i, tL, tT, tR, tB);
        VisualLevel::RenderBorderCardOver(rImage, tL, tT, tR, tB, 511);
    }
    glFinish();
}

void DrawPlainQuads()
{
    BirchBitmap* rImage = BorderImage();
    for (int i = 0; i < cxCards; i++) {
        float tL = 0.0f, tT = 0.0f, tR = 0.0f, tB = 0.0f;
        CardRect(i, tL, tT, tR, tB);
        rImage->Bind();
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f); glVertex2f(tL, tT);
        glTexCoord2f(1.0f, 1.0f); glVertex2f(tR, tT);
        glTexCoord2f(1.0f, 0.0f); glVertex2f(tR, tB);
        glTexCoord2f(0.0f, 0.0f); glVertex2f(tL, tB);
        glEnd();
    }
    glFinish();
}

template <typename F> double SecondsOf(F pWork, int pRounds)
{
    const auto tStart = std::chrono::steady_clock::now();
    for (int i = 0; i < pRounds; i++) pWork(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

} // namespace

static void BM_FlexMenuUpdateStillMouse(benchmark::State& pState)
{
    BenchStateScope tState;
    FlexMenu* rMenu = BenchMenu();
    MouseOnButton(rMenu, 10);
    rMenu->Update();
    for (auto _ : pState) UpdateStill(rMenu);
}
BENCHMARK(BM_FlexMenuUpdateStillMouse);

static void BM_FlexMenuUpdateMovingMouse(benchmark::State& pState)
{
    BenchStateScope tState;
    FlexMenu* rMenu = BenchMenu();
    int tIteration = 0;
    for (auto _ : pState) UpdateMoving(rMenu, tIteration++);
}
BENCHMARK(BM_FlexMenuUpdateMovingMouse);

// Target: still / moving below 0.2.
static void BM_FlexMenuUpdateStillToMovingRatio(benchmark::State& pState)
{
    BenchStateScope tState;
    FlexMenu* rMenu = BenchMenu();
    constexpr int cxRounds = 20000;
    double tStill = 0.0;
    double tMoving = 0.0;
    for (auto _ : pState) {
        MouseOnButton(rMenu, 10);
        rMenu->Update();
        tStill += SecondsOf([&](int) { UpdateStill(rMenu); }, cxRounds);
        tMoving += SecondsOf([&](int i) { UpdateMoving(rMenu, i); }, cxRounds);
    }
    pState.counters["ratio"] = tMoving > 0.0 ? tStill / tMoving : 0.0;
}
BENCHMARK(BM_FlexMenuUpdateStillToMovingRatio)->Iterations(5);

static void BM_BorderCardsFrame(benchmark::State& pState)
{
    if (!EnsureContext()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : pState) DrawCards();
    pState.SetItemsProcessed(pState.iterations() * cxCards);
}
BENCHMARK(BM_BorderCardsFrame);

static void BM_PlainQuadsFrame(benchmark::State& pState)
{
    if (!EnsureContext()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : pState) DrawPlainQuads();
    pState.SetItemsProcessed(pState.iterations() * cxCards);
}
BENCHMARK(BM_PlainQuadsFrame);

// Target: cards / plain quads below 3.
static void BM_BorderCardsToPlainQuadsRatio(benchmark::State& pState)
{
    if (!EnsureContext()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    constexpr int cxFrames = 200;
    double tCards = 0.0;
    double tPlain = 0.0;
    for (auto _ : pState) {
        tCards += SecondsOf([](int) { DrawCards(); }, cxFrames);
        tPlain += SecondsOf([](int) { DrawPlainQuads(); }, cxFrames);
    }
    pState.counters["ratio"] = tPlain > 0.0 ? tCards / tPlain : 0.0;
}
BENCHMARK(BM_BorderCardsToPlainQuadsRatio)->Iterations(3);
