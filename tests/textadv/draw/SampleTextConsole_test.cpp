// The sample text adventure's text log as a player reads it, in the faces the sample
// builds at start-up: the answer to "help" and the echo of a long command, each
// longer than the pane is wide, come in lines that each end left of the scrollbar, and
// a log fuller than the pane shows its topmost line whole below the pane's upper edge,
// in both text sizes; lines of the two sizes keep clear of each other, and the help
// tells what quick cards are.
#include "textadv/screens/SampleTextFixture.h"

#include "core/options/OptionsManager.h"
#include "menus/entry/StringEntry.h"
#include "present/fonts/BirchFont.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

class SampleTextConsole : public ktest::SampleTextScreens
{
protected:
    void RegisterLevelFonts() override
    {
        mLibrary->RegisterFont("Plain Text", new BirchFont(), "None");
        RegisterSampleLevelFonts();
    }

    // Ink of the light theme's log: black on the pane's (242, 234, 214).
    static bool IsInk(const ktest::RGB& pColor) { return pColor.r < 110 && pColor.g < 110 && pColor.b < 110; }

    // The rows of the log pane that hold ink left of the scrollbar, top first.
    static std::vector<int> InkRows(ktest::PieceReader& rReader)
    {
        std::vector<int> tRows;
        for (int y = cxPaneTop; y < cxPaneBottom; y++) {
            for (int x = 4; x < cxScrollbarLeft; x++) {
                if (!IsInk(rReader.At(x, y))) continue;
                tRows.push_back(y);
                break;
            }
        }
        return tRows;
    }

    // The rightmost ink of the pane's topmost line of text.
    static int TopLineEnd(ktest::PieceReader& rReader)
    {
        const std::vector<int> tRows = InkRows(rReader);
        int tEnd = -1;
        for (size_t i = 0; i < tRows.size() && (i == 0 || tRows[i] == tRows[i - 1] + 1); i++) {
            for (int x = cxScrollbarLeft - 1; x > tEnd; x--) {
                if (IsInk(rReader.At(x, tRows[i]))) tEnd = x;
            }
        }
        return tEnd;
    }

    // The game's first line in the log (the oldest kept) and where its ink ends in the
    // pane: its font's width from the text's left edge at 15. An empty text and -1 when
    // the log, the line's text or its font is missing.
    struct LogLine
    {
        std::string mText;
        int mEnd = -1;
    };
    static LogLine FirstLogLine(TextLevel* pLevel)
    {
        BirchLinkedList* rLog = pLevel->GetTextLog();
        const TextPack* rFirst = static_cast<const TextPack*>(rLog->GetTail());
        const BirchFont* rFont = rFirst ? pLevel->GetLineFont(rLog->GetListSize() - 1) : nullptr;
        if (!rFont || !rFirst->mText) return {};
        return { rFirst->mText, 15 + rFont->GetTextWidth(rFirst->mText) };
    }

    // The newest line in the log that begins with the given words, read as FirstLogLine
    // reads the oldest.
    static LogLine LogLineBeginning(TextLevel* pLevel, const char* pWords)
    {
        int tSlot = 0;
        for (BirchLinkedListEntry* rEntry = pLevel->GetTextLog()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
            const TextPack* rLine = static_cast<const TextPack*>(rEntry->rData);
            const BirchFont* rFont = pLevel->GetLineFont(tSlot);
            if (!rLine->mText || strncmp(rLine->mText, pWords, strlen(pWords)) || !rFont) continue;
            return { rLine->mText, 15 + rFont->GetTextWidth(rLine->mText) };
        }
        return {};
    }

    // Whether a row of the pane has its rightmost ink left of the scrollbar where a line
    // ending at pEnd has it: that line is shown. The ink of a thin last letter, a "!",
    // stops a few pixels short of the text's width.
    static bool ShowsLineEndingAt(ktest::PieceReader& rReader, int pEnd)
    {
        for (const int y : InkRows(rReader)) {
            int tEnd = -1;
            for (int x = cxScrollbarLeft - 1; x >= 4 && tEnd < 0; x--) {
                if (IsInk(rReader.At(x, y))) tEnd = x;
            }
            if (tEnd <= pEnd + 2 && tEnd >= pEnd - 6) return true;
        }
        return false;
    }

