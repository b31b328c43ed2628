// The player's command grid: cursor moves at the edges, sublists and their memory,
// refusals (greyed, cooldown, combo points), and the target cursor's direction.
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/CombatRunFixture.h"

#include <gtest/gtest.h>

namespace {

using ktest::CombatRunTest;

class CombatControlsTest : public CombatRunTest
{
protected:
    void SetUp() override
    {
        CombatRunTest::SetUp();
        mMember = new AdventureCombatEntity();
        mMember->SetName("Mei");
        mMember->FinalizeStats();
        mMember->SetHealthMax(100);
        mMember->SetHealth(100);
        mMember->SetDamageAverage(1);
        mMember->SetBaseSpeed(100);
        mCombat->RegisterPartyCharacter(mMember);
        mCombat->ActivateMember("Mei", 0);
        AdventureCombatEntity* nFriend = new AdventureCombatEntity();
        nFriend->SetName("Zev");
        nFriend->FinalizeStats();
        nFriend->SetHealthMax(100);
        nFriend->SetHealth(100);
        mCombat->RegisterPartyCharacter(nFriend);
        mCombat->ActivateMember("Zev", 1);
        mStrike = Ability("Strike", 0, 4);
        mCostly = Ability("Finisher", 1, 4);
        mCostly->SetComboPointRequirement(3);
        mGreyed = Ability("Greyed", 2, 4);
        mGreyed->AddGreyedState("Standard");
        mHeal = Ability("Mend", 3, 2);
        mCategory = new AdventureCombatActionCategory();
        mCategory->SetName("Tricks");
        mCategory->SetUIRenderPos(4, 0);
        mMember->RegisterAction(mCategory);
        mInner = new AdventureCombatAction();
        mInner->SetName("Trick");
        mInner->SetTargettingFlag(4);
        mInner->SetUIRenderPos(2, 1);
        mMember->RegisterActionToSublist("Tricks", mInner);

        mCombat->Activate();
        for (const char* rName : { "Wasp", "Bat", "Moth" }) {
            AdventureCombatEntity* nEnemy = new AdventureCombatEntity();
            nEnemy->SetName(rName);
            nEnemy->FlagAsEnemy();
            nEnemy->SetHealthMax(1000);
            nEnemy->SetHealth(1000);
            nEnemy->SetAIOverride("DUMB AI");
            mCombat->RegisterEnemyCharacter(nEnemy);
        }
        mCombat->GivePlayerInitiative();
        ASSERT_TRUE(WaitForPlayer());
        mActing = static_cast<CombatDisplayPack*>(mCombat->GetTurnOrder()->GetHeadEntry()->rData)->rEntity;
    }
    AdventureCombatAction* Ability(const char* pName, int pColumn, int pTargetting)
    {
        AdventureCombatAction* nAbility = new AdventureCombatAction();
        nAbility->SetName(pName);
        nAbility->SetTargettingFlag(static_cast<uint8_t>(pTargetting));
        nAbility->SetUIRenderPos(pColumn, 0);
        mMember->RegisterAction(nAbility);
        return nAbility;
    }

    AdventureCombatEntity* mMember = nullptr;
    AdventureCombatEntity* mActing = nullptr;
    AdventureCombatAction* mStrike = nullptr;
    AdventureCombatAction* mCostly = nullptr;
    AdventureCombatAction* mGreyed = nullptr;
    AdventureCombatAction* mHeal = nullptr;
    AdventureCombatActionCategory* mCategory = nullptr;
    AdventureCombatAction* mInner = nullptr;
};

struct MoveCase
{
    int mFrom;
    int mKey;
    int mTo;
};

TEST_F(CombatControlsTest, CursorStopsAtTheGridEdges)
{
    const MoveCase cxCases[] = {
        { 2, cxUp, 2 }, { 7, cxUp, 2 }, { 12, cxDown, 12 }, { 7, cxDown, 12 },
        { 5, cxLeft, 5 }, { 6, cxLeft, 5 }, { 9, cxRight, 9 }, { 8, cxRight, 9 },
    };
    for (const MoveCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mFrom * 100 + rCase.mKey);
        mCombat->SetCommandCursor(rCase.mFrom);
        const std::vector<std::string> tCues = PressKey(rCase.mKey);
        EXPECT_EQ(mCombat->GetCommandCursor(), rCase.mTo);
        const std::vector<std::string> tExpected =
            rCase.mTo == rCase.mFrom ? std::vector<std::string>{} : std::vector<std::string>{ "Menu|ChangeHighlight" };
        EXPECT_EQ(tCues, tExpected);
    }
}

