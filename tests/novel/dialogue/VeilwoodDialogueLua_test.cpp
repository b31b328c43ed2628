// Dia_SetProperty: each key reaching the engine, wrong argument counts, numbers
// that are not numbers, and the replay to a checkpoint that ignores the engine keys.
#include "VeilwoodDialogueFixture.h"

#include "support/StderrCapture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using ktest::VeilwoodDialogueTest;

TEST_F(VeilwoodDialogueTest, ScriptKeysReachTheEngine)
{
    // The scene image must be in the library before the script names its path, since the check
    // below compares with that very bitmap.
    AddImage("Root/Images/Test/Scenes/Harbour", 400, 300);
    // The keys ignore case, as 'set dialogue' here and 'Set Dialogue' further down both work. The
    // maximum of 300 is set before the time of 120, because the time is held to the maximum. The
    // time is read back before the investigation starts.
    ASSERT_TRUE(Run("Dia_SetProperty('Add Tag Remap', '[CRASH]', '[SFX|World|Crash]')\n"
                    "Dia_SetProperty('set dialogue', 'Mei: Hello')\n"
                    "Dia_SetProperty('Set Investigation Image', 'Root/Images/Std')\n"
                    "Dia_SetProperty('Set Investigation Script', 'Std.lua')\n"
                    "Dia_SetProperty('Investigation Time Max', 300)\n"
                    "Dia_SetProperty('Investigation Time Left', 120)\n"
                    "gxTime = Dia_SetProperty('Get Investigation Time')\n"
                    "Dia_SetProperty('Start Investigation')\n"
                    // Shown after the start: starting an investigation hides the scene image.
                    "Dia_SetProperty('Show Scene Image', 'Root/Images/Test/Scenes/Harbour')\n"));
    EXPECT_STREQ(mDialogue->GetText(), "Hello");
    // The speaker is split off the text on this path as it is in AppendDialogue.
    EXPECT_STREQ(mDialogue->GetSpeaker(), "Mei");
    EXPECT_EQ(mDialogue->GetSceneImage(), Image("Root/Images/Test/Scenes/Harbour"));
    EXPECT_STREQ(VeilwoodDialogue::xInvestigationStdImg, "Root/Images/Std");
    EXPECT_STREQ(VeilwoodDialogue::xInvestigationStdPath, "Std.lua");
    EXPECT_EQ(mDialogue->GetInvestigationTimeMax(), 300);
    EXPECT_EQ(GlobalText("gxTime"), "120");
    EXPECT_TRUE(mDialogue->IsInvestigating());

    // Starting from a running investigation and a shown image makes both stop keys do real work.
    // The tag remap from the first script must still be stored for [CRASH] to mean anything.
    ASSERT_TRUE(Run("Dia_SetProperty('Stop Investigation')\n"
                    "Dia_SetProperty('Hide Scene Image')\n"
                    "Dia_SetProperty('Set Dialogue', '[CRASH]x')\n"));
    EXPECT_FALSE(mDialogue->IsInvestigating());
    EXPECT_EQ(mDialogue->GetSceneImage(), nullptr);
    mDialogue->SetAppendSpeed(5.0f);
    TicksToComplete();
    // The sound can only come through the remap, as the text itself names no cue.
    EXPECT_EQ(Played("World|Crash"), 1);
}

TEST_F(VeilwoodDialogueTest, WrongCountsAndUnknownKeysReportAndChangeNothing)
{
    // The reported number counts the key itself: 'Set Dialogue' with 'a' and 'b' is 3 args. An
    // empty call has no key to name and gets its own message, while a number in the key's place is
    // printed as the key.
    const struct
    {
        const char* mCall;
        const char* mMessage;
    } cxCases[] = {
        {"Dia_SetProperty()", "Dia_SetProperty: Failed, invalid argument list."},
        {"Dia_SetProperty(5)", "Dia_SetProperty: Failed, cannot resolve 5 with 1 args."},
        {"Dia_SetProperty('Set Dialogue')", "Dia_SetProperty: Failed, cannot resolve Set Dialogue with 1 args."},
        {"Dia_SetProperty('Set Dialogue', 'a', 'b')", "cannot resolve Set Dialogue with 3 args."},
        {"Dia_SetProperty('Activate Decisions', 1)", "cannot resolve Activate Decisions with 2 args."},
        {"Dia_SetProperty('Append Decision', 'Text', 'Script.lua')", "cannot resolve Append Decision with 3 args."},
        {"Dia_SetProperty('Add Tag Remap', '[A]')", "cannot resolve Add Tag Remap with 2 args."},
        {"Dia_SetProperty('Hide Scene Image', 'x')", "cannot resolve Hide Scene Image with 2 args."},
        {"Dia_SetProperty('Investigation Time Max')", "cannot resolve Investigation Time Max with 1 args."},
        {"Dia_SetProperty('add investigation object', 'a', 1, 2, 3, 4, 'b')",
         "cannot resolve add investigation object with 7 args."},
        {"Dia_SetProperty('No Such Key')", "cannot resolve No Such Key with 1 args."},
    };
    for (const auto& rCase : cxCases) {
        // A new capture for each row keeps one row's message from satisfying the check of the
        // next.
        ktest::StderrCapture tCapture;
        // A rejected call writes to stderr but raises no Lua error, so the script around it goes
        // on.
        EXPECT_TRUE(Run(rCase.mCall)) << rCase.mCall;
        EXPECT_NE(tCapture.Stop().find(rCase.mMessage), std::string::npos) << rCase.mCall;
    }
    // Several rejected rows carry a usable key, so these checks show that a wrong count stops the
    // call before it takes effect.
    EXPECT_EQ(mDialogue->GetText(), nullptr);
    EXPECT_FALSE(mDialogue->AreDecisionsActive());
}

