// The sample data's main menu, run from the laid-out data folder: its header and
// buttons by priority with their descriptions, the credits screen and its way
// back, and the options menu that takes the main menu's place.
#include "menus/MenuTestFixture.h"

#include <boost/filesystem.hpp>

namespace {

namespace fs = boost::filesystem;

// The sample data's paths are relative to the executable's folder.
class WorkingFolder
{
public:
    // The old folder is saved in the initialiser, before the body changes it. The other way round
    // the destructor would go back to pFolder, and later tests would start in the wrong folder.
    explicit WorkingFolder(const fs::path& pFolder) : mSaved(fs::current_path()) { fs::current_path(pFolder); }
    ~WorkingFolder() { fs::current_path(mSaved); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path mSaved;
};

class SampleMainMenu : public ktest::MenuTest
{
protected:
    // The menu goes on the stack before the script fills it, and one tick runs before it is
    // returned, with its intro still going.
    FlexMenu* Populate()
    {
        FlexMenu* tMenu = new FlexMenu();
        mMaps->PushMenuStack(tMenu);
        mLua->PushExecPop(tMenu, "Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
        Tick();
        return tMenu;
    }
    // The mouse gets a tick of its own to reach the button before the click. Two more ticks follow
    // because callers check the outcome straight away.
    void Choose(FlexMenu* pMenu, int pSlot)
    {
        MouseOnButton(pMenu, pSlot);
        Tick();
        Click();
        Tick();
        Tick();
    }
    // As a member it changes the folder before SetUp runs and restores it after TearDown. A
    // fixture folder of "x/fixtures" gives "x/bin".
    WorkingFolder mFolder{ fs::path(KESTREL_FIXTURE_DIR).parent_path() / "bin" };
};

TEST_F(SampleMainMenu, ButtonsByPriorityWithTheirDescriptionsUnderAHeader)
{
    FlexMenu* rMenu = Populate();
    EXPECT_TRUE(rMenu->IsIntroRunning());
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Options", "Credits", "Quit" }));
    EXPECT_EQ(rMenu->GetHeaderCount(), 2);
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Kestrel Engine");
    EXPECT_STREQ(rMenu->GetButtonI(2)->GetDescription(), "Leaves the program.");
    EXPECT_TRUE(rMenu->HasDescription());
}

TEST_F(SampleMainMenu, CreditsRebuildTheMenuAndBackRestoresItWithoutAnIntro)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 1);
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Back" }));
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Credits");
    Choose(rMenu, 0);
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Options", "Credits", "Quit" }));
    EXPECT_FALSE(rMenu->IsIntroRunning());
    // The head is still the same object, so the credits and the way back only refilled this menu,
    // and rMenu stayed usable throughout.
    EXPECT_EQ(mMaps->GetMenuStackHead(), rMenu);
}

TEST_F(SampleMainMenu, OptionsTakeTheMainMenusPlaceAndBackTurnsThemIntoIt)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 0);
    // The options are a new head on the stack, so from here on the test uses rOptions and leaves
    // rMenu alone.
    FlexMenu* rOptions = mMaps->GetMenuStackHead();
    ASSERT_NE(rOptions, nullptr);
    EXPECT_EQ(ButtonNames(rOptions), (std::vector<std::string>{ "Menu Look", "Sound Volume", "Apply", "Back" }));
    EXPECT_TRUE(rOptions->GetButtonI(0)->IsOptionMode());
    EXPECT_TRUE(rOptions->GetButtonI(1)->IsSliderMode());
    Choose(rOptions, 3);
    EXPECT_EQ(mMaps->GetMenuStackHead(), rOptions);
    EXPECT_EQ(ButtonNames(rOptions), (std::vector<std::string>{ "Options", "Credits", "Quit" }));
}

TEST_F(SampleMainMenu, QuitEndsTheProgram)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 2);
    EXPECT_TRUE(Global::Shared()->gQuit);
}

} // namespace
