// The whole sample game on a copy of the laid-out data, as a player meets it: the
// display as start-up makes it, start-up's scripts and the main menu, keys and ticks
// through SDL's queue to the game's own handlers, a frame drawn every fourth tick by the
// game's render handler into a real window, and the music on a virtual-time mixer.
// What the engine prints on standard error can be captured and searched for trouble.
#pragma once
#include "adventure/NewGameGuard.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/saves/SaveManager.h"
#include "menus/flex/FlexMenu.h"
#include "platform/audio/AudioMixer.h"
#include "present/audio/AudioManager.h"
#include "present/display/DisplayManager.h"
#include "support/CanvasReadback.h"
#include "support/DisplayStaticsGuard.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/TroubleLines.h"
#include "support/ValueGuard.h"
#include "world/resets/ResetManager.h"

#include <SDL.h>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ktest {

class SampleGameTest : public SampleMapTest
{
protected:
    void SetUp() override
    {
        SampleMapTest::SetUp();
        // The game writes its saves beside its data and its maps' collision outlines into
        // their archives: it plays on a copy, the executable left out.
        const boost::filesystem::path tFrom = boost::filesystem::current_path();
        mGame = boost::filesystem::path(mDir.Path()) / "Game";
        // The novel's and the text adventure's tests write the shared save folder under
        // a lock while ctest runs them side by side: the copy waits for them, so that it
        // never meets a save half written.
        struct SharedFolderLock
        {
            int mFile = open("Saves", O_RDONLY | O_DIRECTORY);
            SharedFolderLock() { if (mFile >= 0) flock(mFile, LOCK_SH); }
            ~SharedFolderLock() { if (mFile >= 0) close(mFile); }
        } tSavesLock;
        // Another test playing the sample folder itself may be rewriting an archive beside
        // it: its temporary file can vanish between the listing and the copy, or while the
        // walk steps past it. A walk that meets one starts again, copying over what it
        // copied before.
        const auto tCopyTheFolder = [&]() {
            for (boost::filesystem::recursive_directory_iterator tIt(tFrom), tEnd; tIt != tEnd; ++tIt) {
                const boost::filesystem::path tTarget = mGame / boost::filesystem::relative(tIt->path(), tFrom);
                if (boost::filesystem::is_directory(tIt->path())) {
                    boost::filesystem::create_directories(tTarget);
                } else if (tIt->path().filename() != "KestrelEngine" && tIt->path().filename() != "ErrorLog.txt") {
                    boost::filesystem::create_directories(tTarget.parent_path());
                    boost::system::error_code tError;
                    boost::filesystem::copy_file(tIt->path(), tTarget, boost::filesystem::copy_options::overwrite_existing,
                                                 tError);
                    if (tError && boost::filesystem::exists(tIt->path()))
                        boost::filesystem::copy_file(tIt->path(), tTarget, boost::filesystem::copy_options::overwrite_existing);
                }
            }
        };
        for (int tTry = 1;; tTry++) {
            try {
                tCopyTheFolder();
                break;
            } catch (const boost::filesystem::filesystem_error&) {
                if (tTry == 5) throw;
            }
        }
        mGameFolder.emplace(mGame);
        mSamplesSaves = SaveFiles();

        // The display as start-up makes it: the window, the GL entry points and the
        // programs the bootstrap script names. Its own report is not the game's play.
        {
            ktest::StderrCapture tQuiet;
            mLua->ExecuteLuaFile("Bootstrap.lua");
            mDisplay = std::make_unique<DisplayManager>();
            ASSERT_NE(mDisplay->GetContext(), nullptr) << tQuiet.Stop();
            rGlobal->gDisplayManager = mDisplay.get();
            DisplayManager::WrangleExec();
            mDisplay->ShaderExec();
        }

        srand(3);
        AdventureCombatUI::ResetCombatStatics();
        mAudio = std::make_unique<AudioManager>(&mMixer);
        rGlobal->gAudioManager = mAudio.get();
        rGlobal->gSaveManager = &mSaves;
        rGlobal->gResetManager = &mResets;
    }
    void TearDown() override
    {
        // A play stopped early shows what the engine printed up to there.
        if (mCapture) {
            const std::string tPrinted = mCapture->Stop();
            mCapture.reset();
            ADD_FAILURE() << "the play stopped early; standard error so far:\n" << tPrinted;
        }
        SetKeys({});
        SampleMapTest::TearDown();
        AdventureCombatUI::ResetCombatStatics();
        rGlobal->gAudioManager = nullptr;
        mAudio.reset();
        rGlobal->gDisplayManager = nullptr;
        mDisplay.reset();
    }

