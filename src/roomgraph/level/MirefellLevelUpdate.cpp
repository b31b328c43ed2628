// The room-graph level's logic tick: pulses, menus, the key wait, the context menu
// and the interface buttons, in their fixed order of precedence.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/Common.h"
#include "core/script/LuaManager.h"
#include "core/data/DataLibrary.h"
#include "menus/context/ContextMenu.h"
#include "menus/flex/FlexMenu.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <cstdlib>
#include <cstring>

namespace {

// An examined actor's portrait stays while the player's turn lasts and that actor
// stands in the player's room; then the pane shows the player again.
void ReleaseExaminedPortrait(MirefellLevel* pLevel)
{
    Actor* rPlayer = Actor::FetchLastPlayer();
    const char* rShownName = pLevel->GetActivePortraitName();
    if (!rPlayer || !rPlayer->GetName() || !rShownName[0] || !strcmp(rShownName, rPlayer->GetName())) return;
    EntityManager* rEntities = EntityManager::Fetch();
    RootObject* rShown = rEntities ? rEntities->GetEntity(rShownName) : nullptr;
    Actor* rActor = rShown && rShown->IsOfType(Actor::cxTypeCode) ? static_cast<Actor*>(rShown) : nullptr;
    // Another actor of the player's side shows its own face on its own turn.
    if (rActor && rActor->IsPlayerControlled()) return;
    const bool tStillExamined = Actor::xAreControlsEnabled && rActor && !rActor->IsSelfDestructing() &&
                                rActor->GetCurrentRoom() && rActor->GetCurrentRoom() == rPlayer->GetCurrentRoom();
    if (tStillExamined) return;
    pLevel->SetActivePortraitName(rPlayer->GetName());
    pLevel->SetActivePortrait(rPlayer->GetActiveImage());
}

} // namespace

bool MirefellLevel::CloseTopMenuOnEscape(MapManager* pMaps)
{
    if (!pMaps || pMaps->IsGalleryShown() || !pMaps->MenuStackHasContents()) return false;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls || !rControls->IsFirstPress("Escape")) return false;
    // A save browser or the key screen shown in the menu keeps Escape for itself.
    FlexMenu* rTop = pMaps->GetMenuStackHead();
    if (!rTop || rTop->IsLoadingMode() || rTop->IsRebindingMode()) return false;
    pMaps->PopMenuStack();
    mCloseTopMenu = false;
    return true;
}

void MirefellLevel::Update()
{
    // Held below the top so that a level left running for years cannot overflow it.
    if (mFogTimer < cxFogBlendTicks * 1000) mFogTimer++;
    mMenuTookInput = false;
    // The character pane lights a row, and offers its actions, only on a tick that gives
    // it the mouse: under a menu, the key wait or a pop-up the rows stand unlit.
    ClearCharacterPaneHover();
    if (xActorIconsMove) UpdateActorIcons();
    ReleaseExaminedPortrait(this);
    if (mIsDamageAnimating) {
        UpdateDamageAnimation();
        return;
    }

    // A script run by a room may rebuild the rooms, so the array is read afresh.
    for (int i = 0; i < mRoomCount; i++) mRooms[i]->UpdatePulse();

    if (mCorrupterMenu->IsVisible()) {
        mMenuTookInput = true;
        mCorrupterMenu->Update();
        return;
    }

    MapManager* rMaps = MapManager::Fetch();
    // The menus get this tick's keys here and not again from the map manager, so that
    // a press moves a menu's mark by one row; a gallery over the level keeps its own.
    if (rMaps && !rMaps->IsGalleryShown()) MapManager::xHasUpdatedMenus = true;
    if (CloseTopMenuOnEscape(rMaps) || (rMaps && rMaps->UpdateMenuStack(mCloseTopMenu))) {
        mMenuTookInput = true;
        mCloseTopMenu = false;
        return;
    }

    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    mCloseTopMenu = false;

    if (mConsoleWaitsForKey) {
        mMenuTookInput = true;
        Actor::xAreControlsEnabled = false;
        if (!rControls || !rControls->IsAnyKeyPressed()) return;
        mConsoleWaitsForKey = false;
        // The path leaves the level before the script runs, so the script may set a new wait.
        char* tScript = mKeypressScript;
        mKeypressScript = nullptr;
        if (tScript) {
            if (LuaManager* rLua = LuaManager::Fetch())
                rLua->ExecuteLuaFile(tScript, 1, "N", static_cast<double>(mKeypressArgument));
        }
        free(tScript);
        return;
    }

    RecheckDisabledCases();
    for (ButtonStruct& rButton : mButtons) rButton.StepFade();

    const bool tClicked = rControls && rControls->IsFirstPress("MouseLft");
    // No option may run on something that has left the room or is gone.
    if (mIsContextMenuVisible && IsContextTargetGone()) HideContextMenu();
    if (mIsContextMenuVisible) {
        mMenuTookInput = true;
        mContextMenu->Update(tMouseX, tMouseY);
        if (!mContextMenu->HandledUpdate() && tClicked) HideContextMenu();
        else if (mContextMenu->HasPendingClose()) HideContextMenu();
        return;
    }

    const float tX = static_cast<float>(tMouseX);
    const float tY = static_cast<float>(tMouseY);
    if (tClicked && mSystemButton.IsPointWithin(tX, tY)) {
        mMenuTookInput = true;
        FlexMenu* nMenu = new FlexMenu();
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->PushExecPop(nMenu, mSystemMenuScript);
        if (rMaps) rMaps->PushMenuStack(nMenu);
        else delete nMenu;
        return;
    }
    if (mMagicScript && tClicked && mCorrupterButton.IsPointWithin(tX, tY)) {
        mCorrupterMenu->SetVisibility(true);
        mCorrupterMenu->SetToStatusMode();
        return;
    }
    if (mMagicScript) {
        mUnrolledRect = mCorrupterMenu->CalculateUnrolledSize(mCharacterX - 225.0f, mConsoleY, mCharacterX);
        if (mCorrupterMenu->UpdateUnrolledMenu(mUnrolledRect)) return;
    }

    // The rows hold bare item pointers: a script since the last rebuild may have deleted
    // one, so the rows are rebuilt before a click reads them, and again after the clicks.
    RebuildInventoryIfChanged();
    HandleCharacterPaneInput(tMouseX, tMouseY, tClicked);
    HandleEntitiesPaneInput(tMouseX, tMouseY, tClicked, rControls && rControls->IsDown("MouseLft"));
    RebuildInventoryIfChanged();
    if (tClicked) ExplainMapClick(tX, tY);
}
