// The main loop, the tick timer and the event, logic, post-logic and render handlers.
#include "boot/GameGear.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/DebugManager.h"
#include "core/base/IRenderable.h"
#include "core/base/MemoryManager.h"
#include "core/base/Global.h"
#include "core/net/NetworkManager.h"
#include "firstperson/level/VisualLevel.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"
#include "present/cameras/CameraManager.h"
#include "present/input/ControlManager.h"
#include "present/display/DisplayManager.h"
#include "present/ui/LoadInterrupt.h"
#include "present/transitions/TransitionManager.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/resets/ResetManager.h"

#include <SDL_opengl.h>
#include <cstdio>

namespace {

// The two resets of a full reset or a return to the title, the fade-in, and both
// volumes back to the player's saved settings (a mode may have changed them for itself).
void ReturnToFreshGame()
{
    // Each manager is fetched anew and skipped when absent. The full reset goes out first, then
    // the one for combat, and the fade starts only after both.
    if (ResetManager* rResets = ResetManager::Fetch()) {
        rResets->IssueReset("Full Game Reset");
        rResets->IssueReset("Combat");
    }
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->BeginFade();
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->ApplySavedVolumes();
}

// The frame's render list, emptied and refilled every frame rather than rebuilt:
// the display manager's, or a list of our own while there is no display.
BirchLinkedList* FrameRenderList()
{
    if (BirchLinkedList* rList = DisplayManager::FetchRenderingList()) return rList;
    static BirchLinkedList* xList = [] {
        BirchLinkedList* nList = new BirchLinkedList(false);
        nList->SetKeepsStorage(true);
        return nList;
    }();
    return xList;
}

} // namespace

bool IsTickEvent(const SDL_Event& pEvent)
{
    // The type is tested first because the user part of SDL's event union means something only for
    // user events. A user event with code 1 is no tick and passes through EventHandler without
    // effect.
    return pEvent.type == SDL_USEREVENT && pEvent.user.code == 0;
}

// Touches nothing but a local event and SDL's queue, which may be filled from another thread. The
// game's own state is left to the main thread, where EventHandler turns the tick into a logic
// step.
Uint32 Timer_Callback(Uint32 pInterval, void*)
{
    SDL_Event tTick{};
    tTick.type = SDL_USEREVENT;
    tTick.user.code = 0;
    tTick.user.data1 = nullptr;
    tTick.user.data2 = nullptr;
    SDL_PushEvent(&tTick);
    // Returning the interval re-arms the timer, while 0 would cancel it and leave the loop without
    // ticks.
    return pInterval;
}

// The handlers are called through these pointers, so another mode can take over by writing its
// own. RunMainLoop fills in a missing event or render handler, but EventHandler calls
// gLogicHandler unchecked, so that one must be set before the first tick.
void GameGear::ShiftTo()
{
    Global* tGlobal = Global::Shared();
    tGlobal->gEventHandler = GameGear::EventHandler;
    tGlobal->gLogicHandler = GameGear::LogicHandler;
    tGlobal->gRenderHandler = GameGear::RenderHandler;
}

void GameGear::EventHandler(MainPackage& pPackage)
{
    Global* tGlobal = Global::Shared();
    const SDL_Event tEvent = tGlobal->gCurrentEvent;
    DebugManager::PushPrint(false, "[Event Handler] Begin %i\n", static_cast<int>(tEvent.type));

    ControlManager* rControls = ControlManager::Fetch();
    switch (tEvent.type) {
    case SDL_USEREVENT:
        if (!IsTickEvent(tEvent)) break;
        // Ticks count only once a frame has been drawn a second or more into the run.
        if (pPackage.mLastFrameTime >= 1.0) tGlobal->gLogicTicks++;
        // Logic runs on every tick, counted or not: with a last frame time of 0.4 the counter
        // stands still but the game still updates.
        tGlobal->gLogicHandler(pPackage);
        break;
    case SDL_QUIT:
        tGlobal->gQuit = true;
        break;
    case SDL_KEYDOWN:
        // SDL sends further key-down events while a key is held, and dropping the repeats makes
        // one press out of them. The three arguments stand for key, mouse button and joystick
        // button, with -2 filling the two that are not concerned.
        if (rControls && !tEvent.key.repeat) rControls->InformOfPress(tEvent.key.keysym.scancode, -2, -2);
        break;
    case SDL_KEYUP:
        if (rControls) rControls->InformOfRelease(tEvent.key.keysym.scancode, -2, -2);
        break;
    case SDL_MOUSEMOTION:
        if (rControls) rControls->SetMouseCoordsByDisplay(tEvent.motion.x, tEvent.motion.y, -700);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (rControls) rControls->InformOfPress(-2, tEvent.button.button, -2);
        break;
    case SDL_MOUSEBUTTONUP:
        if (rControls) rControls->InformOfRelease(-2, tEvent.button.button, -2);
        break;
    case SDL_MOUSEWHEEL:
        if (rControls) rControls->SetMouseZRelative(tEvent.wheel.y);
        break;
    case SDL_JOYBUTTONDOWN:
        if (rControls) rControls->InformOfPress(-2, -2, tEvent.jbutton.button);
        break;
    case SDL_JOYBUTTONUP:
        if (rControls) rControls->InformOfRelease(-2, -2, tEvent.jbutton.button);
        break;
    case SDL_JOYAXISMOTION:
        if (rControls) rControls->InformOfJoyAxis(tEvent.jaxis.axis, tEvent.jaxis.value);
        break;
    default:
        break;
    }

    DebugManager::PopPrint("[Event Handler] Complete\n");
}

