// The dialogue box's core: reveal timing, tick sounds, blocks, hastening keys,
// closing and continuation, and its script functions.
#include "DialogueFixture.h"

#include "adventure/field/AdventureLevel.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

using ktest::DialogueTest;

// Steps the box one logic tick at a time with simulated keys and checks text, sounds and state at
// exact ticks. Appended text is first laid out as letters, which then fade in; a block holds back
// the remainder until a key or time releases it, and once the text is complete a close key runs
// the continuation or starts the hide fade. Show begins a new dialogue with empty text, which lets
// the table tests reuse one box, but key states and several flags carry over and are reset by
// hand.
struct RevealCase
{
    const char* mName;
    int mHeldKey; // 0 for none
    bool mAutoHasten;
    bool mInstant;
    int mTicks;
};

TEST_F(DialogueTest, FiveLettersAppearAtEachSpeed)
{
    // Letters start two ticks apart and take four to fade in, so five need 4 * 2 + 4 = 12 ticks.
    // Activate and auto-hasten run three times as fast, 12 / 3 = 4, and Cancel is faster still.
    const RevealCase cxCases[] = {
        {"plain", 0, false, false, 12},
        {"Activate held", ktest::cxKeyActivate, false, false, 4},
        {"auto-hasten", 0, true, false, 4},
        {"Cancel held", ktest::cxKeyCancel, false, false, 2},
        {"instant", 0, false, true, 1},
    };
    for (const RevealCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        mBox->Show();
        mBox->SetAutoHastenFlag(rCase.mAutoHasten);
        mBox->SetInstantTextFlag(rCase.mInstant);
        mBox->AppendString("abcde");
        if (rCase.mHeldKey) Press(rCase.mHeldKey);
        EXPECT_EQ(TicksToComplete(), rCase.mTicks);
        if (rCase.mHeldKey) Release(rCase.mHeldKey);
        // A tick with the key up, so that the next case does not begin with it still held.
        Step();
        mBox->SetAutoHastenFlag(false);
        mBox->SetInstantTextFlag(false);
    }
}

TEST_F(DialogueTest, LettersFadeInOverFourTicksTwoTicksApart)
{
    mBox->Show();
    mBox->AppendString("ab");
    BirchLinkedList* rLine = static_cast<BirchLinkedList*>(mBox->ResolveActiveDialogueList()->GetElementBySlot(0));
    auto Alpha = [&](int pSlot) { return static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(pSlot))->mAlpha; };
    // After tick t the first letter is at t / 4 and the second at (t - 2) / 4, both kept within 0
    // and 1: tick 3 gives 0.75 and 0.25.
    const float cxExpected[][2] = {{0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.25f}, {1.0f, 0.5f}, {1.0f, 0.75f}, {1.0f, 1.0f}};
    for (const auto& rTick : cxExpected) {
        Step();
        EXPECT_FLOAT_EQ(Alpha(0), rTick[0]);
        EXPECT_FLOAT_EQ(Alpha(1), rTick[1]);
    }
}

struct SoundCase
{
    const char* mName;
    bool mSilenced;
    bool mFlash;
    // The flash silences tick sounds while its timer is between 31 and 270. A start of 40 lies
    // inside that range, -100 is still below it after 22 ticks, and 300 is already past it.
    int mFlashStart;
    int mTextTicks;
};

TEST_F(DialogueTest, TickSoundsFollowTheAccumulatorSilenceAndFlash)
{
    // Ten letters appear over 22 ticks, 21 of them with a letter still fading in:
    // a tick sound on every third of those.
    const SoundCase cxCases[] = {
        {"plain", false, false, 0, 7},
        {"silenced", true, false, 0, 0},
        {"flash sounding", false, true, 40, 0},
        {"flash still waiting", false, true, -100, 7},
        {"flash far past", false, true, 300, 7},
    };
    for (const SoundCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        mPlayed.clear();
        mBox->Show();
        if (rCase.mFlash) mBox->ActivateFlash(rCase.mFlashStart);
        mBox->AppendString("abcdefghij");
        mBox->SetSilenceFlag(rCase.mSilenced);
        EXPECT_EQ(TicksToComplete(), 22);
        EXPECT_EQ(Played("Menu|TextTick"), rCase.mTextTicks);
        mBox->ActivateFlash(0);
        Steps(400);
    }
}

