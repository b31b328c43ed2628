// A small adventure game for the party and inventory tests: the save fixture's
// managers with every script function, and in its scratch folder an item-list
// script, a gem-cutter script and two characters with ability scripts. Every
// static it sets (script paths, option list, experience table, comparison lines)
// is put back afterwards.
#pragma once
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/MemoryManager.h"
#include "support/DeletionQueueGuard.h"

#include "../core/saves/SaveManagerFixture.h"

#include <cstring>
#include <string>

namespace ktest {

// Gives each test two characters and a small item catalogue, driven through the real Lua script
// calls instead of objects built by hand. SetUp writes the scripts to the scratch folder and
// points the game's static paths at them; the helpers then run those scripts and hand back what
// the managers registered. The statics outlive a test, so TearDown clears the test's own values
// and the guard members, destroyed after it, put the earlier ones back.
class PartyTest : public SaveFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: the Lua state and the scratch folder used below come from it.
        SaveFixture::SetUp();
        RegisterLuaFunctions(L());
        memcpy(mSavedTable, AdventureCombatEntity::xExperienceTable, sizeof(mSavedTable));
        // The table is saved above before this loop overwrites it. With 100 in each entry, a test
        // can work out its figures without the values another suite left.
        for (int i = 0; i < AdventureCombatEntity::cxMaxLevel; i++) AdventureCombatEntity::xExperienceTable[i] = 100;