TEST_F(CombatControlsTest, RefusalsAndSublists)
{
    ASSERT_EQ(mActing, mMember);
    // Greyed in the member's state, and combo points short.
    mCombat->SetCommandCursor(2);
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{ "Menu|Failed" });
    mMember->SetComboPoints(2);
    mCombat->SetCommandCursor(1);
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{ "Menu|Failed" });
    EXPECT_FALSE(mCombat->IsTargetting());
    // An empty cell does nothing at all.
    mCombat->SetCommandCursor(8);
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{});

    // Into the sublist, where cells 10 to 14 are ordinary cells, and back out onto its category.
    mCombat->SetCommandCursor(4);
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{ "Menu|Select" });
    EXPECT_EQ(mCombat->GetSubmenuStack()->GetListSize(), 1);
    EXPECT_EQ(mCombat->GetCommandCursor(), 0);
    mCombat->SetCommandCursor(13);
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{});
    EXPECT_FALSE(mCombat->IsCombatEnding());
    EXPECT_EQ(PressKey(cxCancel), std::vector<std::string>{ "Menu|ChangeHighlight" });
    EXPECT_EQ(mCombat->GetSubmenuStack()->GetListSize(), 0);
    EXPECT_EQ(mCombat->GetCommandCursor(), 4);

    // Enemies are chosen leftwards towards the start of the list, companions the other way.
    mCombat->SetCommandCursor(0);
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{ "Menu|Select" });
    ASSERT_TRUE(mCombat->IsTargetting());
    EXPECT_EQ(mCombat->GetTargetList()->GetListSize(), 3);
    EXPECT_EQ(PressKey(cxRight), std::vector<std::string>{ "Menu|ChangeHighlight" });
    EXPECT_EQ(mCombat->GetTargetCursor(), 1);
    EXPECT_TRUE(mCombat->IsTargettedNow(static_cast<AdventureCombatEntity*>(mCombat->GetTargetList()->GetElementBySlot(1))));
    EXPECT_FALSE(mCombat->IsTargettedNow(static_cast<AdventureCombatEntity*>(mCombat->GetTargetList()->GetElementBySlot(0))));
    PressKey(cxLeft);
    PressKey(cxLeft);
    EXPECT_EQ(mCombat->GetTargetCursor(), 0);
    EXPECT_EQ(PressKey(cxCancel), std::vector<std::string>{ "Menu|ChangeHighlight" });
    EXPECT_FALSE(mCombat->IsTargetting());

    mCombat->SetCommandCursor(3);
    PressKey(cxActivate);
    ASSERT_TRUE(mCombat->IsTargetting());
    EXPECT_EQ(mCombat->GetTargetList()->GetListSize(), 1);
    PressKey(cxLeft);
    EXPECT_EQ(mCombat->GetTargetCursor(), 0);
    PressKey(cxCancel);

    // Combo points: 3 spent leave 0; the strike adds nothing.
    mMember->SetComboPoints(3);
    mCombat->SetCommandCursor(1);
    PressKey(cxActivate);
    ASSERT_TRUE(mCombat->IsTargetting());
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{ "Menu|Select" });
    EXPECT_EQ(mMember->GetComboPoints(), 0);
    EXPECT_TRUE(mMember->GetActionFlag());
}