TEST_F(DialogueTest, VoicesReplaceTheTickSound)
{
    DialogueActor* rJun = AddActor("Jun");
    mBox->RegisterVoice("Jun", "Voice|Jun");
    mBox->SetLeaderVoice("Leader");
    mBox->RegisterVoice("Leader", "Voice|Leader");
    mBox->Show();
    mBox->AddActorToSlot("Jun", 1);
    mBox->SetMajorSequence(true);
    mBox->AppendString("Jun: abcdef");
    EXPECT_STREQ(mBox->GetCurrentTickSound(), "Voice|Jun");
    EXPECT_FALSE(rJun->IsDarkened());
    TicksToComplete();
    // The speaker's name and the space after it are not revealed as letters. The six that remain
    // take 5 * 2 + 4 = 14 ticks, 13 of them with a letter still fading in, and every third of
    // those sounds: 4.
    EXPECT_EQ(Played("Voice|Jun"), 4);
    EXPECT_EQ(Played("Menu|TextTick"), 0);

    // "Thought" lights the leader and takes the leader's voice; a final "[VOICE|" the default.
    mBox->SetSpeaker("Thought");
    EXPECT_STREQ(mBox->GetCurrentTickSound(), "Voice|Leader");
    mBox->AppendString("x[VOICE|");
    EXPECT_STREQ(mBox->GetCurrentTickSound(), "Menu|TextTick");
    mBox->AppendString("[VOICE|Jun]");
    EXPECT_STREQ(mBox->GetCurrentTickSound(), "Voice|Jun");

    // The current cue is a copy: registering the voice again frees the old string.
    mBox->RegisterVoice("Jun", "Voice|Leader");
    EXPECT_STREQ(mBox->GetCurrentTickSound(), "Voice|Jun");
    mBox->Clear();
    EXPECT_STREQ(mBox->GetCurrentTickSound(), "Menu|TextTick");
}

TEST_F(DialogueTest, HardBlockWaitsForAPressSoftBlockForTime)
{
    mBox->Show();
    mBox->SetInstantTextFlag(true);
    mBox->AppendString("One[BLOCK]Two");
    // The text after the block is held back at once, before any tick has run.
    EXPECT_EQ(Text(), "One");
    Step();
    EXPECT_TRUE(mBox->IsBlocking());
    // Text appended while waiting follows the remainder.
    mBox->AppendString(" Three");

    // Holding Activate through the block does not pass it; a fresh press does.
    Press(ktest::cxKeyActivate);
    Step();
    EXPECT_TRUE(mBox->IsBlocking());
    EXPECT_EQ(Text(), "One");
    Release(ktest::cxKeyActivate);
    // More than the 25 ticks that release a soft block, to show that time alone does not pass a
    // hard one.
    Steps(30);
    EXPECT_TRUE(mBox->IsBlocking());
    Press(ktest::cxKeyActivate);
    Step();
    EXPECT_FALSE(mBox->IsBlocking());
    EXPECT_EQ(Text(), "OneTwo Three");
    Release(ktest::cxKeyActivate);

    mBox->Show();
    mBox->AppendString("A[SOFTBLOCK]B");
    Step();
    ASSERT_TRUE(mBox->IsSoftBlock());
    // The wait is counted from the tick after the block began: 24 ticks still hold it and the 25th
    // lets the rest through.
    Steps(24);
    EXPECT_TRUE(mBox->IsBlocking());
    Step();
    EXPECT_FALSE(mBox->IsBlocking());
    EXPECT_EQ(Text(), "AB");
}

