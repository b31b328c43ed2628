// Abilities carried out: raw damage with its draws, resistances, the target bonus
// and tourist mode; the outcomes of one execution on a target; what Execute adds
// around it; the effect texts; and the combat sound queue.
#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/HPTickerPack.h"
#include "adventure/combat/CombatFixtures.h"
#include "core/base/BirchLinkedList.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Carries out one ability between a party member and an enemy, then reads the outcome from their
// health and effects and from the combat screen's queues of texts, damage numbers and health
// tickers. Texts, Numbers and Tickers turn those queues into plain vectors that a test can compare
// in one step. The queues, the text delay and tourist mode live on the screen, not on the ability,
// so the table tests reset what they use before each case. They then make a fresh strike, let the
// case change it, and execute it. The sound queue is static and shared by all abilities.
class CombatActionTest : public ktest::CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        mUser = AddMember("Zev", 0, 100, 10, 0);
        // Half of the maximum, so both a heal and a drain on the user show up; at full health a
        // heal would be clipped away.
        mUser->SetHealth(50);
        mTarget = AddEnemy("Wasp", 100, 10, 0);
        mAbility = MakeStrike();
    }

    // Hits one enemy for the user's whole damage, without spread.
    static std::unique_ptr<AdventureCombatAction> MakeStrike()
    {
        std::unique_ptr<AdventureCombatAction> nAbility(new AdventureCombatAction());
        nAbility->SetName("Strike");
        nAbility->SetTargettingFlag(4);
        nAbility->SetDamageAmount(0, 1.0f);
        // True takes the spread out of the damage, so the strike deals exactly 10. DamageSpread
        // sets it to false to get the spread back.
        nAbility->SetDamageScatterFlag(true);
        return nAbility;
    }

    // The texts running on the combat screen, in queue order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> tTexts;
        for (BirchLinkedListEntry* rEntry = UI()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureCombatAnimation* rAnimation = static_cast<AdventureCombatAnimation*>(rEntry->rData);
            // The queue also holds entries that are not texts; mode 3 marks the ones that are.
            if (rAnimation->GetMode() == 3) tTexts.push_back(rAnimation->GetText());
        }
        return tTexts;
    }
    // The numbers waiting on the combat screen, healing negative.
    std::vector<int> Numbers() const
    {
        std::vector<int> tNumbers;
        for (BirchLinkedListEntry* rEntry = UI()->GetPendingDamageNumbers()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureCombatAnimation* rNumber = static_cast<AdventureCombatAnimation*>(rEntry->rData);
            // The stored number has no sign; the colour carries it. Any green means healing, so a
            // heal of 20 reads as -20 here while its ticker reads 20.
            tNumbers.push_back(rNumber->GetColor().g > 0.0f ? -rNumber->GetNumber() : rNumber->GetNumber());
        }
        return tNumbers;
    }
    // Tickers hold the change in health as it took place, with losses negative. A number can be
    // larger than its ticker: a huge hit on 60 health floats INT32_MAX but ticks -60.
    std::vector<int> Tickers() const
    {
        std::vector<int> tAmounts;
        for (BirchLinkedListEntry* rEntry = UI()->GetHPTickers()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tAmounts.push_back(static_cast<HPTickerPack*>(rEntry->rData)->mAmount);
        }
        return tAmounts;
    }

    AdventureCombatEntity* mUser = nullptr;
    AdventureCombatEntity* mTarget = nullptr;
    std::unique_ptr<AdventureCombatAction> mAbility;
};

