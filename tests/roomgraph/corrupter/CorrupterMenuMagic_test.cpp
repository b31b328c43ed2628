// Spells and the magic tab: the script protocol of checks and casts, the context
// entries with their labels and their guard against spells and targets that went
// away, the once-per-opening recheck, selection, quick-cast, the Cast button, and
// the Magic_ family including a clear from the running script.
#include "roomgraph/corrupter/MagicPack.h"

#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/corrupter/CorrupterFixture.h"
#include "support/StderrCapture.h"

#include <memory>

namespace {

using ktest::CorrupterTest;

// The room, item and container pointers stay null until BuildRoom runs, so only tests that call it
// may use them.
class CorrupterMagicTest : public CorrupterTest
{
protected:
    // The labels of a context menu's options.
    static std::vector<std::string> Labels(ContextMenu& pMenu)
    {
        std::vector<std::string> tLabels;
        // The list holds untyped data, so the cast is right only while each entry is a
        // ContextOption. The walk keeps list order, which makes an index in the result the same as
        // the slot that Option takes.
        for (BirchLinkedListEntry* rEntry = pMenu.GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tLabels.push_back(static_cast<ContextOption*>(rEntry->rData)->mText);
        }
        return tLabels;
    }
    static const ContextOption* Option(ContextMenu& pMenu, int pSlot)
    {
        return static_cast<ContextOption*>(pMenu.GetOptionList()->GetElementBySlot(pSlot));
    }
    // A room holding an item and a container, with the level's rooms finalised.
    void BuildRoom()
    {
        // Rooms are added to the active entity, so the level has to be on top while the script
        // runs. The pop right after keeps later script calls in the test from working on the
        // level.
        mLibrary->PushActiveEntity(mLevel);
        Lua("ML_AddRoom('" + RoomScript("Hall") + "') ML_FinalizeRooms()");
        mLibrary->PopActiveEntity();
        mRoom = mLevel->GetRoom("Hall");
        ASSERT_NE(mRoom, nullptr);
        // From RegisterItem on, the room holds the item and mItem is just a way to reach it. A
        // test that takes the item out with LiberateItem has to free it itself.
        mItem = new InventoryItem();
        mItem->SetName("Key");
        mRoom->RegisterItem(mItem);
        mContainer = new WorldContainer();
        mRoom->RegisterContainer(mContainer);
    }

