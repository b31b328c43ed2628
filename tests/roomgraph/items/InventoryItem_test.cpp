// Room items: values, banes, commands, clones, the pickup sound's throttle, the
// prototype registry and the InventoryItem_ script family.
#include "roomgraph/items/InventoryItem.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "roomgraph/RoomGraphFixture.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/ItemCommand.h"
#include "roomgraph/items/InventoryPrototypes.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the plain value object without any Lua: out-of-range or null input leaves the earlier
// value standing.
TEST(InventoryItem, TypesBanesAndLabels)
{
    InventoryItem tItem;
    EXPECT_STREQ(tItem.GetName(), "Unnamed Item");
    EXPECT_STREQ(tItem.GetDescription(), "This item has no description.");
    EXPECT_EQ(tItem.GetItemType(), InventoryItem::cxTypeNone);
    EXPECT_STREQ(tItem.GetUseString(), "Error");
    tItem.SetItemType(2);
    // Both values lie just outside the accepted types, and each must leave type 2 in place rather
    // than reset it.
    for (const int tBad : { 4, -1 }) {
        tItem.SetItemType(tBad);
        EXPECT_EQ(tItem.GetItemType(), 2);
    }
    EXPECT_STREQ(tItem.GetUseString(), "Equip");
    // Type names are matched without regard to case.
    tItem.SetTypeByString("aRMOR");
    EXPECT_EQ(tItem.GetItemType(), InventoryItem::cxTypeArmour);
    // Neither the other spelling nor a null name may move the type away from armour.
    tItem.SetTypeByString("Armour");
    tItem.SetTypeByString(nullptr);
    EXPECT_EQ(tItem.GetItemType(), InventoryItem::cxTypeArmour);
    tItem.SetTypeByString("consumable");
    EXPECT_STREQ(tItem.GetUseString(), "Use");

    // An enemy type without a bane gives the neutral factor 1.
    EXPECT_EQ(tItem.GetBaneFactor("Undead"), 1.0f);
    tItem.AddBane("Undead", 2.0f);
    tItem.AddBane("Beast", 1.5f);
    // Adding a name again replaces its factor instead of adding an entry or multiplying: the list
    // ends with 2 entries, and Undead gives 3, not 2 or 6. The null name is ignored. Unlike type
    // names, bane names are matched with case, so "undead" falls back to 1.
    tItem.AddBane("Undead", 3.0f);
    tItem.AddBane(nullptr, 9.0f);
    EXPECT_EQ(tItem.GetBaneList()->GetListSize(), 2);
    EXPECT_EQ(tItem.GetBaneFactor("Undead"), 3.0f);
    EXPECT_EQ(tItem.GetBaneFactor("undead"), 1.0f);
}

