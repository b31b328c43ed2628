// A fresh visual-novel dialogue engine per test, with every interface image and
// both fonts registered (a fixed-cell bitmap font: each character is 11 pixels
// wide), a visual-novel level made active so shakes and returns to the title land
// on it, and sound cues on a virtual-time mixer recorded per tick. Ticks run the
// controls and the engine as the logic tick does, fed through SDL's event queue.
#pragma once
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/options/OptionsManager.h"
#include "core/script/LuaManager.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodMenu.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlFixture.h"
#include "support/TempDir.h"
#include "world/cutscenes/RootEvent.h"
#include "world/maps/MapManager.h"

#include <SDL.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ktest {

// Every path the engine looks its interface images up under.
inline std::vector<std::string> VeilwoodImagePaths()
{
    // Without these images and the fonts AreAssetsReady is false and the box no longer stops
    // events, so a path the engine newly looks up belongs here too.
    std::vector<std::string> tPaths = {
        "Root/Images/UI/Dialogue/BorderBarsBot",  "Root/Images/UI/Dialogue/BorderBarsTop",
        "Root/Images/UI/Dialogue/Underbar",       "Root/Images/UI/Overlays/VHS",
        "Root/Images/UI/Overlays/Creepy0",        "Root/Images/UI/Overlays/Creepy1",
        "Root/Images/UI/Overlays/Creepy2",        "Root/Images/UI/Overlays/Creepy3",
        "Root/Images/UI/Common/Close",            "Root/Images/UI/Common/Settings",
        "Root/Images/UI/Dialogue/ContinueIcon",   "Root/Images/UI/Dialogue/DialogueBlack",
        "Root/Images/UI/Dialogue/DialogueWhite",  "Root/Images/UI/Dialogue/NameBarLft",
        "Root/Images/UI/Dialogue/NameBarRgt",     "Root/Images/UI/Dialogue/DecisionBlack",
        "Root/Images/UI/Dialogue/DecisionWhite",  "Root/Images/UI/Dialogue/InfoBoxBot",
        "Root/Images/UI/Dialogue/InfoBoxTop",
    };
    for (const char* rName : {"Arrows", "CloseupBacking", "Hand", "House", "IconBacking", "ItemNameBacking",
                              "MagnifyingLens", "MoreDiaLft", "MoreDiaRgt", "TimerBarBlack", "TimerBarWhite",
                              "ButtonBlack", "ButtonWhite", "GotSomeToShowMeBox", "GotSomeToShowMeNameBox"})
        tPaths.push_back(std::string("Root/Images/UI/Investigation/") + rName);
    return tPaths;
}

// Keyboard codes.
constexpr int cxKeyA = SDL_SCANCODE_A;
constexpr int cxKeyB = SDL_SCANCODE_B;
constexpr int cxKey1 = SDL_SCANCODE_1;
constexpr int cxKeySpace = SDL_SCANCODE_SPACE;
constexpr int cxKeyBackspace = SDL_SCANCODE_BACKSPACE;
constexpr int cxKeyReturn = SDL_SCANCODE_RETURN;
constexpr int cxKeyCapsLock = SDL_SCANCODE_CAPSLOCK;
constexpr int cxKeyLShift = SDL_SCANCODE_LSHIFT;
constexpr int cxKeyRShift = SDL_SCANCODE_RSHIFT;
// Stands for an ordinary key where the tests only need a key press; in the name entry it types a
// q.
constexpr int cxKeyOther = SDL_SCANCODE_Q;

// Base of the dialogue tests. SetUp puts the managers into Global and then builds the engine,
// tests drive it with Tap, Step and the append calls, and TearDown takes it apart before the value
// guards put the former globals back.
class VeilwoodDialogueTest : public ControlTest
{
protected:
    static constexpr float cxCharWidth = 11.0f;

