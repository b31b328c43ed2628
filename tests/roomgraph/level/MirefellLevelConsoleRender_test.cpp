// The console pane on screen: lines stacked from the bottom by their heights, the
// quarter-step gap of a padding line (none when it is the newest), the frame, the
// key prompt that lifts the lines, and lines beside the spell strip kept clear of it.
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/FontFixtures.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/RoomGraphAssets.h"
#include "support/StaticGuards.h"
#include "support/ValueGuard.h"
#include "textadv/draw/TextLevelDrawFixture.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class ConsoleRender : public ktest::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        mLibraryOwned = new DataLibrary();
        DataLibrary& mLibrary = *mLibraryOwned;
        Global::Shared()->gDataLibrary = &mLibrary;
        Global::Shared()->gMapManager = &mMaps;
        ktest::AddRoomGraphImages(&mLibrary);
        BirchFont* tFont = new BirchFont();
        tFont->ConstructWith(ktest::cxTestFontPath, 16, 0);
        mLibrary.RegisterFont("Console Face", tFont, "None");
        mLibrary.RegisterFontAlias("Console Face", "Classic Level Main");
        mLibrary.RegisterFontAlias("Console Face", "Classic Level Small");
        mLevel = new MirefellLevel();
        mMaps.ReceiveLevel(mLevel);
        ASSERT_TRUE(mLevel->AreAssetsReady());
    }
    void TearDown() override
    {
        mMaps.ReceiveLevel(nullptr);
        // The font goes before the font library closes.
        Global::Shared()->gDataLibrary = nullptr;
        delete mLibraryOwned;
        FontTest::TearDown();
    }
    // The topmost canvas row holding a pixel of the colour (one channel above 150,
    // the others below 100), or -1; the console's bottom edge is the canvas's.
    int TopOf(const ktest::Readback& pPixels, int pChannel) const
    {
        for (int y = 0; y < ktest::cxCanvasSide; y++) {
            for (int x = 3; x < ktest::cxCanvasSide; x++) {
                const ktest::Pixel tPixel = pPixels.At(x, y);
                const int tValues[3] = { tPixel.r, tPixel.g, tPixel.b };
                bool tMatch = tValues[pChannel] > 150;
                for (int c = 0; c < 3; c++)
                    if (c != pChannel && tValues[c] > 100) tMatch = false;
                if (tMatch) return y;
            }
        }
        return -1;
    }
    ktest::Readback Draw()
    {
        ktest::CanvasScope tCanvas;
        glTranslatef(0.0f, -(368.0f + 400.0f - 256.0f), 0.0f);
        mLevel->RenderConsolePane();
        return ktest::Readback();
    }

    DataLibrary* mLibraryOwned = nullptr;
    MapManager mMaps;
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<MapManager*> mMapsGuard{Global::Shared()->gMapManager};
    ktest::ValueGuard<bool> mSmallFont{MirefellLevel::xUseSmallConsoleFont, true};
    ktest::ValueGuard<bool> mLineBreak{MirefellLevel::xNextLineHasBreak, false};
    ktest::ValueGuard<float> mZoom{MirefellLevel::xMapZoom};
    MirefellLevel* mLevel = nullptr;
};

TEST_F(ConsoleRender, LinesStackByTheirHeightsAndPaddingAddsAQuarterStep)
{
    const float tHeight = static_cast<float>(mLevel->GetConsoleFont()->GetTextHeight());
    mLevel->AppendToConsole("Blue", 0.0f, KestrelColor::MapRGBAF(0, 0, 1, 1));
    mLevel->AppendToConsole(" ");
    mLevel->AppendToConsole("Green", 0.0f, KestrelColor::MapRGBAF(0, 1, 0, 1));
    mLevel->AppendToConsole("Red", 40.0f, KestrelColor::MapRGBAF(1, 0, 0, 1));
    const ktest::Readback tPixels = Draw();
    const int tRed = TopOf(tPixels, 0);
    const int tGreen = TopOf(tPixels, 1);
    const int tBlue = TopOf(tPixels, 2);
    ASSERT_GE(tRed, 0);
    ASSERT_GE(tGreen, 0);
    ASSERT_GE(tBlue, 0);
    // The newest line stands on the first baseline: height - indent + step.
    const float tStep = (tHeight + 2.0f) * -1.3f;
    EXPECT_NEAR(tRed, 256.0f - 3.0f + tStep, tHeight / 2.0f);
    // A line 40 high moves the next one up by 42; a padding line between two others
    // adds a quarter step to the usual height + 2.
    EXPECT_NEAR(tRed - tGreen, 42, 1);
    EXPECT_NEAR(tGreen - tBlue, (tHeight + 2.0f) - tStep / 4.0f, 1.5f);
    // The frame: grey at the left edge and along the bottom.
    EXPECT_NEAR(tPixels.At(1, 100).r, 192, 2);
    EXPECT_NEAR(tPixels.At(100, 255).g, 192, 2);

    // A padding line as the newest adds no gap.
    mLevel->AppendToConsole(" ");
    const ktest::Readback tPadded = Draw();
    EXPECT_EQ(TopOf(tPadded, 0), tRed);
}

