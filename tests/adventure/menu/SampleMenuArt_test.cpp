// The sample data's pause menu: start-up loads the placeholder art written at build
// time and the fonts' aliases, so a menu finds every font and image, and the
// property lines' image tags are registered.
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using SampleMenuArt = ktest::SampleDataTest;

TEST_F(SampleMenuArt, StartUpGivesTheMenuAllItsArt)
{
    AdventureMenu::ResetStatics();
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;

    {
        AdventureMenu tMenu;
        EXPECT_TRUE(tMenu.AreImagesReady());
    }
    ASSERT_EQ(AdventureMenu::xTextImgRemapsTotal, 6);
    EXPECT_STREQ(AdventureMenu::xTextImgRemap[0], "HP18");
    EXPECT_NE(mLibrary->GetEntry(AdventureMenu::xTextImgPath[0]), nullptr);
    AdventureMenu::ResetStatics();
}

} // namespace
