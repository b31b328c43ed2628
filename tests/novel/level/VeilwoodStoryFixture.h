// The dialogue fixture widened to a whole story: a story folder with its save
// folder two levels up, the save and cutscene managers, the level, title and
// settings art, the menu sounds, and ticks that run the active level through the
// map manager as the logic tick does. Every static of the level, title and
// settings overlay is put back afterwards.
#pragma once
#include "core/base/Global.h"
#include "core/saves/SaveManager.h"
#include "novel/dialogue/VeilwoodDialogueFixture.h"
#include "novel/menus/VeilwoodMenu.h"
#include "novel/menus/VeilwoodSettingsMenu.h"
#include "world/cutscenes/CutsceneManager.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ktest {

// Registry paths of the interface images that the level, the title and the settings overlay look
// up. The "|" in some names is part of the key. If one a level needs is left out, its assets are
// not ready.
inline std::vector<std::string> VeilwoodMenuImagePaths()
{
    std::vector<std::string> tPaths;
    for (const char* rName :
         {"Common/Back", "Common/Close", "Common/Settings", "Title/TitleCard", "Title/BoxBlack", "Title/BoxWhite",
          "LoadMenu/Backing", "LoadMenu/DeleteBtn", "LoadMenu/Header", "LoadMenu/Pencil", "LoadMenu/PlayBtn",
          "LoadMenu/SelectedBacking", "Title/GalleryBlackBack", "Title/GalleryBack", "Title/GalleryRgt",
          "Title/GalleryLft", "Derived/Disclaimer", "Derived/DisclaimerBtn|Ready|Selected",
          "Derived/DisclaimerBtn|Ready|Unselected", "Derived/DisclaimerBtn|NotReady|Selected",
          "Derived/DisclaimerBtn|NotReady|Unselected", "Settings/Backing", "Settings/BoxChecked",
          "Settings/BoxUnchecked", "Settings/HeaderBox", "Settings/LowerBtnAccept", "Settings/LowerBtnClose",
          "Settings/LowerBtnDefaults", "Settings/VolumeSliders"})
        tPaths.push_back(std::string("Root/Images/UI/") + rName);
    return tPaths;
}

// Tests share one set of managers and static values. The guards hold the old values from
// construction until after TearDown, so TearDown itself has to free whatever a test has stored in
// those statics.
class VeilwoodStoryTest : public VeilwoodDialogueTest
{
protected:
    void SetUp() override
    {
        VeilwoodDialogueTest::SetUp();
        // A fatal failure in the base set-up only returns from that function. Without this check
        // the code below would go on with objects that may not have been made.
        if (HasFatalFailure()) return;
        Global::Shared()->gSaveManager = &mSaves;
        mCutscenes = std::make_unique<CutsceneManager>();
        Global::Shared()->gCutsceneManager = mCutscenes.get();
        SaveManager::HookToLuaState(mLua->GetLuaState());
        VeilwoodLevel::HookToLuaState(mLua->GetLuaState());
        VeilwoodMenu::HookToLuaState(mLua->GetLuaState());

        // The game looks for its saves two levels above the story folder, so "Game/Story" and
        // "Saves" must keep this relation.
        mStory = mDir.File("Game/Story");
        mDir.Write("Game/Story/.keep", "");
        mDir.Write("Saves/.keep", "");
        // The file was written only to make the folder. It is removed again so that tests begin
        // with no saves at all.
        std::remove(mDir.File("Saves/.keep").c_str());
        AddVariable("Root/Paths/System/Startup/sVeilwoodPath", mStory.c_str());
        for (const std::string& rPath : VeilwoodMenuImagePaths()) AddImage(rPath, 64, 32);
        for (const char* rSize : {"Swagger20", "Swagger60"}) {
            BirchFont* tFont = new BirchFont();
            // Both fonts draw from the same sheet, which stays owned by mSheet.
            tFont->SetInternalBitmap(mSheet.get());
            tFont->RunVariableWidthScript(nullptr);
            // The library takes the font over together with the function that deletes it, so
            // nothing here frees it.
            mLibrary.RegisterPointer((std::string("Root/Fonts/System/TTF/") + rSize).c_str(), tFont, RootObject::DeleteThis);
        }
        // The width matters to the offset test: 3000 is 268 more than the 2732 picture pixels that
        // a canvas covers at half scale.
        mBackground = AddImage("Root/Images/Backgrounds/All/Classroom", 3000, 1920);
        AddImage("Root/Images/Backgrounds/All/SchoolExterior", 2732, 1536);
        for (const char* rCue : {"UI|Select", "UI|MouseOver", "Special|CheatTone"}) {
            ASSERT_TRUE(Run(std::string("AudioManager_Register(\"") + rCue + "\", \"AsSound\", \"AsSample\", \"" +
                            mDir.File("short.wav") + "\")"));
        }
        // A fresh level that sees the art registered above.
        mLevel = new VeilwoodLevel();
        // The map manager owns the level from here on; mLevel only points to it and goes stale
        // once another level takes its place.
        mMaps->ReceiveLevel(mLevel);
    }
    void TearDown() override
    {
        // Must happen before the guard puts the old pointer back, or the overlay made by the test
        // would be lost. Deleting null is harmless when no test step opened it.
        delete VeilwoodSettingsMenu::xStaticMenu;
        VeilwoodSettingsMenu::xStaticMenu = nullptr;
        ResetString(VeilwoodLevel::xActiveGamePath, nullptr);
        // Levels still queued for deletion go while the managers they name exist.
        mMaps->ReceiveLevel(nullptr);
        MemoryManager::ManualFlush();
        // The global pointer is cleared before the manager is destroyed, so nothing can reach it
        // through the global afterwards.
        Global::Shared()->gCutsceneManager = nullptr;
        mCutscenes.reset();
        // The base goes last because the steps above still use its map manager.
        VeilwoodDialogueTest::TearDown();
    }

