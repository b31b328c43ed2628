// The sample text adventure's "restart" command does what the options' help says of
// it: like "Back to Title Screen", it asks first, and only its Yes leaves the game for
// the title; its No goes back to the game.
#include "textadv/screens/SampleTextFixture.h"

#include <gtest/gtest.h>

namespace {

using ktest::SampleTextScreens;

TEST_F(SampleTextScreens, TheRestartCommandAsksBeforeReturningToTheTitle)
{
    // The confirmation is drawn from images as wide as the canvas.
    ktest::ValueGuard<int> tMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    const HRTMenuOptionPack& rHelp = rOptions->GetOptionRow(TextLevOptions::cxRowTitle).mRow;
    ASSERT_NE(strstr(rHelp.mDescriptions[0], "[restart]"), nullptr) << rHelp.mDescriptions[0];

    // The question the options' "Back to Title Screen" asks, answered No there.
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    ClickAt(300.0f, rOptions->GetOptionRow(TextLevOptions::cxRowTitle).mHitbox.mTop + 15.0f);
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    const std::string tQuestion = rOptions->GetConfirmText();
    ClickAt(540.0f, 380.0f);
    ClickAt(960.0f, 680.0f);
    ASSERT_FALSE(rOptions->IsActive());
    Ticks(TextLevOptions::cxFadeTicks);

    // "restart" asks the same, over the game, with its No and Yes boxes drawn.
    Type("restart");
    Ticks(TextLevOptions::cxFadeTicks);
    ASSERT_EQ(TextLevel::Fetch(), rLevel) << "the game was thrown away unasked";
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    EXPECT_EQ(rOptions->GetConfirmText(), tQuestion);
    EXPECT_EQ(tQuestion, "Return to title screen?");
    {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        EXPECT_TRUE(tReader.Near(480, 364, ktest::RGB{ 107, 47, 47 }, 8)) << "No";
        EXPECT_TRUE(tReader.Near(750, 364, ktest::RGB{ 47, 107, 58 }, 8)) << "Yes";
    }

    // No: the game goes on and takes commands again.
    ClickAt(540.0f, 380.0f);
    EXPECT_FALSE(rOptions->IsActive());
    Ticks(TextLevOptions::cxFadeTicks);
    Type("look");
    EXPECT_EQ(NewestLine(), "A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.");

    // Yes: the title replaces the game.
    Type("restart");
    Ticks(TextLevOptions::cxConfirmTicks);
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    ClickAt(800.0f, 380.0f);
    EXPECT_EQ(TextLevel::Fetch(), nullptr);
    HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
    ASSERT_NE(rTitle, nullptr);
    EXPECT_TRUE(rTitle->AreResourcesReady());
    EXPECT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuMain);
}

} // namespace
