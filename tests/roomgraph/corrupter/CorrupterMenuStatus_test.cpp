// Perks and the status tab: buying by confirmation and by right click at and above
// the MP, the maximum and its confirmation without "Confirm", lowering the
// maximum, Perk_Unlock with and without room, and the Perk_ family.
#include "roomgraph/corrupter/PerkPack.h"

#include "roomgraph/corrupter/CorrupterFixture.h"
#include "support/StderrCapture.h"

namespace {

using ktest::CorrupterTest;

// Perks added through AddPerk share one unlock script, so a test can read from Lua globals how
// often it ran and for which perk, independently of the count the perk keeps.
class CorrupterStatusTest : public CorrupterTest
{
protected:
    void SetUp() override
    {
        CorrupterTest::SetUp();
        // gUnlocks is nil before the first run, hence the "or 0". Perk_GetProperty reads the
        // active entity, so gName also shows that the perk is active while its script runs.
        mUnlockScript = Script("Unlock.lua", "gUnlocks = (gUnlocks or 0) + 1 gName = Perk_GetProperty('Name')\n");
    }
    // Perk_Register leaves the new perk as the active entity, the property calls act on it, and
    // the final pop takes it off again. The texts land in single-quoted Lua strings, so an
    // apostrophe in a name or description would end the string early.
    void AddPerk(const std::string& pName, int pCost, int pMaximum = 1, const std::string& pDescription = "")
    {
        Lua("Perk_Register('" + pName + "') Perk_SetProperty('Cost', " + std::to_string(pCost) +
            ") Perk_SetProperty('Max Unlocks', " + std::to_string(pMaximum) + ") Perk_SetProperty('Unlock Script', '" +
            mUnlockScript + "') Perk_SetProperty('Description', '" + pDescription + "') DL_PopActiveEntity()");
    }
    // A point on the perk list's row.
    int RowX() const { return static_cast<int>(mMenu->GetPerkListLeft()) + 20; }
    // Rows are 36 pixels high from y 76 and the point lies 10 pixels in, so row 1 gives 76 + 36 +
    // 10 = 122.
    int RowY(int pRow) const { return 76 + 36 * pRow + 10; }

    std::string mUnlockScript;
};

TEST_F(CorrupterStatusTest, RightClickBuysAtOnceWhenTheMPSuffice)
{
    CorrupterMenu::xPlayerMP = 10;
    AddPerk("Claws", 10);
    AddPerk("Wings", 11);
    Open(CorrupterMenu::cxModeStatus);
    RightClick(RowX(), RowY(1));
    EXPECT_EQ(PerkPack::GetPerkBySlot(1)->GetUnlockCount(), 0);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 10);
    EXPECT_FALSE(Played("Menu|Select"));
    // Wings at 11 were one MP too dear above; Claws cost exactly the 10 at hand, so the comparison
    // has to accept equality and leave 0.
    RightClick(RowX(), RowY(0));
    EXPECT_EQ(PerkPack::GetPerkBySlot(0)->GetUnlockCount(), 1);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 0);
    EXPECT_EQ(GlobalNumber("gUnlocks"), 1);
    EXPECT_EQ(GlobalText("gName"), "Claws");
    EXPECT_TRUE(Played("Menu|Select"));
    // At its maximum the perk is not bought again.
    CorrupterMenu::xPlayerMP = 50;
    // 50 MP would cover the cost of 10, so only the maximum of 1 can stop this purchase.
    RightClick(RowX(), RowY(0));
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 50);
}

