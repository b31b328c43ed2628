// The first-person console's intake and the story card's page: lines fit the pane
// ("wider than" wraps), a word without blanks is cut after the crossing character,
// wrapped lines keep their colour, story mode takes the lines, and a page's lines
// stand 20 apart with 10 for a paragraph gap; any text wraps as the plain rule does,
// in a few walks over it.
#include "core/base/BirchLinkedList.h"
#include "firstperson/FirstPersonFixture.h"
#include "present/fonts/BirchFont.h"
#include "roomgraph/level/ConsoleString.h"
#include "support/ConsoleWrapReference.h"

#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ktest::ProbeLevel;

class ViewConsoleTest : public ktest::FirstPersonTest
{
protected:
    void SetUp() override
    {
        ktest::FirstPersonTest::SetUp();
        mLevel = BuildLevel(NodeFile({ { "A", 0.0f, 0.0f, 48.0f, {} } }), { { "Hall", "A" } });
        // The limit is the width - 2 x indent (3) - 45: 100 pixels, ten characters.
        mLevel->SetConsoleWidth(151.0f);
    }
    std::vector<std::string> Lines(BirchLinkedList* pList, bool pNewestFirst)
    {
        std::vector<std::string> tLines;
        for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const std::string tText = static_cast<ConsoleString*>(rEntry->rData)->mText;
            if (pNewestFirst) tLines.insert(tLines.begin(), tText);
            else tLines.push_back(tText);
        }
        return tLines;
    }

    ktest::ValueGuard<bool> mBreak{MirefellLevel::xNextLineHasBreak, false};
    ProbeLevel* mLevel = nullptr;
};

TEST_F(ViewConsoleTest, LinesWrapAtTheWidthLimit)
{
    struct Case
    {
        const char* mText;
        std::vector<std::string> mLines;
    } const cxCases[] = {
        { "abcdefghij", { "abcdefghij" } },                       // exactly 100: not wider
        { "abcdefghijklmno", { "abcdefghijk", "lmno" } },         // the crossing character stays
        { "abc def ghi jkl", { "abc def ", "ghi jkl" } },          // the blank ends the earlier line
        { "", { "" } },
    };
    const KestrelColor tRed = KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 1.0f);
    for (const Case& rCase : cxCases) {
        mLevel->GetConsoleLines()->ClearList();
        mLevel->AppendToConsole(rCase.mText, 16.0f, tRed);
        EXPECT_EQ(Lines(mLevel->GetConsoleLines(), true), rCase.mLines) << rCase.mText;
        for (BirchLinkedListEntry* rEntry = mLevel->GetConsoleLines()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
            EXPECT_FLOAT_EQ(static_cast<ConsoleString*>(rEntry->rData)->mColor.r, 1.0f);
    }
}

TEST_F(ViewConsoleTest, AVeryLongTextWrapsWithoutDeepening)
{
    mLevel->SetConsoleWidth(20000.0f);
    const std::string tText(5000, 'x');
    mLevel->AppendToConsole(tText.c_str(), 16.0f, KestrelColor::cxWhite);
    // Pieces of 255 characters until the rest fits the 20000 pixels whole.
    const std::vector<std::string> tLines = Lines(mLevel->GetConsoleLines(), true);
    ASSERT_EQ(tLines.size(), 13u);
    for (size_t i = 0; i < 12; i++) EXPECT_EQ(tLines[i].size(), 255u) << i;
    EXPECT_EQ(tLines[12].size(), 5000u - 12u * 255u);
}