TEST_F(CombatControlsTest, InspectionOpensWithF1AndWalksEveryCombatant)
{
    PressKey(cxF1);
    EXPECT_TRUE(mCombat->IsInspecting());
    EXPECT_EQ(mCombat->GetInspectionCursor(), 0);
    // The grid waits while the screen is open; F1 does not close it.
    PressKey(cxActivate);
    EXPECT_FALSE(mCombat->IsTargetting());
    PressKey(cxF1);
    EXPECT_TRUE(mCombat->IsInspecting());

    // Two party members and three enemies: entries 0 to 4, party first.
    ASSERT_EQ(mCombat->GetInspectionEntryCount(), 5);
    EXPECT_EQ(mCombat->GetInspectionEntry(1)->GetName(), std::string("Zev"));
    EXPECT_EQ(mCombat->GetInspectionEntry(2)->GetName(), std::string("Wasp"));
    EXPECT_EQ(PressKey(cxUp), std::vector<std::string>{});
    EXPECT_EQ(mCombat->GetInspectionCursor(), 0);
    for (int i = 1; i <= 4; i++) {
        EXPECT_EQ(PressKey(cxDown), std::vector<std::string>{ "Menu|ChangeHighlight" });
        EXPECT_EQ(mCombat->GetInspectionCursor(), i);
    }
    EXPECT_EQ(PressKey(cxDown), std::vector<std::string>{});
    EXPECT_EQ(mCombat->GetInspectionCursor(), 4);
    // Both arrows at once move nothing.
    Key(cxUp);
    Key(cxDown);
    Tick();
    Tick();
    EXPECT_EQ(mCombat->GetInspectionCursor(), 4);

    PressKey(cxCancel);
    EXPECT_FALSE(mCombat->IsInspecting());
    PressKey(cxF1);
    EXPECT_TRUE(mCombat->IsInspecting());
    EXPECT_EQ(mCombat->GetInspectionCursor(), 0);
}

// A sublist ability with the largest cooldown and combo generation a script can give:
// its category's cooldown (one more turn than the ability's) and the member's combo
// points stay at the top of their range instead of wrapping round.
TEST_F(CombatControlsTest, LargestCooldownAndComboGenerationStayInRange)
{
    mInner->SetCategoryCooldown(INT32_MAX);
    mInner->SetComboPointGeneration(INT32_MAX);
    mMember->SetComboPoints(2);
    mCombat->SetCommandCursor(4);
    ASSERT_EQ(PressKey(cxActivate), std::vector<std::string>{ "Menu|Select" });
    mCombat->SetCommandCursor(7);
    ASSERT_EQ(PressKey(cxActivate), std::vector<std::string>{ "Menu|Select" });
    ASSERT_TRUE(mCombat->IsTargetting());
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{ "Menu|Select" });
    EXPECT_TRUE(mMember->GetActionFlag());
    EXPECT_EQ(mCategory->GetCooldownRemaining(), INT32_MAX);
    EXPECT_EQ(mMember->GetComboPoints(), AdventureCombatEntity::cxComboPointsMax);
}

// A script's grid position whose cell, column + 5 x row, lies beyond the 32-bit range
// (4 + 5 x 858993460 is 2^32 + 8) sits on no cell: not on cell 8, which it would wrap to.
TEST_F(CombatControlsTest, GridPositionBeyondTheRangeIsOnNoCell)
{
    AdventureCombatAction* rStray = Ability("Stray", 4, 4);
    rStray->SetUIRenderPos(4, 858993460);
    mCombat->SetCommandCursor(8);
    EXPECT_EQ(PressKey(cxActivate), std::vector<std::string>{});
    EXPECT_FALSE(mCombat->IsTargetting());

    // Closing the sublist of a category placed there leaves the cursor where it is.
    mCategory->SetUIRenderPos(4, 858993460);
    mCombat->GetSubmenuStack()->AddElementAsTail("X", mCategory->GetSublist());
    mCombat->SetCommandCursor(2);
    EXPECT_EQ(PressKey(cxCancel), std::vector<std::string>{ "Menu|ChangeHighlight" });
    EXPECT_EQ(mCombat->GetSubmenuStack()->GetListSize(), 0);
    EXPECT_EQ(mCombat->GetCommandCursor(), 2);
}

} // namespace
