// Containers: the opening sentence, traps that succeed, fail or vanish, scripts that
// ask the room for its containers while one is being opened, the name generator,
// the open sound, the fade and the Container_ script functions.
#include "roomgraph/containers/WorldContainer.h"

#include "core/base/Global.h"
#include "roomgraph/actors/ActorFixture.h"
#include "roomgraph/items/InventorySubClass.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Puts containers into a two-room world, has them opened, and reads back the items in the room,
// the actor's inventory, the console and the Lua globals the scripts leave. Most openings happen
// on a wolf's turn: Chest builds the box, Opener gives the wolf a script that opens the Hall's
// first container, and UpdateTurns sets it off, so both must be in place before that call. Trap
// results and pending names pass between scripts and containers through class-wide values.
class ContainerTest : public ktest::ActorTest
{
protected:
    void SetUp() override
    {
        ktest::ActorTest::SetUp();
        Build("Hall;Yard");
        mEntities->SetTurnControlScript(Script("Turn.lua", "").c_str());
    }
    // A chest in the hall holding the named items.
    WorldContainer* Chest(const std::vector<const char*>& pItems)
    {
        WorldContainer* rChest = WorldContainer::SpawnContainerIn("Hall", nullptr);
        rChest->SetName("Chest");
        // The size has to come first: an item put into a slot outside the array is deleted.
        rChest->SetContentsSize(static_cast<int>(pItems.size()));
        for (size_t i = 0; i < pItems.size(); i++) rChest->SetContents(static_cast<int>(i), Item(pItems[i]));
        return rChest;
    }
    std::vector<std::string> RoomItems(const char* pRoom) const
    {
        std::vector<std::string> tNames;
        // Names keep the room's own order, so comparisons also check the order in which items were
        // dropped.
        for (int i = 0; i < Room(pRoom)->GetItemsTotal(); i++) tNames.push_back(Room(pRoom)->GetItem(i)->GetName());
        return tNames;
    }
    // The wolf opens the hall's first container on its turn.
    Actor* Opener()
    {
        Actor* tWolf = NewActor("Wolf", "Hall");
        // The room is active only for the opening. It is popped before Actor_FlagTurnComplete, so
        // that the wolf is the active entity again when its turn is ended. The false says that the
        // opener is not the player.
        tWolf->SetAIScript(Script("Open.lua", "ML_PushRoom('Hall') MR_OpenContainer(0, 'Wolf', false) DL_PopActiveEntity()\n"
                                              "Actor_FlagTurnComplete()\n")
                               .c_str());
        return tWolf;
    }
};

TEST_F(ContainerTest, TheOpeningSentenceListsTheContentsWithinItsRoom)
{
    struct Case
    {
        std::vector<const char*> mItems;
        bool mPlayer;
        std::string mText;
    };
    // For the player the sentence says "You" and ignores the name passed in. The last of several
    // items gets "and" after a comma, even when there are only two.
    const Case cxCases[] = {
        { {}, true, "You open the Chest, revealing nothing at all!" },
        { { "Ring" }, false, "Wolf opens the Chest, revealing a Ring." },
        { { "Ring", "Key" }, true, "You open the Chest, revealing a Ring, and a Key." },
        { { "Ring", "Key", "Map" }, false, "Wolf opens the Chest, revealing a Ring, a Key, and a Map." },
    };
    for (const Case& rCase : cxCases) {
        WorldContainer tChest;
        tChest.SetName("Chest");
        tChest.SetContentsSize(static_cast<int>(rCase.mItems.size()));
        for (size_t i = 0; i < rCase.mItems.size(); i++) tChest.SetContents(static_cast<int>(i), Item(rCase.mItems[i]));
        char* tText = tChest.AssembleOpenString("Wolf", rCase.mPlayer);
        EXPECT_EQ(std::string(tText), rCase.mText);
        // The text comes from the C heap and belongs to the caller, who releases it with free, not
        // delete. That holds for the error text below as well.
        free(tText);
    }
    WorldContainer tChest;
    char* tNone = tChest.AssembleOpenString(nullptr, true);
    EXPECT_STREQ(tNone, "An error occurred assembling this string.");
    free(tNone);

    // Long names: each piece keeps to 127 characters, the sentence to 255.
    const std::string tLong(200, 'g');
    tChest.SetContentsSize(3);
    for (int i = 0; i < 3; i++) tChest.SetContents(i, Item(tLong.c_str()));
    tChest.SetName(tLong.c_str());
    char* tCut = tChest.AssembleOpenString(tLong.c_str(), false);
    // Three items, the box and the opener with 200 letters each would run far past the limit, so
    // the sentence is cut at 255.
    EXPECT_EQ(strlen(tCut), 255u);
    free(tCut);
    tChest.SetName("Box");
    tChest.SetContentsSize(2);
    tChest.SetContents(0, Item(tLong.c_str()));
    tChest.SetContents(1, Item("Pin"));
    char* tPiece = tChest.AssembleOpenString("You", true);
    // The first piece would be "a ", 200 letters and ", ", 204 characters in all. Cut to 127 it
    // keeps "a " and 125 letters and loses its comma and space, so "and a Pin." follows without a
    // gap.
    EXPECT_EQ(std::string(tPiece), "You open the Box, revealing a " + tLong.substr(0, 125) + "and a Pin.");
    free(tPiece);

    // A slot outside the array takes the item only to delete it.
    tChest.SetContentsSize(1);
    tChest.SetContents(1, Item("Lost"));
    tChest.SetContents(-1, Item("Lost"));
    // Resizing did not keep the long-named item, and the two stray writes did not reach slot 0.
    EXPECT_EQ(tChest.GetContents(0), nullptr);
}

