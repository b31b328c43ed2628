// The pause menu's screens driven by key presses through the engine's tick: the
// main screen, the items window, equipping, socketing, healing and the status
// screen with its ability inspector.
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/menu/AdventureMenuFixture.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ktest {
namespace {

using CueSet = std::set<std::string>;
// PressKey and TickAndCues hand back the cues of a tick, and the tests compare the whole set, so
// an unexpected extra cue fails a check just as a missing one does.
const CueSet cxHighlight = { "Menu|ChangeHighlight" };
const CueSet cxNone = {};

// Cancel both opens and closes the menu, so the closing press must not be taken as an opening one
// within the same tick. The test checks visibility after each of the three presses.
TEST_F(AdventureMenuTest, CancelOpensAndClosesWithoutReopeningInTheSameTick)
{
    EXPECT_EQ(PressKey(cxCancel), cxHighlight);
    ASSERT_TRUE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);

    // The cursor is moved off row 0 first, so that the 0 expected after reopening proves a reset
    // and not just an untouched cursor.
    PressKey(cxDown);
    PressKey(cxDown);
    ASSERT_EQ(mMenu->GetCursor(), 2);
    // The press that closes the menu reaches the level in the same tick.
    PressKey(cxCancel);
    EXPECT_FALSE(mMenu->IsVisible());
    // Hidden is not the same as finished drawing: the menu still asks to be rendered while its
    // pause fade runs out.
    EXPECT_TRUE(mMenu->NeedsToRender());

    PressKey(cxCancel);
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetCursor(), 0);
}

// The fade is capped at 15, since 20 ticks of showing do not take it further. After Hide it needs
// 15 ticks to run out: after 14 the menu still renders, and the next one ends it.
TEST_F(AdventureMenuTest, PauseFadeFallsAfterHiding)
{
    mMenu->Show();
    for (int i = 0; i < 20; i++) TickAndCues();
    EXPECT_EQ(mMenu->GetPauseFade(), 15);
    mMenu->Hide();
    for (int i = 0; i < 14; i++) TickAndCues();
    EXPECT_TRUE(mMenu->NeedsToRender());
    TickAndCues();
    EXPECT_FALSE(mMenu->NeedsToRender());
}

// The rows run from 0 to 6 with no wrapping. A press that cannot move the cursor is silent, which
// tells a stop at the end apart from a move.
TEST_F(AdventureMenuTest, MainCursorStopsAtBothEnds)
{
    mMenu->Show();
    TickAndCues();
    struct Case { int mKey; int mTimes; int mCursor; CueSet mLastCues; };
    // The cases run in order and each starts where the one before left the cursor. Five presses
    // from row 1 end on row 6 with the last one still moving, hence a highlight; the sixth press
    // stays on 6 without a cue.
    const Case cxCases[] = {
        { cxUp, 1, 0, cxNone },
        { cxDown, 1, 1, cxHighlight },
        { cxDown, 5, 6, cxHighlight },
        { cxDown, 1, 6, cxNone },
        { cxUp, 6, 0, cxHighlight },
    };
    for (const Case& rCase : cxCases) {
        CueSet tLast;
        // The cues are overwritten on each press, so the check concerns the last press of the case
        // alone.
        for (int i = 0; i < rCase.mTimes; i++) tLast = PressKey(rCase.mKey);
        EXPECT_EQ(mMenu->GetCursor(), rCase.mCursor);
        EXPECT_EQ(tLast, rCase.mLastCues);
    }
}

TEST_F(AdventureMenuTest, ActivateWinsOverCancelInOneTick)
{
    mMenu->Show();
    TickAndCues();
    // Both keys are set before a single tick runs, unlike two PressKey calls. The cue set with
    // Select alone shows that Cancel neither closed the menu nor added a cue of its own.
    Key(cxActivate);
    Key(cxCancel);
    EXPECT_EQ(TickAndCues(), CueSet({ "Menu|Select" }));
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeItems);
}

