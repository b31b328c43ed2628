// The party inventory: money, adamantite, catalysts, the doctor bag, and the item
// list with stacking, lookups and removal.
#include "adventure/inventory/AdventureInventory.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/script/ScriptNumbers.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "world/maps/MapManager.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

// Counts money, crafting grades and catalysts, keeps the doctor bag's numbers, and owns a linked
// list of unworn items. RegisterItem takes over whatever it is handed and either folds it into a
// stack or lists it, and StackItems merges entries later. RemoveItem takes away one unit for good,
// while the Liberate pair gives the item back to the caller. rLastRegisteredItem and mNewEntry
// report the latest registration, so code that takes an entry off the list also clears the pointer
// if it names that item. The equipment lookups read the combat UI's characters and find nothing
// worn when there is no combat UI.
AdventureItem* AdventureInventory::xrDummyUnequipItem = nullptr;
AdventureItem* AdventureInventory::xrDummyGemsItem = nullptr;
bool AdventureInventory::xSortListInReverse = false;
// The index of a name is its grade and also its place in mCraftingCounts, so reordering these
// would attach existing counts to other materials.
const char* const AdventureInventory::xCraftingNames[AdventureInventory::cxCraftingGrades] = {
    "Adamantite Powder", "Adamantite Flakes", "Adamantite Shard", "Adamantite Piece", "Adamantite Chunk", "Adamantite Ore"};

namespace {

// Mirrors a value into a script variable that the scripts made; nothing when it does not exist.
void MirrorIntoVariable(const char* pPath, float pValue)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    DataLibrary::QuietScope tQuiet(rLibrary);
    if (SysVar* rVar = rLibrary->GetSysVar(pPath)) rVar->mNumeric = pValue;
}

// Compares in any letter case: "adamantite shard" gives 2. A name outside the table, or null,
// gives -1, which callers use to tell ordinary items from materials.
int CraftingGradeOf(const char* pName)
{
    if (!pName) return -1;
    for (int i = 0; i < AdventureInventory::cxCraftingGrades; i++) {
        if (!strcasecmp(pName, AdventureInventory::xCraftingNames[i])) return i;
    }
    return -1;
}

AdventureItem* ItemOf(const BirchLinkedListEntry* pEntry)
{
    return static_cast<AdventureItem*>(pEntry->rData);
}

// Items holding gem slots never share an entry: a stack keeps one object, and the
// gems of the others would go with them.
bool CanStack(const AdventureItem* pItem)
{
    return pItem->IsStackable() && pItem->GetGemSlots() == 0;
}

} // namespace

AdventureInventory::AdventureInventory()
    : mItemList(new BirchLinkedList(true)),
      mExtendedItemList(new BirchLinkedList(false)),
      mGemList(new BirchLinkedList(false)),
      mDummyUnequipItem(new AdventureItem()),
      mDummyGemsItem(new AdventureItem())
{
    mType = cxTypeCode;
    xrDummyUnequipItem = mDummyUnequipItem;
    xrDummyGemsItem = mDummyGemsItem;
}

AdventureInventory::~AdventureInventory()
{
    // The extended and gem lists point at items that mItemList owns, so they go before it.
    delete mExtendedItemList;
    delete mGemList;
    delete mItemList;
    // The static pointers follow the inventory built last, so they are reset only while they still
    // name this one's placeholders.
    if (xrDummyUnequipItem == mDummyUnequipItem) xrDummyUnequipItem = nullptr;
    if (xrDummyGemsItem == mDummyGemsItem) xrDummyGemsItem = nullptr;
    delete mDummyUnequipItem;
    delete mDummyGemsItem;
}

AdventureInventory* AdventureInventory::Fetch()
{
    MapManager* tMapManager = MapManager::Fetch();
    return tMapManager ? tMapManager->GetAdventureInventory() : nullptr;
}

// True means the script file was run with the name as its one argument, not that the name produced
// an item.
bool AdventureInventory::RunItemScript(const char* pName)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!pName || !rLua || !AdventureLevel::xItemListPath) return false;
    rLua->ExecuteLuaFile(AdventureLevel::xItemListPath, 1, "S", pName);
    return true;
}

// --- Money, materials, catalysts ---------------------------------------------