    // Start-up after the managers, printing as start-up prints: the start-up script, the
    // fonts, then the window icon, the reset lists and the main menu.
    void Boot()
    {
        LoadResources();
        DebugManager::PushPrint(true, "[Post Process] Begin\n");
        ProgramFlexibleResources();
        DebugManager::PopPrint("[Post Process] Complete\n");
        ProgramBoot();
    }

    // Holds exactly these keys down.
    void SetKeys(const std::set<SDL_Scancode>& pKeys)
    {
        for (SDL_Scancode tKey : mHeld) {
            if (!pKeys.count(tKey)) Key(false, tKey);
        }
        for (SDL_Scancode tKey : pKeys) {
            if (!mHeld.count(tKey)) Key(true, tKey);
        }
        mHeld = pKeys;
    }
    // A logic tick, then a tick's worth of the mixer, so fades and loops move on; every
    // fourth tick a frame.
    void Tick(int pCount = 1)
    {
        for (int i = 0; i < pCount; i++) {
            Ticks(1);
            std::vector<float> tBuffer(2 * 735);
            mMixer.Render(tBuffer.data(), 735);
            if (++mTicksRun % 4 != 0) continue;
            // The frame's clock is its own: the package's decides whether later ticks count.
            MainPackage tFrame = mPackage;
            rGlobal->gRenderHandler(tFrame);
            mPackage.mTickPending = false;
        }
    }
    // One tick with the key down, one with it up.
    void Tap(SDL_Scancode pKey)
    {
        SetKeys({ pKey });
        Tick();
        SetKeys({});
        Tick();
    }
    AdventureLevel* Level() { return AdventureLevel::Fetch(); }
    TilemapActor* Leader()
    {
        AdventureLevel* rLevel = Level();
        return rLevel ? rLevel->LocatePlayerActor() : nullptr;
    }
    std::string Where()
    {
        TilemapActor* rLeader = Leader();
        return rLeader ? std::to_string(rLeader->GetWorldX()) + ", " + std::to_string(rLeader->GetWorldY()) : "no leader";
    }
    AdventureCombatUI* Combat() { return AdventureCombatUI::Fetch(); }
    bool InCombat() { return Combat() && Combat()->IsVisible(); }

