// The dialogue text parser: letters, lines, speakers, colons, clearing, blocks,
// name remaps, markup calls and unclosed sequences. Wrapping needs a real font and
// is covered with the drawing tests.
#include "DialogueFixture.h"

#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

using ktest::DialogueTest;

// One input with the state expected after it. A test row that expects NoLeader as speaker says
// that the text did not change the speaker set beforehand.
struct ParseCase
{
    const char* mName;
    bool mAutoresolve;
    std::string mInput;
    // Lines are joined with a bar, so "Line|Two" means two lines. In rows with unclosed sequences
    // the bar is an ordinary letter of the text.
    std::string mText;
    const char* mDisplayName; // null: no name shown
    const char* mSpeaker;
};

TEST_F(DialogueTest, ParserTurnsTextIntoLettersLinesAndSpeakers)
{
    // Longer than one argument can hold. Of the 85 letters, 79 are taken as the argument and one
    // more is skipped in the place of the closing bracket, which leaves five and the bracket as
    // text.
    const std::string tLong(85, 'a');
    // With autoresolve on, a name before a colon leaves the letters and becomes the display name.
    // With it off the text stays whole, but the last word before a single colon still becomes the
    // speaker, as "it" does in "Say it: now", while a doubled colon prints as one and names
    // nobody. The search for a speaker does not look past a block. A real newline character breaks
    // the line and also stays as the first letter of the new one.
    const ParseCase cxCases[] = {
        {"plain", true, "Hello there", "Hello there", nullptr, "NoLeader"},
        {"leading spaces dropped", true, "   lead", "lead", nullptr, "NoLeader"},
        {"speaker colon", true, "Jun: Hi", "Hi", "Jun", "Jun"},
        {"speaker after markup", true, "[SPOOKY]Jun: Hi", "Hi", "Jun", "Jun"},
        {"speaker colon cut at a block", true, "Hi[BLOCK]Jun: x", "Hi", nullptr, "NoLeader"},
        {"doubled colon then single", true, "Jun::Hi there", "Hi there", "Jun:", "Jun:"},
        {"colon as the last character", true, "Wait:", "Wait:", nullptr, "Wait"},
        {"doubled colon, autoresolve off", false, "Jun::Hi", "Jun:Hi", nullptr, "NoLeader"},
        {"single colon, autoresolve off", false, "Say it: now", "Say it: now", nullptr, "it"},
        {"backslash n", true, "Line\\nTwo", "Line|Two", nullptr, "NoLeader"},
        {"newline character", true, "Line\nTwo", "Line|\nTwo", nullptr, "NoLeader"},
        {"clear starts over", true, "Old[CLEAR]New", "New", nullptr, "NoLeader"},
        {"clear finds the speaker again", true, "Old[CLEAR]Jun: New", "New", "Jun", "Jun"},
        {"rainbow markers leave no letters", true, "[SPOOKY]ab[NOSPOOKY]c", "abc", nullptr, "NoLeader"},
        {"unknown sequence", true, "[WHAT]x", "[WHAT]x", nullptr, "NoLeader"},
        {"unclosed name", true, "[NAME|Jun hi", "[NAME|Jun hi", nullptr, "NoLeader"},
        {"short name reference", true, "[NAME|J", "[NAME|J", nullptr, "NoLeader"},
        {"unclosed sound", true, "x[SOUND|Menu|Select", "x[SOUND|Menu|Select", nullptr, "NoLeader"},
        {"unclosed emotion", true, "x[EMOTION|Jun|Happy", "x[EMOTION|Jun|Happy", nullptr, "NoLeader"},
        {"unclosed focus", true, "x[FOCUS|Jun", "x[FOCUS|Jun", nullptr, "NoLeader"},
        {"emotion tag below its least length", true, "[E|]", "[E|]", nullptr, "NoLeader"},
        {"focus changes the speaker only", true, "[FOCUS|Mei]ok", "ok", nullptr, "Mei"},
        {"overlong argument", true, "[SOUND|" + tLong + "]", "aaaaa]", nullptr, "NoLeader"},
        {"final voice", true, "ab[VOICE|", "ab", nullptr, "NoLeader"},
    };
    for (const ParseCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // Resets the speaker, so that a name found by an earlier row cannot pass for this row's
        // result.
        mBox->SetSpeaker("NoLeader");
        mBox->Show();
        mBox->SetTargetAutoresolve(rCase.mAutoresolve);
        mBox->AppendString(rCase.mInput.c_str());
        EXPECT_EQ(Text(), rCase.mText);
        if (rCase.mDisplayName) EXPECT_STREQ(mBox->GetDisplayName(), rCase.mDisplayName);
        else EXPECT_EQ(mBox->GetDisplayName(), nullptr);
        EXPECT_STREQ(mBox->GetCurrentSpeaker(), rCase.mSpeaker);
        // The counter is static and shared by all boxes, so it must be back at 0 after each
        // append, including those that end early on an unclosed sequence.
        EXPECT_EQ(WorldDialogue::xAppendStack, 0);
    }
    mBox->SetTargetAutoresolve(true);
}

