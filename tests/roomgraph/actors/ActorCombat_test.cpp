// Room actors fighting: the statistics setters, the hit and damage rolls in their
// three voices, knockout, defeat, confusion and revival, attack phrases and banes.
#include "roomgraph/actors/ActorFixture.h"

#include "world/entities/EntityManager.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Stages fights in a two-room level and checks the exact console lines, the statistics left behind
// and whether an actor stays or goes. The usual path is to build actors with chosen statistics,
// seed rand for the coming dice, attack, and compare the lines written since. Seeding must follow
// any other use of rand, or the rolls shift. Setters, revival, phrases and banes need no dice and
// are called directly.
class ActorCombatTest : public ktest::ActorTest
{
protected:
    void SetUp() override
    {
        ktest::ActorTest::SetUp();
        Build("Hall:E=Yard;Yard:W=Hall");
    }
    // Set fills the current pools from the maxima, so health is overwritten afterwards and a
    // fighter can begin hurt, say with 3 of 10. Attack is 0, which leaves damage as weapon power
    // plus roll.
    Actor* Fighter(const char* pName, int pTeam, bool pPlayer, int pHealth, int pDefence, int pAccuracy)
    {
        Actor* tActor = NewActor(pName, "Hall", pTeam, pPlayer);
        CombatStats tStats;
        tStats.Set(10, 10, 10, 0, pDefence, pAccuracy);
        tStats.mHealth = pHealth;
        tActor->SetCombatStatistics(tStats);
        return tActor;
    }
};

// A hit needs accuracy, weapon accuracy and roll to add up to at least defence plus weapon
// defence: 10 against 10 lands, 9 against 10 does not. Which side is the player, if either, picks
// the wording.
TEST_F(ActorCombatTest, TheHitRollMeetsDefenceAndEachVoiceHasItsLines)
{
    struct Case
    {
        const char* mName;
        bool mAttackerIsPlayer;
        bool mTargetIsPlayer;
        int mDefence;
        int mHitRoll;
        int mDamageRoll;
        std::vector<std::string> mLines;
    };
    const Case cxCases[] = {
        { "defence 10, roll 10", true, false, 10, 10, 4,
          { "You attack Wolf! (0 + 0 + 10) vs (10 + 0): Hit!", "You deal 4 damage to Wolf. (4 remaining)" } },
        { "defence 10, roll 9", true, false, 10, 9, 2,
          { "You attack Wolf! (0 + 0 + 9) vs (10 + 0): Miss!", "Your attack missed Wolf." } },
        { "defence 11, roll 10", true, false, 11, 10, 2,
          { "You attack Wolf! (0 + 0 + 10) vs (11 + 0): Miss!", "Your attack missed Wolf." } },
        { "enemy voice", false, true, 3, 5, 2,
          { "Bear attacks you! (0 + 0 + 5) vs (3 + 0): Hit!", "Bear deals 2 damage to you. (6 remaining)" } },
        { "enemy miss", false, true, 6, 5, 2,
          { "Bear attacks you! (0 + 0 + 5) vs (6 + 0): Miss!", "Bear's attack missed you." } },
        { "neutral voice", false, false, 1, 1, 3,
          { "Bear attacks Wolf! (0 + 0 + 1) vs (1 + 0): Hit!", "Bear deals 3 damage to Wolf. (5 remaining)" } },
        { "neutral miss", false, false, 2, 1, 3,
          { "Bear attacks Wolf! (0 + 0 + 1) vs (2 + 0): Miss!", "Bear's attack missed Wolf." } },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        if (!rCase.mAttackerIsPlayer && !rCase.mTargetIsPlayer) NewActor("Watcher", "Hall", 1, true);
        Actor* tAttacker = Fighter(rCase.mAttackerIsPlayer ? "Wolf" : "Bear", 1, rCase.mAttackerIsPlayer, 10, 0, 0);
        if (rCase.mAttackerIsPlayer) tAttacker->SetName("Hero");
        Actor* tTarget = Fighter(rCase.mTargetIsPlayer ? "Hero" : "Wolf", 2, rCase.mTargetIsPlayer, 8, rCase.mDefence, 0);
        SeedForRolls({ HitRoll(rCase.mHitRoll), DamageRoll(rCase.mDamageRoll) });
        const size_t tStart = Console().size();
        tAttacker->AttackTarget(tTarget);
        EXPECT_EQ(ConsoleFrom(tStart), rCase.mLines);
        EXPECT_TRUE(tAttacker->HasHandledTurn());
        EXPECT_EQ(Actor::xInstruction, -2);
        // Later rows register the same names again, so the manager is emptied; this row's actor
        // pointers must not be used past this point.
        mEntities->ClearAll();
    }
}