TEST_F(CorrupterStatusTest, ConfirmationBuysOrCancels)
{
    CorrupterMenu::xPlayerMP = 12;
    AddPerk("Claws", 5, 3, "Sharper claws.");
    Open(CorrupterMenu::cxModeStatus);
    Click(RowX(), RowY(0));
    ASSERT_TRUE(mMenu->IsConfirmingPerk());
    EXPECT_STREQ(mMenu->GetDescriptionLine(0), "Sharper claws.");
    EXPECT_TRUE(Played("Menu|Select"));
    // Clicks elsewhere do nothing while the window is open.
    Click(RowX(), RowY(0));
    EXPECT_TRUE(mMenu->IsConfirmingPerk());
    EXPECT_EQ(PerkPack::GetPerkBySlot(0)->GetUnlockCount(), 0);
    ClickIn(mMenu->GetConfirmButton());
    EXPECT_FALSE(mMenu->IsConfirmingPerk());
    EXPECT_EQ(PerkPack::GetPerkBySlot(0)->GetUnlockCount(), 1);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 7);

    Click(RowX(), RowY(0));
    // The click that opened the window plays Menu|Select too; dropping it here makes the later
    // check speak for the cancel click alone.
    Silence();
    ClickIn(mMenu->GetCancelButton());
    EXPECT_FALSE(mMenu->IsConfirmingPerk());
    EXPECT_TRUE(Played("Menu|Select"));
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 7);

    // Opening the tab again closes a window left open.
    Click(RowX(), RowY(0));
    mMenu->SetToStatusMode();
    EXPECT_FALSE(mMenu->IsConfirmingPerk());
    EXPECT_STREQ(mMenu->GetDescriptionLine(0), "");
}

TEST_F(CorrupterStatusTest, APerkAtItsMaximumCanOnlyBeCancelled)
{
    CorrupterMenu::xPlayerMP = 100;
    AddPerk("Horns", 2, 3);
    for (int i = 0; i < 3; i++) PerkPack::GetPerkBySlot(0)->Unlock();
    Open(CorrupterMenu::cxModeStatus);
    Click(RowX(), RowY(0));
    ASSERT_TRUE(mMenu->IsConfirmingPerk());
    // 100 MP far exceed the cost of 2, so it is the full count of 3 that makes this click do
    // nothing.
    ClickIn(mMenu->GetConfirmButton());
    EXPECT_TRUE(mMenu->IsConfirmingPerk());
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 100);
    EXPECT_EQ(PerkPack::GetPerkBySlot(0)->GetUnlockCount(), 3);
}

TEST_F(CorrupterStatusTest, SelectionFollowsTheListColumnAndRows)
{
    AddPerk("Claws", 1);
    AddPerk("Wings", 1);
    Open(CorrupterMenu::cxModeStatus);
    const int tLeft = static_cast<int>(mMenu->GetPerkListLeft());
    // The order of the cases matters, because the sound plays on entering a different row that
    // holds a perk: the third case stays in row 0 and is silent. Inside the 280-pixel column the
    // row is (y - 76) / 36, so y 111 is still row 0 and y 112 is row 1. Y 148 gives row 2 although
    // only two perks exist, but without a sound.
    const struct
    {
        int mX;
        int mY;
        int mRow;
        bool mSound;
    } cxCases[] = {
        { tLeft, 75, -1, false },     { tLeft, 76, 0, true },        { tLeft + 279, 111, 0, false },
        { tLeft + 280, 111, -1, false }, { tLeft - 1, 120, -1, false }, { tLeft, 112, 1, true },
        { tLeft, 148, 2, false },
    };
    for (const auto& rCase : cxCases) {
        MoveMouse(rCase.mX, rCase.mY);
        Tick();
        EXPECT_EQ(mMenu->GetPerkSelection(), rCase.mRow) << rCase.mX << "," << rCase.mY;
        EXPECT_EQ(Played("Menu|ChangeHighlight"), rCase.mSound) << rCase.mX << "," << rCase.mY;
    }
    // A click past the last row opens nothing.
    Click(tLeft, 160);
    EXPECT_FALSE(mMenu->IsConfirmingPerk());
}

TEST_F(CorrupterStatusTest, LoweringTheMaximumLowersTheCount)
{
    AddPerk("Claws", 0, 4);
    PerkPack* rPerk = PerkPack::GetPerkBySlot(0);
    rPerk->Unlock();
    rPerk->Unlock();
    // Two unlocks are cut to the new maximum of 1; raising it to 3 afterwards does not bring the
    // lost one back.
    rPerk->SetMaxUnlocks(1);
    EXPECT_EQ(rPerk->GetUnlockCount(), 1);
    rPerk->SetMaxUnlocks(3);
    EXPECT_EQ(rPerk->GetUnlockCount(), 1);
}

