// Markup: every tag's effect, which tags cost reveal time, the remap table and its
// fallback, character styles, and the two argument readers.
#include "VeilwoodDialogueFixture.h"

#include "support/StderrCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

using ktest::VeilwoodDialogueTest;

// Runs every case against one engine in table order, so a case may rest on what earlier ones left
// behind: the emotion tags need Mei brought on stage first, and the three bad zoom values must
// leave the 1.5 that [ZOOM|150] set. Moving or removing a case can break those after it.
TEST_F(VeilwoodDialogueTest, EveryTagHasItsEffect)
{
    AddImage("Root/Images/Test/Pictures/Picture", 200, 100);
    // Starts with another value, so that both music tags have to change it: to the given name, and
    // to "No Music" for null.
    AddVariable("Root/Variables/System/Player/LastMusic", "Old");
    AddCharacters({"Mei", "Jun"});
    using Check = std::function<void(VeilwoodDialogue*)>;
    // Some values only make sense in sequence. Two pauses in a row both give -7.5, so a pause sets
    // the accumulator and does not add to it. The style bits go 1, 3, 2, 0: glitch text is bit 1
    // and italics bit 2, each set and cleared without touching the other. [SOUND] comes before
    // [SFX] because it must leave the shake at 0, while [SFX] with the same sound sets 15.
    const struct
    {
        // Tags and sound names match in any case, as [p] and world|crash show, but a tag must
        // match to its last letter: [ACTIVATENAMEENTRX] is not taken for the name entry.
        const char* mTag;
        Check mCheck;
    } cxCases[] = {
        {"[SOFTBLOCK]", [](VeilwoodDialogue* d) { EXPECT_FLOAT_EQ(d->GetAccumulator(), -7.5f); }},
        {"[p]", [](VeilwoodDialogue* d) { EXPECT_FLOAT_EQ(d->GetAccumulator(), -7.5f); }},
        {"[BR]", [](VeilwoodDialogue* d) { EXPECT_TRUE(d->IsBreakWaiting()); }},
        {"[ACTIVATENAMEENTRX]", [](VeilwoodDialogue* d) { EXPECT_FALSE(d->IsNameEntryActive()); }},
        {"[ACTIVATENAMEENTRY]", [](VeilwoodDialogue* d) { EXPECT_TRUE(d->IsNameEntryActive()); }},
        {"[GLITCH]",
         [](VeilwoodDialogue* d) {
             // The timer stands at 0 while a glitch runs from its start, so IsGlitching is what
             // tells that one is running.
             EXPECT_EQ(d->GetGlitchTimer(), 0);
             EXPECT_TRUE(d->IsGlitching());
             EXPECT_NE(d->GetGlitchBits(), 0);
         }},
        {"[SHOWCHAR|Mei|Happy]",
         [](VeilwoodDialogue* d) {
             EXPECT_STREQ(d->GetSlotName(2), "Mei");
             EXPECT_STREQ(d->GetSlotEmotion(2), "Happy");
         }},
        {"[FOCUS|Jun]", [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetFocusName(), "Jun"); }},
        {"[FOCUSMOD|Jun|true]", [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetFocusName(), "Jun"); }},
        {"[SOUND|World|Crash]", [this](VeilwoodDialogue*) { EXPECT_EQ(mLevel->GetShakeTicks(), 0); }},
        {"[SFX|world|crash]", [this](VeilwoodDialogue*) { EXPECT_EQ(mLevel->GetShakeTicks(), 15); }},
        {"[EMOTION|Mei|Sad]", [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetSlotEmotion(2), "Sad"); }},
        {"[E|Angry]", [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetSlotEmotion(2), "Angry"); }},
        {"[HIDEALL]", [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetSlotName(2), nullptr); }},
        {"[SHOWCHAR|Mei|Happy]", [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetSlotName(2), "Mei"); }},
        {"[HIDECHAR|Mei]", [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetSlotName(2), nullptr); }},
        {"[BG|Root/Images/Backgrounds/Harbour]",
         [this](VeilwoodDialogue*) { EXPECT_STREQ(mLevel->GetLastBackgroundPath(), "Root/Images/Backgrounds/Harbour"); }},
        {"[IMAGE|Root/Images/Test/Pictures/Picture]",
         [this](VeilwoodDialogue* d) {
             EXPECT_TRUE(d->IsPictureShown());
             EXPECT_EQ(d->GetPicture(), Image("Root/Images/Test/Pictures/Picture"));
             EXPECT_EQ(d->GetPictureTimer(), 0);
         }},
        {"[HIDEIMAGE]", [](VeilwoodDialogue* d) { EXPECT_FALSE(d->IsPictureShown()); }},
        {"[IMAGE|Root/Images/Test/Pictures/Missing]", [](VeilwoodDialogue* d) { EXPECT_FALSE(d->IsPictureShown()); }},
        {"[ZOOM|150]", [](VeilwoodDialogue* d) { EXPECT_FLOAT_EQ(d->GetZoom(), 1.5f); }},
        {"[ZOOM|nan]", [](VeilwoodDialogue* d) { EXPECT_FLOAT_EQ(d->GetZoom(), 1.5f); }},
        {"[ZOOM|1e999]", [](VeilwoodDialogue* d) { EXPECT_FLOAT_EQ(d->GetZoom(), 1.5f); }},
        {"[ZOOM|-inf]", [](VeilwoodDialogue* d) { EXPECT_FLOAT_EQ(d->GetZoom(), 1.5f); }},
        {"[GLITCHTEXT]", [](VeilwoodDialogue* d) { EXPECT_EQ(d->GetStyleBits(), 1); }},
        {"[ITALICS]", [](VeilwoodDialogue* d) { EXPECT_EQ(d->GetStyleBits(), 3); }},
        {"[ENDGLITCHTEXT]", [](VeilwoodDialogue* d) { EXPECT_EQ(d->GetStyleBits(), 2); }},
        {"[ENDITALICS]", [](VeilwoodDialogue* d) { EXPECT_EQ(d->GetStyleBits(), 0); }},
        {"[SPEEDTEXT]", [](VeilwoodDialogue* d) { EXPECT_FLOAT_EQ(d->GetSpeedMultiplier(), 2.5f); }},
        {"[ENDSPEEDTEXT]", [](VeilwoodDialogue* d) { EXPECT_FLOAT_EQ(d->GetSpeedMultiplier(), 1.0f); }},
        {"[TOMAINMENU]", [this](VeilwoodDialogue*) { EXPECT_TRUE(mLevel->IsFlaggedToMainMenu()); }},
        {"[MUSIC|Theme]",
         [this](VeilwoodDialogue*) {
             EXPECT_STREQ(mLibrary.GetSysVar("Root/Variables/System/Player/LastMusic")->mAlpha, "Theme");
         }},
        {"[MUSIC|null]",
         [this](VeilwoodDialogue*) {
             EXPECT_STREQ(mLibrary.GetSysVar("Root/Variables/System/Player/LastMusic")->mAlpha, "No Music");
         }},
        {"[VOICE|Voice|Custom|Cue]", [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetVoiceCue(), "Voice|Custom|Cue"); }},
        {"[VOICE|Voice|0123456789012345678901234567890123456789]",
         [](VeilwoodDialogue* d) { EXPECT_STREQ(d->GetVoiceCue(), "Voice|0123456789012345678901234"); }},
    };
    // Makes Mei the speaker. [E|Angry] names nobody, and it is Mei who must change, although the
    // focus tags have put the focus on Jun by then.
    mDialogue->AppendDialogue("Mei: ");
    for (const auto& rCase : cxCases) {
        ktest::StderrCapture tCapture;
        mDialogue->HandleTag(rCase.mTag, true);
        // Checked before any tick, so the effect must come from the tag itself. The last case cuts
        // an overlong voice cue to 31 characters, "Voice|" and 25 digits, while the one before it
        // keeps its inner separators.
        rCase.mCheck(mDialogue);
        const bool tWarned = tCapture.Stop().find("Warning: Unhandled tag") != std::string::npos;
        // Just the misspelt tag may warn. Missing pictures and bad zoom values are handled tags
        // and stay silent.
        EXPECT_EQ(tWarned, std::string(rCase.mTag) == "[ACTIVATENAMEENTRX]") << rCase.mTag;
        // Later cases build on earlier ones, so going on after a failure would only report its
        // consequences.
        if (HasFailure()) {
            ADD_FAILURE() << "stopped at " << rCase.mTag;
            break;
        }
    }
    // The sounds are counted after an update has run.
    Step();
    EXPECT_GE(Played("World|Crash"), 1);
    // One of five glitch sounds is picked, so the test adds up the plays of all five and expects a
    // single one.
    EXPECT_EQ(Played("Glitch|Glitch00") + Played("Glitch|Glitch01") + Played("Glitch|Glitch02") +
                  Played("Glitch|Glitch03") + Played("Glitch|Glitch04"),
              1);
}

