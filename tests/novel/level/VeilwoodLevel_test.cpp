// The visual-novel level's tick: shake sides, the background cross-fade and
// offset, the return to the title by flag and by the exit button, the settings
// overlay stopping play, checkpoint saves and the fast-forward of a load.
#include "novel/level/VeilwoodStoryFixture.h"

#include "support/StderrCapture.h"
#include "world/cutscenes/RootEvent.h"

#include <cmath>
#include <cstdlib>

namespace {

using ktest::VeilwoodStoryTest;

// Adds nothing to the fixture; it only gives these tests a suite name of their own, apart from the
// checkpoint tests below.
class VeilwoodLevelTest : public VeilwoodStoryTest
{
};

// A shake lasts fifteen ticks. The first leaves 14, an even count, so the side turns to positive;
// the second leaves 13 and keeps it; the third leaves 12 and turns it negative. The fifteenth
// leaves 0 and still has an offset, so the picture comes to rest only on the sixteenth.
TEST_F(VeilwoodLevelTest, AShakeChangesSideEverySecondTickAndARepeatRestartsIt)
{
    // Fixes the C random sequence so that a run can be repeated. The checks below hold for any
    // seed: they look at the side and at a size from 5 to 9, not at exact offsets.
    srand(7);
    mLevel->ShakeScreen();
    // Sign of the offset after each tick: the side flips whenever the ticks left are even.
    const int cxSides[16] = {1, 1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1, -1, 0};
    for (int i = 0; i < 16; i++) {
        Tick();
        const float tOffset = mLevel->GetScreenShake();
        const int tSide = tOffset > 0.0f ? 1 : (tOffset < 0.0f ? -1 : 0);
        EXPECT_EQ(tSide, cxSides[i]) << "tick " << i + 1;
        if (cxSides[i] != 0) {
            EXPECT_GE(std::fabs(tOffset), 5.0f);
            EXPECT_LE(std::fabs(tOffset), 9.0f);
        }
    }
}

TEST_F(VeilwoodLevelTest, ASecondShakeRestartsTheFifteenTicks)
{
    mLevel->ShakeScreen();
    // Ten of fifteen ticks are used, which leaves 5. If the second call did not start the count
    // again, the shake would be over well before the 14 ticks that follow.
    Ticks(10);
    EXPECT_EQ(mLevel->GetShakeTicks(), 5);
    mLevel->ShakeScreen();
    Ticks(14);
    EXPECT_NE(mLevel->GetScreenShake(), 0.0f);
    // Two ticks, not one: the fifteenth tick still shows an offset and the one after it clears it.
    Ticks(2);
    EXPECT_EQ(mLevel->GetScreenShake(), 0.0f);
}

// Each change must restart the fade, keep the old picture as the previous one and write the path
// to the system variable. The cases run as a chain, each fading from the picture the case before
// it left.
TEST_F(VeilwoodLevelTest, BackgroundsCrossFadeAndMirrorTheirPath)
{
    // Starts with a value that no case expects, so a match below can only come from a write by the
    // level.
    SysVar* rLast = AddVariable("Root/Variables/System/Player/LastBackground", "Unset");
    BirchBitmap* rHarbour = AddImage("Root/Images/Backgrounds/All/Harbour", 2732, 1536);
    struct Case
    {
        const char* mPath;
        BirchBitmap* mShown;
        const char* mLast;
    };
    // The order matters, since the previous picture is checked too. The second case spells "nULL"
    // in mixed case to show that letter case is ignored, and it leaves no picture for the third to
    // fade from.
    const Case cxCases[] = {
        {"Root/Images/Backgrounds/All/Harbour", rHarbour, "Root/Images/Backgrounds/All/Harbour"},
        {"nULL", nullptr, "No Background"},
        // An unknown picture draws like none but keeps its path.
        {"Root/Images/Backgrounds/All/Nowhere", nullptr, "Root/Images/Backgrounds/All/Nowhere"},
        {"Root/Images/Backgrounds/All/Classroom", mBackground, "Root/Images/Backgrounds/All/Classroom"},
    };
    // Lets the length of one fade go by, so that the first case begins from the default picture at
    // rest.
    Ticks(45);
    BirchBitmap* rBefore = mLevel->GetBackground();
    EXPECT_EQ(rBefore, mBackground);
    for (const Case& rCase : cxCases) {
        mLevel->SetBackground(rCase.mPath);
        EXPECT_EQ(mLevel->GetCrossFadeTick(), 0) << rCase.mPath;
        EXPECT_EQ(mLevel->GetPreviousBackground(), rBefore) << rCase.mPath;
        EXPECT_EQ(mLevel->GetBackground(), rCase.mShown) << rCase.mPath;
        EXPECT_STREQ(mLevel->GetLastBackgroundPath(), rCase.mLast);
        EXPECT_STREQ(rLast->mAlpha, rCase.mLast);
        Ticks(44);
        EXPECT_EQ(mLevel->GetCrossFadeTick(), 44);
        // One tick more than the fade needs: 44 + 2 would be 46, but the counter stops at 45.
        Ticks(2);
        EXPECT_EQ(mLevel->GetCrossFadeTick(), 45);
        // Carries the shown picture over as the next case's expected previous one. It may be null,
        // as it is after the "nULL" and "Nowhere" cases.
        rBefore = rCase.mShown;
    }
}

// The offset counts picture pixels, not canvas pixels. At half scale a 1366-wide canvas covers
// 2732 of them, so a 3000-wide picture can move by 3000 - 2732 = 268 and the range is -268 to 0.
// NaN ends at 0 and minus infinity at the left limit.
TEST_F(VeilwoodLevelTest, TheOffsetStaysBetweenTheRightEdgeOfThePictureAndZero)
{
    // The default picture is 3000 wide, drawn at half scale on a 1366-wide canvas.
    const float cxCases[][2] = {{10.0f, 0.0f}, {0.0f, 0.0f}, {-100.0f, -100.0f}, {-268.0f, -268.0f},
                                {-1000.0f, -268.0f}, {NAN, 0.0f}, {-INFINITY, -268.0f}};
    for (const auto& rCase : cxCases) {
        mLevel->SetBackgroundOffset(rCase[0]);
        EXPECT_FLOAT_EQ(mLevel->GetBackgroundOffset(), rCase[1]) << rCase[0];
    }
    // A picture narrower than two screens does not scroll at all; none neither.
    AddImage("Root/Images/Backgrounds/All/Narrow", 2000, 1536);
    // Set while the wide picture is still shown, where -200 is allowed. The change to the narrow
    // picture must then bring the stored offset back into range by itself: 2000 is less than 2732,
    // so only 0 is left.
    mLevel->SetBackgroundOffset(-200.0f);
    mLevel->SetBackground("Root/Images/Backgrounds/All/Narrow");
    EXPECT_EQ(mLevel->GetBackgroundOffset(), 0.0f);
    mLevel->SetBackground("Null");
    mLevel->SetBackgroundOffset(-50.0f);
    EXPECT_EQ(mLevel->GetBackgroundOffset(), 0.0f);
}

// The flag itself changes no level; the next tick acts on it. That tick must clear the dialogue
// and the cutscene events before play goes on in the title, and it must not count as play time.
TEST_F(VeilwoodLevelTest, AFlaggedReturnResetsTheDialogueAndHandsOverToATitle)
{
    // Gives both the dialogue and the cutscene manager something to drop; otherwise the checks
    // after the tick would hold without any reset.
    mDialogue->AppendDialogue("Mei: Still here?");
    mCutscenes->CreateBlocker();
    ASSERT_TRUE(mCutscenes->HasAnyEvents());
    mLevel->FlagToMainMenu();
    const int32_t tTime = VeilwoodLevel::xPlayTime;
    Tick();
    ASSERT_NE(ActiveMenu(), nullptr);
    EXPECT_FALSE(mDialogue->IsTyping());
    EXPECT_FALSE(mDialogue->IsWaiting());
    EXPECT_FALSE(mCutscenes->HasAnyEvents());
    // Leaving is not play.
    EXPECT_EQ(VeilwoodLevel::xPlayTime, tTime);
}

// The script sets properties of the title menu, so the title has to exist by the time it runs. The
// length of 4 and the name in slot 2 can be read back only if both calls reached the menu that is
// now active.
TEST_F(VeilwoodLevelTest, TheExitButtonMakesTheTitleBeforeTheGalleryScriptRuns)
{
    // Must be written before the click, because leaving through the button is what runs it.
    WriteStory("GalleryController.lua", "VeilwoodMenu_SetProperty('Gallery Images Total', 4)\n"
                                        "VeilwoodMenu_SetProperty('Gallery Image', 2, 'Root/Images/Backgrounds/All/Classroom')\n");
    ClickAt(15.0f, 15.0f);
    VeilwoodMenu* rMenu = ActiveMenu();
    ASSERT_NE(rMenu, nullptr);
    EXPECT_EQ(rMenu->GetGalleryLength(), 4);
    EXPECT_STREQ(rMenu->GetGalleryName(2), "Root/Images/Backgrounds/All/Classroom");
    EXPECT_EQ(Played("UI|Select"), 1);
}

// An open settings overlay holds the whole level still. After closing it, play time and typing go
// on from where they stood.
TEST_F(VeilwoodLevelTest, TheSettingsButtonStopsPlayTimeCutscenesAndDialogue)
{
    mDialogue->AppendDialogue("Mei: A long line that types for a while.");
    Ticks(3);
    const int32_t tTime = VeilwoodLevel::xPlayTime;
    EXPECT_EQ(tTime, 3);
    // The click takes two ticks, of which one is counted as play: 3 + 1 = 4. The 20 ticks under
    // the overlay add nothing, and the 5 after it is cancelled give 9, which is the starting 3
    // plus 6.
    ClickAt(50.0f, 12.0f);
    ASSERT_TRUE(VeilwoodSettingsMenu::Fetch()->IsOpen());
    const int tTyped = static_cast<int>(Revealed(0).size());
    Ticks(20);
    EXPECT_EQ(VeilwoodLevel::xPlayTime, tTime + 1);
    EXPECT_EQ(static_cast<int>(Revealed(0).size()), tTyped);
    VeilwoodSettingsMenu::Fetch()->Cancel();
    Ticks(5);
    EXPECT_EQ(VeilwoodLevel::xPlayTime, tTime + 6);
}

// Adds a gallery variable to the story fixture, since a checkpoint save writes the gallery file as
// well as the game slot.
class VeilwoodCheckpointTest : public VeilwoodStoryTest
{
protected:
    std::string GalleryPath() const { return mDir.File("Saves/GalleryData.blf"); }
    void SetUp() override
    {
        // The base set-up has to come first: the library path and variable below are added to what
        // it has prepared.
        VeilwoodStoryTest::SetUp();
        mLibrary.AddPath("Root/Variables/Gallery/All/");
        AddVariable("Root/Variables/Gallery/All/Harbour", "Seen");
    }
};

// A save needs three things at once: all three arguments, no replay under way and an active game
// path. Each of the first three cases breaks exactly one of them, and the last meets them all.
TEST_F(VeilwoodCheckpointTest, CheckpointSavesAreRefusedWithoutThreeArgumentsDuringALoadOrWithoutAGame)
{
    struct Case
    {
        const char* mCall;
        bool mRunning;
        bool mHasGame;
        bool mSaves;
    };
    // The case that saves must stay last. It names the level's checkpoint "Dock", and the level is
    // shared by all cases, so a refused case after it would no longer find "No Checkpoint".
    const Case cxCases[] = {
        {"VeilwoodLevel_SaveCheckpoint('Dock', 'Dock.lua')", false, true, false},
        {"VeilwoodLevel_SaveCheckpoint('Dock', 'Dock.lua', 'A')", true, true, false},
        {"VeilwoodLevel_SaveCheckpoint('Dock', 'Dock.lua', 'A')", false, false, false},
        {"VeilwoodLevel_SaveCheckpoint('Dock', 'Dock.lua', 'A')", false, true, true},
    };
    for (const Case& rCase : cxCases) {
        // Removes what an earlier case may have written, so that a file found below was made by
        // this case.
        std::remove(SlotPath(0).c_str());
        std::remove(GalleryPath().c_str());
        ResetString(VeilwoodLevel::xActiveGamePath, rCase.mHasGame ? SlotPath(0).c_str() : nullptr);
        VeilwoodLevel::xIsRunningToCheckpoint = rCase.mRunning;
        ASSERT_TRUE(Run(rCase.mCall));
        EXPECT_EQ(!ktest::TempDir::Read(SlotPath(0)).empty(), rCase.mSaves) << rCase.mCall;
        EXPECT_EQ(!ktest::TempDir::Read(GalleryPath()).empty(), rCase.mSaves) << rCase.mCall;
        EXPECT_STREQ(mLevel->GetCheckpointName(), rCase.mSaves ? "Dock" : "No Checkpoint");
    }
}

// The whole replay happens inside StartLoadedGame: no tick is run before the results are checked.
// The launch script runs first, then the checkpoint script with its saved argument, until the
// saved checkpoint is flagged.
TEST_F(VeilwoodCheckpointTest, ALoadReplaysTheStoryToItsCheckpointWithVariablesHeld)
{
    // The saved game: at "Lighthouse", 5000 ticks in, a flag of 2.
    AddVariable("Root/Variables/Story/Flags/iFlag", "NULL");
    mLibrary.GetSysVar("Root/Variables/Story/Flags/iFlag")->mNumeric = 2.0f;
    mLevel->SetCheckpoint("Lighthouse", (mStory + "/Chapter 1/Resume.lua").c_str(), "North");
    VeilwoodLevel::xPlayTime = 5000;
    ASSERT_TRUE(mSaves.SaveVeilwoodFile(SlotPath(1).c_str()));
    // Moves the flag and the play time away from the saved values, so that 2 and 5000 can come
    // back only from the file.
    mLibrary.GetSysVar("Root/Variables/Story/Flags/iFlag")->mNumeric = 7.0f;
    VeilwoodLevel::xPlayTime = 0;

    WriteStory("Chapter 1/ZLaunch.lua", "gbLoadingAtLaunch = VeilwoodLevel_IsLoading()\n"
                                        "VM_SetVar('Root/Variables/Story/Flags/iFlag', 'N', 1)\n");
    // Records the loading state after a wrong checkpoint name and again after the right one, and
    // tries a write and a save in between, both of which the replay has to ignore.
    WriteStory("Chapter 1/Resume.lua", "gsResumeArg = LM_GetScriptArgument(0)\n"
                                       "VM_SetVar('Root/Variables/Story/Flags/iFlag', 'N', 3)\n"
                                       "VeilwoodLevel_FlagCheckpoint('Harbour')\n"
                                       "gbStillLoading = VeilwoodLevel_IsLoading()\n"
                                       "VeilwoodLevel_SaveCheckpoint('Harbour', 'x.lua', 'y')\n"
                                       "VeilwoodLevel_FlagCheckpoint('LIGHTHOUSE')\n"
                                       "gbLoadingAfter = VeilwoodLevel_IsLoading()\n");
    // Kept to compare the slot byte for byte: the save asked for at "Harbour" must leave it
    // untouched.
    const std::string tBefore = ktest::TempDir::Read(SlotPath(1));
    ktest::StderrCapture tCapture;
    VeilwoodLevel::StartLoadedGame(SlotPath(1).c_str());
    EXPECT_NE(tCapture.Stop().find("Starting run to checkpoint.\n"), std::string::npos);

    ASSERT_NE(ActiveStory(), nullptr);
    // The load puts a new level in place of the caller's. From here on mLevel is good only for
    // comparing addresses.
    EXPECT_NE(ActiveStory(), mLevel);
    EXPECT_EQ(GlobalText("gbLoadingAtLaunch"), "true");
    EXPECT_EQ(GlobalText("gsResumeArg"), "North");
    // Writes made during the replay are ignored: the saved value stands.
    EXPECT_FLOAT_EQ(mLibrary.GetSysVar("Root/Variables/Story/Flags/iFlag")->mNumeric, 2.0f);
    // Another checkpoint's name neither ends the replay nor saves.
    EXPECT_EQ(GlobalText("gbStillLoading"), "true");
    EXPECT_EQ(ktest::TempDir::Read(SlotPath(1)), tBefore);
    // The saved name in other letter case ends it.
    EXPECT_EQ(GlobalText("gbLoadingAfter"), "false");
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
    EXPECT_EQ(VeilwoodLevel::xPlayTime, 5000);
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, SlotPath(1).c_str());
    // The name keeps the spelling of the save, not the "LIGHTHOUSE" that the script used to end
    // the replay.
    EXPECT_STREQ(ActiveStory()->GetCheckpointName(), "Lighthouse");
}

