// Rooms: their script functions, stacked items, a full store, containers opened by
// script, the pulse that clears marked things, and the lines of actors moving.
#include "roomgraph/rooms/MirefellRoom.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/level/VisualLevel.h"
#include "roomgraph/RoomGraphFixture.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventorySubClass.h"
#include "roomgraph/rooms/InventoryPack.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Drives rooms in two ways: through script text run against a level that Build makes, and through
// direct calls on a MirefellRoom. Script answers come back as globals, refusals are read from
// captured stderr, and what the player would see is read from Console(). Items from Named are heap
// objects that a room takes over on RegisterItem; one taken out with LiberateItem is the test's to
// delete again. Actors must be entered both in themselves and in their room, so each test that
// moves one repeats both steps.
InventoryItem* Named(const char* pName, int pType = InventoryItem::cxTypeConsumable)
{
    InventoryItem* tItem = new InventoryItem();
    tItem->SetName(pName);
    tItem->SetItemType(pType);
    return tItem;
}

class RoomTest : public ktest::RoomGraphTest
{
protected:
    // A finished level of the given room scripts, active in the map manager.
    MirefellLevel* Build(const std::string& pRooms)
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The room text is pasted straight in front of ML_FinalizeRooms, so it
        // must end with a newline, as the text from Add does.
        EXPECT_TRUE(Run("ML_BeginLevelConstruction(0)\n" + pRooms + "ML_FinalizeRooms()\nML_EndLevelConstruction()\n"));
        return MirefellLevel::Fetch();
    }
    std::string Add(const std::string& pName, const std::string& pLinks = "", int pX = 0, int pY = 0, int pZ = 0)
    {
        return "ML_AddRoom(\"" + RoomScript(pName, pLinks, pX, pY, pZ) + "\")\n";
    }
    Actor* NewActor(const char* pName, MirefellRoom* pRoom, bool pPlayer = false, int pTeam = 2)
    {
        Actor* tActor = new Actor();
        tActor->SetName(pName);
        tActor->SetPlayerControlled(pPlayer);
        tActor->SetTeam(pTeam);
        // The entity list receives the actor together with its deleter, so tests never delete an
        // actor themselves.
        mEntities->RegisterPointer(pName, tActor, RootObject::DeleteThis);
        tActor->SetRoom(pRoom);
        pRoom->RegisterActor(tActor);
        return tActor;
    }
};

TEST_F(RoomTest, ScriptsSetNamesPositionsAndConnections)
{
    ktest::StderrCapture tErr;
    // Loft names its neighbour in lower case, and Hall gives none for down; the checks below
    // expect the first to find Hall and the second to count as no connection.
    MirefellLevel* rLevel = Build(Add("Hall", "N=Yard U=Loft D=none", 3, -2, 1) + Add("Yard", "S=Hall") + Add("Loft", "D=hall"));
    ASSERT_TRUE(Run("ML_PushRoom('hall')\n"
                    "gX, gY, gZ = MR_GetPosition()\n"
                    "gNorth = MR_HasConnection('north')\ngN = MR_HasConnection('n')\ngUp = MR_HasConnection('UP')\n"
                    "gDown = MR_HasConnection('D')\ngWest = MR_HasConnection('Wes')\n"
                    "MR_AddConnection('north', 'Loft')\n"
                    "DL_PopActiveEntity()\n"
                    "gPX = MR_GetPosition()\n"));
    EXPECT_EQ(GlobalText("gX"), "3");
    EXPECT_EQ(GlobalText("gY"), "-2");
    EXPECT_EQ(GlobalText("gZ"), "1");
    EXPECT_EQ(GlobalText("gNorth"), "Yard");
    EXPECT_EQ(GlobalText("gN"), "Yard");
    EXPECT_EQ(GlobalText("gUp"), "Loft");
    EXPECT_EQ(GlobalText("gDown"), "Null");
    EXPECT_EQ(GlobalText("gWest"), "Null");
    // After the pop no room is active, and the position query answers -100 for x instead of
    // leaving the global unset.
    EXPECT_EQ(GlobalText("gPX"), "-100");
    const std::string tText = tErr.Stop();
    // The query above accepts the long word north, but adding a connection with the same word is
    // refused.
    EXPECT_NE(tText.find("MR_AddConnection: Failed, cannot resolve north with 2 args."), std::string::npos) << tText;
    EXPECT_NE(tText.find("MR_GetPosition: Failed, rActiveObject was wrong type"), std::string::npos) << tText;
    EXPECT_EQ(rLevel->GetRoom("Loft")->GetConnection(MirefellRoom::cxDown), rLevel->GetRoom("Hall"));
    // An index or a word that leads nowhere gives null, so callers have to check before using the
    // result.
    EXPECT_EQ(rLevel->GetRoom("Hall")->GetConnection(7), nullptr);
    EXPECT_EQ(rLevel->GetRoom("Hall")->GetConnection("Sideways"), nullptr);
}

