// The managers in their fixed order, the boot resources and the deletion at the
// end of the run, and the run itself from process start to exit.
#include "boot/GameGear.h"
#include "boot/Startup.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/base/Global.h"
#include "core/base/MemoryManager.h"
#include "core/net/NetworkManager.h"
#include "core/options/OptionsManager.h"
#include "core/saves/SaveManager.h"
#include "core/files/VirtualFile.h"
#include "core/net/SteamManager.h"
#include "core/lumps/BirchLumpManager.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmapPrecache.h"
#include "present/images/BirchBitmap.h"
#include "present/fonts/BirchFont.h"
#include "present/cameras/BirchCamera2D.h"
#include "present/cameras/CameraManager.h"
#include "present/input/ControlManager.h"
#include "present/display/DisplayManager.h"
#include "present/ui/LoadInterrupt.h"
#include "present/transitions/TransitionManager.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/resets/ResetManager.h"
#include "menus/flex/FlexMenu.h"
#include "world/player/VuduriVovo.h"

#include <SDL.h>
#include <cstdlib>
#include <unistd.h>

namespace {

// Each manager is stored in its slot before anything else is asked of it.
template <typename T>
T* StoreAndHook(T*& sSlot, T* pManager, const char* pText)
{
    // The manager's constructor has already run when this function is entered, so during
    // construction the slot does not yet hold it. The slot is filled before the loading hook, so
    // whatever the hook reaches can find the new manager.
    sSlot = pManager;
    CallLoadingHook();
    DebugManager::Print("%s", pText);
    return pManager;
}

// A font the library refused stays with the global record; the third one is freed.
void RegisterFontOrDrop(DataLibrary* pLibrary, const char* pName, BirchFont* pFont)
{
    if (pLibrary->RegisterFont(pName, pFont, "Null")) return;
    Global* tGlobal = Global::Shared();
    // The global record still points to its two fonts, so deleting them here would leave it with
    // dangling pointers.
    if (pFont != tGlobal->gSystemFont && pFont != tGlobal->gBitmapFont) delete pFont;
}

// The window icon, from the lump "Icon" of the interface archive: 32-bit RGBA rows.
void SetWindowIcon()
{
    BirchLumpManager* rLumps = BirchLumpManager::Fetch();
    if (!rLumps) return;
    rLumps->Open("Data/UISystem.blf");
    if (rLumps->IsFileOpen()) {
        BirchBitmapPrecache* tImage = rLumps->GetImageData("Icon");
        if (tImage) {
            SDL_Surface* tSurface = nullptr;
            // The surface reads width x height x 4 bytes straight from the payload,
            // so a payload that is shorter (or packed) cannot be shown.
            const int64_t tNeeded = static_cast<int64_t>(tImage->mWidth) * tImage->mHeight * 4;
            // A 32 x 32 icon needs 32 * 32 * 4 = 4096 bytes, so a packed one of 1000 bytes is
            // turned down and reported below. The cast above widens the product first, because
            // 40000 x 40000 x 4 is beyond 32 bits.
            if (tImage->mPayload && tImage->mWidth > 0 && tImage->mHeight > 0 && tImage->mDataSize >= tNeeded) {
                // SDL does not copy these pixels; the surface points into the payload. The pitch
                // is 4 bytes times the width, 128 for a width of 32, and the masks put red in the
                // lowest byte and alpha in the highest.
                tSurface = SDL_CreateRGBSurfaceFrom(tImage->mPayload, tImage->mWidth, tImage->mHeight, 32,
                                                    4 * tImage->mWidth, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                                    0xFF000000);
            }
            if (tSurface) {
                DisplayManager* rDisplay = DisplayManager::Fetch();
                if (rDisplay && rDisplay->GetWindow()) SDL_SetWindowIcon(rDisplay->GetWindow(), tSurface);
                // Freed at once because SDL keeps its own copy of a window icon, and before the
                // payload it reads from.
                SDL_FreeSurface(tSurface);
            } else {
                DebugManager::ForcePrint("SDL Error: Couldn't build an SDL_Surface from the Icon bitmap.\n");
                DebugManager::ForcePrint(" Compression Flag: %i.\n", tImage->mCompressionType);
                DebugManager::ForcePrint(" Sizes: %ix%i.\n", tImage->mWidth, tImage->mHeight);
                DebugManager::ForcePrint(" Data Length: %i.\n", static_cast<int>(tImage->mDataSize));
            }
            // The image belongs to this caller. Its two buffers go first, since their pointers are
            // lost with the struct.
            free(tImage->mPayload);
            free(tImage->mHitboxes);
            free(tImage);
        } else {
            DebugManager::ForcePrint("SDL Error: Couldn't find Icon in UI.blf.\n");
        }
    }
    rLumps->Close();
}

} // namespace

