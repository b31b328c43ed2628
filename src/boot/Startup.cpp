// From process start to the managers: the global record's defaults, the error
// log's lines, the move into the executable's folder, the command line and SDL.
#include "boot/Startup.h"

#include "boot/GameGear.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/math/KestrelPerlin.h"
#include "core/options/OptionsManager.h"
#include "firstperson/wad/WADFile.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <unistd.h>

namespace {

// The first-person renderer switches one "-renderprofile" name selects.
struct RenderProfile
{
    const char* rName;
    bool rWithVAOs;
    bool rTextures;
    bool rLightmaps;
    bool rDisallowAtlas;
};

// "FullNoVAO" deliberately sets the same values as "Standard".
constexpr RenderProfile cxRenderProfiles[] = {
    {"Standard", false, true, false, false},    {"Potato", false, true, false, true},
    {"OnlyLightmap", false, false, true, true}, {"FullNoVAO", false, true, false, false},
    {"FullVAO", true, true, true, false},
};

void ApplyRenderProfile(const char* pName)
{
    for (const RenderProfile& rProfile : cxRenderProfiles) {
        if (strcasecmp(rProfile.rName, pName)) continue;
        WADFile::xRenderWithVAOs = rProfile.rWithVAOs;
        WADFile::xRenderTextures = rProfile.rTextures;
        WADFile::xRenderLightmaps = rProfile.rLightmaps;
        WADFile::xDisallowTextureAtlas = rProfile.rDisallowAtlas;
        return;
    }
}

} // namespace

void AppendErrorLogLine(const char* pMessage)
{
    FILE* tLog = fopen("ErrorLog.txt", "a");
    if (!tLog) return;
    const time_t tNow = time(nullptr);
    // asctime ends with its own line break, so each entry spans two lines.
    fprintf(tLog, "%s - %s\n", asctime(localtime(&tNow)), pMessage ? pMessage : "");
    fclose(tLog);
}

void InitializeGlobals()
{
    CopyBounded(gxMemoryFile, sizeof(gxMemoryFile), "Not Set");
    gxMemoryLine = 0;
    CopyBounded(gxLastIssue, sizeof(gxLastIssue), "No issue.");

    AppendErrorLogLine("Begin program execution.");

    Global* tGlobal = Global::Shared();
    tGlobal->gCurrentEvent = SDL_Event{};
    tGlobal->gLoadInterrupt = nullptr;
    tGlobal->gDirectoryScans = new BirchLinkedList(true);
    tGlobal->gLuaManager = nullptr;
    tGlobal->gNetworkManager = nullptr;
    tGlobal->gSaveManager = nullptr;
    tGlobal->gSteamManager = nullptr;
    tGlobal->gLumpManager = nullptr;
    tGlobal->gCutsceneManager = nullptr;
    tGlobal->gEntityManager = nullptr;
    tGlobal->gMapManager = nullptr;
    tGlobal->gResetManager = nullptr;
    tGlobal->gAudioManager = nullptr;
    tGlobal->gCameraManager = nullptr;
    tGlobal->gControlManager = nullptr;
    tGlobal->gDisplayManager = nullptr;
    tGlobal->gOptionsManager = nullptr;
    tGlobal->gTransitionManager = nullptr;
    tGlobal->gSystemFont = nullptr;
    tGlobal->gBitmapFont = nullptr;
    tGlobal->gDataLibrary = nullptr;
    tGlobal->gWindowWidth = 1024;
    tGlobal->gWindowHeight = 768;
    tGlobal->gCanvasWidth = 1366;
    tGlobal->gCanvasHeight = 768;
    tGlobal->gViewportWidth = 1024;
    tGlobal->gViewportHeight = 768;
    tGlobal->gQuit = false;
    tGlobal->gFullResetRequested = false;
    tGlobal->gFastTitle = false;
    tGlobal->gFramesPerSecond = 0.0f;
    tGlobal->gLogFrameRate = false;
    tGlobal->gLogicTicks = 0;
    CopyBounded(tGlobal->gVersionText, sizeof(tGlobal->gVersionText), "Not Set");
    tGlobal->gDisallowPerlinNoise = false;
    tGlobal->gTitleMenuFlagA = false;
    tGlobal->gTitleMenuFlagB = false;
    tGlobal->gStartupDebug = false;

    // The noise source takes the generator's first value before it is seeded, so
    // its pattern is the same on every start.
    KestrelPerlin::xgStatic.SetSeed(static_cast<uint32_t>(rand()));
    KestrelPerlin::xgStatic.SetFrequency(16.0f);
    KestrelPerlin::xgStatic.SetOctaves(4);
    KestrelPerlin::xgStatic.Boot();

    GameGear::ShiftTo();

    srand(static_cast<unsigned>(time(nullptr)));
}