TEST_F(RoomTest, RoomFunctionsRefuseOtherObjects)
{
    const char* const cxCalls[] = {
        "MR_SetInternalName('x')", "MR_SetPosition(1, 2, 3)", "MR_AddConnection('N', 'x')", "MR_HasConnection('N')",
        "MR_GetEntitiesTotal()",   "MR_GetItemsTotal()",      "MR_GetContainersTotal()",     "MR_IsPlayerPresent()",
        "MR_OpenContainer(0, 'x', true)", "MR_GetNextPathTo('x')", "MR_IsEffectPresent('x')",
    };
    for (const char* rCall : cxCalls) {
        // A fresh capture for each call, so that the message of an earlier call cannot satisfy the
        // check of a later one.
        ktest::StderrCapture tErr;
        // The script itself still succeeds; a refusal shows only on stderr.
        ASSERT_TRUE(Run(rCall));
        EXPECT_NE(tErr.Stop().find("rActiveObject was wrong type"), std::string::npos) << rCall;
    }
    // The push functions push even when they fail.
    for (const char* rCall : { "MR_PushEntity(0)", "MR_PushItem(0)" }) {
        ktest::StderrCapture tErr;
        ASSERT_TRUE(Run(rCall));
        // One entry is on the stack even after a failure, so a script can pair each push with a
        // pop without asking whether it worked.
        EXPECT_EQ(mLibrary->GetActiveStackSize(), 1) << rCall;
        mLibrary->PopActiveEntity();
    }
}

TEST_F(RoomTest, ItemsStackByNameAndAFullStoreDeletesWhatItRefuses)
{
    MirefellRoom tRoom;
    tRoom.SetName("Store");
    tRoom.RegisterItem(Named("Herb"));
    InventoryItem* rSecondHerb = Named("Herb");
    tRoom.RegisterItem(rSecondHerb);
    tRoom.RegisterItem(Named("Sword", InventoryItem::cxTypeWeapon));
    // Three items make two stacks, since both herbs share one.
    ASSERT_EQ(tRoom.GetCompressedInventorySize(), 2);
    EXPECT_EQ(tRoom.GetItemPack(0)->mCount, 2);
    EXPECT_EQ(tRoom.GetItemPack(0)->mFadeCounter, 15);
    // With two stacks the last index is 1, and an index past the end gives null.
    EXPECT_EQ(tRoom.GetItemPack(2), nullptr);
    EXPECT_TRUE(tRoom.IsOneItemPresent());
    EXPECT_TRUE(tRoom.IsOneWeaponPresent());

    EXPECT_TRUE(tRoom.LiberateItem(rSecondHerb));
    // The room has let go of the herb, so it has to be freed here.
    delete rSecondHerb;
    EXPECT_EQ(tRoom.GetItemPack(0)->mCount, 1);
    EXPECT_FALSE(tRoom.LiberateItem(nullptr));

    // One herb and the sword remain, so the loop starts at 2 and adds cxCapacity - 2 coins, which
    // fills the store exactly.
    for (int i = tRoom.GetItemsTotal(); i < InventorySubClass::cxCapacity; i++) tRoom.RegisterItem(Named("Coin"));
    ktest::StderrCapture tErr;
    tRoom.RegisterItem(Named("Extra"));
    EXPECT_NE(tErr.Stop().find("room Store is full, item Extra is deleted"), std::string::npos);
    EXPECT_EQ(tRoom.GetItemsTotal(), InventorySubClass::cxCapacity);
    // Looked up by name, because the refused item is already deleted and a pointer to it would
    // dangle.
    EXPECT_EQ(tRoom.GetItem("Extra"), nullptr);
}