TEST_F(DialogueTest, ProgressCountsFromEachAppendAndRainbowIsPerLetter)
{
    mBox->Show();
    mBox->AppendString("ab[SPOOKY]c");
    mBox->AppendString("d");
    BirchLinkedList* rLine = static_cast<BirchLinkedList*>(mBox->ResolveActiveDialogueList()->GetElementBySlot(0));
    ASSERT_EQ(rLine->GetListSize(), 4);
    // Each letter starts two steps behind the one before it in the same append, and markup takes
    // no step: a, b and c get 0, -2 and -4. The d comes from a second append and starts at 0
    // again.
    const int cxProgress[] = {0, -2, -4, 0};
    // The rainbow state outlives the append that set it, so d is still coloured although its own
    // text has no marker.
    const bool cxRainbow[] = {false, false, true, true};
    for (int i = 0; i < 4; i++) {
        const DialogueLetterPack* rLetter = static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i));
        EXPECT_EQ(rLetter->mProgress, cxProgress[i]) << i;
        EXPECT_EQ(rLetter->mIsRainbow, cxRainbow[i]) << i;
    }
    // Clearing must drop the rainbow state along with the letters, or the next text would inherit
    // it.
    mBox->Clear();
    EXPECT_FALSE(mBox->IsRainbow());
    EXPECT_FALSE(mBox->HasTextFlowing());
}

TEST_F(DialogueTest, SpeakerNameShowsOnlyForABenchPortraitInAMajorSequence)
{
    AddActor("Jun");
    mBox->AddSpeakerRemap("Jun", "Captain Jun");
    mBox->Show();
    // In a major sequence the name depends on the bench. Outside one, the parser cases show "Jun"
    // with nobody on it.
    mBox->SetMajorSequence(true);
    mBox->AppendString("Mei: Nobody on the bench answers.");
    EXPECT_EQ(mBox->GetDisplayName(), nullptr);
    mBox->AddActorToSlot("Jun", 0);
    mBox->AppendString("Jun: Now I do.");
    // The display name keeps the spelling from the text, and the remap is offered separately, so
    // bench lookups by name are not disturbed by it.
    EXPECT_STREQ(mBox->GetDisplayName(), "Jun");
    EXPECT_STREQ(mBox->GetRemappedDisplayName(), "Captain Jun");
}

TEST_F(DialogueTest, EmotionBeforeTheColonIsNotPerformed)
{
    AddActor("Jun", {"Neutral", "Happy"});
    // Runs the same words with the emotion tag after the colon and then before it. Both must give
    // the same letters and name and leave the speaker undarkened; the portrait image is the one
    // difference.
    for (const bool tBefore : {false, true}) {
        SCOPED_TRACE(tBefore);
        mBox->Show();
        mBox->SetMajorSequence(true);
        mBox->AddActorToSlot("Jun", 1);
        // The first round leaves the portrait on Happy, so Neutral is set again before its image
        // is taken for comparison.
        mBox->SetActorEmotionI(1, "Neutral");
        BirchBitmap* rNeutral = mBox->GetActorInSlot(1)->GetActiveImage();
        mBox->AppendString(tBefore ? "[E|Happy]Jun: Words" : "Jun: [E|Happy]Words");
        EXPECT_EQ(Text(), "Words");
        EXPECT_STREQ(mBox->GetDisplayName(), "Jun");
        EXPECT_FALSE(mBox->GetActorInSlot(1)->IsDarkened());
        // The image must be unchanged exactly when the tag stood before the colon, so this one
        // line covers both rounds.
        EXPECT_EQ(mBox->GetActorInSlot(1)->GetActiveImage() == rNeutral, tBefore);
    }
}

TEST_F(DialogueTest, BlockRemainderStartingWithClearFindsTheSpeakerAgain)
{
    mBox->Show();
    mBox->SetInstantTextFlag(true);
    // The text behind the block is held back until BypassBlock. Its leading clear removes "First",
    // and the speaker search then has to run again on what follows, or "Jun:" would remain among
    // the letters under Mei's name.
    mBox->AppendString("Mei: First[BLOCK][CLEAR]Jun: Second");
    EXPECT_EQ(Text(), "First");
    EXPECT_STREQ(mBox->GetDisplayName(), "Mei");
    Step();
    mBox->BypassBlock();
    EXPECT_EQ(Text(), "Second");
    EXPECT_STREQ(mBox->GetDisplayName(), "Jun");
    mBox->SetInstantTextFlag(false);
}