void AdventureInventory::Debug_AwardPlatina()
{
    SetPlatina(script_numbers::ClampedSum(mPlatina, 1000));
}

int AdventureInventory::GetCraftingCount(int pGrade) const
{
    if (pGrade < 0 || pGrade >= cxCraftingGrades) return 0;
    return mCraftingCounts[pGrade];
}

void AdventureInventory::SetCraftingMaterial(int pGrade, int pCount)
{
    if (pGrade < 0 || pGrade >= cxCraftingGrades || pCount < 0) return;
    mCraftingCounts[pGrade] = pCount;
}

void AdventureInventory::Debug_AwardCrafting()
{
    for (const char* rName : xCraftingNames) {
        // Builds names such as "Adamantite Powder x10"; reading the amount out of the name is left
        // to the item script. The string is heap memory that must be freed after the call.
        char* tName = InitializeString("%s x10", rName);
        RunItemScript(tName);
        free(tName);
    }
}

int AdventureInventory::GetCatalystCount(int pType) const
{
    if (pType < 0 || pType >= cxCatalystTypes) return 0;
    return mCatalystCounts[pType];
}

// A negative count becomes 0 here, unlike in SetCraftingMaterial, which ignores it.
void AdventureInventory::SetCatalystCount(int pType, int pCount)
{
    if (pType < 0 || pType >= cxCatalystTypes) return;
    mCatalystCounts[pType] = pCount < 0 ? 0 : pCount;
}

void AdventureInventory::AddCatalyst(int pType)
{
    if (pType < 0 || pType >= cxCatalystTypes) return;
    mCatalystCounts[pType] = script_numbers::ClampedSum(mCatalystCounts[pType], 1);
}

int AdventureInventory::ComputeCatalystBonus(int pType) const
{
    // Integer division comes first, so only full groups count: 12 of type 0 give 12 / 5 = 2 groups
    // and a bonus of 20, and 8 of type 1 give 8 / 3 = 2 groups and a bonus of 4.
    switch (pType) {
    // Ten per five can pass the int32 limit where the count from a script is near it.
    case 0: return script_numbers::ClampToInt32(static_cast<int64_t>(mCatalystCounts[0] / 5) * 10);
    case 1: return mCatalystCounts[1] / 3 * 2;
    case 2: return mCatalystCounts[2] / 3;
    case 3: return mCatalystCounts[3] / 3 * 2;
    case 4: return mCatalystCounts[4] / 3 * 2;
    case 5: return mCatalystCounts[5] / 3;
    default: return 0;
    }
}

// --- Doctor bag ----------------------------------------------------------------

void AdventureInventory::SetDoctorBagCharges(int32_t pCharges)
{
    mDoctorBagCharges = pCharges < 0 ? 0 : pCharges;
    // The maximum in force now is the limit, so a new maximum has to be set before the charges:
    // with a maximum of 150, asking for 180 keeps 150, and raising the maximum to 200 afterwards
    // does not bring the other 30 back.
    if (mDoctorBagCharges > mDoctorBagChargesMax) mDoctorBagCharges = mDoctorBagChargesMax;
    MirrorIntoVariable("Root/Variables/System/Special/iDoctorBagCharges", static_cast<float>(mDoctorBagCharges));
}

void AdventureInventory::SetDoctorBagMaxCharges(int32_t pMax)
{
    mDoctorBagChargesMax = pMax < 0 ? 0 : pMax;
    MirrorIntoVariable("Root/Variables/System/Special/iDoctorBagChargesMax", static_cast<float>(mDoctorBagChargesMax));
    // Goes through the setter so that the script variable drops too. Lowering the maximum from 150
    // to 100 with 150 charges leaves 100; raising it adds no charges.
    if (mDoctorBagCharges > mDoctorBagChargesMax) SetDoctorBagCharges(mDoctorBagChargesMax);
}

void AdventureInventory::SetDoctorBagPotency(float pPotency)
{
    // NaN fails the comparison too and becomes 1.0.
    mDoctorBagPotency = pPotency >= 1.0f ? pPotency : 1.0f;
    MirrorIntoVariable("Root/Variables/System/Special/fDoctorBagPotency", mDoctorBagPotency);
}

// --- Items ---------------------------------------------------------------------