TEST_F(RoomTest, InTheFirstPersonViewAVanishingStackLeavesAFadingPicture)
{
    VisualLevel* tView = new VisualLevel();
    mMaps->ReceiveLevel(tView);
    MirefellRoom tRoom;
    InventoryItem* rHerb = Named("Herb");
    tRoom.RegisterItem(rHerb);
    tRoom.RegisterItem(Named("Bread"));
    // Stacks made under the view start unseen and keep their slot and fade.
    ASSERT_EQ(tRoom.GetCompressedInventorySize(), 2);
    EXPECT_EQ(tRoom.GetItemPack(0)->mFadeCounter, 0);
    // The two stacks get different slots and fades so that the survivor can be told apart once the
    // indices shift.
    tRoom.GetItemPack(0)->mFadeCounter = 6;
    tRoom.GetItemPack(0)->mDisplaySlot = 2;
    tRoom.GetItemPack(1)->mFadeCounter = 4;
    tRoom.GetItemPack(1)->mDisplaySlot = 1;

    EXPECT_TRUE(tRoom.LiberateItem(rHerb));
    delete rHerb;
    ASSERT_EQ(tRoom.GetCompressedInventorySize(), 1);
    // The only herb is gone and its stack with it, so Bread moves from index 1 to 0 and brings its
    // own slot 1 and fade 4 along.
    EXPECT_EQ(tRoom.GetItemPack(0)->mDisplaySlot, 1);
    EXPECT_EQ(tRoom.GetItemPack(0)->mFadeCounter, 4);
    ASSERT_EQ(tView->GetExtraRenderList()->GetListSize(), 1);
    const ExtraEntityRenderPack* rFade = static_cast<ExtraEntityRenderPack*>(tView->GetExtraRenderList()->GetHead());
    EXPECT_EQ(rFade->mDisplaySlot, 2);
    // The picture takes over slot 2 from the vanished stack but starts its own timer at 15, not at
    // the stack's fade of 6.
    EXPECT_EQ(rFade->mFadeTimer, 15);
    EXPECT_EQ(rFade->mEntityID, 0);
    mMaps->ReceiveLevel(nullptr);
}

TEST_F(RoomTest, PulsesClearMarkedItemsAndOpenedContainers)
{
    MirefellLevel* rLevel = Build(Add("Hall"));
    MirefellRoom* rHall = rLevel->GetRoom("Hall");
    rHall->RegisterItem(Named("Potion"));
    rHall->RegisterItem(Named("Bread"));
    // This only marks the potion; it leaves the room in the Update below, which brings the items
    // from 2 to 1 and keeps the unopened chest.
    rHall->GetItem(0)->FlagConsumed();
    WorldContainer* tChest = WorldContainer::SpawnContainerIn("Hall", Named("Ring"));
    ASSERT_EQ(tChest->GetOwner(), rHall);
    rLevel->Update();
    EXPECT_EQ(rHall->GetItemsTotal(), 1);
    EXPECT_EQ(rHall->GetCompressedInventorySize(), 1);
    EXPECT_EQ(rHall->GetContainersTotal(), 1);

    // Opened by script without a player here: silent, the contents go to the floor.
    ASSERT_TRUE(Run("ML_PushRoom('Hall')\nMR_OpenContainer(0, 'Goblin', false)\ngLeft = MR_GetContainersTotal()\n"
                    "gItems = MR_GetItemsTotal()\nDL_PopActiveEntity()\n"));
    EXPECT_EQ(GlobalText("gLeft"), "0");
    // Bread, which survived the pulse, and the ring from the chest.
    EXPECT_EQ(GlobalText("gItems"), "2");
    EXPECT_EQ(Console(), std::vector<std::string>{});

    // With the player here the sentence and a blank go to the console.
    NewActor("Hero", rHall, true, 1);
    WorldContainer::SpawnContainerIn("Hall", Named("Gem"));
    rHall->OpenContainer(0, "Goblin", false);
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Goblin opens the Black Box, revealing a Gem.", " " }));
    // No container has index 4; nothing is checked afterwards, so the call only has to return
    // without harm.
    rHall->OpenContainer(4, "Goblin", false);
}

