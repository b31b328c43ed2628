// The player-name entry typed on the keyboard, and the glitch bursts: their rolled
// effects, the roll offset, the creepy overlay and the shake for no flashing.
#include "VeilwoodDialogueFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using ktest::VeilwoodDialogueTest;

// Through the engine's own control table: either shift key gives a capital.
TEST_F(VeilwoodDialogueTest, NameEntryTypesLettersShiftAndCapsLock)
{
    // The entry opens on the default name "Vor" and the rows build on one another, so their order
    // matters: each mName is the whole name after that row's key. The digit and F5 add nothing,
    // and Shift with Caps Lock on gives a small letter, turning "VoraB A" into "VoraB Aa".
    mDialogue->ActivateNameEntry();
    const struct
    {
        std::vector<int> mHeld;
        int mKey;
        const char* mName;
    } cxSteps[] = {
        {{}, ktest::cxKeyA, "Vora"},
        {{ktest::cxKeyLShift}, ktest::cxKeyB, "VoraB"},
        {{}, ktest::cxKey1, "VoraB"},
        {{ktest::cxKeyRShift}, ktest::cxKey1, "VoraB"},
        {{}, ktest::cxKeySpace, "VoraB "},
        {{}, ktest::cxKeyCapsLock, "VoraB "},
        {{}, ktest::cxKeyA, "VoraB A"},
        {{ktest::cxKeyRShift}, ktest::cxKeyA, "VoraB Aa"},
        {{}, ktest::cxKeyCapsLock, "VoraB Aa"},
        {{}, ktest::cxKeyOther, "VoraB Aaq"},
        {{}, ktest::cxKeyBackspace, "VoraB Aa"},
        {{}, SDL_SCANCODE_F5, "VoraB Aa"},
    };
    for (const auto& rStep : cxSteps) {
        // Held keys go down without a tick of their own, so the controls first see them in the
        // same tick as the tapped key. They are released after the tap, and the extra Step lets
        // that release through before the next row.
        for (const int tKey : rStep.mHeld) Press(tKey);
        Tap(rStep.mKey);
        for (const int tKey : rStep.mHeld) Release(tKey);
        Step();
        EXPECT_STREQ(mDialogue->GetPlayerName(), rStep.mName) << "key " << rStep.mKey;
    }
    EXPECT_FALSE(mDialogue->IsCapsLockOn());
    EXPECT_TRUE(mDialogue->IsNameEntryActive());
}

TEST_F(VeilwoodDialogueTest, NameEntryLimitsEmptyNamesAndEnter)
{
    // The variable keeps "Old" until Enter accepts a name that is not empty; typing alone does not
    // write to it.
    SysVar* rName = AddVariable("Root/Variables/System/Player/Playername", "Old");
    // A longer name from elsewhere keeps ten characters.
    mDialogue->SetPlayerName("Alexandrina");
    EXPECT_STREQ(mDialogue->GetPlayerName(), "Alexandrin");
    mDialogue->ActivateNameEntry();
    Tap(ktest::cxKeyA);
    // At ten characters a typed key replaces the last one instead of being refused: "Alexandrin"
    // plus a gives "Alexandria", and the Space below then replaces that a.
    EXPECT_STREQ(mDialogue->GetPlayerName(), "Alexandria");
    Tap(ktest::cxKeySpace);
    EXPECT_STREQ(mDialogue->GetPlayerName(), "Alexandri ");

    mDialogue->SetPlayerName("");
    Tap(ktest::cxKeyBackspace);
    EXPECT_STREQ(mDialogue->GetPlayerName(), "");
    Tap(ktest::cxKeyReturn);
    // Enter on an empty name is refused, so the entry stays open and the variable is untouched.
    EXPECT_TRUE(mDialogue->IsNameEntryActive());
    EXPECT_STREQ(rName->mAlpha, "Old");

    Tap(ktest::cxKeyB);
    Tap(ktest::cxKeyReturn);
    EXPECT_FALSE(mDialogue->IsNameEntryActive());
    EXPECT_STREQ(rName->mAlpha, "b");
    EXPECT_STREQ(mDialogue->GetPlayerName(), "b");
}

