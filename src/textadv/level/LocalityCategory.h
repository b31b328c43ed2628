// One entry of the locality window's two-level tree: a place or thing with the
// script that builds its popup (or "INSTANT"), its children and their order.
#pragma once

class BirchBitmap;
class BirchLinkedList;

struct LocalityCategory
{
    // The action that sends the entry's name as a command instead of opening a popup.
    static constexpr const char* cxInstant = "INSTANT";

    char* mName;
    bool mIsOpen;
    // Not owned; only base entries registered as lists carry icons.
    BirchBitmap* rIcon;
    BirchBitmap* rIconSecond;
    // Owning list of LocalityCategory; null until the entry becomes a parent.
    BirchLinkedList* mChildren;
    char* mAction;
    // Children sort higher first.
    int mPriority;

    void Initialize();
    static void DeleteThis(void* pCategory);
};
