// The text level's instruction queue: order, key waits, wrapping into the log and
// its limit, reveal timers, fades and queued script calls.
#include "textadv/level/TextLevelFixture.h"

#include "textadv/level/TextInstructionPack.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using ktest::TextLevelTest;

// The skin is built before each test because text can only be laid out once its fonts are known.
// The last test in this group shows what happens to text that comes earlier.
class TextLevelQueue : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        ConstructSkin();
    }
};

TEST_F(TextLevelQueue, TextBlockerTextStopsUntilAKeyIsPressed)
{
    mLevel->RegisterAppend("First page.");
    mLevel->RegisterBlocker();
    mLevel->RegisterAppend("Second page.");
    // One tick runs instructions up to and including the blocker. The second page stays in the
    // queue behind it.
    Tick();
    EXPECT_EQ(LogLines(), (std::vector<std::string>{ "First page." }));
    EXPECT_FALSE(mLevel->CanRunInstructions());
    // Time alone must not release the wait, so two idle ticks may add no line.
    Tick();
    Tick();
    EXPECT_EQ(LogLines().size(), 1u);

    // The key releases the queue; it goes on in the tick after.
    mControls->InformOfPress(SDL_SCANCODE_X, -2, -2);
    Tick();
    EXPECT_TRUE(mLevel->CanRunInstructions());
    mControls->InformOfRelease(SDL_SCANCODE_X, -2, -2);
    Tick();
    EXPECT_EQ(LogLines(), (std::vector<std::string>{ "First page.", "Second page." }));
    // The key that released the wait typed nothing.
    EXPECT_STREQ(mLevel->GetCommandEntry()->GetString(), "");
}

TEST_F(TextLevelQueue, ABlockerRunInATickWithAKeyPressIsReleasedAtOnce)
{
    mLevel->RegisterBlocker();
    mLevel->RegisterAppend("After the wait.");
    // The press arrives before the blocker has run. The blocker is then set and released within
    // the same tick, but the text behind it still waits for the next one, which is why the log is
    // empty at first.
    mControls->InformOfPress(SDL_SCANCODE_X, -2, -2);
    Tick();
    EXPECT_TRUE(mLevel->CanRunInstructions());
    EXPECT_TRUE(LogLines().empty());
    mControls->InformOfRelease(SDL_SCANCODE_X, -2, -2);
    Tick();
    EXPECT_EQ(LogLines(), (std::vector<std::string>{ "After the wait." }));
}

TEST_F(TextLevelQueue, HandleEventsRunsEverythingUpToTheBlockerInOneCall)
{
    mLevel->RegisterAppend("a1");
    mLevel->RegisterPlaySFX("Test|Beep");
    mLevel->RegisterBlocker();
    mLevel->RegisterAppend("b2");
    // The sound and the first line run in a single call, which stops at the blocker and leaves
    // only "b2" queued.
    EXPECT_TRUE(mLevel->HandleEvents(false));
    EXPECT_TRUE(Played("Test|Beep"));
    EXPECT_EQ(mLevel->GetInstructionQueue()->GetListSize(), 1);
    // Blocked: only a forced walk goes on.
    EXPECT_FALSE(mLevel->HandleEvents(false));
    EXPECT_EQ(LogLines().size(), 1u);
    // Passing true walks on although the wait has not been released. The result is false even
    // though "b2" was written, so it does not tell whether any work was done.
    EXPECT_FALSE(mLevel->HandleEvents(true));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{ "a1", "b2" }));
    EXPECT_EQ(mLevel->GetInstructionQueue()->GetListSize(), 0);
}