TEST_F(VeilwoodDialogueTest, TimeKeysClampNumbersThatAreNotUsable)
{
    // 0/0, 'abc' and nil count as 0, which becomes a maximum of 1 and a time of 0. A fraction is
    // cut, so 12.9 gives 12. Huge numbers stop at the limits of int. The time has no lower bound:
    // -3 stays -3 under a maximum of 1, and -1e300 gives INT_MIN.
    const struct
    {
        const char* mValue;
        int mMaximum;
        int mTime;
    } cxCases[] = {
        // A maximum of 0 or below -1 becomes 1; the time never passes the maximum.
        {"0/0", 1, 0}, {"1e300", INT_MAX, INT_MAX}, {"-1e300", 1, INT_MIN}, {"'abc'", 1, 0},
        {"nil", 1, 0},  {"12.9", 12, 12},           {"-3", 1, -3},          {"-1", -1, -1},
    };
    for (const auto& rCase : cxCases) {
        // The maximum has to come first. In the 1e300 row the previous row left a maximum of 1, so
        // setting the time first would cut it to 1 instead of INT_MAX.
        ASSERT_TRUE(Run(std::string("Dia_SetProperty('Investigation Time Max', ") + rCase.mValue + ")\n" +
                        "Dia_SetProperty('Investigation Time Left', " + rCase.mValue + ")"));
        EXPECT_EQ(mDialogue->GetInvestigationTimeMax(), rCase.mMaximum) << rCase.mValue;
        EXPECT_EQ(mDialogue->GetInvestigationTime(), rCase.mTime) << rCase.mValue;
    }
}

TEST_F(VeilwoodDialogueTest, TheReplayToACheckpointIgnoresEngineKeys)
{
    // While this flag is set, the script runs only to catch up with a checkpoint. The fixture's
    // guard clears it again even if an assertion ends the test early.
    RootEvent::xCurrentCheckpointState = true;
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("Dia_SetProperty('Set Dialogue', 'Mei: Hello')\n"
                    "Dia_SetProperty('Activate Decisions')\n"
                    "Dia_SetProperty('Append Decision', 'Text', 'Script.lua', 'x')\n"
                    "Dia_SetProperty('Add Tag Remap', '[CRASH]', '[SFX|World|Crash]')\n"
                    "Dia_SetProperty('Investigation Time Left', 50)\n"
                    "Dia_SetProperty('Start Investigation')\n"
                    "Dia_SetProperty('Set Investigation Image', 'Root/Images/Std')\n"
                    "Dia_SetProperty('Set Investigation Script', 'Std.lua')\n"
                    "gxTime = Dia_SetProperty('Get Investigation Time')\n"));
    EXPECT_NE(tCapture.Stop().find("Can't get time, running to checkpoint.\n"), std::string::npos);
    // The query still has to return a number to the script, so it gives -1 along with the message.
    EXPECT_EQ(GlobalText("gxTime"), "-1");
    EXPECT_EQ(mDialogue->GetText(), nullptr);
    // "Nobody" is the speaker of a new engine, which shows that not even the name part of the line
    // was taken.
    EXPECT_STREQ(mDialogue->GetSpeaker(), "Nobody");
    EXPECT_FALSE(mDialogue->AreDecisionsActive());
    EXPECT_EQ(mDialogue->GetDecisionList()->GetListSize(), 0);
    EXPECT_FALSE(mDialogue->IsInvestigating());
    // The standard image and script are static settings, not engine state. They are kept during
    // the replay, so a scene reached at the checkpoint finds them.
    EXPECT_STREQ(VeilwoodDialogue::xInvestigationStdImg, "Root/Images/Std");
    EXPECT_STREQ(VeilwoodDialogue::xInvestigationStdPath, "Std.lua");

    RootEvent::xCurrentCheckpointState = false;
    // The flag is off before the tag is handled, so a remap stored during the replay would be
    // followed now.
    mDialogue->HandleTag("[CRASH]", true);
    EXPECT_EQ(mLevel->GetShakeTicks(), 0);
}

} // namespace
