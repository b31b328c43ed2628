// Ability categories and the combatant's ability list.
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "core/base/BirchLinkedList.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Tests ability categories and abilities on their own, then through a combatant that keeps them in
// a list, where a category can hold a sublist of its own. The two makers return named heap
// objects; the tests hand them to a combatant or a category and never delete them. Names tie the
// parts together: cooldown links, effect cancels, sublist registration, lookup and removal all go
// by name.
AdventureCombatActionCategory* MakeCategory(const char* pName)
{
    AdventureCombatActionCategory* nCategory = new AdventureCombatActionCategory();
    nCategory->SetName(pName);
    return nCategory;
}

AdventureCombatAction* MakeAbility(const char* pName)
{
    AdventureCombatAction* nAbility = new AdventureCombatAction();
    nAbility->SetName(pName);
    return nAbility;
}

TEST(AdventureCombatActionCategory, Defaults)
{
    AdventureCombatActionCategory tCategory;
    EXPECT_EQ(tCategory.GetType(), 38);
    EXPECT_STREQ(tCategory.GetName(), "Action");
    EXPECT_STREQ(tCategory.GetDescription(), "No Description.");
    EXPECT_STREQ(tCategory.GetExtendedDescription(), "No Extended Description");
    EXPECT_EQ(tCategory.GetCooldownRemaining(), 0);
    EXPECT_EQ(tCategory.GetUIRenderX(), -1);
    EXPECT_EQ(tCategory.GetUIRenderY(), -1);
    // A category with nothing in its sublist already counts 1, so one registered ability makes it
    // 2, as RegisterFindAndCursors expects.
    EXPECT_EQ(tCategory.GetAbilityCount(), 1);
    // A null name is ignored and the name held before stays.
    tCategory.SetName(nullptr);
    EXPECT_STREQ(tCategory.GetName(), "Action");

    // The type test works one way: an ability (39) also passes as a category (38), but a plain
    // category does not pass as an ability.
    AdventureCombatAction tAbility;
    EXPECT_EQ(tAbility.GetType(), 39);
    EXPECT_TRUE(tAbility.IsOfType(38));
    EXPECT_TRUE(tAbility.IsOfType(39));
    EXPECT_FALSE(tAbility.IsOfType(36));
    EXPECT_FALSE(tCategory.IsOfType(39));
}

// The first listed entry of a state decides; greyed and hidden never both.
TEST(AdventureCombatActionCategory, GreyedAndHiddenOrder)
{
    AdventureCombatActionCategory tCategory;
    tCategory.AddGreyedState("Standard");
    tCategory.AddHiddenState("Standard");
    EXPECT_TRUE(tCategory.IsGreyedInState("Standard"));
    EXPECT_FALSE(tCategory.IsHiddenInState("Standard"));
    // One removal takes away just the first entry for the state. The greyed entry goes, so the
    // hidden one added after it now decides; the second removal leaves the state with no entry.
    tCategory.RemoveModifiedState("Standard");
    EXPECT_FALSE(tCategory.IsGreyedInState("Standard"));
    EXPECT_TRUE(tCategory.IsHiddenInState("Standard"));
    tCategory.RemoveModifiedState("Standard");
    EXPECT_FALSE(tCategory.IsGreyedInState("Standard"));
    EXPECT_FALSE(tCategory.IsHiddenInState("Standard"));
    EXPECT_FALSE(tCategory.IsHiddenInState(nullptr));
}

TEST(AdventureCombatActionCategory, DescriptionLines)
{
    struct Case
    {
        const char* mText;
        int mLine;
        const char* mExpected;
    };
    const Case cxCases[] = {
        { "First\nSecond", 0, "First" },
        { "First\nSecond", 1, "Second" },
        { "First\nSecond", 2, "" },
        { "First\r\nSecond", 1, "" },
        { "First\r\nSecond", 2, "Second" },
        { "Only", -1, "" },
    };
    for (const Case& rCase : cxCases) {
        AdventureCombatActionCategory tCategory;
        tCategory.SetDescription(rCase.mText);
        char tLine[AdventureCombatActionCategory::cxDescriptionLineLen];
        // The buffer starts uninitialised and is compared even when the call returns false, so the
        // getter has to write a terminated string in both outcomes.
        const bool tFound = tCategory.GetDescriptionLine(rCase.mLine, tLine, sizeof(tLine));
        EXPECT_STREQ(tLine, rCase.mExpected) << rCase.mLine;
        // The result tells whether any text was found: an empty line inside the description
        // returns false just like a line that does not exist.
        EXPECT_EQ(tFound, rCase.mExpected[0] != '\0');
    }

    AdventureCombatActionCategory tLong;
    tLong.SetDescription(std::string(200, 'x').c_str());
    char tLine[AdventureCombatActionCategory::cxDescriptionLineLen];
    EXPECT_TRUE(tLong.GetDescriptionLine(0, tLine, sizeof(tLine)));
    // A line longer than the buffer is cut, not refused: of the 200 characters 79 are kept,
    // followed by the terminator, and the call still returns true.
    EXPECT_EQ(std::string(tLine).size(), 79u);
    // Nothing is drawn without a font or combatant.
    EXPECT_FALSE(tLong.PrintDescriptionLine(0.0f, 0.0f, 0, nullptr, nullptr));
}

