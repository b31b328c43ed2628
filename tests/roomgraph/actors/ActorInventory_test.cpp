// What room actors carry: taking, receiving, the one-weapon and one-armour rules,
// using on self and others, dropping, losing, swapping and full stores.
#include "roomgraph/actors/ActorFixture.h"

#include "roomgraph/items/InventoryPrototypes.h"
#include "roomgraph/items/InventorySubClass.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Follows items between an actor's store, its weapon and armour slots, the floor of the one room
// and the deletion queue. Tests hand items to mHero in different ways and then look at the places
// an item could have ended up, so one that vanishes or is doubled shows. RegisterItem puts an item
// straight into the store, while ReceiveItem may equip it at once and reports on the console.
class ActorInventoryTest : public ktest::ActorTest
{
protected:
    void SetUp() override
    {
        ktest::ActorTest::SetUp();
        Build("Hall");
        mHero = NewActor("Hero", "Hall", 1, true);
    }
    std::vector<std::string> RoomItems() const
    {
        std::vector<std::string> tNames;
        for (int i = 0; i < Room("Hall")->GetItemsTotal(); i++) tNames.push_back(Room("Hall")->GetItem(i)->GetName());
        return tNames;
    }
    Actor* mHero = nullptr;
};

TEST_F(ActorInventoryTest, OneWeaponAndOneArmourAtATime)
{
    InventoryItem* tDagger = Item("Dagger", InventoryItem::cxTypeWeapon);
    Room("Hall")->RegisterItem(tDagger);
    // With the weapon slot empty, a weapon taken from the floor is equipped at once and never
    // enters the store. The sword received next pushes the dagger back to the floor before it
    // takes the slot.
    mHero->PickUpItemByPtr(tDagger);
    EXPECT_EQ(Actor::xInstruction, -2) << "taking ends the turn";
    mHero->ReceiveItem(Item("Sword", InventoryItem::cxTypeWeapon));
    mHero->ReceiveItem(Item("Vest", InventoryItem::cxTypeArmour));
    mHero->ReceiveItem(Item("Herb"));
    EXPECT_EQ(Console(), (std::vector<std::string>{ "You equip the Dagger.", "You drop the Dagger.", "You equip the Sword.",
                                                    "You equip the Vest.", "You take the Herb." }));
    EXPECT_STREQ(mHero->GetWeapon()->GetName(), "Sword");
    EXPECT_EQ(RoomItems(), (std::vector<std::string>{ "Dagger" }));
    EXPECT_EQ(mHero->GetInventorySize(), 1) << "equipped items are not in the store";

    // The equipped weapon's name finds nothing in the store; equipping it again takes it off.
    mHero->UseItemByName("Sword");
    EXPECT_STREQ(mHero->GetWeapon()->GetName(), "Sword");
    mHero->EquipWeapon(mHero->GetWeapon());
    EXPECT_EQ(mHero->GetWeapon(), nullptr);
    EXPECT_EQ(RoomItems(), (std::vector<std::string>{ "Dagger", "Sword" }));

    // Without the rule, a taken-off item goes into the store instead.
    Actor::xAllowOneArmor = false;
    // The rule is off, so the vest goes into the store instead of to the floor. GetItemCount finds
    // it as vest because it ignores case, and using a stored armour swaps it with the one worn.
    mHero->ReceiveItem(Item("Coat", InventoryItem::cxTypeArmour));
    EXPECT_STREQ(mHero->GetArmor()->GetName(), "Coat");
    EXPECT_EQ(mHero->GetItemCount("vest"), 1);
    mHero->UseItemByName("Vest");
    EXPECT_STREQ(mHero->GetArmor()->GetName(), "Vest");
    EXPECT_EQ(mHero->GetItemCount("Coat"), 1);
    EXPECT_EQ(mHero->GetItemCount("Vest"), 0);
}

