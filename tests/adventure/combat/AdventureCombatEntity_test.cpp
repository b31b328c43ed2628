// Combatants: defaults, health, derived figures, equipment exchange, effects.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/combat/StatusIconPack.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// Checks single combatants by setting stats, gear and effects and reading the derived figures
// back. MakeGear allocates an equippable item whose kind picks where it goes: 1 weapon, 2 armor, 3
// accessory, 4 combat item. Equipping may hand the previous item to the shared inventory, while
// ReplaceEquipment leaves it with the caller, so ownership depends on the call used. Enemies use
// their figures as set, whereas party characters get theirs from growth once FinalizeStats has
// run. The later tests push the same figures to the int limits, where they have to stop instead of
// wrapping.
AdventureItem* MakeGear(const char* pName, int pKind)
{
    AdventureItem* nItem = new AdventureItem();
    nItem->SetName(pName);
    nItem->SetEquipmentFlag(true);
    nItem->SetEquipSlot(pKind);
    return nItem;
}

TEST(AdventureCombatEntity, Defaults)
{
    AdventureCombatEntity tEntity;
    EXPECT_EQ(tEntity.GetType(), 36);
    EXPECT_EQ(tEntity.GetHealth(), 1);
    EXPECT_EQ(tEntity.GetHealthMax(), 1);
    EXPECT_EQ(tEntity.GetDamage(), 2);
    EXPECT_EQ(tEntity.GetSpeed(), 0);
    EXPECT_EQ(tEntity.GetThreat(), 100);
    EXPECT_STREQ(tEntity.GetForm(), "Human");
    EXPECT_STREQ(tEntity.GetInternalState(), "Standard");
    EXPECT_STREQ(tEntity.GetAbilityPath(), "Data/Scripts/VoidScript.lua");
    EXPECT_STREQ(tEntity.GetSkillbookResolvePath(), "Data/Scripts/VoidScript.lua");
    EXPECT_EQ(tEntity.GetName(), nullptr);
    EXPECT_EQ(tEntity.GetAIPath(), nullptr);
    // Damage types run from 0 to 12 and start at a neutral factor of 1. Index 13 is past the end
    // and reads as 0 instead of touching memory outside the table.
    for (int i = 0; i < 13; i++) EXPECT_FLOAT_EQ(tEntity.GetDamageFactor(i), 1.0f) << i;
    EXPECT_FLOAT_EQ(tEntity.GetDamageFactor(13), 0.0f);
    EXPECT_EQ(tEntity.GetStunThreshold(), 100);
    EXPECT_EQ(tEntity.GetStunDecrement(), 10);
    EXPECT_EQ(tEntity.GetHealthDisplayTimer(), 30);
    EXPECT_EQ(tEntity.GetLevel(), 0);
    EXPECT_EQ(tEntity.GetEquipmentBySlot(0), nullptr);
    // Empty slots read as null, so a search for null could match the first empty one; it has to
    // answer -1.
    EXPECT_EQ(tEntity.GetSlotOfEquipment(nullptr), -1);
    TwoDimensionReal tDim;
    tEntity.GetFaceDim(tDim);
    EXPECT_FLOAT_EQ(tDim.mRgt, 1.0f);
    EXPECT_FLOAT_EQ(tDim.mBot, 1.0f);
    EXPECT_TRUE(tEntity.CanAct());
}

TEST(AdventureCombatEntity, NamesAndStates)
{
    AdventureCombatEntity tEntity;
    tEntity.SetName("Mei");
    // A null name is ignored and the old one stays. The display name falls back to the name while
    // none is set.
    tEntity.SetName(nullptr);
    EXPECT_STREQ(tEntity.GetDisplayName(), "Mei");
    tEntity.SetDisplayName("Mei the Fencer");
    EXPECT_STREQ(tEntity.GetDisplayName(), "Mei the Fencer");
    // The text "null" clears the display name, which brings the fallback back.
    tEntity.SetDisplayName("null");
    EXPECT_STREQ(tEntity.GetDisplayName(), "Mei");
    // A state that differs from the current one only in case leaves the stored spelling as it was.
    tEntity.ModifyInternalState("STANDARD");
    EXPECT_STREQ(tEntity.GetInternalState(), "Standard");
    tEntity.ModifyInternalState("Berserk");
    EXPECT_STREQ(tEntity.GetInternalState(), "Berserk");
    tEntity.SetPlatinaDrop(-5);
    EXPECT_EQ(tEntity.GetPlatinaDrop(), 0);
    // Combo points are kept between 0 and 12.
    tEntity.SetComboPoints(15);
    EXPECT_EQ(tEntity.GetComboPoints(), 12);
    tEntity.SetComboPoints(-3);
    EXPECT_EQ(tEntity.GetComboPoints(), 0);
    tEntity.SetRenderPoint(10, 4.0f, 5.0f);
    // Index 10 is still stored, 11 is not. Reading 11 writes 0 into the outputs, so tX does not
    // keep the 4 from the read before.
    tEntity.SetRenderPoint(11, 6.0f, 7.0f);
    float tX = -1.0f, tY = -1.0f;
    tEntity.GetUIRenderPosition(10, tX, tY);
    EXPECT_FLOAT_EQ(tX, 4.0f);
    EXPECT_FLOAT_EQ(tY, 5.0f);
    tEntity.GetUIRenderPosition(11, tX, tY);
    EXPECT_FLOAT_EQ(tX, 0.0f);
}