// Texts whose rest is narrow for a long stretch (letters of another script take no
// room) are walked a few times, not to their end for every piece, in the pane and on
// the story card alike.
TEST_F(ViewConsoleTest, AnyTextWrapsAsThePlainRuleDoesInAFewWalks)
{
    std::string tJapanese;
    for (int i = 0; i < 1000; i++) tJapanese += "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3002";
    std::string tWords;
    for (int i = 0; i < 300; i++) tWords += "\xce\xbb\xce\xbb abc ";
    struct Case
    {
        const char* mName;
        std::string mText;
        bool mStory;
    };
    std::vector<Case> tCases = {
        { "a narrow stretch before a wide end", tJapanese + std::string(300, 'W'), false },
        { "the same on the story card", tJapanese + std::string(300, 'W'), true },
        { "a narrow stretch alone fits whole", tJapanese, false },
        { "a narrow stretch before an end exactly at the limit", tJapanese + "abcdefghij", false },
        { "one wide letter after the narrow stretch", tJapanese + "abcdefghijk", false },
        { "zero-width bytes between blanks", tWords + std::string(40, '#'), false },
        { "narrow dots then blanks", std::string(600, '.') + " " + std::string(30, 'a') + " b", false },
        { "wide first, narrow after", std::string(50, '#') + std::string(2000, '\xce'), false },
        { "a wide end on the story card", std::string(5000, '.') + std::string(140, 'x'), true },
        { "empty", "", false },
    };
    // Runs of one character make long blankless words and long narrow stretches.
    srand(11);
    const char cxAlphabet[] = { 'a', 'a', ' ', '.', '.', '#', '|', '\xe3', '\xce' };
    for (int tRound = 0; tRound < 100; tRound++) {
        std::string tText;
        const int tRuns = rand() % 40;
        for (int i = 0; i < tRuns; i++) tText.append(static_cast<size_t>(rand() % 150), cxAlphabet[rand() % 9]);
        tCases.push_back({ "random", tText, tRound % 4 == 0 });
    }

    for (const Case& rCase : tCases) {
        mLevel->GetConsoleLines()->ClearList();
        mLevel->GetStoryLines()->ClearList();
        mLevel->SetStoryFlag(rCase.mStory);
        const size_t tMeasuredBefore = BirchFont::xMeasuredCharacters;
        mLevel->AppendToConsole(rCase.mText.c_str(), 16.0f, KestrelColor::cxWhite);
        const size_t tMeasured = BirchFont::xMeasuredCharacters - tMeasuredBefore;
        mLevel->SetStoryFlag(false);
        const std::vector<std::string> tLines =
            rCase.mStory ? Lines(mLevel->GetStoryLines(), false) : Lines(mLevel->GetConsoleLines(), true);
        EXPECT_EQ(tLines, ktest::ReferenceConsoleWrap(rCase.mText, rCase.mStory ? 1320 : 100)) << rCase.mName << ": " << rCase.mText.substr(0, 300);
        // Measuring the whole rest, or every prefix anew, for each piece costs far more.
        EXPECT_LE(tMeasured, 4 * rCase.mText.size() + 255) << rCase.mName << ": " << rCase.mText.substr(0, 300);
    }
}

// The last place from which the rest is still wider than the pane: one letter, 254
// bytes that take no room, then ten letters (100 pixels, the limit exactly). A piece
// that starts there ends at the 255-character cap at 10 pixels, yet what follows still
// passes the pane, so it is cut. The narrow run before it moves that place onto a
// piece's start (0 and 255), or just off it.
TEST_F(ViewConsoleTest, APieceStartingAtTheLastWidePlaceIsStillCut)
{
    const auto tWidth = [](const std::string& pLine) {
        int tTotal = 0;
        for (const char c : pLine) tTotal += static_cast<unsigned char>(c) >= 128 ? 0 : 10;
        return tTotal;
    };
    for (const size_t tBefore : { 0u, 1u, 254u, 255u, 256u }) {
        const std::string tText = std::string(tBefore, '\xce') + "a" + std::string(254, '\xce') + "abcdefghij";
        mLevel->GetConsoleLines()->ClearList();
        mLevel->AppendToConsole(tText.c_str(), 16.0f, KestrelColor::cxWhite);
        const std::vector<std::string> tLines = Lines(mLevel->GetConsoleLines(), true);
        std::string tJoined;
        for (const std::string& rLine : tLines) {
            EXPECT_LE(tWidth(rLine), 100) << tBefore << " before: a line of " << rLine.size() << " characters";
            tJoined += rLine;
        }
        EXPECT_EQ(tJoined, tText) << tBefore;
        EXPECT_EQ(tLines, ktest::ReferenceConsoleWrap(tText, 100)) << tBefore;
    }
}

TEST_F(ViewConsoleTest, StoryModeTakesTheLinesAndTheConsoleIsUntouched)
{
    mLevel->AppendToConsole("before", 16.0f, KestrelColor::cxWhite);
    mLevel->ActivateStoryMode();
    const std::string tLong(150, 'y');
    mLevel->AppendToConsole(tLong.c_str(), 16.0f, KestrelColor::cxWhite);
    EXPECT_EQ(Lines(mLevel->GetConsoleLines(), true), std::vector<std::string>{ "before" });
    EXPECT_EQ(mLevel->GetStoryLines()->GetListSize(), 2) << "the story card wraps at 1320 pixels";
}

