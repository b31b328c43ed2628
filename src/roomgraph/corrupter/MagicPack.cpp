// Spells: the record, its script protocol and the class-wide list.
#include "roomgraph/corrupter/MagicPack.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/script/LuaManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/items/InventorySubClass.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <cstdio>
#include <cstdlib>

// Stays null until GetMagicList first makes it; the other list functions take null for an empty
// list and do not create one.
BirchLinkedList* MagicPack::xMagicList = nullptr;
bool MagicPack::xCanTargetThis = false;
RootObject* MagicPack::xrTargetObject = nullptr;

namespace {
// Script arguments: the first names the check, the second the kind of target.
constexpr double cxContextCheck = 1.0;
constexpr double cxMenuCheck = 2.0;
constexpr double cxCastRun = 3.0;
} // namespace

MagicPack::MagicPack()
{
    mType = cxTypeCode;
    // Gives a spell a name from the start. SetName ignores null, so ComposeLabel prints mName
    // without a test.
    mName = InitializeString("Unnamed Magic Spell");
}

MagicPack::~MagicPack()
{
    free(mName);
    free(mScript);
    free(mDescription);
}

void MagicPack::SetName(const char* pName)
{
    if (!pName) return;
    ResetString(mName, pName);
}

void MagicPack::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void MagicPack::SetScript(const char* pPath)
{
    ResetString(mScript, pPath);
}

// Both fields change together here, so mIsContextSpell is true exactly when some flag is set: 3
// covers actors and items, 0 takes the spell off the context menu.
void MagicPack::SetContextMenuFlags(uint8_t pFlags)
{
    mContextFlags = pFlags;
    mIsContextSpell = pFlags != 0;
}

// ---- Script protocol ----

bool MagicPack::RunContextCheck(RootObject* pTarget, uint8_t pFlag, int pKind)
{
    if (!pTarget || !(mContextFlags & pFlag) || !mScript) return false;
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return false;
    // A script that gives no verdict counts as a refusal; without the reset the last check's
    // answer would stand.
    xCanTargetThis = false;
    xrTargetObject = pTarget;
    rLua->PushExecPop(this, mScript, 2, "N", cxContextCheck, "N", static_cast<double>(pKind));
    xrTargetObject = nullptr;
    return xCanTargetThis;
}

// The three checks differ in the pair they hand on. Flags are bits and kinds are plain numbers: 1
// and 0 for actors, 2 and 1 for items, 4 and 2 for containers.
bool MagicPack::AppearsOnContextActor(Actor* pActor)
{
    return RunContextCheck(pActor, cxTargetActors, MagicCastPack::cxKindActor);
}

bool MagicPack::AppearsOnContextItem(InventoryItem* pItem)
{
    return RunContextCheck(pItem, cxTargetItems, MagicCastPack::cxKindItem);
}

bool MagicPack::AppearsOnContextContainer(WorldContainer* pContainer)
{
    return RunContextCheck(pContainer, cxTargetContainers, MagicCastPack::cxKindContainer);
}

// Asks the script without a target and keeps the answer in mCanCastNow until the next recheck. The
// answer is written after the script has run, so the spell must outlive a script that clears the
// list.
void MagicPack::RecheckMenuCast()
{
    mCanCastNow = false;
    if (!mIsCorrupterSpell || !mScript) return;
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    xCanTargetThis = false;
    xrTargetObject = nullptr;
    rLua->PushExecPop(this, mScript, 1, "N", cxMenuCheck);
    mCanCastNow = xCanTargetThis;
}

// Only runs the script with the target in xrTargetObject; mMPCost is neither tested nor taken
// here.
void MagicPack::Cast(RootObject* pTarget)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!mScript || !rLua) return;
    xrTargetObject = pTarget;
    rLua->PushExecPop(this, mScript, 1, "N", cxCastRun);
    xrTargetObject = nullptr;
}

// A buffer of 256 still gives 71 characters and a terminator, one of 16 gives 15. The cut falls at
// the end, so a long name loses its cost first.
void MagicPack::ComposeLabel(char* pBuffer, int pBufferSize) const
{
    if (!pBuffer || pBufferSize < 1) return;
    // snprintf cuts a long name at the room given and always terminates.
    const int tRoom = pBufferSize < cxLabelChars + 1 ? pBufferSize : cxLabelChars + 1;
    if (mMPCost > 0) snprintf(pBuffer, static_cast<size_t>(tRoom), "%s (%i)", mName, mMPCost);
    else snprintf(pBuffer, static_cast<size_t>(tRoom), "%s", mName);
}

