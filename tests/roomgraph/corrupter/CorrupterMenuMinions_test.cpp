// The minions and summon tabs: who is listed, cycling a minion's orders and the
// standing orders, an actor deleted while the tab is open, the summon
// confirmation at and below the cost, the summon script's arguments and the
// "Army of Monsters" bonus.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "roomgraph/corrupter/CorrupterFixture.h"
#include "roomgraph/corrupter/MonsterPack.h"

namespace {

using ktest::CorrupterTest;

class CorrupterMinionsTest : public CorrupterTest
{
protected:
    std::string OrdersOf(Actor* pActor)
    {
        // A missing entry comes back as null, which must not be turned into a std::string.
        // "(none)" also keeps it apart from an entry with empty text.
        const char* rOrders = pActor->GetDataList()->FetchDataEntryS("sMonsterCommand");
        return rOrders ? rOrders : "(none)";
    }
    // A left click in the given row of the minion listing.
    void ClickRow(int pRow) { Click(600, 108 + 32 * pRow + 4); }
};

TEST_F(CorrupterMinionsTest, OnlyActorsMarkedAsMonstersAreListed)
{
    // The second argument becomes the actor's "sMonsterCommand" entry. "nOT a MONster" is
    // recognised whatever its case, and Cat has no entry at all, so both are left out.
    AddActor("Imp", "Standing Orders");
    AddActor("Villager", "nOT a MONster");
    AddActor("Cat");
    AddActor("Ghoul", "Hunt");
    mLibrary->AddPath("Root/Images/Monsters/Icons/");
    BirchBitmap* tIcon = new BirchBitmap();
    // The library takes over the bitmap together with its deleter. tIcon is kept only to compare
    // it with the listing's pointer, and Imp, which names no icon, gets null.
    mLibrary->RegisterPointer("Root/Images/Monsters/Icons/Ghoul", tIcon, BirchBitmap::DeleteThis);
    Actor* rGhoul = static_cast<Actor*>(mEntities->GetEntity("Ghoul"));
    rGhoul->GetDataList()->DefineEntryS("sIconPath", "Root/Images/Monsters/Icons/Ghoul");
    Open(CorrupterMenu::cxModeMinions);
    BirchLinkedList* rListing = mMenu->GetMinionListing();
    ASSERT_EQ(rListing->GetListSize(), 2);
    EXPECT_STREQ(rListing->GetNameOfElementBySlot(0), "Imp");
    EXPECT_STREQ(rListing->GetNameOfElementBySlot(1), "Ghoul");
    EXPECT_EQ(static_cast<MonsterPack*>(rListing->GetElementBySlot(0))->rIcon, nullptr);
    EXPECT_EQ(static_cast<MonsterPack*>(rListing->GetElementBySlot(1))->rIcon, tIcon);
}

TEST_F(CorrupterMinionsTest, AMinionsOrdersCycleBackAndUnknownOrdersStay)
{
    Actor* rImp = AddActor("Imp", "Standing Orders");
    Actor* rOdd = AddActor("Odd", "Dance");
    Open(CorrupterMenu::cxModeMinions);
    // Five clicks go once around the ring, starting from "Standing Orders" and ending there.
    // "Dance" is not in the ring, so it has no successor and stays, though the click still sounds.
    const char* cxExpected[] = { "Follow", "Guard", "Hunt", "Destroy", "Standing Orders" };
    for (const char* rExpected : cxExpected) {
        ClickRow(0);
        EXPECT_EQ(OrdersOf(rImp), rExpected);
        EXPECT_TRUE(Played("Menu|Select"));
    }
    ClickRow(1);
    EXPECT_EQ(OrdersOf(rOdd), "Dance");
    EXPECT_TRUE(Played("Menu|Select"));

    // Gone from the entry since the listing was made: nothing changes, no sound.
    rOdd->GetDataList()->ClearDataList();
    // The row is still there because the listing is made when the tab is entered, while the orders
    // are read from the actor at the click.
    ClickRow(1);
    EXPECT_EQ(OrdersOf(rOdd), "(none)");
    EXPECT_FALSE(Played("Menu|Select"));
}

TEST_F(CorrupterMinionsTest, FourClicksOnTheOrdersButtonComeBackAround)
{
    Open(CorrupterMenu::cxModeMinions);
    const TwoDimensionReal tButton = mMenu->GetOrdersButton();
    // Moving onto the button first uses up its highlight sound, so the clicks below can be checked
    // for not repeating it.
    MoveMouse(static_cast<int>(tButton.mLft) + 4, static_cast<int>(tButton.mTop) + 4);
    Tick();
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    // This ring has four steps and starts at "Follow". "Standing Orders" is missing from it, since
    // that value makes a minion use this very setting.
    const char* cxExpected[] = { "Guard", "Hunt", "Destroy", "Follow" };
    for (const char* rExpected : cxExpected) {
        ClickIn(tButton);
        EXPECT_STREQ(CorrupterMenu::GetStandingOrders(), rExpected);
        EXPECT_TRUE(Played("Menu|Select"));
        // The mouse stays on the button: no new highlight sound.
        EXPECT_FALSE(Played("Menu|ChangeHighlight"));
    }
    Lua("gOrders = CM_GetProperty('Standing Orders')");
    EXPECT_EQ(GlobalText("gOrders"), "Follow");
}

TEST_F(CorrupterMinionsTest, AnActorDeletedWithTheTabOpenIsSkipped)
{
    AddActor("Imp", "Follow");
    Actor* rGhoul = AddActor("Ghoul", "Guard");
    Open(CorrupterMenu::cxModeMinions);
    ASSERT_EQ(mMenu->GetMinionListing()->GetListSize(), 2);
    mEntities->RemovePointer("Imp");
    // The deleted actor's row stays in the listing and answers with nothing. The rows do not move
    // up, so Ghoul is still found in row 1.
    ClickRow(0);
    EXPECT_FALSE(Played("Menu|Select"));
    ClickRow(1);
    EXPECT_EQ(OrdersOf(rGhoul), "Hunt");
    // Entering the tab again drops the row.
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeMinions));
    EXPECT_EQ(mMenu->GetMinionListing()->GetListSize(), 1);
}

