// Enemy choices: threat, the weighted target and ability picks over many seeded
// draws, and the AI script's answers.
#include "adventure/combat/CombatFixtures.h"
#include "core/base/BirchLinkedList.h"
#include "support/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture for the enemy's choices. The abilities it hands out cost their target exactly 5 health,
// so a test can read from the party's health how many turns hit. Scripts go into a temporary
// directory that lives as long as the fixture, so a path from WriteAI holds for the whole test.
class CombatAITest : public ktest::CombatTest
{
protected:
    // An ability on the combatant's list that hits one party member for a flat 5.
    static AdventureCombatAction* GiveAbility(AdventureCombatEntity* pEntity, const char* pName, int pPriority, int pTargetting = 4)
    {
        AdventureCombatAction* nAbility = new AdventureCombatAction();
        nAbility->SetName(pName);
        nAbility->SetDumbAIPriority(pPriority);
        nAbility->SetTargettingFlag(static_cast<uint8_t>(pTargetting));
        // A negative amount is a loss: one hit takes 100 health to 95. The three flags below go
        // with it to keep that figure exact, which the equality checks on health depend on.
        nAbility->SetDamageAmount(0, -5.0f);
        nAbility->SetNeverMissFlag(true);
        nAbility->SetNeverCriticalFlag(true);
        nAbility->SetDamageScatterFlag(true);
        pEntity->RegisterAction(nAbility);
        return nAbility;
    }
    // Each script gets a file of its own.
    std::string WriteAI(const std::string& pBody) { return mScripts.Write("AI" + std::to_string(mScriptCount++) + ".lua", pBody); }
    // Goes into the file name and then up by one, giving AI0.lua, AI1.lua and so on.
    int mScriptCount = 0;
    ktest::TempDir mScripts;
};

TEST_F(CombatAITest, Threat)
{
    std::unique_ptr<AdventureCombatEntity> tEntity(MakeFighter("Zev", 100));
    EXPECT_EQ(tEntity->ComputeThreat(), 100);
    // The figures fit 25 plus 75 times the health fraction, rounded down: 50 of 100 gives 62.5,
    // read as 62.
    tEntity->SetHealth(50);
    EXPECT_EQ(tEntity->ComputeThreat(), 62);
    tEntity->SetHealth(0);
    EXPECT_EQ(tEntity->ComputeThreat(), 25);
    tEntity->ApplyEffect("Taunt", 27, 40, 2);
    EXPECT_EQ(tEntity->ComputeThreat(), 65);
    // Taunt has to go first, or its 40 could hide the lower bound: 25 - 30 is -5, and the answer
    // stops at 0.
    tEntity->ClearEffectsOfType(27);
    tEntity->ApplyEffect("Hide", 27, -30, 2);
    EXPECT_EQ(tEntity->ComputeThreat(), 0);

    // No maximum health counts as none left; nothing divides by zero.
    std::unique_ptr<AdventureCombatEntity> tHollow(MakeFighter("Hollow", 0));
    tHollow->SetHealthMax(0);
    EXPECT_EQ(tHollow->ComputeThreat(), 25);
}

