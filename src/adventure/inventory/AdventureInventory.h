// The party inventory: everything the party owns that is not worn (items, money,
// adamantite, catalysts, the doctor bag), the working lists the menus show, and
// the inventory save block.
#pragma once
#include "core/base/RootObject.h"

#include <cstdint>

class AdventureCombatEntity;
class AdventureItem;
class BirchAutoBuffer;
class BirchLinkedList;
class VirtualFile;
struct lua_State;

class AdventureInventory : public RootObject
{
public:
    static constexpr int cxTypeCode = 34;
    static constexpr int cxCraftingGrades = 6;
    static constexpr int cxCatalystTypes = 6;
    static constexpr int32_t cxDoctorBagStart = 150;
    // Adamantite by grade, the names item scripts give them.
    static const char* const xCraftingNames[cxCraftingGrades];

    // Placeholder items that menus offer as "Unequip" and "Change Gems"; never
    // registered. They belong to the inventory that made them and stand until
    // it is deleted; equip operations read the first as no item.
    static AdventureItem* xrDummyUnequipItem;
    static AdventureItem* xrDummyGemsItem;
    // Set by SortListByCriteria; no order depends on it.
    static bool xSortListInReverse;

    // Empty; no files are read. Makes the two placeholder items.
    AdventureInventory();
    ~AdventureInventory() override;
    AdventureInventory(const AdventureInventory&) = delete;
    AdventureInventory& operator=(const AdventureInventory&) = delete;

    // The one inventory, which the map manager owns.
    static AdventureInventory* Fetch();

    // --- Money, materials, catalysts ---
    int32_t GetPlatina() const { return mPlatina; }
    void SetPlatina(int32_t pAmount) { mPlatina = pAmount < 0 ? 0 : pAmount; }
    void Debug_AwardPlatina();
    int GetCraftingCount(int pGrade) const;
    // A negative count or an unknown grade changes nothing.
    void SetCraftingMaterial(int pGrade, int pCount);
    void Debug_AwardCrafting();
    // Catalysts: permanent bonuses by type (0 health, 1 attack, 2 initiative,
    // 3 evade, 4 accuracy, 5 movement).
    int GetCatalystCount(int pType) const;
    void SetCatalystCount(int pType, int pCount);
    void AddCatalyst(int pType);
    int ComputeCatalystBonus(int pType) const;

    // --- Doctor bag ---
    // Each setter mirrors the value it keeps into its script variable, when that exists.
    int32_t GetDoctorBagCharges() const { return mDoctorBagCharges; }
    int32_t GetDoctorBagChargesMax() const { return mDoctorBagChargesMax; }
    float GetDoctorBagPotency() const { return mDoctorBagPotency; }
    void SetDoctorBagCharges(int32_t pCharges);
    void SetDoctorBagMaxCharges(int32_t pMax);
    void SetDoctorBagPotency(float pPotency);

    // --- Items ---
    // A stackable item whose name (any case) is already held as a stackable
    // joins that stack and is deleted: callers never touch an item after handing
    // it over. An item with gem slots always gets its own entry.
    void RegisterItem(AdventureItem* pItem);
    void RegisterAdamantite(AdventureItem* pItem, bool pDeleteAfter);
    AdventureItem* GetItem(const char* pName) const;
    BirchLinkedList* GetItemList() const { return mItemList; }
    BirchLinkedList* GetExtendedItemList() const { return mExtendedItemList; }
    BirchLinkedList* GetGemList() const { return mGemList; }
    int GetItemCount() const;
    int GetCountOf(const char* pName) const;
    void RemoveItem(const char* pName);
    // Remove an entry without deleting its item.
    AdventureItem* LiberateItemS(const char* pName);
    void LiberateItemP(AdventureItem* pItem);
    void Clear();
    void StackItems();
    void BlockStacking() { mBlockStacking = true; }
    void UnblockStacking() { mBlockStacking = false; }
    AdventureItem* LocateItemByItemID(uint32_t pID) const;
    int IsItemEquipped(const char* pName) const;
    int IsItemEquippedBy(const char* pCharacter, const char* pName) const;
    AdventureItem* GetLastRegisteredItem() const { return rLastRegisteredItem; }
    void ClearLastRegisteredItem() { rLastRegisteredItem = nullptr; }
    bool WasLastRegistrationNewEntry() const { return mNewEntry; }
    void ClearNewEntryFlag() { mNewEntry = false; }

    // --- Menu lists ---
    void BuildEquippableList(AdventureCombatEntity* pCharacter, int pSlot, BirchLinkedList* pList);
    void BuildExtendedItemList();
    void BuildGemList();
    void BuildGemListNoEquip();
    static void SortListByCriteria(BirchLinkedList* pList, int pCriterion, bool pFlag);
    static int CompareItemsByQuality(const void* pEntryA, const void* pEntryB);

    // --- Charges after events ---
    void ResetCharges();
    void RegenerateChargesAfterCombat();
    AdventureItem* FindBestReplacement(AdventureItem* pItem);
    void ReplaceExhaustedItems();

    // Makes the upgrade through the item-list script and puts it where the old item was.
    void ReplaceItemWithUpgrade(AdventureItem* pItem, const char* pUpgradeName);

    // --- Save block: id counter, money, crafting counts, item records, gem
    // upgrade and socket pairs ---
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    void ReadFromFile(VirtualFile* pFile);
    // Walks the block without applying it; false (with a message) when a count
    // is negative or the bytes left cannot hold it.
    static bool CheckBlock(VirtualFile* pFile);

    // Runs the item-list script for one item name; false when no script is set.
    static bool RunItemScript(const char* pName);

    static void HookToLuaState(lua_State* pLuaState);

private:
    void AppendGemsOf(AdventureItem* pItem, const char* pOwner, BirchLinkedList* pList) const;

    bool mNewEntry = false;
    int32_t mPlatina = 0;
    int mCraftingCounts[cxCraftingGrades] = {0, 0, 0, 0, 0, 0};
    int mCatalystCounts[cxCatalystTypes] = {0, 0, 0, 0, 0, 0};
    BirchLinkedList* mItemList = nullptr;
    BirchLinkedList* mExtendedItemList = nullptr;
    BirchLinkedList* mGemList = nullptr;
    int32_t mDoctorBagCharges = cxDoctorBagStart;
    int32_t mDoctorBagChargesMax = cxDoctorBagStart;
    float mDoctorBagPotency = 1.0f;
    AdventureItem* rLastRegisteredItem = nullptr;
    bool mBlockStacking = false;
    AdventureItem* mDummyUnequipItem = nullptr;
    AdventureItem* mDummyGemsItem = nullptr;
};