void GameGear::LogicHandler(MainPackage& pPackage)
{
    DebugManager::PushPrint(false, "[Timer] Begin\n");

    if (NetworkManager* rNetwork = NetworkManager::Fetch()) rNetwork->Update();

    ControlManager* rControls = ControlManager::Fetch();
    if (rControls) {
        rControls->Update(true, false);
        rControls->CheckHotkeys();
    }

    // A loading screen that waits for a key holds the whole game.
    LoadInterrupt* rLoading = LoadInterrupt::Fetch();
    // All three conditions must hold; with no xInterruptCall set the tick goes on as usual. The
    // early return skips the updates, PostLogicHandler and mTickPending, and the key press that
    // clears the flag lets the next tick run in full.
    if (rLoading && rLoading->IsAwaitingKeypress() && BirchBitmap::xInterruptCall) {
        BirchBitmap::xInterruptCall();
        if (rControls && rControls->IsAnyKeyPressed()) rLoading->SetKeypressFlag(false);
        DebugManager::PopPrint("[Timer] Complete by Interrupt\n");
        return;
    }

    if (MapManager* rMaps = MapManager::Fetch()) rMaps->Update();

    TransitionManager* rTransitions = TransitionManager::Fetch();
    if (rTransitions) rTransitions->Update();

    // Tested after the transition's own update, so a transition that ends in this tick releases
    // entities and cameras at once. Cameras come after entities and so work from where this tick
    // left them.
    if (!rTransitions || !rTransitions->IsTransitioning()) {
        if (EntityManager* rEntities = EntityManager::Fetch()) rEntities->Update();
        if (CameraManager* rCameras = CameraManager::Fetch()) rCameras->Update();
    }

    // A flag, not a count: three ticks handled before the next frame still ask for one frame.
    pPackage.mTickPending = true;
    PostLogicHandler();
    DebugManager::PopPrint("[Timer] Complete\n");
}

void GameGear::PostLogicHandler()
{
    Global* tGlobal = Global::Shared();
    ControlManager* rControls = ControlManager::Fetch();
    EntityManager* rEntities = EntityManager::Fetch();

    if (rControls) rControls->PostUpdate();
    if (rEntities) rEntities->PostUpdate();
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->Update();
    AdventureCombatAction::HandleCombatActionSounds();
    if (rEntities) rEntities->UpdateTurns();
    if (VisualLevel* rVisual = VisualLevel::Fetch()) rVisual->UpdateVisiblityTimers();
    if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->UpdateMouseLock();

    // The requested clearing waits until the updates and turns above are done, so it does not
    // empty the entities in the middle of them. The request is lowered before ClearAll, so one
    // raised during the clearing survives to the next tick.
    if (rEntities && rEntities->IsClearingAtEndOfTick()) {
        rEntities->SetClearAtEndOfTick(false);
        rEntities->ClearAll();
    }

    if (tGlobal->gFullResetRequested) {
        tGlobal->gFullResetRequested = false;
        ReturnToFreshGame();
    }

    MapManager* rMaps = MapManager::Fetch();
    // A return to the title issues the same resets as the branch above and then also purges the
    // variables. With both requests raised in one tick, the resets run twice.
    if (rMaps && rMaps->IsBackToTitleRequested()) {
        rMaps->SetBackToTitle(false);
        ReturnToFreshGame();
        if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->Purge("Root/Variables/");
    }

    if (rControls && rControls->IsFirstPress("RecompileShaders")) {
        if (DisplayManager* rDisplay = DisplayManager::Fetch()) {
            rDisplay->ClearAllShaderData();
            rDisplay->ShaderExec();
        }
    }
    if (rControls && rControls->IsFirstPress("RebuildKerning")) {
        if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->RebuildAllKerning();
    }

    if (CutsceneManager* rCutscenes = CutsceneManager::Fetch()) rCutscenes->DropListAtEndOfTick();
    MemoryManager::Tick();
}

