// A game set up for save tests: a data library with the modes' path settings, a
// map manager with its combat screen, inventory and dialogue box, a control
// manager, a script state and a save manager, all in a scratch folder laid out as
// "Data/Adventure", "Data/Veilwood", "Saves" and "SaveBackups".
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/Global.h"
#include "core/saves/SaveManager.h"
#include "core/base/SysVar.h"
#include "novel/level/VeilwoodLevel.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"
#include "support/DestroyedEnemiesGuard.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

namespace ktest {

class SaveFixture : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        LuaManager::HookToLuaState(L());
        Global* tGlobal = Global::Shared();
        tGlobal->gDataLibrary = &mLibrary;
        tGlobal->gMapManager = &mMaps;
        tGlobal->gControlManager = &mControls;
        tGlobal->gSaveManager = &mSaves;
        tGlobal->gAudioManager = nullptr;

        mDir.Write("Data/Adventure/.keep", "");
        mDir.Write("Data/Veilwood/.keep", "");
        mDir.Write("Saves/.keep", "");
        mDir.Write("SaveBackups/.keep", "");
        std::remove(mDir.File("Saves/.keep").c_str());
        std::remove(mDir.File("SaveBackups/.keep").c_str());
        SetVar("Root/Paths/System/Startup/sAdventurePath", 0.0f, mAdventureRoot.c_str());
        SetVar("Root/Paths/System/Startup/sVeilwoodPath", 0.0f, mVeilwoodRoot.c_str());
        // An owned copy: launch scripts replace the root path through "Root Path".
        AdventureLevel::xRootPath = InitializeString("%s", mAdventureRoot.c_str());
    }

    void TearDown() override
    {
        ResetString(AdventureLevel::xRootPath, nullptr);
        mMaps.ReceiveLevel(nullptr);
        LuaTest::TearDown();
    }

    // Sets a variable's number, and its string when one is given, making it when missing.
    void SetVar(const char* pPath, float pNumber, const char* pText)
    {
        SysVar* tVar = FindVar(pPath);
        if (!tVar) {
            tVar = SysVar::Create();
            mLibrary.AddPath(pPath);
            mLibrary.RegisterPointer(pPath, tVar, DataLibrary::DeleteSysVar);
        }
        tVar->mNumeric = pNumber;
        if (pText) ResetString(tVar->mAlpha, pText);
    }
    SysVar* FindVar(const char* pPath)
    {
        StderrCapture tQuiet;
        return mLibrary.GetSysVar(pPath);
    }
    float VarNumber(const char* pPath)
    {
        const SysVar* tVar = FindVar(pPath);
        return tVar ? tVar->mNumeric : -12345.0f;
    }
    std::string VarString(const char* pPath)
    {
        const SysVar* tVar = FindVar(pPath);
        return tVar && tVar->mAlpha ? tVar->mAlpha : "<missing>";
    }
    // The names in a folder of the scratch folder, sorted.
    std::vector<std::string> ListDir(const char* pRelative) const
    {
        std::vector<std::string> tNames;
        if (DIR* tDir = opendir(mDir.File(pRelative).c_str())) {
            while (dirent* tEntry = readdir(tDir))
                if (tEntry->d_name[0] != '.') tNames.push_back(tEntry->d_name);
            closedir(tDir);
        }
        std::sort(tNames.begin(), tNames.end());
        return tNames;
    }

    TempDir mDir;
    std::string mAdventureRoot = mDir.File("Data/Adventure");
    std::string mVeilwoodRoot = mDir.File("Data/Veilwood");
    DestroyedEnemiesGuard mDestroyedEnemies;
    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ValueGuard<MapManager*> mMapsGuard{Global::Shared()->gMapManager};
    ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ValueGuard<SaveManager*> mSavesGuard{Global::Shared()->gSaveManager};
    ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ValueGuard<char*> mRootGuard{AdventureLevel::xRootPath};
    ValueGuard<uint32_t> mItemIdGuard{AdventureItem::xItemUniqueIDCounter};
    ValueGuard<int32_t> mPlayTimeGuard{VeilwoodLevel::xPlayTime};
    ValueGuard<bool> mBackupGuard{SaveManager::xRunBackupSave, true};
    DataLibrary mLibrary;
    MapManager mMaps;
    ControlManager mControls;
    SaveManager mSaves;
};

} // namespace ktest