void AdventureInventory::RegisterItem(AdventureItem* pItem)
{
    if (!pItem) return;
    // An item already held is not listed twice.
    if (mItemList->IsElementOnList(pItem)) return;
    // Set only past the two early returns, so handing over null or an item already held leaves the
    // previous registration's result in place.
    mNewEntry = true;
    if (CanStack(pItem)) {
        for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureItem* rHeld = ItemOf(rEntry);
            if (!CanStack(rHeld) || strcasecmp(rHeld->GetName(), pItem->GetName())) continue;
            rHeld->SetStackSize(rHeld->GetStackSize() + 1);
            rLastRegisteredItem = rHeld;
            mNewEntry = false;
            // From here the caller's pointer is dead; GetLastRegisteredItem gives the stack that
            // took the item in.
            delete pItem;
            return;
        }
    }
    mItemList->AddElementAsTail(pItem->GetName(), pItem, RootObject::DeleteThis);
    rLastRegisteredItem = pItem;
}

// A name that is none of the six materials changes no count, yet pDeleteAfter still frees the
// item. With pDeleteAfter false the caller keeps it.
void AdventureInventory::RegisterAdamantite(AdventureItem* pItem, bool pDeleteAfter)
{
    if (!pItem) return;
    const int tGrade = CraftingGradeOf(pItem->GetName());
    if (tGrade != -1) mCraftingCounts[tGrade] = script_numbers::ClampedSum(mCraftingCounts[tGrade], 1);
    if (pDeleteAfter) delete pItem;
}

// Matches the exact letter case and returns the first hit, which the list goes on owning.
// RemoveItem and LiberateItemS find their item through here and so follow the same rule.
AdventureItem* AdventureInventory::GetItem(const char* pName) const
{
    if (!pName) return nullptr;
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(ItemOf(rEntry)->GetName(), pName)) return ItemOf(rEntry);
    }
    return nullptr;
}

int AdventureInventory::GetItemCount() const
{
    return mItemList->GetListSize();
}

int AdventureInventory::GetCountOf(const char* pName) const
{
    if (!pName) return 0;
    // Materials live in the counters, so their names are answered before the list is searched.
    const int tGrade = CraftingGradeOf(pName);
    if (tGrade != -1) return mCraftingCounts[tGrade];
    int tEntries = 0;
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureItem* rHeld = ItemOf(rEntry);
        if (strcasecmp(rHeld->GetName(), pName)) continue;
        // A stackable match answers at once with its stack size; items that do not stack have one
        // entry each and are counted, so two equal swords give 2.
        if (rHeld->IsStackable()) return rHeld->GetStackSize();
        tEntries++;
    }
    return tEntries;
}

void AdventureInventory::RemoveItem(const char* pName)
{
    AdventureItem* rHeld = GetItem(pName);
    if (!rHeld) return;
    if (rHeld->IsStackable() && rHeld->GetStackSize() > 1) {
        rHeld->SetStackSize(rHeld->GetStackSize() - 1);
        return;
    }
    if (rLastRegisteredItem == rHeld) rLastRegisteredItem = nullptr;
    mItemList->RemoveElementP(rHeld);
}

AdventureItem* AdventureInventory::LiberateItemS(const char* pName)
{
    AdventureItem* rHeld = GetItem(pName);
    if (rHeld) LiberateItemP(rHeld);
    return rHeld;
}

void AdventureInventory::LiberateItemP(AdventureItem* pItem)
{
    // Moves the list's cursor to the item's entry, and the next call unlinks whatever entry the
    // cursor is on. An item that is not listed stops here, so no other entry is lost.
    if (!pItem || !mItemList->SetRandomPointerToThis(pItem)) return;
    mItemList->LiberateRandomPointerEntry();
    if (rLastRegisteredItem == pItem) rLastRegisteredItem = nullptr;
}

void AdventureInventory::Clear()
{
    mPlatina = 0;
    for (int& rCount : mCraftingCounts) rCount = 0;
    for (int& rCount : mCatalystCounts) rCount = 0;
    // The two borrowing lists are emptied before the items they point at are deleted. The doctor
    // bag and the stacking block keep their values.
    mExtendedItemList->ClearList();
    mGemList->ClearList();
    mItemList->ClearList();
    mNewEntry = false;
    rLastRegisteredItem = nullptr;
}