TEST_F(CombatActionTest, ComputeDamage)
{
    mAbility->SetDamageAmount(12, -4.0f);
    mAbility->SetDamageAmount(8, 2.0f);
    mAbility->SetDamageAmount(9, 2.0f);
    // Type 0 gives 10 x 1.0 = 10. The negative amount on type 12 counts as a flat 4, not as a
    // share of the user's damage. Types 8 and 9 add nothing to direct damage, so the sum is 14.
    EXPECT_EQ(mAbility->ComputeDamage(mUser, mTarget, 1, true), 14);
    mTarget->SetResistance(0, 0.5f);
    // Resistance scales its own type alone: 10 x 0.5 = 5, plus the flat 4, gives 9.
    EXPECT_EQ(mAbility->ComputeDamage(mUser, mTarget, 1, true), 9);
    // Three targets with a bonus of 0.5: each amount rises by 1.0 before scaling.
    mAbility->SetDamageBonusFromTargets(0.5f);
    // The two targets beyond the first add 0.5 each. Type 0 becomes 2.0 x 10 x 0.5 = 10 and the
    // flat 4 becomes 5, together 15. With a single target there is no bonus and the result is 9
    // again.
    EXPECT_EQ(mAbility->ComputeDamage(mUser, mTarget, 3, true), 15);
    EXPECT_EQ(mAbility->ComputeDamage(mUser, mTarget, 1, true), 9);
    EXPECT_EQ(mAbility->ComputeDamage(nullptr, mTarget, 1, true), 0);
    EXPECT_EQ(mAbility->ComputeDamage(mUser, nullptr, 1, true), 0);

    // Three draws per taking part type even without a spread.
    srand(5);
    mAbility->ComputeDamage(mUser, mTarget, 1, true);
    const int tNext = rand();
    srand(5);
    // Types 0 and 12 take part, so 2 x 3 = 6 draws are used up; 8 and 9 draw nothing. Changing the
    // number of draws would shift every later roll of a seeded run.
    for (int i = 0; i < 6; i++) rand();
    EXPECT_EQ(rand(), tNext);

    // Tourist mode triples the base against enemies only.
    mTarget->SetResistance(0, 1.0f);
    mAbility->SetDamageAmount(12, 0.0f);
    UI()->SetTouristMode(true);
    // The attacker is the enemy in both calls, so it is the side of the one being hit that decides
    // whether 10 becomes 30.
    EXPECT_EQ(mAbility->ComputeDamage(mTarget, mTarget, 1, true), 30);
    EXPECT_EQ(mAbility->ComputeDamage(mTarget, mUser, 1, true), 10);
    UI()->SetTouristMode(false);
}

TEST_F(CombatActionTest, DamageSpread)
{
    // With an average of 100 the results read directly as percentages of the base.
    mTarget->SetDamageAverage(100);
    mAbility->SetDamageScatterFlag(false);
    srand(12);
    int tLow = 1000;
    int tHigh = 0;
    for (int i = 0; i < 2000; i++) {
        const int tDamage = mAbility->ComputeDamage(mTarget, mUser, 1, true);
        tLow = std::min(tLow, tDamage);
        tHigh = std::max(tHigh, tDamage);
        // With the last argument false the spread is left out even though the ability allows it,
        // so the result is the plain average.
        EXPECT_EQ(mAbility->ComputeDamage(mTarget, mUser, 1, false), 100);
    }
    EXPECT_GE(tLow, 85);
    EXPECT_LE(tHigh, 116);
    // The two checks above bound the spread; these two prove that there is one, as a constant 100
    // would pass the bounds.
    EXPECT_LT(tLow, 95);
    EXPECT_GT(tHigh, 105);
}