TEST(AdventureCombatEntity, SetHealthClampsAndRecordsDisplay)
{
    struct Case
    {
        int mStart;
        int mValue;
        int mExpected;
    };
    // With a maximum of 120: too high stops at 120, below zero stops at 0, a value in range is
    // kept, and a combatant at 0 can be raised again and is then no longer defeated.
    const Case cxCases[] = { { 60, 500, 120 }, { 60, -5, 0 }, { 60, 70, 70 }, { 0, 120, 120 } };
    for (const Case& rCase : cxCases) {
        AdventureCombatEntity tEntity;
        tEntity.FlagAsEnemy();
        // The maximum has to be set before the health, since SetHealth clamps to it and the
        // default maximum is 1.
        tEntity.SetHealthMax(120);
        tEntity.SetHealth(rCase.mStart);
        // One tick moves the display timer on, so the -45 checked below comes from the second
        // SetHealth and not from the first.
        tEntity.Update();
        tEntity.SetHealth(rCase.mValue);
        EXPECT_EQ(tEntity.GetHealth(), rCase.mExpected) << rCase.mValue;
        // SetHealth records the health before and after the change and restarts the timer at -45,
        // which gives the display a start, an end and a run-up.
        EXPECT_EQ(tEntity.GetDisplayHealthFrom(), rCase.mStart);
        EXPECT_EQ(tEntity.GetDisplayHealthTo(), rCase.mExpected);
        EXPECT_EQ(tEntity.GetHealthDisplayTimer(), -45);
        EXPECT_EQ(tEntity.IsDefeated(), rCase.mExpected <= 0);
    }

    AdventureCombatEntity tEntity;
    tEntity.FlagAsEnemy();
    tEntity.SetHealthMax(100);
    // 55.5 is cut to 55, not rounded up.
    tEntity.SetHealthPercent(0.555f);
    EXPECT_EQ(tEntity.GetHealth(), 55);
    // From -45 the timer needs far fewer than 200 ticks to reach 45, so this shows that it stops
    // there. FinishTimers then puts it at 30, the same value a new combatant has.
    for (int i = 0; i < 200; i++) tEntity.Update();
    EXPECT_EQ(tEntity.GetHealthDisplayTimer(), 45);
    tEntity.FinishTimers();
    EXPECT_EQ(tEntity.GetHealthDisplayTimer(), 30);
    tEntity.Restore();
    EXPECT_EQ(tEntity.GetHealth(), 100);
}

TEST(AdventureCombatEntity, ProtectionCapAndDamageFloor)
{
    struct ProtectionCase
    {
        int mBase;
        int mEffect;
        int mExpected;
    };
    // Base and effect are added and capped at 90: 80 + 25 = 105 becomes 90. There is no floor, so
    // 80 - 100 stays -20.
    const ProtectionCase cxProtection[] = { { 80, 25, 90 }, { 80, -100, -20 }, { 40, 10, 50 } };
    for (const ProtectionCase& rCase : cxProtection) {
        AdventureCombatEntity tEntity;
        tEntity.SetProtection(rCase.mBase);
        tEntity.ApplyEffect("Guard", 10, rCase.mEffect, 2);
        EXPECT_EQ(tEntity.GetProtection(), rCase.mExpected) << rCase.mBase << " " << rCase.mEffect;
    }

    struct DamageCase
    {
        int mPercentEffect;
        int mFlatEffect;
        int mExpected;
    };
    // Damage 40 and a weapon of damage boost 10.
    const DamageCase cxDamage[] = { { -70, 5, 27 }, { 0, 0, 50 }, { 20, 0, 60 }, { -50, 0, 25 }, { -49, 0, 25 } };
    for (const DamageCase& rCase : cxDamage) {
        AdventureCombatEntity tEntity;
        tEntity.FlagAsEnemy();
        tEntity.SetDamageAverage(40);
        AdventureItem* tWeapon = MakeGear("Saber", 1);
        tWeapon->SetDamageBoost(10);
        tEntity.EquipWeapon(tWeapon);
        // A strength of 0 means that the case has no such effect, so none is applied.
        if (rCase.mPercentEffect) tEntity.ApplyEffect("Weaken", 8, rCase.mPercentEffect, 2);
        if (rCase.mFlatEffect) tEntity.ApplyEffect("Sharpen", 9, rCase.mFlatEffect, 2);
        EXPECT_EQ(tEntity.GetDamageAverage(), rCase.mExpected) << rCase.mPercentEffect;
    }
}