TEST_F(DialogueTest, MarkupCallsReachTheBenchAndTheSpeaker)
{
    AddActor("Jun", {"Neutral", "Happy"});
    AddActor("Mei", {"Neutral", "Sad"});
    mBox->Show();
    mBox->SetMajorSequence(true);
    // Slot -1 asks for the first empty slot, which is 0 because Jun took 2.
    mBox->AppendString("[ADDCHAR|Jun|2|Happy][ADDCHAR|Mei|-1|Sad]");
    EXPECT_EQ(mBox->GetSlotOfActor("jun"), 2);
    EXPECT_EQ(mBox->GetSlotOfActor("Mei"), 0);
    EXPECT_STREQ(mBox->GetRecordedEmotion(2), "Happy");
    EXPECT_STREQ(mBox->GetRecordedEmotion(0), "Sad");
    // Jun is already on the bench, so this moves the portrait to slot 4 and carries its recorded
    // Happy along. The Neutral in the tag is not applied.
    mBox->AppendString("[ADDCHAR|Jun|4|Neutral]");
    EXPECT_EQ(mBox->GetSlotOfActor("Jun"), 4);
    EXPECT_STREQ(mBox->GetRecordedEmotion(4), "Happy");
    mBox->AppendString("[EMOTION|mei|Neutral][REMCHARBYSLOT|4]");
    EXPECT_STREQ(mBox->GetRecordedEmotion(0), "Neutral");
    EXPECT_EQ(mBox->GetSlotOfActor("Jun"), -1);
    // Names match regardless of case, and removing from slot 9, which is out of range, does
    // nothing and leaves no letters.
    mBox->AppendString("[REMCHAR|MEI][REMCHARBYSLOT|9]");
    EXPECT_EQ(mBox->GetSlotOfActor("Mei"), -1);
    EXPECT_EQ(Text(), "");

    mBox->AppendString("[SOUND|Menu|Select]");
    // The pack's own name contains a bar, so the sound argument has to be read up to the closing
    // bracket and not to the next bar.
    EXPECT_TRUE(mAudio->GetSoundPack("Menu|Select")->IsPlaying());
}

TEST_F(DialogueTest, LastWordAndNextWordHelpers)
{
    char tBuffer[80];
    // Reading starts at index 3, just behind "[E|", and the result is the number of characters
    // copied, without the delimiter. A missing delimiter or null text gives 0.
    EXPECT_EQ(WorldDialogue::ResolveNextWord("[E|Happy]", tBuffer, 3, ']'), 5);
    EXPECT_STREQ(tBuffer, "Happy");
    EXPECT_EQ(WorldDialogue::ResolveNextWord("[E|Happy", tBuffer, 3, ']'), 0);
    EXPECT_EQ(WorldDialogue::ResolveNextWord(nullptr, tBuffer, 0, ']'), 0);
    // With 100 letters the copy stops at 79, which leaves room for the terminator in the
    // 80-character buffer. Callers must pass one at least that large.
    const std::string tLong = "[E|" + std::string(100, 'x') + "]";
    EXPECT_EQ(WorldDialogue::ResolveNextWord(tLong.c_str(), tBuffer, 3, ']'), 79);
    EXPECT_EQ(std::string(tBuffer), std::string(79, 'x'));

    // The returned string is allocated and belongs to the caller, even the empty one given for a
    // null list, so it has to be freed in both cases.
    char* tEmpty = WorldDialogue::ResolveLastWord(nullptr);
    EXPECT_STREQ(tEmpty, "");
    free(tEmpty);
    mBox->Show();
    mBox->AppendString("one two");
    char* tLast = WorldDialogue::ResolveLastWord(
        static_cast<BirchLinkedList*>(mBox->ResolveActiveDialogueList()->GetElementBySlot(0)));
    EXPECT_STREQ(tLast, "two");
    free(tLast);
    EXPECT_EQ(mBox->ComputeLengthOf(nullptr), 0.0f);
}

TEST_F(DialogueTest, EmotionForFormAsksTheScript)
{
    char tResult[80];
    // No script function has been defined yet, and the answer falls back to Neutral.
    mBox->ResolveEmotionForForm("Jun", "Happy", tResult);
    EXPECT_STREQ(tResult, "Neutral");
    ASSERT_TRUE(Run("function fnResolvePortraitForForm(a, e) return a .. '_' .. e end"));
    mBox->ResolveEmotionForForm("Jun", "Happy", tResult);
    EXPECT_STREQ(tResult, "Jun_Happy");

    struct Case
    {
        const char* mScript;
        const char* mMessage;
    };
    // Each script replaces the global function of the one before. One raises an error and the
    // other returns a table, so the two failure paths are reached separately.
    const Case cxCases[] = {
        {"function fnResolvePortraitForForm(a, e) error('bad') end", "Error in lua function"},
        {"function fnResolvePortraitForForm(a, e) return {} end", "did not return a string"},
    };
    for (const Case& rCase : cxCases) {
        ASSERT_TRUE(Run(rCase.mScript));
        // A failed call must leave the Lua stack at the height it had before, otherwise each
        // failure would add an entry that nobody removes.
        const int tTop = lua_gettop(mLua->GetLuaState());
        ktest::StderrCapture tCapture;
        mBox->ResolveEmotionForForm("Jun", "Happy", tResult);
        EXPECT_NE(tCapture.Stop().find(rCase.mMessage), std::string::npos);
        // The buffer still holds "Jun_Happy" when the first failing script runs, so this also
        // shows that failure overwrites the old result instead of leaving it.
        EXPECT_STREQ(tResult, "Neutral");
        EXPECT_EQ(lua_gettop(mLua->GetLuaState()), tTop);
    }
}

} // namespace