TEST_F(DialogueTest, BlocksPassByKey)
{
    struct BlockCase
    {
        const char* mText;
        std::vector<int> mHeld;
        bool mPasses;
    };
    // The keys go down in the tick that reveals the text, so the block sees them held, not pressed.
    const BlockCase cxCases[] = {
        {"A[BLOCK]B", {ktest::cxKeyActivate}, false},
        {"A[BLOCK]B", {ktest::cxKeyCancel}, false},
        {"A[BLOCK]B", {ktest::cxKeyActivate, ktest::cxKeyCancel}, true},
        {"A[SOFTBLOCK]B", {ktest::cxKeyCancel}, true},
        {"A[SOFTBLOCK]B", {ktest::cxKeyActivate, ktest::cxKeyCancel}, true},
        {"A[SOFTBLOCK]B", {ktest::cxKeyActivate}, false},
        {"A[SOFTBLOCK]B", {ktest::cxKeyOther}, false},
    };
    for (const BlockCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mText + std::string(" held ") + std::to_string(rCase.mHeld.size()));
        mBox->Show();
        mBox->SetInstantTextFlag(true);
        mBox->AppendString(rCase.mText);
        for (int tKey : rCase.mHeld) Press(tKey);
        Step();
        // The first tick reveals the text and starts the block, the second decides whether held
        // keys pass it. Two ticks are far fewer than a soft block's 25, so time cannot be what
        // releases it.
        ASSERT_TRUE(mBox->IsBlocking());
        Step();
        EXPECT_EQ(!mBox->IsBlocking(), rCase.mPasses);
        for (int tKey : rCase.mHeld) Release(tKey);
        Step();
        mBox->SetInstantTextFlag(false);
    }
}

TEST_F(DialogueTest, AnyKeyModeClosesOnAnyKeyAllKeysHastenDoesNot)
{
    // Holding a key is read from the keyboard itself; the window test covers hastening.
    mBox->Show();
    mBox->SetAllKeysHasten(true);
    mBox->SetInstantTextFlag(true);
    mBox->AppendString("abcde");
    Step();
    Press(ktest::cxKeyOther);
    Step();
    Release(ktest::cxKeyOther);
    EXPECT_TRUE(mBox->IsVisible());

    // Set before Show, so this also relies on Show keeping the mode.
    mBox->SetAnyKeyMode(true);
    mBox->Show();
    mBox->AppendString("abcde");
    Step();
    EXPECT_TRUE(mBox->IsVisible());
    Press(ktest::cxKeyOther);
    Step();
    EXPECT_FALSE(mBox->IsVisible());
    Release(ktest::cxKeyOther);
    mBox->SetInstantTextFlag(false);
}

TEST_F(DialogueTest, CloseKeyRunsTheContinuationOrHides)
{
    const std::string tScript = Script("More.lua", "gxArg = LM_GetScriptArgument(0)\n"
                                                   "WD_SetProperty(\"Append\", \"More text\")\n");
    AdventureLevel* tLevel = new AdventureLevel();
    mMaps->ReceiveLevel(tLevel);
    ASSERT_TRUE(Run("WD_SetProperty(\"Show\")"));
    EXPECT_TRUE(tLevel->HasLockout("Dialogue"));
    ASSERT_TRUE(Run("WD_SetProperty(\"Append\", \"Hello\")\n"
                    "WD_SetProperty(\"Continuation\", \"" + tScript + "\", \"Second\")"));
    mBox->SetInstantTextFlag(true);
    Step();
    Press(ktest::cxKeyActivate);
    Step();
    Release(ktest::cxKeyActivate);
    EXPECT_EQ(GlobalText("gxArg"), "Second");
    EXPECT_TRUE(mBox->IsVisible());
    // The continuation appends to the old text instead of replacing it. It is used up by running,
    // so the next close key hides the box.
    EXPECT_EQ(Text(), "HelloMore text");

    // Without a continuation the lockout goes and the box fades out; the state stays until the fade ends.
    Step();
    Press(ktest::cxKeyCancel);
    Step();
    Release(ktest::cxKeyCancel);
    EXPECT_FALSE(mBox->IsVisible());
    EXPECT_FALSE(tLevel->HasLockout("Dialogue"));
    EXPECT_TRUE(mBox->IsShown());
    EXPECT_EQ(Text(), "HelloMore text");
    // IsVisible turns false as soon as closing starts, while IsShown and the text last through the
    // 30-tick fade: still there after 29, gone after the next.
    Steps(29);
    EXPECT_TRUE(mBox->IsShown());
    Step();
    EXPECT_FALSE(mBox->IsShown());
    EXPECT_EQ(Text(), "");
    mBox->SetInstantTextFlag(false);
    mMaps->ReceiveLevel(nullptr);
}

