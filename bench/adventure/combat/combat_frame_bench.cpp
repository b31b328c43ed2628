// One combat frame (four party members, six enemies with five effect lines each,
// a party member choosing an all-enemies ability so six target tooltips show)
// against drawing as many textured quads bare as the frame draws, timed side by
// side in one run; the ratio is what the screen's own work costs over the quads.
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/BenchContext.h"
#include "world/maps/MapManager.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The flow state a frame reads, set directly (the bench has no running combat).
struct AdventureCombatUIDrawAccess
{
    // Fills in by hand the fields that running combat would set, then builds the target list. The
    // acting entity goes to the head of the turn order before BuildTargetList runs. The 8 passed
    // there is the same value Setup gives the ability through SetTargettingFlag, so change both
    // together.
    static void ChooseTargets(AdventureCombatUI* pUI, AdventureCombatEntity* pActing, AdventureCombatAction* pAbility)
    {
        pUI->mResourcesLoaded = true;
        pUI->mTurnPhase = 1;
        pUI->mPhaseTimer = 40;
        pUI->mPlayerPanelMode = 1;
        pUI->mPlayerPanelTimer = 60;
        pUI->mCommandHighlightTimer = 20;
        pUI->mIntroStage = 0;
        pUI->mIsTargetting = true;
        pUI->rSelectedAbility = pAbility;
        pUI->mActingPartySlot = 0;
        // Zeroed memory, so every field of the pack except rEntity starts as zero or null.
        CombatDisplayPack* nHead = static_cast<CombatDisplayPack*>(calloc(1, sizeof(CombatDisplayPack)));
        nHead->rEntity = pActing;
        pUI->mTurnOrder->AddElementAsHead("X", nHead);
        pUI->BuildTargetList(pActing, 8);
    }
};

namespace {

constexpr int cxPartyCount = 4;
constexpr int cxEnemyCount = 6;
constexpr int cxEffectsEach = 5;

using GlBeginQuery = void (*)(GLenum, GLuint);
using GlEndQuery = void (*)(GLenum);
using GlGenQueries = void (*)(GLsizei, GLuint*);
using GlGetQueryObjectuiv = void (*)(GLuint, GLenum, GLuint*);

// Made once for the run. Its library and map manager are in the global record only
// while a benchmark uses them, under that benchmark's BenchStateScope.
struct FrameBench
{
    DataLibrary* mLibrary = nullptr;
    MapManager* mMaps = nullptr;
    AdventureCombatUI* rUI = nullptr;
    BirchBitmap* mQuadImage = nullptr;
    // Stays 0 when the query functions can't be found, and that keeps mReady false.
    int mQuads = 0;
    bool mReady = false;

    // Called when the bench is first built and again on each later Setup, because the scope of the
    // previous benchmark has put the old pointers back by then.
    void Install() const
    {
        Global::Shared()->gDataLibrary = mLibrary;
        Global::Shared()->gMapManager = mMaps;
    }
};

// Gives all four bytes of each pixel the same shade, the fourth included, so 16 x 16 at 128 is
// 1024 bytes of 128. The caller owns the returned bitmap.
BirchBitmap* SolidImage(int pW, int pH, uint8_t pShade)
{
    std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4, pShade);
    return new BirchBitmap(tPixels.data(), pW, pH);
}

// Both portraits use one path, whose image Setup registers before it makes any combatant.
AdventureCombatEntity* MakeCombatant(const char* pName, bool pEnemy, const char* pPortrait)
{
    AdventureCombatEntity* nEntity = new AdventureCombatEntity();
    nEntity->SetName(pName);
    if (pEnemy) nEntity->FlagAsEnemy();
    nEntity->SetHealthMax(100);
    nEntity->SetHealth(60);
    nEntity->SetDamageAverage(10);
    nEntity->SetFieldPortrait(pPortrait);
    nEntity->SetTurnPortrait(pPortrait);
    return nEntity;
}