TEST_F(AdventureMenuTest, MainEntriesOpenTheirScreens)
{
    struct Case { int mRow; bool mWithParty; uint8_t mMode; CueSet mCues; };
    // Row 3 appears twice because its result depends on the party: with nobody in it the press
    // does nothing and is silent, while row 4 stays on the main screen but sounds the failure cue.
    const Case cxCases[] = {
        { 0, false, AdventureMenu::cxModeItems, { "Menu|Select" } },
        { 1, false, AdventureMenu::cxModeEquipment, { "Menu|Select" } },
        { 2, false, AdventureMenu::cxModeHeal, { "Menu|Select" } },
        { 3, false, AdventureMenu::cxModeMain, cxNone },
        { 3, true, AdventureMenu::cxModeStatus, { "Menu|Select" } },
        { 4, false, AdventureMenu::cxModeMain, { "Menu|Failed" } },
        { 5, false, AdventureMenu::cxModeOptions, { "Menu|Select" } },
        { 6, false, AdventureMenu::cxModeQuit, { "Menu|Select" } },
    };
    for (const Case& rCase : cxCases) {
        // Mei stays in the party for the later rounds, so the case that needs an empty party has
        // to come before the one that adds her.
        if (rCase.mWithParty && mCombat->GetPartyCount() == 0) AddMember("Mei", 0);
        // The previous round may have left another screen open and nothing hides the menu in
        // between. The presses below count from row 0, so the round relies on Show returning to
        // the main screen with the cursor at the top.
        mMenu->Show();
        TickAndCues();
        for (int i = 0; i < rCase.mRow; i++) PressKey(cxDown);
        EXPECT_EQ(PressKey(cxActivate), rCase.mCues) << rCase.mRow;
        EXPECT_EQ(mMenu->GetMode(), rCase.mMode) << rCase.mRow;
    }
}

// The window follows the cursor with a margin at both ends. Going down, the offset grows once the
// cursor is more than 13 rows below it; going up, it shrinks once the cursor is less than 2 rows
// below it. With 20 entries the offset ends at 4, which leaves 16 entries from the offset to the
// end.
TEST_F(AdventureMenuTest, ItemsWindowScrollsOverTwentyEntries)
{
    for (int i = 0; i < 20; i++) mInventory->RegisterItem(MakeItem(("Item" + std::to_string(i)).c_str(), 0));
    mMenu->Show();
    mMenu->SetToItemsMenu();
    TickAndCues();
    struct Case { int mKey; int mCursor; int mOffset; };
    std::vector<Case> tCases;
    for (int i = 1; i <= 13; i++) tCases.push_back({ cxDown, i, 0 });
    tCases.push_back({ cxDown, 14, 1 });
    // Cursor 15 gives offset 2 and cursor 16 gives 3. From 17 on the offset is held at 4, because
    // a larger one would scroll past the end of the list.
    for (int i = 15; i <= 19; i++) tCases.push_back({ cxDown, i, i < 17 ? i - 13 : 4 });
    // Pressing Down on the last entry moves nothing, yet the loop below expects the highlight cue
    // here too, unlike on the main screen.
    tCases.push_back({ cxDown, 19, 4 });
    tCases.push_back({ cxUp, 18, 4 });
    tCases.push_back({ cxUp, 17, 4 });
    tCases.push_back({ cxUp, 16, 4 });
    tCases.push_back({ cxUp, 15, 4 });
    tCases.push_back({ cxUp, 14, 4 });
    tCases.push_back({ cxUp, 13, 4 });
    tCases.push_back({ cxUp, 12, 4 });
    tCases.push_back({ cxUp, 11, 4 });
    tCases.push_back({ cxUp, 10, 4 });
    tCases.push_back({ cxUp, 9, 4 });
    tCases.push_back({ cxUp, 8, 4 });
    tCases.push_back({ cxUp, 7, 4 });
    tCases.push_back({ cxUp, 6, 4 });
    // Here the upper margin starts to pull the window: cursor 6 is still 2 rows below offset 4,
    // but cursor 5 would be 1 below it, so the offset drops to 3.
    tCases.push_back({ cxUp, 5, 3 });
    // Left and Right jump by ten and stop at the ends: 5 - 10 becomes 0, then Right gives 10, and
    // 10 + 10 becomes 19. The offset is worked out again after a jump, so 10 still fits with
    // offset 0 and 19 needs 4.
    tCases.push_back({ cxLeft, 0, 0 });
    tCases.push_back({ cxRight, 10, 0 });
    tCases.push_back({ cxRight, 19, 4 });
    for (const Case& rCase : tCases) {
        EXPECT_EQ(PressKey(rCase.mKey), cxHighlight);
        EXPECT_EQ(mMenu->GetCursor(), rCase.mCursor);
        EXPECT_EQ(mMenu->GetItemsScrollOffset(), rCase.mOffset) << "cursor " << rCase.mCursor;
    }
    PressKey(cxCancel);
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
    // Leaving the screen also clears the scroll position, which was 4 after the last case.
    EXPECT_EQ(mMenu->GetItemsScrollOffset(), 0);
    EXPECT_TRUE(mMenu->IsVisible());
}

