// Adventure items: defaults, name lines, kind flags, boosts, charges, cooldown,
// combat use, copying.
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

using ktest::ValueGuard;

namespace {

// Stands in for a null text, since a std::string cannot be built from one. Names with no bottom
// line can then be compared like the others.
std::string Text(const char* pText)
{
    return pText ? pText : "(none)";
}

TEST(AdventureItem, DefaultsAndUniqueIds)
{
    // Starting the shared counter at 40 makes the ids predictable: each new item takes the current
    // value and raises it by one, so two items get 40 and 41 and leave 42.
    ValueGuard<uint32_t> tCounter(AdventureItem::xItemUniqueIDCounter, 40u);
    AdventureItem tItem;
    AdventureItem tOther;
    EXPECT_EQ(tItem.GetType(), 35);
    EXPECT_TRUE(tItem.IsOfType(35));
    EXPECT_EQ(tItem.GetItemUniqueID(), 40u);
    EXPECT_EQ(tOther.GetItemUniqueID(), 41u);
    EXPECT_EQ(AdventureItem::xItemUniqueIDCounter, 42u);
    EXPECT_STREQ(tItem.GetName(), "AdventureItem");
    EXPECT_STREQ(tItem.GetTopName(), "AdventureItem");
    EXPECT_EQ(tItem.GetBotName(), nullptr);
    EXPECT_STREQ(tItem.GetItemTypeString(), "");
    EXPECT_EQ(tItem.GetStackSize(), 1);
    EXPECT_EQ(tItem.GetEquipSlot(), 0);
    EXPECT_STREQ(tItem.GetEquipName(), "None");
    // -1 marks an upgrade place that is still free.
    EXPECT_EQ(tItem.GetUpgradeCode(0), -1);
    EXPECT_EQ(tItem.GetCharges(), 0);
    EXPECT_FALSE(tItem.IsEquippableBy("Mei"));
}

TEST(AdventureItem, NameSplitting)
{
    struct Case
    {
        const char* mName;
        const char* mTop;
        const char* mBottom;
    };
    // A name is split when it has a single space with text after it. Two spaces, or one at the
    // very end, leave it whole on the top line.
    const Case cxCases[] = {
        { "Iron Sword", "Iron", "Sword" },
        { "Big Iron Sword", "Big Iron Sword", nullptr },
        { "Sword ", "Sword ", nullptr },
        { "Dagger", "Dagger", nullptr },
    };
    for (const Case& rCase : cxCases) {
        AdventureItem tItem;
        tItem.SetName(rCase.mName);
        EXPECT_EQ(Text(tItem.GetTopName()), Text(rCase.mTop)) << rCase.mName;
        EXPECT_EQ(Text(tItem.GetBotName()), Text(rCase.mBottom)) << rCase.mName;
        EXPECT_STREQ(tItem.GetName(), rCase.mName);
    }

    // A name without spaces leaves an earlier bottom line as it was.
    AdventureItem tItem;
    tItem.SetName("Iron Sword");
    tItem.SetName("Dagger");
    EXPECT_STREQ(tItem.GetTopName(), "Dagger");
    EXPECT_STREQ(tItem.GetBotName(), "Sword");
    // A null name is ignored, so the earlier one stays.
    tItem.SetName(nullptr);
    EXPECT_STREQ(tItem.GetName(), "Dagger");
    // The text "null" given as the bottom line stands for having none.
    tItem.SetNameLines("Top", "null");
    EXPECT_STREQ(tItem.GetTopName(), "Top");
    EXPECT_EQ(tItem.GetBotName(), nullptr);
}

// A consumable that no other kind names says so; a kind already written stays.
TEST(AdventureItem, AConsumableNamesItsKindUnlessAnotherKindDid)
{
    struct Case { int mEquipSlot; bool mConsumable; const char* mType; };
    const Case cxCases[] = { { 0, true, "Consumable" }, { 0, false, "" }, { 1, true, "Weapon" }, { 4, true, "Combat Item" } };
    for (const Case& rCase : cxCases) {
        AdventureItem tItem;
        // The slot is set first because it may write a kind text. Slots 1 and 4 do, so
        // SetConsumable leaves that text alone; slot 0 does not, and "Consumable" goes in.
        tItem.SetEquipSlot(rCase.mEquipSlot);
        tItem.SetConsumable(rCase.mConsumable);
        EXPECT_EQ(tItem.IsConsumable(), rCase.mConsumable);
        EXPECT_STREQ(tItem.GetItemTypeString(), rCase.mType) << "slot " << rCase.mEquipSlot;
    }
}

TEST(AdventureItem, KindFlagsAndTypeTexts)
{
    AdventureItem tItem;
    tItem.SetEquipSlot(2);
    EXPECT_STREQ(tItem.GetItemTypeString(), "Armor");
    EXPECT_STREQ(tItem.GetEquipName(), "Armor");
    tItem.SetEquipSlot(4);
    EXPECT_STREQ(tItem.GetItemTypeString(), "Combat Item");
    EXPECT_STREQ(tItem.GetEquipName(), "Item");
    // 7 names no slot and is stored as 0, but the kind text written by the previous call is not
    // cleared.
    tItem.SetEquipSlot(7);
    EXPECT_EQ(tItem.GetEquipSlot(), 0);
    EXPECT_STREQ(tItem.GetItemTypeString(), "Combat Item");
    // The call writes "Gemstone" even when the flag passed is false. Unlike SetConsumable, it
    // replaces a kind that is already there, and so does SetAdamantite.
    tItem.SetUpgradeable(false);
    EXPECT_FALSE(tItem.IsUpgradeable());
    EXPECT_STREQ(tItem.GetItemTypeString(), "Gemstone");
    tItem.SetAdamantite();
    EXPECT_STREQ(tItem.GetItemTypeString(), "Crafting Item");

    // Sizes are ignored until the item is stackable, and from then on anything below 1 becomes 1.
    tItem.SetStackSize(5);
    EXPECT_EQ(tItem.GetStackSize(), 1);
    tItem.SetStackable(true);
    EXPECT_EQ(tItem.GetStackSize(), 5);
    tItem.SetStackSize(-2);
    EXPECT_EQ(tItem.GetStackSize(), 1);
}

TEST(AdventureItem, AllowedCharacters)
{
    AdventureItem tItem;
    // Names are accepted only once the item is equipment, so this first one is lost and has to be
    // added again after the flag is set.
    tItem.AddEquippableCharacer("Mei");
    EXPECT_FALSE(tItem.IsEquippableBy("Mei"));
    tItem.SetEquipmentFlag(true);
    tItem.AddEquippableCharacer("Mei");
    // A name given twice is kept once, as the list size of 1 confirms. Lookups are case sensitive.
    tItem.AddEquippableCharacer("Mei");
    EXPECT_TRUE(tItem.IsEquippableBy("Mei"));
    EXPECT_FALSE(tItem.IsEquippableBy("mei"));
    EXPECT_EQ(tItem.GetEquippableList()->GetListSize(), 1);

    // Switching on an item that already is equipment drops the list.
    tItem.SetEquipmentFlag(true);
    EXPECT_FALSE(tItem.IsEquippableBy("Mei"));
    tItem.AddEquippableCharacer("Mei");
    EXPECT_FALSE(tItem.IsEquippableBy("Mei"));
}

TEST(AdventureItem, ModifierCodesAndBonus)
{
    AdventureItem tItem;
    tItem.SetHealthBoost(1);
    tItem.SetDamageBoost(2);
    tItem.SetProtectionBoost(3);
    tItem.SetAccuracyBoost(4);
    tItem.SetEvasionBoost(5);
    tItem.SetInitiativeBoost(6);
    // Codes 9 to 13 answer damage, protection, accuracy, evasion and initiative in that order.
    // Health, set to 1 above, has no code in this range, and codes outside it give 0.
    const int cxExpected[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 0, 0};
    for (int i = 0; i < 16; i++) EXPECT_EQ(tItem.GetModifier(i), cxExpected[i]) << i;
    EXPECT_EQ(tItem.GetModifier(-1), 0);

    tItem.SetEquipmentBonus(4, 7);
    // Indexes 8 and -1 lie outside the eight bonus values and are dropped.
    tItem.SetEquipmentBonus(8, 99);
    tItem.SetEquipmentBonus(-1, 99);
    EquipBonus tTotal;
    tTotal.mValues[4] = 1;
    // Values are added to what the record holds, never written over it: 1 + 7 + 7 = 15.
    tItem.ApplyBonusesToStructure(tTotal);
    tItem.ApplyBonusesToStructure(tTotal);
    EXPECT_EQ(tTotal.mValues[4], 15);
    EXPECT_EQ(tTotal.mValues[0], 0);
    EXPECT_EQ(tTotal.mValues[7], 0);
}

TEST(AdventureItem, ChargesAndCombatUse)
{
    // No charge limit: charges stay 0, use is free.
    AdventureItem tFree;
    tFree.RegisterAction(new AdventureCombatAction());
    // Without a maximum there is nothing to count, so 5 is not stored.
    tFree.SetCharges(5);
    EXPECT_EQ(tFree.GetCharges(), 0);
    EXPECT_TRUE(tFree.CanBeUsedInCombatRightNow());
    tFree.ConsumeCombatAction();
    EXPECT_EQ(tFree.GetCharges(), 0);
    EXPECT_TRUE(tFree.CanBeUsedInCombatRightNow());

    AdventureItem tLimited;
    // An item with no action cannot be used in combat, whatever its charges.
    EXPECT_FALSE(tLimited.CanBeUsedInCombatRightNow());
    tLimited.RegisterAction(new AdventureCombatAction());
    // A maximum below 1 is raised to 1, and setting it also fills the charges up.
    tLimited.SetMaxCharges(0);
    EXPECT_EQ(tLimited.GetChargesMax(), 1);
    EXPECT_EQ(tLimited.GetCharges(), 1);
    tLimited.SetCooldown(2);
    tLimited.ConsumeCombatAction();
    EXPECT_EQ(tLimited.GetCharges(), 0);
    EXPECT_EQ(tLimited.GetCurrentCooldown(), 2);
    EXPECT_FALSE(tLimited.CanBeUsedInCombatRightNow());
    // Using the item with no charge left must not take the count below 0.
    tLimited.ConsumeCombatAction();
    EXPECT_EQ(tLimited.GetCharges(), 0);
    // The cooldown of 2 falls by one a turn. The third call finds it at 0 already and must leave
    // it there.
    tLimited.BeginTurn();
    EXPECT_FALSE(tLimited.IsCooldownReady());
    tLimited.BeginTurn();
    tLimited.BeginTurn();
    EXPECT_TRUE(tLimited.IsCooldownReady());
    EXPECT_EQ(tLimited.GetCurrentCooldown(), 0);
    // Use needs a finished cooldown and a charge. The first has come, but the charge is still
    // spent until RefreshCharges.
    EXPECT_FALSE(tLimited.CanBeUsedInCombatRightNow());
    tLimited.RefreshCharges();
    EXPECT_TRUE(tLimited.CanBeUsedInCombatRightNow());
    tLimited.SetCharges(-4);
    EXPECT_EQ(tLimited.GetCharges(), 0);
    // With this flag on, RefreshCharges leaves the count where it is.
    tLimited.SetNeverRechargeFlag(true);
    tLimited.RefreshCharges();
    EXPECT_EQ(tLimited.GetCharges(), 0);
}

TEST(AdventureItem, CloneCopiesAllButActionGemsAndTypeText)
{
    AdventureItem tSource;
    tSource.SetName("Iron Sword");
    tSource.SetDescription("Sharp.");
    tSource.SetEquipmentFlag(true);
    tSource.AddEquippableCharacer("Mei");
    tSource.SetEquipSlot(1);
    tSource.SetDamageBoost(9);
    tSource.SetEquipmentBonus(4, 3);
    tSource.SetStackable(true);
    tSource.SetStackSize(4);
    tSource.SetMaxCharges(3);
    // Set below the maximum of 3, so the check on the copy can tell the current charges from the
    // limit.
    tSource.SetCharges(2);
    tSource.SetCooldown(5);
    tSource.SetGemCap(2);
    EXPECT_EQ(tSource.PlaceGemInSlot(0, new AdventureItem()), nullptr);
    tSource.RegisterAction(new AdventureCombatAction());

    // The copy is a new heap item with its own id, and the caller deletes it.
    AdventureItem* tCopy = tSource.Clone();
    EXPECT_NE(tCopy->GetItemUniqueID(), tSource.GetItemUniqueID());
    EXPECT_STREQ(tCopy->GetName(), "Iron Sword");
    EXPECT_STREQ(tCopy->GetBotName(), "Sword");
    EXPECT_STREQ(tCopy->GetDescription(), "Sharp.");
    EXPECT_TRUE(tCopy->IsEquippableBy("Mei"));
    EXPECT_EQ(tCopy->GetEquipSlot(), 1);
    EXPECT_EQ(tCopy->GetModifier(9), 9);
    EXPECT_EQ(tCopy->GetEquipmentBonus().mValues[4], 3);
    EXPECT_TRUE(tCopy->IsStackable());
    // The copy is stackable like its source but starts as a single item, not as four.
    EXPECT_EQ(tCopy->GetStackSize(), 1);
    EXPECT_EQ(tCopy->GetCharges(), 2);
    EXPECT_EQ(tCopy->GetChargesMax(), 3);
    EXPECT_EQ(tCopy->GetCooldown(), 5);
    // The number of slots is copied while the gems stay with the source; copying their pointers
    // would give one gem two hosts.
    EXPECT_EQ(tCopy->GetGemSlots(), 2);
    EXPECT_EQ(tCopy->GetGemInSlot(0), nullptr);
    EXPECT_EQ(tCopy->GetCombatAction(), nullptr);
    // Slot 1 wrote "Weapon" on the source. The copy has the same slot but not the text.
    EXPECT_STREQ(tCopy->GetItemTypeString(), "");
    EXPECT_NE(tSource.GetCombatAction(), nullptr);
    EXPECT_NE(tSource.GetGemInSlot(0), nullptr);
    delete tCopy;
}

} // namespace
