// The on-screen text entry driven by pushed key and mouse events inside the
// engine's tick: the key table, clicked and typed characters with shift and caps
// lock, confirmation, the backspace repeat and the 255-character limit.
#include "menus/StringEntry.h"

#include "menus/MenuTestFixture.h"
#include "world/maps/RootLevel.h"

#include <cstring>

namespace {

// A level that hands the tick to the entry, as the entry's owners do.
class EntryLevel : public RootLevel
{
public:
    // The entry is only borrowed. The fixture owns it and has to keep it alive for as long as this
    // level can be ticked.
    explicit EntryLevel(StringEntry* pEntry) : rEntry(pEntry) {}
    void Update() override { rEntry->Update(); }
    StringEntry* rEntry;
};

// These are codes of physical keys, not characters. The entry works out the character itself, so
// cxComma gives "<" while shift is held.
constexpr int cxEnter = 40;
constexpr int cxBackspace = 42;
constexpr int cxLShift = 225;
constexpr int cxA = 4;
constexpr int cxOne = 30;
constexpr int cxComma = 54;

class StringEntryTest : public ktest::MenuTest
{
protected:
    void SetUp() override
    {
        ktest::MenuTest::SetUp();
        mEntry = std::make_unique<StringEntry>();
        mMaps->ReceiveLevel(new EntryLevel(mEntry.get()));
    }
    void TearDown() override
    {
        // The level goes first because it holds a plain pointer to the entry. With the entry freed
        // first, a tick would call Update on a dead object.
        mMaps->ReceiveLevel(nullptr);
        mEntry.reset();
        ktest::MenuTest::TearDown();
    }
    // Searches the labels in slot order and returns -1 when none matches. Callers pass the result
    // straight on as an index, so a label has to be spelled exactly as on its key, such as "Shift"
    // or "\\".
    int Slot(const char* pLabel) const
    {
        for (int i = 0; i < StringEntry::cxKeys; i++) {
            if (!strcmp(mEntry->GetKeyLabel(i), pLabel)) return i;
        }
        return -1;
    }
    void ClickKey(const char* pLabel)
    {
        const TwoDimensionReal& rKey = mEntry->GetKeyRect(Slot(pLabel));
        // Five units in from the top left corner lies inside any key, as the smallest are 43 by
        // 43.
        MouseTo(rKey.mLft + 5.0f, rKey.mTop + 5.0f);
        Click();
        Tick();
        Tick();
    }
    void TypeKey(int pScancode)
    {
        Key(pScancode);
        Tick();
        Tick();
    }
    bool Flashing(const char* pLabel) const
    {
        // The highlight time is a tick number, not a duration: the key counts as flashing until
        // the entry's own counter has passed it.
        return mEntry->GetHighlightTime(Slot(pLabel)) >= mEntry->GetTickCounter();
    }
    std::unique_ptr<StringEntry> mEntry;
};

TEST_F(StringEntryTest, FiftyThreeKeysInTheirOrderAndPlaces)
{
    const struct
    {
        const char* mLabel;
        float mX;
        float mY;
        float mW;
    } cxKeys[] = {
        { "a", 434, 383, 43 }, { "b", 650, 431, 43 }, { "c", 554, 431, 43 }, { "d", 530, 383, 43 },
        { "e", 506, 335, 43 }, { "f", 578, 383, 43 }, { "g", 626, 383, 43 }, { "h", 674, 383, 43 },
        { "i", 746, 335, 43 }, { "j", 722, 383, 43 }, { "k", 770, 383, 43 }, { "l", 818, 383, 43 },
        { "m", 746, 431, 43 }, { "n", 698, 431, 43 }, { "o", 794, 335, 43 }, { "p", 842, 335, 43 },
        { "q", 410, 335, 43 }, { "r", 554, 335, 43 }, { "s", 482, 383, 43 }, { "t", 602, 335, 43 },
        { "u", 698, 335, 43 }, { "v", 602, 431, 43 }, { "w", 458, 335, 43 }, { "x", 506, 431, 43 },
        { "y", 650, 335, 43 }, { "z", 458, 431, 43 }, { "1", 386, 287, 43 }, { "2", 434, 287, 43 },
        { "3", 482, 287, 43 }, { "4", 530, 287, 43 }, { "5", 578, 287, 43 }, { "6", 626, 287, 43 },
        { "7", 674, 287, 43 }, { "8", 722, 287, 43 }, { "9", 770, 287, 43 }, { "0", 818, 287, 43 },
        { "Shift", 316, 431, 132 }, { "Space", 508, 479, 253 }, { "Done", 937, 556, 132 },
        { "Undo", 871, 287, 132 }, { "Caps", 292, 383, 132 }, { ",", 794, 431, 43 }, { ".", 842, 431, 43 },
        { "/", 890, 431, 43 }, { "-", 794, 239, 43 }, { "=", 842, 239, 43 }, { "\\", 890, 239, 43 },
        { "`", 338, 287, 43 }, { ";", 866, 383, 43 }, { "'", 914, 383, 43 }, { "[", 890, 335, 43 },
        { "]", 938, 335, 43 }, { "Cancel", 937, 604, 132 },
    };
    // The loop below indexes this table by slot, so a different number of keys has to stop the
    // test here, before it reads past the end.
    ASSERT_EQ(sizeof(cxKeys) / sizeof(cxKeys[0]), static_cast<size_t>(StringEntry::cxKeys));
    for (int i = 0; i < StringEntry::cxKeys; i++) {
        SCOPED_TRACE(cxKeys[i].mLabel);
        EXPECT_STREQ(mEntry->GetKeyLabel(i), cxKeys[i].mLabel);
        const TwoDimensionReal& rKey = mEntry->GetKeyRect(i);
        EXPECT_FLOAT_EQ(rKey.mLft, cxKeys[i].mX);
        EXPECT_FLOAT_EQ(rKey.mTop, cxKeys[i].mY);
        EXPECT_FLOAT_EQ(rKey.mRgt - rKey.mLft, cxKeys[i].mW);
        EXPECT_FLOAT_EQ(rKey.mBot - rKey.mTop, 43.0f);
        // Comparing only with the earlier slots covers each pair of keys once.
        for (int j = 0; j < i; j++) {
            const TwoDimensionReal& rOther = mEntry->GetKeyRect(j);
            // Two keys are apart when one ends before the other begins on either axis. The
            // comparison is strict, so touching edges count as an overlap. "a" ends at 434 + 43 =
            // 477 and "s" begins at 482, which leaves 5 units between them.
            const bool tApart = rKey.mRgt < rOther.mLft || rOther.mRgt < rKey.mLft || rKey.mBot < rOther.mTop ||
                                rOther.mBot < rKey.mTop;
            EXPECT_TRUE(tApart) << "overlaps " << mEntry->GetKeyLabel(j);
        }
    }
}

TEST_F(StringEntryTest, ClickedKeysFollowShiftAndCapsLock)
{
    const struct
    {
        // A clicked Shift lasts for one character and is then off again, whereas a clicked comma
        // stays a comma even after it. Caps and Shift together cancel out for a letter. Undo
        // removes the last character, so "b c" becomes "b ".
        std::vector<const char*> mClicks;
        const char* mText;
        bool mShiftAfter;
    } cxCases[] = {
        { { "Shift", "a" }, "A", false },
        { { "Shift", "1" }, "!", false },
        { { "Shift", "," }, ",", false },
        { { "Caps", "a" }, "A", false },
        { { "Caps", "Shift", "a" }, "a", false },
        { { "b", "Space", "c", "Undo" }, "b ", false },
        { { "Shift" }, "", true },
    };
    for (const auto& rCase : cxCases) {
        // Every case starts from a fresh entry, with no shift, caps or text left over. No tick may
        // run before the next line, since the old level still points at the entry destroyed here.
        mEntry = std::make_unique<StringEntry>();
        mMaps->ReceiveLevel(new EntryLevel(mEntry.get()));
        for (const char* rLabel : rCase.mClicks) ClickKey(rLabel);
        EXPECT_STREQ(mEntry->GetString(), rCase.mText) << rCase.mClicks.size();
        EXPECT_EQ(mEntry->IsShifted(), rCase.mShiftAfter) << rCase.mText;
    }
    ClickKey("Done");
    EXPECT_TRUE(mEntry->IsComplete());
    // The flag stays set until its owner clears it. Without this the last check could not tell
    // whether Cancel also completes the entry.
    mEntry->SetCompleteFlag(false);
    ClickKey("Cancel");
    EXPECT_TRUE(mEntry->IsCancelled());
    EXPECT_FALSE(mEntry->IsComplete());
}

TEST_F(StringEntryTest, PhysicalKeysTypeAndFlashTheirKeys)
{
    // A held shift makes a capital and flashes the letter's key.
    Dispatch(KeyEvent(true, cxLShift));
    Tick();
    EXPECT_TRUE(mEntry->IsShifted());
    Dispatch(KeyEvent(true, cxA));
    Tick();
    EXPECT_STREQ(mEntry->GetString(), "A");
    EXPECT_TRUE(Flashing("a"));
    Dispatch(KeyEvent(false, cxA));
    Tick();
    // Shifted punctuation leaves the shift on.
    Dispatch(KeyEvent(true, cxComma));
    Tick();
    Dispatch(KeyEvent(false, cxComma));
    EXPECT_STREQ(mEntry->GetString(), "A<");
    EXPECT_TRUE(Flashing(","));
    EXPECT_TRUE(mEntry->IsShifted());
    Dispatch(KeyEvent(false, cxLShift));
    Tick();
    EXPECT_FALSE(mEntry->IsShifted());

    // A digit is typed but flashes no key.
    TypeKey(cxOne);
    EXPECT_STREQ(mEntry->GetString(), "A<1");
    EXPECT_FALSE(Flashing("1"));

    // Enter confirms and adds nothing typed in the same tick.
    Dispatch(KeyEvent(true, cxA));
    Key(cxEnter);
    Tick();
    EXPECT_TRUE(mEntry->IsComplete());
    EXPECT_STREQ(mEntry->GetString(), "A<1");
}

TEST_F(StringEntryTest, WithTheMouseOffOnlyTheKeyboardConfirms)
{
    // With this set, clicks on "Done" and on a letter are both ignored, while Enter from the
    // keyboard still confirms.
    mEntry->mMouseOff = true;
    ClickKey("Done");
    ClickKey("a");
    EXPECT_FALSE(mEntry->IsComplete());
    EXPECT_STREQ(mEntry->GetString(), "");
    TypeKey(cxEnter);
    EXPECT_TRUE(mEntry->IsComplete());
}

TEST_F(StringEntryTest, HeldBackspaceRepeatsFasterDownToEveryFiveTicks)
{
    mEntry->SetString("abcdefghij");
    Dispatch(KeyEvent(true, cxBackspace));
    std::vector<int> tRemovals;
    // The first removal comes at once. The wait then starts at 15 ticks and shrinks by 2 with each
    // removal until it reaches 5: the gaps are 15, 13, 11, 9, 7, 5, 5. Eight of the ten letters go
    // within the 70 ticks, so the text does not run out.
    for (int tTick = 0; tTick < 70; tTick++) {
        const size_t tBefore = strlen(mEntry->GetString());
        Tick();
        if (strlen(mEntry->GetString()) < tBefore) tRemovals.push_back(tTick);
    }
    EXPECT_EQ(tRemovals, (std::vector<int>{ 0, 15, 28, 39, 48, 55, 60, 65 }));
    Dispatch(KeyEvent(false, cxBackspace));
    Tick();

    // Held on empty text nothing is written outside it, and the delay starts over.
    mEntry->SetString("");
    Dispatch(KeyEvent(true, cxBackspace));
    for (int i = 0; i < 40; i++) Tick();
    EXPECT_STREQ(mEntry->GetString(), "");
    Dispatch(KeyEvent(false, cxBackspace));
    Tick();
    mEntry->SetString("xyz");
    Dispatch(KeyEvent(true, cxBackspace));
    Tick();
    // One letter went on the tick before. These 14 ticks must remove nothing and the 15th takes
    // the next, which shows that the wait is back at its full length and not at the shortened 5.
    for (int i = 0; i < 14; i++) Tick();
    EXPECT_STREQ(mEntry->GetString(), "xy");
    Tick();
    EXPECT_STREQ(mEntry->GetString(), "x");
}

TEST_F(StringEntryTest, TextStopsAt255Characters)
{
    const std::string tLong(300, 'q');
    // Text that is too long is cut, not refused: 300 characters leave the first 255.
    mEntry->SetString(tLong.c_str());
    EXPECT_EQ(strlen(mEntry->GetString()), 255u);
    TypeKey(cxA);
    ClickKey("Space");
    EXPECT_EQ(std::string(mEntry->GetString()), std::string(255, 'q'));
    // Removing one character makes room for exactly one more, so the text goes from 255 to 254 and
    // back to 255, now ending in "a".
    TypeKey(cxBackspace);
    TypeKey(cxA);
    EXPECT_EQ(std::string(mEntry->GetString()), std::string(254, 'q') + "a");
    // A null text empties the entry.
    mEntry->SetString(nullptr);
    EXPECT_STREQ(mEntry->GetString(), "");

    char tBuffer[StringEntry::cxTextLen] = {};
    memset(tBuffer, 'z', 254);
    // The flag picks the second text, "+-". Only one place is left after 254 characters, so the
    // "+" goes in and the "-" is dropped.
    ConditionalAppend(tBuffer, true, "-", "+-");
    EXPECT_EQ(std::string(tBuffer), std::string(254, 'z') + "+");
}

TEST_F(StringEntryTest, PromptAndFlagsSurviveReopening)
{
    mEntry->SetPromptString("Name?");
    EXPECT_STREQ(mEntry->GetPrompt(), "Name?");
    TypeKey(cxEnter);
    EXPECT_TRUE(mEntry->IsComplete());
    mEntry->SetCompleteFlag(false);
    EXPECT_FALSE(mEntry->IsComplete());
    EXPECT_STREQ(mEntry->GetPrompt(), "Name?");
    mEntry->SetPromptString(nullptr);
    // A null prompt stays null instead of becoming empty text, unlike the null given to SetString,
    // so whoever reads it has to check.
    EXPECT_EQ(mEntry->GetPrompt(), nullptr);
    // Without its fonts and images the entry takes input but is not ready to draw.
    EXPECT_FALSE(mEntry->IsReady());
}

} // namespace