// A refusal must come before anything is changed: the call returns false, the message names the
// file, and the level, the active path and the script state stay as they were.
TEST_F(VeilwoodCheckpointTest, ASaveThatLoadingRefusesStartsNoGameAndNamesTheStoryFolder)
{
    // Counts its own runs in a Lua global. As long as the launch script has not run, that global
    // reads "nil".
    WriteStory("Chapter 1/ZLaunch.lua", "giLaunches = (giLaunches or 0) + 1\n");
    ResetString(VeilwoodLevel::xActiveGamePath, SlotPath(0).c_str());
    // A cut file, and a whole one whose checkpoint script lies outside the story.
    mDir.Write("Saves/Save02.blf", "KESTv101LOADINFO_");
    mLevel->SetCheckpoint("Dock", mDir.File("Elsewhere/Dock.lua").c_str(), "A");
    ASSERT_TRUE(mSaves.SaveVeilwoodFile(SlotPath(1).c_str()));
    for (int tSlot : {2, 1}) {
        ktest::StderrCapture tCapture;
        EXPECT_FALSE(VeilwoodLevel::StartLoadedGame(SlotPath(tSlot).c_str())) << tSlot;
        const std::string tText = tCapture.Stop();
        EXPECT_NE(tText.find(SlotPath(tSlot)), std::string::npos) << tText;
        if (tSlot == 1) EXPECT_NE(tText.find("not inside the story folder \"" + mStory + "\""), std::string::npos) << tText;
        EXPECT_EQ(tText.find("Starting run to checkpoint"), std::string::npos) << tText;
        // Nothing changed: the caller's level is still active and nothing ran.
        EXPECT_EQ(Active(), mLevel);
        EXPECT_EQ(GlobalText("giLaunches"), "nil");
        EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
        EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, SlotPath(0).c_str());
    }
}