        // The item name arrives as argument 0. A call without one returns before the run counter
        // moves; an unknown name is counted but makes nothing and returns before the two pops.
        // Gear goes through fnGear(kind, gem slots), which lets both characters wear it: "Sword"
        // is fnGear(1, 2), so equip slot 1 with two gem slots, then a damage boost of 10.
        mItemScript = mDir.Write("Scripts/Items.lua", R"(
local sName = LM_GetScriptArgument(0)
if (sName == nil) then return end
gxItemRuns = (gxItemRuns or 0) + 1
local function fnGear(sKind, iSlots)
    AdItem_SetProperty("Is Equipment", true)
    AdItem_SetProperty("Add Equippable Character", "Mei")
    AdItem_SetProperty("Add Equippable Character", "Kit")
    AdItem_SetProperty("Equip Slot", sKind)
    AdItem_SetProperty("Gem Slots", iSlots)
end
if (sName == "Sword") then
    AdInv_CreateItem("Sword") fnGear(1, 2) AdItem_SetProperty("Damage Boost", 10)
elseif (sName == "Plate") then
    AdInv_CreateItem("Plate") fnGear(2, 2) AdItem_SetProperty("Protection Boost", 3) AdItem_SetProperty("Health Boost", 10)
elseif (sName == "Cloak") then
    AdInv_CreateItem("Cloak") fnGear(2, 0) AdItem_SetProperty("Protection Boost", 1)
elseif (sName == "Ring") then
    AdInv_CreateItem("Ring") fnGear(3, 0) AdItem_SetProperty("Evasion Boost", 2)
elseif (sName == "Dart") then
    AdInv_CreateItem("Dart") fnGear(4, 0) AdItem_SetProperty("Charges Max", 3) AdItem_SetProperty("Recharges Every Battle", true)
elseif (sName == "Bomb") then
    AdInv_CreateItem("Bomb") fnGear(4, 0) AdItem_SetProperty("Charges Max", 300)
elseif (sName == "Potion") then
    AdInv_CreateItem("Potion") AdItem_SetProperty("Is Consumable", true) AdItem_SetProperty("Is Stackable")
elseif (sName == "Ruby") then
    AdInv_CreateItem("Ruby") AdItem_SetProperty("Is Upgradeable", true)
    AdItem_SetProperty("Damage Boost", 3) AdItem_SetProperty("Equip Bonus", 4, 2)
elseif (sName == "Opal") then
    AdInv_CreateItem("Opal") AdItem_SetProperty("Is Upgradeable", true) AdItem_SetProperty("Health Boost", 5)
elseif (sName == "Great Sword") then
    AdInv_CreateItem("Great Sword") fnGear(1, 2) AdItem_SetProperty("Damage Boost", 20)
else
    return
end
DL_PopActiveObject()
DL_PopActiveObject()
)");
        // Reads no argument, so each run registers the same three adjectives whatever the gem;
        // gxGemRuns lets a test count the runs.
        mGemScript = mDir.Write("Scripts/Gems.lua", R"(
gxGemRuns = (gxGemRuns or 0) + 1
AM_SetGemcutterProperty("Register Adjective", "Keen", 3, 1, "ATP 2")
AM_SetGemcutterProperty("Register Adjective", "Cruel", 7, 2, "BLD 1", "atp 1")
AM_SetGemcutterProperty("Register Adjective", "Hard", 9, 1, "PRT 1")
)");
        for (const char* rName : {"Mei", "Kit"}) {
            // Written before the character's own script, which needs the returned path. Each run
            // makes the one ability named by argument 0, so creating a character adds five to
            // gxAbilityRuns through the loop below.
            const std::string tAbilities = mDir.Write(std::string("Scripts/") + rName + "Abilities.lua", R"(
local sName = LM_GetScriptArgument(0)
gxAbilityRuns = (gxAbilityRuns or 0) + 1
if (sName == "Attack") then ACE_CreateAction("As Action", "Attack") DL_PopActiveObject()
elseif (sName == "Arts") then ACE_CreateAction("As Sublist", "Arts") DL_PopActiveObject()
elseif (sName == "Tricks") then ACE_CreateAction("As Sublist", "Tricks") DL_PopActiveObject()
elseif (sName == "Feint") then ACE_CreateAction("As Action on Sublist", "Tricks", "Feint") DL_PopActiveObject()
elseif (sName == "Dash") then ACE_CreateAction("As Action on Sublist", "Tricks", "Dash") DL_PopActiveObject()
end
)");
            // The ability path goes in twice, once as the character's property and once as the
            // script the loop runs. "Tricks" comes before "Feint" and "Dash" in that loop because
            // both are placed on the "Tricks" sublist.
            mDir.Write(std::string("Scripts/") + rName + ".lua",
                       "ACE_SetProperty('Health Max', 50)\n"
                       "ACE_SetProperty('Finalize Stats')\n"
                       "ACE_SetProperty('Health Percent', 1.0)\n"
                       "ACE_SetProperty('Ability Path', '" + tAbilities + "')\n"
                       "for _, s in ipairs({'Attack', 'Arts', 'Tricks', 'Feint', 'Dash'}) do LM_ExecuteScript('" +
                           tAbilities + "', s) end\n");
        }
        ResetString(AdventureLevel::xItemListPath, mItemScript.c_str());
        ResetString(AdventureMenu::xGemcutterResolveScript, mGemScript.c_str());
        // Other suites (the shop, the sample merchant) leave the cutter's options behind.
        AdventureMenu::ClearGemAdjectiveList();
        AdventureItem::ClearComparisonLines();
    }

    void TearDown() override
    {
        // The test's strings are dropped while the statics still point at them; the path guards
        // overwrite those pointers later, when the fixture is destroyed.
        ResetString(AdventureLevel::xItemListPath, nullptr);
        ResetString(AdventureMenu::xGemcutterResolveScript, nullptr);
        AdventureMenu::ClearGemAdjectiveList();
        AdventureItem::ClearComparisonLines();
        memcpy(AdventureCombatEntity::xExperienceTable, mSavedTable, sizeof(mSavedTable));
        // Last, so that the managers of the base are still there during the clean-up above.
        SaveFixture::TearDown();
    }

    AdventureInventory* Inventory() { return AdventureInventory::Fetch(); }
    AdventureCombatUI* Combat() { return AdventureCombatUI::Fetch(); }

    // Makes a character through AC_CreatePartyMember and its creation script.
    void CreateCharacter(const char* pName, bool pArchived = false)
    {
        // For an archived Mei this runs AC_CreatePartyMember('Mei', true), then Mei.lua, then the
        // pop. The pop must come last, since the script's ACE_SetProperty calls work on the active
        // object. Only "Mei" and "Kit" have scripts here. A failed assertion leaves just this
        // helper, so a test that must stop has to check for it.
        ASSERT_TRUE(Run(std::string("AC_CreatePartyMember('") + pName + "'" + (pArchived ? ", true" : "") +
                        ") LM_ExecuteScript('" + mDir.File(std::string("Scripts/") + pName + ".lua") +
                        "') DL_PopActiveObject()"));
    }
    // Runs the item-list script for a name; the item made, or null.
    AdventureItem* MakeItem(const char* pName)
    {
        // Cleared first, or a flag left by an earlier item would make an unknown name return that
        // older item instead of null.
        Inventory()->ClearNewEntryFlag();
        AdventureInventory::RunItemScript(pName);
        return Inventory()->WasLastRegistrationNewEntry() ? Inventory()->GetLastRegisteredItem() : nullptr;
    }
    // Makes an item and puts it on a character, as the equip script key does.
    AdventureItem* Wear(AdventureCombatEntity* pCharacter, int pSlot, const char* pName)
    {
        AdventureItem* rItem = MakeItem(pName);
        // Taken out of the inventory before it is equipped, so the item is not held in both
        // places. The name must be one the item script makes, as the result is passed on
        // unchecked.
        Inventory()->LiberateItemP(rItem);
        pCharacter->EquipToSlot(pSlot, rItem);
        return rItem;
    }
    // The gem cutter's options for a gem, as the cutter screen would build them.
    BirchLinkedList* Options(const char* pGem)
    {
        // The list returned is the menu's shared static, not a copy: the caller must not free it,
        // and TearDown clears it.
        AdventureMenu::ResolveGemAdjectives(pGem);
        return AdventureMenu::xGemAdjectiveList;
    }

    std::string mItemScript;
    std::string mGemScript;
    int32_t mSavedTable[AdventureCombatEntity::cxMaxLevel] = {};
    // The path guards are built before SetUp runs and destroyed after TearDown, so they bracket
    // both ResetString calls on each path.
    ValueGuard<char*> mItemPathGuard{AdventureLevel::xItemListPath, nullptr};
    ValueGuard<char*> mGemPathGuard{AdventureMenu::xGemcutterResolveScript, nullptr};
    // Given no new value, unlike the path guards: the flag stays as it was found until something
    // in the test changes it.
    ValueGuard<bool> mCostsGuard{AdventureItem::xBuiltUpgradeCosts};
    // Declared last, so it is destroyed first, before the guards above restore their values and
    // before the base fixture goes.
    DeletionQueueGuard mGarbage;
};

} // namespace ktest