// The sums tie: 2 + 1 + 9 is 12 against 9 + 3, a hit. The sword's 5 plus a roll of 2 takes the
// wolf from 10 to 3.
TEST_F(ActorCombatTest, WeaponsAddAccuracyDamageAndDefenceButArmourDoesNot)
{
    Actor* tHero = Fighter("Hero", 1, true, 10, 0, 2);
    Actor* tWolf = Fighter("Wolf", 2, false, 10, 9, 0);
    InventoryItem* tSword = Item("Sword", InventoryItem::cxTypeWeapon);
    tSword->SetAccuracyPower(1);
    tSword->SetAttackPower(5);
    tHero->EquipWeapon(tSword);
    InventoryItem* tFang = Item("Fang", InventoryItem::cxTypeWeapon);
    tFang->SetDefensePower(3);
    tWolf->EquipWeapon(tFang);
    InventoryItem* tHide = Item("Hide", InventoryItem::cxTypeArmour);
    // Were armour counted, even the best roll, 2 + 1 + 10, would miss, so the hit proves that it
    // is not.
    tHide->SetDefensePower(50);
    tWolf->EquipArmor(tHide);
    Actor::xPrintPaddingLines = true;
    const size_t tStart = Console().size();
    SeedForRolls({ HitRoll(9), DamageRoll(2) });
    tHero->AttackTarget(tWolf);
    EXPECT_EQ(ConsoleFrom(tStart), (std::vector<std::string>{ "You attack Wolf! (2 + 1 + 9) vs (9 + 3): Hit!", " ",
                                                               "You deal 7 damage to Wolf. (3 remaining)", " " }));
    EXPECT_EQ(tWolf->GetCombatStatistics().mHealth, 3);

    // Without the rolls only the outcome is told; script-made weapons cannot overflow the sums.
    Actor::xPrintCombatRolls = false;
    Actor::xPrintPaddingLines = false;
    // A roll added to either power would pass INT_MAX; the expected 2147483647 shows damage held
    // at the limit. Any roll ends the same way, so no seed is needed, and health stops at 0.
    tSword->SetAttackPower(INT_MAX);
    tSword->SetAccuracyPower(INT_MAX);
    const size_t tNext = Console().size();
    tHero->AttackTarget(tWolf);
    EXPECT_EQ(ConsoleFrom(tNext), (std::vector<std::string>{ "You deal 2147483647 damage to Wolf. (0 remaining)" }));
    EXPECT_TRUE(tWolf->IsSelfDestructing());
}

TEST_F(ActorCombatTest, KnockoutStunsAPersistingActorAndDefeatTakesTheOtherAway)
{
    Actor* tHero = Fighter("Hero", 1, true, 10, 0, 20);
    Actor* tWolf = Fighter("Wolf", 2, false, 3, 0, 0);
    // The flag must be set before the blow, since it picks the ending: the wolf stays, stunned for
    // 15 turns, while the rat without it leaves the room.
    tWolf->SetPersistFlag(true);
    SeedForRolls({ HitRoll(1), DamageRoll(4) });
    tHero->AttackTarget(tWolf);
    EXPECT_EQ(Console(), (std::vector<std::string>{ "You attack Wolf! (20 + 0 + 1) vs (0 + 0): Hit!",
                                                    "You deal 4 damage to Wolf. (0 remaining)",
                                                    "Wolf falls to the ground, too hurt to move!" }));
    EXPECT_EQ(tWolf->GetTurnsToRecovery(), 15);
    EXPECT_FALSE(tWolf->IsSelfDestructing());

    Actor* tRat = Fighter("Rat", 2, false, 2, 0, 0);
    const size_t tStart = Console().size();
    SeedForRolls({ HitRoll(1), DamageRoll(2) });
    tHero->AttackTarget(tRat);
    EXPECT_EQ(ConsoleFrom(tStart), (std::vector<std::string>{ "You attack Rat! (20 + 0 + 1) vs (0 + 0): Hit!",
                                                              "You deal 2 damage to Rat. (0 remaining)" }))
        << "the defeat message comes after the rat has already left the room";
    EXPECT_TRUE(tRat->IsSelfDestructing());
    EXPECT_EQ(tRat->GetCurrentRoom(), nullptr);
    EXPECT_EQ(Room("Hall")->GetEntitiesPresentTotal(), 2);

    // Attacks on nothing, on oneself or on a non-actor by id still spend the turn.
    tHero->SetTurnHandled(false);
    // Passed as a pointer, null and the attacker itself are turned away with the turn unspent. By
    // id the turn is spent, even with the attacker's own id.
    tHero->AttackTarget(static_cast<Actor*>(nullptr));
    tHero->AttackTarget(tHero);
    EXPECT_FALSE(tHero->HasHandledTurn());
    tHero->AttackTarget(tHero->GetID());
    EXPECT_TRUE(tHero->HasHandledTurn());
    EXPECT_EQ(Console().size(), tStart + 2);
}

