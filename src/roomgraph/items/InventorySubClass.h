// The item list of one room or one actor: at most 32 items in order of arrival,
// each filed under its name, with a changed flag the room's stacked view reads.
#pragma once
#include "core/base/RootObject.h"

class BirchLinkedList;
class InventoryItem;

class InventorySubClass : public RootObject
{
public:
    static constexpr int cxCapacity = 32;
    // Answers of RegisterItem.
    static constexpr int cxAdded = 0;
    static constexpr int cxRefusedFull = 1;
    static constexpr int cxNoItem = 3;

    InventorySubClass();
    ~InventorySubClass() override;

    int GetInventorySize() const;
    int GetItemCount(const char* pName) const;
    int GetItemCountP(const InventoryItem* pItem) const;
    bool IsItemInList(const InventoryItem* pItem) const;
    InventoryItem* GetItemI(int pID) const;
    InventoryItem* GetItemS(const char* pName) const;
    InventoryItem* GetItemL(int pSlot) const;
    int GetSlotOfItemS(const char* pName) const;
    BirchLinkedList* GetItemList() const { return mItems; }

    // The list owns an added item; a refused one stays the caller's.
    int RegisterItem(InventoryItem* pItem);
    InventoryItem* LiberateItemI(int pID);
    InventoryItem* LiberateItemS(const char* pName);
    InventoryItem* LiberateItemL(int pSlot);
    void LiberateItemP(InventoryItem* pItem);
    void RemoveItemI(int pID);
    void RemoveItemS(const char* pName);
    void RemoveItemL(int pSlot);
    // Deletes every consumed or destruct-flagged item; true when one went.
    bool PurgeMarkedItems();

    bool HasChanged() const { return mHasChanged; }
    void SetChanged(bool pFlag) { mHasChanged = pFlag; }

private:
    int mCapacity = cxCapacity;
    BirchLinkedList* mItems = nullptr;
    bool mHasChanged = false;
};