// Triangles the frame sends down, through the primitives query; quads count two.
int CountFrameQuads(AdventureCombatUI* pUI)
{
    const auto tGen = reinterpret_cast<GlGenQueries>(SDL_GL_GetProcAddress("glGenQueries"));
    const auto tBegin = reinterpret_cast<GlBeginQuery>(SDL_GL_GetProcAddress("glBeginQuery"));
    const auto tEnd = reinterpret_cast<GlEndQuery>(SDL_GL_GetProcAddress("glEndQuery"));
    const auto tGet = reinterpret_cast<GlGetQueryObjectuiv>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    // A zero count makes the benchmarks skip with an error instead of calling through a null
    // pointer.
    if (!tGen || !tBegin || !tEnd || !tGet) return 0;
    GLuint tQuery = 0;
    tGen(1, &tQuery);
    SetBenchCanvas();
    tBegin(GL_PRIMITIVES_GENERATED, tQuery);
    pUI->Render();
    tEnd(GL_PRIMITIVES_GENERATED);
    GLuint tTriangles = 0;
    // Asking for GL_QUERY_RESULT waits until the count is final, so no polling is needed.
    tGet(tQuery, GL_QUERY_RESULT, &tTriangles);
    // For example, 240 triangles give 120 quads; an odd triangle left over is dropped by the
    // integer division.
    return static_cast<int>(tTriangles / 2);
}

// The bench, installed in the global record; the caller holds a BenchStateScope.
FrameBench& Setup()
{
    static FrameBench xBench;
    // On failure rUI is still null, so the next call tries again from the start.
    if (!EnsureBenchContext() || !EnsureBenchFreeType()) return xBench;
    // rUI is set only after the whole screen has been built, so a non-null value means there is
    // nothing left to make. If the count then came out as 0, the bench stays unready for the rest
    // of the run.
    if (xBench.rUI) {
        xBench.Install();
        return xBench;
    }
    Global* rGlobal = Global::Shared();
    DataLibrary* tLibrary = new DataLibrary();
    xBench.mLibrary = tLibrary;
    xBench.mMaps = new MapManager();
    // Has to come before the map manager is read back from the global record below.
    xBench.Install();

    BirchFont* tFont = new BirchFont();
    tFont->ConstructWith(KESTREL_BENCH_FONT, 16, cxFontPrecacheNearest);
    tLibrary->RegisterFont("Bench", tFont, "None");
    for (const char* rAlias : { "Adventure Combat Damage", "Adventure Combat Header", "Adventure Combat Main",
                                "Adventure Combat Description", "Adventure Combat Small" }) {
        tLibrary->RegisterFontAlias("Bench", rAlias);
    }
    for (const std::string& rPath : AdventureCombatUI::GetRequestedImages()) {
        DataLibrary::QuietScope tQuiet(tLibrary);
        // A path that is already registered, such as one listed twice, keeps its first image.
        if (tLibrary->GetEntry(rPath.c_str())) continue;
        // Keeps the folder part with its slash: "Root/Images/Bench/Combat/Portrait" would give
        // "Root/Images/Bench/Combat/". With no slash, npos + 1 wraps to 0 and the result is an
        // empty string.
        tLibrary->AddPath(rPath.substr(0, rPath.rfind('/') + 1).c_str());
        tLibrary->RegisterPointer(rPath.c_str(), SolidImage(16, 16, 128), BirchBitmap::DeleteThis);
    }
    tLibrary->AddPath("Root/Images/Bench/Combat/");
    tLibrary->RegisterPointer("Root/Images/Bench/Combat/Portrait", SolidImage(120, 160, 200), BirchBitmap::DeleteThis);

    AdventureCombatUI* rUI = rGlobal->gMapManager->GetAdventureCombatUI();
    rUI->Construct();
    AdventureCombatEntity* rActing = nullptr;
    for (int i = 0; i < cxPartyCount; i++) {
        const std::string tName = "Member" + std::to_string(i);
        AdventureCombatEntity* rMember = MakeCombatant(tName.c_str(), false, "Root/Images/Bench/Combat/Portrait");
        rUI->RegisterPartyCharacter(rMember);
        rUI->ActivateMember(tName.c_str(), i);
        // Member 0 sits in slot 0, the slot ChooseTargets marks as acting.
        if (i == 0) rActing = rMember;
    }
    for (int i = 0; i < cxEnemyCount; i++) {
        const std::string tName = "Enemy" + std::to_string(i);
        AdventureCombatEntity* rEnemy = MakeCombatant(tName.c_str(), true, "Root/Images/Bench/Combat/Portrait");
        for (int e = 0; e < cxEffectsEach; e++) {
            // Zeroed first, so fields not set below hold zero. Six enemies with five packs each
            // make 30 effects in the frame.
            CombatEffectPack* nEffect = static_cast<CombatEffectPack*>(calloc(1, sizeof(CombatEffectPack)));
            snprintf(nEffect->mSourceName, sizeof(nEffect->mSourceName), "Effect %i", e);
            nEffect->mCode = e;
            nEffect->mStrength = 5;
            nEffect->mDuration = 3;
            rEnemy->GetEffectList()->AddElementAsTail("X", nEffect);
        }
        rUI->RegisterEnemyCharacter(rEnemy);
    }
    AdventureCombatAction* tSweep = new AdventureCombatAction();
    tSweep->SetName("Sweep");
    tSweep->SetTargettingFlag(8);
    tSweep->SetUIRenderPos(0, 0);
    rActing->RegisterAction(tSweep);
    // Comes after the party, the enemies and the action are registered, since the target list is
    // built here and must find the six enemies.
    AdventureCombatUIDrawAccess::ChooseTargets(rUI, rActing, tSweep);

    xBench.rUI = rUI;
    xBench.mQuadImage = SolidImage(64, 64, 128);
    // Counted once the flow state is set, so the number belongs to the same screen that is timed
    // later. This render is itself untimed.
    xBench.mQuads = CountFrameQuads(rUI);
    // Besides a usable count, there must be one info box per enemy; otherwise the frame would lack
    // the tooltips it is meant to measure.
    xBench.mReady = xBench.mQuads > 0 && rUI->GetTargetInfoBoxes()->GetListSize() == cxEnemyCount;
    return xBench;
}

