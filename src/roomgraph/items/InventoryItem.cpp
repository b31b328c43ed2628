// Items of the room-graph mode: their values, banes, commands, cloning, use and
// pickup sound.
#include "roomgraph/items/InventoryItem.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/ItemCommand.h"
#include "roomgraph/level/MirefellLevel.h"

#include <string>

#include <cstdlib>
#include <strings.h>

// Keeps an item's texts, type, banes and commands, and carries out its use. Setters fill in a
// prototype, Clone turns it into an independent item, and UseItemOn runs the use script while the
// user and target are held in the item for that script to ask for. The item owns its strings, bane
// factors and commands, but only borrows the actors. All items share one static timer that spaces
// out their pickup sounds.
int InventoryItem::xSoundTimer = -1;

InventoryItem::InventoryItem()
{
    mType = cxTypeCode;
    mName = InitializeString("Unnamed Item");
    mDescription = InitializeString("This item has no description.");
    // Targets are added without a deletion function because the actors belong elsewhere; banes and
    // commands each bring one.
    mTargets = new BirchLinkedList(false);
    mBanes = new BirchLinkedList(true);
    mCommands = new BirchLinkedList(true);
}

InventoryItem::~InventoryItem()
{
    free(mName);
    free(mDescription);
    free(mUsePath);
    free(mTrapPath);
    delete mTargets;
    delete mCommands;
    delete mBanes;
}

void InventoryItem::SetName(const char* pText)
{
    if (pText) ResetString(mName, pText);
}

void InventoryItem::SetDescription(const char* pText)
{
    if (pText) ResetString(mDescription, pText);
}

void InventoryItem::SetItemType(int pType)
{
    // The range test relies on the type constants running from 0 to 3 without a gap.
    if (pType < cxTypeNone || pType > cxTypeArmour) return;
    mItemType = pType;
}

void InventoryItem::SetTypeByString(const char* pText)
{
    if (!pText) return;
    // The accepted spelling is "Armor", so "Armour" leaves the type as it was. No text leads back
    // to cxTypeNone.
    if (!strcasecmp(pText, "Consumable")) mItemType = cxTypeConsumable;
    else if (!strcasecmp(pText, "Weapon")) mItemType = cxTypeWeapon;
    else if (!strcasecmp(pText, "Armor")) mItemType = cxTypeArmour;
}

void InventoryItem::SetUsePath(const char* pPath)
{
    ResetString(mUsePath, pPath);
}

void InventoryItem::SetTrapPath(const char* pPath)
{
    ResetString(mTrapPath, pPath);
}

void InventoryItem::AddBane(const char* pName, float pFactor)
{
    if (!pName) return;
    // A name already listed has its factor overwritten in place: "Fire" at 1.5 and then "Fire" at
    // 2.0 leaves one entry of 2.0.
    if (float* rFactor = static_cast<float*>(mBanes->GetElementByName(pName))) {
        *rFactor = pFactor;
        return;
    }
    KEST_MEMORY_HERE();
    float* nFactor = static_cast<float*>(kestmemoryalloc(sizeof(float)));
    if (!nFactor) return;
    *nFactor = pFactor;
    mBanes->AddElementAsTail(pName, nFactor, FreeThis);
}

float InventoryItem::GetBaneFactor(const char* pName) const
{
    const float* rFactor = pName ? static_cast<const float*>(mBanes->GetElementByName(pName)) : nullptr;
    // 1.0 is the neutral factor, so an unknown or null name leaves a multiplied damage value
    // unchanged.
    return rFactor ? *rFactor : 1.0f;
}

void InventoryItem::RegisterCommand(ItemCommand* pCommand)
{
    if (!pCommand) return;
    mCommands->AddElementAsTail(pCommand->mName ? pCommand->mName : "X", pCommand, ItemCommand::DeleteThis);
}

void InventoryItem::RegisterCommand(const char* pName, const char* pScript)
{
    if (!pName || !pScript) return;
    KEST_MEMORY_HERE();
    ItemCommand* nCommand = static_cast<ItemCommand*>(kestmemoryalloc(sizeof(ItemCommand)));
    if (!nCommand) return;
    // The allocated memory has had no constructor run on it, so the record must be set up before
    // the list or DeleteThis reads its pointers.
    nCommand->InitializeToScript(pName, pScript);
    RegisterCommand(nCommand);
}

