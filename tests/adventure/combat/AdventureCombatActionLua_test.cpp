// ACA_SetProperty and ACA_GetProperty on a pushed ability: every key, the
// misspelt speed-modifier key, argument counts and the wrong-object dump.
#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/CombatFixtures.h"
#include "core/base/BirchLinkedList.h"
#include "present/images/BirchBitmap.h"
#include "support/PrintLevelGuard.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Fixture that makes one ability the library's active entity, so the ACA_ calls of a script have
// something to act on. A test runs Lua through RunCaptured, checks the text the calls sent to
// stderr, then reads the ability back through its C++ getters. A test that needs another target
// pushes it on top and pops it again before ending.
class AbilityScriptTest : public ktest::CombatTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below use mLibrary. The name matters too:
        // EveryKey expects it as the source name of the effect a script adds.
        CombatTest::SetUp();
        mAbility.SetName("Lunge");
        mLibrary->PushActiveEntity(&mAbility);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the ability comes off the stack while the library is still
        // usable, before the base class tears down.
        mLibrary->PopActiveEntity();
        CombatTest::TearDown();
    }
    std::string RunCaptured(const std::string& pCode)
    {
        ktest::StderrCapture tCapture;
        // A refused property call is expected to print a message and let the script finish, so Run
        // must succeed even for the bad calls in the tables below. The check is non-fatal, so the
        // captured text is still returned.
        EXPECT_TRUE(Run(pCode)) << pCode;
        return tCapture.Stop();
    }

    // Held by value while the library is given its address. GoogleTest builds a new fixture for
    // each test, so no property set in one test reaches the next.
    AdventureCombatAction mAbility;
};