// With 8 entries a jump is longer than the list. From cursor 3, Right would give 13 and stops at
// 7; Left would give -3 and stops at 0.
TEST_F(AdventureMenuTest, ItemsJumpByTenInAShortList)
{
    for (int i = 0; i < 8; i++) mInventory->RegisterItem(MakeItem(("Item" + std::to_string(i)).c_str(), 0));
    mMenu->Show();
    mMenu->SetToItemsMenu();
    TickAndCues();
    PressKey(cxDown);
    PressKey(cxDown);
    PressKey(cxDown);
    PressKey(cxRight);
    EXPECT_EQ(mMenu->GetCursor(), 7);
    PressKey(cxLeft);
    EXPECT_EQ(mMenu->GetCursor(), 0);
}

// In the extended list the element is the item and its name in the list is the wearer's, with the
// text "Null" for an item that nobody wears. The sword is found here through Mei, as it was never
// registered in the inventory.
TEST_F(AdventureMenuTest, ExtendedListPutsWornGearFirst)
{
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    AdventureItem* rSword = MakeItem("Sword", AdventureItem::cxKindWeapon);
    rMei->EquipWeapon(rSword);
    mInventory->RegisterItem(MakeItem("Rope", 0));
    mMenu->Show();
    mMenu->SetToItemsMenu();
    BirchLinkedList* rList = mInventory->GetExtendedItemList();
    ASSERT_EQ(rList->GetListSize(), 2);
    EXPECT_STREQ(rList->GetNameOfElementBySlot(0), "Mei");
    EXPECT_EQ(rList->GetElementBySlot(0), rSword);
    EXPECT_STREQ(rList->GetNameOfElementBySlot(1), "Null");
}

// Starts with one party member and the equipment screen open for browsing. The tests put gear on
// rMei directly and then use OpenSlot, because the list of a slot depends on what is worn when it
// is built.
class EquipmentTest : public AdventureMenuTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first, since the lines below already use the menu and the party.
        AdventureMenuTest::SetUp();
        rMei = AddMember("Mei", 0);
        mMenu->Show();
        mMenu->SetToEquipMenu();
        TickAndCues();
    }
    // Browsing: the cursor onto a slot, then open its list.
    void OpenSlot(int pSlot)
    {
        while (mMenu->GetCursor() < pSlot) PressKey(cxDown);
        // The loop above only presses Down, so the wanted slot must not lie above the cursor, and
        // a slot past the last one would keep it looping.
        PressKey(cxActivate);
    }
    AdventureCombatEntity* rMei = nullptr;
};

// The arguments of BuildSlotList are the party index and the slot, where 0 is the weapon and 1 the
// armor. A weapon can be exchanged but not taken off, so the worn sword adds no "Unequip" row.
TEST_F(EquipmentTest, WeaponSlotOffersNoUnequip)
{
    rMei->EquipWeapon(MakeItem("Old Sword", AdventureItem::cxKindWeapon));
    mInventory->RegisterItem(MakeItem("New Sword", AdventureItem::cxKindWeapon));
    mMenu->BuildSlotList(0, 0);
    // The pointer is fetched once and read again after later builds, so the test relies on
    // BuildSlotList refilling the same list object.
    BirchLinkedList* rList = mMenu->GetEquippableList();
    ASSERT_EQ(rList->GetListSize(), 1);
    EXPECT_STREQ(static_cast<AdventureItem*>(rList->GetHead())->GetName(), "New Sword");

    // An empty armor slot has nothing to take off; a worn coat can come off.
    mMenu->BuildSlotList(0, 1);
    // The new sword is still in the inventory, so a size of 0 also shows that the list is filtered
    // by the kind the slot takes.
    EXPECT_EQ(rList->GetListSize(), 0);
    rMei->EquipArmor(MakeItem("Coat", AdventureItem::cxKindArmor));
    mMenu->BuildSlotList(0, 1);
    ASSERT_EQ(rList->GetListSize(), 1);
    EXPECT_EQ(rList->GetHead(), AdventureInventory::xrDummyUnequipItem);
}