    // The newest answer to a command as the log's lines read one after another, each
    // run of blanks, a line's end among them, read as one.
    static std::string NewestAnswerTo(TextLevel* pLevel, const std::string& pCommand)
    {
        std::string tAnswer;
        for (int i = 0; const TextPack* rLine = static_cast<const TextPack*>(pLevel->GetTextLog()->GetElementBySlot(i)); i++) {
            const std::string tText = rLine->mText ? rLine->mText : "";
            if (tText == "> " + pCommand) break;
            if (!tText.compare(0, 2, "> ")) tAnswer.clear();
            else tAnswer = tText + " " + tAnswer;
        }
        std::string tJoined;
        for (const char c : tAnswer) {
            if (c != ' ' || (!tJoined.empty() && tJoined.back() != ' ')) tJoined += c;
        }
        while (!tJoined.empty() && tJoined.back() == ' ') tJoined.pop_back();
        return tJoined;
    }

    ktest::ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    static constexpr int cxPaneTop = 404;
    static constexpr int cxPaneBottom = 766;
    static constexpr int cxScrollbarLeft = 947;
    static constexpr int cxPaneRight = 970;
};

TEST_F(SampleTextConsole, LongLinesEndLeftOfTheScrollbarAndTheTopLineIsWhole)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    rLevel->SetDarkMode(false);
    for (const bool tLarge : { false, true }) {
        SCOPED_TRACE(tLarge ? "large text" : "small text");
        rLevel->SetLargeText(tLarge);
        // Enough answers to fill the pane past its top, and a command as long as the
        // command line takes.
        for (int i = 0; i < 6; i++) Type("help");
        std::string tLong;
        while (tLong.size() + 6 < StringEntry::cxTextLen) tLong += "owl ";
        Type(tLong);
        Ticks(60);
        const std::string tHelp = "Commands: look; n or north;";
        int tHelpLines = 0;
        for (int i = 0; const TextPack* rLine = static_cast<const TextPack*>(rLevel->GetTextLog()->GetElementBySlot(i)); i++) {
            const BirchFont* rFont = rLevel->GetLineFont(i);
            ASSERT_NE(rFont, nullptr);
            // Drawn from x 15: the text ends left of the scrollbar.
            EXPECT_LT(15 + rFont->GetTextWidth(rLine->mText), cxScrollbarLeft) << rLine->mText;
            if (!strncmp(rLine->mText, tHelp.c_str(), tHelp.size())) tHelpLines++;
        }
        EXPECT_GE(tHelpLines, 1);
        // The help tells a player what sets quick cards apart from cards.
        const std::string tAnswer = NewestAnswerTo(rLevel, "help");
        EXPECT_NE(tAnswer.find("quick cards for one where the wisps never wait and cards come to your hand by themselves"),
                  std::string::npos)
            << tAnswer;

        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        // Nothing dark under the scrollbar or past the pane's right edge.
        for (int y = cxPaneTop; y < cxPaneBottom; y++) {
            for (int x = cxScrollbarLeft; x < cxPaneRight; x++) {
                ASSERT_FALSE(IsInk(tReader.At(x, y))) << "ink at (" << x << ", " << y << ")";
            }
        }
        // The topmost line is whole: ink starts below the pane's edge, after a gap.
        const std::vector<int> tRows = InkRows(tReader);
        ASSERT_FALSE(tRows.empty());
        EXPECT_GE(tRows.front(), cxPaneTop + 2) << "the top line is cut by the pane's edge";
    }
}

