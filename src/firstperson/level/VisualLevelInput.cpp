// The first-person interface's layout and input: where the panes sit for the
// window's shape, what a tick's mouse and keys reach first, clicks on the character
// card, and the context menu of the display slots.
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/base/MemoryManager.h"
#include "core/script/LuaManager.h"
#include "firstperson/rooms/VisualRoom.h"
#include "menus/context/ContextMenu.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/maps/MapManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float cxRowHeight = 20.0f;

bool Pressed(ControlManager* pControls, const char* pName)
{
    return pControls && pControls->IsFirstPress(pName);
}

void DeleteFlexMenu(void* pMenu)
{
    delete static_cast<FlexMenu*>(pMenu);
}

} // namespace

void VisualLevel::SetUIConstants()
{
    if (!mIsReady) return;
    const float tOffX = DisplayManager::xScaledOffsetX;
    const float tOffY = DisplayManager::xScaledOffsetY;
    Global* rGlobal = Global::Shared();
    mWindowW = static_cast<float>(rGlobal->gWindowWidth);
    mWindowH = static_cast<float>(rGlobal->gWindowHeight);
    const float tH = mConsoleH;
    mLowerRightPane.Set(1366.0f + tOffX - tH, 768.0f + tOffY - tH, 1366.0f + tOffX, 768.0f + tOffY);
    mConsoleX = -tOffX;
    mConsoleY = 768.0f + tOffY - tH;
    mConsoleW = mLowerRightPane.mLft - mConsoleX;
}

bool VisualLevel::HandleUIUpdate()
{
    if (!mIsReady || mTargetNodeID != 0) return false;

    // 1-2. The tick counter, then the menus.
    mUITicks++;
    MapManager* rMaps = MapManager::Fetch();
    // The menus get this tick's keys here and not again from the map manager, so that
    // a press moves a menu's mark by one row; a gallery over the level keeps its own.
    if (rMaps && !rMaps->IsGalleryShown()) MapManager::xHasUpdatedMenus = true;
    if (CloseTopMenuOnEscape(rMaps) || (rMaps && rMaps->UpdateMenuStack(mCloseTopMenu))) {
        mCloseTopMenu = false;
        return true;
    }
    mCloseTopMenu = false;

    // 3-4. The mouse, then the context menu.
    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    if (mIsContextMenuVisible) {
        mContextMenu->Update(tMouseX, tMouseY);
        bool tHidden = false;
        if (!mContextMenu->HandledUpdate() && Pressed(rControls, "MouseLft")) tHidden = true;
        if (mContextMenu->HasPendingClose()) tHidden = true;
        if (tHidden) mIsContextMenuVisible = false;
        return tHidden;
    }

    // 5. A wait for a key takes the controls and every key.
    if (mConsoleWaitsForKey) {
        Actor::xAreControlsEnabled = false;
        Actor::xInstruction = Actor::cxInstructionNone;
        if (rControls && rControls->IsAnyKeyPressed()) {
            mConsoleWaitsForKey = false;
            // The path leaves the level first, so the script may set another wait.
            char* tScript = mKeypressScript;
            mKeypressScript = nullptr;
            if (tScript) {
                if (LuaManager* rLua = LuaManager::Fetch())
                    rLua->ExecuteLuaFile(tScript, 1, "N", static_cast<double>(mKeypressArgument));
                free(tScript);
            }
        }
        return true;
    }

    // 6-7. The character card, then the radar.
    if (HandleCharacterCardClick(tMouseX, tMouseY)) return true;
    if (HandleRadarClick(tMouseX, tMouseY)) return true;

    // 8-9. Skipping the turn by key or button.
    const bool tLeft = Pressed(rControls, "MouseLft");
    if ((Pressed(rControls, "Enter") && !mIsFreeMovement) ||
        (tLeft && mSkipTurnRect.IsPointWithin(static_cast<float>(tMouseX), static_cast<float>(tMouseY)))) {
        mBillboardSnapCountdown = 2;
        Actor::xInstruction = Actor::cxInstructionSkip;
        return true;
    }

    // 10. The system menu.
    if (tLeft && rInterfaceImages[2]) {
        const float tLft = mConsoleX + 4.0f;
        const float tRgt = tLft + static_cast<float>(rInterfaceImages[2]->GetWidth());
        const float tBot = 4.0f + static_cast<float>(rInterfaceImages[2]->GetHeight());
        if (tMouseX >= tLft && tMouseX <= tRgt && tMouseY >= 4.0f && tMouseY <= tBot) {
            FlexMenu* nMenu = new FlexMenu();
            LuaManager* rLua = LuaManager::Fetch();
            if (rLua && mSystemMenuScript) rLua->PushExecPop(nMenu, mSystemMenuScript);
            if (rMaps) rMaps->PushMenuStack(nMenu);
            else delete nMenu;
            return true;
        }
    }

    // 11. The wheel over the room map zooms it.
    if (mLowerRightPane.IsPointWithin(static_cast<float>(tMouseX), static_cast<float>(tMouseY)) && tWheel != mLastWheel) {
        float tStep = 0.1f;
        if (xMapZoom > 2.0f) tStep = 0.5f;
        else if (xMapZoom > 1.0f) tStep = 0.25f;
        float tZoom = xMapZoom + static_cast<float>(tWheel - mLastWheel) * tStep;
        if (!std::isfinite(tZoom) || tZoom < 0.7f) tZoom = 0.7f;
        if (tZoom > 5.0f) tZoom = 5.0f;
        xMapZoom = tZoom;
        VisualRoom::xDistanceScale = 0.1f * xMapZoom;
        ApplyRadarSpread();
    }

    // 12.
    mLastWheel = tWheel;
    Actor* rPlayer = GetPlayerActor();
    if (rPlayer && rPlayer->GetInventoryReconstituteFlag()) ReconstituteInventory();
    return false;
}

