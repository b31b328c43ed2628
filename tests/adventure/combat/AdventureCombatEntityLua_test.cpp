// ACE_, ACAC_, ACA_ and AdItem_ script functions on a pushed combatant, item or ability.
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "support/StderrCapture.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Fixture for script calls that act on the library's active object. Mei is pushed as that object
// before each test; the chunks then push and pop others above her, and the tests read back Lua
// globals, the combatant's own figures and the text printed on standard error. The class-wide
// strings that scripts can set outlive a combatant, so they are reset after each test.
class CombatScriptTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the hooks need its Lua state and the push needs its
        // library.
        WorldTest::SetUp();
        AdventureCombatAction::HookToLuaState(L());
        AdventureCombatActionCategory::HookToLuaState(L());
        AdventureCombatEntity::HookToLuaState(L());
        AdventureItem::HookToLuaState(L());
        mEntity.SetName("Mei");
        mLibrary->PushActiveEntity(&mEntity);
        // Taken with Mei already active, so a test that pops as often as it pushes ends at this
        // depth again.
        mStackBase = mLibrary->GetActiveStackSize();
    }
    void TearDown() override
    {
        while (mLibrary->GetActiveStackSize() > 0) mLibrary->PopActiveEntity();
        // Popping brings back what was active before, so the active object is cleared separately.
        // The library must not keep a pointer to mEntity, which dies with the fixture.
        mLibrary->ClearActiveEntity();
        ResetString(AdventureCombatEntity::xUseAction, nullptr);
        ResetString(AdventureCombatEntity::xUseTarget, nullptr);
        ResetString(AdventureCombatEntity::xLastItemImagePath, nullptr);
        // Comes last, since the steps above still use the library.
        WorldTest::TearDown();
    }

    // Runs a chunk and returns what it printed on standard error.
    std::string RunCaptured(const std::string& pCode)
    {
        ktest::StderrCapture tCapture;
        // A refused call prints its message and lets the chunk run on, so the chunk is expected to
        // succeed even where the test is after an error text.
        EXPECT_TRUE(Run(pCode)) << pCode;
        return tCapture.Stop();
    }

    AdventureItem* AddItem(const char* pName, int pKind, bool pForMei)
    {
        AdventureItem* nItem = new AdventureItem();
        nItem->SetName(pName);
        nItem->SetEquipmentFlag(true);
        // The kinds used by these tests are 1 for the weapon slot, 2 for armor and 4 for the item
        // slots.
        nItem->SetEquipSlot(pKind);
        // An item that does not list Mei stays in the inventory when a script tries to equip it on
        // her.
        if (pForMei) nItem->AddEquippableCharacer("Mei");
        // The inventory keeps the raw pointer and the test does not delete it; the returned
        // pointer is for comparing and for setting further properties.
        AdventureInventory::Fetch()->RegisterItem(nItem);
        return nItem;
    }

    // Declared after the fixture's managers, so it is deleted before them.
    AdventureCombatEntity mEntity;
    int mStackBase = 0;
};

