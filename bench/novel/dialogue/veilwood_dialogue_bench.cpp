// The visual-novel text box drawn character by character against plain text
// drawing, in one run: a full three-line box revealed and drawn by RenderText
// (per-pair kerning, styles), and the same lines drawn at the same places by
// BirchFont::DrawText, each frame ended with glFinish. The counter "ratio" is the
// box's time over the font's (target: under 2).
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

bool EnsureContext()
{
    if (!EnsureBenchContext() || !EnsureBenchFreeType()) return false;
    SetBenchCanvas();
    return true;
}

std::string Text()
{
    std::string tText;
    for (int i = 0; i < 600; i++) tText.push_back(i % 7 == 6 ? ' ' : static_cast<char>('a' + (i * 5) % 26));
    return tText;
}

// An engine of its own with its fonts in a data library of its own, holding a full box revealed.
struct BenchBox
{
    DataLibrary mLibrary;
    BirchFont* mFont = nullptr;
    VeilwoodDialogue mDialogue;
    std::vector<std::string> mLines;

    BenchBox()
    {
        Global::Shared()->gDataLibrary = &mLibrary;
        mLibrary.AddPath("Root/Fonts/System/TTF/");
        mFont = new BirchFont();
        mFont->ConstructWith(KESTREL_BENCH_FONT, 40, cxFontPrecacheNearest);
        mLibrary.RegisterPointer("Root/Fonts/System/TTF/Swagger40", mFont, RootObject::DeleteThis);
        mDialogue.Construct();
        mDialogue.SetAppendSpeed(5000.0f);
        mDialogue.AppendDialogue(Text().c_str());
        while (mDialogue.IsTyping()) mDialogue.Update();
        for (int l = 0; l < VeilwoodDialogue::cxLines; l++) mLines.push_back(mDialogue.GetLine(l));
    }
};

} // namespace

static void BM_VeilwoodTextAgainstDrawText(benchmark::State& pState)
{
    if (!EnsureContext()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    // The box is made once for the run; its library is in the global record only here.
    BenchStateScope tState;
    static BenchBox* xBench = new BenchBox();
    Global::Shared()->gDataLibrary = &xBench->mLibrary;
    if (xBench->mLines.empty() || xBench->mLines[2].empty()) {
        pState.SkipWithError("the box did not fill three lines");
        return;
    }
    double tBoxSeconds = 0.0;
    double tFontSeconds = 0.0;
    for (auto _ : pState) {
        auto tStart = std::chrono::steady_clock::now();
        xBench->mDialogue.RenderText();
        glFinish();
        auto tMiddle = std::chrono::steady_clock::now();
        for (size_t l = 0; l < xBench->mLines.size(); l++)
            xBench->mFont->DrawText(76.0f, 594.0f + l * 35.0f, 0, 1.0f, xBench->mLines[l].c_str());
        glFinish();
        auto tEnd = std::chrono::steady_clock::now();
        tBoxSeconds += std::chrono::duration<double>(tMiddle - tStart).count();
        tFontSeconds += std::chrono::duration<double>(tEnd - tMiddle).count();
    }
    const double tRuns = static_cast<double>(pState.iterations());
    pState.counters["box_us"] = tBoxSeconds / tRuns * 1e6;
    pState.counters["drawtext_us"] = tFontSeconds / tRuns * 1e6;
    pState.counters["ratio"] = tFontSeconds > 0.0 ? tBoxSeconds / tFontSeconds : 0.0;
}
BENCHMARK(BM_VeilwoodTextAgainstDrawText);