TEST_F(CombatActionTest, ExecuteOnOutcomes)
{
    struct Case
    {
        const char* mName;
        std::function<void()> mSetUp;
        int mTargetHealth;
        int mUserHealth;
        std::vector<std::string> mTexts;
        // In the order they were queued, the target's first: absorbing half of a 10 hit gives 10
        // for the target, then -5 for the healed user.
        std::vector<int> mNumbers;
        std::vector<int> mTickers;
        int mTargetStun;
    };
    // In each row the expected values follow the set-up: target health, user health, texts,
    // numbers, tickers, stun. The plain hit takes 100 to 90 and leaves no text.
    const std::vector<Case> cxCases = {
        { "hit", [] {}, 90, 50, {}, { 10 }, { -10 }, 0 },
        { "miss", [this] { mTarget->SetBaseSpeed(100); }, 100, 50, { "Dodged!" }, {}, {}, 0 },
        { "tourist miss hits", [this] {
              // The same speed gap that makes the case above a dodge. In tourist mode the blow
              // lands all the same and is tripled, 10 to 30.
              mTarget->SetBaseSpeed(100);
              UI()->SetTouristMode(true);
          }, 70, 50, {}, { 30 }, { -30 }, 0 },
        { "never misses", [this] {
              mTarget->SetBaseSpeed(100);
              mAbility->SetNeverMissFlag(true);
          }, 90, 50, {}, { 10 }, { -10 }, 0 },
        { "critical without animation", [this] { mUser->SetBaseSpeed(100); }, 88, 50, {}, { 12 }, { -12 }, 25 },
        { "critical with animation", [this] {
              // A speed lead of 100 makes the critical certain: 10 becomes 12 and the target
              // gathers 25 stun. The attached animation changes just the text, which the case
              // without one does not show.
              mUser->SetBaseSpeed(100);
              mAbility->AttachAnimation(2, 2);
          }, 88, 50, { "CRITICAL!" }, { 12 }, { -12 }, 25 },
        { "never crits", [this] {
              mUser->SetBaseSpeed(100);
              mAbility->SetNeverCriticalFlag(true);
          }, 90, 50, {}, { 10 }, { -10 }, 0 },
        { "friendly code never tested", [this] {
              mUser->SetBaseSpeed(100);
              // Code 7 aims at the user's own party. Such codes skip the roll, so even a lead of
              // 100 brings neither a critical nor stun.
              mAbility->SetTargettingFlag(7);
          }, 90, 50, {}, { 10 }, { -10 }, 0 },
        { "devastates", [this] { mAbility->SetDevastateFlag(true); }, 1, 50, {}, { 99 }, { -99 }, 0 },
        { "devastates the last point", [this] {
              mAbility->SetDevastateFlag(true);
              // Devastation ignores the strike's own 10 and takes all but one point, 99 of 100.
              // With a single point left it takes that one, so it can still defeat.
              mTarget->SetHealth(1);
          }, 0, 50, {}, { 1 }, { -1 }, 0 },
        { "protection 50 against bypass 20", [this] {
              // The bypass is taken off the protection: 50 - 20 leaves 30 percent, and 10 x 0.7 =
              // 7.
              mTarget->SetProtection(50);
              mAbility->SetProtectionBypass(20);
          }, 93, 50, {}, { 7 }, { -7 }, 0 },
        { "protection 20 against bypass 30", [this] {
              // 20 - 30 would be -10, but a surplus of bypass stops at zero protection: the hit is
              // 10, not 11.
              mTarget->SetProtection(20);
              mAbility->SetProtectionBypass(30);
          }, 90, 50, {}, { 10 }, { -10 }, 0 },
        { "absorption", [this] { mAbility->SetAbsorption(50); }, 90, 55, {}, { 10, -5 }, { -10, 5 }, 0 },
        { "negative absorption drains", [this] { mAbility->SetAbsorption(-3); }, 90, 47, {}, { 10, 3 }, { -10, -3 }, 0 },
        { "damage over time", [this] {
              // With no direct share left, the target loses no health at once and each type
              // becomes a lasting effect. The figure in brackets is the amount per turn: a bleed
              // of 10 over 3 turns gives 3, a corrosion of 10 over 5 turns gives 2.
              mAbility->SetDamageAmount(0, 0.0f);
              mAbility->SetDamageAmount(8, 1.0f);
              mAbility->SetDamageAmount(10, 1.0f);
              mAbility->SetDamageAmount(11, 1.0f);
          }, 100, 50, { "+Bleed (3)", "+Poison (3)", "+Corrode (2)" }, {}, {}, 0 },
        { "effects", [this] {
              mAbility->AddEffect(7, 0, -5, 2);
              // The second argument picks the receiver: 0 is the target, 1 the user. Both texts
              // land in the one screen queue.
              mAbility->AddEffect(9, 1, 3, 2);
              // Kind 6 adds its 40 straight to the target's stun and shows no text. The three
              // effects after it, two of other kinds and one with a duration of 0, show none
              // either.
              mAbility->AddEffect(6, 0, 40, 1);
              mAbility->AddEffect(15, 0, 40, 1);
              mAbility->AddEffect(0, 0, 40, 1);
              mAbility->AddEffect(8, 0, 40, 0);
          }, 90, 50, { "-Speed (-5)", "+AtkFixed (3)" }, { 10 }, { -10 }, 40 },
        { "target defeated stops", [this] {
              // The hit takes the last 10 points, and nothing more is applied to a defeated
              // target: the speed effect leaves no text.
              mTarget->SetHealth(10);
              mAbility->AddEffect(7, 0, -5, 2);
          }, 0, 50, {}, { 10 }, { -10 }, 0 },
        { "healing", [this] {
              mTarget->SetHealth(50);
              // Healing takes the place of the hit although the strike still has its damage share:
              // 50 + 20 = 70, with no damage number. Effects are applied as usual.
              mAbility->SetTargetHealing(20);
              mAbility->AddEffect(10, 0, 4, 2);
          }, 70, 50, { "+Prot (4)" }, { -20 }, { 20 }, 0 },
        { "healing percent", [this] {
              mTarget->SetHealth(50);
              // The percentage is of the maximum health: 25 percent of 100 is 25. Counted from the
              // present 50 it would be 12.
              mAbility->SetTargetHealingPercent(25);
          }, 75, 50, {}, { -25 }, { 25 }, 0 },
    };
    for (const Case& rCase : cxCases) {
        // Fresh figures for every case.
        mUser->SetHealth(50);
        mUser->SetBaseSpeed(0);
        // Effects left by an earlier case would go on changing speed, protection or damage in the
        // next one.
        mUser->GetEffectList()->ClearList();
        mTarget->SetHealth(100);
        mTarget->SetBaseSpeed(0);
        mTarget->SetProtection(0);
        mTarget->SetStunAccumulated(0);
        mTarget->GetEffectList()->ClearList();
        UI()->GetRunningAnimations()->ClearList();
        UI()->GetPendingDamageNumbers()->ClearList();
        UI()->GetHPTickers()->ClearList();
        UI()->ResetTextDelay();
        UI()->SetTouristMode(false);
        // The set-up functions reach the ability through the fixture when they are called, so the
        // new strike has to be in place before mSetUp runs.
        mAbility = MakeStrike();
        rCase.mSetUp();
        mAbility->ExecuteOn(mUser, mTarget);
        EXPECT_EQ(mTarget->GetHealth(), rCase.mTargetHealth) << rCase.mName;
        EXPECT_EQ(mUser->GetHealth(), rCase.mUserHealth) << rCase.mName;
        EXPECT_EQ(Texts(), rCase.mTexts) << rCase.mName;
        EXPECT_EQ(Numbers(), rCase.mNumbers) << rCase.mName;
        EXPECT_EQ(Tickers(), rCase.mTickers) << rCase.mName;
        EXPECT_EQ(mTarget->GetStunAccumulated(), rCase.mTargetStun) << rCase.mName;
    }
    UI()->SetTouristMode(false);
}