TEST_F(CombatScriptTest, SetAndGetProperties)
{
    // Keys match without regard to case, as "health max" and "HEALTH MAX" show. The order counts:
    // health is set after the stats are finalized, when the maximum is known. The render position
    // at index -1 is dropped without a message, which the empty error text confirms.
    EXPECT_EQ(RunCaptured("ACE_SetProperty('Display Name', 'Mei the Fencer')\n"
                          "ACE_SetProperty('health max', 80)\n"
                          "ACE_SetProperty('Vitality', 0.0, 0.0)\n"
                          "ACE_SetProperty('Finalize Stats')\n"
                          "ACE_SetProperty('Health', 40)\n"
                          "ACE_SetProperty('Platina', 12)\n"
                          "ACE_SetProperty('Resistance', 3, 0.25)\n"
                          "ACE_SetProperty('Protection', 30)\n"
                          "ACE_SetProperty('UI Render Position', 4, 10.5, 20)\n"
                          "ACE_SetProperty('UI Render Position', -1, 99, 99)\n"
                          "ACE_SetProperty('Add Defeat Tag', 'Fencer')\n"
                          "ACE_SetProperty('Register Drop', 0, 99, 'Potion')\n"
                          "gName = ACE_GetProperty('Name')\n"
                          "gLevel = ACE_GetProperty('Level')\n"
                          "gHealth = ACE_GetProperty('Health')\n"
                          "gMax = ACE_GetProperty('HEALTH MAX')\n"
                          "gSlotA = ACE_GetProperty('Item In Slot A')\n"
                          "gHasEffect = ACE_GetProperty('Has Effect', 'Rage')\n"),
              "");
    EXPECT_STREQ(mEntity.GetDisplayName(), "Mei the Fencer");
    EXPECT_EQ(GlobalText("gName"), "Mei");
    EXPECT_EQ(GlobalNumber("gLevel"), 0);
    EXPECT_EQ(GlobalNumber("gHealth"), 40);
    // 80 plus the 3 of level 0; vitality was set to 0 and adds nothing.
    EXPECT_EQ(GlobalNumber("gMax"), 83);
    // An empty slot answers with the text "Null", not with nil, so a script has to compare
    // strings.
    EXPECT_EQ(GlobalText("gSlotA"), "Null");
    EXPECT_EQ(GlobalText("gHasEffect"), "false");
    EXPECT_EQ(mEntity.GetPlatinaDrop(), 12);
    // The resistance value is stored as the damage factor of the same index.
    EXPECT_FLOAT_EQ(mEntity.GetDamageFactor(3), 0.25f);
    EXPECT_EQ(mEntity.GetBaseProtection(), 30);
    EXPECT_EQ(mEntity.GetDefeatTagList()->GetListSize(), 1);
    EXPECT_EQ(mEntity.GetDropList()->GetListSize(), 1);
    float tX = 0.0f, tY = 0.0f;
    mEntity.GetUIRenderPosition(4, tX, tY);
    EXPECT_FLOAT_EQ(tX, 10.5f);
    EXPECT_FLOAT_EQ(tY, 20.0f);
}

TEST_F(CombatScriptTest, CountAndTypeErrors)
{
    struct Case
    {
        const char* mCode;
        const char* mMessage;
    };
    // The count in a message includes the key itself, so 'Health', 3, 4 is reported as 3 args. A
    // call with no usable argument count at all gets the shorter "invalid argument list".
    const Case cxCases[] = {
        { "ACE_SetProperty('Health', 3, 4)", "ACE_SetProperty: Failed, cannot resolve Health with 3 args." },
        { "ACE_SetProperty()", "ACE_SetProperty: Failed, invalid argument list." },
        { "ACE_GetProperty('Has Ability')", "ACE_GetProperty: Failed, cannot resolve Has Ability with 1 args." },
        { "ACE_RemoveAction()", "ACE_RemoveAction: Failed, invalid argument list." },
        { "ACE_SetValue('x', 'N')", "ACE_SetValue: Failed, invalid argument list." },
        { "gValue = ACE_GetValue('x')", "ACE_GetValue: Failed, invalid argument list." },
    };
    for (const Case& rCase : cxCases) {
        // The message is searched for inside the captured text, so whatever is printed around it
        // does not matter.
        EXPECT_NE(RunCaptured(rCase.mCode).find(rCase.mMessage), std::string::npos) << rCase.mCode;
    }
    EXPECT_EQ(GlobalText("gValue"), "nil");

    // No combatant active: type errors, but the class-wide values still work.
    mLibrary->PushActiveEntity();
    const Case cxTypeCases[] = {
        { "ACE_SetProperty('Health', 3)", "ACE_SetProperty: Failed, rActiveObject was wrong type, or NULL." },
        { "ACE_GetProperty('Name')", "ACE_GetProperty: Failed, rActiveObject was wrong type, or NULL." },
        { "ACE_RemoveAction('Strike')", "ACE_RemoveAction: Failed, rActiveObject was wrong type, or NULL." },
        { "ACAC_SetProperty('Description', 'x')", "ACAC_SetProperty: Failed, rActiveObject was wrong type, or NULL." },
        { "AdItem_SetProperty('Value', 3)", "AdItem_SetProperty: Failed, rActiveObject was wrong type, or NULL." },
    };
    for (const Case& rCase : cxTypeCases) {
        EXPECT_NE(RunCaptured(rCase.mCode).find(rCase.mMessage), std::string::npos) << rCase.mCode;
    }
    // These three keys write class-wide strings, so they are handled without looking at the active
    // object and print nothing.
    EXPECT_EQ(RunCaptured("ACE_SetProperty('use ability', 'Strike')\n"
                          "ACE_SetProperty('Use Target', 'Random')\n"
                          "ACE_SetProperty('Item Image Path', 'Root/Images/Items/Potion')\n"),
              "");
    EXPECT_STREQ(AdventureCombatEntity::xUseAction, "Strike");
    EXPECT_STREQ(AdventureCombatEntity::xUseTarget, "Random");
    EXPECT_STREQ(AdventureCombatEntity::xLastItemImagePath, "Root/Images/Items/Potion");
}

