// The sample data's debug lists and release build script, run from the laid-out
// sample folder as the game runs them.
#include "adventure/debug/AdventureDebug.h"

#include "adventure/debug/AdventureDebugFixtures.h"
#include "adventure/debug/BuildPackage.h"
#include "adventure/debug/ScriptHunter.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/files/BirchFileSystem.h"
#include "support/LibraryLuaFixture.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Loads the sample's own Lua files into a hooked Lua state and holds the results against the files
// on disk. One test runs the debug list script, builds the warp menu from it, and looks up each
// listed map, scene and form before sending the script checker over the sample. The other scans
// for build scripts and compares the shell text that the one package writes. The lists and
// packages sit in static state, and the paths are relative, so both tests lean on the fixture's
// guard and working folder.
class SampleDebugDataTest : public ktest::LibraryLuaTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the hooks below register into the Lua state that
        // L() hands back.
        LibraryLuaTest::SetUp();
        AdventureDebug::HookToLuaState(L());
        BuildPackage::HookToLuaState(L());
        DataLibrary::HookToLuaState(L());
    }
    ktest::DebugListsGuard mLists;
    // As a member this lives from before SetUp until after TearDown, so relative paths such as
    // "Data/Maps" hold for the whole test.
    ktest::WorkingFolder mFolder{ktest::SampleDataFolder()};
};

TEST_F(SampleDebugDataTest, ListsWarpToTheSampleMaps)
{
    mLua->ExecuteLuaFile("Data/Adventure/Debug/DebugLists.lua");
    ASSERT_EQ(AdventureDebug::xWarpDestinationsTotal, 2);
    AdventureDebug tMenu;
    tMenu.BuildWarpListing();
    // Two destinations give one top entry: both maps are children of the same folder node.
    ASSERT_EQ(tMenu.GetWarpTree()->GetListSize(), 1);
    const WarpListing* rFolder = static_cast<const WarpListing*>(tMenu.GetWarpTree()->GetHead());
    ASSERT_NE(rFolder->mChildren, nullptr);
    ASSERT_EQ(rFolder->mChildren->GetListSize(), 2);
    // The maps are found below "Data", the root path the launch sets.
    for (int i = 0; i < 2; i++) {
        const WarpListing* rMap = static_cast<const WarpListing*>(rFolder->mChildren->GetElementBySlot(i));
        // An assertion that ends the test, since a null name must not reach the %s format below.
        ASSERT_NE(rMap->mName, nullptr);
        EXPECT_TRUE(BirchFileSystem::FileExists("Data/Maps/%s/Constructor.lua", rMap->mName)) << rMap->mName;
    }
    ASSERT_EQ(AdventureDebug::xScenesTotal, 1);
    // Slot 0 may be read only because the total was asserted to be 1 just before.
    EXPECT_TRUE(BirchFileSystem::FileExists("Data/Adventure/Chapter1Scenes/%s/Debug_Startup.lua", AdventureDebug::xSceneListing[0]));
    ASSERT_EQ(AdventureDebug::xFormsTotal, 1);
    EXPECT_TRUE(BirchFileSystem::FileExists("Data/Adventure/FormHandlers/%s.lua", AdventureDebug::xFormListing[0]));

    // The script checker finds nothing in the sample's scripts.
    ASSERT_EQ(AdventureDebug::FetchScriptHunterPaths()->GetListSize(), 1);
    ScriptHunter tHunter;
    tHunter.SetTargetDirectory(static_cast<const char*>(AdventureDebug::FetchScriptHunterPaths()->GetHead()));
    ktest::StderrCapture tCapture;
    tHunter.Execute();
    EXPECT_EQ(tCapture.Stop().find("Warning"), std::string::npos);
}

TEST_F(SampleDebugDataTest, BuildScriptPackagesTheSampleOnce)
{
    BuildPackage::Scan();
    // The second scan must not list the package again; the size below stays 1.
    BuildPackage::Scan();
    BirchLinkedList* rList = BuildPackage::FetchBuildList();
    ASSERT_EQ(rList->GetListSize(), 1);
    EXPECT_STREQ(rList->GetNameOfElementBySlot(0), "Sample Release");
    // The stamp becomes part of the backup folder's name, so a fixed 5 makes the expected text
    // "Release Backup 5" repeatable.
    ktest::ValueGuard<long (*)()> tStamp{BuildPackage::xBackupStamp, []() { return 5L; }};
    FILE* tFile = tmpfile();
    static_cast<BuildPackage*>(rList->GetHead())->Execute(true, tFile);
    std::string tText;
    // The same stream was just written, and C requires a reposition before reading it back.
    rewind(tFile);
    for (int c = fgetc(tFile); c != EOF; c = fgetc(tFile)) tText += static_cast<char>(c);
    fclose(tFile);
    // The order matters as much as the lines: an old Release is moved away before mkdir, and the
    // Debug folder can be removed only after Data was copied.
    EXPECT_EQ(tText, "if test -e 'Release'; then mv 'Release' 'Release Backup 5'; fi\n"
                     "mkdir 'Release/'\n"
                     "cp './KestrelEngine' 'Release/KestrelEngine'\n"
                     "cp './Bootstrap.lua' 'Release/Bootstrap.lua'\n"
                     "cp './Config_Engine.lua' 'Release/Config_Engine.lua'\n"
                     "cp './Config_Adventure.lua' 'Release/Config_Adventure.lua'\n"
                     "cp './Config_Classic.lua' 'Release/Config_Classic.lua'\n"
                     "cp './LoadCountersSDL.lua' 'Release/LoadCountersSDL.lua'\n"
                     "cp -a './Data' 'Release/Data'\n"
                     "rm -rf 'Release/Data/Adventure/Debug'\n"
                     "mkdir 'Release/Saves'\n");
}

} // namespace