// A command longer than the pane, still being typed: the command line shows its end,
// where the next letter goes, left of the scrollbar, in both text sizes.
TEST_F(SampleTextConsole, ACommandBeingTypedShowsItsEndLeftOfTheScrollbar)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    rLevel->SetDarkMode(false);
    Ticks(60);
    for (const bool tLarge : { false, true }) {
        SCOPED_TRACE(tLarge ? "large text" : "small text");
        rLevel->SetLargeText(tLarge);
        for (int i = 0; i < 120; i++) {
            Key(i % 6 == 5 ? SDL_SCANCODE_SPACE : SDL_SCANCODE_W);
            Tick();
        }
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tRightmost = 0;
        for (int y = 696; y < 740; y++) {
            for (int x = 15; x < cxPaneRight; x++) {
                if (!IsInk(tReader.At(x, y))) continue;
                ASSERT_LT(x, cxScrollbarLeft) << "the command runs under the scrollbar at (" << x << ", " << y << ")";
                tRightmost = std::max(tRightmost, x);
            }
        }
        EXPECT_GT(tRightmost, cxScrollbarLeft - 80) << "the command line does not reach to its end";
        for (int i = 0; i < 120; i++) {
            Key(SDL_SCANCODE_BACKSPACE);
            Tick();
        }
    }
}

// Every blank of a line shows as a word gap on the screen, the one before an opening
// quote too: the card fight's lesson says its cards join with 'and', not with'and'.
TEST_F(SampleTextConsole, EveryBlankShowsAsAWordGapAnOpeningQuoteToo)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    rLevel->SetDarkMode(false);
    Type("cards");
    Ticks(60);
    // The lesson's second page.
    Key(SDL_SCANCODE_X);
    Ticks(60);
    // The lesson's line with the quote, counted from the newest; the lines below it are
    // plain rows of the same face, so it is drawn that many rows above the prompt.
    int tSlot = 0;
    const TextPack* rLine = nullptr;
    for (; (rLine = static_cast<const TextPack*>(rLevel->GetTextLog()->GetElementBySlot(tSlot))); tSlot++) {
        if (strstr(rLine->mText, " 'and'")) break;
    }
    ASSERT_NE(rLine, nullptr) << "no line joins with 'and'";
    const BirchFont* rFont = rLevel->GetLineFont(tSlot);
    ASSERT_NE(rFont, nullptr);
    const int tHeight = rFont->GetTextHeight();
    const int tMiddle = 700 - tSlot * tHeight - tHeight / 2;

    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // The line's ink, from the middle of its row out to the blank rows around it.
    const auto tRowInked = [&](int pY) {
        for (int x = 4; x < cxScrollbarLeft; x++) {
            if (IsInk(tReader.At(x, pY))) return true;
        }
        return false;
    };
    ASSERT_TRUE(tRowInked(tMiddle));
    int tTop = tMiddle;
    int tBottom = tMiddle;
    while (tRowInked(tTop - 1)) tTop--;
    while (tRowInked(tBottom + 1)) tBottom++;
    std::vector<bool> tInked;
    for (int x = 4; x < cxScrollbarLeft; x++) {
        bool tInk = false;
        for (int y = tTop; y <= tBottom && !tInk; y++) tInk = IsInk(tReader.At(x, y));
        tInked.push_back(tInk);
    }
    // The runs of blank columns between the line's first and last ink.
    std::vector<int> tGaps;
    int tRun = -1;
    for (const bool tInk : tInked) {
        if (tInk) {
            if (tRun > 0) tGaps.push_back(tRun);
            tRun = 0;
        } else if (tRun >= 0) {
            tRun++;
        }
    }
    std::string tShown;
    for (int tGap : tGaps) tShown += std::to_string(tGap) + " ";
    const int tBlanks = static_cast<int>(std::count(rLine->mText, rLine->mText + strlen(rLine->mText), ' '));
    // A blank moves the pen by the space's advance: its gap is that wide, give or take the
    // pixel the letters' edges take; the letters of a word stand closer.
    const float tBlankGap = rFont->GetKerningBetween(' ', 'x') - 1.0f;
    const int tWordGaps = static_cast<int>(std::count_if(tGaps.begin(), tGaps.end(), [&](int pGap) { return pGap > tBlankGap; }));
    EXPECT_EQ(tWordGaps, tBlanks) << rLine->mText << "\ngaps: " << tShown;
}