    // Arrow keys towards a point until the leader stands within a few pixels of it, a
    // combat opens or the map changes; false when none of these happened in time.
    bool WalkTowards(float pX, float pY, int pLimit = 400)
    {
        AdventureLevel* rStart = Level();
        for (int i = 0; i < pLimit; i++) {
            TilemapActor* rLeader = Leader();
            if (!rLeader || Level() != rStart || InCombat()) return true;
            const float tDX = pX - rLeader->GetWorldX();
            const float tDY = pY - rLeader->GetWorldY();
            if (std::fabs(tDX) < 3.0f && std::fabs(tDY) < 3.0f) return true;
            std::set<SDL_Scancode> tKeys;
            if (tDX > 2.0f) tKeys.insert(SDL_SCANCODE_RIGHT);
            if (tDX < -2.0f) tKeys.insert(SDL_SCANCODE_LEFT);
            if (tDY > 2.0f) tKeys.insert(SDL_SCANCODE_DOWN);
            if (tDY < -2.0f) tKeys.insert(SDL_SCANCODE_UP);
            SetKeys(tKeys);
            Tick();
        }
        return false;
    }
    // A new game as a player starts one: start-up, then Enter, Down and Enter on the main
    // menu, and the meadow settled. The meadow's level, or null.
    AdventureLevel* BootToNewGame()
    {
        Boot();
        Tick(5);
        Tap(SDL_SCANCODE_RETURN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        Tick(30);
        return Level();
    }
    // From the meadow's start along the path, past the lever into the east meadow and at
    // the golem until its combat opens.
    bool WalkIntoTheGolem()
    {
        TilemapActor* rGolem = Actor("Meadow Golem");
        if (!Level() || !rGolem) return false;
        const float tWay[3][2] = { { 150.0f, 56.0f }, { 150.0f, 100.0f }, { 210.0f, 100.0f } };
        for (const auto& rPoint : tWay) WalkTowards(rPoint[0], rPoint[1]);
        for (int i = 0; i < 20 && !InCombat(); i++) WalkTowards(rGolem->GetWorldX(), rGolem->GetWorldY(), 30);
        SetKeys({});
        return InCombat();
    }
    // Holds one arrow key until the map changes.
    bool WalkOffTheMap(SDL_Scancode pKey)
    {
        AdventureLevel* rStart = Level();
        SetKeys({ pKey });
        for (int i = 0; i < 300 && Level() == rStart; i++) Tick();
        SetKeys({});
        // The arrival fade.
        for (int i = 0; i < 120 && Level() && Level()->IsLevelTransitioning(); i++) Tick();
        return Level() != rStart;
    }
    // From the cave, out by its door in the north wall: under the door, a step against it
    // and Z, then the ticks until the meadow stands.
    void LeaveTheCaveByItsDoor()
    {
        AdventureLevel* rCave = Level();
        ASSERT_NE(rCave, nullptr);
        ASSERT_TRUE(WalkTowards(116.0f, 168.0f)) << Where();
        SetKeys({ SDL_SCANCODE_DOWN });
        Tick(10);
        SetKeys({});
        Tap(SDL_SCANCODE_Z);
        for (int i = 0; i < 200 && (Level() == rCave || Level()->IsLevelTransitioning()); i++) Tick();
        ASSERT_STREQ(Level()->GetName(), "Meadow");
    }
    std::set<std::string> SaveFiles()
    {
        std::set<std::string> tNames;
        for (boost::filesystem::directory_iterator tIt(mGame / "Saves"), tEnd; tIt != tEnd; ++tIt) {
            // Beside the saves lies the controls script every save writes.
            if (tIt->path().extension() == ".blf") tNames.insert(tIt->path().filename().string());
        }
        return tNames;
    }
    // The adventure pause menu's "End Game", to the title, confirmed; the return to the
    // main menu follows in later ticks.
    void EndTheAdventure()
    {
        AdventureLevel* rLevel = Level();
        ASSERT_NE(rLevel, nullptr);
        AdventureMenu* rMenu = rLevel->GetMenu();
        Tap(SDL_SCANCODE_X);
        ASSERT_TRUE(rMenu->IsVisible());
        for (int i = 0; i < 7 && rMenu->GetCursor() < 6; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetCursor(), 6);
        Tap(SDL_SCANCODE_Z);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsQuitConfirming());
        Tap(SDL_SCANCODE_RIGHT);
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsQuitting());
    }
    // "End Game" and the ticks until the level is gone: the main menu is back.
    void EndTheAdventureToTheTitle()
    {
        EndTheAdventure();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 200 && Level(); i++) Tick();
        ASSERT_EQ(Level(), nullptr);
    }
    // From the title: "Load Game", the browser open; pMain is the title's menu.
    void OpenTheTitlesBrowser(FlexMenu*& pMain)
    {
        FlexMenu* rMain = MainMenu();
        ASSERT_NE(rMain, nullptr);
        Tick(5);
        Tap(SDL_SCANCODE_RETURN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(rMain->IsLoadingMode());
        pMain = rMain;
    }
    // From the title: "Load Game" and the save's row in the browser, hovered.
    void HoverInTheBrowser(const std::string& pSave, int& pRow)
    {
        FlexMenu* rMain = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenTheTitlesBrowser(rMain));
        int tRow = -1;
        for (int i = 0; i < rMain->GetLoadingList()->GetListSize(); i++) {
            if (rMain->GetPreviewInRow(i) && boost::filesystem::equivalent(rMain->GetPreviewInRow(i)->mFilePath, pSave)) tRow = i;
        }
        ASSERT_GE(tRow, 0);
        for (int i = 0; i < 12 && rMain->GetLoadingHover() != tRow + 1; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMain->GetLoadingHover(), tRow + 1);
        pRow = tRow;
    }
    // From the title: "Load Game" and the save's row in the browser, chosen.
    void LoadFromTheTitle(const std::string& pSave)
    {
        int tRow = -1;
        HoverInTheBrowser(pSave, tRow);
        if (HasFatalFailure()) return;
        Tap(SDL_SCANCODE_RETURN);
        Tick(2);
    }
    // A screen drawn twice, with the version text and without it (put back after).
    std::pair<CanvasReadback, CanvasReadback> DrawWithAndWithoutVersionText(const std::function<void()>& pDraw)
    {
        CanvasReadback tShown(pDraw);
        const std::string tVersion = rGlobal->gVersionText;
        rGlobal->gVersionText[0] = '\0';
        CanvasReadback tWithout(pDraw);
        CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), tVersion.c_str());
        return { std::move(tShown), std::move(tWithout) };
    }
    FlexMenu* MainMenu()
    {
        FlexMenu* rMenu = mMaps->GetMenuStackHead();
        return rMenu && rMenu->IsOfType(FlexMenu::cxTypeCode) ? rMenu : nullptr;
    }

    NewGameGuard mNewGame;
    DisplayStaticsGuard mDisplayStatics;
    ValueGuard<DisplayManager*> mDisplayGuard{rGlobal->gDisplayManager};
    OwnedStringGuard mShaderPath{DisplayManager::xShaderBuildPath};
    ValueGuard<bool> mActorsDrawn{TilemapActor::xAllowRender};
    ValueGuard<bool> mActorsFirst{TilemapActor::xIsRenderingBeforeTiles};
    ValueGuard<bool> mMenusDrawn{MapManager::xHasRenderedMenus};
    ValueGuard<bool> mMenusUpdated{MapManager::xHasUpdatedMenus};
    OwnedStringGuard mSavePoint{AdventureLevel::xLastSavePoint};
    ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager};
    ValueGuard<SaveManager*> mSavesGuard{rGlobal->gSaveManager};
    ValueGuard<ResetManager*> mResetsGuard{rGlobal->gResetManager};
    ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ValueGuard<float> mMusicVolume{AudioManager::xMusicVolume};
    ValueGuard<float> mSoundVolume{AudioManager::xSoundVolume};
    ValueGuard<float> mCandidateAlpha{MapManager::xCandidateAlpha};
    ValueGuard<int> mNoHighlight{FlexMenu::xNoHighlightTimer};
    ValueGuard<bool> mQuit{rGlobal->gQuit, false};
    ValueGuard<bool> mFullReset{rGlobal->gFullResetRequested, false};
    ValueGuard<float> mFrameRate{rGlobal->gFramesPerSecond};
    TempDir mDir;
    boost::filesystem::path mGame;
    // Declared after the folder it points into, so that it goes first.
    std::optional<WorkingFolder> mGameFolder;
    std::set<std::string> mSamplesSaves;
    SaveManager mSaves;
    ResetManager mResets;
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    std::unique_ptr<DisplayManager> mDisplay;
    std::set<SDL_Scancode> mHeld;
    int mTicksRun = 0;
    // Standard error while the game plays; the test ends it.
    std::optional<StderrCapture> mCapture;
};

} // namespace ktest