TEST_F(VeilwoodDialogueTest, NameEntryHoldsTheRevealAndOpensOnRequest)
{
    mDialogue->SetAppendSpeed(1.0f);
    mDialogue->AppendDialogue("a[ACTIVATENAMEENTRY]bc");
    // At one character a tick, ten ticks would reveal the whole text, so "a" alone shows that the
    // open entry holds back what follows the tag.
    Steps(10);
    EXPECT_EQ(Revealed(0), "a");
    EXPECT_TRUE(mDialogue->IsStoppingEvents());
    // Keys pressed just as the entry opens over the line are the line's: a Space meant
    // to move it on types nothing, an Enter takes no name.
    ASSERT_TRUE(mDialogue->IsNameEntryActive());
    // The hold must be running here, or the two taps below would type a space and accept the name.
    ASSERT_GT(mDialogue->GetNameEntryHold(), 0);
    Tap(ktest::cxKeySpace);
    Tap(ktest::cxKeyReturn);
    EXPECT_TRUE(mDialogue->IsNameEntryActive());
    EXPECT_STREQ(mDialogue->GetPlayerName(), "Vor");
    Steps(VeilwoodDialogue::cxNameEntryHoldTicks);
    Tap(ktest::cxKeyReturn);
    EXPECT_FALSE(mDialogue->IsNameEntryActive());
    Steps(3);
    EXPECT_EQ(Revealed(0), "abc");

    // The menu asks for a rename through this static flag. The next engine tick opens the entry
    // with a new hold and clears the flag, so one request opens it once.
    VeilwoodMenu::xImmediateRename = true;
    Step();
    EXPECT_TRUE(mDialogue->IsNameEntryActive());
    EXPECT_GT(mDialogue->GetNameEntryHold(), 0);
    EXPECT_FALSE(VeilwoodMenu::xImmediateRename);

    // The caret changes every 15 ticks, starting hidden: ticks 0 to 14 hide it, 15 to 29 show it,
    // and 30 hides it again.
    const struct
    {
        int mTick;
        bool mShown;
    } cxCaret[] = {{0, false}, {14, false}, {15, true}, {29, true}, {30, false}, {45, true}};
    for (const auto& rCase : cxCaret) EXPECT_EQ(VeilwoodDialogue::IsCaretShown(rCase.mTick), rCase.mShown) << rCase.mTick;
}

TEST(VeilwoodDialogueRoll, FactorByProgress)
{
    // In these rows the size is the larger of the progress and a floor for its band, while the
    // sign changes from band to band. So 0.15 is raised to 0.19, 0.2 stays 0.2, and 0.25 falls in
    // the next band as -0.31. Past the end, 1.5 still gives 1.0.
    const struct
    {
        float mProgress;
        float mFactor;
    } cxCases[] = {
        {0.0f, -0.08f}, {0.0625f, -0.08f}, {0.09f, -0.09f}, {0.15f, 0.19f}, {0.2f, 0.2f},   {0.25f, -0.31f},
        {0.32f, -0.32f}, {0.4f, 0.5f},     {0.5f, 0.5f},    {0.51f, 0.51f}, {0.6f, 0.65f},  {0.66f, 0.66f},
        {0.7f, -0.79f},  {0.8f, -0.8f},    {0.9f, 0.93f},   {0.95f, 0.95f}, {0.96f, 1.0f},  {1.5f, 1.0f},
    };
    for (const auto& rCase : cxCases)
        EXPECT_FLOAT_EQ(VeilwoodDialogue::ComputeRollFactor(rCase.mProgress), rCase.mFactor) << rCase.mProgress;
}