// Script figures at the ends of their range: sums, negations and conversions stay in
// the 32-bit range (health within 0 and its maximum, no wrap into the other sign).
TEST_F(CombatActionTest, ScriptFiguresAtTheirExtremes)
{
    struct Case
    {
        const char* mName;
        std::function<void()> mSetUp;
        int mTargetHealth;
        int mUserHealth;
        // Left empty where the floating number is not compared, as in the smallest bypass case.
        std::optional<std::vector<int>> mNumbers;
        std::vector<int> mTickers;
        int mTargetEffects;
        // Counting both sides shows who got the effect. A receiver of 257 cut down to a byte would
        // be 1, the user; expected are one effect on the target and none here.
        int mUserEffects;
        int mTargetDuration; // of the target's newest effect; 0 when not checked
    };
    const std::vector<Case> cxCases = {
        // A heal floats the 40 that the target was missing, not the dose.
        { "largest healing", [this] { mAbility->SetTargetHealing(INT32_MAX); }, 100, 50, std::vector<int>{ -40 }, { 40 }, 0, 0, 0 },
        { "largest healing percent", [this] { mAbility->SetTargetHealingPercent(INT32_MAX); }, 100, 50, std::vector<int>{ -40 },
          { 40 }, 0, 0, 0 },
        { "largest damage amount", [this] { mAbility->SetDamageAmount(0, 1.0e30f); }, 0, 50, std::vector<int>{ INT32_MAX }, { -60 },
          0, 0, 0 },
        // Far past the bottom of the range: shown as the largest healing there is.
        { "largest damage amount against protection 200", [this] {
              mTarget->SetProtection(50);
              // 50 - (-150) = 200 percent protection, so the factor is 1 - 2 = -1 and the huge hit
              // turns into a heal. It stops at -INT32_MAX because that value can still be negated
              // in 32 bits.
              mAbility->SetProtectionBypass(-150);
              mAbility->SetDamageAmount(0, 1.0e30f);
          }, 100, 50, std::vector<int>{ -INT32_MAX }, { 40 }, 0, 0, 0 },
        // The speed modifier lifts the user's speed far past the target's: a certain critical.
        { "largest speed modifier", [this] {
              mUser->SetBaseSpeed(1);
              // A sum that wrapped to a negative speed would end in a dodge. Here the critical
              // deals 12, and 60 - 12 = 48.
              mAbility->SetSpeedModifier(INT32_MAX);
          }, 48, 50, std::vector<int>{ 12 }, { -12 }, 0, 0, 0 },
        // Protection less a negative bypass is far past 100: the hit turns into healing.
        { "smallest protection bypass", [this] {
              mTarget->SetProtection(50);
              // Negating INT32_MIN does not fit in 32 bits, so the subtraction needs a wider type.
              // The heal then fills the missing 40 points.
              mAbility->SetProtectionBypass(INT32_MIN);
          }, 100, 50, std::nullopt, { 40 }, 0, 0, 0 },
        { "receiver beyond a byte is the target", [this] { mAbility->AddEffect(7, 257, -5, 2); }, 50, 50, std::vector<int>{ 10 },
          { -10 }, 1, 0, 2 },
        { "largest duration gains no turn", [this] {
              mAbility->SetGainDurationOnNonself(true);
              // The extra turn for others would push INT32_MAX over the edge into a negative
              // duration; it stays at the maximum.
              mAbility->AddEffect(7, 0, -5, INT32_MAX);
          }, 50, 50, std::vector<int>{ 10 }, { -10 }, 1, 0, INT32_MAX },
    };
    for (const Case& rCase : cxCases) {
        mUser->SetHealth(50);
        mUser->SetBaseSpeed(0);
        mUser->GetEffectList()->ClearList();
        // 60 of 100 leaves room both ways: a clipped heal shows as 40 and a clipped hit as -60.
        mTarget->SetHealth(60);
        mTarget->SetBaseSpeed(0);
        mTarget->SetProtection(0);
        mTarget->SetStunAccumulated(0);
        mTarget->GetEffectList()->ClearList();
        UI()->GetRunningAnimations()->ClearList();
        UI()->GetPendingDamageNumbers()->ClearList();
        UI()->GetHPTickers()->ClearList();
        UI()->ResetTextDelay();
        mAbility = MakeStrike();
        rCase.mSetUp();
        mAbility->ExecuteOn(mUser, mTarget);
        EXPECT_EQ(mTarget->GetHealth(), rCase.mTargetHealth) << rCase.mName;
        EXPECT_EQ(mUser->GetHealth(), rCase.mUserHealth) << rCase.mName;
        if (rCase.mNumbers) EXPECT_EQ(Numbers(), *rCase.mNumbers) << rCase.mName;
        EXPECT_EQ(Tickers(), rCase.mTickers) << rCase.mName;
        EXPECT_EQ(mTarget->GetEffectList()->GetListSize(), rCase.mTargetEffects) << rCase.mName;
        EXPECT_EQ(mUser->GetEffectList()->GetListSize(), rCase.mUserEffects) << rCase.mName;
        // The size is tested first so that the tail of an empty list is never read.
        if (rCase.mTargetDuration != 0 && mTarget->GetEffectList()->GetListSize() > 0) {
            EXPECT_EQ(static_cast<const CombatEffectPack*>(mTarget->GetEffectList()->GetTail())->mDuration, rCase.mTargetDuration)
                << rCase.mName;
        }
    }

    // The user's own healing through Execute: the largest flat amount and percent.
    for (const bool tPercent : { false, true }) {
        SCOPED_TRACE(tPercent ? "self healing percent" : "self healing");
        mUser->SetHealth(50);
        mTarget->SetHealth(60);
        mAbility = MakeStrike();
        // Without damage the target plays no part, and the user's health shows the self-healing
        // alone.
        mAbility->SetDamageAmount(0, 0.0f);
        if (tPercent) mAbility->SetSelfHealingPercent(INT32_MAX);
        else mAbility->SetSelfHealing(INT32_MAX);
        UI()->BuildTargetList(mUser, 4);
        mAbility->Execute(mUser, UI()->GetTargetList(), 0);
        // From 50 the heal stops at the maximum of 100, for the flat amount and the percentage
        // alike.
        EXPECT_EQ(mUser->GetHealth(), 100);
    }
}

