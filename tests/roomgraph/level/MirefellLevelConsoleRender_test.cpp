// The console pane on screen: lines stacked from the bottom by their heights, the
// quarter-step gap of a padding line (none when it is the newest), the frame, and
// the key prompt that lifts the lines.
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/FontFixtures.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/RoomGraphAssets.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>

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

} // namespace