TEST_F(TextLevelQueue, RevealTimersStepByThreeExceptShortAndPositionLines)
{
    struct Case
    {
        const char* mText;
        std::vector<int> mTimers; // oldest line first
        int mCounterAfter;
    };
    // A line takes the counter as its timer, then lowers it by 3, starting from -3. An empty or
    // one-character line takes the value without lowering it: after "ab" the counter is -6, and
    // "", "x" and "cd" all get -6 before it drops to -9. A position line does not lower it either
    // and gets one more than the counter, -5. A backslash followed by the letter n breaks a line
    // just as a newline does.
    const Case cxCases[] = {
        { "one\ntwo\nthree", { -3, -6, -9 }, -12 },
        { "ab\n\nx\ncd", { -3, -6, -6, -6 }, -9 },
        { "ab\n[pos:1,2]\ncd", { -3, -5, -6 }, -9 },
        { "ab\\ncd", { -3, -6 }, -9 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mText);
        mLevel->GetTextLog()->ClearList();
        // A new level starts with its counter at rest. Carried over from the first case, the
        // counter would start the second at -12.
        TextLevel* rFresh = new TextLevel();
        mMaps->ReceiveLevel(rFresh);
        mLevel = rFresh;
        mLevel->ConstructHollowRegent();
        mLevel->RegisterAppend(rCase.mText);
        mLevel->HandleEvents(false);
        std::vector<int> tTimers;
        // The log has its newest line at the head, so each timer is inserted at the front to bring
        // the oldest line first.
        for (BirchLinkedListEntry* rEntry = mLevel->GetTextLog()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tTimers.insert(tTimers.begin(), static_cast<TextPack*>(rEntry->rData)->mRevealTimer);
        }
        EXPECT_EQ(tTimers, rCase.mTimers);
        EXPECT_EQ(mLevel->GetRevealCounter(), rCase.mCounterAfter);
        EXPECT_TRUE(mLevel->IsTextRolled());
    }
    // The counter relaxes back to -3 a tick at a time; lines count up every tick.
    for (int i = 0; i < 20; i++) Tick();
    // The last case left the counter at -9. Twenty ticks are more than it needs, so this also
    // checks that it stops at the resting value.
    EXPECT_EQ(mLevel->GetRevealCounter(), TextLevel::cxRevealRest);
}

TEST_F(TextLevelQueue, LongTextIsWrappedAtTheLastBlankBeforeTheWrapWidth)
{
    // 10 pixels a character: 92 fit in the 925-pixel wrap width.
    const std::string tWord(9, 'w');
    std::string tText;
    for (int i = 0; i < 12; i++) tText += tWord + " ";
    mLevel->RegisterAppend(tText.c_str());
    mLevel->HandleEvents(false);
    const std::vector<std::string> tLines = LogLines();
    ASSERT_EQ(tLines.size(), 2u);
    // Nine words with the blanks between them take 89 characters, and a tenth would make 99, more
    // than the 92 that fit. The break falls on the blank after the ninth word, which is dropped;
    // the remaining three words form the second line.
    EXPECT_EQ(tLines[0], tWord + " " + tWord + " " + tWord + " " + tWord + " " + tWord + " " + tWord + " " + tWord +
                             " " + tWord + " " + tWord);
    for (const std::string& rLine : tLines) EXPECT_LE(rLine.size() * 10, 925u);
}

TEST_F(TextLevelQueue, TheLogKeepsTheNewestHundredLines)
{
    std::string tText;
    for (int i = 0; i < 120; i++) tText += "line " + std::to_string(i) + "\n";
    mLevel->RegisterAppend(tText.c_str());
    Tick();
    const std::vector<std::string> tLines = LogLines();
    ASSERT_EQ(tLines.size(), 100u);
    EXPECT_EQ(tLines.front(), "line 20");
    EXPECT_EQ(tLines.back(), "line 119");
    for (int i = 0; i < 100; i++) EXPECT_NE(mLevel->GetLineFont(i), nullptr);
    EXPECT_EQ(mLevel->GetLineFont(100), nullptr);
    EXPECT_TRUE(Played("Doll|TextRoll"));
}

TEST_F(TextLevelQueue, QueuedFadesRunAlikeAndEndOnTheHundredAndEightiethTick)
{
    for (const bool tFadeIn : { false, true }) {
        SCOPED_TRACE(tFadeIn ? "in" : "out");
        const std::string tScript = Script("FadeDone.lua", "gFadeDone = (gFadeDone or 0) + 1\n");
        // Lua globals outlast a pass, so the count is reset for each direction. Counting, where a
        // flag would not do, also shows that the script runs only once.
        Run("gFadeDone = 0");
        if (tFadeIn) mLevel->RegisterFadeIn(tScript.c_str());
        else mLevel->RegisterFadeOut(tScript.c_str());
        mLevel->RegisterAppend("after");
        Tick();
        EXPECT_EQ(mLevel->GetInstructionQueue()->GetListSize(), 0);
        // A fade does not hold up the queue: the text behind it is written in the same tick.
        EXPECT_EQ(LogLines().back(), "after");
        EXPECT_EQ(tFadeIn ? mLevel->IsFadingIn() : mLevel->IsFadingOut(), true);
        // The tick that starts a fade does not advance it, so a fade in still stands at 1 and a
        // fade out at 0. That is why the 180 ticks are counted from here: 90 give one half, 179
        // are not yet enough.
        EXPECT_FLOAT_EQ(mLevel->GetScreenFadeAlpha(), tFadeIn ? 1.0f : 0.0f);
        for (int i = 0; i < 90; i++) Tick();
        EXPECT_FLOAT_EQ(mLevel->GetScreenFadeAlpha(), 0.5f);
        for (int i = 0; i < 89; i++) Tick();
        EXPECT_EQ(GlobalNumber("gFadeDone"), 0);
        Tick();
        EXPECT_FALSE(mLevel->IsFadingIn() || mLevel->IsFadingOut());
        EXPECT_EQ(GlobalNumber("gFadeDone"), 1);
    }
    // "Null" fades without a script.
    mLevel->StartFadeIn("null");
    for (int i = 0; i < 180; i++) Tick();
    EXPECT_FALSE(mLevel->IsFadingIn());
}

