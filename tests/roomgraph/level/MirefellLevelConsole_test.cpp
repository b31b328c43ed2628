// The room-graph console: wrapping at 950 pixels and 255 characters, colours,
// heights, the new-turn mark and the padding lines of ML_WriteToConsole.
#include "roomgraph/level/ConsoleString.h"

#include "core/base/BirchLinkedList.h"
#include "present/fonts/BirchFont.h"
#include "roomgraph/RoomGraphFixture.h"
#include "support/ConsoleWrapReference.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ConsoleTest : public ktest::RoomGraphTest
{
protected:
    void SetUp() override
    {
        RoomGraphTest::SetUp();
        mLevel = ActiveLevel();
        ASSERT_TRUE(mLevel->AreAssetsReady());
    }
    // The newest line.
    const ConsoleString* Newest() const { return static_cast<const ConsoleString*>(mLevel->GetConsoleLines()->GetHead()); }
    // Appends a text and answers the lines it made and the characters the font measured.
    std::vector<std::string> AppendCounting(const std::string& pText, size_t& sMeasured)
    {
        const int tBefore = mLevel->GetConsoleLineCount();
        const size_t tMeasuredBefore = BirchFont::xMeasuredCharacters;
        mLevel->AppendToConsole(pText.c_str());
        sMeasured = BirchFont::xMeasuredCharacters - tMeasuredBefore;
        std::vector<std::string> tLines;
        for (int i = tBefore; i < mLevel->GetConsoleLineCount(); i++) tLines.push_back(mLevel->GetConsoleLine(i));
        return tLines;
    }
    // Wrapping walks a text a few times at most: measuring the whole rest, or every
    // prefix anew, for each piece costs far more on any text of several lines.
    static size_t MeasureBound(const std::string& pText) { return 4 * pText.size() + 255; }

    MirefellLevel* mLevel = nullptr;
};

TEST_F(ConsoleTest, LongTextsWrapAtBlanksWithinTheWidthAndLength)
{
    const std::string cxWord = "abcd ";
    std::string tWords;
    for (int i = 0; i < 20; i++) tWords += cxWord;
    std::string tNineteen;
    for (int i = 0; i < 19; i++) tNineteen += cxWord;
    const std::string tDots = std::string(200, '.') + " " + std::string(100, '.') + std::string(80, '#');

    struct Case
    {
        const char* mName;
        std::string mText;
        std::vector<std::string> mLines;
    };
    const std::vector<Case> cxCases = {
        { "exactly 950 pixels", std::string(95, 'a'), { std::string(95, 'a') } },
        { "951 pixels in one word", std::string(94, 'a') + "|", { std::string(94, 'a') + "|" } },
        { "a blankless word keeps the overflowing character", std::string(100, 'a'),
          { std::string(96, 'a'), std::string(4, 'a') } },
        { "the blank stays at the end of the line", tWords, { tNineteen, cxWord } },
        { "255 characters at most, cut at the last blank within them", tDots,
          { std::string(200, '.') + " ", std::string(100, '.') + std::string(29, '#'), std::string(32, '#'),
            std::string(19, '#') } },
        { "an empty text is one empty line", "", { "" } },
    };
    for (const Case& rCase : cxCases) {
        const int tBefore = mLevel->GetConsoleLineCount();
        mLevel->AppendToConsole(rCase.mText.c_str());
        std::vector<std::string> tLines;
        for (int i = tBefore; i < mLevel->GetConsoleLineCount(); i++) tLines.push_back(mLevel->GetConsoleLine(i));
        EXPECT_EQ(tLines, rCase.mLines) << rCase.mName;
    }
}

TEST_F(ConsoleTest, AHugeTextWrapsWithoutDeepeningTheStack)
{
    std::string tText;
    for (int i = 0; i < 40000; i++) tText += "word ";
    mLevel->AppendToConsole(tText.c_str());
    // Nineteen words to a line.
    EXPECT_EQ(mLevel->GetConsoleLineCount(), 40000 / 19 + 1);
}

TEST_F(ConsoleTest, RandomTextsWrapAsThePlainRuleDoes)
{
    srand(7);
    // A byte of a UTF-8 letter takes no room in the console font.
    const char cxAlphabet[] = { 'a', 'a', 'a', ' ', '.', '.', '#', '|', '\xce' };
    for (int tRound = 0; tRound < 300; tRound++) {
        // Runs of one character make long blankless words and long narrow stretches.
        std::string tText;
        const int tRuns = rand() % 40;
        for (int i = 0; i < tRuns; i++) tText.append(static_cast<size_t>(rand() % 120), cxAlphabet[rand() % 9]);
        size_t tMeasured = 0;
        ASSERT_EQ(AppendCounting(tText, tMeasured), ktest::ReferenceConsoleWrap(tText, 950)) << "round " << tRound << ": " << tText;
        ASSERT_LE(tMeasured, MeasureBound(tText)) << "round " << tRound << ": " << tText;
    }
}

// A text in another script takes no room in the console font, so the rest of this
// text passes the width only at its closing run of wide letters; it is walked once all
// the same, not to its end for every piece.
TEST_F(ConsoleTest, ANarrowStretchBeforeAWideEndIsMeasuredOnce)
{
    std::string tText;
    for (int i = 0; i < 1000; i++) tText += "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3002";
    tText.append(300, 'W');
    size_t tMeasured = 0;
    const std::vector<std::string> tLines = AppendCounting(tText, tMeasured);
    EXPECT_EQ(tLines, ktest::ReferenceConsoleWrap(tText, 950));
    ASSERT_GE(tLines.size(), 2u);
    EXPECT_EQ(tLines.front().size(), 255u); // no blank: cut at 255 bytes
    EXPECT_LE(tMeasured, MeasureBound(tText));
}