bool VisualLevel::HandleCharacterCardClick(int pMouseX, int pMouseY)
{
    Actor* rPlayer = GetPlayerActor();
    ControlManager* rControls = ControlManager::Fetch();
    if (!rPlayer) return false;
    const bool tLeft = Pressed(rControls, "MouseLft");
    const bool tRight = Pressed(rControls, "MouseRgt");
    if (!tLeft && !tRight) return false;

    const float tX = static_cast<float>(pMouseX);
    const float tY = static_cast<float>(pMouseY);
    const int tStacks = mStackedInventory->GetListSize();
    const int tRow = static_cast<int>((tY - mInventoryRect.mTop) / cxRowHeight) + mInventoryScroll;
    bool tValidRow = tRow >= 0 && tRow < tStacks + 2;
    if (xUseAlternateUI && tRow > mInventoryScroll + mVisibleInventoryRows) tValidRow = false;
    const bool tInInventory = mInventoryRect.IsPointWithin(tX, tY);
    const bool tInScrollUp = mScrollUpRect.IsPointWithin(tX, tY);
    const bool tInScrollDn = mScrollDnRect.IsPointWithin(tX, tY);
    auto tStackItem = [this](int pRow) -> InventoryItem* {
        InventoryPack* rPack = static_cast<InventoryPack*>(mStackedInventory->GetElementBySlot(pRow - 2));
        return rPack ? rPack->rItem : nullptr;
    };

    if (tLeft) {
        if (mSelfMenu && mSelfMenuRect.IsPointWithin(tX, tY)) {
            const int tIndex = static_cast<int>((tY - mSelfMenuRect.mTop - 8.0f) / cxRowHeight);
            FlexButton* rButton = mSelfMenu->GetButtonI(tIndex);
            if (!rButton) return false;
            // The button's script may rebuild the self menu; whatever menu the button
            // belongs to is freed only after the tick.
            FlexMenu* rOwner = mSelfMenu;
            rButton->Execute();
            if (mSelfMenu == rOwner) {
                MemoryManager::AddGarbage(mSelfMenu, DeleteFlexMenu);
                mSelfMenu = nullptr;
            }
            return true;
        }
        if (mPortraitRect.IsPointWithin(tX, tY)) {
            ContextMenu::ExamineTargetActor(rPlayer);
            return true;
        }
        if (tInInventory) {
            if (tInScrollUp) {
                if (mInventoryScroll > 0) mInventoryScroll--;
                return true;
            }
            if (tInScrollDn) {
                const int tCap = tStacks + 2 - mVisibleInventoryRows;
                mInventoryScroll++;
                if (mInventoryScroll > tCap) mInventoryScroll = tCap;
                if (mInventoryScroll < 0) mInventoryScroll = 0;
                return true;
            }
            if (!tValidRow) return false;
            if (tRow == 0) {
                if (rPlayer->GetWeapon()) ContextMenu::ExamineTargetItem(rPlayer->GetWeapon());
            } else if (tRow == 1) {
                if (rPlayer->GetArmor()) ContextMenu::ExamineTargetItem(rPlayer->GetArmor());
            } else if (!rPlayer->IsStunned() && !rPlayer->IsControlled()) {
                if (InventoryItem* rItem = tStackItem(tRow)) rPlayer->UseItemByPtr(rItem);
            }
            return true;
        }
    }

    if (!tRight || !tInInventory) return false;
    if (rPlayer->IsStunned() || rPlayer->IsControlled()) return true;
    if (tInScrollUp || tInScrollDn) return true;
    if (!tValidRow) return false;
    if (tRow == 0) rPlayer->UnequipWeapon();
    else if (tRow == 1) rPlayer->UnequipArmor();
    else if (InventoryItem* rItem = tStackItem(tRow)) rPlayer->DropItemByPtr(rItem);
    if (rPlayer->GetInventoryReconstituteFlag()) {
        mBillboardSnapCountdown = 2;
        Actor::xInstruction = Actor::cxInstructionSkip;
    }
    return true;
}

void VisualLevel::ShowContextMenuAround(int pSlot)
{
    mContextMenu->ClearMenu();
    if (pSlot < 0 || pSlot >= cxDisplaySlots) return;

    // The slot may still name a thing that left the room earlier in this tick (a
    // chest opened, a stack taken, an actor gone): only what is still in the
    // player's room is offered, and a gone thing empties its slot.
    Actor* rPlayer = GetPlayerActor();
    MirefellRoom* rRoom = rPlayer ? rPlayer->GetRoom() : nullptr;
    DisplaySlotRecord& rSlot = mDisplaySlots[pSlot];
    bool tPresent = false;
    if (rRoom) {
        if (rSlot.rActor) tPresent = rRoom->GetEntityList()->IsElementOnList(rSlot.rActor);
        else if (rSlot.rContainer) tPresent = rRoom->GetContainerList()->IsElementOnList(rSlot.rContainer);
        else if (rSlot.rPack) {
            for (int i = 0; i < rRoom->GetCompressedInventorySize() && !tPresent; i++)
                tPresent = rRoom->GetItemPack(i) == rSlot.rPack;
        }
    }
    if (!tPresent) {
        rSlot = DisplaySlotRecord{nullptr, nullptr, nullptr};
        return;
    }

    // The room-graph level fills, shows and remembers the menu's target; the
    // movement update then places it at the mouse.
    if (rSlot.rActor) ShowContextMenuAroundActor(rSlot.rActor);
    else if (rSlot.rPack) ShowContextMenuAroundItem(rSlot.rPack->rItem);
    else ShowContextMenuAroundContainer(rSlot.rContainer);
}
