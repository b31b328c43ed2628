// Wearing one piece of a stack from the equipment screen: the slot takes one piece and
// the rest stays in the pack, so that nothing of the stack is lost to the slot.
#include "adventure/menu/AdventureMenuShopFixture.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

class AdventureMenuEquipStack : public AdventureMenuShopTest
{
protected:
    void SetUp() override
    {
        AdventureMenuShopTest::SetUp();
        const std::string tItems = Script("Draughts.lua", R"(
local sName = LM_GetScriptArgument(0)
if (sName == nil) then return end
AdInv_CreateItem(sName)
AdItem_SetProperty("Is Stackable")
AdItem_SetProperty("Is Equipment", true)
AdItem_SetProperty("Equip Slot", 4)
AdItem_SetProperty("Add Equippable Character", "Mei")
DL_PopActiveObject()
)");
        ResetString(AdventureLevel::xItemListPath, tItems.c_str());
        rMei = AddMember("Mei", 0);
    }
    // Opens the equipment screen on the first combat-item slot and chooses the entry
    // that is the given item.
    void WearFromSlotList(AdventureItem* pItem)
    {
        mMenu->Show();
        mMenu->SetToEquipMenu();
        TickAndCues();
        while (mMenu->GetCursor() < 4) PressKey(cxDown);
        PressKey(cxActivate);
        ASSERT_TRUE(mMenu->IsChoosingEquipment());
        BirchLinkedList* rList = mMenu->GetEquippableList();
        int tRow = -1;
        for (int i = 0; i < rList->GetListSize(); i++) {
            if (rList->GetElementBySlot(i) == pItem) tRow = i;
        }
        ASSERT_GE(tRow, 0) << "the item is not offered for the slot";
        while (mMenu->GetCursor() < tRow) PressKey(cxDown);
        PressKey(cxActivate);
    }
    AdventureCombatEntity* rMei = nullptr;
};

TEST_F(AdventureMenuEquipStack, OnePieceOfAStackIsWornAndTheRestStaysInThePack)
{
    struct Case { int mStack; int mLeftInPack; };
    for (const Case& rCase : { Case{ 3, 2 }, Case{ 2, 1 } }) {
        rMei->EquipItemA(nullptr);
        mInventory->Clear();
        AdventureItem* rStack = MakeItem("Draught", AdventureItem::cxKindCombatItem);
        rStack->SetStackable(true);
        rStack->SetStackSize(rCase.mStack);
        mInventory->RegisterItem(rStack);

        WearFromSlotList(rStack);
        AdventureItem* rWorn = rMei->GetEquipmentBySlot(4);
        ASSERT_NE(rWorn, nullptr) << rCase.mStack;
        EXPECT_NE(rWorn, rStack) << "the whole stack went into the slot";
        EXPECT_STREQ(rWorn->GetName(), "Draught");
        EXPECT_EQ(rWorn->GetStackSize(), 1);
        EXPECT_TRUE(InInventory(rStack));
        EXPECT_EQ(rStack->GetStackSize(), rCase.mLeftInPack);
        EXPECT_FALSE(InInventory(rWorn));
    }
}

// A single piece is worn as it is, as before.
TEST_F(AdventureMenuEquipStack, ALonePieceIsWornItself)
{
    AdventureItem* rPiece = MakeItem("Draught", AdventureItem::cxKindCombatItem);
    rPiece->SetStackable(true);
    mInventory->RegisterItem(rPiece);
    WearFromSlotList(rPiece);
    EXPECT_EQ(rMei->GetEquipmentBySlot(4), rPiece);
    EXPECT_FALSE(InInventory(rPiece));
}

} // namespace
} // namespace ktest