TEST_F(CorrupterMinionsTest, HoverRowsAnswerTheMouseHeightOnly)
{
    AddActor("Imp", "Follow");
    Open(CorrupterMenu::cxModeMinions);
    // Rows are 32 high from 100 on: 131 gives 31 / 32 = 0 and 132 gives 1. Row 1 is reported
    // although only one minion is listed, but an empty row makes no sound. Going back to row 0
    // sounds again because the row changed.
    const struct
    {
        int mY;
        int mRow;
        bool mSound;
    } cxCases[] = { { 99, -1, false }, { 100, 0, true }, { 131, 0, false }, { 132, 1, false }, { 100, 0, true } };
    for (const auto& rCase : cxCases) {
        // 1200 lies far to the right, to show that the horizontal position plays no part.
        MoveMouse(1200, rCase.mY);
        Tick();
        EXPECT_EQ(mMenu->GetMinionHover(), rCase.mRow) << rCase.mY;
        EXPECT_EQ(Played("Menu|ChangeHighlight"), rCase.mSound) << rCase.mY;
    }
}

// ---- Summoning ----

class CorrupterSummonTest : public CorrupterTest
{
protected:
    void SetUp() override
    {
        CorrupterTest::SetUp();
        // The third number is the cost, and the fourth is what the summon script gets as its first
        // argument. Imp costs 5 and Wraith 6.
        Lua("CM_RegisterSummonPack('Imp', 10, 4, 5, 21, 'x', 'y')");
        Lua("CM_RegisterSummonPack('Wraith', 20, 9, 6, 22, 'x', 'y')");
        const std::string tScript = Script("Summon.lua", "gSummoned = LM_GetScriptArgument(0) .. '/' .. "
                                                         "LM_GetScriptArgument(1)\n");
        Lua("CM_SetProperty('Summon Script', '" + tScript + "')");
        // With 5 MP, Imp can just be paid for and Wraith is one short, which covers both sides of
        // the limit.
        CorrupterMenu::xPlayerMP = 5;
    }
    // Row 0 is clicked at 112 and row 1 at 144, both inside their 32 pixel rows.
    void ClickRow(int pRow) { Click(100, 108 + 32 * pRow + 4); }
};

TEST_F(CorrupterSummonTest, AMonsterCostingExactlyTheMPIsConfirmedAndSummoned)
{
    Open(CorrupterMenu::cxModeSummon);
    ClickRow(0);
    EXPECT_TRUE(mMenu->IsConfirmingSummon());
    EXPECT_FALSE(mMenu->IsSummonShortOfMP());
    EXPECT_TRUE(Played("Menu|Select"));
    ClickIn(mMenu->GetConfirmButton());
    EXPECT_FALSE(mMenu->IsConfirmingSummon());
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_TRUE(Played("Menu|Select"));
    // Numbers reach the script as floating-point text, so 21 and the cost of 5 arrive with six
    // decimals.
    EXPECT_EQ(GlobalText("gSummoned"), "21.000000/5.000000");
    // Paying is the script's work.
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 5);
}