TEST_F(AbilityScriptTest, EveryKey)
{
    mLibrary->AddPath("Root/Images/Abilities/Zev/");
    // The bitmap is handed over together with its delete function, so the test does not delete it
    // itself. The frame calls in the script look it up by this path.
    mLibrary->RegisterPointer("Root/Images/Abilities/Zev/Slash1", new BirchBitmap(), BirchBitmap::DeleteThis);
    // The order of calls matters in places. Frame 0 is set before 'Attach Animation', when there
    // is no animation to take it, and frame 3 is one past the end of three frames. Damage slots 13
    // and -1, an effect with code 0 and an effect with duration 0 are also meant to be dropped.
    // The upper-case 'SPEED MODIFER' shows that keys match whatever their case.
    const std::string tErrors = RunCaptured("ACA_SetProperty('AI Priority', 40)\n"
                                            "ACA_SetProperty('Is Toggle Action', true)\n"
                                            "ACA_SetProperty('Is Free Action', 1)\n"
                                            "ACA_SetProperty('Description', 'A long thrust.')\n"
                                            "ACA_SetProperty('Targetting', 0x1F4)\n"
                                            "ACA_SetProperty('Damage Amount', 2, 1.5)\n"
                                            "ACA_SetProperty('Damage Amount', 13, 9.0)\n"
                                            "ACA_SetProperty('Damage Amount', -1, 9.0)\n"
                                            "ACA_SetProperty('Damage Bonus From Targets', 0.25)\n"
                                            "ACA_SetProperty('Protection Bypass', 12)\n"
                                            "ACA_SetProperty('Action Never Crits', true)\n"
                                            "ACA_SetProperty('Action Never Misses', true)\n"
                                            "ACA_SetProperty('Action Devastates', false)\n"
                                            "ACA_SetProperty('Damage No Scatter', true)\n"
                                            "ACA_SetProperty('Changes State To', 'Winded')\n"
                                            "ACA_SetProperty('SPEED MODIFER', -3)\n"
                                            "ACA_SetProperty('Cooldown', 2)\n"
                                            "ACA_SetProperty('Target Healing', 9)\n"
                                            "ACA_SetProperty('Self Healing Percent', 15)\n"
                                            "ACA_SetProperty('Absorption', 30)\n"
                                            "ACA_SetProperty('Add Duration On Nonself', true)\n"
                                            "ACA_SetProperty('New Effect', 7, 1, -5, 2)\n"
                                            "ACA_SetProperty('New Effect', 7, 1, -5, 0)\n"
                                            "ACA_SetProperty('New Effect', 0, 1, -5, 2)\n"
                                            "ACA_SetProperty('Set Animation Frame', 0, 'Root/Images/Abilities/Zev/Slash1')\n"
                                            "ACA_SetProperty('Attach Animation', 3, 4)\n"
                                            "ACA_SetProperty('Set Animation Frame', 1, 'Root/Images/Abilities/Zev/Slash1')\n"
                                            "ACA_SetProperty('Set Animation Frame', 3, 'Root/Images/Abilities/Zev/Slash1')\n"
                                            "ACA_SetProperty('Cure Self Bleed', true)\n"
                                            "ACA_SetProperty('Cure Target Bleed', true)\n"
                                            "ACA_SetProperty('Cure Self Blind', true)\n"
                                            "ACA_SetProperty('Cure Target Blind', true)\n"
                                            "ACA_SetProperty('Cure Self Corrosion', true)\n"
                                            "ACA_SetProperty('Cure Target Corrosion', true)\n"
                                            "ACA_SetProperty('Cure Self Poison', true)\n"
                                            "ACA_SetProperty('Cure Target Poison', true)\n"
                                            "ACA_SetProperty('Cure Self Terrify', true)\n"
                                            "ACA_SetProperty('Cure Target Terrify', true)\n"
                                            "ACA_SetProperty('Combo Generation', 2)\n"
                                            "ACA_SetProperty('Combo Cost', 4)\n"
                                            "ACA_SetProperty('Impact SFX', 'Combat|Impact')\n"
                                            "ACA_SetProperty('Critical SFX', 'Combat|Crit')\n"
                                            "ACA_SetProperty('Miss SFX', 'Combat|Miss')\n"
                                            "ACA_SetProperty('SelfHeal SFX', 'Combat|Heal')\n"
                                            "ACA_GetProperty('Dummy')\n");
    // Dropped values are silent: a bad slot, a bad frame index or an empty effect prints nothing,
    // unlike an unknown key or a wrong argument count.
    EXPECT_EQ(tErrors, "");
    EXPECT_EQ(mAbility.GetDumbAIPriority(), 40);
    EXPECT_TRUE(mAbility.IsToggleAction());
    EXPECT_TRUE(mAbility.IsFreeAction());
    EXPECT_STREQ(mAbility.GetDescription(), "A long thrust.");
    // Only the low byte is kept: 0x1F4 & 0xFF is 0xF4.
    EXPECT_EQ(mAbility.GetTargettingFlag(), 0xF4);
    EXPECT_FLOAT_EQ(mAbility.GetDamageAmount(2), 1.5f);
    EXPECT_FLOAT_EQ(mAbility.GetDamageBonusFromTargets(), 0.25f);
    EXPECT_EQ(mAbility.GetProtectionBypass(), 12);
    EXPECT_TRUE(mAbility.IsNeverCritical());
    EXPECT_TRUE(mAbility.IsNeverMiss());
    EXPECT_FALSE(mAbility.IsDevastating());
    EXPECT_TRUE(mAbility.IsNoScatter());
    EXPECT_STREQ(mAbility.GetStateChangeFlag(), "Winded");
    EXPECT_EQ(mAbility.GetSpeedModifier(), -3);
    EXPECT_EQ(mAbility.GetCategoryCooldown(), 2);
    EXPECT_EQ(mAbility.GetTargetHealing(), 9);
    EXPECT_EQ(mAbility.GetSelfHealingPercent(), 15);
    EXPECT_EQ(mAbility.GetAbsorption(), 30);
    EXPECT_TRUE(mAbility.IsGainingDurationOnNonself());
    // Three 'New Effect' calls leave one entry, since those with duration 0 and code 0 add none.
    // The check is fatal because the head of the list is dereferenced next.
    ASSERT_EQ(mAbility.GetEffectList()->GetListSize(), 1);
    const ActionEffectPack* rEffect = static_cast<const ActionEffectPack*>(mAbility.GetEffectList()->GetHead());
    EXPECT_STREQ(rEffect->mSourceName, "Lunge");
    // The script's arguments run code, receiver, strength, duration, so 7, 1, -5, 2 land in these
    // four fields in that order.
    EXPECT_EQ(rEffect->mEffectCode, 7);
    EXPECT_EQ(rEffect->mReceiver, 1);
    EXPECT_EQ(rEffect->mStrength, -5);
    EXPECT_EQ(rEffect->mDuration, 2);
    ASSERT_NE(mAbility.GetAnimation(), nullptr);
    // The script gives the frame count first and the ticks second, so (3, 4) means 3 frames of 4
    // ticks. SetAnimationMode takes them the other way round.
    EXPECT_EQ(mAbility.GetAnimation()->GetFrameCount(), 3);
    EXPECT_EQ(mAbility.GetAnimation()->GetTicksPerFrame(), 4);
    // The frame set before the animation was attached is not remembered.
    EXPECT_EQ(mAbility.GetAnimation()->GetFrame(0), nullptr);
    // The frame is the very pointer registered in the library, not a copy of the bitmap.
    EXPECT_EQ(static_cast<void*>(mAbility.GetAnimation()->GetFrame(1)), mLibrary->GetEntry("Root/Images/Abilities/Zev/Slash1"));
    EXPECT_TRUE(mAbility.IsBlindRemovalSelf());
    EXPECT_TRUE(mAbility.IsTerrifyRemovalTarget());
    EXPECT_EQ(mAbility.GetComboPointGeneration(), 2);
    EXPECT_EQ(mAbility.GetComboPointRequirement(), 4);
    EXPECT_STREQ(mAbility.GetSoundEffectImpact(), "Combat|Impact");
    EXPECT_STREQ(mAbility.GetSoundEffectCrit(), "Combat|Crit");
    EXPECT_STREQ(mAbility.GetSoundEffectMiss(), "Combat|Miss");
    EXPECT_STREQ(mAbility.GetSoundEffectSelfHeal(), "Combat|Heal");

    // The other healing keys, which each clear their partner.
    EXPECT_EQ(RunCaptured("ACA_SetProperty('Target Healing Percent', 20)\nACA_SetProperty('Self Healing', 7)\n"), "");
    // The ability keeps its state between scripts: the flat 9 set by the first script is cleared
    // when the percentage becomes 20.
    EXPECT_EQ(mAbility.GetTargetHealing(), 0);
    EXPECT_EQ(mAbility.GetTargetHealingPercent(), 20);
    EXPECT_EQ(mAbility.GetSelfHealing(), 7);
    // The same in the other direction: the flat 7 clears the 15 percent set earlier.
    EXPECT_EQ(mAbility.GetSelfHealingPercent(), 0);
}

