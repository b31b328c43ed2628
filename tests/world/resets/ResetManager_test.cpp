// Reset lists: slot order, error lines, and the full reset the post-tick step issues.
#include "boot/GameGear.h"
#include "boot/Startup.h"
#include "core/base/Global.h"
#include "core/base/IResettable.h"
#include "core/options/OptionsManager.h"
#include "present/audio/AudioManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "menus/flex/FlexMenu.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "world/entities/RootEntity.h"
#include "world/maps/RootLevel.h"
#include "world/resets/ResetManager.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Records every reset it receives into a shared log.
class Recorder : public IResettable
{
public:
    // The log is held by reference so that several recorders write into one string and their order
    // shows. The string must outlive them, so tests declare it first.
    Recorder(std::string& pLog, const char* pTag) : mLog(pLog), mTag(pTag) {}
    void Reset(const char* pName) override { mLog += mTag + ":" + pName + ";"; }

private:
    std::string& mLog;
    std::string mTag;
};

TEST(ResetManager, IssuesSlotsInOrderSkippingEmptyOnes)
{
    ResetManager tResets;
    std::string tLog;
    Recorder tA(tLog, "A"), tB(tLog, "B");
    // Four slots are allocated and slot 2 is left empty; issuing must step over it. tA sits in
    // slots 0 and 3 and is reset twice, since entries are not merged.
    ASSERT_NE(tResets.AllocateReset("Full Game Reset", 4), nullptr);
    tResets.SetResetIndex("Full Game Reset", 0, &tA);
    tResets.SetResetIndex("Full Game Reset", 1, &tB);
    tResets.SetResetIndex("Full Game Reset", 3, &tA);
    tResets.IssueReset("Full Game Reset");
    EXPECT_EQ(tLog, "A:Full Game Reset;B:Full Game Reset;A:Full Game Reset;");

    // An empty pack can be issued and does nothing.
    ASSERT_NE(tResets.AllocateReset("Combat", 1), nullptr);
    tLog.clear();
    tResets.IssueReset("Combat");
    EXPECT_EQ(tLog, "");
}

TEST(ResetManager, RefusalsAndErrorLines)
{
    ResetManager tResets;
    std::string tLog;
    Recorder tA(tLog, "A");
    EXPECT_EQ(tResets.AllocateReset("X", 0), nullptr);
    EXPECT_EQ(tResets.AllocateReset(nullptr, 2), nullptr);
    ASSERT_NE(tResets.AllocateReset("Combat", 1), nullptr);

    // Capturing starts after the zero size and the null name were refused, so the text expected
    // below says nothing about those two.
    ktest::StderrCapture tCapture;
    EXPECT_EQ(tResets.AllocateReset("Combat", 3), nullptr);
    tResets.SetResetIndex("Combat", 1, &tA); // index == count: nothing, silently
    // A negative index is dropped as quietly as one past the end.
    tResets.SetResetIndex("Combat", -1, &tA);
    tResets.SetResetIndex("Nowhere", 0, &tA);
    tResets.IssueReset("combat"); // names compare with case
    tResets.IssueReset(nullptr);
    // This pack exists, but both attempts to fill it were refused. Its only slot is empty, so
    // issuing it prints nothing and the log stays empty.
    tResets.IssueReset("Combat");
    // The comparison is exact, so it also proves that the bad indexes and the null name print no
    // line.
    EXPECT_EQ(tCapture.Stop(), "ResetManager: Error, reset pack Combat already exists.\n"
                               "ResetManager: Error, no reset pack named Nowhere in SetResetIndex().\n"
                               "ResetManager: Error, no reset pack named combat\n");
    EXPECT_EQ(tLog, "");
    // The "X" pack was never registered.
    tResets.IssueReset("X");
}

TEST(PostTickStep, FullResetIssuesBothListsInOrderAndResetsVolumes)
{
    Global* tGlobal = Global::Shared();
    // The whole record is saved, because the test puts pointers to its own local managers into it.
    ktest::ValueGuard<Global> tRecord(*tGlobal);
    // The starting volumes of 0.2 and 1.0 differ from the saved 40 and 90, so the checks at the
    // end can only pass if the reset sets them.
    ktest::ValueGuard<float> tMusic(AudioManager::xMusicVolume, 0.2f);
    ktest::ValueGuard<float> tSound(AudioManager::xSoundVolume, 1.0f);
    ktest::DeletionQueueGuard tQueue;
    ResetManager tResets;
    AudioManager tAudio;
    // The volumes the player saved, which a fresh game takes up again.
    OptionsManager tOptions;
    tOptions.SetupOptionList();
    tOptions.SetOptionI("MusicVolume", 40);
    tOptions.SetOptionI("SoundVolume", 90);
    tGlobal->gOptionsManager = &tOptions;
    tGlobal->gResetManager = &tResets;
    tGlobal->gAudioManager = &tAudio;
    // The post-tick step has to cope with these managers being absent. Only the reset lists, the
    // options and the audio take part here.
    tGlobal->gControlManager = nullptr;
    tGlobal->gEntityManager = nullptr;
    tGlobal->gMapManager = nullptr;
    tGlobal->gCutsceneManager = nullptr;

    std::string tLog;
    Recorder tEntities(tLog, "E"), tMaps(tLog, "M"), tCameras(tLog, "C");
    tResets.AllocateReset("Full Game Reset", 4);
    tResets.SetResetIndex("Full Game Reset", 0, &tEntities);
    tResets.SetResetIndex("Full Game Reset", 1, &tMaps);
    // The same recorder stands in slots 0 and 2, so its tag must appear both before and after the
    // maps.
    tResets.SetResetIndex("Full Game Reset", 2, &tEntities);
    tResets.SetResetIndex("Full Game Reset", 3, &tCameras);
    // A single request issues this second list too, after the full one, which is why M:Combat ends
    // the expected log.
    tResets.AllocateReset("Combat", 1);
    tResets.SetResetIndex("Combat", 0, &tMaps);

    GameGear::PostLogicHandler();
    EXPECT_EQ(tLog, "") << "no reset without a request";

    tGlobal->gFullResetRequested = true;
    GameGear::PostLogicHandler();
    // The step clears the request itself, so one request leads to one reset and not to one every
    // tick.
    EXPECT_FALSE(tGlobal->gFullResetRequested);
    EXPECT_EQ(tLog, "E:Full Game Reset;M:Full Game Reset;E:Full Game Reset;C:Full Game Reset;M:Combat;");
    // Options store volumes as whole percentages, while the audio manager uses fractions: 40
    // becomes 0.4.
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 0.4f);
    EXPECT_FLOAT_EQ(AudioManager::xSoundVolume, 0.9f);
}