// The list is searched for the spell's address before the spell is touched, since it may have been
// removed after the entry was made. The target is looked up anew for the same reason.
void MagicPack::ExecuteMagicCommand(void* pPack)
{
    const MagicCastPack* rPack = static_cast<const MagicCastPack*>(pPack);
    if (!rPack || !rPack->rSpell || !IsListed(rPack->rSpell)) return;
    RootObject* rTarget = rPack->FindTarget();
    if (!rTarget) return;
    rPack->rSpell->Cast(rTarget);
}

// ---- The list ----

BirchLinkedList* MagicPack::GetMagicList()
{
    if (!xMagicList) xMagicList = new BirchLinkedList(true);
    return xMagicList;
}

MagicPack* MagicPack::GetSpellBySlot(int pSlot)
{
    if (!xMagicList || pSlot < 0) return nullptr;
    return static_cast<MagicPack*>(xMagicList->GetElementBySlot(pSlot));
}

bool MagicPack::IsListed(const MagicPack* pSpell)
{
    return pSpell && xMagicList && xMagicList->IsElementOnList(pSpell);
}

void MagicPack::ClearMagicList()
{
    if (!xMagicList) return;
    // The entries leave the list first, so nobody finds a queued spell through it.
    while (xMagicList->GetListSize() > 0) {
        BirchLinkedListEntry* rEntry = xMagicList->GetHeadEntry();
        void* rSpell = rEntry->rData;
        // Otherwise DeleteHead could free the spell through the entry's deletion function, and a
        // freed object would then be queued. The pointer is saved beforehand because the entry
        // goes with DeleteHead.
        rEntry->rDeletionFunc = DontDeleteThis;
        xMagicList->DeleteHead();
        MemoryManager::AddGarbage(rSpell, RootObject::DeleteThis);
    }
}

// ---- Context entries ----

MagicCastPack* MagicCastPack::Create(MagicPack* pSpell, int pKind, int pTargetID)
{
    KEST_MEMORY_HERE();
    MagicCastPack* nPack = static_cast<MagicCastPack*>(kestmemoryalloc(sizeof(MagicCastPack)));
    if (!nPack) return nullptr;
    // No constructor runs on this memory, so each field has to be set here, a newly added one
    // included.
    nPack->rSpell = pSpell;
    nPack->mTargetKind = pKind;
    nPack->mTargetID = pTargetID;
    return nPack;
}

namespace {
// Looks at the worn weapon and armor before the inventory slots. pActor must not be null.
InventoryItem* FindCarriedItem(Actor* pActor, int pID)
{
    if (InventoryItem* rWeapon = pActor->GetWeapon(); rWeapon && rWeapon->GetID() == pID) return rWeapon;
    if (InventoryItem* rArmor = pActor->GetArmor(); rArmor && rArmor->GetID() == pID) return rArmor;
    for (int i = 0; i < pActor->GetInventorySize(); i++) {
        InventoryItem* rItem = pActor->GetItemBySlot(i);
        if (rItem && rItem->GetID() == pID) return rItem;
    }
    return nullptr;
}
} // namespace

// An id of 0 finds nothing. Actors are looked up by id and must be of the actor type. Items are
// sought in the rooms first and then on actors.
RootObject* MagicCastPack::FindTarget() const
{
    if (mTargetID == 0) return nullptr;
    EntityManager* rEntities = EntityManager::Fetch();
    if (mTargetKind == cxKindActor) {
        RootEntity* rEntity = rEntities ? rEntities->GetEntityI(mTargetID) : nullptr;
        return (rEntity && rEntity->IsOfType(Actor::cxTypeCode)) ? rEntity : nullptr;
    }

    MirefellLevel* rLevel = MirefellLevel::Fetch();
    for (int i = 0; rLevel && i < rLevel->GetRoomCount(); i++) {
        MirefellRoom* rRoom = rLevel->GetRoomBySlot(i);
        if (!rRoom) continue;
        if (mTargetKind == cxKindItem) {
            InventorySubClass* rItems = rRoom->GetLocalInventory();
            if (InventoryItem* rItem = rItems ? rItems->GetItemI(mTargetID) : nullptr) return rItem;
        } else if (mTargetKind == cxKindContainer && rRoom->GetContainerList()) {
            BirchLinkedListEntry* rEntry = rRoom->GetContainerList()->GetHeadEntry();
            for (; rEntry; rEntry = rEntry->rNext) {
                WorldContainer* rContainer = static_cast<WorldContainer*>(rEntry->rData);
                if (rContainer && rContainer->GetID() == mTargetID) return rContainer;
            }
        }
    }
    // Only items are looked for on actors, so the search for a container ends here.
    if (mTargetKind != cxKindItem || !rEntities) return nullptr;
    for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        RootEntity* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (!rEntity || !rEntity->IsOfType(Actor::cxTypeCode)) continue;
        if (InventoryItem* rItem = FindCarriedItem(static_cast<Actor*>(rEntity), mTargetID)) return rItem;
    }
    return nullptr;
}