// Fills one item with values, clones it and compares field by field. A field newly added to the
// item should be set and checked here too, or a clone that forgets it goes unnoticed.
TEST(InventoryItem, ClonesCopyValuesCommandsAndBanesButNotTheFlags)
{
    InventoryItem tItem;
    tItem.SetName("Blade");
    tItem.SetDescription("Sharp.");
    tItem.SetItemTier(3);
    tItem.SetItemType(InventoryItem::cxTypeWeapon);
    tItem.SetUsePath("Use.lua");
    tItem.SetTrapPath("Trap.lua");
    tItem.SetGroundUseFlag(true);
    tItem.SetAutoDespawn(true);
    // The numbers all differ from one another, so a clone that mixed up two fields would fail. The
    // negative ones show that the sign is carried over as well.
    tItem.SetDurability(4);
    tItem.SetDurabilityMax(9);
    tItem.SetDurabilityBreak(-5);
    tItem.SetAttackPower(7);
    tItem.SetDefensePower(-2);
    tItem.SetAccuracyPower(5);
    tItem.AddBane("Slime", 2.5f);
    tItem.RegisterCommand("Polish", "Polish.lua");
    // A command without a name is dropped, which is why the clone has 2 commands below and not 3.
    tItem.RegisterCommand(nullptr, "Lost.lua");
    KEST_MEMORY_HERE();
    // The memory comes raw from the library's allocator, which runs no constructor, so Initialize
    // must set the fields before the command is used. After RegisterCommand the test never frees
    // it; it belongs to the item.
    ItemCommand* tPlain = static_cast<ItemCommand*>(kestmemoryalloc(sizeof(ItemCommand)));
    tPlain->Initialize();
    tItem.RegisterCommand(tPlain);
    // Set on the source before cloning, so the two false checks on the clone really show that the
    // flags are left behind.
    tItem.FlagConsumed();
    tItem.FlagDestruct();

    // Clone returns a new object that the caller has to delete.
    std::unique_ptr<InventoryItem> tClone(tItem.Clone());
    EXPECT_STREQ(tClone->GetName(), "Blade");
    EXPECT_STREQ(tClone->GetDescription(), "Sharp.");
    EXPECT_EQ(tClone->GetItemTier(), 3);
    EXPECT_EQ(tClone->GetItemType(), InventoryItem::cxTypeWeapon);
    EXPECT_STREQ(tClone->GetUsePath(), "Use.lua");
    EXPECT_STREQ(tClone->GetTrapScript(), "Trap.lua");
    EXPECT_TRUE(tClone->CanUseOffGround());
    EXPECT_TRUE(tClone->AutoDespawns());
    EXPECT_EQ(tClone->GetDurability(), 4);
    EXPECT_EQ(tClone->GetDurabilityMax(), 9);
    EXPECT_EQ(tClone->GetDurabilityBreak(), -5);
    EXPECT_EQ(tClone->GetAttackPower(), 7);
    EXPECT_EQ(tClone->GetDefensePower(), -2);
    EXPECT_EQ(tClone->GetAccuracyBonus(), 5);
    EXPECT_EQ(tClone->GetBaneFactor("Slime"), 2.5f);
    EXPECT_FALSE(tClone->IsConsumed());
    EXPECT_FALSE(tClone->IsDestructFlagged());
    ASSERT_EQ(tClone->GetCommandList()->GetListSize(), 2);
    // The clone keeps the commands in the order they were registered.
    const ItemCommand* rFirst = static_cast<ItemCommand*>(tClone->GetCommandList()->GetElementBySlot(0));
    EXPECT_STREQ(rFirst->mName, "Polish");
    EXPECT_TRUE(rFirst->mIsScript);
    EXPECT_STREQ(rFirst->mScriptPath, "Polish.lua");
    // A command without a script clones with an empty path.
    const ItemCommand* rSecond = static_cast<ItemCommand*>(tClone->GetCommandList()->GetElementBySlot(1));
    EXPECT_STREQ(rSecond->mName, "Unnamed Command");
    EXPECT_STREQ(rSecond->mScriptPath, "");
}

// Fixture for the tests that go through Lua. It needs the base set-up before L() can be handed to
// the container's hook.
class ItemScriptTest : public ktest::RoomGraphTest
{
protected:
    void SetUp() override
    {
        RoomGraphTest::SetUp();
        WorldContainer::HookToLuaState(L());
    }
    // Each test begins at tick 100, the number from which the pickup sound test counts.
    ktest::ValueGuard<uint32_t> mTicks{Global::Shared()->gLogicTicks, 100};
};

