// A dialogue box inside a map manager, fed through SDL's event queue: each tick
// updates the controls, the box, then the controls' end of tick, as the logic tick
// does. Sound cues are registered on a virtual-time mixer and recorded per tick.
#pragma once
#include "core/base/BirchLinkedList.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/DialogueActor.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "menus/StringEntry.h"
#include "menus/dialogue/WorldDialogue.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlFixture.h"
#include "support/TempDir.h"
#include "world/maps/MapManager.h"

#include <SDL.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ktest {

// Keyboard codes of the built-in controls.
constexpr int cxKeyActivate = SDL_SCANCODE_Z;
constexpr int cxKeyCancel = SDL_SCANCODE_X;
constexpr int cxKeyUp = SDL_SCANCODE_UP;
constexpr int cxKeyDown = SDL_SCANCODE_DOWN;
constexpr int cxKeyLeft = SDL_SCANCODE_LEFT;
constexpr int cxKeyRight = SDL_SCANCODE_RIGHT;
// A key no control of the dialogue box watches.
constexpr int cxKeyOther = SDL_SCANCODE_Q;

class DialogueTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        mLua = new LuaManager();
        Global::Shared()->gLuaManager = mLua;
        LuaManager::HookToLuaState(mLua->GetLuaState());
        WorldDialogue::HookToLuaState(mLua->GetLuaState());
        DialogueActor::HookToLuaState(mLua->GetLuaState());
        AudioManager::HookToLuaState(mLua->GetLuaState());
        DataLibrary::HookToLuaState(mLua->GetLuaState());
        Global::Shared()->gDataLibrary = &mLibrary;
        mMaps = std::make_unique<MapManager>();
        Global::Shared()->gMapManager = mMaps.get();
        mBox = WorldDialogue::Fetch();

        ASSERT_TRUE(WriteIndexWav(mDir.File("short.wav"), 441));
        mAudio = std::make_unique<AudioManager>(&mMixer);
        Global::Shared()->gAudioManager = mAudio.get();
        for (const char* rCue : {"Menu|TextTick", "Voice|Jun", "Voice|Leader", "World|Flash", "Menu|ChangeHighlight",
                                 "Menu|Select"}) {
            ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(rCue) + "\", \"AsSound\", \"AsSample\", \"" +
                            mDir.File("short.wav") + "\")"));
        }
    }
    void TearDown() override
    {
        Global::Shared()->gMapManager = nullptr;
        mMaps.reset();
        MemoryManager::ManualFlush();
        Global::Shared()->gAudioManager = nullptr;
        mAudio.reset();
        Global::Shared()->gLuaManager = nullptr;
        delete mLua;
        WorldDialogue::SetTopicsDirectory(nullptr);
        ControlTest::TearDown();
    }

    bool Run(const std::string& pCode) { return mLua->LoadLuaString(pCode.c_str()) && mLua->ExecuteLoadedFile(); }
    std::string GlobalText(const char* pName)
    {
        lua_State* L = mLua->GetLuaState();
        lua_getglobal(L, pName);
        std::string tResult = "nil";
        if (lua_isboolean(L, -1)) tResult = lua_toboolean(L, -1) ? "true" : "false";
        else if (const char* tText = lua_tostring(L, -1)) tResult = tText;
        lua_pop(L, 1);
        return tResult;
    }

    void Press(int pKey) { Dispatch(KeyEvent(true, pKey)); }
    void Release(int pKey) { Dispatch(KeyEvent(false, pKey)); }
    // A press in one tick and its release in the next: the same key can follow.
    void Tap(int pKey)
    {
        Press(pKey);
        Step();
        Release(pKey);
        Step();
    }

    // One logic tick of the box; the cues that started during it are recorded.
    void Step()
    {
        mControls->Update(true, false);
        mBox->Update();
        mControls->PostUpdate();
        Global::Shared()->gLogicTicks++;
        for (const char* rCue : {"Menu|TextTick", "Voice|Jun", "Voice|Leader", "World|Flash", "Menu|ChangeHighlight",
                                 "Menu|Select"}) {
            AudioPackage* rPackage = mAudio->GetSoundPack(rCue);
            if (rPackage && rPackage->IsPlaying()) mPlayed[rCue]++;
        }
        // Longer than the cue: every recorded cue has ended before the next tick.
        std::vector<float> tBuffer(2 * 1000);
        mMixer.Render(tBuffer.data(), 1000);
    }
    void Steps(int pCount)
    {
        for (int i = 0; i < pCount; i++) Step();
    }
    // Ticks until the text has fully appeared; -1 when it never does within the limit.
    int TicksToComplete(int pLimit = 1000)
    {
        for (int i = 1; i <= pLimit; i++) {
            Step();
            if (!mBox->HasTextFlowing()) return i;
        }
        return -1;
    }
    int Played(const char* pCue) { return mPlayed[pCue]; }

    // The letters of every line, lines joined by "|".
    std::string Text() const
    {
        std::string tText;
        BirchLinkedList* rLines = mBox->ResolveActiveDialogueList();
        for (int l = 0; l < rLines->GetListSize(); l++) {
            if (l) tText += "|";
            BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
            for (int i = 0; i < rLine->GetListSize(); i++)
                tText += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
        }
        return tText;
    }

    // An image registered in the data library under "Root/Images/Test/Dialogue/<name>".
    BirchBitmap* AddImage(const char* pName, int pHeight = 100)
    {
        const std::string tPath = "Root/Images/Test/Dialogue/" + std::string(pName);
        mLibrary.AddPath("Root/Images/Test/Dialogue/");
        BirchBitmap* tImage = new BirchBitmap();
        tImage->SetSizes(50, pHeight);
        tImage->SetTrueSizes(50, pHeight);
        mLibrary.RegisterPointer(tPath.c_str(), tImage, BirchBitmap::DeleteThis);
        return tImage;
    }
    // A registered actor answering to its own name, with the given emotions over test images.
    DialogueActor* AddActor(const char* pName, std::vector<std::string> pEmotions = {"Neutral"})
    {
        DialogueActor* tActor = new DialogueActor();
        tActor->SetName(pName);
        tActor->AddAlias(pName);
        for (const std::string& rEmotion : pEmotions) {
            const std::string tImage = std::string(pName) + rEmotion;
            AddImage(tImage.c_str());
            tActor->AddPortrait(rEmotion.c_str(), ("Root/Images/Test/Dialogue/" + tImage).c_str(), false);
        }
        mBox->RegisterDialogueActor(tActor);
        return tActor;
    }
    std::string Script(const std::string& pName, const std::string& pCode) { return mDir.Write(pName, pCode); }

    ValueGuard<LuaManager*> mLuaGuard{Global::Shared()->gLuaManager};
    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ValueGuard<MapManager*> mMapsGuard{Global::Shared()->gMapManager};
    ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ValueGuard<bool> mSilenceGuard{LuaManager::xFailSilently, false};
    ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ValueGuard<float> mSoundVolume{AudioManager::xSoundVolume, 1.0f};
    ValueGuard<int> mAppendStack{WorldDialogue::xAppendStack, 0};
    ValueGuard<int> mIsColon{WorldDialogue::xIsColon, 0};
    TempDir mDir;
    LuaManager* mLua = nullptr;
    DataLibrary mLibrary;
    std::unique_ptr<MapManager> mMaps;
    WorldDialogue* mBox = nullptr;
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    std::map<std::string, int> mPlayed;
};

} // namespace ktest