TEST_F(VeilwoodDialogueTest, PausesAreSkippedWithTheSpeedupFlag)
{
    VeilwoodMenu::xSpeedupFlag = true;
    mDialogue->HandleTag("[P]", true);
    // Without the flag the same tag would leave -7.5 here.
    EXPECT_FLOAT_EQ(mDialogue->GetAccumulator(), 0.0f);
}

TEST_F(VeilwoodDialogueTest, OnlyTheFreeTagsCostNoRevealTime)
{
    // Two ticks at speed 1 show "ab" around a free tag; any other tag holds "b" back.
    const struct
    {
        const char* mTag;
        // True when the tag is passed within the tick that reveals the next character. At speed 1,
        // tick one shows "a"; in tick two a free tag is run and "b" follows, while any other tag
        // uses up that tick itself.
        bool mFree;
    } cxTags[] = {
        {"[SOFTBLOCK]", false},         {"[P]", false},          {"[BR]", false},
        {"[ACTIVATENAMEENTRY]", false}, {"[GLITCH]", false},     {"[SHOWCHAR|Mei|Happy]", true},
        {"[FOCUS|Mei]", true},          {"[FOCUSMOD|Mei|false]", true}, {"[SOUND|World|Crash]", true},
        {"[SFX|World|Crash]", true},    {"[HIDECHAR|Mei]", true}, {"[EMOTION|Mei|Sad]", true},
        {"[E|Sad]", true},              {"[HIDEALL]", true},      {"[BG|Null]", true},
        {"[IMAGE|Root/Images/UI/Common/Close]", true}, {"[HIDEIMAGE]", true}, {"[ZOOM|100]", true},
        {"[GLITCHTEXT]", true},         {"[ENDGLITCHTEXT]", true}, {"[SPEEDTEXT]", true},
        {"[ENDSPEEDTEXT]", true},       {"[ITALICS]", true},      {"[ENDITALICS]", true},
        {"[TOMAINMENU]", false},        {"[MUSIC|Null]", true},   {"[VOICE|Voice|Mei]", true},
    };
    mDialogue->SetAppendSpeed(1.0f);
    for (const auto& rTag : cxTags) {
        // Resets the engine, so that a name entry, a break or a pause left by the previous tag
        // cannot hold back this text. The speed is set after the reset, so that it holds for the
        // new text.
        mDialogue->FactoryZero();
        mDialogue->SetAppendSpeed(1.0f);
        mDialogue->AppendDialogue((std::string("a") + rTag.mTag + "b").c_str());
        Steps(2);
        EXPECT_EQ(Revealed(0), rTag.mFree ? "ab" : "a") << rTag.mTag;
    }
}

