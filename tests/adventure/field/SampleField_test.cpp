// The sample adventure field ("Data/Adventure/Maps/Field", packed from demo/adventure)
// built through its constructor the way the main menu's button does it: two collision
// layers with shaped walls, a door, a chest, a ladder and a lamp; the first load
// writes the collision outline back, the next reads it.
#include "AdventureLevelFixture.h"

#include "adventure/field/ClimbablePackage.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/script/LuaManager.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"
#include "world/tilemaps/CollisionPack.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <optional>

namespace {

boost::filesystem::path SampleAdventureRoot()
{
    // The fixtures folder sits beside bin/ in the build tree.
    return boost::filesystem::path(KESTREL_FIXTURE_DIR).parent_path() / "bin" / "Data" / "Adventure";
}

class SampleField : public ktest::AdventureLevelTest
{
protected:
    void SetUp() override
    {
        AdventureLevelTest::SetUp();
        // Tilesets become textures, and collision layers read their tiles through them.
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        DisplayManager::WrangleExec();
        AdventureLevel::HookToLuaState(L());
        // The constructor gives the level's pause menu its map.
        AdventureMenu::HookToLuaState(L());
        LuaManager::HookToLuaState(L());
        DataLibrary::HookToLuaState(L());
        // A copy of the field's folder: the first load writes into its archive.
        const boost::filesystem::path tSource = SampleAdventureRoot() / "Maps" / "Field";
        mRoot = boost::filesystem::path(mWorkDir.Path()) / "Adventure";
        boost::filesystem::create_directories(mRoot / "Maps" / "Field");
        for (const char* tFile : {"MapData.blf", "Constructor.lua"}) {
            boost::filesystem::copy_file(tSource / tFile, mRoot / "Maps" / "Field" / tFile);
        }
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mRoot.string() + "')\n"));
    }
    void Construct()
    {
        ASSERT_TRUE(Run("LM_ExecuteScript('" + (mRoot / "Maps" / "Field" / "Constructor.lua").string() + "', 0)\n"));
    }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
    boost::filesystem::path mRoot;
    BirchLumpManager mLumps;
    ktest::ValueGuard<BirchLumpManager*> mLumpsGuard{Global::Shared()->gLumpManager, &mLumps};
};

TEST_F(SampleField, BuildsFromItsConstructor)
{
    ktest::StderrCapture tCapture;
    Construct();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_NE(tPrinted.find("Constructor.lua: field built."), std::string::npos) << tPrinted;
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_STREQ(rLevel->GetName(), "Field");
    EXPECT_EQ(rLevel->GetMapWidth(), 12);
    EXPECT_EQ(rLevel->GetCollisionDepthsTotal(), 2);
    EXPECT_EQ(rLevel->GetRayCollisionEnginesTotal(), 2);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerStartX(), 2.0f);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerStartY(), 8.0f);
    EXPECT_NE(rLevel->GetDoorList()->GetElementByName("FrontDoor"), nullptr);
    EXPECT_NE(rLevel->GetChestList()->GetElementByName("Chest1"), nullptr);
    const ClimbablePackage* rLadder = static_cast<ClimbablePackage*>(rLevel->GetClimbableList()->GetElementByName("Ladder"));
    ASSERT_NE(rLadder, nullptr);
    EXPECT_TRUE(rLadder->mIsLadder);
    EXPECT_EQ(rLadder->mUpperDepth, 1);
    EXPECT_NE(rLevel->GetLightList()->GetElementByName("Lamp"), nullptr);
    EXPECT_TRUE(rLevel->IsLightingActive());
    // Walls, a shaped corner and open floor; the ledge is open only one layer up.
    EXPECT_TRUE(rLevel->GetClipAt(4.0f, 4.0f, 0.0f, 0));
    EXPECT_FALSE(rLevel->GetClipAt(40.0f, 40.0f, 0.0f, 0));
    EXPECT_TRUE(rLevel->GetClipAt(150.0f, 20.0f, 0.0f, 0));
    EXPECT_FALSE(rLevel->GetClipAt(150.0f, 20.0f, 0.0f, 1));
    const CollisionPack* rGround = rLevel->GetCollisionPack(0);
    ASSERT_NE(rGround, nullptr);
    EXPECT_EQ(rGround->mClipGrid[1][3], 10); // the triangle
    EXPECT_EQ(rGround->mClipGrid[3][4], 5);  // the half tile

    // Built once, the outline now lies in the archive: a second load reads it.
    mLumps.Open((mRoot / "Maps" / "Field" / "MapData.blf").string().c_str());
    EXPECT_TRUE(mLumps.DoesLumpExist("RCE00"));
    EXPECT_TRUE(mLumps.DoesLumpExist("RCE01"));
    mLumps.Close();
    Construct();
    ASSERT_NE(AdventureLevel::Fetch(), nullptr);
    EXPECT_EQ(AdventureLevel::Fetch()->GetRayCollisionEnginesTotal(), 2);
}

} // namespace