TEST_F(CombatActionTest, EffectsAndCures)
{
    // Kinds 2, 3 and 4 are poison, bleed and corrosion. Each fighter carries one that the ability
    // cures and a bleed that it does not, so a cure that removed too much would show.
    mTarget->ApplyEffect("Sting", 2, 4, 3);
    mTarget->ApplyEffect("Cut", 3, 4, 3);
    mUser->ApplyEffect("Rust", 4, 4, 3);
    mUser->ApplyEffect("Cut", 3, 4, 3);
    mAbility->SetPoisonRemovalTarget(true);
    mAbility->SetCorrodeRemovalSelf(true);
    mAbility->SetGainDurationOnNonself(true);
    mAbility->AddEffect(7, 0, 5, 2);
    mAbility->AddEffect(7, 1, 5, 2);
    mAbility->SetNeverMissFlag(true);
    // The pointer is taken before the list is built, which works because BuildTargetList fills the
    // screen's own list in place.
    BirchLinkedList* rTargets = UI()->GetTargetList();
    UI()->BuildTargetList(mUser, 4);
    mAbility->Execute(mUser, rTargets, 0);
    EXPECT_EQ(mTarget->ComputeTotalModifier(2), 0);
    EXPECT_EQ(mTarget->ComputeTotalModifier(3), 4);
    EXPECT_EQ(mUser->ComputeTotalModifier(4), 0);
    EXPECT_EQ(mUser->ComputeTotalModifier(3), 4);
    // The target's speed effect lasts a turn longer than the user's.
    const CombatEffectPack* rOnTarget = static_cast<const CombatEffectPack*>(mTarget->GetEffectList()->GetTail());
    const CombatEffectPack* rOnUser = static_cast<const CombatEffectPack*>(mUser->GetEffectList()->GetTail());
    EXPECT_EQ(rOnTarget->mDuration, 3);
    EXPECT_EQ(rOnUser->mDuration, 2);
    EXPECT_STREQ(rOnTarget->mSourceName, "Strike");

    char tBuffer[32] = "unchanged";
    // A modifier of zero writes nothing, so a caller must have put something sensible in the
    // buffer beforehand.
    CopyModifierToBuffer(tBuffer, sizeof(tBuffer), "Speed", 0);
    EXPECT_STREQ(tBuffer, "unchanged");
    // The sign shows twice for a loss, before the name and in the brackets; a gain has its plus
    // before the name alone.
    CopyModifierToBuffer(tBuffer, sizeof(tBuffer), "Speed", -5);
    EXPECT_STREQ(tBuffer, "-Speed (-5)");
    CopyModifierToBuffer(tBuffer, sizeof(tBuffer), "Threat", 12);
    EXPECT_STREQ(tBuffer, "+Threat (12)");
}