    MirefellRoom* mRoom = nullptr;
    InventoryItem* mItem = nullptr;
    WorldContainer* mContainer = nullptr;
};

TEST_F(CorrupterMagicTest, TargetFlagsChooseTheChecksAndTheirArguments)
{
    BuildRoom();
    Actor* rGuard = AddActor("Guard");
    // The flags are bits. 6 is 2 + 4 and lacks bit 1, the one for actors, so the guard gets no
    // entry while the item and the container each do.
    AddSpell("Rust", 0, 6, false);
    Lua("gAllow = true");
    ContextMenu tMenu;
    mMenu->PopulateContextAroundActor(rGuard, &tMenu);
    EXPECT_TRUE(Labels(tMenu).empty());
    // An unset global reads as "nil", which shows that the flag is tested before any script is
    // run.
    EXPECT_EQ(GlobalText("gLog"), "nil");
    mMenu->PopulateContextAroundItem(mItem, &tMenu);
    // The first number tells the script what is asked, with 1 for a context check. The second is
    // the kind of target: 0 for an actor, 1 for an item, 2 for a container.
    EXPECT_EQ(GlobalText("gLog"), "1,1;");
    mMenu->PopulateContextAroundContainer(mContainer, &tMenu);
    EXPECT_EQ(GlobalText("gLog"), "1,1;1,2;");
    // Populating adds to the menu without emptying it, so the item's and the container's entry
    // stand side by side under the same name.
    EXPECT_EQ(Labels(tMenu), (std::vector<std::string>{ "Rust", "Rust" }));
    // The target is set for the length of a check only. If it stayed set, a later script could act
    // on an object that no check had been made for.
    EXPECT_EQ(MagicPack::xrTargetObject, nullptr);
}

TEST_F(CorrupterMagicTest, LabelsCarryTheCostAndAreCutToTheirRoom)
{
    Actor* rGuard = AddActor("Guard");
    const std::string tLong(100, 'n');
    AddSpell("Free", 0, 1, false);
    AddSpell("Bolt", 5, 1, false);
    AddSpell("Debt", -3, 1, false);
    AddSpell(tLong, 12, 1, false);
    Lua("gAllow = true");
    ContextMenu tMenu;
    mMenu->PopulateContextAroundActor(rGuard, &tMenu);
    const std::vector<std::string> tLabels = Labels(tMenu);
    ASSERT_EQ(tLabels.size(), 4u);
    // Only a cost above zero is written behind the name, so 0 and -3 both give the bare name.
    EXPECT_EQ(tLabels[0], "Free");
    EXPECT_EQ(tLabels[1], "Bolt (5)");
    EXPECT_EQ(tLabels[2], "Debt");
    // The name alone is longer than the 71 characters a label can have, so the cost of 12 is lost
    // with the cut-off end.
    EXPECT_EQ(tLabels[3], std::string(71, 'n'));
}

TEST_F(CorrupterMagicTest, WithoutAVerdictTheSpellIsNeitherOfferedNorCastable)
{
    Actor* rGuard = AddActor("Guard");
    // gAllow is left unset here, so the script runs and is logged but never gives its consent.
    // Silence counts as a refusal.
    AddSpell("Bolt", 0, 1, true);
    ContextMenu tMenu;
    mMenu->PopulateContextAroundActor(rGuard, &tMenu);
    EXPECT_TRUE(Labels(tMenu).empty());
    EXPECT_EQ(GlobalText("gLog"), "1,0;");

    mMenu->SetVisibility(true);
    mMenu->SetToMagicMode();
    EXPECT_FALSE(MagicPack::GetSpellBySlot(0)->CanCastNow());
    // A spell that cannot be cast can still be selected. Its Cast button stays at -100, left of
    // the canvas, where no click reaches it.
    Click(20, 80);
    EXPECT_EQ(mMenu->GetSpellSelection(), 0);
    EXPECT_FLOAT_EQ(mMenu->GetCastButton().mLft, -100.0f);
}

TEST_F(CorrupterMagicTest, ASpellWithoutScriptOrFlagRunsNothing)
{
    Actor* rGuard = AddActor("Guard");
    // Magic_CreateSpell leaves the new spell active for the Magic_SetProperty calls, and the pop
    // ends that. Both ways of casting are switched on, so the missing script is the only thing
    // that can stop the checks.
    Lua("Magic_CreateSpell('Bare') Magic_SetProperty('Context Target Flags', 1) "
        "Magic_SetProperty('Cast From Menu', true) DL_PopActiveEntity()");
    MagicPack* rBare = MagicPack::GetSpellBySlot(0);
    EXPECT_FALSE(rBare->AppearsOnContextActor(rGuard));
    rBare->RecheckMenuCast();
    EXPECT_FALSE(rBare->CanCastNow());
    AddSpell("Bolt", 0, 2, false);
    Lua("gAllow = true");
    // Flags of 2 lack the actor bit, so the consent in gAllow is never asked for. A null actor is
    // turned down the same way.
    EXPECT_FALSE(MagicPack::GetSpellBySlot(1)->AppearsOnContextActor(rGuard));
    EXPECT_FALSE(MagicPack::GetSpellBySlot(1)->AppearsOnContextActor(nullptr));
    EXPECT_EQ(GlobalText("gLog"), "nil");
}

TEST_F(CorrupterMagicTest, TheMenuChecksOncePerOpening)
{
    AddSpell("Bolt", 0, 0, true);
    // Ward is not castable from the menu and must leave no trace in the log. One "2;" per opening
    // therefore belongs to Bolt alone.
    AddSpell("Ward", 0, 0, false);
    Open(CorrupterMenu::cxModeMagic);
    EXPECT_EQ(GlobalText("gLog"), "2;");
    // Changing tabs within one opening keeps the verdicts. Only hiding and showing the menu asks
    // the scripts again.
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeStatus));
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeMagic));
    EXPECT_EQ(GlobalText("gLog"), "2;");
    mMenu->SetVisibility(false);
    Open(CorrupterMenu::cxModeMagic);
    EXPECT_EQ(GlobalText("gLog"), "2;2;");
}