TEST_F(ItemScriptTest, PrototypesAreConfiguredAndTheFirstOfANameWins)
{
    // InventoryItem_CreatePrototype leaves an item on the active stack, and the property calls act
    // on it until the pop. Property names ignore case. 'Chew|Chew.lua' splits at the bar into name
    // and path, while 'Sniff.lua' without a bar becomes the name as a whole. The second 'Herb'
    // still pushes an item, so its calls work, but its tier of 9 never reaches the registered
    // prototype.
    ASSERT_TRUE(Run("InventoryItem_CreatePrototype('Herb')\n"
                    "InventoryItem_SetProperty('type', 'Consumable')\n"
                    "InventoryItem_SetProperty('TIER', 2)\n"
                    "InventoryItem_SetProperty('Description', 'Green.')\n"
                    "InventoryItem_SetProperty('Bane', 'Slime', 1.5)\n"
                    "InventoryItem_SetProperty('Add Command', 'Chew|Chew.lua')\n"
                    "InventoryItem_SetProperty('Add Command', 'Sniff.lua')\n"
                    "InventoryItem_SetProperty('Durability', 6)\n"
                    "gName = InventoryItem_GetProperty('name')\n"
                    "gTier = InventoryItem_GetProperty('Tier')\n"
                    "gDur = InventoryItem_GetProperty('Durability')\n"
                    "gGone = InventoryItem_GetProperty('Self Destruct')\n"
                    "DL_PopActiveEntity()\n"
                    "InventoryItem_CreatePrototype('Herb')\n"
                    "InventoryItem_SetProperty('Tier', 9)\n"
                    "DL_PopActiveEntity()\n"));
    EXPECT_EQ(GlobalText("gName"), "Herb");
    EXPECT_EQ(GlobalText("gTier"), "2");
    EXPECT_EQ(GlobalText("gDur"), "6");
    EXPECT_EQ(GlobalText("gGone"), "false");
    // Two creations and two pops: a refused duplicate must not leave the stack uneven.
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
    // FetchPrototype hands out the registered object itself, which must not be deleted here.
    // Fetch, used further down, makes a clone that the caller owns.
    InventoryItem* rHerb = InventoryPrototypes::FetchPrototype("Herb");
    ASSERT_NE(rHerb, nullptr);
    EXPECT_EQ(rHerb->GetItemTier(), 2);
    EXPECT_EQ(rHerb->GetBaneFactor("Slime"), 1.5f);
    ASSERT_EQ(rHerb->GetCommandList()->GetListSize(), 2);
    EXPECT_STREQ(static_cast<ItemCommand*>(rHerb->GetCommandList()->GetElementBySlot(0))->mName, "Chew");
    EXPECT_STREQ(static_cast<ItemCommand*>(rHerb->GetCommandList()->GetElementBySlot(0))->mScriptPath, "Chew.lua");
    EXPECT_STREQ(static_cast<ItemCommand*>(rHerb->GetCommandList()->GetElementBySlot(1))->mName, "Sniff.lua");
    std::unique_ptr<InventoryItem> tCopy(InventoryPrototypes::Fetch("Herb"));
    EXPECT_EQ(tCopy->GetItemTier(), 2);
    // Prototype names are matched with case, unlike property names.
    EXPECT_EQ(InventoryPrototypes::Fetch("herb"), nullptr);
    EXPECT_EQ(InventoryPrototypes::FetchPrototype(nullptr), nullptr);

    // A prototype changed later gives changed clones.
    ASSERT_TRUE(Run("InventoryItem_PushPrototype('Herb')\nInventoryItem_SetProperty('Flag Destruct')\nDL_PopActiveEntity()\n"));
    EXPECT_TRUE(rHerb->IsDestructFlagged());
    std::unique_ptr<InventoryItem> tFresh(InventoryPrototypes::Fetch("Herb"));
    EXPECT_FALSE(tFresh->IsDestructFlagged());
}

TEST_F(ItemScriptTest, PropertyMisuseIsReportedWithTheFunctionsName)
{
    struct Case
    {
        const char* mCode;
        const char* mReport;
    };
    // A known property with the wrong number of arguments is reported like an unknown one, as
    // 'Tier' shows; 'Bane' with a bad value gets the other message. InventoryItem_CreatePrototype
    // without arguments leaves nothing pushed, unlike Effect_Create, so its case has no pop.
    // InventoryItem_CreateFromPrototype is refused with three arguments; the placement test uses
    // it with two and four.
    const Case cxCases[] = {
        { "InventoryItem_CreatePrototype()", "InventoryItem_CreatePrototype: Failed, invalid argument list." },
        { "InventoryItem_SetProperty('Tier', 1)", "InventoryItem_SetProperty: Failed, rActiveObject was wrong type" },
        { "InventoryItem_GetProperty('Tier')", "InventoryItem_GetProperty: Failed, rActiveObject was wrong type" },
        { "InventoryItem_Consume()", "InventoryItem_Consume: Failed, rActiveObject was wrong type" },
        { "InventoryItem_CreatePrototype('X') InventoryItem_SetProperty('Tier') DL_PopActiveEntity()",
          "InventoryItem_SetProperty: Failed, Tier does not match any property." },
        { "InventoryItem_CreatePrototype('X') InventoryItem_SetProperty('Colour', 1) DL_PopActiveEntity()",
          "InventoryItem_SetProperty: Failed, Colour does not match any property." },
        { "InventoryItem_CreatePrototype('X') InventoryItem_GetProperty('Tier', 1) DL_PopActiveEntity()",
          "InventoryItem_GetProperty: Failed, Tier does not match any property." },
        { "InventoryItem_CreatePrototype('X') InventoryItem_SetProperty('Bane', 'Slime', 1/0) DL_PopActiveEntity()",
          "InventoryItem_SetProperty: Failed, cannot resolve Bane with 3 args." },
        { "InventoryItem_CreateFromPrototype('X', 'Hall', true)", "InventoryItem_CreateFromPrototype: Failed, invalid argument list." },
        { "InventoryItem_PushPrototype() DL_PopActiveEntity()", "InventoryItem_PushPrototype: Failed, invalid argument list." },
        { "InventoryItem_PushCurrentUser() DL_PopActiveEntity()", "InventoryItem_PushCurrentUser: Failed, rActiveObject" },
        { "InventoryItem_PushCurrentTarget() DL_PopActiveEntity()", "InventoryItem_PushCurrentTarget: Failed, rActiveObject" },
    };
    for (const Case& rCase : cxCases) {
        ktest::StderrCapture tErr;
        // Misuse doesn't stop the script, and a non-fatal check lets the remaining cases run.
        EXPECT_TRUE(Run(rCase.mCode)) << rCase.mCode;
        const std::string tText = tErr.Stop();
        EXPECT_NE(tText.find(rCase.mReport), std::string::npos) << rCase.mCode << ": " << tText;
        // Every case starts and ends with an empty stack, so one case can't supply the active
        // object of the next.
        EXPECT_EQ(mLibrary->GetActiveStackSize(), 0) << rCase.mCode;
    }
    // In Lua 1/0 is infinity. The factor was refused, and no bane was added to X.
    EXPECT_EQ(InventoryPrototypes::FetchPrototype("X")->GetBaneList()->GetListSize(), 0);
}

