// Combatant turns: the hit test, stun and its resist, the turn begin's damage over
// time and durations, the speed roll, the combat begin, and drops.
#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/CombatFixtures.h"
#include "core/base/BirchLinkedList.h"
#include "present/images/BirchBitmap.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// Drives combatants through the calls a fight makes on them and checks the figures left behind.
// Stats and effects are set first, then a hit test, turn begin, speed roll, combat begin or drop
// roll runs, and the getters are read. Stun build-up, effect durations and cooldowns carry over
// from one call to the next, so the order of steps inside a test matters. Random results are
// seeded and repeated, and checked as counts or as the set of values seen. Scripts report back
// through a Lua global or through the active combatant.
class CombatTurnTest : public ktest::CombatTest
{
};

struct HitCounts
{
    int mMisses = 0;
    int mCriticals = 0;
    int mHits = 0;
};

// Result 1 is a miss and 2 a critical; whatever else comes back is counted as a plain hit, so an
// unknown code would show up in mHits.
HitCounts CountHits(AdventureCombatEntity& rTarget, AdventureCombatEntity& rAttacker, AdventureCombatAction& rAbility, int pTrials)
{
    HitCounts tCounts;
    for (int i = 0; i < pTrials; i++) {
        const int tResult = rTarget.DoesAbilityHit(&rAttacker, &rAbility);
        if (tResult == 1) tCounts.mMisses++;
        else if (tResult == 2) tCounts.mCriticals++;
        else tCounts.mHits++;
    }
    return tCounts;
}

TEST_F(CombatTurnTest, HitTestExamples)
{
    AdventureCombatAction tAbility;
    tAbility.SetSpeedModifier(5);
    // Target speed 30, attacker speed 20 (15 + 5 from the ability), evasion 10, accuracy 5: X = 55.
    std::unique_ptr<AdventureCombatEntity> tTarget(MakeFighter("Target", 100, 10, 30));
    // The stored accuracy feeds the dodge and the stored evade feeds the accuracy, so these
    // setters look swapped. The two asserts below confirm the crossing before the hit test relies
    // on it.
    tTarget->SetBaseAcc(10);
    std::unique_ptr<AdventureCombatEntity> tAttacker(MakeFighter("Attacker", 100, 10, 15));
    tAttacker->SetBaseEvd(5);
    ASSERT_EQ(tTarget->GetDodgeBonus(), 10);
    ASSERT_EQ(tAttacker->GetAccuracyBonus(), 5);

    srand(55);
    const HitCounts tSlow = CountHits(*tTarget, *tAttacker, tAbility, 10000);
    // Both X figures in this test fit 5 * (target speed - attacker speed) + evasion - accuracy,
    // here 5 * 10 + 10 - 5 = 55. X acts as the miss chance in percent, so about 5500 of 10000
    // trials miss. The standard deviation is about 50, which makes the margin of 200 four of them.
    EXPECT_NEAR(tSlow.mMisses, 5500, 200);
    EXPECT_EQ(tSlow.mCriticals, 0);

    // A stunned target, or one whose stun is full, is never missed.
    tTarget->SetStunned(true);
    EXPECT_EQ(CountHits(*tTarget, *tAttacker, tAbility, 2000).mMisses, 0);
    // The flag has to go first, so that the next count depends on the build-up alone: 100 points
    // against a resist of 100 at level 0.
    tTarget->SetStunned(false);
    tTarget->ApplyEffect("Bash", 6, 100, 1);
    EXPECT_EQ(CountHits(*tTarget, *tAttacker, tAbility, 2000).mMisses, 0);

    // Attacker speed 30 against target speed 10: X = -100, every hit is critical.
    std::unique_ptr<AdventureCombatEntity> tFast(MakeFighter("Fast", 100, 10, 25));
    std::unique_ptr<AdventureCombatEntity> tSlowTarget(MakeFighter("Slow", 100, 10, 10));
    // The ability still adds its 5, so the attacker's 25 counts as 30 and X is 5 * (10 - 30) =
    // -100.
    const HitCounts tCrushing = CountHits(*tSlowTarget, *tFast, tAbility, 2000);
    EXPECT_EQ(tCrushing.mCriticals, 2000);

    // Missing arguments miss.
    EXPECT_EQ(tTarget->DoesAbilityHit(nullptr, &tAbility), 1);
    EXPECT_EQ(tTarget->DoesAbilityHit(tAttacker.get(), nullptr), 1);
}

