// The sample data as start-up sees it: the laid-out data folder as the working folder,
// a fresh lump manager, data library and script state with the engine's script
// functions, and the font settings the start-up scripts change, all put back after.
#pragma once
#include "support/DestroyedEnemiesGuard.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/script/LuaManager.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/FontFixtures.h"
#include "present/images/BirchBitmap.h"
#include "support/ValueGuard.h"

#include <boost/filesystem.hpp>

namespace ktest {

// The sample data's paths are relative to the executable's folder.
class WorkingFolder
{
public:
    explicit WorkingFolder(const boost::filesystem::path& pFolder) : mSaved(boost::filesystem::current_path())
    {
        boost::filesystem::current_path(pFolder);
    }
    ~WorkingFolder() { boost::filesystem::current_path(mSaved); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    boost::filesystem::path mSaved;
};

// The folder the sample data is laid out in, beside the test fixtures.
inline boost::filesystem::path SampleDataFolder()
{
    return boost::filesystem::path(KESTREL_FIXTURE_DIR).parent_path() / "bin";
}

class SampleDataTest : public FontTest
{
protected:
    DestroyedEnemiesGuard mDestroyedEnemies;
    Global* rGlobal = Global::Shared();
    ValueGuard<LuaManager*> mLuaGuard{rGlobal->gLuaManager};
    ValueGuard<DataLibrary*> mLibraryGuard{rGlobal->gDataLibrary};
    ValueGuard<BirchLumpManager*> mLumpGuard{rGlobal->gLumpManager};
    ValueGuard<BirchFont*> mSystemGuard{rGlobal->gSystemFont};
    ValueGuard<BirchFont*> mBitmapGuard{rGlobal->gBitmapFont};
    ValueGuard<float> mFadeTop{BirchFont::xDownfadeBegin};
    ValueGuard<float> mFadeBottom{BirchFont::xDownfadeEnd};
    ValueGuard<int> mOutline{BirchFont::xOutlineSize};
    ValueGuard<bool> mSilence{LuaManager::xFailSilently, false};
    ValueGuard<BitmapInterruptFunc> mInterrupt{BirchBitmap::xInterruptCall, nullptr};
    WorkingFolder mFolder{SampleDataFolder()};
    LuaManager* mLua = nullptr;
    DataLibrary* mLibrary = nullptr;
    BirchLumpManager* mLumps = nullptr;

    void SetUp() override
    {
        FontTest::SetUp();
        mLumps = new BirchLumpManager();
        rGlobal->gLumpManager = mLumps;
        mLibrary = new DataLibrary();
        rGlobal->gDataLibrary = mLibrary;
        mLua = new LuaManager();
        rGlobal->gLuaManager = mLua;
        // Startup.lua calls into the loading screen and the audio manager as well.
        RegisterLuaFunctions(mLua->GetLuaState());
    }
    void TearDown() override
    {
        // The sample new game names the pause menu's campfire and gem-cutter scripts.
        AdventureMenu::ResetStatics();
        rGlobal->gLuaManager = nullptr;
        delete mLua;
        rGlobal->gDataLibrary = nullptr;
        delete mLibrary;
        rGlobal->gLumpManager = nullptr;
        delete mLumps;
        FontTest::TearDown();
    }
};

} // namespace ktest