// A log longer than the pane scrolled back with the wheel, a notch a tick, until the
// game's first line is the top one shown: the scrollbar's thumb has then reached the top
// of its track, and further notches keep that view instead of emptying the pane.
TEST_F(SampleTextConsole, ScrolledBackToTheFirstLineTheThumbTopsItsTrack)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    rLevel->SetDarkMode(false);
    for (int i = 0; i < 6; i++) Type("help");
    Ticks(60);
    const LogLine tFirst = FirstLogLine(rLevel);
    ASSERT_GE(tFirst.mEnd, 0) << "no first line in the log, or no font for it";

    const ktest::RGB cxThumb{ 137, 110, 83 };
    // The wheel's first reading over the pane moves it by whatever the wheel turned
    // before; turned far forward, it is back at the newest lines.
    mControls->SetMouseCoordsByCanvas(400, 600, 0);
    Tick();
    mControls->SetMouseCoordsByCanvas(400, 600, -200);
    Tick();
    ASSERT_EQ(rLevel->GetTextScroll(), 0);
    int tNotch = 1;
    for (; tNotch <= 100; tNotch++) {
        mControls->SetMouseCoordsByCanvas(400, 600, -200 + tNotch);
        Tick();
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        if (abs(TopLineEnd(tReader) - tFirst.mEnd) <= 2) break;
    }
    ASSERT_LE(tNotch, 100) << "the first line never comes to the top: " << tFirst.mText;
    for (const int tMore : { 0, 20 }) {
        SCOPED_TRACE(tMore);
        mControls->SetMouseCoordsByCanvas(400, 600, -200 + tNotch + tMore);
        Tick();
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        EXPECT_NEAR(TopLineEnd(tReader), tFirst.mEnd, 2) << "the first line is not the top one shown";
        EXPECT_TRUE(tReader.Near(959, 432, cxThumb, 8)) << "the thumb is not at the top of its track";
        EXPECT_FALSE(tReader.Near(959, 600, cxThumb, 8)) << "the thumb sits in the middle of its track";
    }
}