// The resist is the threshold times a factor that grows with the stun level: 1, 1.7, 2.3, 2.8,
// 3.2, 4 and 5 for levels 0 to 6. A threshold of 60 at level 1 gives 102, and a threshold of 0
// still gives a resist of 1.
TEST_F(CombatTurnTest, StunResistTable)
{
    AdventureCombatEntity tEntity;
    const struct
    {
        int mThreshold;
        int mLevel;
        int mResist;
    } cxCases[] = {
        { 100, 0, 100 }, { 100, 1, 170 }, { 100, 2, 230 }, { 100, 3, 280 }, { 100, 4, 320 },
        { 100, 5, 400 }, { 100, 6, 500 }, { 0, 0, 1 },     { 0, 6, 1 },     { 60, 1, 102 },
    };
    for (const auto& rCase : cxCases) {
        tEntity.SetStunThreshold(rCase.mThreshold);
        tEntity.SetStunLevel(rCase.mLevel);
        EXPECT_EQ(tEntity.ComputeStunResist(), rCase.mResist) << rCase.mThreshold << " " << rCase.mLevel;
    }
}

TEST_F(CombatTurnTest, StunSequence)
{
    std::unique_ptr<AdventureCombatEntity> tEntity(MakeFighter("Golem", 100));
    tEntity->ApplyEffect("Bash", 6, 100, 1);
    // The build-up of 100 reaches the level 0 resist of 100, so this turn begins stunned. The stun
    // spends the 100 points, raises the level and starts a recovery countdown of 3.
    tEntity->RunTurnBegin();
    EXPECT_TRUE(tEntity->IsStunned());
    EXPECT_TRUE(tEntity->GetTurnStartFlag());
    EXPECT_EQ(tEntity->GetStunAccumulated(), 0);
    EXPECT_EQ(tEntity->GetStunLevel(), 1);
    EXPECT_EQ(tEntity->GetStunRecoveryCountdown(), 3);

    tEntity->ApplyEffect("Bash", 6, 40, 1);
    // This turn the stun ends and 10 points wear off, 40 to 30, while the countdown drops by one.
    tEntity->RunTurnBegin();
    EXPECT_FALSE(tEntity->IsStunned());
    EXPECT_EQ(tEntity->GetStunAccumulated(), 30);
    EXPECT_EQ(tEntity->GetStunRecoveryCountdown(), 2);

    tEntity->ApplyEffect("Bash", 6, 100, 1);
    // 30 + 100 = 130 would have stunned at level 0, but level 1 resists up to 170. The turn only
    // takes the usual 10 off, leaving 120.
    tEntity->RunTurnBegin();
    EXPECT_EQ(tEntity->GetStunAccumulated(), 120);
    EXPECT_EQ(tEntity->GetStunRecoveryCountdown(), 1);
    // The countdown runs out: level 0 again, 110 of a resist of 170 rescaled to the threshold.
    tEntity->RunTurnBegin();
    EXPECT_EQ(tEntity->GetStunRecoveryCountdown(), 0);
    EXPECT_EQ(tEntity->GetStunLevel(), 0);
    // 120 loses 10 to become 110, and 110 * 100 / 170 = 64.7 is cut to 64. Rescaling keeps the
    // same share of the resist when the level falls.
    EXPECT_EQ(tEntity->GetStunAccumulated(), 64);
    EXPECT_FALSE(tEntity->IsStunned());
}