TEST_F(DialogueTest, BothCloseKeysHeldClose)
{
    mBox->Show();
    mBox->SetInstantTextFlag(true);
    mBox->AppendString("Hi");
    Step();
    Press(ktest::cxKeyActivate);
    Press(ktest::cxKeyCancel);
    Step();
    // By this second tick neither key is newly pressed, so closing does not depend on catching a
    // fresh press.
    Step();
    EXPECT_FALSE(mBox->IsVisible());
    Release(ktest::cxKeyActivate);
    Release(ktest::cxKeyCancel);
    mBox->SetInstantTextFlag(false);
}

TEST_F(DialogueTest, FlashPlaysItsSoundOnceAndEndsAt315)
{
    mBox->ActivateFlash(0);
    // The limit of 400 ends the loop even if the flash never stops, in which case the check after
    // it fails. Calling Show in every round proves that showing the box neither restarts the flash
    // nor plays its sound again.
    for (int t = 0; t < 400; t++) {
        EXPECT_EQ(mBox->IsFlashSuppressingTicks(), t > 30 && t <= 270) << t;
        mBox->RenderFlash();
        if (!mBox->IsFlashing()) {
            EXPECT_EQ(t, 315);
            break;
        }
        mBox->Show();
        Step();
    }
    EXPECT_FALSE(mBox->IsFlashing());
    EXPECT_EQ(Played("World|Flash"), 1);
}

TEST_F(DialogueTest, ScriptPropertiesAndTheirErrors)
{
    // Property names are matched without regard to case, as "is topic read" shows, and an unknown
    // topic reads as false.
    ASSERT_TRUE(Run("WD_SetProperty(\"Set AutoHasten\", true)\n"
                    "gxHasten = WD_GetProperty(\"Is Auto Hastening\")\n"
                    "gxRead = WD_GetProperty(\"is topic read\", \"Nothing\")"));
    EXPECT_EQ(GlobalText("gxHasten"), "true");
    EXPECT_EQ(GlobalText("gxRead"), "false");

    ktest::StderrCapture tCapture;
    // The surplus argument makes "Show" unresolvable, so it is refused rather than run with the
    // extra value dropped; the box is still hidden below.
    ASSERT_TRUE(Run("WD_SetProperty()\nWD_SetProperty(\"Show\", 1)\nWD_SetProperty(\"No Such Thing\")"));
    const std::string tPrinted = tCapture.Stop();
    EXPECT_NE(tPrinted.find("WD_SetProperty: Failed, invalid argument list."), std::string::npos) << tPrinted;
    EXPECT_NE(tPrinted.find("WD_SetProperty: Failed, cannot resolve Show with 2 args."), std::string::npos) << tPrinted;
    EXPECT_NE(tPrinted.find("No Such Thing"), std::string::npos) << tPrinted;
    EXPECT_FALSE(mBox->IsVisible());

    // "Hide" runs a pending continuation instead of hiding.
    const std::string tScript = Script("Cont.lua", "gxCont = LM_GetScriptArgument(0)\n");
    ASSERT_TRUE(Run("WD_SetProperty(\"FastShow\")\n"
                    "WD_SetProperty(\"Continuation\", \"" + tScript + "\", \"Arg\")\n"
                    "WD_SetProperty(\"Hide\")"));
    EXPECT_EQ(GlobalText("gxCont"), "Arg");
    EXPECT_TRUE(mBox->IsVisible());
    EXPECT_EQ(mBox->GetPresentationTimer(), 60);
    // The continuation was used up by the first call, so this one really hides the box.
    ASSERT_TRUE(Run("WD_SetProperty(\"Hide\")"));
    EXPECT_FALSE(mBox->IsVisible());
}