// Here the failure comes too late to refuse, so the call returns true and a new story level is
// active. The running flag and the active path are cleared, and the next tick goes to the title.
TEST_F(VeilwoodCheckpointTest, ASaveThatCannotBeReadAfterTheLaunchReturnsToTheTitleWithNoTarget)
{
    // The check passes; the load itself then fails (no save manager to read it).
    mLevel->SetCheckpoint("Dock", (mStory + "/Dock.lua").c_str(), "A");
    ASSERT_TRUE(mSaves.SaveVeilwoodFile(SlotPath(1).c_str()));
    ResetString(VeilwoodLevel::xActiveGamePath, SlotPath(0).c_str());
    // Taken away only after the save above is written, so the file itself is whole and passes the
    // first check.
    Global::Shared()->gSaveManager = nullptr;
    {
        ktest::StderrCapture tCapture;
        EXPECT_TRUE(VeilwoodLevel::StartLoadedGame(SlotPath(1).c_str()));
        EXPECT_NE(tCapture.Stop().find("could not be loaded; returning to the title"), std::string::npos);
    }
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
    // With no active path a checkpoint save is refused, so the failed load cannot overwrite a
    // slot.
    EXPECT_EQ(VeilwoodLevel::xActiveGamePath, nullptr);
    ASSERT_NE(ActiveStory(), nullptr);
    Tick();
    EXPECT_NE(ActiveMenu(), nullptr);
}