TEST_F(CombatScriptTest, ExperienceTableFromScript)
{
    // The table is class-wide, so it is copied here and written back at the end. The checks in
    // between are EXPECTs on purpose of that: an ASSERT would leave the test before the last loop
    // and pass the changed table on.
    int32_t tSaved[AdventureCombatEntity::cxMaxLevel];
    for (int i = 0; i < AdventureCombatEntity::cxMaxLevel; i++) tSaved[i] = AdventureCombatEntity::xExperienceTable[i];
    EXPECT_EQ(RunCaptured("for i = 0, 13 do ACE_SetProperty('XP For Level', i, 100) end\n"
                          "ACE_SetProperty('EXP', 250)\n"
                          "gLevel = ACE_GetProperty('Level')\n"
                          "gXP = ACE_GetProperty('XP Total')\n"),
              "");
    // Each step costs 100, so 250 covers two steps and falls short of the 300 for a third.
    EXPECT_EQ(GlobalNumber("gLevel"), 2);
    EXPECT_EQ(GlobalNumber("gXP"), 250);
    for (int i = 0; i < AdventureCombatEntity::cxMaxLevel; i++) AdventureCombatEntity::xExperienceTable[i] = tSaved[i];
}

TEST_F(CombatScriptTest, EquipChecksKindAndInventory)
{
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    AdventureItem* tArmor = AddItem("Leather Vest", 2, true);
    AdventureItem* tSword = AddItem("Short Sword", 1, true);
    AddItem("Great Axe", 1, false);

    // Armor into the weapon slot: the error, nothing moves.
    std::string tText = RunCaptured("ACE_SetProperty('Equip', 'Weapon', 'Leather Vest')");
    // One message serves both an unknown slot and an item of the wrong kind, so it names both
    // possibilities.
    EXPECT_NE(tText.find("ACE_SetProperty: Equip - Error, no slot type Weapon, or illegal item Leather Vest for slot type."),
              std::string::npos);
    EXPECT_EQ(mEntity.GetWeapon(), nullptr);
    // The item must still be in the inventory, since a refused equip may not take it out first.
    EXPECT_EQ(rInventory->GetItem("Leather Vest"), tArmor);

    // Missing items and items for others: silently nothing.
    EXPECT_EQ(RunCaptured("ACE_SetProperty('Equip', 'Weapon', 'Moon Blade')\n"
                          "ACE_SetProperty('Equip', 'Weapon', 'Great Axe')\n"
                          "ACE_SetProperty('Equip', 'Weapon', 'Nothing')\n"),
              "");
    EXPECT_EQ(mEntity.GetWeapon(), nullptr);
    // All three items are still there: one is unknown, one is not for Mei, and "Nothing" finds an
    // empty slot to clear.
    EXPECT_EQ(rInventory->GetItemCount(), 3);

    EXPECT_EQ(RunCaptured("ACE_SetProperty('Equip', 'weapon', 'Short Sword')\n"
                          "ACE_SetProperty('Equip', 'Armor', 'Leather Vest')\n"),
              "");
    EXPECT_EQ(mEntity.GetWeapon(), tSword);
    EXPECT_EQ(mEntity.GetArmor(), tArmor);
    // Equipping moves an item out of the inventory, so the Great Axe is the only one left.
    EXPECT_EQ(rInventory->GetItemCount(), 1);
    EXPECT_EQ(rInventory->GetItem("Short Sword"), nullptr);

    // "Nothing" empties a slot, in any case of letters. Given with an unknown slot such as 'Belt'
    // it prints no error, unlike a real item that does not fit.
    EXPECT_EQ(RunCaptured("ACE_SetProperty('Equip', 'WEAPON', 'nothing')\n"
                          "ACE_SetProperty('Equip', 'Belt', 'Nothing')\n"),
              "");
    EXPECT_EQ(mEntity.GetWeapon(), nullptr);
    // The same object comes back, so the item was moved both ways and not copied.
    EXPECT_EQ(rInventory->GetItem("Short Sword"), tSword);
    EXPECT_EQ(mEntity.GetArmor(), tArmor);
}