// Exchanging a socketed item must not leave its gems inside it: the old ring and both gems come
// back as three separate inventory items, and the new ring leaves the inventory.
TEST_F(EquipmentTest, ExchangeReturnsTheOldItemAndItsGems)
{
    AdventureItem* rOld = MakeItem("Old Ring", AdventureItem::cxKindAccessory, 2);
    AdventureItem* rGemA = MakeGem("Ruby", 5);
    AdventureItem* rGemB = MakeGem("Opal", 7);
    rOld->PlaceGemInSlot(0, rGemA);
    rOld->PlaceGemInSlot(1, rGemB);
    rMei->EquipAccessoryA(rOld);
    AdventureItem* rNew = MakeItem("New Ring", AdventureItem::cxKindAccessory);
    mInventory->RegisterItem(rNew);

    // Slot 2 is accessory A, which is where the old ring was put.
    OpenSlot(2);
    ASSERT_TRUE(mMenu->IsChoosingEquipment());
    // "Unequip", "Change Gems", then the ring.
    ASSERT_EQ(mMenu->GetEquippableList()->GetListSize(), 3);
    PressKey(cxDown);
    PressKey(cxDown);
    EXPECT_EQ(PressKey(cxActivate), CueSet({ "Menu|Select" }));

    EXPECT_EQ(rMei->GetAccessoryA(), rNew);
    EXPECT_FALSE(InInventory(rNew));
    EXPECT_TRUE(InInventory(rOld));
    EXPECT_TRUE(InInventory(rGemA));
    EXPECT_TRUE(InInventory(rGemB));
    EXPECT_EQ(rOld->GetGemInSlot(0), nullptr);
    EXPECT_EQ(rOld->GetGemInSlot(1), nullptr);
    EXPECT_FALSE(mMenu->IsChoosingEquipment());
    // This 2 is the slot again and not the list row that was just activated; the check above shows
    // that the list has closed.
    EXPECT_EQ(mMenu->GetCursor(), 2);
}

// Equipping into an empty slot hands no old item back, so the last registered item is unrelated to
// the exchange. Stripping gems from that item would pull the ruby out of a ring that was never
// worn.
TEST_F(EquipmentTest, EquippingAnEmptySlotLeavesOtherItemsTheirGems)
{
    // The inventory's last registration is a socketed ring that nothing handed back.
    AdventureItem* rRing = MakeItem("Ring", AdventureItem::cxKindAccessory, 1);
    AdventureItem* rRuby = MakeGem("Ruby", 5);
    rRing->PlaceGemInSlot(0, rRuby);
    AdventureItem* rCoat = MakeItem("Coat", AdventureItem::cxKindArmor);
    mInventory->RegisterItem(rCoat);
    // The ring is registered after the coat so that it is the last registration, which the
    // assertion below confirms.
    mInventory->RegisterItem(rRing);
    ASSERT_EQ(mInventory->GetLastRegisteredItem(), rRing);

    OpenSlot(1);
    // The list of the empty armor slot holds the coat alone, so Down has nowhere to go and
    // Activate still picks the coat.
    PressKey(cxDown);
    PressKey(cxActivate);
    EXPECT_EQ(rMei->GetArmor(), rCoat);
    EXPECT_EQ(rRing->GetGemInSlot(0), rRuby);
    EXPECT_FALSE(InInventory(rRuby));
}

TEST_F(EquipmentTest, UnequipArmorLeavesTheSlotEmptyAndTheListRebuilt)
{
    AdventureItem* rArmor = MakeItem("Coat", AdventureItem::cxKindArmor);
    rMei->EquipArmor(rArmor);
    OpenSlot(1);
    // With a worn coat the first row is "Unequip", so no movement is needed before Activate.
    PressKey(cxActivate);
    EXPECT_EQ(rMei->GetArmor(), nullptr);
    EXPECT_TRUE(InInventory(rArmor));
    EXPECT_EQ(mMenu->GetCursor(), 1);
    // The rebuilt list for the now empty armor slot: only the coat, nothing to take off.
    ASSERT_EQ(mMenu->GetEquippableList()->GetListSize(), 1);
    EXPECT_EQ(mMenu->GetEquippableList()->GetHead(), rArmor);
}