// Accuracy takes the stored evade and dodge the stored accuracy.
TEST(AdventureCombatEntity, CrossedBaseAccuracyAndEvade)
{
    AdventureCombatEntity tEntity;
    tEntity.SetBaseAcc(7);
    tEntity.SetBaseEvd(3);
    tEntity.ApplyEffect("Focus", 11, 10, 1);
    tEntity.ApplyEffect("Blur", 12, 20, 1);
    // 13 is the stored evade 3 plus the accuracy effect 10; 27 is the stored accuracy 7 plus the
    // evade effect 20. Property columns 3 and 4 must show the same crossed figures.
    EXPECT_EQ(tEntity.GetAccuracyBonus(), 13);
    EXPECT_EQ(tEntity.GetDodgeBonus(), 27);
    EXPECT_EQ(tEntity.GetPropertyByInventoryHeaders(3, false), 13);
    EXPECT_EQ(tEntity.GetPropertyByInventoryHeaders(4, false), 27);
    EXPECT_EQ(tEntity.GetPropertyByInventoryHeaders(0, false), 1);
    EXPECT_EQ(tEntity.GetPropertyByInventoryHeaders(6, false), 0);
}

TEST(AdventureCombatEntity, EffectTotalsScalingAndResistances)
{
    AdventureCombatEntity tEntity;
    // Damage type 8 scales bleed, effect type 3. Effects of one name add up instead of replacing
    // each other, so the total is (10 + 6) * 0.5 = 8.
    tEntity.SetResistance(8, 0.5f);
    tEntity.ApplyEffect("Cut", 3, 10, 2);
    tEntity.ApplyEffect("Cut", 3, 6, 2);
    EXPECT_EQ(tEntity.ComputeTotalModifier(3), 8);

    // A negative strength is kept as it is; totals have no floor at 0.
    tEntity.ApplyEffect("Antidote", 2, -5, 2);
    EXPECT_EQ(tEntity.ComputeTotalModifier(2), -5);

    // Effect type 17 works against damage type 3. Two of 60 make 120 percent, which would take the
    // factor to -0.2, so it stops at 0.
    tEntity.ApplyEffect("Scorch", 17, 60, 2);
    tEntity.ApplyEffect("Scorch", 17, 60, 2);
    EXPECT_FLOAT_EQ(tEntity.GetResistanceTo(3), 0.0f);
    // The name is matched without regard to case and both Scorch entries go. With either one left,
    // the next check could not reach 1 + 0.5 = 1.5.
    tEntity.ClearEffectsByName("SCORCH");
    tEntity.ApplyEffect("Soak", 17, -50, 2);
    EXPECT_FLOAT_EQ(tEntity.GetResistanceTo(3), 1.5f);
    EXPECT_FLOAT_EQ(tEntity.GetResistanceTo(13), 0.0f);
    EXPECT_FLOAT_EQ(tEntity.GetResistanceTo(-1), 0.0f);

    // Stun is never stored.
    const int tBefore = tEntity.GetEffectList()->GetListSize();
    tEntity.ApplyEffect("Bash", 6, 40, 2);
    EXPECT_EQ(tEntity.GetStunAccumulated(), 40);
    EXPECT_EQ(tEntity.GetEffectList()->GetListSize(), tBefore);

    EXPECT_TRUE(tEntity.IsEffectPresent("cut"));
    EXPECT_FALSE(tEntity.IsEffectPresent("Nothing"));
    // Removes both Cut entries, leaving Antidote and Soak, the two entries counted after the null
    // call, which clears nothing.
    tEntity.ClearEffectsOfType(3);
    EXPECT_FALSE(tEntity.IsEffectPresent("Cut"));
    EXPECT_TRUE(tEntity.IsEffectPresent("Antidote"));
    tEntity.ClearEffectsByName(nullptr);
    EXPECT_EQ(tEntity.GetEffectList()->GetListSize(), 2);

    // A source name longer than the record keeps its first 47 characters.
    tEntity.ApplyEffect("An effect whose source name runs well past the forty-seven places", 1, 1, -1);
    // The 47th character is the space after "the", so the expected name needs its trailing space
    // to match.
    EXPECT_TRUE(tEntity.IsEffectPresent("An effect whose source name runs well past the "));
}