TEST_F(ActorCombatTest, SettersKeepThePoolsInRange)
{
    Actor* tWolf = Fighter("Wolf", 2, false, 10, 0, 0);
    NewActor("Hero", "Hall", 1, true);
    // Needed before health or willpower reach zero, where an actor without the flag is removed, as
    // the rat is below.
    tWolf->SetPersistFlag(true);
    tWolf->SetHealth(25);
    EXPECT_EQ(tWolf->GetCombatStatistics().mHealth, 10) << "a raise is held at the maximum";
    // The bypass ignores the maximum of 10. Going from 25 to 20 is a lowering, so that value may
    // stay above it too.
    tWolf->SetHealthBypass(25);
    EXPECT_EQ(tWolf->GetCombatStatistics().mHealth, 25);
    tWolf->SetHealth(20);
    EXPECT_EQ(tWolf->GetCombatStatistics().mHealth, 20) << "a lowering never clamps";
    tWolf->SetHealth(-4);
    EXPECT_EQ(tWolf->GetCombatStatistics().mHealth, 0);
    EXPECT_EQ(tWolf->GetTurnsToRecovery(), 15) << "knocked out, silently";
    tWolf->SetStamina(-3);
    EXPECT_EQ(tWolf->GetCombatStatistics().mStamina, 0);
    tWolf->SetStamina(99);
    EXPECT_EQ(tWolf->GetCombatStatistics().mStamina, 10);
    tWolf->SetWillPower(1);
    tWolf->SetWillPower(0);
    EXPECT_FALSE(tWolf->IsSelfDestructing()) << "a persisting actor is only confounded";
    // Willpower may go below zero, unlike health and stamina; here -50 stops at -5 and 50 at the
    // maximum of 10.
    tWolf->SetWillPower(-50);
    EXPECT_EQ(tWolf->GetCombatStatistics().mWillpower, -5);
    tWolf->SetWillPower(50);
    EXPECT_EQ(tWolf->GetCombatStatistics().mWillpower, 10);
    EXPECT_TRUE(Console().empty()) << "the setters respond silently";
    tWolf->RespondToConfounded(false);
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Wolf slumps to the side, totally unable to focus." }));

    Actor* tRat = Fighter("Rat", 2, false, 10, 0, 0);
    tRat->SetWillPower(0);
    EXPECT_TRUE(tRat->IsSelfDestructing());
    EXPECT_EQ(tRat->GetCurrentRoom(), nullptr);

    // A maximum of 0 is stored as 1, and the actor then reports that it has no combat statistics.
    Actor tStone;
    CombatStats tStats;
    tStats.Clear();
    tStats.mHealthMax = 0;
    tStone.SetCombatStatistics(tStats);
    EXPECT_FALSE(tStone.HasCombatStatistics());
    EXPECT_EQ(tStone.GetCombatStatistics().mHealthMax, 1);
}

TEST_F(ActorCombatTest, ReviveRestoresAQuarterOrEverything)
{
    struct Case
    {
        int mMaxHealth;
        int mHealth;
        int mWillpower;
        bool mToFull;
        int mHealthAfter;
        int mWillpowerAfter;
    };
    // Without the full flag a pool is raised to a quarter of its maximum, never lowered, and
    // health gets at least 1. 10 / 4 gives 2, 3 / 4 gives 0 and so 1, and 7 of 12 stays because it
    // is above 3. Maximum willpower is 12, hence its 3.
    const Case cxCases[] = {
        { 10, 1, 10, false, 2, 10 },
        { 3, 0, -2, false, 1, 3 },
        { 12, 7, 0, false, 7, 3 },
        { 10, 1, 0, true, 10, 12 },
    };
    NewActor("Hero", "Hall", 1, true);
    for (const Case& rCase : cxCases) {
        Actor* tWolf = NewActor("Wolf", "Hall");
        CombatStats tStats;
        tStats.Set(rCase.mMaxHealth, 12, 5, 0, 0, 0);
        tStats.mHealth = rCase.mHealth;
        tStats.mWillpower = rCase.mWillpower;
        tWolf->SetCombatStatistics(tStats);
        tWolf->SetRecoverToFullFlag(rCase.mToFull);
        tWolf->SetTurnsToRecover(4);
        tWolf->SetTurnHandled(true);
        tWolf->Revive(false);
        EXPECT_EQ(tWolf->GetCombatStatistics().mHealth, rCase.mHealthAfter) << rCase.mMaxHealth;
        EXPECT_EQ(tWolf->GetCombatStatistics().mWillpower, rCase.mWillpowerAfter) << rCase.mMaxHealth;
        EXPECT_FALSE(tWolf->IsStunned());
        EXPECT_FALSE(tWolf->HasHandledTurn());
        EXPECT_EQ(Console().back(), "Wolf gets back up!");
        mEntities->RemovePointer("Wolf");
    }
}

