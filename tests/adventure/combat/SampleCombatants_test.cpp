// The sample party characters and enemies of the demo data: each definition
// script runs cleanly on a pushed combatant and gives the figures it promises.
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/SampleArtStandIns.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "support/StderrCapture.h"
#include "support/WorldFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// An absolute path built from the source directory, so the scripts are found whatever directory
// the tests run in. It ends in a slash because Define appends names such as "Party/Zev.lua" to it
// directly.
const std::string cxCombatScripts = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Scripts/Combat/";

// Each test gets a fresh library and Lua state prepared for the definition scripts, and leaves the
// shared experience table as it found it.
class SampleCombatantTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The table is static, so what a script writes into it would outlast the test. This copy
        // is what TearDown puts back.
        memcpy(mSavedTable, AdventureCombatEntity::xExperienceTable, sizeof(mSavedTable));
        // The definition scripts reach these types through Lua, so all four are hooked before a
        // test calls Define.
        AdventureCombatAction::HookToLuaState(L());
        AdventureCombatActionCategory::HookToLuaState(L());
        AdventureCombatEntity::HookToLuaState(L());
        AdventureItem::HookToLuaState(L());
        // Stand-ins for the portrait images, which the combat screen's loader provides.
        mLibrary->AddPath("Root/Images/Portraits/Turn/");
        mLibrary->AddPath("Root/Images/Portraits/Combat/");
        mLibrary->AddPath("Root/Images/Portraits/Face/");
        // Four names in three kinds give twelve separate bitmaps. As no two share an address,
        // comparing pointers shows which portrait a script picked, not merely that it picked one.
        for (const char* rName : { "Zev", "Radavidovi", "StingWasp", "MossGolem" }) {
            for (const char* rKind : { "Turn", "Combat", "Face" }) {
                const std::string tPath = std::string("Root/Images/Portraits/") + rKind + "/" + rName;
                // The bitmap is handed over together with its deleter; the fixture keeps no
                // pointer to it and looks it up again by path in Portrait.
                mLibrary->RegisterPointer(tPath.c_str(), new BirchBitmap(), BirchBitmap::DeleteThis);
            }
        }
        ktest::RegisterSampleAbilityIcons(mLibrary);
        // Stand-ins for the ability animations' frames, which the animation script loads.
        mLibrary->AddPath("Root/Images/AdventureUI/Animations/");
        for (const char* rFrame : { "Slash0", "Slash1", "Slash2", "Slash3", "Heal0", "Heal1", "Heal2", "Rally0", "Rally1", "Rally2" }) {
            const std::string tPath = std::string("Root/Images/AdventureUI/Animations/") + rFrame;
            mLibrary->RegisterPointer(tPath.c_str(), new BirchBitmap(), BirchBitmap::DeleteThis);
        }
    }

    // The stand-in registered for a portrait.
    void* Portrait(const char* pKind, const char* pName)
    {
        // The entry comes back as an untyped pointer, which is why the tests cast the combatant's
        // portraits to void* before comparing.
        return mLibrary->GetEntry((std::string("Root/Images/Portraits/") + pKind + "/" + pName).c_str());
    }
    void TearDown() override
    {
        memcpy(AdventureCombatEntity::xExperienceTable, mSavedTable, sizeof(mSavedTable));
        WorldTest::TearDown();
    }

    // Runs one definition script on the combatant; returns what it printed.
    std::string Define(AdventureCombatEntity& rEntity, const std::string& pScript)
    {
        // Capturing starts before the script runs, so an empty result means that it reported
        // nothing on stderr.
        ktest::StderrCapture tCapture;
        const int tStackBefore = mLibrary->GetActiveStackSize();
        mLua->PushExecPop(&rEntity, (cxCombatScripts + pScript).c_str());
        // The combatant is pushed for the script and popped after it. A different depth here means
        // the script left something on the active stack or took too much off, which would upset
        // whatever runs next.
        EXPECT_EQ(mLibrary->GetActiveStackSize(), tStackBefore) << pScript;
        return tCapture.Stop();
    }

    int32_t mSavedTable[AdventureCombatEntity::cxMaxLevel] = {};
};