// Cancel leaves one level at a time: first the item list, back to the slot it was opened from,
// then the equipment screen itself.
TEST_F(EquipmentTest, ChoosingScrollsAndCancelReturnsToTheSlot)
{
    // "Unequip" for the worn coat, then eleven more.
    rMei->EquipArmor(MakeItem("Coat", AdventureItem::cxKindArmor));
    for (int i = 0; i < 11; i++) mInventory->RegisterItem(MakeItem("Coat", AdventureItem::cxKindArmor));
    OpenSlot(1);
    ASSERT_EQ(mMenu->GetEquippableList()->GetListSize(), 12);
    for (int i = 0; i < 11; i++) PressKey(cxDown);
    EXPECT_EQ(mMenu->GetCursor(), 11);
    // The cursor is on the last of 12 rows and the offset is 7, so rows 7 to 11, five in all,
    // remain from the offset to the end.
    EXPECT_EQ(mMenu->GetEquipScrollOffset(), 7);
    PressKey(cxCancel);
    EXPECT_FALSE(mMenu->IsChoosingEquipment());
    EXPECT_EQ(mMenu->GetCursor(), 1);
    PressKey(cxCancel);
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
    // On the main screen row 1 is the equipment entry, so the cursor returns to the entry that led
    // here.
    EXPECT_EQ(mMenu->GetCursor(), 1);
}

// Unlike the status screen, this one does not wrap around the party, and a press at either end
// still gives the highlight cue. Jun is in slot 2 but is the second member, so her index is 1.
TEST_F(EquipmentTest, LeftAndRightStopAtThePartyEnds)
{
    AddMember("Jun", 2);
    EXPECT_EQ(PressKey(cxLeft), cxHighlight);
    EXPECT_EQ(mMenu->GetEquipCharacterIndex(), 0);
    PressKey(cxRight);
    EXPECT_EQ(mMenu->GetEquipCharacterIndex(), 1);
    EXPECT_EQ(PressKey(cxRight), cxHighlight);
    EXPECT_EQ(mMenu->GetEquipCharacterIndex(), 1);
}

// Builds on the equipment setup: Mei wears a coat with two sockets and the menu is already in
// socket mode, on the list of sockets with no gem list open.
class SocketTest : public EquipmentTest
{
protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        rArmor = MakeItem("Coat", AdventureItem::cxKindArmor, 2);
        rArmor->SetHealthBoost(10);
        // The coat has to be worn before the slot is opened, because the "Change Gems" row comes
        // from the worn item's sockets. It is row 1, below "Unequip", so one press of Down reaches
        // it.
        rMei->EquipArmor(rArmor);
        OpenSlot(1);
        PressKey(cxDown);
        EXPECT_EQ(PressKey(cxActivate), cxHighlight);
        EXPECT_TRUE(mMenu->IsSocketMode());
    }
    // From the slot list: the gem row, then Activate.
    void SocketRow(int pSlot, int pRow)
    {
        while (mMenu->GetSocketSlotCursor() < pSlot) PressKey(cxDown);
        PressKey(cxActivate);
        // A failed assertion returns from this helper only, so the calling test would carry on
        // with its own checks.
        ASSERT_EQ(mMenu->GetSocketGemCursor(), 0);
        for (int i = 0; i < pRow; i++) PressKey(cxDown);
        PressKey(cxActivate);
    }
    AdventureItem* rArmor = nullptr;
};

