// The sample story played from the laid-out data folder through its own scripts:
// the title with its art and fonts, a new game up to its first checkpoint save and
// the investigation of the pier read from its archive, then back to the title and
// a load of that save, which replays to the checkpoint and goes on from there.
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/saves/SaveManager.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodMenu.h"
#include "novel/menus/VeilwoodSettingsMenu.h"
#include "present/input/ControlManager.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/cutscenes/RootEvent.h"
#include "world/maps/MapManager.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// The sample's save folder is shared with the adventure saves: the visual-novel
// files a test writes there are put back as they were.
class SaveFilesGuard
{
public:
    SaveFilesGuard()
    {
        for (const char* rName : cxNames) mKept.push_back(ktest::TempDir::Read(rName));
        for (const char* rName : cxNames) std::remove(rName);
    }
    ~SaveFilesGuard()
    {
        for (size_t i = 0; i < mKept.size(); i++) {
            std::remove(cxNames[i]);
            if (mKept[i].empty()) continue;
            if (FILE* tFile = fopen(cxNames[i], "wb")) {
                fwrite(mKept[i].data(), 1, mKept[i].size(), tFile);
                fclose(tFile);
            }
        }
    }

private:
    static constexpr const char* cxNames[] = {"Saves/Save00.blf", "Saves/Save01.blf", "Saves/Save02.blf",
                                              "Saves/GalleryData.blf"};
    std::vector<std::string> mKept;
};

class SampleVeilwood : public ktest::SampleDataTest
{
protected:
    void SetUp() override
    {
        ktest::SampleDataTest::SetUp();
        mControls = new ControlManager();
        mControls->SetupControls();
        rGlobal->gControlManager = mControls;
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        mCutscenes = new CutsceneManager();
        rGlobal->gCutsceneManager = mCutscenes;
        rGlobal->gSaveManager = &mSaves;
    }
    void TearDown() override
    {
        delete VeilwoodSettingsMenu::xStaticMenu;
        VeilwoodSettingsMenu::xStaticMenu = nullptr;
        ResetString(VeilwoodLevel::xActiveGamePath, nullptr);
        ResetString(VeilwoodDialogue::xInvestigationStdImg, nullptr);
        ResetString(VeilwoodDialogue::xInvestigationStdPath, nullptr);
        mMaps->ReceiveLevel(nullptr);
        MemoryManager::ManualFlush();
        delete VeilwoodDialogue::xStaticCopy;
        VeilwoodDialogue::xStaticCopy = nullptr;
        rGlobal->gCutsceneManager = nullptr;
        delete mCutscenes;
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        MemoryManager::ManualFlush();
        rGlobal->gControlManager = nullptr;
        delete mControls;
        ktest::SampleDataTest::TearDown();
    }

    void Tick()
    {
        mControls->Update(false, false);
        mMaps->Update();
        mControls->PostUpdate();
        rGlobal->gLogicTicks++;
    }
    void Click(int pX, int pY)
    {
        mControls->SetMouseCoordsByCanvas(pX, pY, 0);
        Tick();
        mControls->InformOfPress(-2, 1, -2);
        Tick();
        mControls->InformOfRelease(-2, 1, -2);
        Tick();
    }
    // Ticks, moving the story on with a key whenever a text waits, until the test holds.
    template <typename Test> bool PlayUntil(Test pTest, int pLimit = 3000)
    {
        for (int i = 0; i < pLimit; i++) {
            if (pTest()) return true;
            VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
            const bool tWaits = !rDialogue->IsTyping() && (rDialogue->IsWaiting() || rDialogue->IsBreakWaiting());
            if (tWaits && i % 2 == 0) mControls->InformOfPress(SDL_SCANCODE_SPACE, -2, -2);
            Tick();
            mControls->InformOfRelease(SDL_SCANCODE_SPACE, -2, -2);
        }
        return pTest();
    }
    // One frame of the active level on a 1366 x 768 canvas; true when GL reported no error.
    bool DrawFrame()
    {
        while (glGetError() != GL_NO_ERROR) {
        }
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, 1366.0, 768.0, 0.0, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (RootLevel* rLevel = mMaps->GetActiveLevel()) rLevel->Render();
        glFinish();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        return glGetError() == GL_NO_ERROR;
    }
    VeilwoodMenu* Title() const
    {
        RootLevel* rLevel = mMaps->GetActiveLevel();
        return rLevel && rLevel->IsOfType(VeilwoodMenu::cxTypeCode) ? static_cast<VeilwoodMenu*>(rLevel) : nullptr;
    }
    VeilwoodLevel* Story() const
    {
        RootLevel* rLevel = mMaps->GetActiveLevel();
        return rLevel && rLevel->IsOfType(VeilwoodLevel::cxTypeCode) ? static_cast<VeilwoodLevel*>(rLevel) : nullptr;
    }