const char* InventoryItem::GetUseString() const
{
    if (mItemType == cxTypeWeapon || mItemType == cxTypeArmour) return "Equip";
    if (mItemType == cxTypeConsumable) return "Use";
    return "Error";
}

void InventoryItem::UseItemOn(Actor* pUser, Actor* pTarget)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!mUsePath) {
        // The player tried it: the console says why nothing happened.
        if (pUser && pUser->IsPlayerControlled()) {
            const std::string tLine = std::string("The ") + (mName ? mName : "") + " has no use.";
            MirefellLevel::AppendToConsoleStatic(tLine.c_str());
            if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
        }
        return;
    }
    // Leaving here, before the user and target are stored, means there is nothing to clear.
    if (!rLua) return;
    rCurrentUser = pUser;
    // Whatever was listed before goes first, so a run sees at most one target, in slot 0.
    mTargets->ClearList();
    if (pTarget) mTargets->AddElementAsTail("X", pTarget);
    // The script may replace the path through the item's own properties.
    char* tPath = InitializeString("%s", mUsePath);
    // The members are touched again after the script returns, so the item must outlive its own
    // script. That is why consuming an item only sets a flag.
    rLua->PushExecPop(this, tPath);
    free(tPath);
    rCurrentUser = nullptr;
    mTargets->ClearList();
}

Actor* InventoryItem::GetTarget(int pSlot) const
{
    return static_cast<Actor*>(mTargets->GetElementBySlot(pSlot));
}

BirchBitmap* InventoryItem::Get3DImageFor() const
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return nullptr;
    // Armour, consumables and untyped items share the general picture.
    return rLibrary->GetBitmap(mItemType == cxTypeWeapon ? "Root/Images/GUI/3DUI/Weapon" : "Root/Images/GUI/3DUI/Item");
}

InventoryItem* InventoryItem::Clone() const
{
    InventoryItem* nItem = new InventoryItem();
    nItem->SetName(mName);
    nItem->mAutoDespawn = mAutoDespawn;
    nItem->mTier = mTier;
    nItem->SetDescription(mDescription);
    nItem->SetUsePath(mUsePath);
    nItem->mItemType = mItemType;
    nItem->SetTrapPath(mTrapPath);
    nItem->mCanUseOffGround = mCanUseOffGround;
    nItem->mDurability = mDurability;
    nItem->mDurabilityMax = mDurabilityMax;
    nItem->mDurabilityBreak = mDurabilityBreak;
    nItem->mAttackPower = mAttackPower;
    nItem->mDefensePower = mDefensePower;
    nItem->mAccuracyBonus = mAccuracyBonus;
    // Commands are cloned one by one, since each item frees its own; sharing a record would free
    // it twice.
    for (BirchLinkedListEntry* rEntry = mCommands->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        nItem->RegisterCommand(static_cast<const ItemCommand*>(rEntry->rData)->Clone());
    // AddBane allocates a new factor for the copy, so later changes to either item's banes stay
    // apart.
    for (BirchLinkedListEntry* rEntry = mBanes->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        nItem->AddBane(rEntry->rName, *static_cast<const float*>(rEntry->rData));
    return nItem;
}

void InventoryItem::PlayPickupSound(const InventoryItem* pItem)
{
    const int64_t tTicks = Global::Shared()->gLogicTicks;
    // A sound at tick 100 sets the timer to 130: tick 129 is silent and tick 130 plays again. The
    // starting value of -1 lets a sound through at tick 0.
    if (tTicks < xSoundTimer) return;
    xSoundTimer = static_cast<int>(tTicks + cxSoundGapTicks);
    // A null item counts as a consumable and gets the general cue.
    const int tType = pItem ? pItem->GetItemType() : cxTypeConsumable;
    const char* rCue = tType == cxTypeWeapon ? "World|TakeWeapon" : (tType == cxTypeArmour ? "World|TakeArmor" : "World|TakeItem");
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(rCue);
}

void InventoryItem::DeleteThis(void* pItem)
{
    delete static_cast<InventoryItem*>(pItem);
}
