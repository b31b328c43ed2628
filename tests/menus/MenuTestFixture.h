// A flexible menu on the map manager's stack, driven by pushed SDL events through
// the engine's own tick, with a script state, a data library holding the menu's
// images and fonts, and an audio manager on a virtual-time mixer whose menu cues
// are recorded tick by tick.
#pragma once
#include "boot/Startup.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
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

class MenuTest : public ControlTest
{
protected:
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
        for (const char* rCue : { "Menu|ChangeHighlight", "Menu|Select", "World|GetCatalyst" }) {
            AudioPackage* tPackage = new AudioPackage();
            tPackage->LoadSample(mDir.File("cue.wav").c_str());
            mAudio->RegisterSound(rCue, tPackage);
        }
        if (mWithResources) AddResources();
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

    // Images with no texture and a font that was never built: enough for a menu
    // to be ready and lay itself out (every text 1 pixel wide, lines 15 high).
    void AddResources()
    {
        mLibrary->AddPath("Root/Images/GUI/System/");
        for (const char* rName : { "CardBorder", "UpArrow", "DnArrow" }) {
            mLibrary->RegisterPointer((std::string("Root/Images/GUI/System/") + rName).c_str(), new BirchBitmap(),
                                      BirchBitmap::DeleteThis);
        }
        mLibrary->RegisterFont("Plain", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Plain", "Flex Menu Main");
        mLibrary->RegisterFontAlias("Plain", "Flex Button Main");
        mLibrary->RegisterFontAlias("Plain", "Flex Button Classic");
    }

    // A new menu on top of the stack, filled by a script run with it active.
    FlexMenu* PushMenu(const std::string& pPopulate)
    {
        FlexMenu* tMenu = new FlexMenu();
        mMaps->PushMenuStack(tMenu);
        mLibrary->PushActiveEntity(tMenu);
        const bool tRan = Run(pPopulate);
        mLibrary->PopActiveEntity();
        EXPECT_TRUE(tRan) << pPopulate;
        return tMenu;
    }

    bool Run(const std::string& pCode) { return mLua->LoadLuaString(pCode.c_str()) && mLua->ExecuteLoadedFile(); }
    std::string LuaGlobal(const char* pName)
    {
        lua_State* L = mLua->GetLuaState();
        lua_getglobal(L, pName);
        const char* rText = lua_tostring(L, -1);
        std::string tResult = rText ? rText : "nil";
        lua_pop(L, 1);
        return tResult;
    }
    // A script file that appends its text to the global Ran.
    std::string Script(const std::string& pName, const std::string& pBody)
    {
        mDir.Write(pName, pBody);
        return mDir.File(pName);
    }

    // One tick; returns the cues that started in it, then lets them finish.
    std::set<std::string> TickCues()
    {
        Tick();
        std::set<std::string> tCues;
        for (const char* rCue : { "Menu|ChangeHighlight", "Menu|Select", "World|GetCatalyst" }) {
            if (mAudio->GetSoundPack(rCue)->IsPlaying()) tCues.insert(rCue);
        }
        std::vector<float> tBuffer(2 * 4410);
        mMixer.Render(tBuffer.data(), 4410);
        return tCues;
    }
    // One logic tick; keys and clicks pressed before it are let go after it.
    void Tick()
    {
        ControlTest::Tick();
        for (int tKey : mKeysToRelease) Dispatch(KeyEvent(false, tKey));
        if (mMouseToRelease) Dispatch(MouseEvent(false, 1));
        mKeysToRelease.clear();
        mMouseToRelease = false;
    }
    void Key(int pScancode)
    {
        Dispatch(KeyEvent(true, pScancode));
        mKeysToRelease.push_back(pScancode);
    }
    void Press(int pScancode) { Dispatch(KeyEvent(true, pScancode)); }
    void Release(int pScancode) { Dispatch(KeyEvent(false, pScancode)); }
    void Click()
    {
        Dispatch(MouseEvent(true, 1));
        mMouseToRelease = true;
    }
    void MouseTo(float pX, float pY) { mControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), -700); }
    // Points the mouse at the middle of a button of the top menu.
    void MouseOnButton(FlexMenu* pMenu, int pSlot)
    {
        const TwoDimensionReal& rCard = pMenu->GetCard();
        const TwoDimensionReal& rButton = pMenu->GetButtonI(pSlot)->GetDimensions();
        MouseTo(rCard.mLft + rButton.mLft + 1.0f, rCard.mTop + (rButton.mTop + rButton.mBot) / 2.0f);
    }
    std::vector<std::string> ButtonNames(FlexMenu* pMenu)
    {
        std::vector<std::string> tNames;
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) tNames.push_back(rButton->GetName());
        return tNames;
    }

    bool mWithResources = true;
    std::vector<int> mKeysToRelease;
    bool mMouseToRelease = false;
    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ValueGuard<LuaManager*> mLuaGuard{Global::Shared()->gLuaManager};
    ValueGuard<MapManager*> mMapsGuard{Global::Shared()->gMapManager};
    ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ValueGuard<bool> mFastTitle{Global::Shared()->gFastTitle, false};
    ValueGuard<bool> mQuit{Global::Shared()->gQuit};
    ValueGuard<bool> mClassic{FlexMenu::xUseClassicUI, false};
    ValueGuard<bool> mDummies{FlexMenu::xUseDummySprites, false};
    ValueGuard<bool> mLoadControls{FlexMenu::xNeedsToLoadControls, false};
    ValueGuard<int> mHighlightTimer{FlexMenu::xNoHighlightTimer, 0};
    ValueGuard<float> mCandidateAlpha{MapManager::xCandidateAlpha};
    ValueGuard<bool> mSilence{LuaManager::xFailSilently, false};
    ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    TempDir mDir;
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    DataLibrary* mLibrary = nullptr;
    LuaManager* mLua = nullptr;
    MapManager* mMaps = nullptr;
};

} // namespace ktest