// The whole road of a full reset with the real managers: a script asks for it, the
// post-tick step issues it, and the game is back at a fresh main menu.
class FullResetTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        ktest::WorldTest::SetUp();
        Global* tGlobal = Global::Shared();
        tGlobal->gFullResetRequested = false;
        tGlobal->gQuit = false;
        // The managers set to null here are not built by this fixture, so the reset has to run
        // without them.
        tGlobal->gControlManager = nullptr;
        tGlobal->gAudioManager = nullptr;
        tGlobal->gCameraManager = nullptr;
        tGlobal->gCutsceneManager = nullptr;
        tGlobal->gDisplayManager = nullptr;
        tGlobal->gLoadInterrupt = nullptr;
        tGlobal->gResetManager = &mResets;
        ResetManager::HookToLuaState(L());
        // Comes after gResetManager is set, so that the lists registered are those of mResets,
        // which the test later issues directly.
        RegisterResetLists();
        // Stands in for the main menu's script at the relative path where the game looks for it.
        // It counts its runs, with "or 0" covering the first one when the global is still nil, and
        // records the type of the active object.
        mDir.Write("Data/Scripts/MainMenu/000 PopulateMainMenu.lua",
                   "gMenusBuilt = (gMenusBuilt or 0) + 1 gMenuType = RO_GetType()");
        mDir.Write("Clean.lua", "gCleaned = (gCleaned or 0) + 1");
    }

    ktest::ValueGuard<Global> mRecord{*Global::Shared()};
    ktest::TempDir mDir;
    // Relative paths such as Clean.lua resolve inside the temporary folder. mDir must be declared
    // before this member, which needs its path; members are destroyed in reverse, so the working
    // directory is restored before the folder goes.
    ktest::WorkingDirGuard mCwd{mDir.Path()};
    ResetManager mResets;
};

TEST_F(FullResetTest, GameResetEndsAtExactlyOneFreshMainMenu)
{
    // Fill the game with things a reset must remove: a level, two menus and an entity besides the
    // player.
    mMaps->ReceiveLevel(new RootLevel());
    mMaps->PushMenuStack(new FlexMenu());
    mMaps->PushMenuStack(new FlexMenu());
    mEntities->RegisterPointer("Goblin", new RootEntity(), RootObject::DeleteThis);
    // Turn.lua is never written, as only its path is needed to see that the reset forgets it.
    // Game_Reset raises a flag and leaves the work to the post-tick step.
    ASSERT_TRUE(Run("EM_SetCleanerScript('Clean.lua') EM_SetTurnController('Turn.lua') Game_Reset()"));
    EXPECT_TRUE(Global::Shared()->gFullResetRequested);
    EXPECT_EQ(mMaps->GetMenuStackSize(), 2) << "nothing happens before the end of the tick";

    GameGear::PostLogicHandler();
    EXPECT_FALSE(Global::Shared()->gFullResetRequested);
    // Both old menus are gone and one new one has been pushed. A count of 3 would mean the stack
    // was not cleared first.
    EXPECT_EQ(mMaps->GetMenuStackSize(), 1);
    EXPECT_FALSE(mMaps->IsMapReady());
    EXPECT_EQ(GlobalNumber("gCleaned"), 1);
    EXPECT_EQ(GlobalNumber("gMenusBuilt"), 1);
    EXPECT_EQ(GlobalNumber("gMenuType"), 4001) << "the new menu was active while its script ran";
    EXPECT_EQ(mEntities->GetEntityList()->GetListSize(), 1) << "only the player";
    EXPECT_EQ(mEntities->GetTurnControlScript(), nullptr);
    EXPECT_TRUE(mMaps->IsFading());
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
    // Deletion is queued only while something is still in use. Here no script was running, so the
    // level, menus and entity left nothing behind in the queue.
    EXPECT_EQ(mGarbage.Queued(), 0) << "nothing was running: everything went at once";

    // Twice in a row: each issue cleans and then builds one fresh menu.
    mResets.IssueReset("Full Game Reset");
    mResets.IssueReset("Full Game Reset");
    EXPECT_EQ(mMaps->GetMenuStackSize(), 1);
    EXPECT_EQ(GlobalNumber("gCleaned"), 3);
    EXPECT_EQ(GlobalNumber("gMenusBuilt"), 3);

    EXPECT_FALSE(Global::Shared()->gQuit);
    // The argument has no effect on the call, which still raises the quit flag. The resets before
    // it left that flag alone.
    ASSERT_TRUE(Run("Game_Quit('ignored')"));
    EXPECT_TRUE(Global::Shared()->gQuit);
}

} // namespace
