// One room of the room-graph level. Today it holds the items lying in it, which
// actors take and drop, and its script functions; the mode itself is built by its
// own work.
#pragma once

class BirchLinkedList;
class InventoryItem;
struct lua_State;

class MirefellRoom
{
public:
    MirefellRoom();
    ~MirefellRoom();
    MirefellRoom(const MirefellRoom&) = delete;
    MirefellRoom& operator=(const MirefellRoom&) = delete;

    // The room owns the item from here on; null is ignored.
    void RegisterItem(InventoryItem* pItem);
    // Hands an item of the room to the caller without deleting it; false when the room does not hold it.
    bool LiberateItem(InventoryItem* pItem);
    int GetItemCount() const;
    InventoryItem* GetItemBySlot(int pSlot) const;

    static void HookToLuaState(lua_State* pLuaState);

private:
    BirchLinkedList* mItems = nullptr;
};
