// The party inventory: so far its items (registering with stacking, lookup,
// release), money, crafting and catalyst counts, the two placeholder items and
// its save block.
#pragma once
#include "core/base/RootObject.h"

#include <cstdint>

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
    // Developer awards of the debug menu: 1000 platina; ten of each crafting
    // material through the item-list script.
    void Debug_AwardPlatina();
    void Debug_AwardCrafting();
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

private:
    bool mNewEntry = false;
    int32_t mPlatina = 0;
    int mCraftingCounts[cxCraftingGrades] = {0, 0, 0, 0, 0, 0};
    int mCatalystCounts[cxCatalystTypes] = {0, 0, 0, 0, 0, 0};
    BirchLinkedList* mItemList = nullptr;
    AdventureItem* rLastRegisteredItem = nullptr;
    AdventureItem* mDummyUnequipItem = nullptr;
    AdventureItem* mDummyGemsItem = nullptr;
};