TEST_F(CorrupterStatusTest, PerkUnlockRunsTheScriptWithoutTakingMP)
{
    CorrupterMenu::xPlayerMP = 3;
    AddPerk("Claws", 50, 2);
    Lua("Perk_Unlock('Claws')");
    EXPECT_EQ(PerkPack::GetPerkBySlot(0)->GetUnlockCount(), 1);
    EXPECT_EQ(GlobalNumber("gUnlocks"), 1);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 3);
    // The first call fills the second and last place. The next finds no room and must not run the
    // script, so gUnlocks ends at 2, not 3.
    Lua("Perk_Unlock('Claws') Perk_Unlock('Claws')");
    EXPECT_EQ(PerkPack::GetPerkBySlot(0)->GetUnlockCount(), 2);
    EXPECT_EQ(GlobalNumber("gUnlocks"), 2);

    ktest::StderrCapture tErrors;
    // Perk names are matched by case, unlike property names such as 'max unlocks' in the next
    // test.
    Lua("Perk_Unlock('claws')");
    EXPECT_NE(tErrors.Stop().find("Perk_Unlock: Error, no perk found claws"), std::string::npos);
    EXPECT_EQ(GlobalNumber("gUnlocks"), 2);
}

TEST_F(CorrupterStatusTest, PropertiesAndTheirErrors)
{
    Lua("Perk_Register('Claws') gMax = Perk_GetProperty('max unlocks') gName = Perk_GetProperty('Name') "
        "DL_PopActiveEntity()");
    EXPECT_EQ(GlobalNumber("gMax"), 1);
    EXPECT_EQ(GlobalText("gName"), "Claws");
    EXPECT_EQ(PerkPack::GetPerkBySlot(0)->GetCost(), 0);
    // Each snippet is paired with text its report must contain. The first two run with no perk
    // active, the third leaves out the value, and the last two leave out the name.
    const struct
    {
        const char* mCode;
        const char* mReport;
    } cxErrors[] = {
        { "Perk_SetProperty('Cost', 3)", "Perk_SetProperty" },
        { "Perk_GetProperty('Name')", "Perk_GetProperty" },
        { "Perk_Register('X') Perk_SetProperty('Cost') DL_PopActiveEntity()", "Cost does not match" },
        { "Perk_Register('X') Perk_GetProperty('Cost') DL_PopActiveEntity()", "Cost" },
        { "Perk_Register() DL_PopActiveEntity()", "Perk_Register" },
        { "Perk_Unlock()", "Perk_Unlock" },
    };
    for (const auto& rCase : cxErrors) {
        ktest::StderrCapture tErrors;
        Lua(rCase.mCode);
        EXPECT_NE(tErrors.Stop().find(rCase.mReport), std::string::npos) << rCase.mCode;
    }
}

TEST_F(CorrupterStatusTest, ClearingFromAnUnlockScriptQueuesThePerks)
{
    const std::string tPurge = Script("Purge.lua", "Perk_ClearList() gAfter = Perk_GetProperty('Name')\n");
    Lua("Perk_Register('Purge') Perk_SetProperty('Unlock Script', '" + tPurge + "') DL_PopActiveEntity()");
    AddPerk("Other", 0);
    CorrupterMenu::xPlayerMP = 5;
    Open(CorrupterMenu::cxModeStatus);
    // Taken just before the click, so the difference of 2 counts both perks, including the one
    // whose script is running. Purge has the default cost of 0, which keeps the MP at 5.
    const int tQueued = mGarbage.Queued();
    RightClick(RowX(), RowY(0));
    EXPECT_EQ(mGarbage.Queued(), tQueued + 2);
    EXPECT_EQ(PerkPack::xPerkList->GetListSize(), 0);
    // The script still reached its perk after the clear.
    EXPECT_EQ(GlobalText("gAfter"), "Purge");
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 5);
}

} // namespace