// Builds the managers in order of need: scripts, controls and options first, then the display,
// then those that report to the loading screen. Returns false only when the quit flag is up after
// the display was made, and KestrelMain then ends the run.
bool InitializeManagers()
{
    Global* tGlobal = Global::Shared();
    DebugManager::PushPrint(true, "[Begin Manager Boot]\n");

    tGlobal->gLumpManager = new BirchLumpManager();

    tGlobal->gLuaManager = new LuaManager();
    // Must come before the first script, or Bootstrap.lua would find none of the functions
    // registered here.
    RegisterLuaFunctions(tGlobal->gLuaManager->GetLuaState());
    tGlobal->gLuaManager->ExecuteLuaFile("Bootstrap.lua");
    DebugManager::Print("Lua Manager\n");

    tGlobal->gControlManager = new ControlManager();
    tGlobal->gControlManager->SetupControls();
    DebugManager::Print("Control Manager\n");

    tGlobal->gOptionsManager = new OptionsManager();
    tGlobal->gOptionsManager->SetupOptionList();
    RegisterConsoleFunctions();
    DebugManager::Print("Options Manager\n");

    // ConfigList.lua is read from disk even when the bootstrap switched to script archives.
    tGlobal->gLuaManager->SetReadFromDiskOnce();
    tGlobal->gLuaManager->ExecuteLuaFile("Data/Scripts/ConfigList.lua");
    tGlobal->gOptionsManager->RunConfigFiles();
    const bool tOldFailSilently = LuaManager::xFailSilently;
    // Silences failures for the override script alone, then puts the old value back rather than
    // false, in case it was already set. The script runs after the configuration files, so option
    // values it sets replace theirs.
    LuaManager::xFailSilently = true;
    tGlobal->gLuaManager->ExecuteLuaFile("DeveloperLocal/Override.lua");
    LuaManager::xFailSilently = tOldFailSilently;
    VirtualFile::xUseRAMLoading = tGlobal->gOptionsManager->GetOptionB("UseRAMLoading");
    // ProgramBoot writes this file at the end of a boot. It carries the call count that the
    // loading screen's Reset receives below, so it must run before that.
    tGlobal->gLuaManager->ExecuteLuaFile("LoadCountersSDL.lua");
    DebugManager::Print(" Configuration files executed.\n");

    tGlobal->gOptionsManager->PostProcess();
    DebugManager::Print(" Post Processing\n");

    tGlobal->gDisplayManager = new DisplayManager();
    // A constructor has no return value, so trouble while creating the display can only be seen
    // through the quit flag. Pop closes the heading opened by PushPrint at the top.
    if (tGlobal->gQuit) {
        DebugManager::Pop();
        return false;
    }
    DebugManager::Print("Display Created\n");

    DisplayManager::WrangleExec();
    tGlobal->gDisplayManager->ShaderExec();
    DebugManager::Print("Setting swap interval %p\n", reinterpret_cast<void*>(bglSwapIntervalEXT));
    // The pointer is null where the extension is not available, and the setting is then left
    // alone. An interval of 1 makes each buffer swap wait for a vertical refresh.
    if (bglSwapIntervalEXT) bglSwapIntervalEXT(1);
    DebugManager::Print("Wrangle completed\n");

    tGlobal->gLoadInterrupt = new LoadInterrupt();
    tGlobal->gLoadInterrupt->SetSuppression(true);
    tGlobal->gLoadInterrupt->Init();
    tGlobal->gLoadInterrupt->SetSuppression(true);
    DebugManager::Print("Created LoadInterrupt\n");
    tGlobal->gLoadInterrupt->Reset(tGlobal->gOptionsManager->GetOptionI("ExpectedLoad_BootSequence"));

    StoreAndHook(tGlobal->gDataLibrary, new DataLibrary(), "Created DataLibrary\n");
    StoreAndHook(tGlobal->gAudioManager, new AudioManager(), " Created Audio Manager.\n");
    StoreAndHook(tGlobal->gCameraManager, new CameraManager(), " Created Camera Manager.\n");
    StoreAndHook(tGlobal->gEntityManager, new EntityManager(), " Created Entity Manager.\n");
    StoreAndHook(tGlobal->gCutsceneManager, new CutsceneManager(), " Created Cutscene Manager.\n");
    tGlobal->gEntityManager->BootSpecialLists();
    CallLoadingHook();
    DebugManager::Print(" Booted special lists.\n");
    StoreAndHook(tGlobal->gMapManager, new MapManager(), " Created Map Manager.\n");
    StoreAndHook(tGlobal->gNetworkManager, new NetworkManager(), " Created Network Manager.\n");
    StoreAndHook(tGlobal->gResetManager, new ResetManager(), " Created Reset Manager.\n");
    StoreAndHook(tGlobal->gSaveManager, new SaveManager(), " Created Save Manager.\n");
    StoreAndHook(tGlobal->gTransitionManager, new TransitionManager(), " Created Transition Manager.\n");
    StoreAndHook(tGlobal->gSteamManager, new SteamManager(), " Created Steam Manager.\n");
    DebugManager::Print("Created Misc Managers\n");

    tGlobal->gAudioManager->ApplySavedVolumes();
    DebugManager::RegisterDebugFlag("DAvaVurov", false);
    DebugManager::RegisterDebugFlag("VavuViduri", false);

    DebugManager::PopPrint("[Complete Manager Boot]\n");
    return true;
}