// The replay flag is static and outlives the level. If the way back to the title left it set, the
// new game would ignore variable writes, skip its lines and refuse to save.
TEST_F(VeilwoodCheckpointTest, ANewGameAfterALoadThatNeverReachedItsCheckpointPlaysAndSaves)
{
    // The story fixture does not hook the cutscene functions, and the replay script below needs
    // them.
    CutsceneManager::HookToLuaState(mLua->GetLuaState());
    RootEvent::HookToLuaState(mLua->GetLuaState());
    AddVariable("Root/Variables/Story/Flags/iFlag", "NULL");
    mLibrary.GetSysVar("Root/Variables/Story/Flags/iFlag")->mNumeric = 2.0f;
    mLevel->SetCheckpoint("Lighthouse", (mStory + "/Chapter 1/Resume.lua").c_str(), "North");
    ASSERT_TRUE(mSaves.SaveVeilwoodFile(SlotPath(1).c_str()));

    // The replay queues a line and never flags its checkpoint.
    WriteStory("Chapter 1/Resume.lua", "Cutscene_CreateEvent('Say')\n"
                                       "REvent_SetProperty('InstructionExec', \"Dia_SetProperty('Set Dialogue', 'Thought: Replayed.')\")\n"
                                       "DL_PopActiveObject()\n");
    // One script serves both runs. During the load it returns at once; in the new game it writes a
    // variable, starts a line and saves, which are the three things a leftover replay would stop.
    WriteStory("Chapter 1/ZLaunch.lua", "gbLoading = VeilwoodLevel_IsLoading()\n"
                                        "if (gbLoading) then return end\n"
                                        "VM_SetVar('Root/Variables/Story/Flags/iFlag', 'N', 9)\n"
                                        "Dia_SetProperty('Set Dialogue', 'Thought: A new start.')\n"
                                        "VeilwoodLevel_SaveCheckpoint('Start', '" + mStory + "/Chapter 1/Start.lua', 'A')\n");
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(VeilwoodLevel::StartLoadedGame(SlotPath(1).c_str()));
    }
    // Gives the queued event time to run. Its line must not be left typing while the replay goes
    // on.
    Ticks(3);
    ASSERT_TRUE(VeilwoodLevel::xIsRunningToCheckpoint);
    ASSERT_TRUE(RootEvent::xCurrentCheckpointState);
    EXPECT_FALSE(mDialogue->IsTyping());

    ActiveStory()->FlagToMainMenu();
    Tick();
    ASSERT_NE(ActiveMenu(), nullptr);
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
    // New Game takes the first free slot, 0, and plays without the fast-forward.
    ClickAt(100.0f, 440.0f);
    ASSERT_NE(ActiveStory(), nullptr);
    // The path is built from the story folder, so its text differs from SlotPath(0) although both
    // name the same file. With "Game/Story" the two steps up lead back to the folder that holds
    // "Saves".
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, (mStory + "/../../Saves/Save00.blf").c_str());
    EXPECT_EQ(GlobalText("gbLoading"), "false");
    EXPECT_FLOAT_EQ(mLibrary.GetSysVar("Root/Variables/Story/Flags/iFlag")->mNumeric, 9.0f);
    EXPECT_TRUE(mDialogue->IsTyping());
    EXPECT_FALSE(ktest::TempDir::Read(SlotPath(0)).empty());
    EXPECT_STREQ(ActiveStory()->GetCheckpointName(), "Start");
}