TEST_F(ActorInventoryTest, UsingOnSelfAndOnOthers)
{
    Actor* tWolf = NewActor("Wolf", "Hall");
    const std::string tHeal = Script("Heal.lua", "ML_WriteToConsole('Healed.')\nInventoryItem_Consume()\n");
    // The script pushes the item's current target as the active object to read its name, and must
    // pop it again to keep the stack balanced.
    const std::string tSniff = Script("Sniff.lua", "InventoryItem_PushCurrentTarget(0) gTarget = Actor_GetProperty('Name') "
                                                   "DL_PopActiveEntity()\n");
    InventoryItem* tPotion = Item("Potion");
    tPotion->SetUsePath(tHeal.c_str());
    InventoryItem* tFlower = Item("Flower");
    tFlower->SetUsePath(tSniff.c_str());
    // Slots follow the order of registering: Potion 0, Flower 1, Shield 2, Rock 3. Clearing the
    // flag afterwards lets the test see that using an item sets it.
    mHero->RegisterItem(tPotion);
    mHero->RegisterItem(tFlower);
    mHero->RegisterItem(Item("Shield", InventoryItem::cxTypeArmour));
    mHero->RegisterItem(Item("Rock", InventoryItem::cxTypeNone));
    mHero->SetReconstituteFlag(false);

    mHero->UseItemByName("Flower");
    EXPECT_EQ(GlobalText("gTarget"), "Hero");
    EXPECT_EQ(mHero->GetItemCount("Flower"), 1) << "not consumed: stays";
    EXPECT_TRUE(mHero->GetInventoryReconstituteFlag());
    mHero->UseItemByNameOn("Flower", tWolf->GetID());
    EXPECT_EQ(GlobalText("gTarget"), "Wolf");
    mHero->UseItemBySlotOn(0, tWolf->GetID());
    EXPECT_EQ(mHero->GetItemCount("Potion"), 0);
    EXPECT_EQ(mGarbage.Queued(), 1) << "used up: into the deletion queue";

    ktest::StderrCapture tErr;
    mHero->UseItemByNameOn("Shield", tWolf->GetID());
    mHero->UseItemByName("Rock");
    const std::string tText = tErr.Stop();
    EXPECT_NE(tText.find("UseItemBySlotOn: Error, Item Shield has invalid type 3. Only consumables can be used on others."),
              std::string::npos);
    EXPECT_NE(tText.find("UseItemBySlot: Error, Item Rock has invalid type 0"), std::string::npos);
    EXPECT_EQ(mHero->GetArmor(), nullptr);

    // One's own id is the same as using it on oneself, armour included; id 0 and strangers do nothing.
    mHero->UseItemByNameOn("Shield", 0);
    mHero->UseItemByNameOn("Shield", 424242);
    EXPECT_EQ(mHero->GetArmor(), nullptr);
    mHero->UseItemByNameOn("Shield", mHero->GetID());
    EXPECT_STREQ(mHero->GetArmor()->GetName(), "Shield");
    // The flower's uses and the refusals left nothing on the console; the refusals went to stderr.
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Healed.", "You equip the Shield." }));
}