void LoadResources()
{
    DebugManager::PushPrint(true, "[Loading Resources]\n");
    CallLoadingHook();
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    CallLoadingHook();
    DebugManager::PopPrint("[Done Loading Resources]\n");
}

void PostProcess()
{
    DebugManager::PushPrint(true, "[Post Process] Begin\n");
    if (VuduriVovo* rPlayer = VuduriVovo::Fetch()) rPlayer->Construct();
    CallLoadingHook();
    // Must come before ProgramFlexibleResources, which builds a font from a .ttf file. A failure
    // does not stop the boot: the handle is set to null and the run goes on.
    if (FT_Init_FreeType(&BirchFont::xFTLibrary) != 0) {
        DebugManager::ForcePrint("Error: FreeType could not be started; TrueType fonts will not load.\n");
        BirchFont::xFTLibrary = nullptr;
    }
    CallLoadingHook();
    DebugManager::Print("Booted freetype\n");
    ProgramFlexibleResources();
    DebugManager::Print("Finished flexible resource load.\n");
    CallLoadingHook();
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->RefreshMousePosition();
    CallLoadingHook();
    if (OptionsManager* rOptions = OptionsManager::Fetch()) rOptions->PrintReport();
    DebugManager::Print("Printed loading report\n");
    DebugManager::PopPrint("[Post Process] Complete\n");
}

