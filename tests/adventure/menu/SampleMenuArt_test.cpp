// The sample data's pause menu: start-up loads the placeholder art written at build
// time and the fonts' aliases, so a menu finds every font and image, and the
// property lines' image tags are registered; the text entry a save's note is typed
// on finds its keyboard and faces.
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "menus/entry/StringEntry.h"
#include "present/images/BirchBitmap.h"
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

TEST_F(SampleMenuArt, StartUpGivesTheTextEntryItsKeyboard)
{
    AdventureMenu::ResetStatics();
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    const StringEntry tEntry;
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("not found"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("Warning"), std::string::npos) << tPrinted;
    ASSERT_TRUE(tEntry.IsReady());

    // The entry draws the keyboard from (278, 61) and lights a key by the same place in
    // the lit picture: both reach past every key.
    for (const char* rPath : { "Root/Images/AdventureUI/String/Base", "Root/Images/AdventureUI/String/Pressed" }) {
        const BirchBitmap* rImage = static_cast<BirchBitmap*>(mLibrary->GetEntry(rPath));
        ASSERT_NE(rImage, nullptr) << rPath;
        for (int i = 0; i < StringEntry::cxKeys; i++) {
            EXPECT_LE(tEntry.GetKeyRect(i).mRgt, 278.0f + rImage->GetWidth()) << rPath << " key " << i;
            EXPECT_LE(tEntry.GetKeyRect(i).mBot, 61.0f + rImage->GetHeight()) << rPath << " key " << i;
        }
    }
    AdventureMenu::ResetStatics();
}

} // namespace