TEST_F(ItemScriptTest, ClonesArePlacedInRoomsOrInContainersWithTraps)
{
    ASSERT_TRUE(Run("InventoryItem_CreatePrototype('Herb') DL_PopActiveEntity()\n"
                    "InventoryItem_CreatePrototype('Spikes') DL_PopActiveEntity()\n"));
    ktest::StderrCapture tNoLevel;
    // The item is looked up before the level is: 'Herb' exists and so fails on the missing level,
    // while 'Weed' is reported as an unknown item although there is no level either.
    ASSERT_TRUE(Run("InventoryItem_CreateFromPrototype('Herb', 'Hall')\nInventoryItem_CreateFromPrototype('Weed', 'Hall')\n"));
    EXPECT_EQ(tNoLevel.Stop(), "InventoryItem_CreateFromPrototype: Error, no active level.\n"
                               "InventoryItem_CreateFromPrototype: Error, no item Weed\n");

    MirefellLevel* rLevel = ActiveLevel();
    // The room is handed over to the level; the test keeps no pointer of its own and never deletes
    // it.
    rLevel->RegisterRoom(new MirefellRoom());
    rLevel->GetRoomBySlot(0);
    rLevel->FinalizeRooms();
    // The name is given after finalizing, and only then can the room be found as "Hall".
    rLevel->GetRoomBySlot(0)->SetName("Hall");
    MirefellRoom* rHall = rLevel->GetRoom("Hall");
    ktest::StderrCapture tErr;
    // The first two calls place loose items: 'hall' is found without regard to case, and with
    // false the trap is not used. The next two make containers, one trapped and one not, since
    // 'NULL' stands for no trap. The last names a room that doesn't exist and places nothing,
    // without any message. That gives 2 items and 2 containers.
    ASSERT_TRUE(Run("InventoryItem_CreateFromPrototype('Herb', 'hall')\n"
                    "InventoryItem_CreateFromPrototype('Herb', 'Hall', false, 'Spikes')\n"
                    "InventoryItem_CreateFromPrototype('Herb', 'Hall', true, 'Spikes')\n"
                    "InventoryItem_CreateFromPrototype('Herb', 'Hall', true, 'NULL')\n"
                    "InventoryItem_CreateFromPrototype('Herb', 'Attic', true, 'Spikes')\n"));
    EXPECT_EQ(tErr.Stop(), "");
    EXPECT_EQ(rHall->GetItemsTotal(), 2);
    ASSERT_EQ(rHall->GetContainersTotal(), 2);
    // Containers are listed in the order they were made, so slot 0 is the one with the spikes.
    const WorldContainer* rTrapped = static_cast<WorldContainer*>(rHall->GetContainerList()->GetElementBySlot(0));
    const WorldContainer* rPlain = static_cast<WorldContainer*>(rHall->GetContainerList()->GetElementBySlot(1));
    ASSERT_NE(rTrapped->GetTrap(), nullptr);
    EXPECT_STREQ(rTrapped->GetTrap()->GetName(), "Spikes");
    EXPECT_EQ(rPlain->GetTrap(), nullptr);
    EXPECT_STREQ(rPlain->GetName(), "Black Box");
}