TEST_F(CombatAITest, TargetsByThreatOverManyDraws)
{
    std::unique_ptr<AdventureCombatEntity> tFull(MakeFighter("Full", 100));
    std::unique_ptr<AdventureCombatEntity> tDown(MakeFighter("Down", 100));
    tDown->SetHealth(0);
    std::unique_ptr<AdventureCombatEntity> tHidden(MakeFighter("Hidden", 100));
    tHidden->ApplyEffect("Hide", 27, -200, 2);
    // The unique_ptrs own the fighters, so the lists here must not delete their elements. That
    // also lets one fighter stand in a list twice, as further down.
    BirchLinkedList tList(false);
    tList.AddElementAsTail("Full", tFull.get());
    tList.AddElementAsTail("Down", tDown.get());
    tList.AddElementAsTail("Hidden", tHidden.get());

    // A fixed seed makes the draws repeatable with a given C library. At 4 chances in 5, 10000
    // draws have a standard deviation of 40, so the margin of 200 is five deviations wide.
    srand(10000);
    int tCounts[3] = { 0, 0, 0 };
    for (int i = 0; i < 10000; i++) tCounts[AdventureCombatEntity::SelectTargetByThreat(&tList)]++;
    // Weights 100, 25 and 0.
    EXPECT_NEAR(tCounts[0], 8000, 200);
    EXPECT_NEAR(tCounts[1], 2000, 200);
    EXPECT_EQ(tCounts[2], 0);

    // With no weight at all the pick is even.
    BirchLinkedList tHiddenOnly(false);
    tHiddenOnly.AddElementAsTail("A", tHidden.get());
    tHiddenOnly.AddElementAsTail("B", tHidden.get());
    int tEven[2] = { 0, 0 };
    for (int i = 0; i < 10000; i++) tEven[AdventureCombatEntity::SelectTargetByThreat(&tHiddenOnly)]++;
    EXPECT_NEAR(tEven[0], 5000, 200);
    // A null or empty list answers 0 as well, the same as a pick of the first entry, so the result
    // alone does not prove that there is a target.
    EXPECT_EQ(AdventureCombatEntity::SelectTargetByThreat(nullptr), 0);
    BirchLinkedList tEmpty(false);
    EXPECT_EQ(AdventureCombatEntity::SelectTargetByThreat(&tEmpty), 0);
}

TEST_F(CombatAITest, WeightedAbilitiesOverManyDraws)
{
    // 10000 hits of 5 cost 50000, so a million health keeps the only target standing to the last
    // draw.
    AdventureCombatEntity* rMember = AddMember("Zev", 0, 1000000);
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp");
    GiveAbility(rEnemy, "Attack", 300);
    GiveAbility(rEnemy, "Poison Sting", 100);
    // A category weighs nothing and never runs.
    AdventureCombatActionCategory* nCategory = new AdventureCombatActionCategory();
    nCategory->SetName("Tricks");
    rEnemy->RegisterAction(nCategory);

    srand(4);
    int tStings = 0;
    for (int i = 0; i < 10000; i++) {
        // Without this a sting's name from an earlier turn would still be showing and be counted
        // again.
        UI()->SetAttackDisplayName(nullptr);
        rEnemy->RunDumbAI();
        ASSERT_FALSE(rEnemy->IsPassingTurn());
        // An ability named "Attack" shows no name, so a shown name marks a sting; its share is 100
        // of 400.
        if (UI()->IsShowingAttackName()) {
            EXPECT_STREQ(UI()->GetAttackName(), "Poison Sting");
            tStings++;
        }
    }
    EXPECT_NEAR(tStings, 2500, 200);
    EXPECT_EQ(rMember->GetHealth(), 1000000 - 5 * 10000);
}

// Two abilities at the largest priority a script can give: their sum does not wrap
// round to nothing, so the enemy still acts.
TEST_F(CombatAITest, LargestPrioritiesStillPick)
{
    AdventureCombatEntity* rZev = AddMember("Zev", 0, 100);
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp");
    GiveAbility(rEnemy, "Attack", INT32_MAX);
    // The sum is 4294967294, which a signed 32-bit total would hold as -2.
    GiveAbility(rEnemy, "Bite", INT32_MAX);
    rEnemy->RunDumbAI();
    EXPECT_FALSE(rEnemy->IsPassingTurn());
    EXPECT_EQ(rZev->GetHealth(), 95);
}

TEST_F(CombatAITest, PassingEnemies)
{
    AdventureCombatEntity* rZev = AddMember("Zev", 0);
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp");
    rEnemy->RunDumbAI();
    EXPECT_TRUE(rEnemy->IsPassingTurn());

    // A total weight of 0 means a pass here, unlike the choice of a target, where it makes the
    // pick even.
    GiveAbility(rEnemy, "Doze", 0);
    rEnemy->RunDumbAI();
    EXPECT_TRUE(rEnemy->IsPassingTurn());

    // An ability with no one to aim at passes too.
    GiveAbility(rEnemy, "Bite", 100, 4);
    // Threat alone would not rule Zev out, since a fighter with no health left still weighs 25.
    rZev->SetHealth(0);
    rEnemy->RunDumbAI();
    EXPECT_TRUE(rEnemy->IsPassingTurn());
    EXPECT_FALSE(UI()->IsShowingAttackName());
}