    SaveFilesGuard mSaveFiles;
    ktest::ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ktest::ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    ktest::ValueGuard<CutsceneManager*> mCutscenesGuard{rGlobal->gCutsceneManager};
    ktest::ValueGuard<SaveManager*> mSavesGuard{rGlobal->gSaveManager};
    ktest::ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager, nullptr};
    ktest::ValueGuard<uint32_t> mTicks{rGlobal->gLogicTicks, 0};
    ktest::ValueGuard<bool> mDisclaimer{rGlobal->gTitleMenuFlagA, false};
    ktest::ValueGuard<VeilwoodDialogue*> mStaticCopyGuard{VeilwoodDialogue::xStaticCopy, nullptr};
    ktest::ValueGuard<VeilwoodSettingsMenu*> mSettingsGuard{VeilwoodSettingsMenu::xStaticMenu, nullptr};
    ktest::ValueGuard<char*> mGamePathGuard{VeilwoodLevel::xActiveGamePath, nullptr};
    ktest::ValueGuard<bool> mRunningGuard{VeilwoodLevel::xIsRunningToCheckpoint, false};
    ktest::ValueGuard<int32_t> mPlayTimeGuard{VeilwoodLevel::xPlayTime, 0};
    ktest::ValueGuard<bool> mSpeedupGuard{VeilwoodMenu::xSpeedupFlag, true};
    ktest::ValueGuard<bool> mRenameGuard{VeilwoodMenu::xImmediateRename, false};
    ktest::ValueGuard<bool> mCheckpointGuard{RootEvent::xCurrentCheckpointState, false};
    ktest::ValueGuard<bool> mScriptCompleteGuard{RootEvent::xIsScriptComplete, false};
    ktest::ValueGuard<char*> mStdImgGuard{VeilwoodDialogue::xInvestigationStdImg, nullptr};
    ktest::ValueGuard<char*> mStdPathGuard{VeilwoodDialogue::xInvestigationStdPath, nullptr};
    ktest::ValueGuard<bool> mBackupGuard{SaveManager::xRunBackupSave, false};
    SaveManager mSaves;
    MapManager* mMaps = nullptr;
    ControlManager* mControls = nullptr;
    CutsceneManager* mCutscenes = nullptr;
};

TEST_F(SampleVeilwood, TheTitleStartsANewGameAndLoadsItsCheckpoint)
{
    // What the main menu's "Visual Novel" button runs, without the main menu around it.
    {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(mLua->LoadLuaString("VM_SetVar('Root/Paths/System/Startup/sVeilwoodPath', 'S', 'Data/Veilwood')\n"
                                        "VeilwoodMenu_SetProperty('Boot Veilwood Fonts')\n"
                                        "LM_ExecuteScript('Data/Veilwood/RegisterAudio.lua')\n"
                                        "LM_ExecuteScript('Data/Veilwood/LoadArt.lua')\n"
                                        "VeilwoodMenu_SetProperty('Activate')"));
        ASSERT_TRUE(mLua->ExecuteLoadedFile());
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    }
    VeilwoodMenu* rTitle = Title();
    ASSERT_NE(rTitle, nullptr);
    EXPECT_TRUE(rTitle->AreAssetsReady());
    EXPECT_TRUE(VeilwoodSettingsMenu::Fetch()->AreAssetsReady());
    EXPECT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenDisclaimer);
    EXPECT_TRUE(DrawFrame());
    Click(600, 650);
    EXPECT_TRUE(DrawFrame());
    EXPECT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenTitle);
    EXPECT_FALSE(rTitle->HasAnySave());

    // New game: the story level, the harbour background, the opening under way.
    Click(200, 450);
    VeilwoodLevel* rStory = Story();
    ASSERT_NE(rStory, nullptr);
    EXPECT_TRUE(rStory->AreAssetsReady());
    EXPECT_TRUE(VeilwoodDialogue::Fetch()->AreAssetsReady());
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, "Data/Veilwood/../../Saves/Save00.blf");
    EXPECT_STREQ(rStory->GetLastBackgroundPath(), "Root/Images/Backgrounds/All/Harbour");
    EXPECT_TRUE(DrawFrame());
    ASSERT_TRUE(PlayUntil([] { return !ktest::TempDir::Read("Saves/Save00.blf").empty(); }));
    EXPECT_STREQ(rStory->GetCheckpointName(), "Harbour");
    EXPECT_FALSE(ktest::TempDir::Read("Saves/GalleryData.blf").empty());

    // The pier, read from its archive.
    ASSERT_TRUE(PlayUntil([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetInvestigationObjects()->GetListSize(), 3);
    // Examining the lantern (at 300, 700 in the picture) finds it and costs a turn.
    Click(200, 400);
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetDiscoveredObjects()->GetListSize(), 1);
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetInvestigationTime(), 2);
    EXPECT_TRUE(DrawFrame());

    // Back to the title through the exit button, then Continue to the load screen.
    Click(15, 15);
    rTitle = Title();
    ASSERT_NE(rTitle, nullptr);
    EXPECT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenTitle);
    EXPECT_TRUE(rTitle->HasAnySave());
    EXPECT_FALSE(VeilwoodDialogue::Fetch()->IsInvestigating());
    Click(200, 360);
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    EXPECT_STREQ(rTitle->GetPreview(0).mPlayerName, "Vor");
    EXPECT_NE(rTitle->GetPreview(0).rBackground, nullptr);
    EXPECT_TRUE(DrawFrame());
    Click(400, 300);
    Click(600, 590);
    ASSERT_TRUE(rTitle->IsLoading());
    ASSERT_TRUE(PlayUntil([this] { return Story() != nullptr; }, 120));

    // The load replayed to "Harbour" and goes on from there, saving again.
    rStory = Story();
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
    EXPECT_STREQ(rStory->GetCheckpointName(), "Harbour");
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, "Data/Veilwood/../../Saves/Save00.blf");
    EXPECT_GT(VeilwoodLevel::xPlayTime, 0);
    ASSERT_TRUE(PlayUntil([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetInvestigationObjects()->GetListSize(), 3);
    // Home from the pier: the talk on the harbour begins.
    Click(960, 650);
    EXPECT_FALSE(VeilwoodDialogue::Fetch()->IsInvestigating());
    EXPECT_NE(VeilwoodDialogue::Fetch()->GetCharacter("Mei"), nullptr);
}

} // namespace
