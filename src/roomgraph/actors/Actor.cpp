// The room actor of the room-graph mode: its input statics, the options it offers
// the context menu, the end of its turn and its items.
#include "roomgraph/actors/Actor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "menus/context/ContextCommandPack.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"
#include "world/player/LuaContextOption.h"
#include "world/player/VuduriVovo.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
BirchLinkedListEntry* CommandListHead()
{
    VuduriVovo* rPlayer = VuduriVovo::Fetch();
    BirchLinkedList* rCommands = rPlayer ? rPlayer->GetContextCommandList() : nullptr;
    return rCommands ? rCommands->GetHeadEntry() : nullptr;
}
} // namespace

int Actor::xInstruction = -1;
bool Actor::xAreControlsEnabled = false;
bool Actor::xPrintPaddingLines = false;
bool Actor::xAllowOneWeapon = true;
bool Actor::xAllowOneArmor = true;

Actor::Actor()
{
    mType = cxTypeCode;
    mInventory = new BirchLinkedList(true);
}

Actor::~Actor()
{
    // The room lists the actors standing in it.
    if (rCurrentRoom) rCurrentRoom->UnregisterActor(this);
    free(mDescription);
    delete mInventory;
    delete rWeapon;
    delete rArmor;
}

void Actor::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void Actor::SetCombatStatistic(int pSlot, int pValue)
{
    if (pSlot < 0 || pSlot >= cxCombatStatistics) return;
    mCombatStatistics[pSlot] = pValue;
    mHasCombatStatistics = true;
}

void Actor::PopulateContextMenuBy(RootEntity* pTarget, ContextMenu* pMenu)
{
    if (!pTarget || !pMenu) return;
    KEST_MEMORY_HERE();
    ContextOption* tOption = static_cast<ContextOption*>(kestmemoryalloc(sizeof(ContextOption)));
    if (!tOption) return;
    tOption->Setup("Examine", ContextMenu::ExamineTargetActor, false, pTarget);
    pMenu->RegisterCommand(tOption);
    if (IsStunned()) return;

    // The legality scripts may change the command list, so it is walked by the ids
    // it held at the start, each looked up again before it runs.
    std::vector<int> tCommandIDs;
    for (BirchLinkedListEntry* rEntry = CommandListHead(); rEntry; rEntry = rEntry->rNext)
        tCommandIDs.push_back(static_cast<LuaContextOption*>(rEntry->rData)->GetID());
    for (const int tCommandID : tCommandIDs) {
        LuaContextOption* rCommand = FindContextCommand(tCommandID);
        if (!rCommand || !rCommand->IsLegalOnTarget(this, pTarget)) continue;
        // The script may have dropped the command meanwhile.
        rCommand = FindContextCommand(tCommandID);
        if (!rCommand || !rCommand->GetName()) continue;
        KEST_MEMORY_HERE();
        ContextCommandPack* tPack = static_cast<ContextCommandPack*>(kestmemoryalloc(sizeof(ContextCommandPack)));
        if (!tPack) return;
        tPack->Initialize();
        tPack->mCallerID = GetID();
        tPack->mTargetID = pTarget->GetID();
        tPack->mOptionID = tCommandID;
        KEST_MEMORY_HERE();
        ContextOption* tCommandOption = static_cast<ContextOption*>(kestmemoryalloc(sizeof(ContextOption)));
        if (!tCommandOption) {
            free(tPack);
            return;
        }
        tCommandOption->Setup(rCommand->GetName(), ContextMenu::ExecuteLuaContextOption, true, tPack);
        pMenu->RegisterCommand(tCommandOption);
    }
}

LuaContextOption* Actor::FindContextCommand(int pID)
{
    for (BirchLinkedListEntry* rEntry = CommandListHead(); rEntry; rEntry = rEntry->rNext) {
        LuaContextOption* rCommand = static_cast<LuaContextOption*>(rEntry->rData);
        if (rCommand->GetID() == pID) return rCommand;
    }
    return nullptr;
}

// --- Turns ------------------------------------------------------------------------------

void Actor::HandleInstruction(int pInstruction)
{
    if (pInstruction == -2) {
        mHasHandledTurn = true;
        mLastInstruction = 0;
    }
}

void Actor::AttackTarget(Actor* pTarget)
{
    if (!pTarget || pTarget == this) return;
    mHasHandledTurn = true;
    xInstruction = -2;
}

// --- Items ------------------------------------------------------------------------------

int Actor::GetInventorySize() const
{
    return mInventory->GetListSize();
}

InventoryItem* Actor::GetItemBySlot(int pSlot) const
{
    return static_cast<InventoryItem*>(mInventory->GetElementBySlot(pSlot));
}

void Actor::PickUpItemByPtr(InventoryItem* pItem)
{
    // Only an item the room gives up changes hands: anything else belongs elsewhere.
    if (!pItem || !rCurrentRoom || !rCurrentRoom->LiberateItem(pItem)) return;
    ReceiveItem(pItem);
    xInstruction = -2;
}

void Actor::ReceiveItem(InventoryItem* pItem)
{
    if (!pItem) return;
    switch (pItem->GetItemType()) {
    case InventoryItem::cxTypeConsumable: RegisterItem(pItem); break;
    case InventoryItem::cxTypeArmour: EquipArmor(pItem); break;
    case InventoryItem::cxTypeWeapon: EquipWeapon(pItem); break;
    // An item no actor can hold goes back where it came from instead of being lost.
    default: DropItem(pItem); break;
    }
}

void Actor::RegisterItem(InventoryItem* pItem)
{
    if (!pItem) return;
    mInventory->AddElementAsTail(pItem->GetName(), pItem, InventoryItem::DeleteThis);
}