    // One logic tick of the active level, as the main loop runs it.
    void Tick()
    {
        // Input is brought up to date before the level runs and closed off after it, so a press
        // sent before Tick is seen by the level in that same tick.
        mControls->Update(true, false);
        mMaps->Update();
        mControls->PostUpdate();
        Global::Shared()->gLogicTicks++;
        // Counts the ticks in which each cue is heard, not the calls that start it. This stands
        // before the mixer runs, since rendering moves the sound on and could end a short one
        // uncounted.
        for (const char* rCue : {"UI|Select", "UI|MouseOver", "Special|CheatTone"}) {
            AudioPackage* rPackage = mAudio->GetSoundPack(rCue);
            if (rPackage && rPackage->IsPlaying()) mPlayed[rCue]++;
        }
        // Room for 1000 stereo frames, two floats to a frame.
        std::vector<float> tBuffer(2 * 1000);
        mMixer.Render(tBuffer.data(), 1000);
    }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }
    void Hover(float pX, float pY) { mControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), 0); }
    // A press held for one tick and released on the next.
    void ClickAt(float pX, float pY)
    {
        // The position is set first, because the press itself carries none. A click costs two
        // ticks, which tests that count play time must allow for.
        Hover(pX, pY);
        Dispatch(MouseEvent(true, 1));
        Tick();
        Dispatch(MouseEvent(false, 1));
        Tick();
    }
    RootLevel* Active() const { return mMaps->GetActiveLevel(); }
    VeilwoodMenu* ActiveMenu() const
    {
        RootLevel* rLevel = Active();
        // The type is checked before the cast; the result is null when no level is active or when
        // it is of another kind.
        return rLevel && rLevel->IsOfType(VeilwoodMenu::cxTypeCode) ? static_cast<VeilwoodMenu*>(rLevel) : nullptr;
    }
    VeilwoodLevel* ActiveStory() const
    {
        RootLevel* rLevel = Active();
        return rLevel && rLevel->IsOfType(VeilwoodLevel::cxTypeCode) ? static_cast<VeilwoodLevel*>(rLevel) : nullptr;
    }
    std::string SlotPath(int pSlot) const
    {
        char tName[32];
        // Pads the slot to two digits, so slot 1 becomes "Saves/Save01.blf".
        snprintf(tName, sizeof(tName), "Saves/Save%02i.blf", pSlot);
        return mDir.File(tName);
    }
    // A story script file, relative to the story folder.
    void WriteStory(const std::string& pRelative, const std::string& pText) { mDir.Write("Game/Story/" + pRelative, pText); }

    // The guards stand before mSaves and mCutscenes. Members are destroyed in reverse order, so
    // the global pointers get their old values back last.
    ValueGuard<SaveManager*> mSavesGuard{Global::Shared()->gSaveManager};
    ValueGuard<CutsceneManager*> mCutscenesGuard{Global::Shared()->gCutsceneManager};
    ValueGuard<VeilwoodSettingsMenu*> mSettingsGuard{VeilwoodSettingsMenu::xStaticMenu, nullptr};
    ValueGuard<char*> mGamePathGuard{VeilwoodLevel::xActiveGamePath, nullptr};
    ValueGuard<bool> mRunningGuard{VeilwoodLevel::xIsRunningToCheckpoint, false};
    ValueGuard<int32_t> mPlayTimeGuard{VeilwoodLevel::xPlayTime, 0};
    // Starts agreed to, so that a click on the title reaches its buttons at once.
    ValueGuard<bool> mDisclaimerGuard{Global::Shared()->gTitleMenuFlagA, true};
    ValueGuard<bool> mQuitGuard{Global::Shared()->gQuit, false};
    ValueGuard<bool> mLevelSelectGuard{VeilwoodMenu::xIsLevelSelectEnabled, false};
    ValueGuard<bool> mChapter2Guard{VeilwoodMenu::xSkipToChapter2, false};
    ValueGuard<bool> mHasRenderedGuard{MapManager::xHasRenderedMenus, false};
    ValueGuard<float> mMusicVolume{AudioManager::xMusicVolume, 1.0f};
    ValueGuard<bool> mBackupGuard{SaveManager::xRunBackupSave, false};
    SaveManager mSaves;
    std::unique_ptr<CutsceneManager> mCutscenes;
    std::string mStory;
    BirchBitmap* mBackground = nullptr;
};

} // namespace ktest