TEST_F(CorrupterSummonTest, OneMPShortOffersOnlyCancel)
{
    Open(CorrupterMenu::cxModeSummon);
    ClickRow(1);
    ASSERT_TRUE(mMenu->IsConfirmingSummon());
    EXPECT_TRUE(mMenu->IsSummonShortOfMP());
    // Opening the confirmation has already played "Menu|Select". It is cleared so that the check
    // below hears only the click on Confirm.
    Silence();
    ClickIn(mMenu->GetConfirmButton());
    EXPECT_TRUE(mMenu->IsConfirmingSummon());
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_FALSE(Played("Menu|Select"));
    EXPECT_EQ(GlobalText("gSummoned"), "nil");
    ClickIn(mMenu->GetCancelButton());
    EXPECT_FALSE(mMenu->IsConfirmingSummon());
    EXPECT_TRUE(Played("Menu|Select"));
    EXPECT_TRUE(mMenu->IsVisible());
}

// A confirmation left open behind a hidden menu or a fresh tab is not drawn, so it
// must not be there to swallow the next click on a monster.
TEST_F(CorrupterSummonTest, TheConfirmationClosesWithTheMenuAndWhenTheTabIsEntered)
{
    // With no MP every monster is too dear, so Confirm cannot be what closes the window.
    CorrupterMenu::xPlayerMP = 0;
    Open(CorrupterMenu::cxModeSummon);
    ClickRow(0);
    ASSERT_TRUE(mMenu->IsConfirmingSummon());
    ASSERT_TRUE(mMenu->IsSummonShortOfMP());
    ClickIn(mMenu->GetCloseRect());
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_FALSE(mMenu->IsConfirmingSummon()) << "closing the menu";

    Open(CorrupterMenu::cxModeSummon);
    ClickRow(0);
    EXPECT_TRUE(mMenu->IsConfirmingSummon()) << "reopened, the monster's row answers";
    EXPECT_EQ(mMenu->GetSummonSelection(), 0);
    EXPECT_TRUE(Played("Menu|Select"));

    // Another tab keeps it; coming back to the summon tab starts without it.
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeMagic));
    // Leaving the summon tab does not reset the confirmation. Entering it does, so the flag may be
    // set while another tab is shown.
    EXPECT_TRUE(mMenu->IsConfirmingSummon());
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    EXPECT_FALSE(mMenu->IsConfirmingSummon()) << "entering the summon tab";
    Silence();
    // A confirmation still open would take this click, and the selection would stay at 0 instead
    // of moving to 1.
    ClickRow(1);
    EXPECT_TRUE(mMenu->IsConfirmingSummon());
    EXPECT_EQ(mMenu->GetSummonSelection(), 1);
    EXPECT_TRUE(Played("Menu|Select"));
}

TEST_F(CorrupterSummonTest, ClickingBelowTheLastMonsterDoesNothing)
{
    Open(CorrupterMenu::cxModeSummon);
    // Row 2 is clicked at 108 + 64 + 4 = 176, below the two registered monsters in rows 0 and 1.
    ClickRow(2);
    EXPECT_FALSE(mMenu->IsConfirmingSummon());
    EXPECT_FALSE(Played("Menu|Select"));
    EXPECT_FALSE(Played("Menu|ChangeHighlight"));
}

TEST_F(CorrupterSummonTest, WithoutASummonScriptConfirmOnlyClosesTheMenu)
{
    // Setting the property to nil takes away the path given in SetUp, and the getter then returns
    // null.
    Lua("CM_SetProperty('Summon Script', nil)");
    EXPECT_EQ(mMenu->GetSummonExecScript(), nullptr);
    Open(CorrupterMenu::cxModeSummon);
    ClickRow(0);
    ClickIn(mMenu->GetConfirmButton());
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(GlobalText("gSummoned"), "nil");
}

TEST_F(CorrupterSummonTest, ArmyOfMonstersRaisesTheShownStatistics)
{
    EXPECT_EQ(CorrupterMenu::GetSummonBonus(), 0);
    // Registering the perk is not enough. The bonus counts unlocks, so two of them give 2, and a
    // maximum of 5 leaves room for both.
    Lua("Perk_Register('Army of Monsters') Perk_SetProperty('Max Unlocks', 5) DL_PopActiveEntity()");
    EXPECT_EQ(CorrupterMenu::GetSummonBonus(), 0);
    Lua("Perk_Unlock('Army of Monsters') Perk_Unlock('Army of Monsters')");
    EXPECT_EQ(CorrupterMenu::GetSummonBonus(), 2);
    // The lookup is made with case.
    Lua("Perk_ClearList() Perk_Register('army of monsters') Perk_Unlock('army of monsters') DL_PopActiveEntity()");
    // The lower-case perk is unlocked, yet it adds nothing, because its name differs from the one
    // looked up.
    EXPECT_EQ(CorrupterMenu::GetSummonBonus(), 0);
}

} // namespace