void Actor::EquipWeapon(InventoryItem* pItem)
{
    InventoryItem* rOld = rWeapon;
    UnequipWeapon();
    if (pItem == rOld) return;
    rWeapon = pItem;
}

void Actor::EquipArmor(InventoryItem* pItem)
{
    InventoryItem* rOld = rArmor;
    UnequipArmor();
    if (pItem == rOld) return;
    rArmor = pItem;
}

void Actor::UnequipWeapon()
{
    InventoryItem* rOld = rWeapon;
    rWeapon = nullptr;
    if (!rOld) return;
    if (xAllowOneWeapon) DropItem(rOld);
    else RegisterItem(rOld);
}

void Actor::UnequipArmor()
{
    InventoryItem* rOld = rArmor;
    rArmor = nullptr;
    if (!rOld) return;
    if (xAllowOneArmor) DropItem(rOld);
    else RegisterItem(rOld);
}

void Actor::DropItem(InventoryItem* pItem)
{
    if (!pItem) return;
    if (pItem == rWeapon) rWeapon = nullptr;
    if (pItem == rArmor) rArmor = nullptr;
    if (rCurrentRoom) rCurrentRoom->RegisterItem(pItem);
    else MemoryManager::AddGarbage(pItem, InventoryItem::DeleteThis);
}

void Actor::UseItemBySlot(int pSlot)
{
    InventoryItem* rItem = GetItemBySlot(pSlot);
    if (!rItem) return;
    const int tType = rItem->GetItemType();
    if (tType == InventoryItem::cxTypeWeapon || tType == InventoryItem::cxTypeArmour) {
        mInventory->SetDeallocation(false);
        mInventory->RemoveElementI(pSlot);
        mInventory->SetDeallocation(true);
        if (tType == InventoryItem::cxTypeWeapon) EquipWeapon(rItem);
        else EquipArmor(rItem);
    } else if (tType == InventoryItem::cxTypeConsumable) {
        rItem->UseItemOn(this, this);
    } else {
        DebugManager::ForcePrint("UseItemBySlot: Error, Item %s has invalid type %i\n", rItem->GetName(), tType);
    }
}

void Actor::UseItemByPtr(InventoryItem* pItem)
{
    if (!pItem) return;
    const int tSlot = mInventory->GetSlotOfElementByPtr(pItem);
    if (tSlot >= 0) UseItemBySlot(tSlot);
}

// --- Hostility and messages -------------------------------------------------------------

bool Actor::IsHostileTo(int pTeam) const
{
    if (mTeam == 0 || pTeam == 0) return false;
    return mTeam != pTeam;
}

bool Actor::IsHostileTo(const Actor* pActor) const
{
    return pActor && IsHostileTo(pActor->GetTeam());
}

bool Actor::PrintByCode(int pCode, bool pNeedsPlayerInRoom, const char* pActorName, const char* pName1, const char* pName2)
{
    if (pNeedsPlayerInRoom && (!rCurrentRoom || !rCurrentRoom->IsPlayerPresent())) return false;
    const char* rA = pActorName ? pActorName : "Null";
    const char* rN1 = pName1 ? pName1 : "Null";
    const char* rN2 = pName2 ? pName2 : "Null";
    char tBuffer[128];
    KestrelColor tColor = KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f);
    float tHeight = 0.0f;
    bool tPadded = true;
    switch (pCode) {
    case 9:
        if (mIsPlayerControlled) snprintf(tBuffer, sizeof(tBuffer), "Debug: %s can't be present for an exit.", rA);
        else snprintf(tBuffer, sizeof(tBuffer), "%s goes %s.", rA, rN2);
        break;
    case 10:
        if (mIsPlayerControlled) {
            snprintf(tBuffer, sizeof(tBuffer), "Entered %s.", rN1);
            tHeight = 20.0f;
        } else {
            snprintf(tBuffer, sizeof(tBuffer), "%s arrives from %s.", rA, rN2);
        }
        break;
    case 11:
        if (mIsPlayerControlled) snprintf(tBuffer, sizeof(tBuffer), "Debug: %s can't be present for a fleeing exit.", rA);
        else snprintf(tBuffer, sizeof(tBuffer), "%s runs %s, away from %s.", rA, rN2, rN1);
        break;
    case 12:
        if (mIsPlayerControlled) {
            snprintf(tBuffer, sizeof(tBuffer), "You run away! Entered %s.", rN1);
            tHeight = 20.0f;
        } else {
            snprintf(tBuffer, sizeof(tBuffer), "%s arrives from %s, running away from something.", rA, rN2);
        }
        break;
    default:
        snprintf(tBuffer, sizeof(tBuffer), "Error, no print code %i.", pCode);
        tPadded = false;
        break;
    }
    MirefellLevel::AppendToConsoleStatic(tBuffer, tHeight, tColor);
    if (tPadded && xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
    return true;
}

void Actor::PrintEntitiesInRoom(BirchLinkedList* pActors)
{
    if (!pActors) return;
    std::vector<const char*> tNames;
    for (BirchLinkedListEntry* rEntry = pActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        Actor* rActor = static_cast<Actor*>(rEntry->rData);
        if (!rActor->IsPlayerControlled()) tNames.push_back(rActor->GetName() ? rActor->GetName() : "");
    }
    const size_t tCount = tNames.size();
    if (tCount == 0) return;
    std::string tText = ">You can see ";
    for (size_t k = 1; k <= tCount; k++) {
        tText += tNames[k - 1];
        if (k == tCount) tText += " here.";
        else if (k + 1 < tCount) tText += ", ";
        else tText += tCount == 2 ? " and " : ", and ";
    }
    if (tText.size() > 255) tText.resize(255);
    MirefellLevel::AppendToConsoleStatic(tText.c_str());
    if (xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
}