TEST_F(ActorInventoryTest, DroppingLosingAndSwapping)
{
    Actor* tWolf = NewActor("Wolf", "Hall");
    mHero->RegisterItem(Item("Herb"));
    mHero->RegisterItem(Item("Bread"));
    mHero->RegisterItem(Item("Herb"));
    mHero->ReceiveItem(Item("Axe", InventoryItem::cxTypeWeapon));
    const size_t tStart = Console().size();
    mHero->DropItemByPtr(mHero->GetItemBySlot(1));
    // Slot 5 is past the two items left, so the call does nothing and the bread's line stays the
    // single one.
    mHero->DropItemBySlot(5);
    EXPECT_EQ(ConsoleFrom(tStart), (std::vector<std::string>{ "You drop the Bread." }));
    mHero->SetReconstituteFlag(false);
    // The word weapon names the equipped slot and not an item; the axe goes to the deletion queue,
    // as does one of the two herbs below, which makes the 2 counted.
    mHero->LoseItem("weapon");
    EXPECT_EQ(mHero->GetWeapon(), nullptr);
    EXPECT_FALSE(mHero->GetInventoryReconstituteFlag()) << "losing the weapon changes no list";
    mHero->LoseItem("herb");
    EXPECT_EQ(mHero->GetItemCount("Herb"), 2) << "store names compare exactly";
    mHero->LoseItem("Herb");
    EXPECT_EQ(mHero->GetItemCount("Herb"), 1);
    EXPECT_TRUE(mHero->GetInventoryReconstituteFlag());
    EXPECT_EQ(mGarbage.Queued(), 2);
    EXPECT_EQ(ConsoleFrom(tStart).size(), 1u) << "losing is silent";

    InventoryItem* tClaw = Item("Claw", InventoryItem::cxTypeWeapon);
    tWolf->ReceiveItem(tClaw);
    // The hero's hand is empty by now, so swapping gives him the claw and leaves the wolf with
    // nothing.
    mHero->SwapWeaponsWith(tWolf->GetID());
    EXPECT_EQ(mHero->GetWeapon(), tClaw);
    EXPECT_EQ(tWolf->GetWeapon(), nullptr);
    mHero->SwapWeaponsWith(424242);
    EXPECT_EQ(mHero->GetWeapon(), tClaw);

    tWolf->ReceiveItem(Item("Bone"));
    tWolf->ReceiveItem(Item("Hide", InventoryItem::cxTypeArmour));
    tWolf->DropEverything();
    // The store is emptied before the armour slot, which is why Bone lies ahead of Hide; Bread
    // fell earlier.
    EXPECT_EQ(RoomItems(), (std::vector<std::string>{ "Bread", "Bone", "Hide" }));
    mHero->SetRoom(nullptr);
    // The remaining herb and the claw join the axe and the first herb in the queue: 2 + 2 is 4.
    mHero->DropEverything();
    EXPECT_EQ(mHero->GetInventorySize(), 0);
    EXPECT_EQ(mHero->GetWeapon(), nullptr);
    EXPECT_EQ(mGarbage.Queued(), 4) << "without a room everything goes";
}

TEST_F(ActorInventoryTest, AFullStoreLetsTheItemFallWhereTheActorStands)
{
    // Fills all 32 places. The herb then falls to the floor even though the console still says it
    // was taken.
    for (int i = 0; i < InventorySubClass::cxCapacity; i++) mHero->RegisterItem(Item("Pebble"));
    mHero->ReceiveItem(Item("Herb"));
    EXPECT_EQ(mHero->GetInventorySize(), 32);
    EXPECT_EQ(RoomItems(), (std::vector<std::string>{ "Herb" }));
    EXPECT_EQ(Console().back(), "You take the Herb.");

    Actor::xAllowOneWeapon = false;
    mHero->ReceiveItem(Item("Knife", InventoryItem::cxTypeWeapon));
    // With the rule off the knife would go into the store, but that is full, so it falls as the
    // herb did.
    mHero->UnequipWeapon();
    EXPECT_EQ(RoomItems(), (std::vector<std::string>{ "Herb", "Knife" }));

    mHero->SetRoom(nullptr);
    mHero->RegisterItem(Item("Leaf"));
    EXPECT_EQ(mGarbage.Queued(), 1) << "nowhere to fall: the deletion queue";
}

TEST_F(ActorInventoryTest, TakingAndCloningOnlyWhatExists)
{
    InventoryItem* tLoose = Item("Loose");
    mHero->PickUpItemByPtr(tLoose);
    EXPECT_EQ(Actor::xInstruction, -1) << "not in the room: nothing happens";
    // The refused item was never taken over, so the test still owns it and has to delete it.
    delete tLoose;
    Room("Hall")->RegisterItem(Item("Apple"));
    mHero->PickUpItemByName("apple");
    EXPECT_EQ(mHero->GetInventorySize(), 0);
    mHero->PickUpItemByName("Apple");
    EXPECT_EQ(mHero->GetItemCount("Apple"), 1);

    InventoryItem* tPrototype = Item("Elixir");
    InventoryPrototypes::Upload("Elixir", tPrototype);
    mHero->ReceiveClonedItem("Elixir");
    mHero->ReceiveClonedItem("Nothing");
    mHero->ReceiveClonedItem(nullptr);
    EXPECT_EQ(mHero->GetItemCount("Elixir"), 1);
    // Apple holds slot 0, so slot 1 is the elixir: a copy, not the uploaded prototype itself. A
    // slot past the end gives null.
    EXPECT_NE(mHero->GetItemBySlot(1), tPrototype);
    EXPECT_EQ(mHero->GetItemBySlot(7), nullptr);
}

} // namespace
