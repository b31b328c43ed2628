// The manor's log as a player fills it, keys, clicks and ticks going through SDL's
// queue to the game's own handlers: the long lines the manor writes, from the newest
// row at the bottom up to the top row and out of the box, never run under the spell
// strip at the log's top right corner, and every line the log shows is there whole.
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "present/fonts/BirchFont.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/level/ConsoleString.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/SampleManorFixture.h"
#include "support/GLContext.h"
#include "support/RoomGraphSampleStatics.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

class SampleManorLog : public ktest::SampleManorTest
{
protected:
    // The ink of one line of the log drawn alone, whole, in its colour.
    long InkOf(MirefellLevel* pLevel, const ConsoleString* pLine)
    {
        const KestrelColor& rColor = pLine->mColor;
        const std::string tKey = std::to_string(rColor.r) + "," + std::to_string(rColor.g) + "," +
                                 std::to_string(rColor.b) + "," + std::to_string(rColor.a) + ":" + pLine->mText;
        const auto tFound = mInks.find(tKey);
        if (tFound != mInks.end()) return tFound->second;
        ktest::PieceReader tAlone([pLevel, pLine]() {
            pLine->mColor.SetAsMixer();
            pLevel->GetConsoleFont()->DrawText(8.0f, 300.0f, 0, 1.0f, pLine->mText);
            KestrelColor::ClearMixer();
        });
        return mInks[tKey] = ktest::Brightness(tAlone, 0, 280, 1024, 350);
    }

    // What the log shows the player, drawn as the frame draws it: no ink of the log
    // inside the strip's rectangle, which looks just as the strip drawn alone does, and
    // the ink beside it that of the newest lines, each of them whole. Returns how many
    // lines the log shows, or -1 when it fails.
    int ShownWhole(MirefellLevel* pLevel)
    {
        // The strip stands 225 wide at the console's top, against the character pane.
        const TwoDimensionReal tStrip = pLevel->GetUnrolledRect();
        EXPECT_FLOAT_EQ(tStrip.mLft, pLevel->GetEntitiesX() - 225.0f);
        EXPECT_FLOAT_EQ(tStrip.mTop, pLevel->GetConsoleY());
        EXPECT_GE(tStrip.GetHeight(), 16.0f + 17.0f) << "the strip lists no spell";
        ktest::PieceReader tLog([pLevel]() { pLevel->RenderConsolePane(); });
        ktest::PieceReader tStripAlone([pLevel, tStrip]() { pLevel->GetCorrupterMenu()->RenderUnrolledMenu(tStrip); });
        int tUnder = 0;
        for (int y = static_cast<int>(tStrip.mTop); y < static_cast<int>(tStrip.mBot); y++)
            for (int x = static_cast<int>(tStrip.mLft); x < static_cast<int>(tStrip.mRgt); x++) {
                const ktest::RGB tGot = tLog.At(x, y);
                const ktest::RGB tWant = tStripAlone.At(x, y);
                if (abs(tGot.r - tWant.r) + abs(tGot.g - tWant.g) + abs(tGot.b - tWant.b) > 6) tUnder++;
            }
        EXPECT_EQ(tUnder, 0) << "the log's ink runs under the spell strip";

        // The pane's inside, less the strip's rectangle.
        const int tInset = static_cast<int>(pLevel->GetConsoleIndent());
        const int tLft = static_cast<int>(pLevel->GetConsoleX()) + tInset;
        const int tTop = static_cast<int>(pLevel->GetConsoleY()) + tInset;
        const int tRgt = static_cast<int>(pLevel->GetConsoleX() + pLevel->GetConsoleW()) - tInset;
        const int tBot = static_cast<int>(pLevel->GetConsoleY() + pLevel->GetConsoleH()) - tInset;
        const int tStripLft = static_cast<int>(tStrip.mLft);
        const int tStripBot = static_cast<int>(tStrip.mBot);
        const long tShown = ktest::Brightness(tLog, tLft, tTop, tStripLft, tStripBot) + ktest::Brightness(tLog, tLft, tStripBot, tRgt, tBot);
        long tLines = 0;
        int tCount = 0;
        for (BirchLinkedListEntry* rEntry = pLevel->GetConsoleLines()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ConsoleString* rLine = static_cast<const ConsoleString*>(rEntry->rData);
            if (!rLine->mText || !strcmp(rLine->mText, " ")) continue;
            const long tInk = InkOf(pLevel, rLine);
            if (labs(tShown - tLines) * 100 <= tLines) return tCount;
            if (tShown < tLines + tInk / 2) break;
            tLines += tInk;
            tCount++;
        }
        if (labs(tShown - tLines) * 100 <= tLines) return tCount;
        ADD_FAILURE() << "the log shows part of a line: its ink is " << tShown << ", its newest " << tCount
                      << " lines whole hold " << tLines;
        return -1;
    }

