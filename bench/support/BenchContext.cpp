// What the benchmarks share: one hidden window with a compatibility context for the
// whole run, the 2D canvas the draw benchmarks start from, and scratch lump archives.
#include "BenchContext.h"

#include "core/lumps/BirchLumpManager.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

bool EnsureBenchContext()
{
    static bool xTried = false;
    static bool xMade = false;
    if (xTried) return xMade;
    xTried = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* tWindow = SDL_CreateWindow("Kestrel Engine Bench", 0, 0, cxBenchWindowW, cxBenchWindowH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!tWindow) return false;
    if (!SDL_GL_CreateContext(tWindow)) return false;
    DisplayManager::WrangleExec();
    xMade = true;
    return true;
}

void SetBenchCanvas()
{
    glViewport(0, 0, cxBenchWindowW, cxBenchWindowH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, cxBenchWindowW, cxBenchWindowH, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

bool EnsureBenchFreeType()
{
    return BirchFont::xFTLibrary || FT_Init_FreeType(&BirchFont::xFTLibrary) == 0;
}

BenchScratchArchive::BenchScratchArchive(const char* pFileName)
{
    char tTemplate[] = "/tmp/kestrel-bench-XXXXXX";
    if (!mkdtemp(tTemplate)) return;
    mDir = tTemplate;
    mPath = mDir + "/" + pFileName;
    FILE* tEmpty = fopen(mPath.c_str(), "wb");
    if (!tEmpty) return;
    fwrite("BirchLumpFile100\0\0\0\0", 1, 20, tEmpty);
    fclose(tEmpty);
    mReady = true;
}

BenchScratchArchive::~BenchScratchArchive()
{
    if (!mPath.empty()) unlink(mPath.c_str());
    if (!mDir.empty()) rmdir(mDir.c_str());
}

void BenchScratchArchive::Fill(const std::function<void(BirchLumpManager&)>& pRegister)
{
    if (!mReady) return;
    BirchLumpManager tManager;
    tManager.Open(mPath.c_str());
    pRegister(tManager);
    tManager.MergeLumps();
    tManager.Write(mPath.c_str());
}