TEST_F(VeilwoodDialogueTest, RemapsRunTheirReplacementOnceAndExactly)
{
    // The same name is registered twice. The shake of 15 expected below comes from [SFX], as
    // [SOUND] would give 0, so the first registration stands.
    mDialogue->RegisterTagRemap("[CRASH]", "[SFX|World|Crash]");
    mDialogue->RegisterTagRemap("[CRASH]", "[SOUND|World|Crash]");
    mDialogue->RegisterTagRemap("[NOPE]", "[ALSO NOPE]");
    // A null on either side is refused: [NULL] still warns as an unknown tag below.
    mDialogue->RegisterTagRemap(nullptr, "[P]");
    mDialogue->RegisterTagRemap("[NULL]", nullptr);
    const struct
    {
        const char* mTag;
        int mShake;
        const char* mWarning;
    } cxCases[] = {
        {"[CRASH]", 15, ""},
        {"[crash]", 0, "Warning: Unhandled tag [crash]\n"},
        {"[NOPE]", 0, ""},
        {"[NULL]", 0, "Warning: Unhandled tag [NULL]\n"},
    };
    for (const auto& rCase : cxCases) {
        // Shake ticks stay on the level, so each case gets a new one. LiberateLevel hands the old
        // level back for the test to delete, and mLevel must follow, since the checks read through
        // it.
        delete mMaps->LiberateLevel();
        mLevel = new VeilwoodLevel();
        mMaps->ReceiveLevel(mLevel);
        ktest::StderrCapture tCapture;
        mDialogue->HandleTag(rCase.mTag, true);
        // Compares the whole output, so an extra line fails as well as a missing one.
        EXPECT_EQ(tCapture.Stop(), rCase.mWarning) << rCase.mTag;
        EXPECT_EQ(mLevel->GetShakeTicks(), rCase.mShake) << rCase.mTag;
    }
    // Inside a replacement an unknown tag is dropped without a word.
    ktest::StderrCapture tCapture;
    mDialogue->HandleTag("[ALSO NOPE]", false);
    EXPECT_EQ(tCapture.Stop(), "");

    // A free remap stays free where it is written.
    mDialogue->SetAppendSpeed(1.0f);
    mDialogue->AppendDialogue("a[CRASH]b");
    Steps(2);
    EXPECT_EQ(Revealed(0), "ab");
}