void AdventureInventory::StackItems()
{
    // BlockStacking holds off one call only: the skipped call takes the block away, and the next
    // one merges.
    if (mBlockStacking) {
        mBlockStacking = false;
        return;
    }
    bool tMerged = true;
    while (tMerged) {
        tMerged = false;
        // A pass gathers all later entries of one name into the first and then starts over, until
        // a pass merges nothing. Stacks of 2, 3 and 1 of the same item end as one of 6 in a single
        // pass. Every merging pass removes at least one entry, so the loop ends.
        for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry && !tMerged; rEntry = rEntry->rNext) {
            AdventureItem* rKeeper = ItemOf(rEntry);
            if (!CanStack(rKeeper)) continue;
            BirchLinkedListEntry* rOther = rEntry->rNext;
            while (rOther) {
                // Taken before RemoveElementP, after which rOther can no longer be followed.
                BirchLinkedListEntry* rNextOther = rOther->rNext;
                AdventureItem* rAbsorbed = ItemOf(rOther);
                if (CanStack(rAbsorbed) && !strcasecmp(rAbsorbed->GetName(), rKeeper->GetName())) {
                    // The absorbed entry's whole count joins the survivor.
                    rKeeper->SetStackSize(rKeeper->GetStackSize() + rAbsorbed->GetStackSize());
                    if (rLastRegisteredItem == rAbsorbed) rLastRegisteredItem = nullptr;
                    mItemList->RemoveElementP(rAbsorbed);
                    tMerged = true;
                }
                rOther = rNextOther;
            }
        }
    }
}

AdventureItem* AdventureInventory::LocateItemByItemID(uint32_t pID) const
{
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    BirchLinkedList* rRoster = rCombat ? rCombat->GetPartyList() : nullptr;
    for (BirchLinkedListEntry* rEntry = rRoster ? rRoster->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatEntity* rCharacter = static_cast<AdventureCombatEntity*>(rEntry->rData);
        for (int i = 0; i < AdventureCombatEntity::cxEquipSlots; i++) {
            AdventureItem* rWorn = rCharacter->GetEquipmentBySlot(i);
            if (!rWorn) continue;
            if (rWorn->GetItemUniqueID() == pID) return rWorn;
            for (int g = 0; g < rWorn->GetGemSlots(); g++) {
                AdventureItem* rGem = rWorn->GetGemInSlot(g);
                if (rGem && rGem->GetItemUniqueID() == pID) return rGem;
            }
        }
    }
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (ItemOf(rEntry)->GetItemUniqueID() == pID) return ItemOf(rEntry);
    }
    return nullptr;
}

int AdventureInventory::IsItemEquipped(const char* pName) const
{
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (!pName || !rCombat) return 0;
    int tCount = 0;
    for (int s = 0; s < AdventureCombatUI::cxPartySlots; s++) {
        const AdventureCombatEntity* rMember = rCombat->GetMemberInSlot(s);
        if (!rMember) continue;
        // The range ends at the second accessory, so combat items do not count. The same item worn
        // in two slots counts twice.
        for (int i = AdventureCombatEntity::cxSlotWeapon; i <= AdventureCombatEntity::cxSlotAccessoryB; i++) {
            const AdventureItem* rWorn = rMember->GetEquipmentBySlot(i);
            if (rWorn && !strcasecmp(rWorn->GetName(), pName)) tCount++;
        }
    }
    return tCount;
}

int AdventureInventory::IsItemEquippedBy(const char* pCharacter, const char* pName) const
{
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (!pCharacter || !pName || !rCombat) return 0;
    for (int s = 0; s < AdventureCombatUI::cxPartySlots; s++) {
        const AdventureCombatEntity* rMember = rCombat->GetMemberInSlot(s);
        if (!rMember || !rMember->GetName() || strcasecmp(rMember->GetName(), pCharacter)) continue;
        int tCount = 0;
        for (int i = AdventureCombatEntity::cxSlotWeapon; i <= AdventureCombatEntity::cxSlotAccessoryB; i++) {
            const AdventureItem* rWorn = rMember->GetEquipmentBySlot(i);
            if (rWorn && !strcasecmp(rWorn->GetName(), pName)) tCount++;
        }
        return tCount;
    }
    return 0;
}
