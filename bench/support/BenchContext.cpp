// What the benchmarks share: one hidden window with a compatibility context for the
// whole run, the 2D canvas the draw benchmarks start from, scratch lump archives, and
// the scope that puts back the program-wide state a benchmark changes.
#include "BenchContext.h"

#include "core/lumps/BirchLumpManager.h"
#include "menus/flex/FlexMenu.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <unistd.h>

namespace {

// What opening a display sets: the largest texture side, and atlases half as wide.
void SetDisplayTextureLimits()
{
    GLint tMaxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &tMaxTextureSize);
    if (tMaxTextureSize < 1) return;
    BirchBitmap::xMaxTextureSize = tMaxTextureSize;
    BirchBitmap::xAtlasMaxSize = static_cast<float>(tMaxTextureSize / 2);
}

} // namespace

bool EnsureBenchContext()
{
    static bool xTried = false;
    static SDL_Window* xWindow = nullptr;
    static SDL_GLContext xContext = nullptr;
    // A benchmark that opens a display of its own leaves no context current when it
    // closes it; every user of the shared context binds it again, with the texture
    // limits a display sets, so that no result depends on which benchmarks ran before.
    if (xTried) {
        if (!xContext || SDL_GL_MakeCurrent(xWindow, xContext) != 0) return false;
        SetDisplayTextureLimits();
        return true;
    }
    xTried = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    xWindow = SDL_CreateWindow("Kestrel Engine Bench", 0, 0, cxBenchWindowW, cxBenchWindowH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!xWindow) return false;
    xContext = SDL_GL_CreateContext(xWindow);
    if (!xContext) return false;
    DisplayManager::WrangleExec();
    SetDisplayTextureLimits();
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

static_assert(std::is_trivially_copyable<Global>::value, "the global record is saved and restored as bytes");

BenchStateScope::BenchStateScope()
    : mSizePerTile(TileLayer::cxSizePerTile), mNeedsToLoadControls(FlexMenu::xNeedsToLoadControls),
      mViewportW(DisplayManager::xViewportW), mViewportH(DisplayManager::xViewportH),
      mMaxTextureSize(BirchBitmap::xMaxTextureSize), mAtlasMaxSize(BirchBitmap::xAtlasMaxSize)
{
    memcpy(&mGlobal, Global::Shared(), sizeof(Global));
}

BenchStateScope::~BenchStateScope()
{
    memcpy(Global::Shared(), &mGlobal, sizeof(Global));
    TileLayer::cxSizePerTile = mSizePerTile;
    FlexMenu::xNeedsToLoadControls = mNeedsToLoadControls;
    DisplayManager::xViewportW = mViewportW;
    DisplayManager::xViewportH = mViewportH;
    BirchBitmap::xMaxTextureSize = mMaxTextureSize;
    BirchBitmap::xAtlasMaxSize = mAtlasMaxSize;
}