TEST(AdventureCombatEntity, StatusIcons)
{
    StatusIconPack tPack;
    // These addresses are never read through, only compared, so no real bitmaps are needed.
    BirchBitmap* const cxFake[6] = { reinterpret_cast<BirchBitmap*>(0x10), reinterpret_cast<BirchBitmap*>(0x20),
                                     reinterpret_cast<BirchBitmap*>(0x30), reinterpret_cast<BirchBitmap*>(0x40),
                                     reinterpret_cast<BirchBitmap*>(0x50), reinterpret_cast<BirchBitmap*>(0x60) };
    tPack.rTerrify = cxFake[0];
    tPack.rPoison = cxFake[1];
    tPack.rBleed = cxFake[2];
    tPack.rCorrode = cxFake[3];
    tPack.rBlind = cxFake[4];
    tPack.rStun = cxFake[5];
    // Effect types 1 to 6 map to the icons in the order the pack was filled above; the neighbours
    // 0 and 7 have no icon.
    for (int i = 1; i <= 6; i++) EXPECT_EQ(AdventureCombatEntity::GetImageFromType(i, tPack), cxFake[i - 1]) << i;
    EXPECT_EQ(AdventureCombatEntity::GetImageFromType(0, tPack), nullptr);
    EXPECT_EQ(AdventureCombatEntity::GetImageFromType(7, tPack), nullptr);
    EXPECT_STREQ(AdventureCombatEntity::xEffectAbbrevs[27], "Threat");
    EXPECT_STREQ(AdventureCombatEntity::xDamageTypeNames[12], "Terrifying");
}

class AdventureCombatEquipTest : public ktest::WorldTest
{
};

// The bomb's boosts of 50 are ten times the cloak's evasion and more, so if a combat item slot
// were counted, the totals of 5 and 2 would be far off.
TEST_F(AdventureCombatEquipTest, GearCountsButCombatItemsDoNot)
{
    AdventureCombatEntity tEntity;
    AdventureItem* tCloak = MakeGear("Cloak", 3);
    tCloak->SetEvasionBoost(5);
    tCloak->SetInitiativeBoost(2);
    AdventureItem* tBomb = MakeGear("Bomb", 4);
    tBomb->SetEvasionBoost(50);
    tBomb->SetInitiativeBoost(50);
    tEntity.EquipAccessoryB(tCloak);
    tEntity.EquipItemA(tBomb);
    EXPECT_EQ(tEntity.ComputeTotalModifier(12), 5);
    EXPECT_EQ(tEntity.GetBaseSpeed(), 2);
    EXPECT_EQ(tEntity.GetSlotOfEquipment(tBomb), 4);
    EXPECT_EQ(tCloak->GetWearer(), &tEntity);

    AdventureItem tElsewhere;
    // An item that nobody here wears has no slot to replace, and null must not match an empty
    // slot. Both calls fail and leave the cloak where it was.
    EXPECT_FALSE(tEntity.ReplaceEquipment(&tElsewhere, tCloak));
    EXPECT_FALSE(tEntity.ReplaceEquipment(nullptr, tCloak));
    EXPECT_EQ(tEntity.GetAccessoryB(), tCloak);
}

TEST_F(AdventureCombatEquipTest, ExchangeWithHealthBoostsDummyAndStackMerge)
{
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_NE(rInventory, nullptr);
    AdventureCombatEntity tEntity;
    tEntity.SetName("Mei");
    tEntity.SetHealthMax(100);
    tEntity.FinalizeStats();
    // The starting maximum is read back instead of assumed to be 100, because growth adds to the
    // base value. The later checks are differences from it.
    const int tStartMax = tEntity.GetHealthMax();

    // One tin blade waits in the inventory, another is worn.
    AdventureItem* tStack = MakeGear("Tin Blade", 1);
    tStack->SetStackable(true);
    rInventory->RegisterItem(tStack);
    AdventureItem* tOldBlade = MakeGear("Tin Blade", 1);
    tOldBlade->SetStackable(true);
    tOldBlade->SetHealthBoost(5);
    // Bonus index 4 is the one read back as the bleed damage bonus.
    tOldBlade->SetEquipmentBonus(4, 2);
    tEntity.EquipWeapon(tOldBlade);
    EXPECT_EQ(tEntity.GetEquipmentHealthBoost(), 5);
    EXPECT_EQ(tEntity.GetHealthMax(), tStartMax + 5);
    EXPECT_EQ(tEntity.GetBleedDamageBonus(), 2);

    // The worn blade goes back and joins the stack (and is deleted there).
    AdventureItem* tNewBlade = MakeGear("Steel Blade", 1);
    tNewBlade->SetHealthBoost(20);
    // tOldBlade dangles after this call, so later checks go through tStack. The boost becomes 20
    // and not 25, because the old blade's 5 leaves with it.
    tEntity.EquipWeapon(tNewBlade);
    EXPECT_EQ(tEntity.GetWeapon(), tNewBlade);
    EXPECT_EQ(tEntity.GetEquipmentHealthBoost(), 20);
    EXPECT_EQ(tEntity.GetHealthMax(), tStartMax + 20);
    EXPECT_EQ(tEntity.GetBleedDamageBonus(), 0);
    // The item count is the number of entries, not of pieces: two tin blades in one stack count as
    // 1.
    EXPECT_EQ(rInventory->GetItemCount(), 1);
    EXPECT_EQ(rInventory->GetItem("Tin Blade"), tStack);
    EXPECT_EQ(tStack->GetStackSize(), 2);

    // Equipping the same item again changes nothing.
    tEntity.EquipWeapon(tNewBlade);
    EXPECT_EQ(tEntity.GetWeapon(), tNewBlade);
    EXPECT_EQ(rInventory->GetItemCount(), 1);

    // The dummy item empties the slot; the blade returns as its own entry.
    tEntity.EquipWeapon(AdventureInventory::xrDummyUnequipItem);
    EXPECT_EQ(tEntity.GetWeapon(), nullptr);
    EXPECT_EQ(tNewBlade->GetWearer(), nullptr);
    EXPECT_EQ(tEntity.GetEquipmentHealthBoost(), 0);
    EXPECT_EQ(tEntity.GetHealthMax(), tStartMax);
    EXPECT_EQ(rInventory->GetItem("Steel Blade"), tNewBlade);
    EXPECT_EQ(rInventory->GetItemCount(), 2);
}