TEST_F(TextLevelQueue, ExecScriptPassesItsValuesAsText)
{
    const std::string tScript = Script("Args.lua", "gCount = LM_GetNumOfArgs()\n"
                                                   "gFirst = LM_GetScriptArgument(0)\n"
                                                   "gSecond = LM_GetScriptArgument(1)\n");
    struct Case
    {
        std::string mCall;
        int mCount;
        std::string mFirst;
        std::string mSecond;
    };
    // The number after the path decides how many values are passed. Below zero it counts as none,
    // values beyond it are dropped, and missing ones are filled with "Null". A number is turned
    // into text, while a table or nil also becomes "Null".
    const Case cxCases[] = {
        { "\"" + tScript + "\", 0", 0, "nil", "nil" },
        { "\"" + tScript + "\", -4, \"ignored\"", 0, "nil", "nil" },
        { "\"" + tScript + "\", 2, \"only\"", 2, "only", "Null" },
        { "\"" + tScript + "\", 2, 3.5, {}", 2, "3.5", "Null" },
        { "\"" + tScript + "\", 1, nil, \"extra\"", 1, "Null", "nil" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCall);
        // The count is preset to -1, which the script cannot report, so a script that never ran is
        // not mistaken for one that was given 0 values.
        ASSERT_TRUE(Run("gCount, gFirst, gSecond = -1, nil, nil\nTL_SetProperty(\"Exec Script\", " + rCase.mCall + ")"));
        Tick();
        EXPECT_EQ(GlobalNumber("gCount"), rCase.mCount);
        EXPECT_EQ(GlobalText("gFirst"), rCase.mFirst);
        EXPECT_EQ(GlobalText("gSecond"), rCase.mSecond);
    }
}

TEST_F(TextLevelQueue, AHundredValuesAtMostAreQueued)
{
    const std::string tScript = Script("Count.lua", "gCount = LM_GetNumOfArgs()\n");
    std::string tCall = "TL_SetProperty(\"Exec Script\", \"" + tScript + "\", 1000000000";
    for (int i = 0; i < 105; i++) tCall += ", \"v\"";
    // Both the number asked for and the 105 values supplied exceed the limit, so the count of 100
    // can come only from the cap.
    ASSERT_TRUE(Run(tCall + ")"));
    Tick();
    EXPECT_EQ(GlobalNumber("gCount"), 100);
}

TEST_F(TextLevelQueue, NullTextsQueueNothingAndFadesStoreNull)
{
    mLevel->RegisterAppend(nullptr);
    mLevel->RegisterPlaySFX(nullptr);
    // The image path decides here: a caption does not help when the path is null.
    mLevel->RegisterImage("Cap", nullptr, 0);
    mLevel->SetDefaultImage(nullptr, "Null", 0);
    mLevel->RegisterExecScript(nullptr, 0, nullptr);
    EXPECT_EQ(mLevel->GetInstructionQueue()->GetListSize(), 0);
    // A fade is still worth queuing without a script, so the null is replaced by the text "Null",
    // which runs nothing when the fade ends.
    mLevel->RegisterFadeOut(nullptr);
    ASSERT_EQ(mLevel->GetInstructionQueue()->GetListSize(), 1);
    const TextInstructionPack* rPack = static_cast<const TextInstructionPack*>(mLevel->GetInstructionQueue()->GetHead());
    EXPECT_EQ(rPack->mType, TextInstructionPack::cxFadeOut);
    EXPECT_STREQ(static_cast<const char*>(rPack->mData), "Null");
}

TEST_F(TextLevelQueue, TextBeforeTheSkinFoundItsFontsIsDroppedWithAMessage)
{
    TextLevel* rBare = new TextLevel();
    mMaps->ReceiveLevel(rBare);
    mLevel = rBare;
    mLevel->RegisterAppend("too early");
    mLevel->RegisterAppend("also");
    Tick();
    EXPECT_TRUE(LogLines().empty());
    // The instructions are used up although no line could be made, so text that comes too early is
    // lost and is not written later.
    EXPECT_EQ(mLevel->GetInstructionQueue()->GetListSize(), 0);
}

} // namespace