TEST(AdventureCombatActionCategory, ParallelCooldownsAndEffectCancels)
{
    AdventureCombatEntity tEntity;
    AdventureCombatAction* tStrike = MakeAbility("Strike");
    AdventureCombatAction* tLunge = MakeAbility("Lunge");
    AdventureCombatAction* tParry = MakeAbility("Parry");
    tEntity.RegisterAction(tStrike);
    tEntity.RegisterAction(tLunge);
    tEntity.RegisterAction(tParry);
    tLunge->SetCooldownRemaining(1);
    tStrike->SetCooldownRemaining(3);
    tStrike->AddCooldownLink("Parry");
    // "Nobody" matches no action in the list, so that link is passed over while the link to Parry
    // still works.
    tStrike->AddCooldownLink("Nobody");
    tStrike->AddCooldownClearingLink("Lunge");
    // Links copy the ability's present cooldown, so it is set first: Parry goes from 0 to Strike's
    // 3. The clearing link takes Lunge from 1 to 0. A null list changes nothing.
    tStrike->ApplyParallelCooldowns(tEntity.GetActionList());
    tStrike->ApplyParallelCooldowns(nullptr);
    EXPECT_EQ(tParry->GetCooldownRemaining(), 3);
    EXPECT_EQ(tLunge->GetCooldownRemaining(), 0);

    tEntity.ApplyEffect("Rage", 9, 5, 2);
    tEntity.ApplyEffect("Guard", 10, 5, 2);
    // Effects are cancelled by name without regard to case: "rage" removes "Rage" and leaves
    // "Guard" running.
    tStrike->AddEffectCancel("rage");
    tStrike->CancelEffects(&tEntity);
    tStrike->CancelEffects(nullptr);
    EXPECT_FALSE(tEntity.IsEffectPresent("Rage"));
    EXPECT_TRUE(tEntity.IsEffectPresent("Guard"));
}

TEST(AdventureCombatActionCategory, RegisterFindAndCursors)
{
    AdventureCombatEntity tEntity;
    AdventureCombatActionCategory* tMagic = MakeCategory("Magic");
    tEntity.RegisterAction(tMagic);
    // Adding the same pointer again, or null, leaves the list at one entry. A second entry would
    // make two list slots refer to one object.
    tEntity.RegisterAction(tMagic);
    tEntity.RegisterAction(nullptr);
    EXPECT_EQ(tEntity.GetActionList()->GetListSize(), 1);

    AdventureCombatAction* tFire = MakeAbility("Fire");
    // The result reads the other way round from what one might expect: false means the ability was
    // stored, true means it was not.
    EXPECT_FALSE(tEntity.RegisterActionToSublist("Magic", tFire));
    EXPECT_TRUE(tMagic->IsAbilityInCategory(tFire));
    EXPECT_EQ(tMagic->GetAbilityCount(), 2);
    // No such category: the ability is deleted (the sanitizer build checks it).
    EXPECT_TRUE(tEntity.RegisterActionToSublist("Tricks", MakeAbility("Ice")));
    EXPECT_TRUE(tEntity.RegisterActionToSublist(nullptr, nullptr));

    // The search ignores case, matches the names of categories too and goes into their sublists:
    // "Fire" is held by Magic, not by the combatant's own list.
    EXPECT_TRUE(tEntity.HasAbility("fire"));
    EXPECT_TRUE(tEntity.HasAbility("MAGIC"));
    EXPECT_FALSE(tEntity.HasAbility("Ice"));
    EXPECT_FALSE(tEntity.HasAbility(nullptr));

    tEntity.SetMemoryCursor(4);
    tMagic->SetMemoryCursor(2);
    EXPECT_EQ(tEntity.GetMemoryCursorSublist(tMagic), 2);
    EXPECT_EQ(tEntity.GetMemoryCursorSublist(nullptr), 4);
    // The getter picks a cursor by category but the setter by sublist pointer. With null, both
    // fall back to the combatant's own cursor, which is why 9 lands there and Magic keeps 7.
    tEntity.SetMemoryCursorSublist(7, tMagic->GetSublist());
    EXPECT_EQ(tMagic->GetMemoryCursor(), 7);
    tEntity.SetMemoryCursorSublist(9, nullptr);
    EXPECT_EQ(tEntity.GetMemoryCursor(), 9);
}