TEST_F(ViewConsoleTest, PageLinesStandTwentyApartWithGapsOfTen)
{
    BirchLinkedList tPage(true);
    for (const char* rText : { "one", "two", "three", " ", "four", "five" }) {
        ConsoleString* nLine = static_cast<ConsoleString*>(malloc(sizeof(ConsoleString)));
        nLine->Initialize();
        nLine->mText = strdup(rText);
        tPage.AddElementAsTail("X", nLine, ConsoleString::DeleteThis);
    }
    std::vector<float> tYs;
    VisualLevel::LayOutStoryLines(&tPage, VisualLevel::GetStoryFirstLineY(), tYs);
    EXPECT_EQ(tYs, (std::vector<float>{ 630.0f, 650.0f, 670.0f, -1.0f, 700.0f, 720.0f }));

    BirchLinkedList tGapFirst(true);
    for (const char* rText : { " ", "one" }) {
        ConsoleString* nLine = static_cast<ConsoleString*>(malloc(sizeof(ConsoleString)));
        nLine->Initialize();
        nLine->mText = strdup(rText);
        tGapFirst.AddElementAsTail("X", nLine, ConsoleString::DeleteThis);
    }
    VisualLevel::LayOutStoryLines(&tGapFirst, 630.0f, tYs);
    EXPECT_EQ(tYs, (std::vector<float>{ -1.0f, 630.0f })) << "a gap as the first line adds nothing";
}

TEST_F(ViewConsoleTest, ConsoleLinesStandFromTheBottomUpWithNineForAGap)
{
    // The list holds the newest first.
    auto tList = [](std::initializer_list<const char*> pTexts) {
        BirchLinkedList* nList = new BirchLinkedList(true);
        for (const char* rText : pTexts) {
            ConsoleString* nLine = static_cast<ConsoleString*>(malloc(sizeof(ConsoleString)));
            nLine->Initialize();
            nLine->mText = strdup(rText);
            nList->AddElementAsTail("X", nLine, ConsoleString::DeleteThis);
        }
        return std::unique_ptr<BirchLinkedList>(nList);
    };
    const float tFirst = 250.0f - 3.0f - 1.15f * 16.0f - 15.0f;
    const float G = VisualLevel::cxGapLine;
    std::vector<float> tYs;
    float tKey = 0.0f;
    auto tLines = tList({ "c", " ", "b", "a" });
    VisualLevel::LayOutConsoleLines(tLines.get(), 250.0f, 3.0f, 16.0f, false, tKey, tYs);
    ASSERT_EQ(tYs.size(), 4u);
    EXPECT_FLOAT_EQ(tYs[0], tFirst);
    EXPECT_EQ(tYs[1], G);
    EXPECT_FLOAT_EQ(tYs[2], tFirst - 22.0f - 9.0f);
    EXPECT_FLOAT_EQ(tYs[3], tFirst - 44.0f - 9.0f);

    auto tGapFirst = tList({ " ", "a" });
    VisualLevel::LayOutConsoleLines(tGapFirst.get(), 250.0f, 3.0f, 16.0f, true, tKey, tYs);
    EXPECT_FLOAT_EQ(tKey, tFirst) << "the key prompt takes the bottom line";
    EXPECT_FLOAT_EQ(tYs[1], tFirst - 22.0f) << "a newest gap adds nothing; the line stands a line above the prompt";

    std::initializer_list<const char*> tMany = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" };
    auto tFull = tList(tMany);
    VisualLevel::LayOutConsoleLines(tFull.get(), 250.0f, 3.0f, 16.0f, false, tKey, tYs);
    EXPECT_EQ(tYs.size(), 9u) << "the walk stops at the top of the pane";
    EXPECT_GT(tYs.back(), 3.0f);
}

TEST_F(ViewConsoleTest, MessagesBeforeTheLevelIsReadyAreLost)
{
    delete static_cast<BirchBitmap*>(mLibrary->LiberatePointer("Root/Images/GUI/3DUI/HitOverlay"));
    VisualLevel tUnready;
    EXPECT_FALSE(tUnready.IsReady());
    tUnready.AppendToConsole("lost", 16.0f, KestrelColor::cxWhite);
    EXPECT_EQ(tUnready.GetConsoleLines()->GetListSize(), 0);
}

} // namespace