TEST_F(DialogueTest, NameRemapsKeepTheFirstVoicesTheLast)
{
    mBox->AddSpeakerRemap("Jun", "Captain Jun");
    // The second remap for the same name is ignored. Mei has no remap and is printed as written.
    mBox->AddSpeakerRemap("Jun", "Nobody");
    mBox->Show();
    mBox->AppendString("[NAME|Jun] and [NAME|Mei]");
    EXPECT_EQ(Text(), "Captain Jun and Mei");
}

TEST_F(DialogueTest, ConstructNeedsEveryImageAndFont)
{
    ktest::StderrCapture tQuiet;
    // The fixture has not supplied the pictures and fonts, so building fails and leaves the box
    // unbuilt instead of half built.
    mBox->Construct();
    EXPECT_FALSE(mBox->IsConstructed());
}

// A box shown before it could be built holds the field with nothing drawn: the first
// such show says so on standard error, later ones add nothing.
TEST_F(DialogueTest, ShowingTheUnbuiltBoxIsReportedOnce)
{
    ktest::StderrCapture tCapture;
    mBox->Show();
    mBox->AppendString("Nobody reads this.");
    ASSERT_TRUE(Run("WD_SetProperty(\"Show\")\nWD_SetProperty(\"Append\", \"Nor this.\")"));
    mBox->Show();
    const std::string tPrinted = tCapture.Stop();
    const std::string cxLine = "WorldDialogue: shown before \"Construct\" found its images and fonts";
    const size_t tFirst = tPrinted.find(cxLine);
    ASSERT_NE(tFirst, std::string::npos) << tPrinted;
    // Searching again from one past the first match finds a second report if there is one.
    EXPECT_EQ(tPrinted.find(cxLine, tFirst + 1), std::string::npos) << tPrinted;
    EXPECT_TRUE(mBox->IsVisible());
}

} // namespace

namespace {

using ktest::DialogueTest;

TEST_F(DialogueTest, TextEntryHandsItsTextOrNullToTheScript)
{
    const std::string tScript = Script("Password.lua", "gxTyped = LM_GetScriptArgument(0)\n");
    struct Case
    {
        int mKey;
        const char* mExpected;
    };
    // Escape discards what was typed and passes the text "Null", so the script still runs and has
    // to test for it.
    const Case cxCases[] = {{SDL_SCANCODE_RETURN, "Sesame"}, {SDL_SCANCODE_ESCAPE, "Null"}};
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mExpected);
        mBox->Show();
        mBox->SetInstantTextFlag(true);
        mBox->AppendString("Password?");
        ASSERT_TRUE(Run("WD_SetProperty(\"Activate String Entry\", \"" + tScript + "\")"));
        ASSERT_TRUE(mBox->IsStringEntryOpen());
        EXPECT_STREQ(mBox->GetStringEntry()->GetPrompt(), "Enter password:");
        // In the second round this also proves that the earlier "Sesame" was cleared.
        EXPECT_STREQ(mBox->GetStringEntry()->GetString(), "");
        // Ignored, because an entry is already open: the script given first is the one that sets
        // gxTyped below.
        mBox->ActivateStringEntry("Other.lua");
        mBox->GetStringEntry()->SetString("Sesame");
        Step();
        Tap(rCase.mKey);
        EXPECT_FALSE(mBox->IsStringEntryOpen());
        EXPECT_EQ(GlobalText("gxTyped"), rCase.mExpected);
        EXPECT_TRUE(mBox->IsVisible());
        mBox->SetInstantTextFlag(false);
    }
}

} // namespace
