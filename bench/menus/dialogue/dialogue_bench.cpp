// The dialogue box's text drawing against plain text drawing, in one run: 1,000
// revealed letters drawn by RenderOnlyText and the same lines drawn at the same
// places by BirchFont::DrawText, each frame ended with glFinish. The counter
// "ratio" is the box's time over the font's (target: under 2).
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/base/BirchLinkedList.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int cxLetters = 1000;

// The shared context and canvas, with the font library the fonts are built with.
bool EnsureContext()
{
    if (!EnsureBenchContext() || !EnsureBenchFreeType()) return false;
    SetBenchCanvas();
    return true;
}

std::string Text()
{
    std::string tText;
    for (int i = 0; i < cxLetters; i++) tText.push_back(i % 7 == 6 ? ' ' : static_cast<char>('a' + (i * 5) % 26));
    return tText;
}

// A box with its images and fonts in a data library of its own, holding the text fully revealed.
struct BenchBox
{
    DataLibrary mLibrary;
    BirchFont* mFont = nullptr;
    WorldDialogue mBox;

    BenchBox()
    {
        Global::Shared()->gDataLibrary = &mLibrary;
        mFont = new BirchFont();
        mFont->ConstructWith(KESTREL_BENCH_FONT, 24, cxFontPrecacheNearest);
        mLibrary.RegisterFont("Bench Font", mFont, "");
        for (const char* rAlias : {"World Dialogue Main", "World Dialogue Heading", "World Dialogue Decision"})
            mLibrary.RegisterFontAlias("Bench Font", rAlias);
        mLibrary.AddPath("Root/Images/AdventureUI/Dialogue/");
        for (const char* rName : {"BorderCard", "NamelessBox", "NamePanel"})
            mLibrary.RegisterPointer((std::string("Root/Images/AdventureUI/Dialogue/") + rName).c_str(), new BirchBitmap(),
                                     BirchBitmap::DeleteThis);
        mBox.Construct();
        mBox.Show();
        mBox.SetInstantTextFlag(true);
        mBox.AppendString(Text().c_str());
        mBox.Update();
        BirchLinkedList* rLines = mBox.ResolveActiveDialogueList();
        for (int l = 0; l < rLines->GetListSize(); l++) {
            BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
            std::string tLine;
            for (int i = 0; i < rLine->GetListSize(); i++)
                tLine.push_back(static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter);
            mLines.push_back(tLine);
        }
    }

    std::vector<std::string> mLines;
};

} // namespace

static void BM_DialogueTextAgainstDrawText(benchmark::State& pState)
{
    if (!EnsureContext()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    // The box is made once for the run; its library is in the global record only here.
    BenchStateScope tState;
    static BenchBox* xBench = new BenchBox();
    Global::Shared()->gDataLibrary = &xBench->mLibrary;
    if (!xBench->mBox.IsConstructed()) {
        pState.SkipWithError("the box could not be constructed");
        return;
    }
    const float tLineHeight = static_cast<float>(xBench->mFont->GetTextHeight());
    double tBoxSeconds = 0.0;
    double tFontSeconds = 0.0;
    for (auto _ : pState) {
        auto tStart = std::chrono::steady_clock::now();
        xBench->mBox.RenderOnlyText(42.0f, 600.0f, 1.0f);
        glFinish();
        auto tMiddle = std::chrono::steady_clock::now();
        for (size_t l = 0; l < xBench->mLines.size(); l++)
            xBench->mFont->DrawText(42.0f, 600.0f + l * tLineHeight, 0, 1.0f, xBench->mLines[l].c_str());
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
BENCHMARK(BM_DialogueTextAgainstDrawText);
