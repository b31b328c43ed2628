// The registry of item prototypes that scripts define once and the game clones:
// kept for the whole run, first entry of a name wins.
#pragma once

class BirchLinkedList;
class InventoryItem;

class InventoryPrototypes
{
public:
    // Created empty on first use; tests may swap it for a list of their own.
    static BirchLinkedList* xStorageList;

    static BirchLinkedList* GetStorageList();
    // The registry owns the item from here on; nothing happens without both.
    static void Upload(const char* pName, InventoryItem* pItem);
    // The prototype itself, or null.
    static InventoryItem* FetchPrototype(const char* pName);
    // A new clone owned by the caller, or null.
    static InventoryItem* Fetch(const char* pName);
};
