// The one program-wide record through which every manager and shared setting is
// reached. Managers' static Fetch() return their slot of this record.
#pragma once
#include <SDL.h>
#include <cstdint>

class BirchLinkedList;
class LoadInterrupt;
class LuaManager;
class NetworkManager;
class SaveManager;
class SteamManager;
class BirchLumpManager;
class CutsceneManager;
class EntityManager;
class MapManager;
class ResetManager;
class AudioManager;
class CameraManager;
class ControlManager;
class DisplayManager;
class OptionsManager;
class TransitionManager;
class BirchFont;
class DataLibrary;
struct MainPackage;

typedef void (*FrameHandler)(MainPackage&);

constexpr int cxVersionTextLen = 80;

struct Global
{
    // The record; a function-local static, zero-filled at load and never deleted.
    static Global* Shared();
    // The program-wide object id counter: starts at 0 and is incremented before
    // it is returned, so the first object gets id 1. Never reset.
    static int GetNextID();

    SDL_Event gCurrentEvent;
    LoadInterrupt* gLoadInterrupt;
    BirchLinkedList* gDirectoryScans;

    LuaManager* gLuaManager;
    NetworkManager* gNetworkManager;
    SaveManager* gSaveManager;
    SteamManager* gSteamManager;
    BirchLumpManager* gLumpManager;
    CutsceneManager* gCutsceneManager;
    EntityManager* gEntityManager;
    MapManager* gMapManager;
    ResetManager* gResetManager;
    AudioManager* gAudioManager;
    CameraManager* gCameraManager;
    ControlManager* gControlManager;
    DisplayManager* gDisplayManager;
    OptionsManager* gOptionsManager;
    TransitionManager* gTransitionManager;

    BirchFont* gSystemFont;
    BirchFont* gBitmapFont;
    DataLibrary* gDataLibrary;

    int gWindowWidth;
    int gWindowHeight;
    int gCanvasWidth;
    int gCanvasHeight;
    int gViewportWidth;
    int gViewportHeight;

    bool gQuit;
    bool gFullResetRequested;
    bool gFastTitle;
    float gFramesPerSecond;
    bool gLogFrameRate;
    uint32_t gLogicTicks;
    char gVersionText[cxVersionTextLen];
    bool gDisallowPerlinNoise;
    bool gTitleMenuFlagA;
    bool gTitleMenuFlagB;
    bool gStartupDebug;

    FrameHandler gEventHandler;
    FrameHandler gLogicHandler;
    FrameHandler gRenderHandler;
};