TEST_F(VeilwoodLevelTest, WithoutItsButtonImagesTheLevelStillTicksAndTakesPresses)
{
    // LiberatePointer takes the image out of the library and leaves it to the caller to delete.
    // This has to precede the new level, which looks its art up when it is made.
    delete static_cast<BirchBitmap*>(mLibrary.LiberatePointer("Root/Images/UI/Common/Close"));
    VeilwoodLevel* tBare = new VeilwoodLevel();
    mMaps->ReceiveLevel(tBare);
    EXPECT_FALSE(tBare->AreAssetsReady());
    tBare->Render();
    // The flag is set even when the images are not there to be drawn; the fixture starts it at
    // false.
    EXPECT_TRUE(MapManager::xHasRenderedMenus);
    Ticks(2);
    EXPECT_EQ(VeilwoodLevel::xPlayTime, 2);
    ClickAt(50.0f, 12.0f);
    EXPECT_TRUE(VeilwoodSettingsMenu::Fetch()->IsOpen());
}

// The calls without arguments must leave the replay running. The same functions are then called
// with arguments, "dOCK" matching "Dock" whatever its letter case, to show that they do act in
// this state.
TEST_F(VeilwoodLevelTest, ScriptFunctionsWithoutTheirArgumentsDoNothing)
{
    mLevel->SetCheckpoint("Dock", "Dock.lua", "A");
    VeilwoodLevel::xIsRunningToCheckpoint = true;
    ASSERT_TRUE(Run("VeilwoodLevel_SetBackground()\nVeilwoodLevel_FlagCheckpoint()\n"
                    "gbLoading = VeilwoodLevel_IsLoading()\nVeilwoodLevel_FlagCheckpoint('dOCK')\n"
                    "VeilwoodLevel_SetBackground('Null')"));
    EXPECT_EQ(GlobalText("gbLoading"), "true");
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
    EXPECT_EQ(mLevel->GetBackground(), nullptr);
}

} // namespace