TEST(AdventureCombatActionCategory, RemoveActionAtThreeDepths)
{
    AdventureCombatEntity tEntity;
    AdventureCombatActionCategory* tMagic = MakeCategory("Magic");
    AdventureCombatActionCategory* tSkills = MakeCategory("Skills");
    tEntity.RegisterAction(MakeAbility("Heal"));
    tEntity.RegisterAction(tMagic);
    tEntity.RegisterAction(tSkills);
    tEntity.RegisterActionToSublist("Magic", MakeAbility("Heal"));
    tEntity.RegisterActionToSublist("Magic", MakeAbility("Fire"));
    tEntity.RegisterActionToSublist("Skills", MakeAbility("Heal"));
    // One level deeper: a category held inside another's sublist.
    AdventureCombatActionCategory* tInner = MakeCategory("Inner");
    tSkills->RegisterSublistAction(tInner);
    tInner->RegisterSublistAction(MakeAbility("Heal"));

    // One call removes every "Heal", at all depths. The top list goes from 3 entries to 2, Magic
    // keeps Fire, Skills keeps Inner, and Inner ends up empty.
    tEntity.RemoveAction(nullptr, "Heal");
    EXPECT_FALSE(tEntity.HasAbility("Heal"));
    EXPECT_EQ(tEntity.GetActionList()->GetListSize(), 2);
    EXPECT_EQ(tMagic->GetSublist()->GetListSize(), 1);
    EXPECT_EQ(tSkills->GetSublist()->GetListSize(), 1);
    EXPECT_EQ(tInner->GetSublist()->GetListSize(), 0);
    EXPECT_TRUE(tEntity.HasAbility("Fire"));

    tEntity.RemoveAction(nullptr, nullptr);
    // A category can be removed by its own name like an ability, and its sublist goes with it. The
    // null name before it removed nothing, so Skills is the one entry left.
    tEntity.RemoveAction(nullptr, "Magic");
    EXPECT_EQ(tEntity.GetActionList()->GetListSize(), 1);
    tEntity.WipeActions();
    EXPECT_EQ(tEntity.GetActionList()->GetListSize(), 0);
}

TEST(AdventureCombatActionCategory, DropsAndDefeatTags)
{
    AdventureCombatEntity tEntity;
    tEntity.RegisterDrop(0, 49, "Potion");
    tEntity.RegisterDrop(50, 99, std::string(120, 'n').c_str());
    // A drop without an item name is not stored, so the list holds two. The 120-character name is
    // cut to 79 characters.
    tEntity.RegisterDrop(0, 99, nullptr);
    ASSERT_EQ(tEntity.GetDropList()->GetListSize(), 2);
    const CombatDropPack* rLong = static_cast<const CombatDropPack*>(tEntity.GetDropList()->GetElementBySlot(1));
    EXPECT_EQ(std::string(rLong->mItemName).size(), 79u);
    EXPECT_EQ(rLong->mLow, 50);

    tEntity.RegisterDefeatTag("Slime");
    tEntity.RegisterDefeatTag("Boss");
    BirchLinkedList tTags(false);
    tEntity.AppendDefeatTagsToList(&tTags);
    tEntity.AppendDefeatTagsToList(nullptr);
    ASSERT_EQ(tTags.GetListSize(), 2);
    EXPECT_STREQ(tTags.GetNameOfElementBySlot(1), "Boss");
    // Each tag becomes one list entry whose element is the combatant itself. Here that is an
    // object on the stack, so the receiving list must not free its elements.
    EXPECT_EQ(tTags.GetElementBySlot(0), &tEntity);
}

} // namespace
