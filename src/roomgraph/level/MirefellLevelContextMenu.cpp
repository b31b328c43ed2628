// Opening, placing and hiding the room-graph level's context menu around an actor,
// an item stack or a container of the player's room. The menu remembers what it was
// opened on and is hidden once that has left the room or is gone, so none of its
// options can run on a freed target.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "menus/context/ContextMenu.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/items/InventorySubClass.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

namespace {

constexpr int cxTargetNone = 0;
constexpr int cxTargetActor = 1;
constexpr int cxTargetItem = 2;
constexpr int cxTargetContainer = 3;

// The top of a context menu opened on a row of the entities pane: under the row, or on
// top of it when there is no room below, so the row stays readable beside the options
// it offers. The rows stand as the pane draws them, under its heading.
int MenuTopBesideRow(float pPaneY, float pIndent, float pLineHeight, int pRow, float pMenuHeight)
{
    const float tRowTop = pPaneY + 2.0f * pIndent + (pLineHeight + 2.0f) * static_cast<float>(pRow + 1);
    // The letters' tails reach a little below the row's own line and gap.
    const float tRowBottom = tRowTop + pLineHeight + 6.0f;
    if (tRowBottom + pMenuHeight < 768.0f) return static_cast<int>(tRowBottom);
    return static_cast<int>(tRowTop - pMenuHeight);
}

} // namespace

void MirefellLevel::ShowContextMenu()
{
    mIsContextMenuVisible = true;
}

void MirefellLevel::HideContextMenu()
{
    mIsContextMenuVisible = false;
    mContextMenu->Reset();
    SetContextTarget(cxTargetNone, nullptr);
}

void MirefellLevel::SetContextVisibility(bool pFlag)
{
    mIsContextMenuVisible = pFlag;
    if (!pFlag) {
        mContextMenu->Reset();
        SetContextTarget(cxTargetNone, nullptr);
    }
}

void MirefellLevel::SetContextPosition(int pX, int pY)
{
    mContextMenu->SetPosition(static_cast<float>(pX), static_cast<float>(pY));
}

void MirefellLevel::SetContextPositionAround(int pX, int pY)
{
    const float tW = mContextMenu->GetWidth();
    const float tH = mContextMenu->GetHeight();
    if (pX + tW >= 1366.0f) pX = static_cast<int>(1366.0f - tW);
    if (pY + tH >= 768.0f) pY = static_cast<int>(768.0f - tH);
    if (pX < 0) pX = 0;
    if (pY < 0) pY = 0;
    SetContextPosition(pX, pY);
}

void MirefellLevel::SetContextTarget(int pKind, void* pTarget)
{
    mContextTargetKind = pTarget ? pKind : cxTargetNone;
    rContextTarget = pTarget;
    mContextTargetID = (pTarget && pKind == cxTargetActor) ? static_cast<Actor*>(pTarget)->GetID() : 0;
}

bool MirefellLevel::IsContextTargetGone() const
{
    if (mContextTargetKind == cxTargetNone) return false;
    Actor* rPlayer = Actor::FetchLastPlayer();
    MirefellRoom* rRoom = rPlayer ? rPlayer->GetCurrentRoom() : nullptr;
    if (!rRoom) return true;
    if (mContextTargetKind == cxTargetActor) {
        // By id: the pointer may already be freed.
        EntityManager* rEntities = EntityManager::Fetch();
        RootEntity* rEntity = rEntities ? rEntities->GetEntityI(mContextTargetID) : nullptr;
        if (!rEntity || !rEntity->IsOfType(Actor::cxTypeCode)) return true;
        return static_cast<Actor*>(rEntity)->GetCurrentRoom() != rRoom;
    }
    if (mContextTargetKind == cxTargetItem) {
        return !rRoom->GetLocalInventory()->IsItemInList(static_cast<InventoryItem*>(rContextTarget));
    }
    return !rRoom->GetContainerList()->IsElementOnList(rContextTarget);
}

void MirefellLevel::ShowContextMenuAround(int pEntry)
{
    mContextMenu->ClearMenu();
    Actor* rPlayer = Actor::FetchLastPlayer();
    MirefellRoom* rRoom = rPlayer ? rPlayer->GetCurrentRoom() : nullptr;
    if (pEntry < 0 || !rRoom) return;

    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = rRoom->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        Actor* rActor = static_cast<Actor*>(rEntry->rData);
        if (rActor == rPlayer || rActor->IsObscured()) continue;
        if (tIndex == pEntry) {
            ShowContextMenuAroundActor(rActor);
            return;
        }
        tIndex++;
    }
    for (int i = 0; i < rRoom->GetCompressedInventorySize(); i++) {
        InventoryPack* rPack = rRoom->GetItemPack(i);
        if (!rPack || !rPack->rItem) continue;
        if (tIndex == pEntry) {
            ShowContextMenuAroundItem(rPack->rItem);
            return;
        }
        tIndex++;
    }
    for (BirchLinkedListEntry* rEntry = rRoom->GetContainerList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (tIndex == pEntry) {
            ShowContextMenuAroundContainer(static_cast<WorldContainer*>(rEntry->rData));
            return;
        }
        tIndex++;
    }
}

void MirefellLevel::ShowContextMenuAroundActor(Actor* pActor)
{
    if (!pActor) return;
    mContextMenu->PopulateAroundActor(pActor);
    if (!mContextMenu->HasContents()) {
        HideContextMenu();
        return;
    }
    ShowContextMenu();
    SetContextTarget(cxTargetActor, pActor);
    SetContextPositionAround(static_cast<int>(mEntitiesX),
                             MenuTopBesideRow(mEntitiesY, mEntitiesIndent, mLineHeight, mEntitiesHoverRow, mContextMenu->GetHeight()));
}

void MirefellLevel::ShowContextMenuAroundItem(InventoryItem* pItem)
{
    Actor* rPlayer = Actor::FetchLastPlayer();
    if (!pItem || !rPlayer) return;
    const bool tRestricted = rPlayer->IsStunned() || rPlayer->IgnoresItems() || rPlayer->GetTeam() != 1;
    mContextMenu->PopulateAroundItem(pItem, tRestricted);
    if (!mContextMenu->HasContents()) {
        HideContextMenu();
        return;
    }
    ShowContextMenu();
    SetContextTarget(cxTargetItem, pItem);
    SetContextPositionAround(static_cast<int>(mEntitiesX),
                             MenuTopBesideRow(mEntitiesY, mEntitiesIndent, mLineHeight, mEntitiesHoverRow, mContextMenu->GetHeight()));
}

void MirefellLevel::ShowContextMenuAroundContainer(WorldContainer* pContainer)
{
    Actor* rPlayer = Actor::FetchLastPlayer();
    if (!pContainer || !rPlayer) return;
    const bool tRestricted = rPlayer->IsStunned() || rPlayer->IgnoresItems() || rPlayer->GetTeam() != 1;
    mContextMenu->PopulateAroundContainer(pContainer, tRestricted);
    if (!mContextMenu->HasContents()) {
        HideContextMenu();
        return;
    }
    ShowContextMenu();
    SetContextTarget(cxTargetContainer, pContainer);
    SetContextPositionAround(static_cast<int>(mEntitiesX),
                             MenuTopBesideRow(mEntitiesY, mEntitiesIndent, mLineHeight, mEntitiesHoverRow, mContextMenu->GetHeight()));
}