TEST_F(VeilwoodDialogueTest, GlitchRollsFollowTheirRules)
{
    int tWithRoll = 0;
    int tWithInvert = 0;
    for (unsigned int tSeed = 1; tSeed <= 200; tSeed++) {
        // Seeding before the tag makes each roll repeatable, so a failure can be rerun from the
        // seed it prints.
        srand(tSeed);
        mDialogue->HandleTag("[GLITCH]", true);
        const uint16_t tBits = mDialogue->GetGlitchBits();
        EXPECT_TRUE(tBits & (VeilwoodDialogue::cxGlitchRoll | VeilwoodDialogue::cxGlitchInvertCharacters)) << tSeed;
        // A burst without the roll must invert the characters and also show the creepy overlay.
        if (!(tBits & VeilwoodDialogue::cxGlitchRoll)) EXPECT_TRUE(tBits & VeilwoodDialogue::cxGlitchCreepy) << tSeed;
        EXPECT_EQ(mDialogue->IsBackgroundInverted(), (tBits & VeilwoodDialogue::cxGlitchInvertBackground) != 0);
        EXPECT_EQ(mDialogue->GetCreepyOverlay() != nullptr, (tBits & VeilwoodDialogue::cxGlitchCreepy) != 0);
        if (tBits & VeilwoodDialogue::cxGlitchRoll) tWithRoll++;
        if (tBits & VeilwoodDialogue::cxGlitchInvertCharacters) tWithInvert++;
    }
    // The bounds only ask that both effects come up in more than half of the 200 bursts, but not
    // in all of them.
    EXPECT_GT(tWithRoll, 100);
    EXPECT_LT(tWithRoll, 200);
    EXPECT_GT(tWithInvert, 100);
    EXPECT_LT(tWithInvert, 200);
}

TEST_F(VeilwoodDialogueTest, RollOffsetFollowsTheGlitchTimer)
{
    unsigned int tSeed = 1;
    // Not every seed rolls, so this searches for the first one that does. It has no upper limit
    // and relies on the roll being common, as the test above checks.
    for (;; tSeed++) {
        srand(tSeed);
        mDialogue->HandleTag("[GLITCH]", true);
        if (mDialogue->GetGlitchBits() & VeilwoodDialogue::cxGlitchRoll) break;
    }
    Step();
    ASSERT_EQ(mDialogue->GetGlitchTimer(), 1);
    const float tAtOne = mDialogue->GetRenderDoubleOffset();
    Steps(7);
    ASSERT_EQ(mDialogue->GetGlitchTimer(), 8);
    // The offset is the roll factor times an amplitude picked per burst. Timer 8 of 16 is progress
    // 0.5 with factor 0.5, so dividing by 0.5 gives the amplitude back. Timer 1 is 0.0625 with
    // factor -0.08, which the check on tAtOne uses.
    const float tAmplitude = mDialogue->GetRenderDoubleOffset() / 0.5f;
    EXPECT_GE(std::fabs(tAmplitude), 537.6f);
    EXPECT_LE(std::fabs(tAmplitude), 691.2f);
    EXPECT_FLOAT_EQ(tAtOne, -0.08f * tAmplitude);
    // One, seven and eight ticks make the full 16 of a burst, after which its effects must be
    // gone.
    Steps(8);
    EXPECT_FALSE(mDialogue->IsGlitching());
    EXPECT_FLOAT_EQ(mDialogue->GetRenderDoubleOffset(), 0.0f);
    EXPECT_EQ(mDialogue->GetCreepyOverlay(), nullptr);
    EXPECT_FALSE(mDialogue->IsBackgroundInverted());
}

TEST_F(VeilwoodDialogueTest, GlitchesShakeInsteadOfFlashingWhenFlashingIsOff)
{
    mDialogue->HandleTag("[GLITCH]", true);
    EXPECT_EQ(mLevel->GetShakeTicks(), 0);
    // The fixture starts with flashing allowed and its guard restores the option, so the change
    // does not reach other tests.
    OptionsManager::xAllowFlashingImages = false;
    mDialogue->HandleTag("[GLITCH]", true);
    EXPECT_EQ(mLevel->GetShakeTicks(), 15);
}

} // namespace