// With Large Text chosen before the game starts, the first page of a new game, the
// tutorial's first page and the card fight's opening page, typed as "cards", are read
// from their start: the page's first line is shown whole in the pane, not scrolled out of
// view above a later one; a page that begins the log has it as the topmost line.
TEST_F(SampleTextConsole, WithLargeTextAStartingPageShowsItsFirstLineAtTheTop)
{
    std::map<std::string, int> tValues{ { "Hollow Regent Large Text", 1 }, { "Hollow Regent Dark Mode", 0 } };
    OptionsManager tOptions;
    for (auto& rEntry : tValues) tOptions.AddOption(rEntry.first.c_str(), &rEntry.second, cxOptionTypeInt, "Config_Adventure.lua");
    ktest::ValueGuard<OptionsManager*> tSlot{ Global::Shared()->gOptionsManager, &tOptions };
    struct Case
    {
        const char* mStart;
        // Typed once the opening page is let go, and the pages of its answer let go after
        // it; null for the opening page itself.
        const char* mCommand;
        int mPagesTurned;
        // How the page's first line begins; null for the log's first line.
        const char* mFirstWords;
    };
    for (const Case& rCase : { Case{ "New Game|Normal|Turn", nullptr, 0, nullptr }, Case{ "Tutorial", nullptr, 0, nullptr },
                               Case{ "New Game|Normal|Turn", "cards", 0, "Two wisps drift" },
                               Case{ "New Game|Normal|Turn", "cards", 1, "How to fight" },
                               Case{ "New Game|Normal|Turn", "cards", 2, "Bottom left" } }) {
        SCOPED_TRACE(std::string(rCase.mStart) + (rCase.mCommand ? std::string(", then ") + rCase.mCommand : "") + ", " +
                     std::to_string(rCase.mPagesTurned) + " pages turned");
        ASSERT_TRUE(Run(std::string("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', '") + rCase.mStart + "')"));
        TextLevel* rLevel = TextLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        ASSERT_TRUE(rLevel->IsLargeTextMode());
        Ticks(60);
        if (rCase.mCommand) {
            Key(SDL_SCANCODE_X);
            Ticks(3);
            Type(rCase.mCommand);
            Ticks(60);
            for (int i = 0; i < rCase.mPagesTurned; i++) {
                Key(SDL_SCANCODE_X);
                Ticks(60);
            }
        }
        const LogLine tFirst = rCase.mFirstWords ? LogLineBeginning(rLevel, rCase.mFirstWords) : FirstLogLine(rLevel);
        ASSERT_GE(tFirst.mEnd, 0) << "no first line in the log, or no font for it";
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        if (rCase.mFirstWords) {
            EXPECT_TRUE(ShowsLineEndingAt(tReader, tFirst.mEnd)) << "the page's first line is not shown: " << tFirst.mText;
        } else {
            EXPECT_NEAR(TopLineEnd(tReader), tFirst.mEnd, 2) << "the page's first line is not the top one shown: " << tFirst.mText;
        }
        EXPECT_GE(InkRows(tReader).front(), cxPaneTop + 2) << "the top line is cut by the pane's edge";
    }
}

// Scrolled back through the log, the line being typed stays at the pane's foot with a
// free row above it, so it never reads as one more line of the history; back at the
// newest lines, the log runs down to it again.
TEST_F(SampleTextConsole, ScrolledBackTheCommandLineStandsApartFromTheHistory)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    rLevel->SetDarkMode(false);
    rLevel->SetLargeText(false);
    for (int i = 0; i < 6; i++) Type("help");
    Ticks(60);
    for (const SDL_Scancode tKey : { SDL_SCANCODE_L, SDL_SCANCODE_O, SDL_SCANCODE_O, SDL_SCANCODE_K }) {
        Key(tKey);
        Tick();
    }
    const int tLine = mLibrary->GetFont("Text Level Medium")->GetTextHeight();
    ASSERT_GT(tLine, 0);
    const int cxPrompt = 700;
    // Descenders reach a few rows below a line's height.
    const int cxDescent = 4;
    const auto tInkIn = [](const std::vector<int>& pRows, int pFrom, int pTo) {
        return std::count_if(pRows.begin(), pRows.end(), [&](int y) { return y >= pFrom && y < pTo; });
    };
    mControls->SetMouseCoordsByCanvas(400, 600, 0);
    Tick();
    // Turned far forward the log is at its newest lines; a few notches back from there
    // it is scrolled back.
    for (const int tWheel : { 3, 0 }) {
        SCOPED_TRACE(tWheel ? "scrolled back" : "at the newest lines");
        mControls->SetMouseCoordsByCanvas(400, 600, -200);
        Tick();
        mControls->SetMouseCoordsByCanvas(400, 600, -200 + tWheel);
        Tick();
        ASSERT_EQ(rLevel->GetTextScroll() > 0, tWheel > 0);
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        const std::vector<int> tRows = InkRows(tReader);
        EXPECT_GT(tInkIn(tRows, cxPrompt, cxPrompt + tLine), 0) << "no command line at the foot";
        if (tWheel) {
            EXPECT_EQ(tInkIn(tRows, cxPrompt - tLine + cxDescent, cxPrompt), 0) << "history right above the command line";
        } else {
            EXPECT_GT(tInkIn(tRows, cxPrompt - tLine + cxDescent, cxPrompt), 0) << "the newest line is not above the command line";
        }
    }
}