TEST_F(AbilityScriptTest, Errors)
{
    struct Case
    {
        const char* mCode;
        const char* mMessage;
    };
    // The count in a message includes the key itself, so a key with one value reports 2 args.
    // 'Speed Modifier', spelt correctly, is an unknown key, while 'Speed Modifer' is known but
    // lacks its value. 'New Effect' needs the key and four numbers, so four arguments in all are
    // one too few.
    const Case cxCases[] = {
        { "ACA_SetProperty()", "ACA_SetProperty: Failed, invalid argument list." },
        { "ACA_GetProperty()", "ACA_GetProperty: Failed, invalid argument list." },
        { "ACA_SetProperty('Speed Modifier', 3)", "ACA_SetProperty: Failed, cannot resolve Speed Modifier with 2 args." },
        { "ACA_SetProperty('Speed Modifer')", "ACA_SetProperty: Failed, cannot resolve Speed Modifer with 1 args." },
        { "ACA_SetProperty('New Effect', 7, 1, 5)", "ACA_SetProperty: Failed, cannot resolve New Effect with 4 args." },
        { "ACA_GetProperty('Dummy', 1)", "ACA_GetProperty: Failed, cannot resolve Dummy with 2 args." },
    };
    for (const Case& rCase : cxCases) {
        const std::string tErrors = RunCaptured(rCase.mCode);
        // Searches for the message instead of comparing the whole text, so other output around it
        // does no harm.
        EXPECT_NE(tErrors.find(rCase.mMessage), std::string::npos) << rCase.mCode << "\n" << tErrors;
    }
    // The 3 passed under the correctly spelt key must not have reached the ability.
    EXPECT_EQ(mAbility.GetSpeedModifier(), 0);

    // A plain category is not an ability: the call reports and dumps its arguments.
    AdventureCombatActionCategory tCategory;
    mLibrary->PushActiveEntity(&tCategory);
    const std::string tErrors = RunCaptured("ACA_SetProperty('Cooldown', 3, true)");
    // Popped before the checks, so the local category is off the stack before it goes out of scope
    // and TearDown finds the ability on top again.
    mLibrary->PopActiveEntity();
    EXPECT_NE(tErrors.find("ACA_SetProperty: Failed, rActiveObject was wrong type, or NULL."), std::string::npos) << tErrors;
    // The dump starts with a space, includes the key, and puts a space after each argument, the
    // last one too.
    EXPECT_NE(tErrors.find(" Arg Dump: Cooldown 3 true \n"), std::string::npos) << tErrors;
    EXPECT_EQ(tCategory.GetCooldownRemaining(), 0);
}