TEST_F(CorrupterMagicTest, SelectingFillsTheDetailAndPlacesTheCastButton)
{
    AddPlayer();
    Lua("gAllow = true");
    AddSpell("Bolt", 3, 0, true, "A bolt of shadow.");
    AddSpell("Ward", 0, 0, true);
    Open(CorrupterMenu::cxModeMagic);
    Click(30, 80);
    EXPECT_EQ(mMenu->GetSpellSelection(), 0);
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    EXPECT_STREQ(mMenu->GetDescriptionLine(0), "A bolt of shadow.");
    // One description line: 56 + 50 + 20 + 10.
    EXPECT_FLOAT_EQ(mMenu->GetCastButton().mTop, 136.0f);
    EXPECT_FLOAT_EQ(mMenu->GetCastButton().mLft, 284.0f);
    EXPECT_FLOAT_EQ(mMenu->GetCastButton().GetWidth(), 56.0f);

    // Below the last spell: the selection moves but description and button stay.
    Click(30, 200);
    // The row comes from the mouse height alone, with rows 20 high from 76 on: (200 - 76) / 20
    // gives 6, although the list ends at slot 1.
    EXPECT_EQ(mMenu->GetSpellSelection(), 6);
    EXPECT_STREQ(mMenu->GetDescriptionLine(0), "A bolt of shadow.");
    EXPECT_FALSE(Played("Menu|ChangeHighlight"));
    // The button still stands where Bolt put it, but slot 6 holds no spell, so the click neither
    // casts nor closes the menu. The log keeps just the two checks made on opening.
    ClickIn(mMenu->GetCastButton());
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_EQ(GlobalText("gLog"), "2;2;");

    Click(30, 80);
    ClickIn(mMenu->GetCastButton());
    EXPECT_FALSE(mMenu->IsVisible());
    // The 3 is the cast itself, which comes after the two menu checks and closes the menu.
    EXPECT_EQ(GlobalText("gLog"), "2;2;3;");
    EXPECT_TRUE(Played("Menu|Select"));
}

TEST_F(CorrupterMagicTest, RightClickQuickCastsOnlyWhatCanBeCastNow)
{
    AddPlayer();
    AddSpell("Bolt", 0, 0, true);
    Open(CorrupterMenu::cxModeMagic);
    RightClick(30, 80);
    EXPECT_EQ(mMenu->GetSpellSelection(), 0);
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_EQ(GlobalText("gLog"), "2;");
    EXPECT_FALSE(Played("Menu|Select"));

    mMenu->SetVisibility(false);
    // The verdict is taken when the menu opens, so the new gAllow has no effect until the menu is
    // closed and opened again.
    Lua("gAllow = true");
    Open(CorrupterMenu::cxModeMagic);
    RightClick(30, 80);
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(GlobalText("gLog"), "2;2;3;");
    EXPECT_TRUE(Played("Menu|Select"));
}

