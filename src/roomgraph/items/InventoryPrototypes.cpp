// The prototype registry.
#include "roomgraph/items/InventoryPrototypes.h"

#include "core/base/BirchLinkedList.h"
#include "roomgraph/items/InventoryItem.h"

// Holds named item prototypes in one shared list, created on first use, and hands out either the
// stored item or a fresh clone of it.
BirchLinkedList* InventoryPrototypes::xStorageList = nullptr;

BirchLinkedList* InventoryPrototypes::GetStorageList()
{
    if (!xStorageList) xStorageList = new BirchLinkedList(true);
    return xStorageList;
}

void InventoryPrototypes::Upload(const char* pName, InventoryItem* pItem)
{
    if (!pName || !pItem) return;
    // The deletion function goes in with the item, so the list can delete it. Callers must not
    // delete an uploaded item.
    GetStorageList()->AddElementAsTail(pName, pItem, RootObject::DeleteThis);
}

InventoryItem* InventoryPrototypes::FetchPrototype(const char* pName)
{
    if (!pName) return nullptr;
    return static_cast<InventoryItem*>(GetStorageList()->GetElementByName(pName));
}

InventoryItem* InventoryPrototypes::Fetch(const char* pName)
{
    InventoryItem* rPrototype = FetchPrototype(pName);
    return rPrototype ? rPrototype->Clone() : nullptr;
}