    void SetUp() override
    {
        ControlTest::SetUp();

        mLua = new LuaManager();
        // The managers are reached through Global, so each one is put there before the engine is
        // fetched.
        Global::Shared()->gLuaManager = mLua;
        LuaManager::HookToLuaState(mLua->GetLuaState());
        AudioManager::HookToLuaState(mLua->GetLuaState());
        DataLibrary::HookToLuaState(mLua->GetLuaState());
        VeilwoodDialogue::HookToLuaState(mLua->GetLuaState());
        VeilwoodDialogueCharacter::HookToLuaState(mLua->GetLuaState());
        Global::Shared()->gDataLibrary = &mLibrary;
        mMaps = std::make_unique<MapManager>();
        Global::Shared()->gMapManager = mMaps.get();
        // The level is handed to the map manager and the fixture never deletes it; mLevel is a
        // borrowed pointer for reading the shake.
        mLevel = new VeilwoodLevel();
        mMaps->ReceiveLevel(mLevel);

        // Assets go in before Fetch, so the library already holds them when the engine is made.
        // Fetch builds a new engine here because the guard has set xStaticCopy to null.
        if (mRegisterAssets) RegisterAssets();
        mDialogue = VeilwoodDialogue::Fetch();

        // The sound has to end within the 1000 frames that Step renders. If it lasted longer, Step
        // would find it still playing in the next tick and count the same cue twice.
        ASSERT_TRUE(WriteIndexWav(mDir.File("short.wav"), 441));
        mAudio = std::make_unique<AudioManager>(&mMixer);
        Global::Shared()->gAudioManager = mAudio.get();
        for (const std::string& rCue : Cues()) {
            ASSERT_TRUE(Run("AudioManager_Register(\"" + rCue + "\", \"AsSound\", \"AsSample\", \"" +
                            mDir.File("short.wav") + "\")"));
        }
    }
    void TearDown() override
    {
        // The engine goes first, while the library, maps, audio and Lua managers it may use still
        // exist. Clearing the pointer makes the next Fetch build a new one.
        delete VeilwoodDialogue::xStaticCopy;
        VeilwoodDialogue::xStaticCopy = nullptr;
        // Scripts may have set these two static strings. They are released here because the guards
        // later overwrite the pointers with the old values, which would leak the text.
        ResetString(VeilwoodDialogue::xInvestigationStdImg, nullptr);
        ResetString(VeilwoodDialogue::xInvestigationStdPath, nullptr);
        // Each global pointer is cleared before its manager is destroyed, so nothing that runs
        // during the destruction can find a manager that is half gone.
        Global::Shared()->gMapManager = nullptr;
        mMaps.reset();
        // Runs after the maps are gone but before the audio and Lua managers are, so objects
        // deleted by the flush can still reach those two.
        MemoryManager::ManualFlush();
        Global::Shared()->gAudioManager = nullptr;
        mAudio.reset();
        Global::Shared()->gLuaManager = nullptr;
        delete mLua;
        ControlTest::TearDown();
    }

    static std::vector<std::string> Cues()
    {
        // SetUp registers these cues and Step watches the same list. A sound missing from it is
        // neither playable nor counted, so PlayedTotal would not notice it.
        return {"Voice|Thought", "Voice|Player", "Voice|Mei", "Voice|Custom|Cue", "World|Crash",
                "Glitch|Glitch00", "Glitch|Glitch01", "Glitch|Glitch02", "Glitch|Glitch03", "Glitch|Glitch04"};
    }

    void RegisterAssets()
    {
        for (const std::string& rPath : VeilwoodImagePaths()) AddImage(rPath, 100, 100);
        // One sheet serves the three fonts. The fixture owns it, while the library receives each
        // font together with its delete function.
        mSheet = std::make_unique<BirchBitmap>();
        // 1280 wide: cells of 10 pixels, advances of 11.
        mSheet->SetSizes(1280, 16);
        mSheet->SetTrueSizes(1280, 16);
        for (const char* rPath : {"Root/Fonts/System/TTF/Swagger40", "Root/Fonts/System/TTF/Oxygen40",
                                  "Root/Fonts/System/TTF/DyslexicMono40"}) {
            BirchFont* tFont = new BirchFont();
            tFont->SetInternalBitmap(mSheet.get());
            tFont->RunVariableWidthScript(nullptr);
            mLibrary.AddPath("Root/Fonts/System/TTF/");
            mLibrary.RegisterPointer(rPath, tFont, RootObject::DeleteThis);
        }
    }