TEST_F(ContainerTest, OpeningEmptiesIntoTheRoomAndRunsTheExtraScript)
{
    Opener();
    // The player stands in the same room, so the wolf's opening is told on the console.
    NewActor("Hero", "Hall", 1, true);
    WorldContainer* rChest = Chest({ "Ring", "Key" });
    rChest->SetExtraTrap(Script("Extra.lua", "gExtra = Actor_GetProperty('Name')\n").c_str());
    InventoryItem* tDart = Item("Dart");
    rChest->SetTrap(tDart);
    mEntities->UpdateTurns();
    // The trap is dealt with before the contents, so the Dart lies ahead of the Ring and the Key.
    EXPECT_EQ(RoomItems("Hall"), (std::vector<std::string>{ "Dart", "Ring", "Key" })) << "a trap without a script lands in the room";
    EXPECT_EQ(GlobalText("gExtra"), "Wolf") << "the extra script runs with the acting actor";
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Wolf opens the Chest, revealing a Ring, and a Key.", " " }));
    EXPECT_EQ(Room("Hall")->GetContainersTotal(), 0);

    // Without an owner nothing leaves the box; "None" runs no script.
    WorldContainer tLoose;
    tLoose.SetContentsSize(1);
    tLoose.SetContents(0, Item("Gem"));
    // The word that stands for no script is taken in lower case too.
    tLoose.SetExtraTrap("none");
    tLoose.Open();
    // Opening marks the box for removal even though its item had no room to go to and is still
    // inside.
    EXPECT_TRUE(tLoose.IsSelfDestructing());
    EXPECT_EQ(tLoose.GetContentsCount(), 1);
}