    std::map<std::string, long> mInks;
    ktest::RoomGraphSampleStatics mStatics;
};

TEST_F(SampleManorLog, LongLinesStayClearOfTheSpellStripAndWholeFromBottomToTop)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    ASSERT_NO_FATAL_FAILURE(IntoTheGatehouse(rLevel));
    ::Actor* rTraveller = ::Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);
    // The log spaces its entries with blank lines, as the program starts.
    ::Actor::xPrintPaddingLines = true;
    srand(5);

    // Hurt and short of MP, the traveller's Dark Mending, the strip's one spell, says
    // what it needs.
    rTraveller->SetHealth(10);
    CorrupterMenu::xPlayerMP = 3;

    // Each way the manor writes a long line, played again and again until the log holds
    // nothing older: the line stands on every row of the log, the top one too.
    const float tStep = 100.0f * MirefellLevel::xMapZoom;
    const float tHereX = 383.575f;
    const float tHereY = rLevel->GetConsoleY() * 0.5f;
    const float tStripX = rLevel->GetUnrolledRect().mLft + 20.0f;
    const float tStripY = rLevel->GetUnrolledRect().mTop + 8.0f + 8.0f;
    const struct
    {
        const char* mHow;
        std::function<void()> mPlay;
        const char* mLine;
    } cxCases[] = {
        { "a click on a far room of the map", [&]() { ClickAt(tHereX + 2.0f * tStep, tHereY); },
          "Chapel is not next to you: walk one room at a time with the pad's arrows beside the map or the arrow keys." },
        { "a click on the traveller's own room", [&]() { ClickAt(tHereX, tHereY); },
          "You are in Gatehouse. Walk with the pad's arrows beside the map or the arrow keys." },
        { "the Up key where there is no way", [&]() { Tap(SDL_SCANCODE_UP); },
          "Gatehouse has no way north. Ways out: east, south." },
        { "a click on Dark Mending in the strip", [&]() { ClickAt(tStripX, tStripY); },
          "Dark Mending needs 5 MP, and you have 3." },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mHow);
        int tMost = 0;
        for (int i = 0; i < 24; i++) {
            SCOPED_TRACE(i);
            rCase.mPlay();
            Ticks(2);
            const int tCount = rLevel->GetConsoleLineCount();
            ASSERT_GE(tCount, 2);
            ASSERT_TRUE(!strcmp(rLevel->GetConsoleLine(tCount - 1), rCase.mLine) ||
                        !strcmp(rLevel->GetConsoleLine(tCount - 2), rCase.mLine))
                << rLevel->GetConsoleLine(tCount - 2) << " / " << rLevel->GetConsoleLine(tCount - 1);
            const int tShown = ShownWhole(rLevel);
            ASSERT_GE(tShown, 0);
            tMost = std::max(tMost, tShown);
        }
        // The full log shows a line on nearly every row.
        EXPECT_GE(tMost, 13) << "the log shows few lines";
    }

    // A fight with the cellar rat, Enter waiting for it: its rolls and blows, on every
    // row as well.
    rTraveller->SetHealth(rTraveller->GetCombatStatistics().mHealthMax);
    int tAfterFirstRoll = -1;
    for (int i = 0; i < 200 && tAfterFirstRoll < 20; i++) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(UntilTravellersTurn());
        Tap(SDL_SCANCODE_RETURN);
        Ticks(2);
        ASSERT_GE(ShownWhole(rLevel), 0);
        if (tAfterFirstRoll >= 0) tAfterFirstRoll++;
        for (int l = 0; l < rLevel->GetConsoleLineCount() && tAfterFirstRoll < 0; l++)
            if (strstr(rLevel->GetConsoleLine(l), ") vs (")) tAfterFirstRoll = 0;
    }
    EXPECT_GE(tAfterFirstRoll, 0) << "the rat never came";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

} // namespace