TEST_F(VeilwoodDialogueTest, StyleTagsMarkTheCharactersTheyCover)
{
    // Glitch styles are drawn at random per character. A fixed seed makes the draw repeatable,
    // which the check for at least three different styles relies on.
    srand(56);
    mDialogue->SetAppendSpeed(100.0f);
    mDialogue->AppendDialogue("[GLITCHTEXT]abcdefghijklmnopqrst[ENDGLITCHTEXT]u[ITALICS]v[ENDITALICS]w");
    ASSERT_GT(TicksToComplete(), 0);
    std::set<int> tStyles;
    // Tags take up no place in the line: the twenty letters a to t are characters 0 to 19, then
    // come u, v and w at 20, 21 and 22.
    for (int c = 0; c < 20; c++) tStyles.insert(mDialogue->GetCharacterStyle(0, c));
    // Zero or a single bit: a glitched character carries at most one style, never a mixture.
    for (const int tStyle : tStyles) EXPECT_TRUE(tStyle == 0 || tStyle == 1 || tStyle == 2 || tStyle == 4 || tStyle == 8);
    EXPECT_GE(tStyles.size(), 3u);
    EXPECT_EQ(mDialogue->GetCharacterStyle(0, 20), 0);
    EXPECT_EQ(mDialogue->GetCharacterStyle(0, 21), VeilwoodDialogue::cxCharItalics);
    EXPECT_EQ(mDialogue->GetCharacterStyle(0, 22), 0);
    // The style bits end with the box.
    mDialogue->AppendDialogue("[ITALICS]x");
    EXPECT_EQ(mDialogue->GetStyleBits(), 0);
}

// Both readers are static, so this runs without the fixture or an engine. They return how far into
// the source the stopping character was found, or 0 when there is none, so "Mei" is copied whole
// and still gives 0, the same as an empty argument before a separator. The bypass reader runs over
// "|" and stops only at "]".
TEST(VeilwoodDialogueExtract, ArgumentReadersStopAtTheirSeparators)
{
    const std::string tLong = std::string(100, 'z') + "]";
    const struct
    {
        const char* mSource;
        bool mBypass;
        // Null stands for the overlong case, where 79 characters and the terminator fill the
        // buffer.
        const char* mCopied;
        int mOffset;
    } cxCases[] = {
        {"Mei|Happy]", false, "Mei", 3},
        {"Mei]", false, "Mei", 3},
        {"Mei", false, "Mei", 0},
        {"|x]", false, "", 0},
        {"", false, "", 0},
        {"World|Crash]", false, "World", 5},
        {"World|Crash]", true, "World|Crash", 11},
        {"World|Crash", true, "World|Crash", 0},
        {tLong.c_str(), false, nullptr, 100},
    };
    for (const auto& rCase : cxCases) {
        char tBuffer[VeilwoodDialogue::cxTagArgLen];
        // Filled with a letter and not with zeros, so a reader that forgets the terminator, on
        // empty input too, gives a wrong string.
        memset(tBuffer, 'x', sizeof(tBuffer));
        const int tOffset = rCase.mBypass
                                ? VeilwoodDialogue::ExtractStringBypass(rCase.mSource, tBuffer, sizeof(tBuffer))
                                : VeilwoodDialogue::ExtractString(rCase.mSource, tBuffer, sizeof(tBuffer));
        EXPECT_EQ(tOffset, rCase.mOffset) << rCase.mSource;
        EXPECT_EQ(std::string(tBuffer), rCase.mCopied ? rCase.mCopied : std::string(79, 'z')) << rCase.mSource;
    }
    char tSmall[4];
    // The offset counts in the source and not in the copy: it is 6, where the separator stands,
    // though only three characters and the terminator fit. A caller can thus find the next
    // argument after a cut one.
    EXPECT_EQ(VeilwoodDialogue::ExtractString("abcdef|g", tSmall, sizeof(tSmall)), 6);
    EXPECT_STREQ(tSmall, "abc");
}

TEST_F(VeilwoodDialogueTest, ASecondArgumentPastTheEndOfTheTextIsEmpty)
{
    // The reveal cuts an unclosed tag at the end of the text; an empty emotion is
    // not mapped, so the character keeps the one it had.
    AddCharacters({"Mei"});
    // No separator follows the name, so the reader returns 0 and there is no second argument to
    // find. Mei is shown all the same.
    mDialogue->HandleTag("[SHOWCHAR|Mei", true);
    EXPECT_STREQ(mDialogue->GetSlotName(2), "Mei");
    EXPECT_STREQ(mDialogue->GetSlotEmotion(2), "Neutral");
    // Here even the first argument is missing. Neither tag may disturb the character on stage.
    mDialogue->HandleTag("[EMOTION|", true);
    mDialogue->HandleTag("[FOCUSMOD|", true);
    EXPECT_STREQ(mDialogue->GetSlotEmotion(2), "Neutral");
}

} // namespace