// Lines written large and small by turns, each reaching from tall letters down to
// descenders across the pane: every line keeps a band of rows of its own, as tall as its
// face, with blank rows between it and its neighbours, a large line's descenders above a
// small line as well as a small line's above a large one; at the newest lines and
// scrolled back a line with the wheel.
TEST_F(SampleTextConsole, LinesOfBothSizesStackWithoutOverlapping)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    rLevel->SetDarkMode(false);
    // A log fuller than the pane, so that the wheel scrolls it.
    rLevel->SetLargeText(false);
    for (int i = 0; i < 4; i++) Type("help");
    Ticks(60);
    const char* const cxLarge = "Jolly gypsy pigs jog by the hilly quays, high up.";
    const char* const cxSmall = "Big leafy hedges sag by the gap; the lady jogs up the hill past a shaggy dog.";
    // Oldest first: the newest line is small, the one above it large, and so on.
    const bool cxSizes[] = { true, false, true, false, true, false };
    for (const bool tLarge : cxSizes) {
        rLevel->SetLargeText(tLarge);
        ASSERT_TRUE(Run(std::string("TL_SetProperty('Append', '") + (tLarge ? cxLarge : cxSmall) + "')"));
        Tick();
    }
    Ticks(60);
    const int tCount = static_cast<int>(sizeof(cxSizes) / sizeof(cxSizes[0]));
    for (int i = 0; i < tCount; i++) {
        const TextPack* rLine = static_cast<const TextPack*>(rLevel->GetTextLog()->GetElementBySlot(i));
        ASSERT_NE(rLine, nullptr);
        ASSERT_STREQ(rLine->mText, cxSizes[tCount - 1 - i] ? cxLarge : cxSmall) << "each text takes one line";
    }
    const BirchFont* rSmall = rLevel->GetLineFont(0);
    const BirchFont* rLarge = rLevel->GetLineFont(1);
    ASSERT_TRUE(rSmall && rLarge);
    ASSERT_GT(rLarge->GetTextHeight(), rSmall->GetTextHeight());

    mControls->SetMouseCoordsByCanvas(400, 600, 0);
    Tick();
    for (const int tNotches : { 0, 1 }) {
        SCOPED_TRACE(tNotches ? "scrolled back a line" : "at the newest lines");
        mControls->SetMouseCoordsByCanvas(400, 600, -200);
        Tick();
        mControls->SetMouseCoordsByCanvas(400, 600, -200 + tNotches);
        Tick();
        ASSERT_EQ(rLevel->GetTextScroll(), tNotches);
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        // The bands of inked rows, lowest first, as top and bottom; the command line's
        // starts below the top of its row, where the newest line's descenders end.
        const std::vector<int> tRows = InkRows(tReader);
        std::vector<std::pair<int, int>> tBands;
        for (auto rRow = tRows.rbegin(); rRow != tRows.rend(); ++rRow) {
            if (!tBands.empty() && tBands.back().first == *rRow + 1) tBands.back().first = *rRow;
            else tBands.push_back({ *rRow, *rRow });
        }
        tBands.erase(std::remove_if(tBands.begin(), tBands.end(), [](const std::pair<int, int>& pBand) { return pBand.first > 700; }),
                     tBands.end());
        // The shown lines from the lowest: each a band of its own face's height, from its
        // tallest letters to its descenders; two lines run together make a taller band.
        ASSERT_GE(tBands.size(), 4u);
        for (int i = 0; i < 4; i++) {
            const BirchFont* rFont = cxSizes[tCount - 1 - tNotches - i] ? rLarge : rSmall;
            const int tHeight = tBands[i].second - tBands[i].first + 1;
            EXPECT_LE(tHeight, rFont->GetTextHeight()) << "line " << i << " from the foot runs into its neighbour at rows "
                                                       << tBands[i].first << " to " << tBands[i].second;
            EXPECT_GE(tHeight, rFont->GetTextHeight() - 4) << "line " << i << " from the foot is cut";
        }
    }
}

} // namespace