TEST_F(ItemScriptTest, TheUseScriptReachesItsUserAndTargetOnlyWhileItRuns)
{
    Actor tHero;
    tHero.SetName("Hero");
    Actor tWolf;
    tWolf.SetName("Wolf");
    InventoryItem tPotion;
    // Without a use script nothing runs, and the user is not kept afterwards.
    tPotion.UseItemOn(&tHero, &tWolf);
    EXPECT_EQ(tPotion.GetUser(), nullptr);

    // The single target sits at index 0. An index below 0, here -2, is taken as the first target;
    // index 1 is past the end, yet an entry is still pushed, which reads as ID 0. Each push
    // therefore has its pop, whether or not it found anyone.
    const std::string tUse = Script("Use.lua", "InventoryItem_PushCurrentUser() gUser = RE_GetID() DL_PopActiveEntity()\n"
                                               "InventoryItem_PushCurrentTarget(-2) gTarget = RE_GetID() DL_PopActiveEntity()\n"
                                               "InventoryItem_PushCurrentTarget(1) gNone = RE_GetID() DL_PopActiveEntity()\n"
                                               "InventoryItem_Consume()\n");
    tPotion.SetUsePath(tUse.c_str());
    tPotion.UseItemOn(&tHero, &tWolf);
    EXPECT_EQ(GlobalNumber("gUser"), tHero.GetID());
    EXPECT_EQ(GlobalNumber("gTarget"), tWolf.GetID());
    EXPECT_EQ(GlobalNumber("gNone"), 0);
    // InventoryItem_Consume only marks the item. The item still exists after the call, and
    // removing it is left to whoever holds it.
    EXPECT_TRUE(tPotion.IsConsumed());
    // User and target are set only for the length of the call, so a later script can't reach
    // actors that may be gone by then.
    EXPECT_EQ(tPotion.GetUser(), nullptr);
    EXPECT_EQ(tPotion.GetTarget(0), nullptr);
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
}

// An item without a use script does nothing; when the player tries it, the console
// says so, and nobody else's try prints anything.
TEST_F(ItemScriptTest, AnItemWithoutAUseScriptSaysSoOnlyToThePlayer)
{
    ActiveLevel();
    Actor tHero;
    tHero.SetName("Hero");
    // Player control is what sets the hero apart from the wolf, who tries the same item in
    // silence.
    tHero.SetPlayerControl(true);
    Actor tWolf;
    tWolf.SetName("Wolf");
    InventoryItem tPebble;
    tPebble.SetName("Pebble");
    struct Case
    {
        Actor* rUser;
        std::vector<std::string> mConsole;
    };
    // The two silent cases come first, so a line printed for the hero can't turn up in their
    // consoles.
    const Case cxCases[] = {
        { &tWolf, {} },
        { nullptr, {} },
        { &tHero, { "The Pebble has no use." } },
    };
    for (const Case& rCase : cxCases) {
        tPebble.UseItemOn(rCase.rUser, nullptr);
        EXPECT_EQ(Console(), rCase.mConsole) << (rCase.rUser ? rCase.rUser->GetName() : "no one");
        // A try that does nothing must not use the item up.
        EXPECT_FALSE(tPebble.IsConsumed());
    }
}

// xSoundTimer holds the first tick at which a sound may play again. It is static, so all items
// share one throttle. At tick 100 it moves to 130; at 129 it stays; at 130, the bound itself, it
// moves to 160.
TEST_F(ItemScriptTest, PickupSoundsPlayAtMostOnceInThirtyTicks)
{
    // Even a null sound name moves the timer, so the throttle can be tested without playing a real
    // sound.
    InventoryItem::PlayPickupSound(nullptr);
    EXPECT_EQ(InventoryItem::xSoundTimer, 130);
    Global::Shared()->gLogicTicks = 129;
    InventoryItem::PlayPickupSound(nullptr);
    EXPECT_EQ(InventoryItem::xSoundTimer, 130);
    Global::Shared()->gLogicTicks = 130;
    InventoryItem::PlayPickupSound(nullptr);
    EXPECT_EQ(InventoryItem::xSoundTimer, 160);
}

} // namespace