TEST_F(AdventureCombatEquipTest, ReplaceEquipmentLeavesInventoryAlone)
{
    AdventureCombatEntity tEntity;
    AdventureItem* tOld = MakeGear("Ring", 3);
    tOld->SetEquipmentBonus(0, 4);
    tEntity.EquipAccessoryA(tOld);
    AdventureItem* tNew = MakeGear("Ring+", 3);
    tNew->SetEquipmentBonus(0, 9);
    // The swap happens in the slot itself. The bonus total is rebuilt to 9, not added up to 13.
    EXPECT_TRUE(tEntity.ReplaceEquipment(tOld, tNew));
    EXPECT_EQ(tEntity.GetAccessoryA(), tNew);
    EXPECT_EQ(tEntity.GetEquipmentBonusTotal().mValues[0], 9);
    EXPECT_EQ(AdventureInventory::Fetch()->GetItemCount(), 0);
    // The old ring did not go to the inventory, so it still belongs to the caller and has to be
    // deleted here.
    delete tOld;
}

TEST_F(AdventureCombatEquipTest, CatalystBonuses)
{
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    struct Case
    {
        int mType;
        int mCount;
        int mBonus;
    };
    // Each type has its own rate, and a count can be too small to give anything, as 2 of type 2
    // shows. Type 0 gives 20 for 14 here and also 20 for 10 below, so counts between steps are
    // lost.
    const Case cxCases[] = { { 0, 14, 20 }, { 1, 5, 2 }, { 2, 2, 0 }, { 3, 6, 4 }, { 4, 3, 2 }, { 5, 9, 3 }, { 6, 9, 0 } };
    for (const Case& rCase : cxCases) {
        rInventory->SetCatalystCount(rCase.mType, rCase.mCount);
        EXPECT_EQ(rInventory->ComputeCatalystBonus(rCase.mType), rCase.mBonus) << rCase.mType;
    }
    // A negative count is stored as 0.
    rInventory->SetCatalystCount(0, -3);
    EXPECT_EQ(rInventory->GetCatalystCount(0), 0);

    // A party character that benefits gets the health bonus folded in.
    rInventory->SetCatalystCount(0, 10);
    AdventureCombatEntity tEntity;
    // Both combatants go through the same steps and differ only in this flag, so subtracting their
    // maxima cancels the growth and leaves the catalyst bonus.
    tEntity.SetCatalystFlag(true);
    tEntity.FinalizeStats();
    tEntity.SetHealthMax(50);
    AdventureCombatEntity tPlain;
    tPlain.FinalizeStats();
    tPlain.SetHealthMax(50);
    EXPECT_EQ(tEntity.GetHealthMax() - tPlain.GetHealthMax(), 20);
}

// Script integers (stats, gear boosts, effect strengths, stun figures) may each sit at
// the int limits: every figure made of them stops at the limit instead of wrapping.
class CombatantIntLimitsTest : public ktest::CombatTest
{
protected:
    // Takes the setter as a member pointer, so that one helper can put a limit value into
    // whichever boost a case needs.
    static AdventureItem* Gear(int pKind, void (AdventureItem::*pSetter)(int32_t), int32_t pValue)
    {
        AdventureItem* nItem = MakeGear("Limit Gear", pKind);
        (nItem->*pSetter)(pValue);
        return nItem;
    }
    // A party character whose figures come from growth.
    static void Grow(AdventureCombatEntity& rEntity, int32_t pHealth, int32_t pDamage, int32_t pSpeed, float pVitality,
                     float pOffense, float pDeftness)
    {
        rEntity.SetHealthMax(pHealth);
        rEntity.SetDamageAverage(pDamage);
        rEntity.SetBaseSpeed(pSpeed);
        rEntity.SetVitality(pVitality, 0.0f);
        rEntity.SetOffense(pOffense, 0.0f);
        rEntity.SetDeftness(pDeftness, 0.0f);
        rEntity.FinalizeStats();
    }
};

