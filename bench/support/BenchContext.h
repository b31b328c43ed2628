// What the benchmarks share: one hidden window with a compatibility context for the
// whole run, the 2D canvas the draw benchmarks start from, and scratch lump archives.
#pragma once

#include <functional>
#include <string>

class BirchLumpManager;

constexpr int cxBenchWindowW = 1366;
constexpr int cxBenchWindowH = 768;

// Makes the hidden window and its context on first use; false when there is no display.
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