// Takes one socket through placing, replacing and removing while the coat stays worn. Mei's
// maximum health must follow at once, and a gem is either in the coat or in the inventory, never
// in both.
TEST_F(SocketTest, GemIntoEmptyThenOccupiedSlotThenRemoved)
{
    AdventureItem* rRuby = MakeGem("Ruby", 5);
    mInventory->RegisterItem(rRuby);
    // The gem was registered while the screen was already open, so the list is rebuilt by hand
    // before its rows are counted.
    mInventory->BuildGemListNoEquip();
    const int tHealthBefore = rMei->GetHealthMax();

    SocketRow(0, 1);
    EXPECT_EQ(rArmor->GetGemInSlot(0), rRuby);
    EXPECT_FALSE(InInventory(rRuby));
    EXPECT_FALSE(InInventory(rArmor));
    EXPECT_EQ(rMei->GetArmor(), rArmor);
    EXPECT_EQ(rMei->GetHealthMax(), tHealthBefore + 5);
    // A gem cursor of -1 means that no gem list is open and the keys act on the sockets again.
    EXPECT_EQ(mMenu->GetSocketGemCursor(), -1);

    AdventureItem* rOpal = MakeGem("Opal", 9);
    mInventory->RegisterItem(rOpal);
    mInventory->BuildGemListNoEquip();
    // Rows: "Remove Gem", then the gems in inventory order (the ruby went out).
    SocketRow(0, 1);
    EXPECT_EQ(rArmor->GetGemInSlot(0), rOpal);
    EXPECT_TRUE(InInventory(rRuby));
    // The gain is 9 and not 5 + 9 = 14, so the ruby's boost went away together with the ruby.
    EXPECT_EQ(rMei->GetHealthMax(), tHealthBefore + 9);

    SocketRow(0, 0);
    EXPECT_EQ(rArmor->GetGemInSlot(0), nullptr);
    EXPECT_TRUE(InInventory(rOpal));
    EXPECT_EQ(rMei->GetHealthMax(), tHealthBefore);

    // "Remove Gem" on an empty slot changes nothing.
    const int tItems = mInventory->GetItemCount();
    // Socket 1 has not held a gem in this test, so removing from it must neither add an item to
    // the inventory nor take the coat off.
    SocketRow(1, 0);
    EXPECT_EQ(mInventory->GetItemCount(), tItems);
    EXPECT_EQ(rMei->GetArmor(), rArmor);
}

// The menu has to recognise "Remove Gem" by the placeholder item and not by row 0. Otherwise row 0
// would remove a gem instead of placing the giant one, and row 1 would try to socket the
// placeholder.
TEST_F(SocketTest, RemoveGemIsTheRowOfThePlaceholderWhereverItSorts)
{
    // A gem whose quality passes the placeholder's 100001 sorts above "Remove Gem".
    AdventureItem* rGiant = MakeGem("Giant", 2000000);
    mInventory->RegisterItem(rGiant);
    mInventory->BuildGemListNoEquip();
    ASSERT_EQ(mInventory->GetGemList()->GetElementBySlot(0), rGiant);
    ASSERT_EQ(mInventory->GetGemList()->GetElementBySlot(1), AdventureInventory::xrDummyUnequipItem);

    SocketRow(0, 1);
    EXPECT_EQ(rArmor->GetGemInSlot(0), nullptr);
    EXPECT_TRUE(InInventory(rGiant));
    // Nothing to remove: the list stays open on the row; Cancel goes back to the settings.
    EXPECT_EQ(mMenu->GetSocketGemCursor(), 1);
    PressKey(cxCancel);

    // Row 0 is the giant gem here, so the same key presses that remove a gem in the last step
    // place one now.
    SocketRow(0, 0);
    EXPECT_EQ(rArmor->GetGemInSlot(0), rGiant);
    EXPECT_FALSE(InInventory(rGiant));
    EXPECT_EQ(rMei->GetArmor(), rArmor);

    // With the giant socketed the placeholder is the only row again.
    SocketRow(0, 0);
    EXPECT_EQ(rArmor->GetGemInSlot(0), nullptr);
    EXPECT_TRUE(InInventory(rGiant));
}

// The phases are the gem list, the sockets and the item list of the slot, and Cancel goes back
// through them in that order.
TEST_F(SocketTest, CancelStepsBackOnePhaseAtATime)
{
    PressKey(cxActivate);
    EXPECT_EQ(mMenu->GetSocketGemCursor(), 0);
    PressKey(cxCancel);
    EXPECT_EQ(mMenu->GetSocketGemCursor(), -1);
    EXPECT_TRUE(mMenu->IsSocketMode());
    PressKey(cxCancel);
    EXPECT_FALSE(mMenu->IsSocketMode());
    EXPECT_TRUE(mMenu->IsChoosingEquipment());
    // The item list is open again, so this 1 is its "Change Gems" row, from which socket mode was
    // entered.
    EXPECT_EQ(mMenu->GetCursor(), 1);
}

