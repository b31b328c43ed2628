// A text level made active in a fresh world (Lua, data library, map manager), with
// the built-in controls fed directly, an audio manager on a virtual-time mixer
// whose registered sounds show whether they were played, and a skin of empty
// images and two bitmap-mode fonts that measure every character 10 x 20 pixels
// without a GL context. Statics the level and its scripts change are put back.
#pragma once
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "support/ValueGuard.h"
#include "support/WorldFixture.h"
#include "menus/entry/StringEntry.h"
#include "textadv/level/TextLevel.h"
#include "textadv/level/TextPack.h"
#include "textadv/screens/TextLevOptions.h"

#include <SDL.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ktest {

// Frees whatever owned string a test left in a static and puts the old one back.
class StaticTextGuard
{
public:
    explicit StaticTextGuard(char*& pTarget) : mTarget(pTarget), mSaved(pTarget) { mTarget = nullptr; }
    ~StaticTextGuard()
    {
        free(mTarget);
        mTarget = mSaved;
    }
    StaticTextGuard(const StaticTextGuard&) = delete;
    StaticTextGuard& operator=(const StaticTextGuard&) = delete;

private:
    char*& mTarget;
    char* mSaved;
};

class TextLevelTest : public WorldTest
{
protected:
    static constexpr float cxCharWidth = 10.0f;
    static constexpr float cxLineHeight = 20.0f;

