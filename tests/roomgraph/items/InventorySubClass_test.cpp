// The 32-slot item list of rooms and actors: capacity, lookups by name and slot,
// liberating and removing with their changed flags, and purging marked items.
#include "roomgraph/items/InventorySubClass.h"

#include "roomgraph/items/InventoryItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The caller owns the new item until a list accepts it.
InventoryItem* Named(const char* pName)
{
    InventoryItem* tItem = new InventoryItem();
    tItem->SetName(pName);
    return tItem;
}

TEST(InventorySubClass, TheThirtyThirdItemIsRefusedAndStaysTheCallers)
{
    InventorySubClass tList;
    // The list takes over each accepted item, so none of these 32 is deleted by the test.
    for (int i = 0; i < 32; i++) ASSERT_EQ(tList.RegisterItem(Named("Coin")), InventorySubClass::cxAdded);
    // A refused item stays with the caller, hence the unique_ptr. If the list kept it after all,
    // it would be deleted twice.
    std::unique_ptr<InventoryItem> tExtra(Named("Coin"));
    EXPECT_EQ(tList.RegisterItem(tExtra.get()), InventorySubClass::cxRefusedFull);
    EXPECT_EQ(tList.GetInventorySize(), 32);
    EXPECT_FALSE(tList.IsItemInList(tExtra.get()));
    // Null has its own result, so callers can tell it from a full list.
    EXPECT_EQ(tList.RegisterItem(nullptr), InventorySubClass::cxNoItem);
}

// GetItemCount finds both "Herb" and "HERB" for "herb", while GetItemS and GetSlotOfItemS want the
// exact spelling. Slots start at 0, so "HERB" is in slot 1, and slot 3 is the first empty one.
TEST(InventorySubClass, NamesCountWithoutCaseButAreFoundWithCase)
{
    InventorySubClass tList;
    tList.RegisterItem(Named("Herb"));
    tList.RegisterItem(Named("HERB"));
    InventoryItem* rSword = Named("Sword");
    tList.RegisterItem(rSword);
    EXPECT_EQ(tList.GetItemCount("herb"), 2);
    EXPECT_EQ(tList.GetItemCount(nullptr), 0);
    EXPECT_EQ(tList.GetItemS("herb"), nullptr);
    EXPECT_EQ(tList.GetSlotOfItemS("HERB"), 1);
    EXPECT_EQ(tList.GetSlotOfItemS("Axe"), -1);
    EXPECT_EQ(tList.GetItemI(rSword->GetID()), rSword);
    EXPECT_EQ(tList.GetItemI(0), nullptr);
    EXPECT_EQ(tList.GetItemL(2), rSword);
    EXPECT_EQ(tList.GetItemL(3), nullptr);
    EXPECT_EQ(tList.GetItemCountP(rSword), 1);
    EXPECT_EQ(tList.GetItemCountP(nullptr), 0);
}

TEST(InventorySubClass, LiberatingAndRemovingSetTheChangedFlagAsEachFormSays)
{
    // The order matters: the check after the switch uses "<= cxLibP" to pick out the liberating
    // forms, so they must stay ahead of the removing ones.
    enum Op { cxLibI, cxLibS, cxLibL, cxLibP, cxRemI, cxRemS, cxRemL };
    struct Case
    {
        const char* mName;
        Op mOp;
        bool mHit; // whether the argument names the held item
        int mSlot; // for the slot forms
        // Whether the herb leaves the list, be it handed back or deleted.
        bool mTaken;
        bool mChanged;
    };
    // The forms differ on a miss. Slot 5 is empty but within the 32, so the flag is set though
    // nothing is taken; slots -1 and 32 are out of range and leave it alone. Removing by name sets
    // the flag on a miss, removing by id doesn't.
    const Case cxCases[] = {
        { "by id, held", cxLibI, true, 0, true, true },
        { "by id, absent", cxLibI, false, 0, false, false },
        { "by name, held", cxLibS, true, 0, true, true },
        { "by name, absent", cxLibS, false, 0, false, false },
        { "by slot, held", cxLibL, true, 0, true, true },
        { "by slot past the last item", cxLibL, false, 5, false, true },
        { "by slot below 0", cxLibL, false, -1, false, false },
        { "by slot at the capacity", cxLibL, false, 32, false, false },
        { "by pointer, absent", cxLibP, false, 0, false, true },
        { "remove by id, absent", cxRemI, false, 0, false, false },
        { "remove by id, held", cxRemI, true, 0, true, true },
        { "remove by name, absent", cxRemS, false, 0, false, true },
        { "remove by slot out of range", cxRemL, false, 9, false, true },
    };
    for (const Case& rCase : cxCases) {
        InventorySubClass tList;
        InventoryItem* rHerb = Named("Herb");
        tList.RegisterItem(rHerb);
        // Clears whatever registering did to the flag, so the check sees only the operation under
        // test.
        tList.SetChanged(false);
        // A liberated item belongs to the caller again and is freed here. A removed one is deleted
        // by the list, so rHerb must not be read after that.
        std::unique_ptr<InventoryItem> tTaken;
        switch (rCase.mOp) {
        case cxLibI: tTaken.reset(tList.LiberateItemI(rCase.mHit ? rHerb->GetID() : 0)); break;
        // The miss differs only in case, because this lookup wants the exact name.
        case cxLibS: tTaken.reset(tList.LiberateItemS(rCase.mHit ? "Herb" : "herb")); break;
        case cxLibL: tTaken.reset(tList.LiberateItemL(rCase.mSlot)); break;
        case cxLibP: {
            InventoryItem tStranger;
            tList.LiberateItemP(&tStranger);
            break;
        }
        case cxRemI: tList.RemoveItemI(rCase.mHit ? rHerb->GetID() : 0); break;
        case cxRemS: tList.RemoveItemS("Axe"); break;
        case cxRemL: tList.RemoveItemL(rCase.mSlot); break;
        }
        EXPECT_EQ(tList.GetInventorySize(), rCase.mTaken ? 0 : 1) << rCase.mName;
        // Liberating by pointer hands nothing to tTaken, which stays null and so matches the
        // expected false.
        if (rCase.mOp <= cxLibP) EXPECT_EQ(tTaken.get() == rHerb, rCase.mTaken) << rCase.mName;
        EXPECT_EQ(tList.HasChanged(), rCase.mChanged) << rCase.mName;
    }
}

TEST(InventorySubClass, PurgeDeletesConsumedAndDestructFlaggedItemsOnly)
{
    InventorySubClass tList;
    const char* cxNames[] = { "Potion", "Sword", "Scroll", "Shield", "Bread" };
    for (const char* rName : cxNames) tList.RegisterItem(Named(rName));
    // First, middle and last slots are marked, with a kept item between each pair, so a purge that
    // skips a slot after closing a gap would be caught. The survivors keep their order.
    tList.GetItemL(0)->FlagConsumed();
    tList.GetItemL(2)->FlagDestruct();
    tList.GetItemL(4)->FlagConsumed();
    tList.SetChanged(false);
    EXPECT_TRUE(tList.PurgeMarkedItems());
    EXPECT_TRUE(tList.HasChanged());
    ASSERT_EQ(tList.GetInventorySize(), 2);
    EXPECT_STREQ(tList.GetItemL(0)->GetName(), "Sword");
    EXPECT_STREQ(tList.GetItemL(1)->GetName(), "Shield");
    tList.SetChanged(false);
    // With nothing marked, the purge returns false and leaves the changed flag as it was.
    EXPECT_FALSE(tList.PurgeMarkedItems());
    EXPECT_FALSE(tList.HasChanged());
}

} // namespace