// While the level waits for a key the red prompt stands on the first baseline and
// every line moves up one step.
TEST_F(ConsoleRender, TheKeyPromptTakesTheFirstBaselineAndLiftsTheLinesOneStep)
{
    const float tHeight = static_cast<float>(mLevel->GetConsoleFont()->GetTextHeight());
    const float tStep = (tHeight + 2.0f) * -1.3f;
    mLevel->AppendToConsole("Green", 0.0f, KestrelColor::MapRGBAF(0, 1, 0, 1));
    const int tGreen = TopOf(Draw(), 1);
    ASSERT_GE(tGreen, 0);
    EXPECT_EQ(TopOf(Draw(), 0), -1) << "no prompt without a wait";

    mLevel->WaitOnKeypress();
    const ktest::Readback tWaiting = Draw();
    const int tPrompt = TopOf(tWaiting, 0);
    ASSERT_GE(tPrompt, 0) << "the prompt is drawn in red";
    // Both lines begin with a capital, so their tops stand alike on one baseline.
    EXPECT_NEAR(tPrompt, tGreen, 1) << "the prompt takes the newest line's place";
    EXPECT_NEAR(TopOf(tWaiting, 1), tGreen + tStep, 1) << "the newest line is one step higher";
}

// Three spells make the strip at the log's top right three rows and more high. A
// line too wide for the room left of it is drawn beside it in pieces, stacked upward;
// as newer lines push it up past the strip it stands on one row again. On no row does
// ink of the log fall inside the strip, and the log shows every line it shows whole:
// its ink beside the strip is that of its newest lines.
TEST_F(ConsoleRender, LinesBesideTheSpellStripWrapToTheRoomLeftOfIt)
{
    // The strip's frame and names need the corrupter's fonts and border image, which a
    // level finds when it is made.
    mLibraryOwned->RegisterFontAlias("Console Face", "Corrupter Menu Main");
    mLibraryOwned->RegisterFontAlias("Console Face", "Corrupter Menu Small");
    mLibraryOwned->AddPath("Root/Images/GUI/3DUI/");
    mLibraryOwned->RegisterPointer("Root/Images/GUI/3DUI/CardBorder", new BirchBitmap(), BirchBitmap::DeleteThis);
    mLevel = new MirefellLevel();
    mMaps.ReceiveLevel(mLevel);
    ASSERT_TRUE(mLevel->GetCorrupterMenu()->IsReady());
    ktest::StaticListGuard tSpellsGuard{MagicPack::xMagicList};
    for (const char* rName : { "Mend", "Ward", "Blink" }) {
        MagicPack* tSpell = new MagicPack();
        tSpell->SetName(rName);
        tSpell->SetCorrupterMenuFlag(true);
        MagicPack::GetMagicList()->AddElement(rName, tSpell, RootObject::DeleteThis);
    }
    mLevel->SetMagicScript("Spells.lua");
    mLevel->Update();
    const TwoDimensionReal tStrip = mLevel->GetUnrolledRect();
    ASSERT_FLOAT_EQ(tStrip.GetHeight(), 16.0f + 3.0f * 17.0f);
    ASSERT_FLOAT_EQ(tStrip.mLft, 966.0f - 225.0f);

    BirchFont* rFont = mLevel->GetConsoleFont();
    const std::string tLong = "The long line of this log runs on past the strip's left edge, "
                              "word after word, until it ends here at last.";
    ASSERT_GT(rFont->GetTextWidth(tLong.c_str()), 741);
    ASSERT_LT(rFont->GetTextWidth(tLong.c_str()), 950);
    const KestrelColor tGrey = KestrelColor::MapRGBAF(0.8f, 0.8f, 0.8f, 1.0f);
    const auto InkOf = [&](const char* pText) {
        ktest::PieceReader tAlone([&]() {
            tGrey.SetAsMixer();
            rFont->DrawText(8.0f, 300.0f, 0, 1.0f, pText);
            KestrelColor::ClearMixer();
        });
        return ktest::Brightness(tAlone, 0, 280, 1024, 350);
    };
    const long tLongInk = InkOf(tLong.c_str());
    const long tShortInk = InkOf("Step.");

    mLevel->AppendToConsole(tLong.c_str());
    bool tSeenBeside = false;
    for (int tNewer = 0; tNewer < 24; tNewer++) {
        SCOPED_TRACE(tNewer);
        ktest::PieceReader tLog([this]() { mLevel->RenderConsolePane(); });
        ktest::PieceReader tStripAlone([this, tStrip]() { mLevel->GetCorrupterMenu()->RenderUnrolledMenu(tStrip); });
        int tUnder = 0;
        for (int y = 368; y < static_cast<int>(tStrip.mBot); y++)
            for (int x = 741; x < 966; x++) {
                const ktest::RGB tGot = tLog.At(x, y);
                const ktest::RGB tWant = tStripAlone.At(x, y);
                if (abs(tGot.r - tWant.r) + abs(tGot.g - tWant.g) + abs(tGot.b - tWant.b) > 6) tUnder++;
            }
        EXPECT_EQ(tUnder, 0) << "the log's ink runs under the strip";

        // Beside the strip and below it, inside the frame: the newest short lines, then
        // the long line whole or not at all.
        const int tStripBot = static_cast<int>(tStrip.mBot);
        const long tShown = ktest::Brightness(tLog, 3, 371, 741, tStripBot) + ktest::Brightness(tLog, 3, tStripBot, 963, 765);
        const long tShorts = tShortInk * tNewer;
        const bool tWhole = labs(tShown - tShorts - tLongInk) * 100 <= tShown;
        // Gone, with the oldest short lines too once the log is full.
        const long tShortsShown = (tShown + tShortInk / 2) / tShortInk;
        const bool tGone = tShortsShown <= tNewer && labs(tShown - tShortsShown * tShortInk) * 100 <= tShown + 1;
        EXPECT_TRUE(tWhole || tGone) << "ink " << tShown << ", short lines " << tShorts << ", the long line " << tLongInk;
        // Ink right of the short lines and above the strip's foot is the long line's.
        if (tWhole && ktest::Brightness(tLog, 300, 371, 741, tStripBot) > 0) tSeenBeside = true;
        mLevel->AppendToConsole("Step.", 0.0f, tGrey);
    }
    EXPECT_TRUE(tSeenBeside) << "the long line never stood beside the strip";
}

} // namespace
