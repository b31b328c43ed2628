// The sample data's sphere grid, run from the laid-out data folder: the four level
// files made at build time, and the main menu's "Sphere Grid" button that opens the
// level select on them with the art it needs.
#include "core/lumps/BirchLumpManager.h"
#include "menus/MenuTestFixture.h"
#include "minigames/spheregrid/VavuViduriLevel.h"
#include "support/DeletionQueueGuard.h"
#include "support/GLContext.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

using Level = VavuViduriLevel;

// Holds the working folder for the length of each test, so the relative Data/ paths below are
// looked up in the sample data folder.
class SampleSphereGrid : public ktest::MenuTest
{
protected:
    ktest::WorkingFolder mFolder{ ktest::SampleDataFolder() };
};

TEST_F(SampleSphereGrid, TheFourLevelFilesReadCleanly)
{
    struct Case { const char* mPath; int mWidth, mHeight, mBlue; float mX, mY; int mFacing; };
    // Start positions are in cells, held as floats: 3.0f, 10.0f is column 3, row 10. The blue
    // counts all differ, so a count alone tells which level was loaded.
    const Case cxCases[] = {
        { "Data/VavuViduri/Level0000.blf", 24, 24, 7, 3.0f, 10.0f, Level::cxFaceUp },
        { "Data/VavuViduri/Level0001.blf", 24, 24, 9, 2.0f, 6.0f, Level::cxFaceUp },
        { "Data/VavuViduri/Level0002.blf", 24, 24, 15, 5.0f, 8.0f, Level::cxFaceRight },
        { "Data/VavuViduri/Level0003.blf", 24, 24, 36, 5.0f, 8.0f, Level::cxFaceDown },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mPath);
        Level tLevel;
        ktest::StderrCapture tCapture;
        // The streamed Stop() runs only when the assertion fails, putting the reader's captured
        // output in the message; on success the next line ends the capture instead.
        ASSERT_TRUE(tLevel.ReadFromFile(rCase.mPath)) << tCapture.Stop();
        tCapture.Stop();
        EXPECT_EQ(tLevel.GetGridW(), rCase.mWidth);
        EXPECT_EQ(tLevel.GetGridH(), rCase.mHeight);
        EXPECT_EQ(tLevel.GetBlueCount(), rCase.mBlue);
        EXPECT_FLOAT_EQ(tLevel.GetPlayerX(), rCase.mX);
        EXPECT_FLOAT_EQ(tLevel.GetPlayerY(), rCase.mY);
        EXPECT_EQ(tLevel.GetFacing(), rCase.mFacing);
        // The cast is exact because every start is a whole number. The cell under the player must
        // read as empty, with the start held only in the position and facing.
        EXPECT_EQ(tLevel.GetMapElement(static_cast<int>(rCase.mX), static_cast<int>(rCase.mY)), Level::cxCellEmpty);
    }
}

TEST_F(SampleSphereGrid, TheMainMenuButtonOpensTheSelectOnTheSampleLevels)
{
    // The art is uploaded as it is taken out.
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tGLState;
    ktest::DeletionQueueGuard tQueue;
    BirchLumpManager tLumps;
    // Declared after tLumps, so it is destroyed first, while the manager it guards is still alive.
    ktest::ValueGuard<BirchLumpManager*> tLumpsGuard{ Global::Shared()->gLumpManager, &tLumps };
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sVavuViduriPath', 'S', 'Data/VavuViduri')"));
    FlexMenu* rMenu = new FlexMenu();
    mMaps->PushMenuStack(rMenu);
    mLua->PushExecPop(rMenu, "Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
    Tick();
    Key(40);
    Tick();
    // The click below goes by index, so a button moved in the menu script stops the test here
    // rather than opening something else.
    ASSERT_STREQ(rMenu->GetButtonI(5)->GetName(), "Sphere Grid");
    MouseOnButton(rMenu, 5);
    Tick();
    Click();
    Tick();
    Tick();

    // From here on rMenu is not touched: the menu stack is expected to be empty after the click.
    Level* rLevel = Level::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_EQ(mMaps->GetMenuStackHead(), nullptr);
    EXPECT_TRUE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(rLevel->GetLevelsTotal(), 4);
    for (const char* rPath : { "Root/Images/Sprites/Sphere/Blue", "Root/Images/Sprites/Sphere/Shadow",
                               "Root/Images/Sprites/Rozidovid_Golem/North|3", "Root/Images/Sprites/Rozidovid_Golem/South|0" }) {
        EXPECT_NE(mLibrary->GetBitmap(rPath), nullptr) << rPath;
    }

    // Row 0 starts the first sample level.
    Key(29);
    {
        ktest::StderrCapture tCapture;
        Tick();
    }
    EXPECT_FALSE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(rLevel->GetGridH(), 24);
    // All four grids are 24 high, so it is the 7 blues that single out Level0000 from the others'
    // 9, 15 and 36.
    EXPECT_EQ(rLevel->GetBlueCount(), 7);
}

} // namespace