    void SetUp() override
    {
        WorldTest::SetUp();
        TextLevel::HookToLuaState(L());
        LuaManager::HookToLuaState(L());
        AudioManager::HookToLuaState(L());
        AudioPackage::HookToLuaState(L());

        mControls = new ControlManager();
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls;

        ASSERT_TRUE(WriteIndexWav(mWorkDir.File("beep.wav"), 441));
        mAudio = std::make_unique<AudioManager>(&mMixer);
        Global::Shared()->gAudioManager = mAudio.get();
        for (const char* rName : { "Menu|ChangeHighlight", "Menu|Select", "Doll|TextRoll", "Test|Beep" }) {
            ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(rName) + "\", \"AsSound\", \"AsSample\", \"" +
                            mWorkDir.File("beep.wav") + "\")"));
        }

        mLevel = new TextLevel();
        mMaps->ReceiveLevel(mLevel);
    }
    void TearDown() override
    {
        mMaps->ReceiveLevel(nullptr);
        mLevel = nullptr;
        Global::Shared()->gAudioManager = nullptr;
        mAudio.reset();
        Global::Shared()->gControlManager = nullptr;
        delete mControls;
        WorldTest::TearDown();
    }

    // Fonts under both aliases and every image the skins look up.
    void InstallSkinResources(const char* pPrefix = "HR|")
    {
        if (!mLibrary->FontExists("Test Font")) {
            BirchBitmap* nSheet = new BirchBitmap();
            nSheet->SetSizes(1280, 20);
            mLibrary->AddPath("Root/Images/Test/Fonts/");
            mLibrary->RegisterPointer("Root/Images/Test/Fonts/Sheet", nSheet, BirchBitmap::DeleteThis);
            mWorkDir.Write("Widths.lua", "");
            BirchFont* nFont = new BirchFont();
            nFont->SetInternalBitmap(nSheet);
            nFont->RunVariableWidthScript(mWorkDir.File("Widths.lua").c_str());
            for (int c = 0; c < 128; c++) nFont->SetBitmapCharacterSizes(c, 0, 0, 10, 20, 10);
            mLibrary->RegisterFont("Test Font", nFont, "None");
            mLibrary->RegisterFontAlias("Test Font", "Text Level Medium");
            mLibrary->RegisterFontAlias("Test Font", "Text Level Large");
        }

        for (const char* rName : { "TextAdventureMapParts", "TextAdventureScrollbar", "PopupBorderCard", "TextInput",
                                   "TextInputDark", "Mask_WorldRender", "Mask_TextRender", "Mask_CharacterRender",
                                   "Mask_LocalityRender" }) {
            Image(std::string("Root/Images/AdventureUI/Dialogue/") + pPrefix + rName);
        }
        for (const char* rPath : { "Root/Images/Thornhouse/Combat/Bar_Heart", "Root/Images/Thornhouse/Combat/Bar_Half",
                                   "Root/Images/Thornhouse/Combat/Bar_Empty", "Root/Images/Thornhouse/Overlays/Move",
                                   "Root/Images/Thornhouse/Overlays/DoorH", "Root/Images/Thornhouse/Overlays/DoorV" }) {
            Image(rPath);
        }
        for (const char* rName : { "Look", "North", "Up", "West", "Wait", "East", "Think", "South", "Down", "ZoomBar",
                                   "ZoomTick" }) {
            Image(std::string("Root/Images/TxtAdv/Navigation/") + rName);
        }
    }
    void ConstructSkin()
    {
        InstallSkinResources();
        mLevel->ConstructHollowRegent();
        ASSERT_TRUE(mLevel->IsSkinComplete());
    }

    BirchBitmap* Image(const std::string& pPath)
    {
        if (mLibrary->DoesEntryExist(pPath.c_str())) return static_cast<BirchBitmap*>(mLibrary->GetEntry(pPath.c_str()));
        BirchBitmap* nImage = new BirchBitmap();
        nImage->SetSizes(16, 16);
        mLibrary->AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
        mLibrary->RegisterPointer(pPath.c_str(), nImage, BirchBitmap::DeleteThis);
        return nImage;
    }

    // One logic tick of the map manager, with the input of this tick.
    void Tick()
    {
        mControls->Update(false, false);
        mMaps->Update();
        mControls->PostUpdate();
    }
    // A key held through one tick and released in the next.
    void PressKey(int pScancode)
    {
        mControls->InformOfPress(pScancode, -2, -2);
        Tick();
        mControls->InformOfRelease(pScancode, -2, -2);
        Tick();
    }
    void MoveMouse(int pX, int pY, int pWheel = -700) { mControls->SetMouseCoordsByCanvas(pX, pY, pWheel); }
    void Click(int pX, int pY)
    {
        MoveMouse(pX, pY);
        mControls->InformOfPress(-2, 1, -2);
        Tick();
        mControls->InformOfRelease(-2, 1, -2);
        Tick();
    }
    // Types the text and presses Enter, a key per tick.
    void Type(const std::string& pText)
    {
        for (char tChar : pText) {
            if (tChar == ' ') PressKey(SDL_SCANCODE_SPACE);
            else if (tChar >= 'a' && tChar <= 'z') PressKey(SDL_SCANCODE_A + (tChar - 'a'));
        }
        PressKey(SDL_SCANCODE_RETURN);
    }

    // Whether the sound was played since the last call, which silences every sound.
    bool Played(const char* pName)
    {
        AudioPackage* rPackage = mAudio->GetSoundPack(pName);
        const bool tPlayed = rPackage && rPackage->IsPlaying();
        mAudio->StopAllSound();
        return tPlayed;
    }

    // The log, oldest line first.
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> tLines;
        for (BirchLinkedListEntry* rEntry = mLevel->GetTextLog()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tLines.insert(tLines.begin(), static_cast<TextPack*>(rEntry->rData)->mText);
        }
        return tLines;
    }
    std::string NewestLine() const
    {
        const TextPack* rLine = static_cast<const TextPack*>(mLevel->GetTextLog()->GetHead());
        return rLine && rLine->mText ? rLine->mText : "";
    }

    // A script file in the working folder; returns its path.
    std::string Script(const std::string& pName, const std::string& pSource) { return mWorkDir.Write(pName, pSource); }

    ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ValueGuard<float> mSoundVolume{AudioManager::xSoundVolume, 1.0f};
    ValueGuard<bool> mBuildingGuard{TextLevel::xIsBuildingCommands, false};
    StaticTextGuard mHeadingGuard{TextLevel::xCommandHeadingString};
    StaticTextGuard mBaseGuard{TextLevel::xCommandBaseString};
    StaticTextGuard mResetGuard{TextLevOptions::xResetExec};
    StaticTextGuard mPostExecGuard{TextLevOptions::xPostExecPath};
    StaticTextGuard mEndingGuard{TextLevOptions::xEndingExec};
    ValueGuard<int> mEndingOverrideGuard{TextLevOptions::xEndingOverride, 0};
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    ControlManager* mControls = nullptr;
    TextLevel* mLevel = nullptr;
};

} // namespace ktest