TEST_F(CombatScriptTest, ScriptVariables)
{
    // The type letter is case-sensitive for text. Written with 's', the text is not kept and reads
    // back as "NULL"; written with 'S', it comes back as "Calm". Reading with 's' gives the number
    // 0 even though the variable holds text.
    std::string tText = RunCaptured("ACE_SetValue('Mood', 's', 'Happy')\n"
                                    "gLower = ACE_GetValue('Mood', 'S')\n"
                                    "ACE_SetValue('Mood', 'S', 'Calm')\n"
                                    "ACE_SetValue('Count', 'N', 7)\n"
                                    "gText = ACE_GetValue('Mood', 'S')\n"
                                    "gNumber = ACE_GetValue('Count', 'N')\n"
                                    "gTextAsNumber = ACE_GetValue('Mood', 's')\n"
                                    "gMissingN = ACE_GetValue('Ghost', 'n')\n"
                                    "gMissingS = ACE_GetValue('Ghost', 'S')\n");
    EXPECT_NE(tText.find("Error: Variable Ghost not found in ACE DataList."), std::string::npos);
    EXPECT_EQ(GlobalText("gLower"), "NULL");
    EXPECT_EQ(GlobalText("gText"), "Calm");
    EXPECT_EQ(GlobalNumber("gNumber"), 7);
    EXPECT_EQ(GlobalNumber("gTextAsNumber"), 0);
    EXPECT_EQ(GlobalNumber("gMissingN"), 0);
    // A variable that was not set answers "Null", spelled differently from the "NULL" of one that
    // exists without text. Read as a number it gives 0, so a script cannot tell it from a stored
    // 0.
    EXPECT_EQ(GlobalText("gMissingS"), "Null");
}