TEST_F(CombatTurnTest, TurnBeginDamageOverTimeAndDurations)
{
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp", 100);
    rEnemy->ApplyEffect("Cut", 3, 10, 2);
    rEnemy->ApplyEffect("Sting", 2, 5, 1);
    rEnemy->ApplyEffect("Ward", 10, 5, -1);
    // Effects deal their damage before their durations are counted down, so the one-turn Sting
    // still hurts: 100 - 10 - 5 = 85.
    rEnemy->RunTurnBegin();
    EXPECT_EQ(rEnemy->GetHealth(), 85);
    BirchLinkedList* rPending = UI()->GetPendingDamageNumbers();
    // Each of the two damaging effects queues its own number, in the order they were applied; the
    // ward queues none.
    ASSERT_EQ(rPending->GetListSize(), 2);
    EXPECT_EQ(static_cast<AdventureCombatAnimation*>(rPending->GetElementBySlot(0))->GetNumber(), 10);
    EXPECT_EQ(static_cast<AdventureCombatAnimation*>(rPending->GetElementBySlot(1))->GetNumber(), 5);
    EXPECT_STREQ(static_cast<AdventureCombatAnimation*>(rPending->GetElementBySlot(0))->GetSoundEffect(), "Combat|Impact_Debuff");
    // The poison ran out; the bleed has a turn left; the endless ward stays.
    EXPECT_EQ(rEnemy->GetEffectList()->GetListSize(), 2);
    EXPECT_EQ(rEnemy->ComputeTotalModifier(3), 10);
    EXPECT_EQ(rEnemy->ComputeTotalModifier(2), 0);

    // Dying of them takes every effect away.
    rEnemy->GetEffectList()->ClearList();
    rEnemy->SetHealth(12);
    rEnemy->ApplyEffect("Gash", 3, 10, 5);
    // Far more than one stun needs: with the default threshold of 100, about 400 points remain
    // after the first stun, still above the level 1 resist of 170.
    rEnemy->ApplyEffect("Bash", 6, 500, 1);
    rEnemy->RunTurnBegin();
    EXPECT_EQ(rEnemy->GetHealth(), 2);
    EXPECT_TRUE(rEnemy->IsStunned());
    // The bleed's 10 exceeds the 2 health left, so health stops at 0. The leftover build-up would
    // be enough for another stun, yet the dead combatant ends up not stunned.
    rEnemy->RunTurnBegin();
    EXPECT_EQ(rEnemy->GetHealth(), 0);
    EXPECT_EQ(rEnemy->GetEffectList()->GetListSize(), 0);
    EXPECT_FALSE(rEnemy->IsStunned());

    // Cooldowns of top-level entries fall by one a turn, not below 0.
    std::unique_ptr<AdventureCombatEntity> tUser(MakeFighter("User", 50));
    AdventureCombatAction* nAbility = new AdventureCombatAction();
    nAbility->SetName("Lunge");
    nAbility->SetCooldownRemaining(2);
    tUser->RegisterAction(nAbility);
    tUser->RunTurnBegin();
    EXPECT_EQ(nAbility->GetCooldownRemaining(), 1);
    // BeginCombat leaves the cooldown at 0, so the turn after it starts from the floor and must
    // not go negative.
    tUser->BeginCombat();
    EXPECT_EQ(nAbility->GetCooldownRemaining(), 0);
    tUser->RunTurnBegin();
    EXPECT_EQ(nAbility->GetCooldownRemaining(), 0);
}

TEST_F(CombatTurnTest, BeginCombatAndSpeedRoll)
{
    std::unique_ptr<AdventureCombatEntity> tEntity(MakeFighter("Wasp", 50, 5, 16));
    tEntity->SetBaseIni(3);
    tEntity->ApplyEffect("Haste", 7, 4, 2);
    tEntity->ApplyEffect("Quick", 13, 2, 2);
    srand(3);
    std::set<int> tRolls;
    for (int i = 0; i < 200; i++) {
        tEntity->RollSpeed(false);
        tRolls.insert(tEntity->GetRolledSpeed());
    }
    // Speed 16, initiative 3 and the two effects of 4 and 2 make 25, and the roll adds 0 to 4.
    // With 200 rolls, missing one of the five values is practically impossible.
    EXPECT_EQ(tRolls, (std::set<int>{ 25, 26, 27, 28, 29 }));
    // Passing true lifts the whole range by 100.
    tEntity->RollSpeed(true);
    EXPECT_GE(tEntity->GetRolledSpeed(), 125);
    EXPECT_LE(tEntity->GetRolledSpeed(), 129);

    tEntity->ApplyEffect("Bash", 6, 80, 1);
    tEntity->SetStunLevel(2);
    tEntity->SetComboPoints(3);
    tEntity->BeginCombat();
    EXPECT_EQ(tEntity->GetEffectList()->GetListSize(), 0);
    EXPECT_EQ(tEntity->GetStunAccumulated(), 0);
    EXPECT_EQ(tEntity->GetStunLevel(), 0);
    EXPECT_EQ(tEntity->GetComboPoints(), 0);
}