TEST_F(ActorCombatTest, AttackPhrasesAreTemplatesNeverFormats)
{
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    Actor* tWolf = NewActor("Wolf", "Hall");
    Actor* tBear = NewActor("Bear", "Hall");
    struct Case
    {
        Actor* mAttacker;
        Actor* mVictim;
        const char* mPhrase; // null: the default
        std::string mResult;
    };
    const std::string tLongName(400, 'x');
    // In the player's voice the first %s is the victim; in the neutral voice it is the attacker,
    // followed by the victim. Further %s become empty, %% becomes one sign, and other sequences
    // are copied as they stand. An actor's rows without a phrase come first, since a phrase once
    // set stays.
    const Case cxCases[] = {
        { tHero, tWolf, nullptr, "You attack Wolf!" },
        { tWolf, tHero, nullptr, "Wolf attacks you!" },
        { tWolf, tBear, nullptr, "Wolf attacks Bear!" },
        { tWolf, tBear, "%s bites %s for 100%% and %n%d%x %", "Wolf bites Bear for 100% and %n%d%x %" },
        { tWolf, tBear, "%s %s %s %s!", "Wolf Bear  !" },
        { tHero, tWolf, "You hit %s and %s", "You hit Wolf and " },
        { tWolf, tBear, "%", "%" },
    };
    for (const Case& rCase : cxCases) {
        if (rCase.mPhrase) {
            rCase.mAttacker->SetAsPlayerAttackPhrase(rCase.mPhrase);
            rCase.mAttacker->SetAsEnemyAttackPhrase(rCase.mPhrase);
            rCase.mAttacker->SetAsNeutralAttackPhrase(rCase.mPhrase);
        }
        // The text is allocated for the caller, who releases it with free; that holds for the
        // null-victim message as well.
        char* tText = rCase.mAttacker->AssembleAttackPhrase(rCase.mVictim);
        EXPECT_EQ(std::string(tText), rCase.mResult);
        free(tText);
    }
    char* tNull = tWolf->AssembleAttackPhrase(nullptr);
    EXPECT_STREQ(tNull, "Error: Victim was NULL.");
    free(tNull);

    // Names of any length go in whole.
    tBear->SetName(tLongName.c_str());
    // Wolf and the 400 letters fill the first two places and the remaining %s vanish. The %%
    // yields a sign that is not read again with the s after it, so the text ends in a plain %s.
    tWolf->SetAsNeutralAttackPhrase("%s%s%s%s%s%s%s%s%s%s%%s");
    char* tLong = tWolf->AssembleAttackPhrase(tBear);
    EXPECT_EQ(std::string(tLong), "Wolf" + tLongName + "%s");
    free(tLong);
}

// Silver is the first entry on the sword that the wolf shares, so 2.5 wins, although the wolf was
// given Beast first. 1 is the neutral answer when unarmed, when no bane is shared or when the id
// is unknown.
TEST_F(ActorCombatTest, TheWeaponsBaneAgainstATarget)
{
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    Actor* tWolf = NewActor("Wolf", "Hall");
    tWolf->AddBane("Beast");
    tWolf->AddBane("Silver");
    EXPECT_FLOAT_EQ(tHero->GetBaneOfTarget(tWolf->GetID()), 1.0f) << "unarmed";
    InventoryItem* tSword = Item("Sword", InventoryItem::cxTypeWeapon);
    tSword->AddBane("Undead", 3.0f);
    tSword->AddBane("Silver", 2.5f);
    tSword->AddBane("Beast", 1.5f);
    tHero->EquipWeapon(tSword);
    EXPECT_FLOAT_EQ(tHero->GetBaneOfTarget(tWolf->GetID()), 2.5f) << "the weapon's order decides";
    EXPECT_FLOAT_EQ(tHero->GetBaneOfTarget(tHero->GetID()), 1.0f);
    EXPECT_FLOAT_EQ(tHero->GetBaneOfTarget(424242), 1.0f);
}

} // namespace