// The list has one row more than there are gems, for the placeholder. With 15 gems that makes 16
// rows, so a window of ten can scroll by 16 - 10 = 6; with 4 gems the 5 rows fit without
// scrolling.
TEST_F(SocketTest, GemWindowKeepsTenRowsFull)
{
    struct Case { int mGems; int mOffset; };
    const Case cxCases[] = { { 4, 0 }, { 15, 6 } };
    for (const Case& rCase : cxCases) {
        // The second round adds to the gems of the first. The rebuild inside the loop is what
        // makes the list size grow, so without it the loop would not end.
        while (mInventory->GetGemList()->GetListSize() < rCase.mGems + 1) {
            mInventory->RegisterItem(MakeGem("Gem", 1));
            mInventory->BuildGemListNoEquip();
        }
        PressKey(cxActivate);
        // The last row is mGems presses away; the two extra ones check that the cursor stops
        // there.
        for (int i = 0; i < rCase.mGems + 2; i++) PressKey(cxDown);
        EXPECT_EQ(mMenu->GetSocketGemCursor(), rCase.mGems);
        // A short list may leave the offset below 0, which draws from the first row.
        EXPECT_EQ(std::max(0, mMenu->GetSocketScrollOffset()), rCase.mOffset);
        PressKey(cxCancel);
    }
}

// The heal cursor takes the positions 0 to 2 although the members are in slots 0 and 2. Up goes
// straight from 2 to 0, and a press that cannot move is silent.
TEST_F(AdventureMenuTest, HealCursorSkipsSlotGaps)
{
    AdventureCombatEntity* rMei = AddMember("Mei", 0, 50, 100);
    AdventureCombatEntity* rJun = AddMember("Jun", 2, 40, 100);
    mInventory->SetDoctorBagMaxCharges(100);
    mInventory->SetDoctorBagCharges(100);
    mMenu->Show();
    mMenu->SetToHealMode();
    TickAndCues();

    // Without the warp execute script Activate does nothing.
    EXPECT_EQ(PressKey(cxActivate), cxNone);
    EXPECT_EQ(rJun->GetHealth(), 40);

    struct Case { int mKey; int mCursor; CueSet mCues; };
    const Case cxCases[] = {
        { cxLeft, 0, cxNone }, { cxRight, 1, cxHighlight }, { cxRight, 2, cxHighlight },
        { cxRight, 2, cxNone }, { cxDown, 2, cxNone },     { cxUp, 0, cxHighlight },
        { cxDown, 1, cxHighlight }, { cxRight, 2, cxHighlight },
    };
    for (const Case& rCase : cxCases) {
        EXPECT_EQ(PressKey(rCase.mKey), rCase.mCues);
        EXPECT_EQ(mMenu->GetCursor(), rCase.mCursor);
    }
    // With a script name set, Activate heals in this screen; the press further up had none and
    // gave no cue.
    AdventureMenu::xWarpExecuteScript = strdup("Warp.lua");
    const int tJunMissing = rJun->GetHealthMax() - 40;
    // The bag pays one charge per health point, so its 100 charges must cover what Jun lacks for
    // the full heal expected below. With a maximum of 100 she lacks 60, and 40 charges would
    // remain.
    ASSERT_LT(tJunMissing, 100);
    EXPECT_EQ(PressKey(cxActivate), CueSet({ "Combat|DoctorBag" }));
    EXPECT_EQ(rJun->GetHealth(), rJun->GetHealthMax());
    EXPECT_EQ(rMei->GetHealth(), 50);
    EXPECT_EQ(mInventory->GetDoctorBagCharges(), 100 - tJunMissing);

    PressKey(cxCancel);
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
    EXPECT_EQ(mMenu->GetCursor(), 2);
}

class StatusTest : public AdventureMenuTest
{
protected:
    // A member with n plain abilities.
    AdventureCombatEntity* AddWithAbilities(const char* pName, int pSlot, int pCount)
    {
        AdventureCombatEntity* tMember = AddMember(pName, pSlot);
        for (int i = 0; i < pCount; i++) {
            AdventureCombatAction* tAbility = new AdventureCombatAction();
            // The numbered names keep the abilities of a member apart.
            tAbility->SetName(("Ability" + std::to_string(i)).c_str());
            tMember->RegisterAction(tAbility);
        }
        return tMember;
    }
};

