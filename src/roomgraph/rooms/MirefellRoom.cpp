// Rooms of the room-graph level: the items lying in them.
#include "roomgraph/rooms/MirefellRoom.h"

#include "core/base/BirchLinkedList.h"
#include "roomgraph/items/InventoryItem.h"

MirefellRoom::MirefellRoom()
{
    mItems = new BirchLinkedList(true);
}

MirefellRoom::~MirefellRoom()
{
    delete mItems;
}

void MirefellRoom::RegisterItem(InventoryItem* pItem)
{
    if (!pItem) return;
    mItems->AddElementAsTail(pItem->GetName(), pItem, InventoryItem::DeleteThis);
}

bool MirefellRoom::LiberateItem(InventoryItem* pItem)
{
    if (!pItem || !mItems->IsElementOnList(pItem)) return false;
    mItems->SetDeallocation(false);
    mItems->RemoveElementP(pItem);
    mItems->SetDeallocation(true);
    return true;
}

int MirefellRoom::GetItemCount() const
{
    return mItems->GetListSize();
}

InventoryItem* MirefellRoom::GetItemBySlot(int pSlot) const
{
    return static_cast<InventoryItem*>(mItems->GetElementBySlot(pSlot));
}
