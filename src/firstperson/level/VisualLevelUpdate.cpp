// The first-person level's logic tick and frame, each in its fixed order, and the
// least share of the interface that the tick needs (menus, context menu, radar).
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/wad/WADFile.h"
#include "menus/context/ContextMenu.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/ConsoleString.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/maps/MapManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <SDL_opengl.h>

namespace {

bool Pressed(ControlManager* pControls, const char* pName)
{
    return pControls && pControls->IsFirstPress(pName);
}

} // namespace

void VisualLevel::Update()
{
    ControlManager* rControls = ControlManager::Fetch();

    // 1. Shader keys.
    if (mWorld) {
        if (Pressed(rControls, "Shader0")) mWorld->SetShaderCode(0);
        else if (Pressed(rControls, "Shader1")) mWorld->SetShaderCode(1);
        else if (Pressed(rControls, "Shader2")) mWorld->SetShaderCode(2);
    }

    // 2. Console slide.
    mConsoleSlideTimer += mConsoleSlideStep;
    if (mConsoleSlideStep < 0 && mConsoleSlideTimer < 0) {
        mConsoleSlideTimer = 0;
        mConsoleSlideStep = 0;
    } else if (mConsoleSlideStep > 0 && mConsoleSlideTimer > 20) {
        mConsoleSlideTimer = 20;
        mConsoleSlideStep = 0;
    }

    // 3. Placement.
    HandlePlayerReposition();

    // 4-6. Pop-ups, story pages and fading pictures hold everything else.
    if (IsDamageAnimating()) {
        UpdateDamageAnimation();
        return;
    }
    if (mIsStoryMode) {
        UpdateStoryMode();
        return;
    }
    if (mExtraRenderList->GetListSize() > 0 && !IsMoving()) return;

    // 7. The pause after things left the player's room.
    if (mVisibilityFadeCounter > 0) {
        mVisibilityFadeCounter--;
        return;
    }
    if (mVisibilityFadeCounter < 0) {
        mVisibilityFadeCounter++;
        return;
    }

    // 8. Re-centre once the remembered centre fell off the end.
    if ((mCentreIndex < 0 || mCentreIndex > mVisibleEntityCount - 1) && CountVisibleEntities() >= 1) {
        mPreviousCentreIndex = mCentreIndex;
        mVisibleEntityCount = CountVisibleEntities();
        mCentreIndex = mVisibleEntityCount / 2;
        mVisibilityFadeCounter = -cxFadePauseTicks;
        return;
    }

    // 9. The world and the rooms' pulses; a room script may rebuild the rooms.
    if (mWorld) mWorld->Update();
    for (int i = 0; i < mRoomCount; i++) mRooms[i]->UpdatePulse();

    // 10. The interface.
    if (HandleUIUpdate()) return;

    // 11. Free movement on and off.
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (Pressed(rControls, "ToggleFreeMovement")) {
        mIsFreeMovement = !mIsFreeMovement;
        if (rDisplay && mIsFreeMovement && !rDisplay->IsMouseLocked()) {
            rDisplay->LockMouse();
            rDisplay->HideHardwareMouse();
        } else if (rDisplay && !mIsFreeMovement && rDisplay->IsMouseLocked()) {
            rDisplay->UnlockMouse();
            rDisplay->ShowHardwareMouse();
        }
    }

    // 12. Moving.
    if (mIsFreeMovement) {
        HandleMovement();
        // A node added under the view.
        if (Pressed(rControls, "Quick Node")) {
            mNodeEditor->ExecuteCommand(0);
            mNodeEditor->ExecuteCommand(3);
        }
    } else {
        HandleNodeMovementUpdate();
    }

    // 13. Developer controls, locked in every build of the game.
    if (!mDeveloperLock) {
        if (Pressed(rControls, "Build Lighting") && mWorld) mWorld->BuildLighting();
        if (Pressed(rControls, "Reload Level") && mReloadPath) {
            DebugManager::Print("Resetting level path. MapManager will reload at end of tick.\n");
            if (MapManager* rMaps = MapManager::Fetch()) rMaps->SetPostTickScript(mReloadPath);
        }
        if (Pressed(rControls, "Save Level Data") && mGeometryPath && mWorld) {
            DebugManager::ForcePrint("ENGINE WRITE.\n");
            mWorld->SaveToFile(mGeometryPath);
        }
    }

    // 14.
    if (Pressed(rControls, "Load Level Data")) LoadGeometryNow();
}