TEST_F(CombatTurnTest, AIScriptReasons)
{
    ktest::TempDir tDir;
    // The "or ''" covers the first run, when the global is still nil and joining it to a string
    // would raise a Lua error.
    const std::string tScript = tDir.Write("AI.lua", "gReasons = (gReasons or '') .. LM_GetScriptArgument(0, \"N\") .. ';'\n");
    std::unique_ptr<AdventureCombatEntity> tEntity(MakeFighter("Wasp", 50));
    tEntity->SetAIOverride("DUMB AI");
    tEntity->BeginCombat();
    tEntity->BeginRound();
    // "DUMB AI" stands in place of a script path, and the script has not run: the global was never
    // set.
    EXPECT_EQ(GlobalText("gReasons"), "nil");
    tEntity->SetAIOverride(tScript.c_str());
    tEntity->BeginCombat();
    tEntity->BeginRound();
    // The combat begin passes reason 0 and the round begin reason 1.
    EXPECT_EQ(GlobalText("gReasons"), "0;1;");
}

TEST_F(CombatTurnTest, OverlappingDrops)
{
    std::unique_ptr<AdventureCombatEntity> tEither(MakeFighter("Wasp", 10));
    // The two ranges are inclusive and together cover 0 to 99 without overlap, so every roll gives
    // exactly one drop.
    tEither->RegisterDrop(0, 49, "Wasp Stinger");
    tEither->RegisterDrop(50, 99, "Healing Tincture");
    std::unique_ptr<AdventureCombatEntity> tBoth(MakeFighter("Golem", 10));
    tBoth->RegisterDrop(0, 99, "Moss");
    tBoth->RegisterDrop(0, 99, "Stone");

    srand(8);
    std::set<std::string> tSeen;
    for (int i = 0; i < 50; i++) {
        BirchLinkedList tNames(true);
        BirchLinkedList tImages(false);
        tEither->AppendDropsToList(&tNames, &tImages);
        ASSERT_EQ(tNames.GetListSize(), 1);
        ASSERT_EQ(tImages.GetListSize(), 1);
        // A drop without an image still adds an entry, the dummy pointer, which keeps both lists
        // the same length and in step.
        EXPECT_EQ(tImages.GetHead(), &AdventureCombatEntity::xDummyPtr);
        tSeen.insert(static_cast<const char*>(tNames.GetHead()));
    }
    EXPECT_EQ(tSeen, (std::set<std::string>{ "Healing Tincture", "Wasp Stinger" }));

    // The item-image script reports each drop's image.
    ktest::TempDir tDir;
    const std::string tScript = tDir.Write("Images.lua", "ACE_SetProperty(\"Item Image Path\", \"Root/Images/Items/Sample/\" .. LM_GetScriptArgument(0))\n");
    mLibrary->AddPath("Root/Images/Items/Sample/");
    // Only Stone gets a bitmap. The script names a path for Moss too, but nothing is registered
    // there, so Moss falls back to the dummy pointer.
    mLibrary->RegisterPointer("Root/Images/Items/Sample/Stone", new BirchBitmap(), BirchBitmap::DeleteThis);
    ResetString(AdventureLevel::xItemImageListPath, tScript.c_str());
    // The script reports on the active combatant.
    mLibrary->PushActiveEntity(tBoth.get());
    BirchLinkedList tNames(true);
    BirchLinkedList tImages(false);
    tBoth->AppendDropsToList(&tNames, &tImages);
    mLibrary->PopActiveEntity();
    ASSERT_EQ(tNames.GetListSize(), 2);
    EXPECT_STREQ(static_cast<const char*>(tNames.GetElementBySlot(0)), "Moss");
    EXPECT_STREQ(static_cast<const char*>(tNames.GetElementBySlot(1)), "Stone");
    EXPECT_EQ(tImages.GetElementBySlot(0), &AdventureCombatEntity::xDummyPtr);
    EXPECT_EQ(tImages.GetElementBySlot(1), mLibrary->GetEntry("Root/Images/Items/Sample/Stone"));

    // No drops, or no list: nothing.
    std::unique_ptr<AdventureCombatEntity> tNone(MakeFighter("None", 10));
    tNone->AppendDropsToList(&tNames, &tImages);
    tBoth->AppendDropsToList(nullptr, &tImages);
    // Both lists already hold two entries from the call above, so an unchanged count shows that
    // neither call added a name.
    EXPECT_EQ(tNames.GetListSize(), 2);
}

} // namespace
