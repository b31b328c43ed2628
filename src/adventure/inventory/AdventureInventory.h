// The party inventory: so far its items (registering with stacking, lookup,
// release), money, crafting and catalyst counts, the two placeholder items and
// its save block.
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

    // Placeholder items that menus offer as "Unequip" and "Change Gems"; never
    // registered. They belong to the inventory that made them and stand until
    // it is deleted; equip operations read the first as no item.
    static AdventureItem* xrDummyUnequipItem;
    static AdventureItem* xrDummyGemsItem;

    // Empty; no files are read. Makes the two placeholder items.
    AdventureInventory();
    ~AdventureInventory() override;
    AdventureInventory(const AdventureInventory&) = delete;
    AdventureInventory& operator=(const AdventureInventory&) = delete;

    // The one inventory, which the map manager owns.
    static AdventureInventory* Fetch();

    int32_t GetPlatina() const { return mPlatina; }
    void SetPlatina(int32_t pAmount) { mPlatina = pAmount; }
    int GetCraftingCount(int pGrade) const;
    void SetCraftingCount(int pGrade, int pCount);

    // Catalysts: permanent bonuses by type (0 health, 1 attack, 2 initiative,
    // 3 evade, 4 accuracy, 5 movement).
    int GetCatalystCount(int pType) const;
    void SetCatalystCount(int pType, int pCount);
    void AddCatalyst(int pType);
    int ComputeCatalystBonus(int pType) const;

    // Items. A stackable item whose name (any case) is already held as a
    // stackable joins that stack and is deleted: callers never touch an item
    // after handing it over.
    void RegisterItem(AdventureItem* pItem);
    AdventureItem* GetItem(const char* pName) const;
    // Removes the entry holding the item without deleting it.
    void LiberateItemP(AdventureItem* pItem);
    BirchLinkedList* GetItemList() const { return mItemList; }
    int GetItemCount() const;
    AdventureItem* GetLastRegisteredItem() const { return rLastRegisteredItem; }
    bool WasLastRegistrationNewEntry() const { return mNewEntry; }

    // The inventory block: id counter, money, crafting counts, item records,
    // gem upgrade and socket pairs.
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    void ReadFromFile(VirtualFile* pFile);
    // Walks the block without applying it; false when it does not fit in the file.
    static bool CheckBlock(VirtualFile* pFile);

    static void HookToLuaState(lua_State* pLuaState);

    // --- Doctor bag and the menus' lists ---
    int GetDoctorBagCharges() const { return mDoctorBagCharges; }
    int GetDoctorBagChargesMax() const { return mDoctorBagChargesMax; }
    float GetDoctorBagPotency() const { return mDoctorBagPotency; }
    // Charges are kept within 0 and the maximum; the potency is never below 1.
    void SetDoctorBagCharges(int pCharges);
    void SetDoctorBagMaxCharges(int pMax);
    void SetDoctorBagPotency(float pPotency);
    // Neither list owns its items.
    BirchLinkedList* GetExtendedItemList() const { return mExtendedItemList; }
    BirchLinkedList* GetGemList() const { return mGemList; }
    // The active party's equipment under each wearer's name, then every item under "Null".
    void BuildExtendedItemList();
    // The choices for one equipment slot of a character, appended to the caller's list.
    void BuildEquippableList(AdventureCombatEntity* pCharacter, int pSlot, BirchLinkedList* pList);
    // The placeholder unequip item, then every upgradeable inventory item.
    void BuildGemListNoEquip();

private:
    int mDoctorBagCharges = 0;
    int mDoctorBagChargesMax = 0;
    float mDoctorBagPotency = 1.0f;
    BirchLinkedList* mExtendedItemList = nullptr;
    BirchLinkedList* mGemList = nullptr;

    bool mNewEntry = false;
    int32_t mPlatina = 0;
    int mCraftingCounts[cxCraftingGrades] = {0, 0, 0, 0, 0, 0};
    int mCatalystCounts[cxCatalystTypes] = {0, 0, 0, 0, 0, 0};
    BirchLinkedList* mItemList = nullptr;
    AdventureItem* rLastRegisteredItem = nullptr;
    AdventureItem* mDummyUnequipItem = nullptr;
    AdventureItem* mDummyGemsItem = nullptr;
};