void VisualLevel::UpdateStoryMode()
{
    mStoryTimer++;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls || !rControls->IsAnyKeyPressed()) return;
    if (mKeypressScript) {
        mStoryTimer = 0;
        mPreviousStoryLines->ClearList();
        while (mStoryLines->GetListSize() > 0) {
            mStoryLines->SetRandomPointerToHead();
            void* rLine = mStoryLines->LiberateRandomPointerEntry();
            mPreviousStoryLines->AddElementAsTail("X", rLine, ConsoleString::DeleteThis);
        }
        // The path leaves the level first, so the script may set the next page's.
        char* tScript = mKeypressScript;
        mKeypressScript = nullptr;
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tScript, 1, "N", static_cast<double>(mKeypressArgument));
        free(tScript);
        return;
    }
    Actor::xAreControlsEnabled = false;
    mConsoleWaitsForKey = false;
    mIsStoryMode = false;
}

float VisualLevel::ComputeHitOverlayAlpha(int pTicks)
{
    return std::sin(static_cast<float>(pTicks) / 35.0f * 3.1415926f) * 2.5f - 1.5f;
}

void VisualLevel::RenderMapWorld()
{
    mWorld->SetupFrustum();
    mWorld->SetupCamera();
    mWorld->Render();
    // In free movement the node editor marks its nodes in the world.
    if (mIsFreeMovement) {
        mNodeEditor->RenderNodesInWorld();
        mNodeEditor->RenderNodeNames();
    }
    mWorld->TakeDownCamera();
    mWorld->RenderSkybox();
    mWorld->TakeDownFrustum();
}

void VisualLevel::Render()
{
    MapManager::xHasRenderedMenus = true;
    if (!mWorld || mPlacementPending || !mIsReady) return;
    SetUIConstants();

    RenderMapWorld();
    if (mIsFreeMovement) {
        DisplayManager* rDisplay = DisplayManager::Fetch();
        // The node editor's interface takes the whole screen while the mouse is free.
        if (rDisplay && !rDisplay->IsMouseLocked()) {
            mNodeEditor->Render();
            return;
        }
    } else {
        RenderEntitiesPane();
        RenderCharacterPane();
    }
    RenderWorld();
    if (mIsStoryMode) RenderStoryMode();
    else RenderConsolePane();
    if (mIsContextMenuVisible) mContextMenu->Render();

    MapManager* rMaps = MapManager::Fetch();
    const bool tHasMenus = rMaps && rMaps->MenuStackHasContents();
    if (!tHasMenus && rInterfaceImages[2]) rInterfaceImages[2]->Draw(4.0f + mConsoleX, 4.0f);
    // 11. A pop-up that hurts the player flashes the hit overlay near its middle.
    if (xAllowDamageOverlay && rInterfaceImages[6]) {
        int tTicks = 0, tHealth = 0, tWill = 0;
        if (FindDamagePopupFor(GetPlayerActor(), tTicks, tHealth, tWill) && (tHealth > 0 || tWill > 0)) {
            const float tAlpha = ComputeHitOverlayAlpha(tTicks);
            if (tAlpha > 0.0f) {
                const float tReach = DisplayManager::xScaledOffsetX > 0.0f ? DisplayManager::xScaledOffsetX : 0.0f;
                KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
                rInterfaceImages[6]->DrawScaled(-tReach, 0.0f, (1366.0f + 2.0f * tReach) / static_cast<float>(rInterfaceImages[6]->GetTrueWidth()),
                                                768.0f / static_cast<float>(rInterfaceImages[6]->GetTrueHeight()));
                KestrelColor::ClearMixer();
            }
        }
    }
    if (tHasMenus) {
        RenderScreenShade(0.75f);
        rMaps->RenderMenuStack();
    }
}