// Left from member 0 goes to 3 and Right from 3 goes to 0. The screen is reached by key presses so
// that the return to row 3 of the main screen can be checked as well.
TEST_F(StatusTest, LeftAndRightWrapAroundTheParty)
{
    for (int i = 0; i < 4; i++) AddMember(("M" + std::to_string(i)).c_str(), i);
    mMenu->Show();
    PressKey(cxDown);
    PressKey(cxDown);
    PressKey(cxDown);
    PressKey(cxActivate);
    ASSERT_EQ(mMenu->GetMode(), AdventureMenu::cxModeStatus);
    struct Case { int mKey; int mIndex; };
    const Case cxCases[] = { { cxLeft, 3 }, { cxRight, 0 }, { cxRight, 1 }, { cxRight, 2 }, { cxRight, 3 }, { cxRight, 0 } };
    for (const Case& rCase : cxCases) {
        EXPECT_EQ(PressKey(rCase.mKey), cxHighlight);
        EXPECT_EQ(mMenu->GetStatusMemberIndex(), rCase.mIndex);
    }
    PressKey(cxCancel);
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
    EXPECT_EQ(mMenu->GetCursor(), 3);
}

// The window moves once the cursor is more than 7 rows below the offset: cursor 7 gives 0, 8 gives
// 1 and 11 gives 4. There it stops, with 15 - 4 = 11 rows left to the end.
TEST_F(StatusTest, InspectorScrollsOverFifteenEntries)
{
    AddWithAbilities("Mei", 0, 15);
    mMenu->Show();
    mMenu->SetToStatusMenu();
    ASSERT_EQ(mMenu->GetAbilityCount(), 15);
    TickAndCues();
    // The first Down only enters the inspector, on ability 0, so the loop below starts at 1.
    PressKey(cxDown);
    ASSERT_TRUE(mMenu->IsInspecting());
    for (int tCursor = 1; tCursor <= 14; tCursor++) {
        PressKey(cxDown);
        EXPECT_EQ(mMenu->GetAbilityCursor(), tCursor);
        EXPECT_EQ(mMenu->GetAbilityScrollOffset(), tCursor < 8 ? 0 : (tCursor - 7 < 4 ? tCursor - 7 : 4));
    }
    PressKey(cxDown);
    EXPECT_EQ(mMenu->GetAbilityCursor(), 14);
    EXPECT_EQ(mMenu->GetAbilityScrollOffset(), 4);

    for (int i = 0; i < 14; i++) PressKey(cxUp);
    EXPECT_EQ(mMenu->GetAbilityCursor(), 0);
    // Up on the first ability leaves the inspector instead of stopping there.
    PressKey(cxUp);
    EXPECT_FALSE(mMenu->IsInspecting());
    PressKey(cxDown);
    EXPECT_EQ(mMenu->GetAbilityCursor(), 0);
    EXPECT_EQ(mMenu->GetAbilityScrollOffset(), 0);
}

// A debugging aid: the text goes to standard error as it is, without the debug
// printer's indentation.
TEST(PrintLetters, WritesTheTextLetterByLetterToStandardError)
{
    // A non-zero indent is set on purpose: output that went through the indenting printer would
    // then differ from the plain text.
    ValueGuard tIndent(DebugManager::xCurrentIndent, 3);
    StderrCapture tCapture;
    // The percent sign must come out unchanged, which shows that the text is not used as a format
    // string. The empty and the null text add nothing to the capture.
    PrintLetters("Menu 7%s\n");
    PrintLetters("");
    PrintLetters(nullptr);
    EXPECT_EQ(tCapture.Stop(), "Menu 7%s\n");
}

// A category takes one row for itself and one for each action in its sublist: 1 + 3 rows here, and
// 2 for the plain actions, make 6. A null list counts as 0.
TEST(ComputeAbilityCursorMax, CountsCategoriesWithTheirSublists)
{
    BirchLinkedList tList(true);
    AdventureCombatActionCategory* tCategory = new AdventureCombatActionCategory();
    for (int i = 0; i < 3; i++) {
        tCategory->RegisterSublistAction(new AdventureCombatAction());
    }
    tList.AddElementAsTail("C", tCategory, RootObject::DeleteThis);
    for (int i = 0; i < 2; i++) {
        tList.AddElementAsTail("A", new AdventureCombatAction(), RootObject::DeleteThis);
    }
    EXPECT_EQ(ComputeAbilityCursorMax(&tList), 6);
    EXPECT_EQ(ComputeAbilityCursorMax(nullptr), 0);
}

} // namespace
} // namespace ktest