TEST_F(SampleCombatantTest, PartyCharacters)
{
    // This combatant only gives the script something to be pushed on. The figures land in the
    // static table, so they still hold for the separate Zev levelled up at the end of the test.
    AdventureCombatEntity tTable;
    EXPECT_EQ(Define(tTable, "Party/000 Experience Table.lua"), "");
    EXPECT_EQ(AdventureCombatEntity::ComputeXPNeededForLevel(2), 250);

    struct Case
    {
        const char* mName;
        int mHealthMax;
        int mDamage;
        int mSpeed;
        int mGrowthTerm;
        int mTopEntries;
        const char* mSubAbility;
    };
    const Case cxCases[] = {
        { "Zev", 102, 14, 10, 2, 2, "Lunge" },
        { "Radavidovi", 56, 5, 15, 4, 2, "Poultice" },
    };
    for (const Case& rCase : cxCases) {
        AdventureCombatEntity tEntity;
        tEntity.SetName(rCase.mName);
        EXPECT_EQ(Define(tEntity, std::string("Party/") + rCase.mName + ".lua"), "") << rCase.mName;
        EXPECT_STREQ(tEntity.GetDisplayName(), rCase.mName);
        EXPECT_TRUE(tEntity.AreStatsFinalized());
        EXPECT_TRUE(tEntity.BenefitsFromCatalysts());
        EXPECT_EQ(tEntity.GetHealthMax(), rCase.mHealthMax) << rCase.mName;
        // A newly defined combatant starts at full health, so both figures are checked against the
        // same number.
        EXPECT_EQ(tEntity.GetHealth(), rCase.mHealthMax) << rCase.mName;
        EXPECT_EQ(tEntity.GetDamage(), rCase.mDamage) << rCase.mName;
        EXPECT_EQ(tEntity.GetSpeed(), rCase.mSpeed) << rCase.mName;
        EXPECT_EQ(tEntity.GetAccuracyGrowthTerm(), rCase.mGrowthTerm) << rCase.mName;
        EXPECT_EQ(tEntity.GetActionList()->GetListSize(), rCase.mTopEntries) << rCase.mName;
        EXPECT_TRUE(tEntity.HasAbility("Attack"));
        EXPECT_TRUE(tEntity.HasAbility(rCase.mSubAbility)) << rCase.mName;
        EXPECT_EQ(static_cast<void*>(tEntity.GetTurnPortrait()), Portrait("Turn", rCase.mName));
        EXPECT_EQ(static_cast<void*>(tEntity.GetFieldPortrait()), Portrait("Combat", rCase.mName));
        // Guards the comparison above, which would also pass if both the portrait and the library
        // entry were null.
        EXPECT_NE(tEntity.GetFieldPortrait(), nullptr);
    }

    // Zev at level 2: vitality reaches 4 there.
    AdventureCombatEntity tZev;
    // A new Zev, since those in the loop are gone after their pass. The script's output was
    // already checked there, so it is ignored here.
    tZev.SetName("Zev");
    Define(tZev, "Party/Zev.lua");
    // Level 2 needs 250, so 260 reaches it with 10 to spare.
    tZev.GainXP(260);
    EXPECT_EQ(tZev.GetLevel(), 2);
    EXPECT_EQ(tZev.GetHealthMax(), 112);
    // Current health rises along with the maximum, from 102 to 112, so the new level does not
    // leave him 10 short.
    EXPECT_EQ(tZev.GetHealth(), 112);
}

TEST_F(SampleCombatantTest, Enemies)
{
    struct Case
    {
        // The script's file name has a space where the portrait's name has none: "Sting Wasp" goes
        // with "StingWasp". Hence two fields.
        const char* mScript;
        const char* mPortrait;
        int mHealth;
        int mDamage;
        int mSpeed;
        int mProtection;
        int mExperience;
        int mPlatina;
        int mDrops;
        const char* mAIPath;
    };
    const Case cxCases[] = {
        { "Sting Wasp", "StingWasp", 30, 6, 16, 0, 35, 12, 2, "DUMB AI" },
        { "Moss Golem", "MossGolem", 70, 9, 4, 10, 90, 40, 2, "Data/Scripts/Combat/AI/Moss Golem.lua" },
    };
    for (const Case& rCase : cxCases) {
        AdventureCombatEntity tEnemy;
        tEnemy.SetName(rCase.mScript);
        // Set before the script runs, so the definition is applied to a combatant already marked
        // as an enemy.
        tEnemy.FlagAsEnemy();
        EXPECT_EQ(Define(tEnemy, std::string("Enemies/") + rCase.mScript + ".lua"), "") << rCase.mScript;
        EXPECT_EQ(tEnemy.GetHealthMax(), rCase.mHealth) << rCase.mScript;
        EXPECT_EQ(tEnemy.GetHealth(), rCase.mHealth) << rCase.mScript;
        EXPECT_EQ(tEnemy.GetDamageAverage(), rCase.mDamage) << rCase.mScript;
        EXPECT_EQ(tEnemy.GetBaseSpeed(), rCase.mSpeed) << rCase.mScript;
        EXPECT_EQ(tEnemy.GetProtection(), rCase.mProtection) << rCase.mScript;
        // For an enemy this is the experience it is worth when beaten, so 90 leaves the golem at
        // level 0.
        EXPECT_EQ(tEnemy.GetXP(), rCase.mExperience) << rCase.mScript;
        EXPECT_EQ(tEnemy.GetLevel(), 0);
        EXPECT_EQ(tEnemy.GetPlatinaDrop(), rCase.mPlatina) << rCase.mScript;
        // Counts what the enemy may drop; the rolls at the end of a fight decide what really
        // falls.
        EXPECT_EQ(tEnemy.GetDropList()->GetListSize(), rCase.mDrops) << rCase.mScript;
        // One tag each is why beating a golem and a wasp together reports 2 defeat tags.
        EXPECT_EQ(tEnemy.GetDefeatTagList()->GetListSize(), 1);
        // Only the text is compared; the golem's AI script is not run here.
        EXPECT_STREQ(tEnemy.GetAIPath(), rCase.mAIPath) << rCase.mScript;
        EXPECT_TRUE(tEnemy.HasAbility("Attack"));
        EXPECT_EQ(static_cast<void*>(tEnemy.GetTurnPortrait()), Portrait("Turn", rCase.mPortrait));
        EXPECT_EQ(static_cast<void*>(tEnemy.GetFieldPortrait()), Portrait("Combat", rCase.mPortrait));
    }
}

} // namespace
