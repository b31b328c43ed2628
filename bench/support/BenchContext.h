// What the benchmarks share: one hidden window with a compatibility context for the
// whole run, the 2D canvas the draw benchmarks start from, scratch lump archives, and
// the scope that puts back the program-wide state a benchmark changes.
#pragma once

#include "core/base/Global.h"

#include <functional>
#include <string>

class BirchLumpManager;

constexpr int cxBenchWindowW = 1366;
constexpr int cxBenchWindowH = 768;

// Makes the hidden window and its context on first use; on every call makes the
// context current and sets the texture limits a display sets. False when there is
// no display.
bool EnsureBenchContext();

// Top-left origin over the whole window, textures and alpha blending on, depth test off.
// Every draw benchmark sets it, since an earlier one may have left other state behind.
void SetBenchCanvas();

// The font library the engine's fonts are built with, started once for the run.
bool EnsureBenchFreeType();

// A lump archive in a directory of its own under /tmp, written with the engine's own
// writer from the lumps the caller registers; both are removed when the archive goes.
class BenchScratchArchive
{
public:
    explicit BenchScratchArchive(const char* pFileName);
    ~BenchScratchArchive();
    BenchScratchArchive(const BenchScratchArchive&) = delete;
    BenchScratchArchive& operator=(const BenchScratchArchive&) = delete;

    // Registers the caller's lumps on the empty archive, then merges and writes it.
    void Fill(const std::function<void(BirchLumpManager&)>& pRegister);

    bool IsReady() const { return mReady; }
    const std::string& Path() const { return mPath; }

private:
    std::string mDir;
    std::string mPath;
    bool mReady = false;
};

// Saves the global record and the engine statics that benchmarks set (the tile size,
// the flexible menus' control loading, the display's viewport and texture limits) and
// puts them back when the scope ends. Every benchmark that changes any of them holds
// one for its whole run, as each test holds its guards, so the next benchmark starts
// from the state this one found.
class BenchStateScope
{
public:
    BenchStateScope();
    ~BenchStateScope();
    BenchStateScope(const BenchStateScope&) = delete;
    BenchStateScope& operator=(const BenchStateScope&) = delete;

private:
    Global mGlobal;
    float mSizePerTile = 0.0f;
    bool mNeedsToLoadControls = false;
    int mViewportW = 0;
    int mViewportH = 0;
    int mMaxTextureSize = 0;
    float mAtlasMaxSize = 0.0f;
};