// Under an open print level every print is indented: the dump is one print, so the
// indent comes once, before the line, never between its pieces.
TEST_F(AbilityScriptTest, ArgumentDumpIsOneLineUnderAnIndent)
{
    ktest::PrintLevelGuard tLevels;
    // Opens one print level, which indents what is printed after it.
    DebugManager::Push(true);
    AdventureCombatActionCategory tCategory;
    mLibrary->PushActiveEntity(&tCategory);
    const std::string tErrors = RunCaptured("ACA_SetProperty('Cooldown', 3, true)");
    mLibrary->PopActiveEntity();
    // Of the two spaces, one is the indent and one is the dump's own leading space. Printing the
    // arguments piece by piece would put a further indent between them and break the match.
    EXPECT_NE(tErrors.find("\n  Arg Dump: Cooldown 3 true \n"), std::string::npos) << tErrors;
}

// Damage figures that are not finite floats are refused with a message and change nothing.
TEST_F(AbilityScriptTest, DamageFiguresMustBeFinite)
{
    struct Case
    {
        const char* mCode;
        const char* mMessage;
    };
    // 0/0 is not a number and math.huge is infinite. -1e300 and 1e39 are finite as Lua doubles but
    // lie beyond the float range of about 3.4028e38, so they must be refused before being stored
    // as floats.
    const Case cxCases[] = {
        { "ACA_SetProperty('Damage Amount', 0, 0/0)", "ACA_SetProperty: Failed, Damage Amount takes finite numbers only." },
        { "ACA_SetProperty('Damage Amount', 0, math.huge)", "ACA_SetProperty: Failed, Damage Amount takes finite numbers only." },
        { "ACA_SetProperty('Damage Amount', 0, -1e300)", "ACA_SetProperty: Failed, Damage Amount takes finite numbers only." },
        { "ACA_SetProperty('Damage Bonus From Targets', 0/0)",
          "ACA_SetProperty: Failed, Damage Bonus From Targets takes finite numbers only." },
        { "ACA_SetProperty('Damage Bonus From Targets', 1e39)",
          "ACA_SetProperty: Failed, Damage Bonus From Targets takes finite numbers only." },
    };
    // Known non-zero values go in first, so a refused call that still wrote something would show
    // up below.
    ASSERT_EQ(RunCaptured("ACA_SetProperty('Damage Amount', 0, 1.5)\nACA_SetProperty('Damage Bonus From Targets', 0.25)\n"), "");
    for (const Case& rCase : cxCases) {
        const std::string tErrors = RunCaptured(rCase.mCode);
        EXPECT_NE(tErrors.find(rCase.mMessage), std::string::npos) << rCase.mCode << "\n" << tErrors;
    }
    EXPECT_FLOAT_EQ(mAbility.GetDamageAmount(0), 1.5f);
    EXPECT_FLOAT_EQ(mAbility.GetDamageBonusFromTargets(), 0.25f);
    // The largest float is still a float.
    EXPECT_EQ(RunCaptured("ACA_SetProperty('Damage Amount', 0, -3.4e38)"), "");
    // -3.4e38 lies just inside the float limit, so the range check must not turn away large values
    // that still fit, negative ones included.
    EXPECT_FLOAT_EQ(mAbility.GetDamageAmount(0), -3.4e38f);
}

} // namespace