TEST_F(CombatantIntLimitsTest, FiguresStopAtTheLimits)
{
    using Entity = AdventureCombatEntity;
    struct Case
    {
        const char* mName;
        // Results are widened to 64 bits and compared with 64-bit expectations. A case that checks
        // two things returns -1 when the first one fails, which none of the expected limits can
        // equal.
        std::function<int64_t(Entity&)> mRun;
        int64_t mExpected;
    };
    const Case cxCases[] = {
        { "base speed, speed and two gear initiatives at the top",
          [](Entity& e) {
              // The true sum is 6442450941. Wrapped to 32 bits it would be 2147483645, only two
              // below the limit, so the exact comparison matters.
              e.FlagAsEnemy();
              e.SetBaseSpeed(INT32_MAX);
              e.EquipWeapon(Gear(1, &AdventureItem::SetInitiativeBoost, INT32_MAX));
              e.EquipArmor(Gear(2, &AdventureItem::SetInitiativeBoost, INT32_MAX));
              return e.GetBaseSpeed();
          },
          INT32_MAX },
        { "base speed at the bottom",
          [](Entity& e) {
              // Two lowest values add up to -4294967296, which would wrap to a harmless-looking 0.
              e.FlagAsEnemy();
              e.SetBaseSpeed(INT32_MIN);
              e.EquipWeapon(Gear(1, &AdventureItem::SetInitiativeBoost, INT32_MIN));
              return e.GetBaseSpeed();
          },
          INT32_MIN },
        { "accuracy bonus: base evade and an accuracy effect",
          [](Entity& e) {
              // Wrapped, the two largest values would give -2.
              e.SetBaseEvd(INT32_MAX);
              e.ApplyEffect("Focus", 11, INT32_MAX, 1);
              return e.GetAccuracyBonus();
          },
          INT32_MAX },
        { "dodge bonus: base accuracy and an evade effect",
          [](Entity& e) {
              e.SetBaseAcc(INT32_MIN);
              e.ApplyEffect("Clumsy", 12, INT32_MIN, 1);
              return e.GetDodgeBonus();
          },
          INT32_MIN },
        { "accuracy column of the base values",
          [](Entity& e) {
              // The accuracy term grown from deftness is far outside the int range. Converting
              // such a float to int directly is undefined in C++, so it has to be limited first,
              // and the base evade then added without wrapping.
              Grow(e, 100, 2, 0, 1.0f, 0.0f, 1.0e30f);
              e.SetBaseEvd(INT32_MAX);
              return e.GetPropertyByInventoryHeaders(3, true);
          },
          INT32_MAX },
        { "protection at the bottom has no floor",
          [](Entity& e) {
              e.SetProtection(INT32_MIN);
              e.ApplyEffect("Sunder", 10, INT32_MIN, 1);
              return e.GetProtection();
          },
          INT32_MIN },
        { "protection at the top is capped",
          [](Entity& e) {
              // A wrapped sum of -2 would slip under the cap of 90 unnoticed, so the sum has to be
              // right before the cap is applied.
              e.SetProtection(INT32_MAX);
              e.ApplyEffect("Guard", 10, INT32_MAX, 1);
              return e.GetProtection();
          },
          90 },
        { "damage average: damage, weapon boost and attack effects",
          [](Entity& e) {
              // Damage, weapon boost and flat effect add up to three times the limit before the
              // percentage multiplies them. Even 100 plus the percentage overflows an int.
              e.FlagAsEnemy();
              e.SetDamageAverage(INT32_MAX);
              e.EquipWeapon(Gear(1, &AdventureItem::SetDamageBoost, INT32_MAX));
              e.ApplyEffect("Rage", 8, INT32_MAX, 1);
              e.ApplyEffect("Edge", 9, INT32_MAX, 1);
              return e.GetDamageAverage();
          },
          INT32_MAX },
        { "damage average at the bottom, halved by the percent floor",
          [](Entity& e) {
              // The sum is -4294967296, and half of that is exactly INT32_MIN. Limiting the sum
              // before halving would give only half the expected figure, so the intermediate value
              // has to stay wide.
              e.FlagAsEnemy();
              e.SetDamageAverage(INT32_MIN);
              e.ApplyEffect("Blunt", 9, INT32_MIN, 1);
              e.ApplyEffect("Weak", 8, INT32_MIN, 1);
              return e.GetDamageAverage();
          },
          INT32_MIN },
        { "effect total of two speed effects",
          [](Entity& e) {
              e.ApplyEffect("Haste", 7, INT32_MAX, 1);
              e.ApplyEffect("Haste", 7, INT32_MAX, 1);
              return e.ComputeTotalModifier(7);
          },
          INT32_MAX },
        { "effect total with gear at the bottom",
          [](Entity& e) {
              // Gear initiative counts towards effect type 13, so one effect and one accessory are
              // enough to pass the limit.
              e.ApplyEffect("Slow", 13, INT32_MIN, 1);
              e.EquipAccessoryA(Gear(3, &AdventureItem::SetInitiativeBoost, INT32_MIN));
              return e.ComputeTotalModifier(13);
          },
          INT32_MIN },
        { "bleed scaled by a huge finite multiplier",
          [](Entity& e) {
              // The product is about 2.1e39, beyond the largest finite float of about 3.4e38.
              // Worked out in float it becomes infinity, which still has to end at the limit.
              e.SetResistance(8, 1.0e30f);
              e.ApplyEffect("Gash", 3, INT32_MAX, 1);
              return e.ComputeTotalModifier(3);
          },
          INT32_MAX },
        { "stun build-up at the top",
          [](Entity& e) {
              e.ApplyEffect("Bash", 6, INT32_MAX, 1);
              e.ApplyEffect("Bash", 6, INT32_MAX, 1);
              return e.GetStunAccumulated();
          },
          INT32_MAX },
        { "stun build-up at the bottom",
          [](Entity& e) {
              // One step below the lowest value would wrap to the highest and turn a soothed
              // combatant into one with a full stun.
              e.ApplyEffect("Soothe", 6, INT32_MIN, 1);
              e.ApplyEffect("Soothe", 6, -1, 1);
              return e.GetStunAccumulated();
          },
          INT32_MIN },
        { "stun resist of the largest threshold at level 6",
          [](Entity& e) {
              // Level 6 multiplies the threshold by 5.
              e.SetStunThreshold(INT32_MAX);
              e.SetStunLevel(6);
              return e.ComputeStunResist();
          },
          INT32_MAX },
        { "stun wearing off by the lowest decrement",
          [](Entity& e) {
              e.FlagAsEnemy();
              e.SetHealthMax(10);
              e.SetHealth(10);
              // Taking away the lowest decrement adds 2147483648, one more than an int can hold.
              e.SetStunDecrement(INT32_MIN);
              e.RunTurnBegin();
              return e.GetStunAccumulated();
          },
          INT32_MAX },
        { "stun paid off by the lowest threshold",
          [](Entity& e) {
              e.FlagAsEnemy();
              e.SetHealthMax(10);
              e.SetHealth(10);
              // Such a threshold still leaves a resist that 5 points can reach. Paying the stun
              // off subtracts the threshold, so 5 + 2147483648 has to stop at the limit.
              e.SetStunThreshold(INT32_MIN);
              e.ApplyEffect("Bash", 6, 5, 1);
              e.RunTurnBegin();
              return e.IsStunned() ? e.GetStunAccumulated() : -1;
          },
          INT32_MAX },
        { "damage over time of the lowest strengths heals to the maximum",
          [](Entity& e) {
              e.FlagAsEnemy();
              e.SetHealthMax(100);
              e.SetHealth(60);
              // Negative damage heals. The two strengths together would wrap to 0 and leave the
              // health at 60; done right, the healing is cut at the maximum of 100.
              e.ApplyEffect("Salve", 3, INT32_MIN, 2);
              e.ApplyEffect("Tonic", 2, INT32_MIN, 2);
              e.RunTurnBegin();
              return e.GetHealth();
          },
          100 },
        { "speed roll of the largest speed and initiative",
          [](Entity& e) {
              e.FlagAsEnemy();
              e.SetBaseSpeed(INT32_MAX);
              // Speed, initiative and effect are each at the limit, and the true argument adds
              // another 100 on top of the roll.
              e.SetBaseIni(INT32_MAX);
              e.ApplyEffect("Haste", 7, INT32_MAX, 1);
              e.RollSpeed(true);
              return e.GetRolledSpeed();
          },
          INT32_MAX },
        { "hit test: the fastest, most evasive target is always missed",
          [](Entity& e) {
              e.FlagAsEnemy();
              // The attacker keeps its default speed of 0. If the speed gap or the evasion sum
              // wrapped, X could turn negative and the target would be hit instead.
              e.SetBaseSpeed(INT32_MAX);
              e.ApplyEffect("Haste", 7, INT32_MAX, 1);
              e.SetBaseAcc(INT32_MAX);
              e.ApplyEffect("Blur", 12, INT32_MAX, 1);
              AdventureCombatEntity tAttacker;
              AdventureCombatAction tAbility;
              int tMisses = 0;
              for (int i = 0; i < 50; i++) tMisses += e.DoesAbilityHit(&tAttacker, &tAbility) == 1 ? 1 : 0;
              return tMisses;
          },
          50 },
        { "threat with the largest threat effect",
          [](Entity& e) {
              // A combatant starts with a threat of 100, so combining it with this effect already
              // passes the limit.
              e.ApplyEffect("Taunt", 27, INT32_MAX, 1);
              return e.ComputeThreat();
          },
          INT32_MAX },
        { "grown maximum health: base health and a huge vitality",
          [](Entity& e) {
              Grow(e, INT32_MAX, 2, 0, 1.0e30f, 0.0f, 0.0f);
              return e.GetHealthMax();
          },
          INT32_MAX },
        { "grown maximum health: the level's 3 on the largest base",
          [](Entity& e) {
              // With no vitality only the level's 3 is added, the smallest overflow among these
              // cases: wrapped, it would give INT32_MIN + 2.
              Grow(e, INT32_MAX, 2, 0, 0.0f, 0.0f, 0.0f);
              return e.GetHealthMax();
          },
          INT32_MAX },
        { "grown maximum health at the bottom",
          [](Entity& e) {
              // The expected value is INT32_MIN + 3 and not INT32_MIN: the level's 3 survives, so
              // the huge negative vitality must not pull the finished total back down to the
              // limit.
              Grow(e, INT32_MIN, 2, 0, -1.0e30f, 0.0f, 0.0f);
              return e.GetHealthMax();
          },
          INT32_MIN + 3 },
        { "grown health keeps its share of the largest maximum",
          [](Entity& e) {
              Grow(e, INT32_MAX, 2, 0, 1.0e30f, 0.0f, 0.0f);
              // Health has to be full before the vitality changes, so that the share to keep is
              // the whole maximum. Scaling multiplies health by a maximum, about 4.6e18 here,
              // which fits 64 bits but not 32.
              e.Restore();
              e.SetVitality(2.0e30f, 0.0f);
              return e.GetHealth();
          },
          INT32_MAX },
        { "grown damage of a huge negative offense",
          [](Entity& e) {
              Grow(e, 100, -100, 0, 1.0f, -1.0e30f, 0.0f);
              return e.GetDamage();
          },
          INT32_MIN },
        { "grown speed and accuracy term of a huge deftness",
          [](Entity& e) {
              Grow(e, 100, 2, INT32_MAX, 1.0f, 0.0f, 1.0e30f);
              // The speed is checked first, and the accuracy term is returned only if the speed
              // stopped at the limit.
              return e.GetSpeed() == INT32_MAX ? e.GetAccuracyGrowthTerm() : -1;
          },
          INT32_MAX },
        { "equipment health boost of two items at the top",
          [](Entity& e) {
              Grow(e, 100, 2, 0, 0.0f, 0.0f, 0.0f);
              e.EquipArmor(Gear(2, &AdventureItem::SetHealthBoost, INT32_MAX));
              e.EquipAccessoryA(Gear(3, &AdventureItem::SetHealthBoost, INT32_MAX));
              // The boost total has to stop at the limit, and adding it to the grown maximum must
              // then not wrap either.
              return e.GetEquipmentHealthBoost() == INT32_MAX ? e.GetHealthMax() : -1;
          },
          INT32_MAX },
    };
    for (const Case& rCase : cxCases) {
        // Failures name the case, as the values alone would not tell them apart. Each case also
        // gets a new combatant, so no effects or gear carry over.
        SCOPED_TRACE(rCase.mName);
        AdventureCombatEntity tEntity;
        EXPECT_EQ(rCase.mRun(tEntity), rCase.mExpected);
    }
}

