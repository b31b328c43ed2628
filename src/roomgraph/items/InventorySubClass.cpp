// Item lists of rooms and actors.
#include "roomgraph/items/InventorySubClass.h"

#include "core/base/BirchLinkedList.h"
#include "roomgraph/items/InventoryItem.h"

#include <strings.h>

// Holds the items of one owner in a list and finds them by ID, name, slot or pointer. RegisterItem
// takes ownership; the Liberate methods give an item back to the caller alive, while the Remove
// methods and PurgeMarkedItems delete it. Changes raise a flag that stays up until SetChanged
// clears it, so a reader can tell when to rebuild its view.
InventorySubClass::InventorySubClass()
{
    mItems = new BirchLinkedList(true);
}

InventorySubClass::~InventorySubClass()
{
    delete mItems;
}

int InventorySubClass::GetInventorySize() const
{
    return mItems->GetListSize();
}

int InventorySubClass::GetItemCount(const char* pName) const
{
    if (!pName) return 0;
    int tCount = 0;
    // Names are compared without regard to case, and each copy of an item counts.
    for (BirchLinkedListEntry* rEntry = mItems->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (!strcasecmp(static_cast<InventoryItem*>(rEntry->rData)->GetName(), pName)) tCount++;
    return tCount;
}

int InventorySubClass::GetItemCountP(const InventoryItem* pItem) const
{
    if (!pItem) return 0;
    int tCount = 0;
    for (BirchLinkedListEntry* rEntry = mItems->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (rEntry->rData == pItem) tCount++;
    return tCount;
}

bool InventorySubClass::IsItemInList(const InventoryItem* pItem) const
{
    return mItems->IsElementOnList(pItem);
}

InventoryItem* InventorySubClass::GetItemI(int pID) const
{
    // ID 0 stands for no item and is never searched for.
    if (pID == 0) return nullptr;
    for (BirchLinkedListEntry* rEntry = mItems->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        InventoryItem* rItem = static_cast<InventoryItem*>(rEntry->rData);
        if (rItem->GetID() == pID) return rItem;
    }
    return nullptr;
}

InventoryItem* InventorySubClass::GetItemS(const char* pName) const
{
    return pName ? static_cast<InventoryItem*>(mItems->GetElementByName(pName)) : nullptr;
}

InventoryItem* InventorySubClass::GetItemL(int pSlot) const
{
    return static_cast<InventoryItem*>(mItems->GetElementBySlot(pSlot));
}

int InventorySubClass::GetSlotOfItemS(const char* pName) const
{
    return pName ? mItems->GetSlotOfElementByName(pName) : -1;
}

int InventorySubClass::RegisterItem(InventoryItem* pItem)
{
    if (!pItem) return cxNoItem;
    // With 32 items listed, the next is refused and still belongs to the caller, who must place or
    // delete it.
    if (mItems->GetListSize() >= mCapacity) return cxRefusedFull;
    // The item is filed under the name it has now, which is the key for later lookups by name.
    mItems->AddElementAsTail(pItem->GetName(), pItem, RootObject::DeleteThis);
    mHasChanged = true;
    return cxAdded;
}

InventoryItem* InventorySubClass::LiberateItemI(int pID)
{
    InventoryItem* rItem = GetItemI(pID);
    if (!rItem) return nullptr;
    LiberateItemP(rItem);
    return rItem;
}

InventoryItem* InventorySubClass::LiberateItemS(const char* pName)
{
    InventoryItem* rItem = GetItemS(pName);
    if (!rItem) return nullptr;
    LiberateItemP(rItem);
    return rItem;
}

InventoryItem* InventorySubClass::LiberateItemL(int pSlot)
{
    if (pSlot < 0 || pSlot >= mCapacity) return nullptr;
    mHasChanged = true;
    InventoryItem* rItem = GetItemL(pSlot);
    if (rItem) LiberateItemP(rItem);
    return rItem;
}

void InventorySubClass::LiberateItemP(InventoryItem* pItem)
{
    if (!pItem) return;
    mHasChanged = true;
    // Deallocation is off only for this one removal, so that the entry goes but the item survives
    // for the caller. If it stayed off, later removals would leak their items.
    mItems->SetDeallocation(false);
    mItems->RemoveElementP(pItem);
    mItems->SetDeallocation(true);
}

void InventorySubClass::RemoveItemI(int pID)
{
    InventoryItem* rItem = GetItemI(pID);
    if (!rItem) return;
    mHasChanged = true;
    // Deallocation is on here, so this deletes the item, and pointers to it are dead afterwards.
    mItems->RemoveElementP(rItem);
}

void InventorySubClass::RemoveItemS(const char* pName)
{
    mHasChanged = true;
    if (pName) mItems->RemoveElementS(pName);
}

void InventorySubClass::RemoveItemL(int pSlot)
{
    mHasChanged = true;
    mItems->RemoveElementI(pSlot);
}

bool InventorySubClass::PurgeMarkedItems()
{
    bool tRemovedAny = false;
    InventoryItem* rItem = static_cast<InventoryItem*>(mItems->SetToHeadAndReturn());
    while (rItem) {
        // The flags are read before the removal, since the item is gone after it. The list's own
        // cursor does the walking, which allows entries to be removed on the way.
        if (rItem->IsConsumed() || rItem->IsDestructFlagged()) {
            tRemovedAny = true;
            mItems->RemoveRandomPointerEntry();
        }
        rItem = static_cast<InventoryItem*>(mItems->IncrementAndGetRandomPointerEntry());
    }
    // A pass that removes nothing leaves the flag as it was.
    if (tRemovedAny) mHasChanged = true;
    return tRemovedAny;
}