TEST_F(CombatActionTest, ExecuteAroundTheTargets)
{
    // Flag 0 does nothing at all, not even self-healing.
    mAbility->SetTargettingFlag(0);
    mAbility->SetSelfHealing(10);
    BirchLinkedList tCandidates(false);
    tCandidates.AddElementAsTail("Wasp", mTarget);
    mAbility->Execute(mUser, &tCandidates, 0);
    EXPECT_EQ(mUser->GetHealth(), 50);
    EXPECT_EQ(mAbility->GetTargetCount(), 0);

    // A miss still heals, cures and changes the user's state.
    mAbility->SetTargettingFlag(4);
    // The target's lead of 100 makes the dodge certain, so whatever changes below comes from what
    // Execute does around the hit.
    mTarget->SetBaseSpeed(100);
    mAbility->SetChangeStateFlag("Winded");
    mAbility->SetBleedRemovalSelf(true);
    mAbility->SetSoundEffectSelfHeal("Combat|Heal");
    mUser->ApplyEffect("Cut", 3, 4, 3);
    mAbility->Execute(mUser, &tCandidates, 0);
    EXPECT_EQ(mTarget->GetHealth(), 100);
    EXPECT_EQ(mUser->GetHealth(), 60);
    EXPECT_EQ(mUser->ComputeTotalModifier(3), 0);
    EXPECT_STREQ(mUser->GetInternalState(), "Winded");
    // A target that dodged still counts as a target and is still listed.
    EXPECT_EQ(mAbility->GetTargetCount(), 1);
    EXPECT_EQ(UI()->GetTargetApplicationList()->GetHead(), mTarget);
    EXPECT_EQ(UI()->GetPartyTargetList()->GetListSize(), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{ -10 }));
    // The user's own healing in Execute queues a number but no ticker, unlike healing done through
    // ExecuteOn.
    EXPECT_EQ(Tickers(), (std::vector<int>{}));
    const AdventureCombatAnimation* rNumber = static_cast<AdventureCombatAnimation*>(UI()->GetPendingDamageNumbers()->GetHead());
    // The heal sound travels with the floating number instead of going through the shared sound
    // queue.
    EXPECT_STREQ(rNumber->GetSoundEffect(), "Combat|Heal");

    // A negative percent hurts and shows as damage; a slot beyond the list picks nobody.
    UI()->GetPendingDamageNumbers()->ClearList();
    // Setting the percentage also drops the flat heal of 10. The user loses 10 percent of the
    // maximum, 60 to 50, though no target was picked.
    mAbility->SetSelfHealingPercent(-10);
    mAbility->Execute(mUser, &tCandidates, 5);
    EXPECT_EQ(mAbility->GetTargetCount(), 0);
    EXPECT_EQ(mUser->GetHealth(), 50);
    EXPECT_EQ(Numbers(), (std::vector<int>{ 10 }));

    // Every-candidate codes take the whole list; self takes the user.
    std::unique_ptr<AdventureCombatEntity> tOther(MakeFighter("Other", 100));
    tCandidates.AddElementAsTail("Other", tOther.get());
    // Left at -10 it would cost the user 10 more in each of the next two runs, and the last check
    // would find 20 instead of 40.
    mAbility->SetSelfHealingPercent(0);
    mAbility->SetTargettingFlag(8);
    mTarget->SetBaseSpeed(0);
    mAbility->SetNeverMissFlag(true);
    mAbility->Execute(mUser, &tCandidates, 0);
    EXPECT_EQ(mAbility->GetTargetCount(), 2);
    EXPECT_EQ(mTarget->GetHealth(), 90);
    EXPECT_EQ(tOther->GetHealth(), 90);
    // Code 1 ignores the candidates: the strike lands on its own user, 50 - 10 = 40.
    mAbility->SetTargettingFlag(1);
    mAbility->Execute(mUser, &tCandidates, 0);
    EXPECT_EQ(mUser->GetHealth(), 40);
}