std::string CutSwapDir(const char* pPath)
{
    if (!pPath) return std::string();
    const std::string tPath(pPath);
    const size_t tSlash = tPath.find_last_of('/');
    if (tSlash == std::string::npos) return std::string();
    return tPath.substr(0, tSlash + 1);
}

std::string ResolveSwapDir(const char* pArgv0)
{
    std::string tSwapDir = CutSwapDir(pArgv0);
    if (!tSwapDir.empty()) return tSwapDir;

    // Started through PATH: argv[0] is a bare name, so ask the system where we are.
    char tExe[PATH_MAX];
    const ssize_t tLen = readlink("/proc/self/exe", tExe, sizeof(tExe) - 1);
    if (tLen <= 0) return std::string();
    tExe[tLen] = '\0';
    return CutSwapDir(tExe);
}

void HandleCommandLine(int argc, char** argv)
{
    if (argc < 1 || !argv) return;
    Global* tGlobal = Global::Shared();

    // A value word is not skipped: the next pass examines it as a switch too.
    for (int i = 1; i < argc; i++) {
        const char* tWord = argv[i];
        if (!tWord) continue;
        const char* tNext = (i + 1 < argc) ? argv[i + 1] : nullptr;

        if (!strcmp(tWord, "-startupdebug")) {
            tGlobal->gStartupDebug = true;
        } else if (!strcmp(tWord, "-redirect")) {
            if (tNext && !freopen(tNext, "w", stderr)) {
                // stderr is gone with a failed reopen; nothing left to report to.
            }
        } else if (!strcmp(tWord, "-blockaudio")) {
            AudioManager::xBlockAllAudio = true;
        } else if (!strcmp(tWord, "-blockmusic")) {
            AudioManager::xBlockMusic = true;
        } else if (!strcmp(tWord, "-blocksound")) {
            AudioManager::xBlockSound = true;
        } else if (!strcmp(tWord, "-bootjoystick")) {
            // Accepted for older launch scripts; changes nothing.
        } else if (!strcmp(tWord, "-autorun3D")) {
            OptionsManager::xAutoLaunch3DMode = true;
        } else if (!strcmp(tWord, "-logfps")) {
            tGlobal->gLogFrameRate = true;
        } else if (!strcmp(tWord, "-renderprofile")) {
            if (tNext) ApplyRenderProfile(tNext);
        } else if (!strcmp(tWord, "-wireframe")) {
            WADFile::xAlwaysRenderWireframes = true;
        } else if (!strcmp(tWord, "-atlasNPOT")) {
            WADFile::xForceNPOTAtlas = true;
        } else if (!strcmp(tWord, "-fasttitle")) {
            tGlobal->gFastTitle = true;
        }
    }
}

bool InitializeLibraries()
{
    Global* tGlobal = Global::Shared();
    DebugManager::PushPrint(tGlobal->gStartupDebug, "[Initializing Libraries]\n");
    tGlobal->gQuit = true;

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) {
        DebugManager::ForcePrint("Error: SDL was unable to boot.\n");
        DebugManager::ForcePrint(" Error Code: %s\n", SDL_GetError());
        DebugManager::Pop();
        return false;
    }

    // SDL only keeps context attributes once its video part is up. The drawing code
    // uses immediate mode and display lists, so the context must be a compatibility one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

    SDL_AddTimer(16, Timer_Callback, nullptr);

    tGlobal->gQuit = false;
    DebugManager::PopPrint("[Libraries] Finished init\n");
    return true;
}

void CallLoadingHook()
{
    if (BirchBitmap::xInterruptCall) BirchBitmap::xInterruptCall();
}
