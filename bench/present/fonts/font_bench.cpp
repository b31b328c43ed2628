// Text in one frame under the GL driver: 1,000 strings of 40 characters drawn with
// a TrueType font against a bare loop of as many textured quads, and the same
// strings measured without drawing. Each drawn frame ends with glFinish so the
// driver's own work is counted.
#include "present/fonts/BirchFont.h"
#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int cxStrings = 1000;
constexpr int cxLength = 40;

// The shared context and canvas, with the font library the fonts are built with.
bool EnsureContext()
{
    if (!EnsureBenchContext() || !EnsureBenchFreeType()) return false;
    SetBenchCanvas();
    return true;
}

BirchFont* BenchFont()
{
    static BirchFont* xFont = nullptr;
    if (!xFont) {
        xFont = new BirchFont();
        xFont->ConstructWith(KESTREL_BENCH_FONT, 14, cxFontPrecacheNearest);
    }
    return xFont;
}

const std::vector<std::string>& Strings()
{
    static std::vector<std::string> xStrings;
    if (xStrings.empty()) {
        for (int i = 0; i < cxStrings; i++) {
            std::string tText;
            for (int c = 0; c < cxLength; c++) tText.push_back(static_cast<char>(' ' + 1 + (i * 7 + c * 13) % 94));
            xStrings.push_back(tText);
        }
    }
    return xStrings;
}

} // namespace

static void BM_FontDrawStrings(benchmark::State& pState)
{
    if (!EnsureContext()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    BirchFont* rFont = BenchFont();
    const std::vector<std::string>& rStrings = Strings();
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < cxStrings; i++) rFont->DrawText(10.0f + (i % 4) * 330.0f, (i / 4) % 48 * 16.0f, rStrings[i].c_str());
        glFinish();
    }
    pState.SetItemsProcessed(pState.iterations() * cxStrings * cxLength);
}
BENCHMARK(BM_FontDrawStrings)->Unit(benchmark::kMillisecond);

// The same number of quads, each its own textured quad at its own place.
static void BM_BareTexturedQuads(benchmark::State& pState)
{
    if (!EnsureContext()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    BirchFont* rFont = BenchFont();
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT);
        rFont->Bind();
        for (int i = 0; i < cxStrings; i++) {
            glPushMatrix();
            glTranslatef(10.0f + (i % 4) * 330.0f, (i / 4) % 48 * 16.0f, 0.0f);
            for (int c = 0; c < cxLength; c++) {
                glBegin(GL_QUADS);
                glTexCoord2f(0.0f, 0.0f); glVertex2f(0.0f, 0.0f);
                glTexCoord2f(0.0f, 0.02f); glVertex2f(0.0f, 14.0f);
                glTexCoord2f(0.01f, 0.02f); glVertex2f(9.0f, 14.0f);
                glTexCoord2f(0.01f, 0.0f); glVertex2f(9.0f, 0.0f);
                glEnd();
                glTranslatef(8.0f, 0.0f, 0.0f);
            }
            glPopMatrix();
        }
        glFinish();
    }
    pState.SetItemsProcessed(pState.iterations() * cxStrings * cxLength);
}
BENCHMARK(BM_BareTexturedQuads)->Unit(benchmark::kMillisecond);

static void BM_FontMeasureStrings(benchmark::State& pState)
{
    if (!EnsureContext()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    BirchFont* rFont = BenchFont();
    const std::vector<std::string>& rStrings = Strings();
    for (auto _ : pState) {
        int tTotal = 0;
        for (const std::string& rText : rStrings) tTotal += rFont->GetTextWidth(rText.c_str());
        benchmark::DoNotOptimize(tTotal);
    }
    pState.SetItemsProcessed(pState.iterations() * cxStrings * cxLength);
}
BENCHMARK(BM_FontMeasureStrings)->Unit(benchmark::kMicrosecond);