// A multiplier that is not a finite number is not kept: the damage figures scale by it.
TEST_F(CombatantIntLimitsTest, ResistanceKeepsOnlyFiniteMultipliers)
{
    for (const float tBad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() }) {
        AdventureCombatEntity tEntity;
        // 0.5 is set first because it differs from the default of 1. The check can then tell a
        // refused value from one that reset the factor.
        tEntity.SetResistance(3, 0.5f);
        tEntity.SetResistance(3, tBad);
        EXPECT_FLOAT_EQ(tEntity.GetDamageFactor(3), 0.5f) << tBad;
    }
}

// Targets at the largest threat are weighed against each other, not wrapped into a
// sum below 1 that would pick anyone, the threatless included.
TEST_F(CombatantIntLimitsTest, LargestThreatsStillWeighTargets)
{
    std::unique_ptr<AdventureCombatEntity> tLoud(MakeFighter("Loud", 100));
    std::unique_ptr<AdventureCombatEntity> tHidden(MakeFighter("Hidden", 100));
    std::unique_ptr<AdventureCombatEntity> tLouder(MakeFighter("Louder", 100));
    tLoud->ApplyEffect("Taunt", 27, INT32_MAX, 1);
    // -1000 outweighs the starting threat of 100, so this target has no weight left and must not
    // be picked while others have some.
    tHidden->ApplyEffect("Hide", 27, -1000, 1);
    tLouder->ApplyEffect("Taunt", 27, INT32_MAX, 1);
    // The list only borrows the fighters; the unique pointers above own them and outlive it.
    BirchLinkedList tTargets(false);
    tTargets.AddElementAsTail("Loud", tLoud.get());
    tTargets.AddElementAsTail("Hidden", tHidden.get());
    tTargets.AddElementAsTail("Louder", tLouder.get());
    srand(7);
    int tPicked[3] = {};
    // The selection returns a position in the list, so index 1 is the hidden fighter. Two weights
    // of INT32_MAX would add up to -2 in an int, so the total has to be wider.
    for (int i = 0; i < 300; i++) tPicked[AdventureCombatEntity::SelectTargetByThreat(&tTargets)]++;
    EXPECT_EQ(tPicked[1], 0);
    EXPECT_EQ(tPicked[0] + tPicked[2], 300);
}

} // namespace