void GameGear::RenderHandler(MainPackage& pPackage)
{
    LoadInterrupt* rLoading = LoadInterrupt::Fetch();
    if (rLoading && rLoading->IsAwaitingKeypress()) return;

    DebugManager::PushPrint(false, "[GameGear Render Begin]\n");
    // A frame needs a finished tick and an empty queue. With a tick and four mouse moves waiting,
    // the tick sets mTickPending, the next passes return here, and the frame is drawn after the
    // last move, so late logic catches up before drawing.
    if (!pPackage.mTickPending || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        DebugManager::PopPrint("[GameGear Render Unnecessary]\n");
        return;
    }
    pPackage.mTickPending = false;

    DisplayManager::xUseHardLetterbox = (VisualLevel::Fetch() == nullptr);
    DisplayManager::LetterboxOffsets();
    DisplayManager::StdOrtho();

    glDrawBuffer(GL_BACK);
    glClearDepth(1.0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    TransitionManager* rTransitions = TransitionManager::Fetch();
    if (rTransitions && rTransitions->IsTransitioning()) {
        rTransitions->Render();
    } else {
        float tShakeX = 0.0f, tShakeY = 0.0f;
        MapManager* rMaps = MapManager::Fetch();
        if (rMaps) rMaps->GetShakeFactors(tShakeX, tShakeY);
        glTranslatef(tShakeX, tShakeY, 0.0f);

        BirchLinkedList* rList = FrameRenderList();
        // Emptied before use because last frame's entries may since have been deleted, for example
        // by a clearing at the end of a tick.
        rList->ClearList();
        if (rMaps) rMaps->AddToRenderList(rList);
        if (EntityManager* rEntities = EntityManager::Fetch()) rEntities->AddToRenderingList(rList);
        // Map and entity entries are sorted together, so the two kinds can interleave when drawn.
        rList->SortListUsing(IRenderable::CompareRenderable);
        for (auto* rEntry = static_cast<IRenderable*>(rList->SetToHeadAndReturn()); rEntry;
             rEntry = static_cast<IRenderable*>(rList->IncrementAndGetRandomPointerEntry())) {
            rEntry->Render();
        }
        if (rTransitions) rTransitions->Render();
        // Undoes the shake by the opposite translation, which works only if the renderers in
        // between left the matrix as they found it.
        glTranslatef(-tShakeX, -tShakeY, 0.0f);
    }

    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (rDisplay && rDisplay->GetWindow()) SDL_GL_SwapWindow(rDisplay->GetWindow());
    DisplayManager::CleanOrtho();
    DisplayManager::xHasHadRenderPassSinceFullscreen = true;

    LogFPS(pPackage);
    DebugManager::PopPrint("[GameGear Render Complete]\n");
}

void LogFPS(MainPackage& pPackage)
{
    const double tNow = GetGameTime();
    pPackage.mLastFrameTime = tNow;
    // With 60 frames counted since 10.0 and a frame ending at 11.25, the rate is 60 / 1.25 = 48.
    // The test also keeps the divisor at 1.0 or more.
    if (tNow - pPackage.mLastMeasureTime >= 1.0) {
        Global* tGlobal = Global::Shared();
        tGlobal->gFramesPerSecond = static_cast<float>(pPackage.mFramesCounted / (tNow - pPackage.mLastMeasureTime));
        if (tGlobal->gLogFrameRate) DebugManager::ForcePrint("FPS: %f\n", tGlobal->gFramesPerSecond);
        pPackage.mFramesCounted = 0;
        pPackage.mLastMeasureTime = tNow;
    }
    // The frame just drawn belongs to the next measurement.
    pPackage.mFramesCounted++;
}

void RunMainLoop(MainPackage& pPackage)
{
    Global* tGlobal = Global::Shared();
    // Starts the first measurement here; from the default 0.0 it would take in the time before the
    // loop and give too low a rate.
    pPackage.mLastMeasureTime = GetGameTime();
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->NullifyStateData();
    // The matching PopPrint is not here but in KestrelMain, after the configuration is written.
    DebugManager::PushPrint(false, "[Begin Main Loop]\n");

    while (!tGlobal->gQuit) {
        DebugManager::PushPrint("Debug_MainLoop", "[Begin Main Iteration]\n");
        // Sleeps until an event arrives, so the ticks set the pace of the loop when there is no
        // input.
        if (!SDL_WaitEvent(&tGlobal->gCurrentEvent)) {
            // No event source left: nothing can ever wake the loop again.
            DebugManager::ForcePrint("Error: waiting for events failed: %s\n", SDL_GetError());
            tGlobal->gQuit = true;
            DebugManager::PopPrint("[Complete Main Iteration]\n");
            break;
        }

        if (!tGlobal->gEventHandler) tGlobal->gEventHandler = GameGear::EventHandler;
        tGlobal->gEventHandler(pPackage);
        DebugManager::Print("Handled Event\n");

        if (!tGlobal->gRenderHandler) tGlobal->gRenderHandler = GameGear::RenderHandler;
        tGlobal->gRenderHandler(pPackage);
        DebugManager::Print("Handled Render\n");

        DebugManager::PopPrint("[Complete Main Iteration]\n");
    }
}