    BirchBitmap* AddImage(const std::string& pPath, int pWidth, int pHeight)
    {
        // Keeps the path up to and including its last slash: "Root/Images/UI/Common/Close" gives
        // "Root/Images/UI/Common/". That heading is added before the image is registered under it.
        const std::string tHeading = pPath.substr(0, pPath.rfind('/') + 1);
        mLibrary.AddPath(tHeading.c_str());
        BirchBitmap* tImage = new BirchBitmap();
        tImage->SetSizes(pWidth, pHeight);
        tImage->SetTrueSizes(pWidth, pHeight);
        // The library gets the delete function with the image, so the returned pointer is only
        // borrowed and callers must not delete it.
        mLibrary.RegisterPointer(pPath.c_str(), tImage, BirchBitmap::DeleteThis);
        return tImage;
    }
    BirchBitmap* Image(const char* pPath) { return mLibrary.GetBitmap(pPath); }

    // A script variable at the path holding the text.
    SysVar* AddVariable(const char* pPath, const char* pText)
    {
        const std::string tPath(pPath);
        mLibrary.AddPath(tPath.substr(0, tPath.rfind('/') + 1).c_str());
        SysVar* tVar = SysVar::Create();
        ResetString(tVar->mAlpha, pText);
        // As with images, the library deletes the variable; tests keep the pointer only to read
        // mAlpha after the engine has written to it.
        mLibrary.RegisterPointer(pPath, tVar, DataLibrary::DeleteSysVar);
        return tVar;
    }

    // False when the code does not load, in which case it is not run, or when running it fails. A
    // call that Dia_SetProperty rejects still counts as success, since it only reports the
    // problem.
    bool Run(const std::string& pCode) { return mLua->LoadLuaString(pCode.c_str()) && mLua->ExecuteLoadedFile(); }
    std::string GlobalText(const char* pName)
    {
        lua_State* L = mLua->GetLuaState();
        lua_getglobal(L, pName);
        std::string tResult = "nil";
        // Booleans need their own branch because lua_tostring gives null for them. Nil and other
        // values without a text form stay "nil".
        if (lua_isboolean(L, -1)) tResult = lua_toboolean(L, -1) ? "true" : "false";
        else if (const char* tText = lua_tostring(L, -1)) tResult = tText;
        // The text was copied into tResult first, since Lua may free its string once the value is
        // off the stack.
        lua_pop(L, 1);
        return tResult;
    }

    // Registers characters with one expression that draws nothing (its image is
    // missing) and the emotions the tests use mapped onto it.
    void AddCharacters(std::initializer_list<const char*> pNames)
    {
        // Each character is created here and handed to the engine. Call this only after SetUp has
        // fetched mDialogue.
        for (const char* rName : pNames) {
            auto* tCharacter = new VeilwoodDialogueCharacter();
            tCharacter->AddExpression("Face", mDir.File("NoSkeleton").c_str(), "Root/Images/Test/NoPortrait", "Idle", "Talk");
            for (const char* rEmotion : {"Neutral", "Happy", "Sad", "Angry", "Shocked"}) tCharacter->AddEmotionMap(rEmotion, "Face", "Idle");
            mDialogue->RegisterCharacter(rName, tCharacter);
        }
    }

