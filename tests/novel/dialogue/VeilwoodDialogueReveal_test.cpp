// The text box: appending with speakers, the reveal rates, free tags against the
// pause, the three-line cut, voice blips, layout widths, speaker kinds and the box
// fade, and the waits that hold cutscene events.
#include "VeilwoodDialogueFixture.h"

#include "present/fonts/Subdivide.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/cutscenes/TimerEvent.h"

#include <gtest/gtest.h>

namespace {

using ktest::VeilwoodDialogueTest;

TEST_F(VeilwoodDialogueTest, AppendingFindsSpeakersColonsAndThePlayerName)
{
    // mStored is the text after the speaker and player name are dealt with but with its tags kept;
    // mShown is what the reveal leaves visible. A double colon stands for one plain colon and
    // names no speaker. A tag ahead of the name stays in the text, so "[E|Happy]Mei: Hi" is stored
    // as "[E|Happy]Hi".
    const struct
    {
        const char* mInput;
        const char* mStored;
        const char* mShown;
        const char* mSpeaker;
        const char* mVoice;
    } cxCases[] = {
        {"Mei: Hello there.", "Hello there.", "Hello there.", "Mei", "Voice|Mei"},
        {"Mei:No space", "No space", "No space", "Mei", "Voice|Mei"},
        {"Ratio 3::1 holds", "Ratio 3:1 holds", "Ratio 3:1 holds", "Nobody", "Voice|Thought"},
        {"[PLAYERNAME] waves.", "Vor waves.", "Vor waves.", "Nobody", "Voice|Thought"},
        {"Hi [playername]!", "Hi Vor!", "Hi Vor!", "Nobody", "Voice|Thought"},
        {"[E|Happy]Mei: Hi", "[E|Happy]Hi", "Hi", "Mei", "Voice|Mei"},
        {"Thought: hmm", "hmm", "hmm", "Thought", "Voice|Thought"},
    };
    for (const auto& rCase : cxCases) {
        // Each row gets a new engine, so a speaker cannot carry over: the third row expects
        // "Nobody" right after two rows spoken by Mei.
        delete VeilwoodDialogue::xStaticCopy;
        VeilwoodDialogue::xStaticCopy = nullptr;
        mDialogue = VeilwoodDialogue::Fetch();
        mDialogue->SetAppendSpeed(10.0f);
        mDialogue->AppendDialogue(rCase.mInput);
        EXPECT_STREQ(mDialogue->GetText(), rCase.mStored) << rCase.mInput;
        EXPECT_STREQ(mDialogue->GetSpeaker(), rCase.mSpeaker) << rCase.mInput;
        EXPECT_STREQ(mDialogue->GetVoiceCue(), rCase.mVoice) << rCase.mInput;
        ASSERT_GT(TicksToComplete(), 0) << rCase.mInput;
        EXPECT_EQ(Revealed(0), rCase.mShown) << rCase.mInput;
    }
    // The last row was a thought, and a thought takes no focus; a named character such as Jun
    // does.
    EXPECT_STREQ(mDialogue->GetFocusName(), "Nobody");
    mDialogue->AppendDialogue("Jun: Hey");
    EXPECT_STREQ(mDialogue->GetFocusName(), "Jun");
    // A null text is ignored, so the line from Jun stays.
    mDialogue->AppendDialogue(nullptr);
    EXPECT_STREQ(mDialogue->GetText(), "Hey");
}

TEST_F(VeilwoodDialogueTest, LongSpeakerNamesAndCuesAreCutToTheirFields)
{
    // The name keeps 87 characters. The cue keeps 31 in all, six for "Voice|" and 25 for the name.
    // The full 100 are still removed from the text, which leaves just "hi".
    const std::string tName(100, 'N');
    mDialogue->AppendDialogue((tName + ": hi").c_str());
    EXPECT_EQ(std::string(mDialogue->GetSpeaker()), std::string(87, 'N'));
    EXPECT_EQ(std::string(mDialogue->GetVoiceCue()), "Voice|" + std::string(25, 'N'));
    EXPECT_STREQ(mDialogue->GetText(), "hi");
}

TEST_F(VeilwoodDialogueTest, RevealRatesBySpeedSpeedupAndGlitch)
{
    // Characters shown after each tick count.
    mDialogue->AppendDialogue("abcdefghijkl");
    // The tick counts add up, so the checks fall after 1, 2, 4 and 8 ticks. At the starting speed
    // of half a character a tick that gives 0, 1, 2 and 4 characters.
    const struct
    {
        int mTicks;
        const char* mShown;
    } cxHalfSpeed[] = {{1, ""}, {1, "a"}, {2, "ab"}, {4, "abcd"}};
    for (const auto& rCase : cxHalfSpeed) {
        Steps(rCase.mTicks);
        EXPECT_EQ(Revealed(0), rCase.mShown);
    }

    // With the speed-up the same text shows five characters a tick, although the set speed has not
    // changed.
    VeilwoodMenu::xSpeedupFlag = true;
    mDialogue->AppendDialogue("abcdefghijkl");
    Step();
    EXPECT_EQ(Revealed(0), "abcde");
    Step();
    EXPECT_EQ(Revealed(0), "abcdefghij");

    // The glitch tag takes one step; its 16 ticks run at 0.15 even with the speed-up.
    mDialogue->SetAppendSpeed(1.0f);
    for (const bool tSpeedup : {false, true}) {
        // The tag is always taken at normal speed. The speed-up is switched on only once the
        // glitch runs, so both passes start from the same point.
        VeilwoodMenu::xSpeedupFlag = false;
        mDialogue->AppendDialogue("[GLITCH]abcdefgh");
        Step();
        EXPECT_TRUE(mDialogue->IsGlitching());
        VeilwoodMenu::xSpeedupFlag = tSpeedup;
        // Seven ticks at 0.15 make 1.05, one character; fourteen make 2.1, two characters. The
        // tick after those is the 15th of the burst and still glitches, and the 16th ends it.
        Steps(7);
        EXPECT_EQ(Revealed(0), "a") << tSpeedup;
        Steps(7);
        EXPECT_EQ(Revealed(0), "ab") << tSpeedup;
        Step();
        EXPECT_TRUE(mDialogue->IsGlitching());
        Step();
        EXPECT_FALSE(mDialogue->IsGlitching());
    }
}

TEST_F(VeilwoodDialogueTest, FreeTagsCostNothingWhilePausesWait)
{
    mDialogue->SetAppendSpeed(1.0f);
    // At one character a tick, "ab" takes 2 ticks, so anything above 2 is the cost of the tag. A
    // pause adds 16 and gives 18, and an unknown tag adds 1, even with another tag nested inside
    // it. With the speed-up the pause does not wait.
    const struct
    {
        const char* mText;
        bool mSpeedup;
        int mTicksForB;
    } cxCases[] = {
        {"a[SHOWCHAR|Mei|Happy]b", false, 2}, {"a[ShowChar|Mei|Happy]b", false, 2}, {"a[E|Happy]b", false, 2},
        {"a[BG|Null]b", false, 2},        {"a[P]b", false, 18},                 {"a[softblock]b", false, 18},
        {"a[p]b", false, 18},             {"a[UNKNOWN]b", false, 3},        {"a[UNKNOWN|[NESTED]]b", false, 3},            {"a[P]b", true, 2},
    };
    for (const auto& rCase : cxCases) {
        VeilwoodMenu::xSpeedupFlag = rCase.mSpeedup;
        mDialogue->AppendDialogue(rCase.mText);
        int tTicks = 0;
        // The limit of 100 ends the loop if "b" never shows, and the tick check then fails instead
        // of hanging.
        while (Revealed(0) != "ab" && tTicks < 100) {
            Step();
            tTicks++;
        }
        EXPECT_EQ(tTicks, rCase.mTicksForB) << rCase.mText << " speed-up " << rCase.mSpeedup;
    }
}

TEST_F(VeilwoodDialogueTest, TheFourthLineIsNeitherShownNorItsTagsRun)
{
    mDialogue->SetAppendSpeed(10.0f);
    mDialogue->AppendDialogue("one\ntwo\nthree\nfour[SFX|World|Crash]");
    // Typing must still come to an end although the fourth line is never revealed; otherwise the
    // box would hold events for good.
    ASSERT_GT(TicksToComplete(), 0);
    EXPECT_EQ(Shown(), "one|two|three");
    EXPECT_EQ(Played("World|Crash"), 0);
    EXPECT_EQ(mLevel->GetShakeTicks(), 0);
}

TEST_F(VeilwoodDialogueTest, TagsAtTheEndOfALineOrTheTextStillRun)
{
    // The tag sits between a line's last character and its break, or ends the text.
    mDialogue->SetAppendSpeed(1.0f);
    for (const char* rText : {"abcd[SFX|World|Crash]\nefgh", "Hi[SFX|World|Crash]"}) {
        // The counts add up over the whole test, so they are cleared for each text.
        mPlayed.clear();
        mDialogue->AppendDialogue(rText);
        ASSERT_GT(TicksToComplete(), 0) << rText;
        EXPECT_EQ(Played("World|Crash"), 1) << rText;
    }
    // Lines without text give empty parts, hence the two bars at the end.
    EXPECT_EQ(Shown(), "Hi||");
    mDialogue->AppendDialogue("abcd[SFX|World|Crash]\nefgh");
    TicksToComplete();
    EXPECT_EQ(Shown(), "abcd|efgh|");
}

TEST_F(VeilwoodDialogueTest, WrappedLinesRevealWholeAtTheirWidths)
{
    std::string tText;
    // Sixty words of five characters make 300, enough to fill the first line at both widths.
    for (int i = 0; i < 60; i++) tText += "abcd ";
    mDialogue->SetAppendSpeed(50.0f);
    const struct
    {
        const char* mSpeaker;
        // Lines break between words and drop the space at the break: 22 words are 110 characters,
        // less one is 109, and 8 words for the narrower Info box are 40, less one is 39.
        size_t mLineLength;
    } cxCases[] = {{"Mei", 109}, {"Info", 39}};
    for (const auto& rCase : cxCases) {
        // The width depends on the speaker, who must therefore be set before the text is laid out.
        mDialogue->SetSpeaker(rCase.mSpeaker);
        mDialogue->AppendDialogue(tText.c_str());
        EXPECT_EQ(strlen(mDialogue->GetLine(0)), rCase.mLineLength) << rCase.mSpeaker;
        ASSERT_GT(TicksToComplete(), 0);
        // The reveal walks the text by itself, so comparing it with the laid out lines shows that
        // the two agree on where each line breaks.
        for (int l = 0; l < 3; l++) EXPECT_EQ(Revealed(l), mDialogue->GetLine(l)) << rCase.mSpeaker << l;
    }
}

TEST_F(VeilwoodDialogueTest, ALineKeepsAtMost511Characters)
{
    // Without the text font the layout cuts by count alone, at 512.
    mDialogue->SetUseSwagger(false);
    // LiberatePointer takes the font out of the library along with its ownership, so the test has
    // to delete it.
    delete static_cast<BirchFont*>(mLibrary.LiberatePointer("Root/Fonts/System/TTF/Oxygen40"));
    mDialogue->AppendDialogue(std::string(600, 'x').c_str());
    // The cut falls at 512, but the line holds 511 characters and its end mark. The second line
    // starts after the cut with the remaining 600 - 512 = 88.
    EXPECT_EQ(strlen(mDialogue->GetLine(0)), 511u);
    EXPECT_EQ(strlen(mDialogue->GetLine(1)), 88u);
    mDialogue->SetAppendSpeed(100.0f);
    ASSERT_GT(TicksToComplete(), 0);
    EXPECT_EQ(Revealed(0).size(), 511u);
}

TEST_F(VeilwoodDialogueTest, VoiceBlipsEveryThirdCharacterButNotOnAStop)
{
    mDialogue->SetAppendSpeed(1.0f);
    // The 3rd, 6th and 9th characters sound, so nine give three blips. In "ab.defghi" the 3rd is a
    // stop and stays silent, which leaves two. The speaker name and the tags are not counted, and
    // Info speaks with the thought voice.
    const struct
    {
        const char* mText;
        bool mAllowed;
        const char* mCue;
        int mBlips;
    } cxCases[] = {
        {"Mei: abcdefghi", true, "Voice|Mei", 3},   {"Mei: ab.defghi", true, "Voice|Mei", 2},
        {"Thought: abcdefghi", true, "Voice|Thought", 3}, {"Info: abcdefghi", true, "Voice|Thought", 3},
        {"Player: abcdefghi", true, "Voice|Player", 3}, {"Mei: abcdefghi", false, "Voice|Mei", 0},
        {"Mei: [VOICE|Voice|Custom|Cue]abcdef", true, "Voice|Custom|Cue", 2},
    };
    for (const auto& rCase : cxCases) {
        VeilwoodDialogue::xAllowVoiceTicks = rCase.mAllowed;
        mPlayed.clear();
        mDialogue->AppendDialogue(rCase.mText);
        ASSERT_GT(TicksToComplete(), 0);
        EXPECT_EQ(Played(rCase.mCue), rCase.mBlips) << rCase.mText;
        // The total over the watched cues equals the expected cue's own count, so no other voice
        // sounded alongside it.
        EXPECT_EQ(PlayedTotal(), rCase.mBlips) << rCase.mText;
    }
}

// A key while a line types shows the rest at once with one blip in the speaker's
// voice; nothing sounds when the rest holds only stops or voices are off.
TEST_F(VeilwoodDialogueTest, AKeyThatFillsTheLineSoundsOneBlip)
{
    // At a sixth of a character a tick, seven ticks come to just over one character. The line is
    // therefore still typing when the key arrives, and no third character has sounded yet.
    mDialogue->SetAppendSpeed(1.0f / 6.0f);
    const struct
    {
        const char* mText;
        bool mAllowed;
        const char* mCue;
        int mBlips;
    } cxCases[] = {
        {"Mei: abcdefghi", true, "Voice|Mei", 1},         {"Thought: abcdefghi", true, "Voice|Thought", 1},
        {"Player: abcdefghi", true, "Voice|Player", 1},   {"Mei: a........", true, "Voice|Mei", 0},
        {"Mei: abcdefghi", false, "Voice|Mei", 0},
    };
    for (const auto& rCase : cxCases) {
        VeilwoodDialogue::xAllowVoiceTicks = rCase.mAllowed;
        mDialogue->AppendDialogue(rCase.mText);
        Steps(7);
        ASSERT_EQ(Revealed(0).size(), 1u) << rCase.mText;
        // Cleared just before the key, so only the blip caused by filling the line is counted.
        mPlayed.clear();
        Tap(ktest::cxKeyOther);
        EXPECT_FALSE(mDialogue->IsTyping()) << rCase.mText;
        EXPECT_EQ(Played(rCase.mCue), rCase.mBlips) << rCase.mText;
        EXPECT_EQ(PlayedTotal(), rCase.mBlips) << rCase.mText;
        // The first key only filled the line; this second one dismisses it before the next row
        // appends.
        Tap(ktest::cxKeyOther);
    }
}

TEST_F(VeilwoodDialogueTest, SpeakerKindsChooseTheBoxAndFadeOnlyOnAChange)
{
    BirchBitmap* rWhite = Image("Root/Images/UI/Dialogue/DialogueWhite");
    BirchBitmap* rBlack = Image("Root/Images/UI/Dialogue/DialogueBlack");
    // A new engine starts with the black box, the one used for thoughts.
    EXPECT_EQ(mDialogue->GetBoxImage(), rBlack);
    mDialogue->AppendDialogue("Mei: one");
    EXPECT_EQ(mDialogue->GetBoxImage(), rWhite);
    // A change of box sets the fade timer to 0. It then counts up and stops at 15, which is why 20
    // ticks still read 15.
    EXPECT_EQ(mDialogue->GetBoxFadeTimer(), 0);
    Steps(20);
    EXPECT_EQ(mDialogue->GetBoxFadeTimer(), 15);
    // Names are compared without regard to case, so "mei" is the same kind of speaker and the
    // finished fade does not start again.
    mDialogue->AppendDialogue("mei: two");
    EXPECT_EQ(mDialogue->GetBoxFadeTimer(), 15);
    mDialogue->AppendDialogue("Thought: three");
    EXPECT_EQ(mDialogue->GetBoxImage(), rBlack);
    // The box being left is kept, as the fade needs both images.
    EXPECT_EQ(mDialogue->GetPreviousBoxImage(), rWhite);
    EXPECT_EQ(mDialogue->GetBoxFadeTimer(), 0);

    // Credits have no box at all, so a null image is a valid result here and not a missing asset.
    const struct
    {
        const char* mSpeaker;
        const char* mBox;
    } cxKinds[] = {{"Info", "Root/Images/UI/Dialogue/InfoBoxBot"},
                   {"Credits", nullptr},
                   {"Player", "Root/Images/UI/Dialogue/DialogueWhite"},
                   {"THOUGHT", "Root/Images/UI/Dialogue/DialogueBlack"}};
    for (const auto& rKind : cxKinds) {
        mDialogue->SetSpeaker(rKind.mSpeaker);
        EXPECT_EQ(mDialogue->GetBoxImage(), rKind.mBox ? Image(rKind.mBox) : nullptr) << rKind.mSpeaker;
    }
}

TEST_F(VeilwoodDialogueTest, EventsStopWhileTypingOrWaitingAndABreakWaitsForAKey)
{
    mDialogue->SetAppendSpeed(1.0f);
    EXPECT_FALSE(mDialogue->IsStoppingEvents());
    mDialogue->AppendDialogue("ab[BR]cd");
    EXPECT_TRUE(mDialogue->IsStoppingEvents());
    // Five ticks would be enough for all four letters, so stopping at "ab" shows that the break is
    // waiting.
    Steps(5);
    EXPECT_EQ(Revealed(0), "ab");
    EXPECT_TRUE(mDialogue->IsBreakWaiting());
    Tap(ktest::cxKeyOther);
    EXPECT_FALSE(mDialogue->IsBreakWaiting());
    ASSERT_GT(TicksToComplete(), 0);
    EXPECT_EQ(Revealed(0), "abcd");
    // After the last character the box changes from typing to waiting for a key, and it stops
    // events in both states.
    Steps(3);
    EXPECT_TRUE(mDialogue->IsWaiting());
    EXPECT_TRUE(mDialogue->IsStoppingEvents());

    // The developer key that rebuilds kerning does not count as moving on.
    mControls->RegisterControl("RecompileKerning", ControlManager::CreateControlWatchingKeyboard(SDL_SCANCODE_F8, -1));
    Tap(SDL_SCANCODE_F8);
    EXPECT_TRUE(mDialogue->IsWaiting());

    // The investigation screen holds the box without stopping events.
    mDialogue->ActivateInvestigationMode();
    EXPECT_FALSE(mDialogue->IsStoppingEvents());
    mDialogue->DeactivateInvestigationMode();

    // The wait survived the investigation, and it takes an ordinary key to end it and let events
    // run.
    Tap(ktest::cxKeyOther);
    EXPECT_FALSE(mDialogue->IsWaiting());
    EXPECT_FALSE(mDialogue->IsStoppingEvents());
}

TEST_F(VeilwoodDialogueTest, FactoryZeroReturnsToANewGameButKeepsRemaps)
{
    // The remap and the reveal speed must outlast FactoryZero; the name, speed multiplier, voice,
    // slots, speaker and typing state must not. Each is set away from its starting value first, or
    // a reset that did nothing would pass.
    mDialogue->RegisterTagRemap("[CRASH]", "[SFX|World|Crash]");
    mDialogue->SetPlayerName("Someone");
    mDialogue->SetAppendSpeed(0.25f);
    AddCharacters({"Mei"});
    mDialogue->AppendDialogue("Mei: [SPEEDTEXT][ZOOM|150]text");
    mDialogue->ShowCharacter("Mei", "Happy");
    // At a quarter of a character a tick, four ticks leave the line unfinished, so the later
    // IsTyping check proves that the reset ended it.
    Steps(4);
    mDialogue->FactoryZero();
    EXPECT_STREQ(mDialogue->GetPlayerName(), "Vor");
    // The reveal speed is the player's setting and stays.
    EXPECT_FLOAT_EQ(mDialogue->GetAppendSpeed(), 0.25f);
    EXPECT_FLOAT_EQ(mDialogue->GetSpeedMultiplier(), 1.0f);
    EXPECT_STREQ(mDialogue->GetVoiceCue(), "Voice|Thought");
    EXPECT_FALSE(mDialogue->IsTyping());
    EXPECT_STREQ(mDialogue->GetSlotName(2), nullptr);
    // The speaker goes with the game: the next game's first thought sets its kind again.
    EXPECT_STREQ(mDialogue->GetSpeaker(), "Nobody");
    // The engine was emptied but not replaced, so the remap registered at the top still turns
    // [CRASH] into the sound.
    mDialogue->AppendDialogue("[CRASH]x");
    TicksToComplete();
    EXPECT_EQ(Played("World|Crash"), 1);
}

// Runs the same set-up with no images or fonts in the library.
class VeilwoodDialogueNoAssets : public VeilwoodDialogueTest
{
protected:
    void SetUp() override
    {
        mRegisterAssets = false;
        VeilwoodDialogueTest::SetUp();
    }
};

TEST_F(VeilwoodDialogueNoAssets, MissingAssetsNeverStopEvents)
{
    EXPECT_FALSE(mDialogue->AreAssetsReady());
    mDialogue->AppendDialogue("Mei: still typing");
    EXPECT_TRUE(mDialogue->IsTyping());
    // A box that cannot be drawn could not be dismissed by the player either, so it must not hold
    // up a cutscene even while it is typing.
    EXPECT_FALSE(mDialogue->IsStoppingEvents());
    // One tick without images or fonts has to pass without a crash.
    Step();
}

TEST_F(VeilwoodDialogueTest, ABlockingCutsceneEventWaitsForTheBoxToBeDismissed)
{
    // Saves the global and restores it at the end of the test. The local manager is declared after
    // it and is therefore destroyed first.
    ktest::ValueGuard<CutsceneManager*> tGuard(Global::Shared()->gCutsceneManager);
    CutsceneManager tCutscenes;
    Global::Shared()->gCutsceneManager = &tCutscenes;
    RootEvent::HookToLuaState(mLua->GetLuaState());
    CutsceneManager::HookToLuaState(mLua->GetLuaState());
    // The script leaves a blocking event at the front of the queue, and the timer registered below
    // can only run once that one has finished.
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Blocker') DL_PopActiveObject()"));
    TimerEvent* tAfter = new TimerEvent();
    tAfter->SetName("After");
    tAfter->SetTicks(1);
    tCutscenes.RegisterEvent(tAfter);

    mDialogue->SetAppendSpeed(1.0f);
    mDialogue->AppendDialogue("Mei: Hi");
    // The cutscene updates before the engine in each round. Eight ticks are more than "Hi" needs
    // at full speed, so at the end the box is waiting for a key and both events are still queued.
    for (int i = 0; i < 8; i++) {
        tCutscenes.Update();
        Step();
    }
    EXPECT_EQ(tCutscenes.GetMainQueue()->GetListSize(), 2);
    // A single tick with the key down dismisses the box. The two cutscene updates then follow
    // without an engine tick between them, and by then the blocker must have left the queue.
    Press(ktest::cxKeyOther);
    Step();
    Release(ktest::cxKeyOther);
    tCutscenes.Update();
    tCutscenes.Update();
    EXPECT_LT(tCutscenes.GetMainQueue()->GetListSize(), 2);
    // The local manager is about to go out of scope, so the global must stop pointing at it first.
    Global::Shared()->gCutsceneManager = nullptr;
}

} // namespace