TEST_F(ContainerTest, TrapsSucceedFailOrVanish)
{
    struct Case
    {
        const char* mName;
        const char* mTrapScript; // null: the trap item has no script
        bool mAutoDespawn;
        std::vector<std::string> mRoomAfter;
        int mSnaresCarried;
        int mSnaresUsed;
    };
    // A trap script that reports nothing counts as a success: the wolf's own Snare is used and the
    // trap's Snare joins its inventory, so 1 - 1 + 1 = 1 is carried. If the trap also vanishes, 0
    // are left. A failed trap falls into the room ahead of the Gold unless it despawns, by script
    // or by its own flag, and the wolf's Snare stays unused. Without a trap script the item simply
    // lands in the room.
    const Case cxCases[] = {
        { "succeeds", "", false, { "Gold" }, 1, 1 },
        { "fails", "Container_InformTrapFailed()", false, { "Snare", "Gold" }, 1, 0 },
        { "succeeds and vanishes", "Container_InformTrapDespawn()", false, { "Gold" }, 0, 1 },
        { "fails and vanishes", "Container_InformTrapFailed() Container_InformTrapDespawn()", false, { "Gold" }, 1, 0 },
        { "despawns by itself", "Container_InformTrapFailed()", true, { "Gold" }, 1, 0 },
        { "no trap script", nullptr, false, { "Snare", "Gold" }, 1, 0 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // The Lua state outlives each case, so the counter starts again from 0.
        ASSERT_TRUE(Run("gUsed = 0"));
        Actor* tWolf = Opener();
        InventoryItem* tOwn = Item("Snare");
        // Only the wolf's own Snare has a use script, so gUsed shows that this one was used and
        // not the trap.
        tOwn->SetUsePath(Script("UseSnare.lua", "gUsed = gUsed + 1 InventoryItem_Consume()\n").c_str());
        tWolf->RegisterItem(tOwn);
        WorldContainer* rChest = Chest({ "Gold" });
        InventoryItem* tTrap = Item("Snare");
        if (rCase.mTrapScript) tTrap->SetTrapPath(Script("Trap.lua", std::string("gTrapped = Actor_GetProperty('Name')\n") + rCase.mTrapScript).c_str());
        tTrap->SetAutoDespawn(rCase.mAutoDespawn);
        rChest->SetTrap(tTrap);
        mEntities->UpdateTurns();
        EXPECT_EQ(RoomItems("Hall"), rCase.mRoomAfter);
        EXPECT_EQ(tWolf->GetItemCount("Snare"), rCase.mSnaresCarried);
        EXPECT_EQ(GlobalNumber("gUsed"), rCase.mSnaresUsed);
        // Without a trap script the global still holds the name from an earlier case, so it proves
        // nothing there.
        if (rCase.mTrapScript) EXPECT_EQ(GlobalText("gTrapped"), "Wolf");
        // This clears the actors, but items lying in the Hall stay. The loop after it takes them
        // out from index 0 until none are left, or they would show up in the next case's list.
        mEntities->ClearAll();
        while (Room("Hall")->GetItemsTotal() > 0) Room("Hall")->GetLocalInventory()->RemoveItemL(0);
    }
}

TEST_F(ContainerTest, AScriptAskingForContainersMeanwhileDoesNotDeleteTheOneBeingOpened)
{
    WorldContainer* rChest = Chest({ "Ring" });
    Chest({ "Key" });
    // While the first chest is being opened, this counts the room's containers and tries to open
    // index 0, that same chest, once more. The nested call must neither drop the Ring twice nor
    // reach the second chest, so one container and one Ring remain.
    const std::string tAsk = "ML_PushRoom('Hall') gCount = MR_GetContainersTotal() "
                             "MR_OpenContainer(0, 'Ghost', false) DL_PopActiveEntity()\n";
    InventoryItem* tTrap = Item("Bell");
    tTrap->SetTrapPath(Script("Ask.lua", tAsk).c_str());
    rChest->SetTrap(tTrap);
    rChest->SetExtraTrap(Script("AskAgain.lua", tAsk).c_str());
    Opener();
    NewActor("Hero", "Yard", 1, true);
    mEntities->UpdateTurns();
    EXPECT_EQ(GlobalNumber("gCount"), 2.0) << "the opened one is still listed while its scripts run";
    EXPECT_EQ(Room("Hall")->GetContainersTotal(), 1);
    EXPECT_EQ(RoomItems("Hall"), (std::vector<std::string>{ "Ring" }));
    // The trap script reported nothing, so the trap succeeded and the Bell went to the opener.
    EXPECT_EQ(static_cast<Actor*>(mEntities->GetEntityList()->GetElementByName("Wolf"))->GetItemCount("Bell"), 1);

    // The room drops a container flagged by hand on its next count.
    static_cast<WorldContainer*>(Room("Hall")->GetContainerList()->GetHead())->SetDestruct(true);
    EXPECT_EQ(Room("Hall")->GetContainersTotal(), 0);
}

TEST_F(ContainerTest, TheNameGeneratorHandsOverBothTextsOrNone)
{
    const std::string tNameOnly = Script("NameOnly.lua", "Container_SetNextName('Oak Chest')\n");
    const std::string tDescOnly = Script("DescOnly.lua", "Container_SetNextDescription('Carved oak.')\n");
    WorldContainer::SetNameGeneratorPath(tNameOnly.c_str());
    WorldContainer* rFirst = WorldContainer::SpawnContainerIn("Hall", Item("A"));
    // The generator supplied only a name, so both default texts are used; the name is not applied
    // on its own.
    EXPECT_STREQ(rFirst->GetName(), "Black Box");
    EXPECT_STREQ(rFirst->GetDescription(), "Undescribed Container");
    ASSERT_TRUE(Run("Container_SetNameGeneratorPath('" + tDescOnly + "')"));
    // The name from the first spawn is still pending. This script adds the missing description, so
    // the pair is complete: both are applied and then cleared to null.
    WorldContainer* rSecond = WorldContainer::SpawnContainerIn("Hall", Item("B"));
    EXPECT_STREQ(rSecond->GetName(), "Oak Chest");
    EXPECT_STREQ(rSecond->GetDescription(), "Carved oak.");
    EXPECT_EQ(WorldContainer::xNextContainerName, nullptr);
    EXPECT_EQ(WorldContainer::xNextContainerDescription, nullptr);
    EXPECT_EQ(rSecond->GetOwner(), Room("Hall"));

    WorldContainer* tNowhere = WorldContainer::SpawnContainerIn("Attic", Item("C"));
    EXPECT_TRUE(tNowhere->IsSelfDestructing());
    EXPECT_EQ(tNowhere->GetOwner(), nullptr);
    // With an unknown room the container is still created, but no room owns it, so the caller has
    // to delete it.
    delete tNowhere;
}

TEST_F(ContainerTest, TheSoundWaitsThirtyTicksAndTheFadeHoldsWithinATick)
{
    ktest::ValueGuard<uint32_t> tTicks(Global::Shared()->gLogicTicks, 100);
    WorldContainer::PlayOpenSound();
    // The timer holds the first tick on which the sound may start again: 100 + 30 = 130.
    EXPECT_EQ(WorldContainer::xOpenSoundTimer, 130);
    Global::Shared()->gLogicTicks = 129;
    WorldContainer::PlayOpenSound();
    EXPECT_EQ(WorldContainer::xOpenSoundTimer, 130) << "silent within 30 ticks";
    // The limit itself is open: on tick 130 the sound starts and the timer moves to 130 + 30 =
    // 160.
    Global::Shared()->gLogicTicks = 130;
    WorldContainer::PlayOpenSound();
    EXPECT_EQ(WorldContainer::xOpenSoundTimer, 160);

    WorldContainer tChest;
    tChest.IncrementVisible();
    // Seen on this same tick, so the step down is ignored and the timer stays at 1.
    tChest.DecrementVisible();
    EXPECT_EQ(tChest.GetVisibilityTimer(), 1);
    Global::Shared()->gLogicTicks = 131;
    tChest.DecrementVisible();
    // The first step on tick 131 reaches 0 and this one must not go below it.
    tChest.DecrementVisible();
    EXPECT_EQ(tChest.GetVisibilityTimer(), 0);
    for (int i = 0; i < 20; i++) tChest.IncrementVisible();
    EXPECT_EQ(tChest.GetVisibilityTimer(), 15);
}

TEST_F(ContainerTest, ScriptFunctionsAndTheirErrors)
{
    NewActor("Hero", "Hall", 1, true);
    WorldContainer* rChest = Chest({ "Ring" });
    // The Container_ property functions work on the active entity, so the chest has to be pushed
    // first.
    mLibrary->PushActiveEntity(rChest);
    // Property names match without regard to case. The script path is only stored here, so no
    // Boom.lua is needed to read it back.
    ASSERT_TRUE(Run("gName = Container_GetProperty('name')\n"
                    "Container_SetProperty('Extra Trap Script', 'Boom.lua')\n"
                    "gExtra = Container_GetProperty('Extra Trap Script')\n"));
    EXPECT_EQ(GlobalText("gName"), "Chest");
    EXPECT_EQ(GlobalText("gExtra"), "Boom.lua");
    {
        ktest::StderrCapture tErr;
        // The number of arguments is part of the match. A known name with one argument too many or
        // too few gets the same message as an unknown one.
        ASSERT_TRUE(Run("gBad = Container_GetProperty('Name', 1)\nContainer_SetProperty('Shake')\n"
                        "Container_SetProperty('Extra Trap Script')\n"));
        const std::string tText = tErr.Stop();
        EXPECT_NE(tText.find("Container_GetProperty: Failed, Name does not match any property."), std::string::npos) << tText;
        EXPECT_NE(tText.find("Container_SetProperty: Failed, Shake does not match any property."), std::string::npos);
        EXPECT_NE(tText.find("Container_SetProperty: Failed, Extra Trap Script does not match any property."),
                  std::string::npos);
    }
    EXPECT_EQ(GlobalText("gBad"), "nil");
    // The extra script is set to 'None' first, since opening would otherwise run the Boom.lua
    // stored above.
    ASSERT_TRUE(Run("Container_SetProperty('Extra Trap Script', 'None') Container_SetProperty('Open')"));
    // Taking the chest off the stack also prepares the next part, where the property functions
    // must find no container.
    mLibrary->PopActiveEntity();
    EXPECT_EQ(Console(), (std::vector<std::string>{ "You open the Chest, revealing a Ring." }));
    EXPECT_EQ(RoomItems("Hall"), (std::vector<std::string>{ "Ring" }));

    ktest::StderrCapture tErr;
    ASSERT_TRUE(Run("Container_GetProperty('Name') Container_SetProperty('Open') Container_SetNextName()\n"
                    "Container_SetNextDescription() Container_SetNameGeneratorPath()\n"
                    "Container_InformTrapDespawn() Container_InformTrapFailed()\n"));
    const std::string tText = tErr.Stop();
    for (const char* rMessage : { "Container_GetProperty: Failed, rActiveObject was wrong type",
                                  "Container_SetProperty: Failed, rActiveObject was wrong type",
                                  "Container_SetNextName: Failed, invalid argument list.",
                                  "Container_SetNextDescription: Failed, invalid argument list.",
                                  "Container_SetNameGeneratorPath: Failed, invalid argument list." })
        EXPECT_NE(tText.find(rMessage), std::string::npos) << rMessage;
    // The two Inform functions need no active container, as they only write class-wide flags. An
    // opening starts them afresh: in the trap cases a success follows directly on a failure.
    EXPECT_TRUE(WorldContainer::xTrapDespawn);
    EXPECT_FALSE(WorldContainer::xTrapSucceeded);
}

} // namespace