    // Only feeds the event; the engine sees nothing until the next Step. Tests that need a key
    // held across ticks use Press and Release themselves.
    void Press(int pKey) { Dispatch(KeyEvent(true, pKey)); }
    void Release(int pKey) { Dispatch(KeyEvent(false, pKey)); }
    void Tap(int pKey)
    {
        // A tap costs two ticks, one with the key down and one with it up, so a second tap of the
        // same key is a new press. Tests that count ticks must allow for both.
        Press(pKey);
        Step();
        Release(pKey);
        Step();
    }
    void Click(float pX, float pY)
    {
        // The pointer is placed before the button goes down, so the click lands at the new
        // position.
        mControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), 0);
        Dispatch(MouseEvent(true, 1));
        Step();
        Dispatch(MouseEvent(false, 1));
        Step();
    }

    // One logic tick of the engine; the cues that started during it are recorded.
    void Step()
    {
        // The controls take in queued events first, so the engine sees a press in the same tick.
        // PostUpdate closes the controls' tick only after the engine has read them.
        mControls->Update(true, false);
        mDialogue->Update();
        mControls->PostUpdate();
        Global::Shared()->gLogicTicks++;
        // Counted after the engine has run and before the mixer moves time on, while a cue started
        // in this tick is still playing. A cue started twice within one tick counts once.
        for (const std::string& rCue : Cues()) {
            AudioPackage* rPackage = mAudio->GetSoundPack(rCue.c_str());
            if (rPackage && rPackage->IsPlaying()) mPlayed[rCue]++;
        }
        // Two channels of 1000 frames. The samples are thrown away; rendering is what makes
        // virtual time pass.
        std::vector<float> tBuffer(2 * 1000);
        mMixer.Render(tBuffer.data(), 1000);
    }
    void Steps(int pCount)
    {
        for (int i = 0; i < pCount; i++) Step();
    }
    // Ticks until typing ends; -1 when it never does within the limit.
    int TicksToComplete(int pLimit = 2000)
    {
        // Steps at least once even if nothing is typing, so the smallest result is 1. Tests
        // therefore check for a result above 0.
        for (int i = 1; i <= pLimit; i++) {
            Step();
            if (!mDialogue->IsTyping()) return i;
        }
        return -1;
    }
    int Played(const std::string& pCue) { return mPlayed[pCue]; }
    int PlayedTotal()
    {
        int tTotal = 0;
        for (const auto& rEntry : mPlayed) tTotal += rEntry.second;
        return tTotal;
    }
    std::string Revealed(int pLine) const
    {
        // A full line of 511 characters and its end mark must fit, or the longest-line test would
        // compare a cut text.
        char tLine[VeilwoodDialogue::cxLineLen];
        mDialogue->GetRevealedLine(pLine, tLine, sizeof(tLine));
        return tLine;
    }
    // The revealed text of all three lines joined by "|".
    std::string Shown() const { return Revealed(0) + "|" + Revealed(1) + "|" + Revealed(2); }

    // Guards with one argument save the value and put it back; those with a second argument also
    // set it for the test. Declared ahead of the managers, they are destroyed after them.
    ValueGuard<LuaManager*> mLuaGuard{Global::Shared()->gLuaManager};
    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ValueGuard<MapManager*> mMapsGuard{Global::Shared()->gMapManager};
    ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ValueGuard<VeilwoodDialogue*> mStaticCopyGuard{VeilwoodDialogue::xStaticCopy, nullptr};
    ValueGuard<char*> mStdImgGuard{VeilwoodDialogue::xInvestigationStdImg, nullptr};
    ValueGuard<char*> mStdPathGuard{VeilwoodDialogue::xInvestigationStdPath, nullptr};
    ValueGuard<bool> mVoiceGuard{VeilwoodDialogue::xAllowVoiceTicks, true};
    ValueGuard<bool> mHintsGuard{VeilwoodDialogue::xShowInvestigationHints, false};
    ValueGuard<bool> mSpeedupGuard{VeilwoodMenu::xSpeedupFlag, false};
    ValueGuard<bool> mRenameGuard{VeilwoodMenu::xImmediateRename, false};
    ValueGuard<bool> mFlashingGuard{OptionsManager::xAllowFlashingImages, true};
    ValueGuard<bool> mCheckpointGuard{RootEvent::xCurrentCheckpointState, false};
    ValueGuard<bool> mSilenceGuard{LuaManager::xFailSilently, false};
    // Sound is unblocked at full volume, because Step detects a cue by whether its package is
    // playing.
    ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ValueGuard<float> mSoundVolume{AudioManager::xSoundVolume, 1.0f};
    // SetUp reads this once, so a subclass that wants no assets must clear it before calling the
    // SetUp of this class.
    bool mRegisterAssets = true;
    TempDir mDir;
    LuaManager* mLua = nullptr;
    DataLibrary mLibrary;
    std::unique_ptr<BirchBitmap> mSheet;
    std::unique_ptr<MapManager> mMaps;
    VeilwoodLevel* mLevel = nullptr;
    VeilwoodDialogue* mDialogue = nullptr;
    // Declared before mAudio, which holds a pointer to it, so the mixer is destroyed later than
    // the manager.
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    std::map<std::string, int> mPlayed;
};

} // namespace ktest
