// The sample data's main menu, run from the laid-out data folder: its header and
// buttons by priority with their descriptions, the credits screen and its way
// back, and the options menu that takes the main menu's place.
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureDebugFixtures.h"
#include "core/base/BirchLinkedList.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/saves/SaveManager.h"
#include "menus/MenuTestFixture.h"
#include "menus/gallery/GalleryMenu.h"

#include "support/SampleDataFixture.h"
#include "support/TempDir.h"

#include <boost/filesystem.hpp>

namespace {

class SampleMainMenu : public ktest::MenuTest
{
protected:
    FlexMenu* Populate()
    {
        FlexMenu* tMenu = new FlexMenu();
        mMaps->PushMenuStack(tMenu);
        mLua->PushExecPop(tMenu, "Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
        Tick();
        return tMenu;
    }
    void Choose(FlexMenu* pMenu, int pSlot)
    {
        MouseOnButton(pMenu, pSlot);
        Tick();
        Click();
        Tick();
        Tick();
    }
    ktest::WorkingFolder mFolder{ ktest::SampleDataFolder() };
};

TEST_F(SampleMainMenu, ButtonsByPriorityWithTheirDescriptionsUnderAHeader)
{
    FlexMenu* rMenu = Populate();
    EXPECT_TRUE(rMenu->IsIntroRunning());
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Adventure", "Load Game", "Gallery", "Options", "Credits", "Quit" }));
    EXPECT_EQ(rMenu->GetHeaderCount(), 2);
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Kestrel Engine");
    EXPECT_STREQ(rMenu->GetButtonI(5)->GetDescription(), "Leaves the program.");
    EXPECT_TRUE(rMenu->HasDescription());
}

TEST_F(SampleMainMenu, CreditsRebuildTheMenuAndBackRestoresItWithoutAnIntro)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 4);
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Back" }));
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Credits");
    Choose(rMenu, 0);
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Adventure", "Load Game", "Gallery", "Options", "Credits", "Quit" }));
    EXPECT_FALSE(rMenu->IsIntroRunning());
    EXPECT_EQ(mMaps->GetMenuStackHead(), rMenu);
}

TEST_F(SampleMainMenu, OptionsTakeTheMainMenusPlaceAndBackTurnsThemIntoIt)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 3);
    FlexMenu* rOptions = mMaps->GetMenuStackHead();
    ASSERT_NE(rOptions, nullptr);
    EXPECT_EQ(ButtonNames(rOptions), (std::vector<std::string>{ "Menu Look", "Sound Volume", "Apply", "Back" }));
    EXPECT_TRUE(rOptions->GetButtonI(0)->IsOptionMode());
    EXPECT_TRUE(rOptions->GetButtonI(1)->IsSliderMode());
    Choose(rOptions, 3);
    EXPECT_EQ(mMaps->GetMenuStackHead(), rOptions);
    EXPECT_EQ(ButtonNames(rOptions), (std::vector<std::string>{ "Adventure", "Load Game", "Gallery", "Options", "Credits", "Quit" }));
}

TEST_F(SampleMainMenu, QuitEndsTheProgram)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 5);
    EXPECT_TRUE(Global::Shared()->gQuit);
}

TEST_F(SampleMainMenu, LoadGameOpensTheBrowserOnTheTwoSampleSaves)
{
    SaveManager tSaves;
    ktest::ValueGuard<SaveManager*> tSavesGuard{Global::Shared()->gSaveManager, &tSaves};
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', 'Data/Adventure')"));
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 1);
    ASSERT_TRUE(rMenu->IsLoadingMode());
    ASSERT_EQ(rMenu->GetLoadingList()->GetListSize(), 2);
    EXPECT_STREQ(rMenu->GetLoadingList()->GetNameOfElementBySlot(0), "3");
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mNote, "After the first fights");
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mPartyNames[0], "Zev_Human");
    EXPECT_EQ(rMenu->GetPreviewInRow(1)->mPartyLevels[0], 2);
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mPartyNames[1], "Radavidovi_Human");
    rMenu->DeactivateLoadingMode();
}

TEST_F(SampleMainMenu, GalleryShowsItsEntriesOverTheMenu)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 2);
    EXPECT_TRUE(mMaps->IsGalleryShown());
    EXPECT_EQ(mMaps->GetGalleryMenu()->GetEntryList()->GetListSize(), 3);
}

TEST_F(SampleMainMenu, AdventureClosesTheMenuAndBuildsTheSampleField)
{
    // A copy of the adventure folder: the field's first load writes into its archive.
    ktest::TempDir tDir;
    const boost::filesystem::path tRoot = boost::filesystem::path(tDir.Path()) / "Adventure";
    boost::filesystem::create_directories(tRoot / "Maps" / "Field");
    for (const char* tFile : { "MapData.blf", "Constructor.lua" }) {
        boost::filesystem::copy_file(boost::filesystem::path("Data/Adventure/Maps/Field") / tFile, tRoot / "Maps" / "Field" / tFile);
    }
    boost::filesystem::create_directories(tRoot / "Debug");
    boost::filesystem::copy_file("Data/Adventure/Debug/DebugLists.lua", tRoot / "Debug" / "DebugLists.lua");
    ktest::DebugListsGuard tDebugLists;
    BirchLumpManager tLumps;
    ktest::ValueGuard<BirchLumpManager*> tLumpsGuard{Global::Shared()->gLumpManager, &tLumps};
    ktest::ValueGuard<char*> tRootGuard{AdventureLevel::xRootPath, nullptr};
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + tRoot.string() + "')"));
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 0);
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_STREQ(rLevel->GetName(), "Field");
    EXPECT_NE(rLevel->GetDoorList()->GetElementByName("FrontDoor"), nullptr);
    EXPECT_EQ(mMaps->GetMenuStackHead(), nullptr);
    // The debug menu's lists are filled for the field.
    EXPECT_EQ(AdventureDebug::xWarpDestinationsTotal, 1);
    free(AdventureLevel::xRootPath);
}

} // namespace