TEST_F(CombatScriptTest, CreateActionModesKeepTheStackBalanced)
{
    // Each ACE_CreateAction changes the active object once, even when it fails, so a script can
    // pop once after each call without checking. The unknown category 'Tricks' leaves nothing
    // active, which gNothing records. 'As Weapon' is no known mode and is taken for a category
    // name, hence the wording of its error.
    std::string tText = RunCaptured("ACE_CreateAction('As Sublist', 'Magic')\n"
                                    "  ACAC_SetProperty('Greyed In State', 'Silenced')\n"
                                    "  ACAC_SetProperty('UI Position', 1, 2)\n"
                                    "  gCategory = ACAC_GetProperty('Name')\n"
                                    "DL_PopActiveObject()\n"
                                    "ACE_CreateAction('as action on sublist', 'Magic', 'Fire')\n"
                                    "  ACA_SetProperty('Description', 'Burns.')\n"
                                    "  ACAC_SetProperty('Extended Description', 'Burns a lot.')\n"
                                    "DL_PopActiveObject()\n"
                                    "ACE_CreateAction('As Action', 'Strike')\n"
                                    "DL_PopActiveObject()\n"
                                    "ACE_CreateAction('As Action on Sublist', 'Tricks', 'Ice')\n"
                                    "  gNothing = DL_ActiveIsValid()\n"
                                    "DL_PopActiveObject()\n"
                                    "ACE_CreateAction('As Weapon', 'Axe')\n"
                                    "DL_PopActiveObject()\n"
                                    "ACE_CreateAction('As Action')\n"
                                    "DL_PopActiveObject()\n"
                                    "gHasFire = ACE_GetProperty('Has Ability', 'fire')\n"
                                    "gHasIce = ACE_GetProperty('Has Ability', 'Ice')\n");
    EXPECT_NE(tText.find("ACE_CreateAction - Error, no category As Weapon"), std::string::npos);
    EXPECT_NE(tText.find("ACE_CreateAction: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(GlobalText("gCategory"), "Magic");
    EXPECT_EQ(GlobalText("gNothing"), "false");
    // The search goes into sublists and ignores case: 'fire' finds the Fire that stands under
    // Magic.
    EXPECT_EQ(GlobalText("gHasFire"), "true");
    EXPECT_EQ(GlobalText("gHasIce"), "false");
    EXPECT_EQ(mLibrary->GetActiveObject(), &mEntity);
    // Six calls pushed and six pops followed, three of them after failures, so the depth is back
    // where it began.
    EXPECT_EQ(mLibrary->GetActiveStackSize(), mStackBase);

    // Magic was created first, so it is the head of the list; creating another action before it
    // would make this cast pick the wrong object.
    AdventureCombatActionCategory* rMagic = static_cast<AdventureCombatActionCategory*>(mEntity.GetActionList()->GetHead());
    // Stops the test here, because the lines below dereference the pointer.
    ASSERT_NE(rMagic, nullptr);
    EXPECT_TRUE(rMagic->IsGreyedInState("Silenced"));
    EXPECT_EQ(rMagic->GetUIRenderX(), 1);
    AdventureCombatActionCategory* rFire = static_cast<AdventureCombatActionCategory*>(rMagic->GetSublist()->GetHead());
    ASSERT_NE(rFire, nullptr);
    EXPECT_STREQ(rFire->GetDescription(), "Burns.");
    // Set through an ACAC_ function while Fire was active: those functions accept an ability as
    // well as a category.
    EXPECT_STREQ(rFire->GetExtendedDescription(), "Burns a lot.");
    // Magic and Strike. Fire counts in Magic's sublist only, and the failed calls added nothing.
    EXPECT_EQ(mEntity.GetActionList()->GetListSize(), 2);
}

TEST_F(CombatScriptTest, PushActionWarnsAndStillPushes)
{
    // 'strike' finds Strike whatever the case. An unknown name and a missing argument both still
    // push, with nothing active, so the pop after each is needed to get back to Mei.
    std::string tText = RunCaptured("ACE_CreateAction('As Action', 'Strike')\n"
                                    "DL_PopActiveObject()\n"
                                    "ACE_PushAction('strike')\n"
                                    "  ACA_SetProperty('Description', 'Hits.')\n"
                                    "DL_PopActiveObject()\n"
                                    "ACE_PushAction('Nothing Here')\n"
                                    "  gNothing = DL_ActiveIsValid()\n"
                                    "DL_PopActiveObject()\n"
                                    "ACE_PushAction()\n"
                                    "DL_PopActiveObject()\n");
    EXPECT_NE(tText.find("AdventureCombatEntity:PushAction - Warning, no action Nothing Here found."), std::string::npos);
    EXPECT_NE(tText.find("ACE_PushAction: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(GlobalText("gNothing"), "false");
    // The description reached the ability on the list, so what was pushed is that very object and
    // not a copy.
    EXPECT_STREQ(mEntity.FindAction("Strike")->GetDescription(), "Hits.");
    EXPECT_EQ(mLibrary->GetActiveObject(), &mEntity);
    EXPECT_EQ(mLibrary->GetActiveStackSize(), mStackBase);
}

// A category or ability deleted while it is active or waits on the active-object
// stack leaves nothing freed behind: the next call gets the type error, and the
// pops still restore the combatant.
TEST_F(CombatScriptTest, RemovingThePushedAbility)
{
    EXPECT_EQ(RunCaptured("ACE_CreateAction('As Sublist', 'Magic')\n"
                          "DL_PopActiveObject()\n"
                          "ACE_CreateAction('As Action on Sublist', 'Magic', 'Fire')\n"
                          "DL_PopActiveObject()\n"),
              "");
    // Fire waits on the stack under Magic, which is active.
    mEntity.PushAction("Fire");
    // Now Magic is active, with Fire below it and Mei below Fire, so the removal has to clear both
    // the active object and an entry on the stack.
    mLibrary->PushActiveEntity(mEntity.FindAction("Magic"));
    // Deleting the category deletes the abilities in its sublist too, so Fire goes with Magic.
    mEntity.RemoveAction(nullptr, "Magic");
    // The first two calls meet the cleared place of Magic. One pop leads to the cleared place of
    // Fire, where the third call fails, and the second pop leads back to Mei, whose name can then
    // be read.
    std::string tText = RunCaptured("ACA_SetProperty('Description', 'Gone')\n"
                                    "ACAC_SetProperty('Description', 'Gone')\n"
                                    "DL_PopActiveObject()\n"
                                    "ACAC_GetProperty('Name')\n"
                                    "DL_PopActiveObject()\n"
                                    "gName = ACE_GetProperty('Name')\n");
    EXPECT_NE(tText.find("ACA_SetProperty: Failed, rActiveObject was wrong type, or NULL."), std::string::npos);
    EXPECT_NE(tText.find("ACAC_SetProperty: Failed, rActiveObject was wrong type, or NULL."), std::string::npos);
    EXPECT_NE(tText.find("ACAC_GetProperty: Failed, rActiveObject was wrong type, or NULL."), std::string::npos);
    EXPECT_EQ(GlobalText("gName"), "Mei");
    EXPECT_EQ(mLibrary->GetActiveStackSize(), mStackBase);

    // The script's own removal and "Wipe Actions", each with the ability pushed
    // under the combatant.
    const char* const cxRemovals[] = { "ACE_RemoveAction('Strike')", "ACE_SetProperty('Wipe Actions')" };
    for (const char* rRemoval : cxRemovals) {
        // The ability is created anew in each round because the round before removed it. It is
        // popped after its creation and pushed again by name, so that it is the active object.
        EXPECT_EQ(RunCaptured("ACE_CreateAction('As Action', 'Strike')\nDL_PopActiveObject()\nACE_PushAction('Strike')\n"), "");
        // Both removals act on the active combatant, so Mei goes on top and Strike moves to the
        // stack.
        mLibrary->PushActiveEntity(&mEntity);
        // The first pop uncovers the cleared place of Strike, where the setter must fail; the
        // second returns to the Mei that SetUp pushed.
        tText = RunCaptured(std::string(rRemoval) + "\n"
                                                    "DL_PopActiveObject()\n"
                                                    "ACA_SetProperty('Description', 'Gone')\n"
                                                    "DL_PopActiveObject()\n");
        EXPECT_NE(tText.find("ACA_SetProperty: Failed, rActiveObject was wrong type, or NULL."), std::string::npos) << rRemoval;
        EXPECT_EQ(mEntity.GetActionList()->GetListSize(), 0);
        EXPECT_EQ(mLibrary->GetActiveObject(), &mEntity);
        EXPECT_EQ(mLibrary->GetActiveStackSize(), mStackBase);
    }
}

TEST_F(CombatScriptTest, ItemPropertiesAndCreateAction)
{
    AdventureItem* tItem = AddItem("Fire Bomb", 4, true);
    // The AdItem_ functions work on the active object, so the item takes Mei's place until it is
    // popped near the end.
    mLibrary->PushActiveEntity(tItem);
    // select('#', ...) counts returned values, so 'Dummy' is shown to return none at all, not a
    // nil. 'Create Action' makes the new action active, which is why ACA_ and ACAC_ calls can
    // follow it and why it needs a pop of its own.
    std::string tText = RunCaptured("AdItem_SetProperty('Charges Max', 3)\n"
                                    "AdItem_SetProperty('Cooldown', 2)\n"
                                    "AdItem_SetProperty('Is Stackable')\n"
                                    "AdItem_SetProperty('Equip Bonus', 4, 6)\n"
                                    "AdItem_SetProperty('Name Lines', 'Fire', 'Null')\n"
                                    "gDummy = select('#', AdItem_GetProperty('Dummy'))\n"
                                    "AdItem_GetProperty('Value')\n"
                                    "AdItem_SetProperty('Value', 1, 2)\n"
                                    "AdItem_SetProperty('Create Action')\n"
                                    "  ACA_SetProperty('Description', 'Boom.')\n"
                                    "  gAction = ACAC_GetProperty('Name')\n"
                                    "DL_PopActiveObject()\n"
                                    "AdItem_SetProperty('Create Action')\n"
                                    "DL_PopActiveObject()\n");
    EXPECT_NE(tText.find("AdItem_GetProperty: Failed, cannot resolve Value with 1 args."), std::string::npos);
    EXPECT_NE(tText.find("AdItem_SetProperty: Failed, cannot resolve Value with 3 args."), std::string::npos);
    EXPECT_EQ(GlobalNumber("gDummy"), 0);
    // The action takes its name from the item, with " Action" added.
    EXPECT_EQ(GlobalText("gAction"), "Fire Bomb Action");
    EXPECT_EQ(mLibrary->GetActiveObject(), tItem);
    EXPECT_EQ(tItem->GetChargesMax(), 3);
    EXPECT_EQ(tItem->GetCooldown(), 2);
    EXPECT_TRUE(tItem->IsStackable());
    EXPECT_EQ(tItem->GetEquipmentBonus().mValues[4], 6);
    // The second name line was given as the text 'Null', which stands for no line and is stored as
    // a null pointer.
    EXPECT_EQ(tItem->GetBotName(), nullptr);
    ASSERT_NE(tItem->GetCombatAction(), nullptr);
    // The second action replaced the first, which had its description.
    EXPECT_STREQ(tItem->GetCombatAction()->GetDescription(), "No Description.");
    // Mei becomes active again; the ACE_ calls below would get the type error with the item still
    // on top.
    mLibrary->PopActiveEntity();

    // The item in slot A is reported by name.
    EXPECT_EQ(RunCaptured("ACE_SetProperty('Equip', 'Item A', 'Fire Bomb')\n"
                          "gSlotA = ACE_GetProperty('Item In Slot A')\n"),
              "");
    EXPECT_EQ(GlobalText("gSlotA"), "Fire Bomb");
}

// Figures that growth, damage and music turn into whole numbers or positions must be
// finite floats; any other is refused with a message naming the key, and the key
// changes nothing. A finite but huge health fraction is cut to the whole health.
TEST_F(CombatScriptTest, NonFiniteFiguresAreRefused)
{
    // The fixture does not hook the AC_ functions, and the music rows need them.
    AdventureCombatUI::HookToLuaState(L());
    // The checks after each row compare with the values set here, so there is no point in going on
    // if this fails.
    ASSERT_EQ(RunCaptured("ACE_SetProperty('Health Max', 80)\n"
                          "ACE_SetProperty('Vitality', 1.0, 0.0)\n"
                          "ACE_SetProperty('Finalize Stats')\n"
                          "ACE_SetProperty('Health', 40)\n"
                          "ACE_SetProperty('Resistance', 3, 0.25)\n"),
              "");
    // Read back instead of written as a number, since vitality and level add to the 80.
    const int tHealthMax = mEntity.GetHealthMax();
    struct Case
    {
        const char* mCode;
        const char* mMessage;
    };
    // 0/0 is not a number, and math.huge is infinite. 1e39 is finite in Lua but beyond the largest
    // float, about 3.4e38, so it becomes infinite when narrowed. One bad number refuses the whole
    // key, even beside a good one.
    const Case cxCases[] = {
        { "ACE_SetProperty('Health Percent', 0/0)", "ACE_SetProperty: Failed, Health Percent takes finite numbers only." },
        { "ACE_SetProperty('Health Percent', -math.huge)", "ACE_SetProperty: Failed, Health Percent takes finite numbers only." },
        { "ACE_SetProperty('Vitality', 0/0, 1)", "ACE_SetProperty: Failed, Vitality takes finite numbers only." },
        { "ACE_SetProperty('Vitality', 1, 1e39)", "ACE_SetProperty: Failed, Vitality takes finite numbers only." },
        { "ACE_SetProperty('Offense', math.huge, 1)", "ACE_SetProperty: Failed, Offense takes finite numbers only." },
        { "ACE_SetProperty('Deftness', 1, -math.huge)", "ACE_SetProperty: Failed, Deftness takes finite numbers only." },
        { "ACE_SetProperty('Resistance', 3, 0/0)", "ACE_SetProperty: Failed, Resistance takes finite numbers only." },
        { "AC_SetProperty('Default Music', 'BattleTheme', 0/0)", "AC_SetProperty: Failed, Default Music takes finite numbers only." },
        { "AC_SetProperty('Next Music Override', 'BattleTheme', math.huge)",
          "AC_SetProperty: Failed, Next Music Override takes finite numbers only." },
    };
    for (const Case& rCase : cxCases) {
        const std::string tErrors = RunCaptured(rCase.mCode);
        EXPECT_NE(tErrors.find(rCase.mMessage), std::string::npos) << rCase.mCode << "\n" << tErrors;
        // Checked after each row, so a refused figure that still changed something is reported
        // with the script that did it.
        EXPECT_EQ(mEntity.GetHealth(), 40) << rCase.mCode;
        EXPECT_EQ(mEntity.GetHealthMax(), tHealthMax) << rCase.mCode;
        EXPECT_FLOAT_EQ(mEntity.GetDamageFactor(3), 0.25f) << rCase.mCode;
    }

    // 1e30 fits a float, so it is accepted, but multiplied by the maximum it is far outside the
    // range of an int. It has to be cut before the conversion.
    EXPECT_EQ(RunCaptured("ACE_SetProperty('Health Percent', 1e30)"), "");
    EXPECT_EQ(mEntity.GetHealth(), tHealthMax);
    EXPECT_EQ(RunCaptured("ACE_SetProperty('Health Percent', -1e30)"), "");
    // The lower end is cut in the same way, to 0 and not to a negative health.
    EXPECT_EQ(mEntity.GetHealth(), 0);
}

} // namespace