TEST_F(CombatAITest, ScriptAnswers)
{
    AdventureCombatEntity* rZev = AddMember("Zev", 0, 100);
    AdventureCombatEntity* rMei = AddMember("Mei", 1, 100);
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp");
    GiveAbility(rEnemy, "Attack", 100);
    // At priority 0 the weighted choice cannot pick Sting, so a sting proves that the script's
    // answer was followed.
    GiveAbility(rEnemy, "Sting", 0);

    struct Case
    {
        const char* mScript;
        bool mPassing;
        const char* mShownName; // null: no name shown
        // Health after the case, with the losses of the earlier rows included, so the rows depend
        // on their order: Mei falls to 95 in the second and Zev in the third. -1 means that either
        // may be hit and just the sum is checked.
        int mZevHealth;
        int mMeiHealth;
    };
    const Case cxCases[] = {
        { "ACE_SetProperty('Use Ability', 'Pass')", true, "Pass Turn", 100, 100 },
        { "ACE_SetProperty('Use Ability', 'Sting') ACE_SetProperty('Use Target', 'MEI')", false, "Sting", 100, 95 },
        { "ACE_SetProperty('Use Ability', 'Attack') ACE_SetProperty('Use Target', 'Zev')", false, nullptr, 95, 95 },
        // An unknown ability falls back to the weighted choice (only "Attack" weighs anything).
        { "ACE_SetProperty('Use Ability', 'Fireball') ACE_SetProperty('Use Target', 'Zev')", false, nullptr, -1, -1 },
        // An unknown target passes, showing the ability's name.
        { "ACE_SetProperty('Use Ability', 'Sting') ACE_SetProperty('Use Target', 'Nobody')", true, "Sting", -1, -1 },
        // A script that answers nothing falls back as well.
        { "local x = 1", false, nullptr, -1, -1 },
    };
    for (const Case& rCase : cxCases) {
        rEnemy->SetAIOverride(WriteAI(rCase.mScript).c_str());
        UI()->SetAttackDisplayName(nullptr);
        const int tTotalBefore = rZev->GetHealth() + rMei->GetHealth();
        // Answers must not carry over between runs: the last script sets none, and the "Sting" and
        // "Nobody" of the row before it would make the enemy pass.
        rEnemy->RunSmartAI();
        EXPECT_EQ(rEnemy->IsPassingTurn(), rCase.mPassing) << rCase.mScript;
        EXPECT_EQ(UI()->IsShowingAttackName(), rCase.mShownName != nullptr) << rCase.mScript;
        if (rCase.mShownName) {
            EXPECT_STREQ(UI()->GetAttackName(), rCase.mShownName) << rCase.mScript;
        }
        if (rCase.mZevHealth >= 0) {
            EXPECT_EQ(rZev->GetHealth(), rCase.mZevHealth) << rCase.mScript;
            EXPECT_EQ(rMei->GetHealth(), rCase.mMeiHealth) << rCase.mScript;
        } else {
            EXPECT_EQ(rZev->GetHealth() + rMei->GetHealth(), tTotalBefore - (rCase.mPassing ? 0 : 5)) << rCase.mScript;
        }
    }

    // Without a path the weighted AI acts.
    rEnemy->SetAIOverride(nullptr);
    rEnemy->RunSmartAI();
    EXPECT_FALSE(rEnemy->IsPassingTurn());
    EXPECT_STREQ(AdventureCombatEntity::xUseAction, "None");
}

TEST_F(CombatAITest, AttackNameIsCut)
{
    const std::string tLong(100, 'n');
    UI()->SetAttackDisplayName(tLong.c_str());
    // 100 characters go in and the first 79 come out.
    EXPECT_EQ(std::string(UI()->GetAttackName()), tLong.substr(0, 79));
    EXPECT_EQ(UI()->GetAttackNameTimer(), 15);
    UI()->SetAttackDisplayName(nullptr);
    EXPECT_FALSE(UI()->IsShowingAttackName());
    EXPECT_EQ(UI()->GetAttackNameTimer(), 0);
    // A cleared name reads as empty text, not as null, so it can be compared as a string.
    EXPECT_STREQ(UI()->GetAttackName(), "");
}

} // namespace