TEST_F(CorrupterMagicTest, AContextEntryCastsOnItsTargetOnlyWhileSpellAndTargetExist)
{
    Actor* rGuard = AddActor("Guard");
    // Asked with 1, the script consents through 'Can Target'. Asked with 3, it makes the target
    // the active entity, so that RO_GetID reads the target's ID, and pops it again to leave the
    // stack as it was.
    Script("Hex.lua", "local k = tonumber(LM_GetScriptArgument(0))\n"
                      "if k == 1 then Magic_SetProperty('Can Target') end\n"
                      "if k == 3 then Magic_PushTarget() gCasts = (gCasts or 0) + 1 gTarget = RO_GetID() "
                      "DL_PopActiveEntity() end\n");
    Lua("Magic_CreateSpell('Hex') Magic_SetProperty('Script', '" + mDir.File("Hex.lua") +
        "') Magic_SetProperty('Context Target Flags', 1) DL_PopActiveEntity()");
    ContextMenu tMenu;
    mMenu->PopulateContextAroundActor(rGuard, &tMenu);
    ASSERT_EQ(Labels(tMenu).size(), 1u);
    const ContextOption* rEntry = Option(tMenu, 0);
    // The argument belongs to the entry and not to the function called with it. That is why the
    // same entry can be run a second time below.
    EXPECT_TRUE(rEntry->mOwnsArgument);
    rEntry->rFunction(rEntry->rArgument);
    EXPECT_EQ(GlobalNumber("gCasts"), 1);
    EXPECT_EQ(GlobalNumber("gTarget"), rGuard->GetID());

    // The target is gone: nothing runs.
    mEntities->RemovePointer("Guard");
    // The entry has to look its target up again when it is run, since the actor may have gone
    // after the menu was filled.
    rEntry->rFunction(rEntry->rArgument);
    EXPECT_EQ(GlobalNumber("gCasts"), 1);

    // The spell was cleared: nothing runs either.
    Actor* rOther = AddActor("Other");
    ContextMenu tSecond;
    mMenu->PopulateContextAroundActor(rOther, &tSecond);
    ASSERT_EQ(Labels(tSecond).size(), 1u);
    // The target still exists this time, so the missing spell alone must stop the cast.
    Lua("Magic_ClearSpells()");
    Option(tSecond, 0)->rFunction(Option(tSecond, 0)->rArgument);
    EXPECT_EQ(GlobalNumber("gCasts"), 1);
}

TEST_F(CorrupterMagicTest, AContextEntryFindsItsItemAndContainerAgain)
{
    BuildRoom();
    Script("Probe.lua", "local k = tonumber(LM_GetScriptArgument(0))\n"
                        "if k == 1 then Magic_SetProperty('Can Target') end\n"
                        "if k == 3 then Magic_PushTarget() gTarget = RO_GetID() DL_PopActiveEntity() end\n");
    Lua("Magic_CreateSpell('Probe') Magic_SetProperty('Script', '" + mDir.File("Probe.lua") +
        "') Magic_SetProperty('Context Target Flags', 6) DL_PopActiveEntity()");
    ContextMenu tItemMenu;
    mMenu->PopulateContextAroundItem(mItem, &tItemMenu);
    Option(tItemMenu, 0)->rFunction(Option(tItemMenu, 0)->rArgument);
    EXPECT_EQ(GlobalNumber("gTarget"), mItem->GetID());
    ContextMenu tContainerMenu;
    mMenu->PopulateContextAroundContainer(mContainer, &tContainerMenu);
    Option(tContainerMenu, 0)->rFunction(Option(tContainerMenu, 0)->rArgument);
    EXPECT_EQ(GlobalNumber("gTarget"), mContainer->GetID());

    // An item that left the room is not reached.
    Lua("gTarget = 0");
    // The item lives on in tGone while the entry runs. The lookup must go through the room, as
    // merely finding the object still in memory would not tell that it has left.
    ASSERT_TRUE(mRoom->LiberateItem(mItem));
    std::unique_ptr<InventoryItem> tGone(mItem);
    Option(tItemMenu, 0)->rFunction(Option(tItemMenu, 0)->rArgument);
    EXPECT_EQ(GlobalNumber("gTarget"), 0);
}

