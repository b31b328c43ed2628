// One line of a stacked item list: every item of one name in a room's store (or in
// the player's inventory) shown as a single entry with a count.
#pragma once

class InventoryItem;

struct InventoryPack
{
    InventoryItem* rItem;
    int mCount;
    // The first-person display slot the stack was last drawn in; -1 for none.
    int mDisplaySlot;
    int mLastVisibleTick;
    // The first-person fade-in, 0 to 15.
    int mFadeCounter;
};
