// A sphere-grid level made active in a map manager and driven by pushed SDL events
// through the engine's own tick, with a script state, a data library, and an audio
// manager on a virtual-time mixer whose sphere cues are recorded tick by tick.
// Grids are given as rows of letters: '.' empty, 'R' placed red, 'r' touched red,
// 'B' blue, 'X' bumper, 'Y' yellow.
#pragma once
#include "boot/Startup.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "minigames/spheregrid/VavuViduriLevel.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlFixture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ktest {

// Scancodes of the built-in controls.
constexpr int cxKeyUp = 82;
constexpr int cxKeyDown = 81;
constexpr int cxKeyLeft = 80;
constexpr int cxKeyRight = 79;
constexpr int cxKeyActivate = 29;
constexpr int cxKeyJump = 44;

inline int CellOfLetter(char pLetter)
{
    switch (pLetter) {
    case 'R': return VavuViduriLevel::cxCellRedPlaced;
    case 'r': return VavuViduriLevel::cxCellRedTouched;
    case 'B': return VavuViduriLevel::cxCellBlue;
    case 'X': return VavuViduriLevel::cxCellBumper;
    case 'Y': return VavuViduriLevel::cxCellYellow;
    default: return VavuViduriLevel::cxCellEmpty;
    }
}

inline char LetterOfCell(int pValue)
{
    switch (pValue) {
    case VavuViduriLevel::cxCellRedPlaced: return 'R';
    case VavuViduriLevel::cxCellRedTouched: return 'r';
    case VavuViduriLevel::cxCellBlue: return 'B';
    case VavuViduriLevel::cxCellBumper: return 'X';
    case VavuViduriLevel::cxCellYellow: return 'Y';
    case VavuViduriLevel::cxCellEmpty: return '.';
    default: return '?';
    }
}

// Fills a level's grid from rows of letters (top row first).
inline void FillGrid(VavuViduriLevel& rLevel, const std::vector<std::string>& pRows)
{
    const int tHeight = static_cast<int>(pRows.size());
    const int tWidth = tHeight > 0 ? static_cast<int>(pRows[0].size()) : 0;
    rLevel.SizeMap(tWidth, tHeight);
    for (int y = 0; y < tHeight; y++) {
        for (int x = 0; x < tWidth; x++) rLevel.SetMapElement(x, y, CellOfLetter(pRows[y][x]));
    }
}

// The grid as rows of letters.
inline std::vector<std::string> GridRows(const VavuViduriLevel& pLevel)
{
    std::vector<std::string> tRows;
    for (int y = 0; y < pLevel.GetGridH(); y++) {
        std::string tRow;
        for (int x = 0; x < pLevel.GetGridW(); x++) tRow += LetterOfCell(pLevel.GetMapElement(x, y));
        tRows.push_back(tRow);
    }
    return tRows;
}

class SphereGridTest : public ControlTest
{
protected:
    static constexpr const char* cxCues[] = { "Sphere|Collect", "Sphere|Win", "Sphere|Jump", "Sphere|Bumper", "Sphere|Group" };

    void SetUp() override
    {
        ControlTest::SetUp();
        mPackage.mLastFrameTime = 1.0;
        Global* rGlobal = Global::Shared();
        mLibrary = new DataLibrary();
        rGlobal->gDataLibrary = mLibrary;
        mLua = new LuaManager();
        rGlobal->gLuaManager = mLua;
        RegisterLuaFunctions(mLua->GetLuaState());
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;

        ASSERT_TRUE(WriteIndexWav(mDir.File("cue.wav"), 441));
        mAudio = std::make_unique<AudioManager>(&mMixer);
        rGlobal->gAudioManager = mAudio.get();
        for (const char* rCue : cxCues) {
            AudioPackage* tPackage = new AudioPackage();
            tPackage->LoadSample(mDir.File("cue.wav").c_str());
            mAudio->RegisterSound(rCue, tPackage);
        }
    }
    void TearDown() override
    {
        Global* rGlobal = Global::Shared();
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        rGlobal->gAudioManager = nullptr;
        mAudio.reset();
        rGlobal->gLuaManager = nullptr;
        delete mLua;
        rGlobal->gDataLibrary = nullptr;
        delete mLibrary;
        ControlTest::TearDown();
    }