TEST_F(RoomTest, QueriesAndScriptCountsSeeTheActorsPresent)
{
    MirefellLevel* rLevel = Build(Add("Hall", "E=Yard") + Add("Yard", "W=Hall"));
    MirefellRoom* rHall = rLevel->GetRoom("Hall");
    MirefellRoom* rYard = rLevel->GetRoom("Yard");
    Actor* rWolf = NewActor("Wolf", rHall, false, 2);
    rWolf->SetRenderFlag(7);
    // The wolf is on team 2: hostile to team 1, but not to its own team or to team 0.
    EXPECT_TRUE(rHall->HasHostileEntity(1));
    EXPECT_FALSE(rHall->HasHostileEntity(2));
    EXPECT_FALSE(rHall->HasHostileEntity(0));
    rWolf->SetTurnsToRecover(1);
    // The same question as above now fails, because an actor that still has turns to recover does
    // not count as hostile.
    EXPECT_FALSE(rHall->HasHostileEntity(1));
    // The tag is matched against the render flag set above.
    EXPECT_TRUE(rHall->IsActorWithTagPresent(7));
    EXPECT_FALSE(rYard->IsPlayerAdjacent());
    NewActor("Hero", rHall, true, 1);
    EXPECT_TRUE(rYard->IsPlayerAdjacent());
    // The second push finds no actor at index 5 but still needs its pop, so three pushes, counting
    // the room, are matched by three pops.
    ASSERT_TRUE(Run("ML_PushRoom('Hall')\ngCount = MR_GetEntitiesTotal()\ngHere = MR_IsPlayerPresent()\n"
                    "MR_PushEntity(1)\ngID = RE_GetID()\nDL_PopActiveEntity()\n"
                    "MR_PushEntity(5)\ngNone = RE_GetID()\nDL_PopActiveEntity()\nDL_PopActiveEntity()\n"));
    EXPECT_EQ(GlobalText("gCount"), "2");
    EXPECT_EQ(GlobalText("gHere"), "true");
    EXPECT_EQ(GlobalNumber("gID"), rHall->GetEntity(1)->GetID());
    EXPECT_EQ(GlobalNumber("gNone"), 0);
}

TEST_F(RoomTest, MovingActorsWriteTheirExitAndEntryLines)
{
    MirefellLevel* rLevel = Build(Add("Hall", "N=Yard") + Add("Yard", "S=Hall"));
    MirefellRoom* rHall = rLevel->GetRoom("Hall");
    MirefellRoom* rYard = rLevel->GetRoom("Yard");
    Actor* rHero = NewActor("Hero", rHall, true, 1);
    Actor* rWolf = NewActor("Wolf", rHall, false, 2);
    NewActor("Crow", rYard, false, 0);

    // The wolf goes north while the player watches it leave.
    rHall->UnregisterActor(rWolf);
    rWolf->SetRoom(rYard);
    rYard->RegisterActor(rWolf);
    rWolf->SetLastInstruction(1);
    rYard->RespondToActorEntry(rWolf, rHall);
    rHall->RespondToActorExit(rWolf);
    // Only Hall, where the player stands, writes a line; the entry into Yard goes unseen.
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Wolf goes north." }));

    // The player follows, fleeing: the entry line and who is there.
    rHall->UnregisterActor(rHero);
    rHero->SetRoom(rYard);
    rYard->RegisterActor(rHero);
    rHero->SetLastInstruction(1);
    rHero->SetLastMoveFlee(true);
    rYard->RespondToActorEntry(rHero, rHall);
    rHall->RespondToActorExit(rHero);
    // The console keeps its earlier line. The flee flag adds the running away, and the list of
    // those present leaves out the player.
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Wolf goes north.", "You run away! Entered Yard.",
                                                    ">You can see Crow and Wolf here." }));
    // Lines the player does not see stay unwritten.
    rYard->UnregisterActor(rWolf);
    rWolf->SetRoom(rHall);
    rHall->RegisterActor(rWolf);
    rWolf->SetLastInstruction(3);
    // The wolf enters Hall while the player is in Yard, so the count stays at 3. Yard's exit
    // response is not called here.
    rHall->RespondToActorEntry(rWolf, rYard);
    EXPECT_EQ(Console().size(), 3u);
}

} // namespace