TEST_F(CombatActionTest, SoundQueuePriorities)
{
    mAbility->SetSoundEffectImpact("Combat|Impact");
    mAbility->SetSoundEffectCrit("Combat|Crit");
    mAbility->SetSoundEffectMiss("Combat|Miss");
    AdventureCombatAction tQuiet;
    // A priority of -1 marks an empty queue. Both the queue and its priority are static, so the
    // test relies on no earlier sound still waiting.
    EXPECT_EQ(AdventureCombatAction::xSoundEffectPriority, -1);

    // Each row's expectation builds on the rows before it, so their order matters. Kinds are
    // matched without regard to case and rank miss 1, impact 3, critical 4. A sound replaces the
    // waiting one when it ranks higher; an unknown kind, or an ability without that sound, leaves
    // the queue as it is.
    const struct
    {
        AdventureCombatAction* mAbilityUsed;
        const char* mKind;
        const char* mQueued;
        int mPriority;
    } cxSteps[] = {
        { mAbility.get(), "Bogus", "", -1 },         { mAbility.get(), "miss", "Combat|Miss", 1 },
        { mAbility.get(), "Healing", "Combat|Miss", 1 }, // no self-heal sound
        { mAbility.get(), "IMPACT", "Combat|Impact", 3 }, { &tQuiet, "Critical", "Combat|Impact", 3 },
        { mAbility.get(), "Miss", "Combat|Impact", 3 },   { mAbility.get(), "Critical", "Combat|Crit", 4 },
        { mAbility.get(), "Critical", "Combat|Crit", 4 },
    };
    for (const auto& rStep : cxSteps) {
        rStep.mAbilityUsed->EnqueueSoundEffect(rStep.mKind);
        EXPECT_STREQ(AdventureCombatAction::xSoundEffectQueue, rStep.mQueued) << rStep.mKind;
        EXPECT_EQ(AdventureCombatAction::xSoundEffectPriority, rStep.mPriority) << rStep.mKind;
    }
    AdventureCombatAction::HandleCombatActionSounds();
    EXPECT_EQ(AdventureCombatAction::xSoundEffectPriority, -1);
    // The priority went back to -1, so even a miss, the lowest of the three, gets in again after
    // the critical.
    mAbility->EnqueueSoundEffect("Miss");
    EXPECT_STREQ(AdventureCombatAction::xSoundEffectQueue, "Combat|Miss");
}