// Returns seconds. The canvas is set before the clock starts, and glFinish holds the clock until
// the drawing is done, not merely submitted.
double TimeFrame(FrameBench& pBench)
{
    SetBenchCanvas();
    const auto tStart = std::chrono::steady_clock::now();
    pBench.rUI->Render();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

// The floor: the same number of textured quads, each drawn on its own as sprites are.
double TimeBareQuads(FrameBench& pBench)
{
    SetBenchCanvas();
    const auto tStart = std::chrono::steady_clock::now();
    // The strides scatter the quads while keeping x below 1300 and y below 700: quad 1 lands at
    // (37, 53), quad 40 at (180, 20).
    for (int i = 0; i < pBench.mQuads; i++) pBench.mQuadImage->Draw(static_cast<float>((i * 37) % 1300), static_cast<float>((i * 53) % 700));
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

} // namespace

static void BM_CombatFrame(benchmark::State& pState)
{
    // Must be made before Setup, which writes to the global record, so that the old values are
    // restored on every return.
    BenchStateScope tState;
    FrameBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or no primitives query");
    // The reported time is the library's own and includes setting the canvas; the seconds
    // TimeFrame returns are only kept from being optimised away.
    for (auto _ : pState) benchmark::DoNotOptimize(TimeFrame(rBench));
    pState.counters["quads"] = rBench.mQuads;
}
BENCHMARK(BM_CombatFrame);

static void BM_CombatFrameBareQuads(benchmark::State& pState)
{
    BenchStateScope tState;
    FrameBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or no primitives query");
    // Draws mQuads quads, the count taken from the combat frame, so both benchmarks report the
    // same counter.
    for (auto _ : pState) benchmark::DoNotOptimize(TimeBareQuads(rBench));
    pState.counters["quads"] = rBench.mQuads;
}
BENCHMARK(BM_CombatFrameBareQuads);

// Target: at most 2.
static void BM_CombatFrameToBareQuadsRatio(benchmark::State& pState)
{
    BenchStateScope tState;
    FrameBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or no primitives query");
    double tFrame = 0.0;
    double tBare = 0.0;
    for (auto _ : pState) {
        // Bare quads and frames alternate, so a slow drift in machine speed affects both sums
        // alike.
        for (int i = 0; i < 20; i++) {
            tBare += TimeBareQuads(rBench);
            tFrame += TimeFrame(rBench);
        }
    }
    // A ratio of the summed times, not a mean of ratios: 0.30 s of frames over 0.15 s of quads
    // gives 2. A zero floor reports 0 instead of dividing.
    pState.counters["ratio"] = tBare > 0.0 ? tFrame / tBare : 0.0;
    pState.counters["quads"] = rBench.mQuads;
}
// Ten iterations of 20 pairs time 200 frames and 200 bare passes.
BENCHMARK(BM_CombatFrameToBareQuadsRatio)->Iterations(10);