void ProgramFlexibleResources()
{
    Global* tGlobal = Global::Shared();
    // This font and the bitmap font are stored in the global record before they are registered,
    // because RegisterFontOrDrop compares against these slots to decide what it may delete.
    tGlobal->gSystemFont = new BirchFont();
    tGlobal->gSystemFont->ConstructWith("Data/UIFont.ttf", 0, 1);

    DataLibrary* rLibrary = DataLibrary::Fetch();
    tGlobal->gBitmapFont = new BirchFont();
    if (rLibrary) {
        // The bitmap is looked up by its path, so it must be in the library by now; KestrelMain
        // runs LoadResources and its start-up script before this step.
        tGlobal->gBitmapFont->SetInternalBitmap(rLibrary->GetBitmap("Root/Images/GUI/System/UIFontSmall"));
    }
    tGlobal->gBitmapFont->RunVariableWidthScript("Data/Graphics/UIFontSmall.lua");
    CallLoadingHook();
    BirchFont* tSmallFont = new BirchFont();
    if (rLibrary) {
        tSmallFont->SetInternalBitmap(rLibrary->GetBitmap("Root/Images/GUI/System/UIFontVSmall"));
    }
    tSmallFont->RunVariableWidthScript("Data/Graphics/UIFontVSmall.lua");
    CallLoadingHook();

    if (rLibrary) {
        RegisterFontOrDrop(rLibrary, "System Font", tGlobal->gSystemFont);
        RegisterFontOrDrop(rLibrary, "Bitmap Font", tGlobal->gBitmapFont);
        RegisterFontOrDrop(rLibrary, "Bitmap Font Small", tSmallFont);
    }
    DebugManager::Print("Set system fonts.\n");
    // Runs after the three registrations, so the script can refer to these fonts by name.
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile("Data/Scripts/Fonts/EngineFonts.lua");
    DebugManager::Print("Built engine fonts.\n");

    BirchFont::SetDownfade(-1.0f, -1.0f);
    BirchFont::SetOutlineWidth(-1);
}

void ProgramBoot()
{
    SetWindowIcon();
    CallLoadingHook();

    RegisterResetLists();
    ProgramFlexibleBoot();
    LoadInterrupt* rLoading = LoadInterrupt::Fetch();
    OptionsManager* rOptions = OptionsManager::Fetch();
    if (rLoading && rOptions) {
        // The count is read after the boot's last call of the loading hook and written out for the
        // next one. If it stands at 40, the option is set to 40 and the next boot's Reset expects
        // 40.
        rLoading->Finish();
        rOptions->SetOptionI("ExpectedLoad_BootSequence", rLoading->GetCallsSoFar());
        rOptions->WriteLoadFile("LoadCountersSDL.lua");
    }
}

void RegisterResetLists()
{
    // The entity manager sits in two slots: its first call of a full reset cleans,
    // its second rebuilds the main menu after the map manager has emptied the screen.
    Global* tGlobal = Global::Shared();
    ResetManager* rResets = tGlobal->gResetManager;
    if (!rResets) return;
    // The 4 is the number of slots filled below, indexes 0 to 3, and has to grow with them. The
    // managers are passed as they stand in the global record, so this runs only after
    // InitializeManagers.
    rResets->AllocateReset("Full Game Reset", 4);
    rResets->SetResetIndex("Full Game Reset", 0, tGlobal->gEntityManager);
    rResets->SetResetIndex("Full Game Reset", 1, tGlobal->gMapManager);
    rResets->SetResetIndex("Full Game Reset", 2, tGlobal->gEntityManager);
    rResets->SetResetIndex("Full Game Reset", 3, tGlobal->gCameraManager);
    rResets->AllocateReset("Combat", 1);
    rResets->SetResetIndex("Combat", 0, tGlobal->gMapManager);
}

void ProgramFlexibleBoot()
{
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) return;
    FlexMenu* tMenu = new FlexMenu();
    rMaps->PushMenuStack(tMenu);

    DataLibrary* rLibrary = DataLibrary::Fetch();
    LuaManager* rLua = LuaManager::Fetch();
    if (rLibrary && rLua) {
        // Makes the menu the active entity for the script, which is given no pointer to it. The
        // pop must follow on the same path, or later scripts would still find this menu active.
        rLibrary->PushActiveEntity(tMenu);
        rLua->ExecuteLuaFile("Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
        rLibrary->PopActiveEntity();
    }
    rMaps->BeginFade();
    CallLoadingHook();
}

void RegisterConsoleFunctions()
{
    LuaManager::RegisterCommands();
    BirchCamera2D::RegisterCommands();
}