TEST_F(CorrupterMagicTest, ClearingFromTheRunningScriptQueuesTheSpells)
{
    AddPlayer();
    // The cast empties the spell list while its own script is still running, then adds a new spell
    // and goes on to read a name. The cleared spells must stay valid until the script returns.
    Script("Purge.lua", "local k = tonumber(LM_GetScriptArgument(0))\n"
                        "if k == 2 then Magic_SetProperty('Can Target') end\n"
                        "if k == 3 then Magic_ClearSpells() Magic_CreateSpell('After') DL_PopActiveEntity() "
                        "gName = Magic_GetProperty('Name') end\n");
    Lua("Magic_CreateSpell('Purge') Magic_SetProperty('Script', '" + mDir.File("Purge.lua") +
        "') Magic_SetProperty('Cast From Menu', true) DL_PopActiveEntity()");
    AddSpell("Other", 0, 0, true);
    Open(CorrupterMenu::cxModeMagic);
    // The queue may already hold other objects, so only the growth counts: 2, for Purge and Other.
    // 'After' is made once the list is empty and stays in it.
    const int tQueuedBefore = mGarbage.Queued();
    RightClick(30, 80);
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(mGarbage.Queued(), tQueuedBefore + 2);
    ASSERT_EQ(MagicPack::xMagicList->GetListSize(), 1);
    EXPECT_STREQ(MagicPack::GetSpellBySlot(0)->GetName(), "After");
    // The spell ran to its end: the cast's own work afterwards touched nothing freed.
    EXPECT_EQ(MagicPack::xrTargetObject, nullptr);
    // No spell script is running any more, so the queued spells can now be freed.
    mGarbage.Flush();
}

TEST_F(CorrupterMagicTest, PropertiesAndTheirErrors)
{
    Lua("Magic_SetProperty('Can Target')");
    EXPECT_TRUE(MagicPack::xCanTargetThis);
    // Reset by hand, or the next check would pass on the value left by the first call.
    MagicPack::xCanTargetThis = false;
    Lua("DL_PushActiveEntity() Magic_SetProperty('can target') DL_PopActiveEntity()");
    EXPECT_TRUE(MagicPack::xCanTargetThis);

    // 257 is 256 + 1 and reads back as 1, so the part above is dropped and the actor bit is kept.
    // Property names are matched without regard to case.
    Lua("Magic_CreateSpell('Bolt') Magic_SetProperty('Name', 'Storm') Magic_SetProperty('context target flags', 257) "
        "gName = Magic_GetProperty('Name') DL_PopActiveEntity()");
    EXPECT_EQ(GlobalText("gName"), "Storm");
    EXPECT_EQ(MagicPack::GetSpellBySlot(0)->GetContextMenuFlags(), 1);
    EXPECT_TRUE(MagicPack::GetSpellBySlot(0)->IsCastFromContextMenu());

    // The first two cases have no spell active. The others leave out a value, use an unknown
    // property and leave out the name.
    const struct
    {
        const char* mCode;
        const char* mReport;
    } cxErrors[] = {
        { "Magic_SetProperty('Cost', 3)", "Magic_SetProperty" },
        { "Magic_GetProperty('Name')", "Magic_GetProperty" },
        { "Magic_CreateSpell('X') Magic_SetProperty('Cost') DL_PopActiveEntity()", "Cost does not match" },
        { "Magic_CreateSpell('X') Magic_SetProperty('Colour', 3) DL_PopActiveEntity()", "Colour" },
        { "Magic_CreateSpell() DL_PopActiveEntity()", "Magic_CreateSpell" },
    };
    for (const auto& rCase : cxErrors) {
        // A fresh capture for each case keeps one case's report from satisfying the next.
        ktest::StderrCapture tErrors;
        Lua(rCase.mCode);
        EXPECT_NE(tErrors.Stop().find(rCase.mReport), std::string::npos) << rCase.mCode;
    }
    // Outside a cast there is no target, and the ID then reads as 0. The push still needs its pop.
    Lua("Magic_PushTarget() gNone = RO_GetID() DL_PopActiveEntity()");
    EXPECT_EQ(GlobalNumber("gNone"), 0);
}

} // namespace
