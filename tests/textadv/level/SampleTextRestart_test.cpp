// The sample text adventure's "restart" command does what the options' help says of
// it: like "Back to Title Screen", it leaves the game for the title.
#include "textadv/screens/SampleTextFixture.h"

#include <gtest/gtest.h>

namespace {

using ktest::SampleTextScreens;

TEST_F(SampleTextScreens, TheRestartCommandReturnsToTheTitle)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    const HRTMenuOptionPack& rHelp = rLevel->GetOptionsScreen()->GetOptionRow(TextLevOptions::cxRowTitle).mRow;
    ASSERT_NE(strstr(rHelp.mDescriptions[0], "[restart]"), nullptr) << rHelp.mDescriptions[0];

    Type("restart");
    EXPECT_EQ(TextLevel::Fetch(), nullptr);
    HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
    ASSERT_NE(rTitle, nullptr);
    EXPECT_TRUE(rTitle->AreResourcesReady());
    EXPECT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuMain);
}

} // namespace