namespace {
// Deletes the manager in one slot of the global record and empties the slot, so
// that nothing reached through Fetch() during the rest of shut-down is freed memory.
template <auto tSlot>
void ReleaseSlot(Global* pGlobal)
{
    // The slot is emptied after the destructor returns, so during its own destruction a manager
    // can still be found. An empty slot is allowed, as deleting null does nothing.
    delete (pGlobal->*tSlot);
    pGlobal->*tSlot = nullptr;
}

// Pairs a log label with the ReleaseSlot instance for one member. As the member is a template
// argument, slots of different types share one plain function signature.
struct ShutdownSlot
{
    const char* mLabel;
    void (*mRelease)(Global*);
};

// The order of deletion. The entity, map and camera managers go through their
// virtual destructors.
const ShutdownSlot cxShutdownSlots[] = {
    {" Lua Manager\n", ReleaseSlot<&Global::gLuaManager>},
    {" Network Manager\n", ReleaseSlot<&Global::gNetworkManager>},
    {" Save Manager\n", ReleaseSlot<&Global::gSaveManager>},
    {" BirchLump Manager\n", ReleaseSlot<&Global::gLumpManager>},
    {" Entity Manager\n", ReleaseSlot<&Global::gEntityManager>},
    {" Map Manager\n", ReleaseSlot<&Global::gMapManager>},
    {" Audio Manager\n", ReleaseSlot<&Global::gAudioManager>},
    {" Camera Manager\n", ReleaseSlot<&Global::gCameraManager>},
    {" Control Manager\n", ReleaseSlot<&Global::gControlManager>},
    {" Display Manager\n", ReleaseSlot<&Global::gDisplayManager>},
    {" Options Manager\n", ReleaseSlot<&Global::gOptionsManager>},
    {" Transition Manager\n", ReleaseSlot<&Global::gTransitionManager>},
    {" Steam Manager\n", ReleaseSlot<&Global::gSteamManager>},
    {"Data Library\n", ReleaseSlot<&Global::gDataLibrary>},
};
} // namespace

// Walks the table from top to bottom: Lua goes first, so later destructors find its slot empty,
// and the data library goes last, so the others can still reach it.
void Free_All_Memory()
{
    Global* tGlobal = Global::Shared();
    DebugManager::PushPrint(true, "[Cleaning Memory] Begin\n");
    AppendErrorLogLine("Program execution completing, deallocating memory.");
    const double tStart = GetGameTime();
    DebugManager::Print("Managers:\n");

    for (const ShutdownSlot& tSlot : cxShutdownSlots) {
        // Logged before the release, so if a destructor crashes the last label printed names its
        // manager.
        DebugManager::Print("%s", tSlot.mLabel);
        tSlot.mRelease(tGlobal);
    }

    DebugManager::PopPrint("Destruction complete, took %f seconds.\n", GetGameTime() - tStart);
}

// The stages build on each other and must keep their order. A failure in the libraries or managers
// also returns 0, so the exit code does not tell it from a normal end.
int KestrelMain(int argc, char** argv)
{
    InitializeGlobals();

    const std::string tSwapDir = ResolveSwapDir(argc > 0 && argv ? argv[0] : nullptr);
    DebugManager::ForcePrint("Swap Dir: %s\n", tSwapDir.c_str());
    // The directory change comes before the managers open files by relative path, such as
    // Bootstrap.lua or those under Data.
    if (!tSwapDir.empty() && chdir(tSwapDir.c_str()) != 0) {
        // A failed change leaves the working directory as it was.
    }

    HandleCommandLine(argc, argv);
    if (!InitializeLibraries()) return 0;
    if (!InitializeManagers()) return 0;
    LoadResources();
    PostProcess();
    ProgramBoot();

    Global* tGlobal = Global::Shared();
    if (tGlobal->gQuit) return 0;

    MainPackage tPackage;
    RunMainLoop(tPackage);

    // Must precede Free_All_Memory, which deletes the options manager.
    if (OptionsManager* rOptions = OptionsManager::Fetch()) rOptions->WriteConfigFiles();
    DebugManager::PopPrint("[End Main Loop]\n");
    Free_All_Memory();
    AppendErrorLogLine("Program execution finished normally.");
    return 0;
}