    // Images with no texture and a font that was never built: enough for the level
    // to find everything it draws with and count as ready.
    void AddResources()
    {
        mLibrary->AddPath("Root/Images/Sprites/Rozidovid_Golem/");
        mLibrary->AddPath("Root/Images/Sprites/Sphere/");
        const char* cxImages[] = {
            "Root/Images/Sprites/Rozidovid_Golem/South|0", "Root/Images/Sprites/Rozidovid_Golem/North|0",
            "Root/Images/Sprites/Rozidovid_Golem/North|1", "Root/Images/Sprites/Rozidovid_Golem/North|2",
            "Root/Images/Sprites/Rozidovid_Golem/North|3", "Root/Images/Sprites/Sphere/Shadow",
            "Root/Images/Sprites/Sphere/Blue",             "Root/Images/Sprites/Sphere/Red",
            "Root/Images/Sprites/Sphere/Yellow",           "Root/Images/Sprites/Sphere/Bumper",
        };
        for (const char* rPath : cxImages) mLibrary->RegisterPointer(rPath, new BirchBitmap(), BirchBitmap::DeleteThis);
        mLibrary->RegisterFont("Plain", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Plain", "Blue Sphere Main");
    }

    // A new level, made active.
    VavuViduriLevel* MakeLevel()
    {
        VavuViduriLevel* tLevel = new VavuViduriLevel();
        mMaps->ReceiveLevel(tLevel);
        return tLevel;
    }

    // An active level in a running stage on the given grid, past its countdown.
    VavuViduriLevel* MakeStage(const std::vector<std::string>& pRows, int pX, int pY, int pFacing)
    {
        VavuViduriLevel* tLevel = MakeLevel();
        tLevel->SetLevelSelectMode(false);
        FillGrid(*tLevel, pRows);
        tLevel->SetPlayerPosition(static_cast<float>(pX), static_cast<float>(pY));
        tLevel->SetPlayerFacing(pFacing);
        tLevel->SetStartCountdown(0);
        return tLevel;
    }

    bool Run(const std::string& pCode) { return mLua->LoadLuaString(pCode.c_str()) && mLua->ExecuteLoadedFile(); }

    // One tick; keys pressed with Key() before it are let go after it. Returns the
    // cues that started in it, then lets them finish.
    std::set<std::string> Tick()
    {
        ControlTest::Tick();
        for (int tKey : mKeysToRelease) Dispatch(KeyEvent(false, tKey));
        // The controls take the release in now, so that a press of the same key before
        // the next tick counts as a new press.
        if (!mKeysToRelease.empty()) mControls->Update(false, false);
        mKeysToRelease.clear();
        return Cues();
    }
    // The cues started since the last look; lets them finish.
    std::set<std::string> Cues()
    {
        std::set<std::string> tCues;
        for (const char* rCue : cxCues) {
            AudioPackage* rPackage = mAudio->GetSoundPack(rCue);
            if (rPackage && rPackage->IsPlaying()) tCues.insert(rCue);
        }
        std::vector<float> tBuffer(2 * 4410);
        mMixer.Render(tBuffer.data(), 4410);
        return tCues;
    }
    // Ticks until the predicate holds or the limit passes; returns the ticks taken.
    template <typename Predicate> int TickUntil(Predicate pDone, int pLimit)
    {
        for (int i = 1; i <= pLimit; i++) {
            Tick();
            if (pDone()) return i;
        }
        return -1;
    }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }
    void Key(int pScancode)
    {
        Dispatch(KeyEvent(true, pScancode));
        mKeysToRelease.push_back(pScancode);
    }
    void Press(int pScancode) { Dispatch(KeyEvent(true, pScancode)); }
    void Release(int pScancode) { Dispatch(KeyEvent(false, pScancode)); }

    std::vector<int> mKeysToRelease;
    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ValueGuard<LuaManager*> mLuaGuard{Global::Shared()->gLuaManager};
    ValueGuard<MapManager*> mMapsGuard{Global::Shared()->gMapManager};
    ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ValueGuard<bool> mQuit{Global::Shared()->gQuit};
    ValueGuard<bool> mHasRenderedMenus{MapManager::xHasRenderedMenus};
    ValueGuard<bool> mSilence{LuaManager::xFailSilently, false};
    ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    // A return to the title resets the volumes.
    ValueGuard<float> mMusicVolume{AudioManager::xMusicVolume};
    ValueGuard<float> mSoundVolume{AudioManager::xSoundVolume};
    TempDir mDir;
    // Lookups of bad path variables append to "ErrorLog.txt" in the working folder.
    WorkingDirGuard mWorkDirGuard{mDir.Path()};
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    DataLibrary* mLibrary = nullptr;
    LuaManager* mLua = nullptr;
    MapManager* mMaps = nullptr;
};

} // namespace ktest