TEST_F(ConsoleTest, ColoursHeightsAndTheNewTurnMark)
{
    struct Case
    {
        float mHeight;
        KestrelColor mColor;
        float mWantHeight;
        KestrelColor mWantColor;
    };
    const Case cxCases[] = {
        { 0.0f, KestrelColor::MapRGBAF(0, 0, 0, 0.5f), 16.0f, KestrelColor::MapRGBAF(0.8f, 0.8f, 0.8f, 0.5f) },
        { 1.0f, KestrelColor::MapRGBAF(0, 0, 0.01f, 1), 16.0f, KestrelColor::MapRGBAF(0, 0, 0.01f, 1) },
        { 40.0f, KestrelColor::MapRGBAF(1, 0, 0, 1), 40.0f, KestrelColor::MapRGBAF(1, 0, 0, 1) },
        { std::nanf(""), KestrelColor::MapRGBAF(0, 1, 0, 1), 16.0f, KestrelColor::MapRGBAF(0, 1, 0, 1) },
    };
    for (const Case& rCase : cxCases) {
        mLevel->AppendToConsole("Line", rCase.mHeight, rCase.mColor);
        const ConsoleString* rLine = Newest();
        EXPECT_EQ(rLine->mHeight, rCase.mWantHeight);
        EXPECT_EQ(rLine->mColor.r, rCase.mWantColor.r);
        EXPECT_EQ(rLine->mColor.g, rCase.mWantColor.g);
        EXPECT_EQ(rLine->mColor.b, rCase.mWantColor.b);
        EXPECT_EQ(rLine->mColor.a, rCase.mWantColor.a);
    }
    // The default form is light grey at the font's height.
    mLevel->AppendToConsole("Plain");
    EXPECT_EQ(Newest()->mColor.r, 0.8f);
    EXPECT_EQ(Newest()->mHeight, 16.0f);

    // Only the first piece of a new turn carries the mark.
    MirefellLevel::xNextLineHasBreak = true;
    mLevel->AppendToConsole(std::string(100, 'a').c_str());
    BirchLinkedList* rLines = mLevel->GetConsoleLines();
    EXPECT_FALSE(static_cast<ConsoleString*>(rLines->GetElementBySlot(0))->mHasBreak);
    EXPECT_TRUE(static_cast<ConsoleString*>(rLines->GetElementBySlot(1))->mHasBreak);
    EXPECT_FALSE(MirefellLevel::xNextLineHasBreak);
}

TEST_F(ConsoleTest, WriteToConsolePadsByArgumentCount)
{
    Actor::xPrintPaddingLines = true;
    struct Case
    {
        const char* mCall;
        std::vector<std::string> mLines;
    };
    const Case cxCases[] = {
        { "ML_WriteToConsole('A')", { "A", " " } },
        { "ML_WriteToConsole('A', true)", { "A", " " } },
        { "ML_WriteToConsole('A', false)", { "A" } },
        { "ML_WriteToConsole('A', 40, 1)", { "A" } },
        { "ML_WriteToConsole('A', 1, 2, 3, 4)", { "A" } },
        { "ML_WriteToConsole('A', 40, 1, 0, 0, 1)", { "A", " " } },
        { "ML_WriteToConsole('A', 40, 1, 0, 0, 1, true)", { "A", " " } },
        { "ML_WriteToConsole('A', 40, 1, 0, 0, 1, false)", { "A" } },
        { "ML_WriteToConsole('A', 40, 1, 0, 0, 1, true, 8)", { "A" } },
    };
    for (const Case& rCase : cxCases) {
        const int tBefore = mLevel->GetConsoleLineCount();
        ASSERT_TRUE(Run(rCase.mCall));
        std::vector<std::string> tLines;
        for (int i = tBefore; i < mLevel->GetConsoleLineCount(); i++) tLines.push_back(mLevel->GetConsoleLine(i));
        EXPECT_EQ(tLines, rCase.mLines) << rCase.mCall;
    }
    // The six-argument form takes its height and colour.
    ASSERT_TRUE(Run("ML_WriteToConsole('Red', 40, 1, 0, 0, 0.5, false)"));
    EXPECT_EQ(Newest()->mHeight, 40.0f);
    EXPECT_EQ(Newest()->mColor.r, 1.0f);
    EXPECT_EQ(Newest()->mColor.a, 0.5f);
    // Without padding lines switched on nothing is padded.
    Actor::xPrintPaddingLines = false;
    const int tBefore = mLevel->GetConsoleLineCount();
    ASSERT_TRUE(Run("ML_WriteToConsole('B')"));
    EXPECT_EQ(mLevel->GetConsoleLineCount(), tBefore + 1);
}

TEST_F(ConsoleTest, ALevelWithoutItsAssetsOrNoLevelTakesNoLines)
{
    mLibrary->RemovePointer("Root/Images/GUI/General/ShowConsole");
    MirefellLevel* rBare = ActiveLevel();
    EXPECT_FALSE(rBare->AreAssetsReady());
    ASSERT_TRUE(Run("ML_WriteToConsole('Lost')"));
    MirefellLevel::AppendToConsoleStatic("Lost too");
    EXPECT_EQ(rBare->GetConsoleLineCount(), 0);
    rBare->AppendToConsole(nullptr);
    EXPECT_EQ(rBare->GetConsoleLineCount(), 0);

    mMaps->ReceiveLevel(nullptr);
    ASSERT_TRUE(Run("ML_WriteToConsole('Nowhere')"));
    MirefellLevel::AppendToConsoleStatic("Nowhere");
}

} // namespace