TEST_F(CombatActionTest, FieldsAndTargetTexts)
{
    AdventureCombatAction tAbility;
    EXPECT_EQ(tAbility.GetType(), 39);
    EXPECT_TRUE(tAbility.IsOfType(38));
    EXPECT_EQ(tAbility.GetDumbAIPriority(), 100);
    tAbility.SetDumbAIPriority(-4);
    EXPECT_EQ(tAbility.GetDumbAIPriority(), 0);
    tAbility.SetComboPointGeneration(-1);
    tAbility.SetComboPointRequirement(-1);
    EXPECT_EQ(tAbility.GetComboPointGeneration(), 0);
    EXPECT_EQ(tAbility.GetComboPointRequirement(), 0);
    tAbility.SetTargetHealing(5);
    // Flat and percentage healing exclude each other: the one set last clears the other, here the
    // flat 5. The self-healing pair below shows the same in the other order.
    tAbility.SetTargetHealingPercent(10);
    EXPECT_EQ(tAbility.GetTargetHealing(), 0);
    tAbility.SetSelfHealingPercent(10);
    tAbility.SetSelfHealing(5);
    EXPECT_EQ(tAbility.GetSelfHealingPercent(), 0);
    // 12 is the last damage type. An index outside 0 to 12 is ignored, not moved to the nearest
    // valid one, so type 12 stays at 0.
    tAbility.SetDamageAmount(13, 2.0f);
    tAbility.SetDamageAmount(-1, 2.0f);
    EXPECT_FLOAT_EQ(tAbility.GetDamageAmount(12), 0.0f);
    const char* const cxTexts[] = { "None",   "Self",        "One Companion", "One Friendly", "One Enemy", "Anyone Else",
                                    "Anyone", "Your Party",  "All Enemies",   "Everyone",     "None",      "None" };
    for (int i = 0; i < 12; i++) {
        // 48 sets two bits above the low four. The text must come out the same with them set, so
        // the target code is read from the low four bits alone; codes 10 and 11 read "None" like
        // 0.
        tAbility.SetTargettingFlag(static_cast<uint8_t>(i | 48));
        EXPECT_STREQ(tAbility.GetTargetString(), cxTexts[i]) << i;
    }
    tAbility.AttachAnimation(3, 4);
    ASSERT_NE(tAbility.GetAnimation(), nullptr);
    EXPECT_EQ(tAbility.GetAnimation()->GetFrameCount(), 3);
    EXPECT_EQ(tAbility.GetAnimation()->GetTicksPerFrame(), 4);
}

} // namespace
