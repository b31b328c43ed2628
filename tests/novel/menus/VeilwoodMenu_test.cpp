// The visual-novel title: the disclaimer once per run, the title's buttons with
// none, some and all save slots, New Game in the first free slot, the load
// screen's previews, selection, rename pencil and delete, the gallery's pages
// and zoom, the typed codes, the mode's fonts and the script function.
#include "novel/level/VeilwoodStoryFixture.h"

#include "core/base/BirchAutoBuffer.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "world/cutscenes/RootEvent.h"

#include <SDL.h>

namespace {

// One save file's bytes: a magic, the checkpoint block, then the variables given
// as (path, text) or, with a null text, (path, number). The checkpoint script is
// "No Script", the level's mark for none, unless one is given.
struct SaveVariable
{
    const char* mPath;
    const char* mText;
    // Read only when mText is null, so entries with text pass 0.0f here as a filler.
    float mNumber;
};
// Writes the fields in the order a save is read: magic, LOADINFO_ with three strings, the
// variables header, an int32 count, then path, type letter and value for each variable. The
// defaults give a readable file. pOneByteLengths changes how string lengths are stored, and a
// wrong pVariablesHeader makes a file that must be refused.
std::string SaveBytes(const char* pMagic, std::initializer_list<SaveVariable> pVariables, bool pOneByteLengths = false,
                      const char* pVariablesHeader = "SCRIPTVARS_", const std::string& pScript = "No Script")
{
    BirchAutoBuffer tBuffer;
    tBuffer.Set8BitsForStringLengths(pOneByteLengths);
    tBuffer.AppendStringWithoutNull(pMagic);
    tBuffer.AppendStringWithoutNull("LOADINFO_");
    // The checkpoint's name, its script and its argument, in the order SetCheckpoint takes them.
    // The c_str() pointer stays good because pScript outlives the loop.
    for (const char* rText : {"Dock", pScript.c_str(), "A"}) tBuffer.AppendStringWithLen(rText);
    tBuffer.AppendStringWithoutNull(pVariablesHeader);
    tBuffer.AppendInt32(static_cast<int32_t>(pVariables.size()));
    for (const SaveVariable& rVar : pVariables) {
        tBuffer.AppendStringWithLen(rVar.mPath);
        // The letter tells which kind of value follows: S for a string with its length, N for a
        // float.
        if (rVar.mText) {
            tBuffer.AppendCharacter('S');
            tBuffer.AppendStringWithLen(rVar.mText);
        } else {
            tBuffer.AppendCharacter('N');
            tBuffer.AppendFloat(rVar.mNumber);
        }
    }
    // Built from pointer and length, because the count and the floats contain zero bytes that
    // would cut a plain C string short.
    return std::string(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor());
}

constexpr const char* cxName = "Root/Variables/System/Player/Playername";
constexpr const char* cxTime = "Root/Variables/System/Player/PlayTime";
constexpr const char* cxBackground = "Root/Variables/System/Player/LastBackground";

// Adds save slots, typed keys and a launch counter to the story fixture. The tests drive the menu
// as a player would, through clicks at fixed screen positions, so moving a button in the layout
// means changing the coordinates here too.
class VeilwoodMenuTest : public ktest::VeilwoodStoryTest
{
protected:
    void SetUp() override
    {
        VeilwoodStoryTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        // Counts how often a game was launched. A test that expects no launch looks for "nil",
        // since the global does not exist until this script has run once.
        WriteStory("Chapter 1/ZLaunch.lua", "giLaunches = (giLaunches or 0) + 1\n");
    }
    // A title made active, as "Activate" makes it.
    VeilwoodMenu* Title()
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void. The result can therefore be null, and tests that care check it.
        EXPECT_TRUE(Run("VeilwoodMenu_SetProperty('Activate')"));
        return ActiveMenu();
    }
    void WriteSlot(int pSlot, const std::string& pBytes)
    {
        char tName[32];
        snprintf(tName, sizeof(tName), "Saves/Save%02i.blf", pSlot);
        mDir.Write(tName, pBytes);
    }
    void WritePlainSlot(int pSlot, const char* pName)
    {
        // Play time is counted in ticks, 3600 to the minute, so each plain slot has been played
        // for one minute.
        WriteSlot(pSlot, SaveBytes("KESTv101", {{cxName, pName, 0.0f}, {cxTime, nullptr, 3600.0f}}));
    }
    void TypeKey(int pScancode)
    {
        // Press and release each get their own tick, so a letter typed twice in a row arrives as
        // two separate presses.
        Dispatch(KeyEvent(true, pScancode));
        Tick();
        Dispatch(KeyEvent(false, pScancode));
        Tick();
    }
    void Type(const char* pLetters)
    {
        // SDL numbers the scancodes of A to Z in sequence, so the distance from 'a' gives the key.
        // Only lower case letters may be passed; another character would give some unrelated
        // scancode.
        for (const char* c = pLetters; *c; c++) TypeKey(SDL_SCANCODE_A + (*c - 'a'));
    }
    // Continue on the title, into the load screen.
    void OpenLoadScreen() { ClickAt(100.0f, 350.0f); }
};

TEST_F(VeilwoodMenuTest, TheDisclaimerShowsOnlyOnTheFirstTitleOfARun)
{
    // With the flag cleared the next title counts as the first of the run. It is not cleared again
    // below, which is why the second Title() goes straight to the title screen.
    Global::Shared()->gTitleMenuFlagA = false;
    VeilwoodMenu* rFirst = Title();
    ASSERT_NE(rFirst, nullptr);
    EXPECT_EQ(rFirst->GetScreen(), VeilwoodMenu::cxScreenDisclaimer);
    // Hovering the agree button and pressing it leads to the title.
    ClickAt(400.0f, 700.0f);
    EXPECT_EQ(rFirst->GetScreen(), VeilwoodMenu::cxScreenTitle);
    // The agree button is silent, unlike the title's and the gallery's buttons, which play this
    // sound.
    EXPECT_EQ(Played("UI|Select"), 0);
    EXPECT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
}

TEST_F(VeilwoodMenuTest, NotReadyOnTheDisclaimerEndsTheProgram)
{
    Global::Shared()->gTitleMenuFlagA = false;
    Title();
    ClickAt(700.0f, 550.0f);
    EXPECT_TRUE(Global::Shared()->gQuit);
}

TEST_F(VeilwoodMenuTest, WithoutSavesOnlyNewGameStartsAGameInSlotZero)
{
    VeilwoodMenu* rMenu = Title();
    EXPECT_FALSE(rMenu->HasAnySave());
    // The places of Continue and, below, of the gallery button. Without a save neither reacts to
    // the mouse, so the hovered button stays -1.
    Hover(100.0f, 350.0f);
    Tick();
    EXPECT_EQ(rMenu->GetHoveredButton(), -1);
    Hover(100.0f, 530.0f);
    Tick();
    EXPECT_EQ(rMenu->GetHoveredButton(), -1);
    // A leftover from an earlier game, which New Game has to reset.
    VeilwoodLevel::xPlayTime = 99;
    ClickAt(100.0f, 440.0f);
    ASSERT_NE(ActiveStory(), nullptr);
    // The path is compared as text: the menu builds it from the story folder and two steps up,
    // without shortening it.
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, (mStory + "/../../Saves/Save00.blf").c_str());
    EXPECT_EQ(GlobalText("giLaunches"), "1");
    // The release tick already counted.
    EXPECT_LE(VeilwoodLevel::xPlayTime, 1);
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
}

TEST_F(VeilwoodMenuTest, NewGameRunsWithoutTheFastForwardOfAnEarlierLoad)
{
    // Replaces the launch counter with a script that records the loading state while it runs.
    // Looking at the flags afterwards would not show whether they were cleared before the script
    // started.
    WriteStory("Chapter 1/ZLaunch.lua", "gbLoading = VeilwoodLevel_IsLoading()\n");
    // A replay whose script made the title itself ("Activate") leaves its fast-forward set.
    VeilwoodLevel::xIsRunningToCheckpoint = true;
    RootEvent::xCurrentCheckpointState = true;
    Title();
    ClickAt(100.0f, 440.0f);
    ASSERT_NE(ActiveStory(), nullptr);
    EXPECT_EQ(GlobalText("gbLoading"), "false");
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
    EXPECT_FALSE(RootEvent::xCurrentCheckpointState);
}

TEST_F(VeilwoodMenuTest, WithAllSlotsUsedNewGameOnlyPlaysItsSound)
{
    // Slots 0 to 2 are all there are, so three saves leave New Game nowhere to go.
    for (int k = 0; k < 3; k++) WritePlainSlot(k, "Vor");
    VeilwoodMenu* rMenu = Title();
    EXPECT_TRUE(rMenu->AreAllSlotsUsed());
    ClickAt(100.0f, 440.0f);
    EXPECT_EQ(ActiveMenu(), rMenu);
    // Still null: a refused New Game must not choose a save path either.
    EXPECT_EQ(VeilwoodLevel::xActiveGamePath, nullptr);
    EXPECT_GE(Played("UI|Select"), 1);
}

TEST_F(VeilwoodMenuTest, TheCornerButtonsOpenTheSettingsAndQuit)
{
    VeilwoodMenu* rMenu = Title();
    ClickAt(50.0f, 12.0f);
    ASSERT_TRUE(VeilwoodSettingsMenu::Fetch()->IsOpen());
    // While the settings are open the title's own buttons are not looked at.
    ClickAt(15.0f, 15.0f);
    EXPECT_FALSE(Global::Shared()->gQuit);
    VeilwoodSettingsMenu::Fetch()->Cancel();
    Tick();
    ClickAt(15.0f, 15.0f);
    EXPECT_TRUE(Global::Shared()->gQuit);
    EXPECT_EQ(ActiveMenu(), rMenu);
}

TEST_F(VeilwoodMenuTest, StoryFunctionsCalledOnTheTitleActOnTheStandByLevel)
{
    // The variable has to exist for the level to write to it, and the starting text "Unset" makes
    // the write visible.
    SysVar* rLast = AddVariable("Root/Variables/System/Player/LastBackground", "Unset");
    VeilwoodMenu* rMenu = Title();
    ASSERT_TRUE(Run("VeilwoodLevel_SetBackground('Root/Images/Backgrounds/All/Nowhere')\n"
                    "VeilwoodLevel_SaveCheckpoint('A', 'B', 'C')"));
    EXPECT_EQ(ActiveMenu(), rMenu);
    EXPECT_STREQ(rLast->mAlpha, "Root/Images/Backgrounds/All/Nowhere");
    // No game was chosen: nothing was saved.
    EXPECT_TRUE(ktest::TempDir::Read(SlotPath(0)).empty());
}

TEST_F(VeilwoodMenuTest, PreviewsReadEitherMagicAndFallBackForMissingVariables)
{
    // The only background that can be found, so only the case naming it expects a picture.
    AddImage("Root/Images/Backgrounds/All/Harbour", 64, 64);
    struct Case
    {
        std::string mBytes;
        const char* mName;
        const char* mTime;
        bool mBackground;
    };
    // The time is hours and minutes from ticks: 216000 / 3600 = 60 minutes, shown as 1:00, and
    // 219600 gives 61, shown as 1:01. A readable save without a name shows "Vor" and one without a
    // time "0:00". An unknown magic, a wrong header, a truncated or an empty file leaves both
    // texts empty. The long name is cut to 31 characters.
    const Case cxCases[] = {
        {SaveBytes("kestV101", {{cxName, "Alexandria", 0.0f}, {cxTime, nullptr, 216000.0f},
                                {cxBackground, "Root/Images/Backgrounds/All/Harbour", 0.0f}}),
         "Alexandria", "1:00", true},
        {SaveBytes("KESTv100", {{cxName, "Mei", 0.0f}, {cxTime, nullptr, 219600.0f}}, true), "Mei", "1:01", false},
        {SaveBytes("KESTv101", {{cxTime, nullptr, 7200.0f}}), "Vor", "0:02", false},
        {SaveBytes("KESTv101", {{cxName, "Rook", 0.0f}}), "Rook", "0:00", false},
        {SaveBytes("KESTv102", {{cxName, "Mei", 0.0f}}), "", "", false},
        {SaveBytes("KESTv101", {{cxName, "Mei", 0.0f}}, false, "SCRIPTVARZ_"), "", "", false},
        {"KESTv101LOAD", "", "", false},
        {"", "", "", false},
        {SaveBytes("KESTv101", {{cxName, "A very long player name that runs past the field", 0.0f}}),
         "A very long player name that ru", "0:00", false},
    };
    ktest::StderrCapture tQuiet;
    for (const Case& rCase : cxCases) {
        mDir.Write("Saves/Save01.blf", rCase.mBytes);
        // Cleared for each case, so nothing from the case before can pass for a result.
        VeilwoodMenu::SlotPreview tPreview = {};
        VeilwoodMenu::ReadSlotPreview(SlotPath(1).c_str(), tPreview);
        EXPECT_STREQ(tPreview.mPlayerName, rCase.mName) << rCase.mBytes.substr(0, 8);
        EXPECT_STREQ(tPreview.mPlayTime, rCase.mTime) << rCase.mName;
        EXPECT_EQ(tPreview.rBackground != nullptr, rCase.mBackground) << rCase.mName;
    }
    // The running program's variables are untouched.
    mLibrary.SetSuppressFlag(true);
    // The previews contained this variable, yet the library must not have it: reading a preview
    // may not load the save into the running program.
    EXPECT_EQ(mLibrary.GetSysVar(cxName), nullptr);
    mLibrary.SetSuppressFlag(false);
}

TEST_F(VeilwoodMenuTest, DeletingASlotFreesItForTheNextNewGame)
{
    for (int k = 0; k < 3; k++) WritePlainSlot(k, "Vor");
    Title();
    OpenLoadScreen();
    VeilwoodMenu* rMenu = ActiveMenu();
    ASSERT_EQ(rMenu->GetScreen(), VeilwoodMenu::cxScreenLoad);
    // The cards of slots 0, 1 and 2 lie at about x 400, 700 and 950. Below them are Play at (600,
    // 590) and Delete at (890, 590).
    ClickAt(700.0f, 300.0f);
    EXPECT_EQ(rMenu->GetSelectedSlot(), 1);
    ClickAt(890.0f, 590.0f);
    EXPECT_EQ(rMenu->GetSelectedSlot(), -1);
    // The preview is emptied together with the file, so the card does not go on showing the
    // deleted game.
    EXPECT_STREQ(rMenu->GetPreview(1).mPlayerName, "");
    EXPECT_TRUE(ktest::TempDir::Read(SlotPath(1)).empty());
    // Back to the title, where New Game is free again and takes slot 1.
    ClickAt(50.0f, 15.0f);
    EXPECT_FALSE(rMenu->AreAllSlotsUsed());
    ClickAt(100.0f, 440.0f);
    ASSERT_NE(ActiveStory(), nullptr);
    // Slots 0 and 2 are still in use, so the first free one is 1, not the one after the last.
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, (mStory + "/../../Saves/Save01.blf").c_str());
}

TEST_F(VeilwoodMenuTest, ThePencilOfTheSelectedCardRequestsARename)
{
    WritePlainSlot(0, "Vor");
    Title();
    OpenLoadScreen();
    VeilwoodMenu* rMenu = ActiveMenu();
    const TwoDimensionReal tPencil = rMenu->GetPencilRect(0);
    // On a card that is not selected yet, a click on the pencil only selects the card. The same
    // click a second time, on the selected card, asks for the rename.
    ClickAt(tPencil.mXCenter, tPencil.mYCenter);
    EXPECT_EQ(rMenu->GetSelectedSlot(), 0);
    EXPECT_FALSE(VeilwoodMenu::xImmediateRename);
    ClickAt(tPencil.mXCenter, tPencil.mYCenter);
    EXPECT_TRUE(VeilwoodMenu::xImmediateRename);
    // A press elsewhere clears the selection; the request stays.
    ClickAt(200.0f, 700.0f);
    EXPECT_EQ(rMenu->GetSelectedSlot(), -1);
    EXPECT_TRUE(VeilwoodMenu::xImmediateRename);
}

// A rename asked for with one card's pencil is that card's: picking another card drops
// it, so the game loaded from that card asks for no new name; asked for again there, it
// is that game's.
TEST_F(VeilwoodMenuTest, ARenameBelongsToTheCardWhosePencilAskedForIt)
{
    WritePlainSlot(0, "Vor");
    WritePlainSlot(1, "Ivy");
    Title();
    OpenLoadScreen();
    VeilwoodMenu* rMenu = ActiveMenu();
    const TwoDimensionReal tVorPencil = rMenu->GetPencilRect(0);
    ClickAt(tVorPencil.mXCenter, tVorPencil.mYCenter);
    ClickAt(tVorPencil.mXCenter, tVorPencil.mYCenter);
    ASSERT_TRUE(VeilwoodMenu::xImmediateRename);
    ClickAt(700.0f, 300.0f);
    EXPECT_EQ(rMenu->GetSelectedSlot(), 1);
    EXPECT_FALSE(VeilwoodMenu::xImmediateRename);
    // Choosing the card again keeps a request made with its own pencil.
    const TwoDimensionReal tIvyPencil = rMenu->GetPencilRect(1);
    ClickAt(tIvyPencil.mXCenter, tIvyPencil.mYCenter);
    ClickAt(700.0f, 300.0f);
    EXPECT_TRUE(VeilwoodMenu::xImmediateRename);
    // Back to card 0, which drops the request made on card 1, so the load below starts without
    // one.
    ClickAt(400.0f, 300.0f);
    EXPECT_FALSE(VeilwoodMenu::xImmediateRename);

    // Ivy's game, loaded, runs on without the name entry.
    ClickAt(700.0f, 300.0f);
    ClickAt(600.0f, 590.0f);
    ASSERT_TRUE(rMenu->IsLoading());
    ktest::StderrCapture tQuiet;
    // More than the 90 ticks of the fade, so the load has happened and the game has run a few
    // ticks.
    Ticks(100);
    ASSERT_NE(ActiveStory(), nullptr);
    EXPECT_FALSE(VeilwoodDialogue::Fetch()->IsNameEntryActive());
}

TEST_F(VeilwoodMenuTest, PlayFadesOutAndLoadsTheSelectedSlot)
{
    // Makes a real save through the save code instead of SaveBytes, so the checkpoint goes through
    // both writing and loading.
    VeilwoodLevel::Fetch()->SetCheckpoint("Dock", (mStory + "/Dock.lua").c_str(), "A");
    ResetString(VeilwoodLevel::xActiveGamePath, SlotPath(2).c_str());
    ASSERT_TRUE(mSaves.SaveVeilwoodFile(SlotPath(2).c_str()));
    // Cleared again, so the path checked at the end can only have been set by Play.
    ResetString(VeilwoodLevel::xActiveGamePath, nullptr);
    // The script the save resumes at. It keeps the argument it was given and then flags the saved
    // checkpoint's name, which ends the fast-forward checked below.
    WriteStory("Dock.lua", "gsDock = LM_GetScriptArgument(0)\nVeilwoodLevel_FlagCheckpoint('Dock')\n");
    Title();
    OpenLoadScreen();
    VeilwoodMenu* rMenu = ActiveMenu();
    // Play with nothing selected does nothing but sound.
    ClickAt(600.0f, 590.0f);
    EXPECT_FALSE(rMenu->IsLoading());
    ClickAt(950.0f, 300.0f);
    ClickAt(600.0f, 590.0f);
    EXPECT_TRUE(rMenu->IsLoading());
    ktest::StderrCapture tQuiet;
    // The press started the fade and the release was its first tick: 90 in all.
    Ticks(88);
    // The release and these 88 make 89 ticks, so the title is still active. The next tick is the
    // 90th and loads the game.
    EXPECT_EQ(ActiveMenu(), rMenu);
    Tick();
    ASSERT_NE(ActiveStory(), nullptr);
    EXPECT_EQ(GlobalText("gsDock"), "A");
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, (mStory + "/../../Saves/Save02.blf").c_str());
}

TEST_F(VeilwoodMenuTest, ASaveThatLoadingWouldRefuseIsNotOfferedAndSaysWhy)
{
    // Slot 0 is whole but resumes at a script outside the story folder.
    WriteSlot(0, SaveBytes("KESTv101", {{cxName, "Mei", 0.0f}}, false, "SCRIPTVARS_", mDir.File("Elsewhere/Dock.lua")));
    WritePlainSlot(1, "Rook");
    // Stands for a game chosen earlier. The refused slot must leave this path as it is.
    ResetString(VeilwoodLevel::xActiveGamePath, SlotPath(2).c_str());
    Title();
    // Started before the load screen opens, because the saves are checked, and the refusal
    // reported, while the previews are read.
    ktest::StderrCapture tCapture;
    OpenLoadScreen();
    const std::string tText = tCapture.Stop();
    VeilwoodMenu* rMenu = ActiveMenu();
    ASSERT_EQ(rMenu->GetScreen(), VeilwoodMenu::cxScreenLoad);
    EXPECT_NE(tText.find(mStory + "/../../Saves/Save00.blf names the checkpoint script"), std::string::npos) << tText;
    EXPECT_NE(tText.find("not inside the story folder \"" + mStory + "\""), std::string::npos) << tText;
    EXPECT_STREQ(rMenu->GetPreview(0).mPlayerName, "");
    EXPECT_STREQ(rMenu->GetPreview(1).mPlayerName, "Rook");
    // Play on the refused slot does not start a load.
    ClickAt(400.0f, 300.0f);
    ClickAt(600.0f, 590.0f);
    EXPECT_FALSE(rMenu->IsLoading());
    // Longer than a whole fade, so a load started by mistake would show in the checks below.
    Ticks(100);
    EXPECT_EQ(ActiveMenu(), rMenu);
    EXPECT_EQ(GlobalText("giLaunches"), "nil");
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, SlotPath(2).c_str());
}

TEST_F(VeilwoodMenuTest, ASlotSpoiltDuringTheFadeIsRefusedAndTheLoadScreenStays)
{
    WritePlainSlot(1, "Rook");
    Title();
    OpenLoadScreen();
    VeilwoodMenu* rMenu = ActiveMenu();
    ClickAt(700.0f, 300.0f);
    ClickAt(600.0f, 590.0f);
    ASSERT_TRUE(rMenu->IsLoading());
    // Cut off after the checkpoint marker. The preview was read while the file was still whole, so
    // only the load at the end of the fade can notice.
    WriteSlot(1, "KESTv101LOADINFO_");
    ktest::StderrCapture tCapture;
    Ticks(90);
    EXPECT_NE(tCapture.Stop().find(mStory + "/../../Saves/Save01.blf is truncated"), std::string::npos);
    ASSERT_EQ(ActiveMenu(), rMenu);
    // A failed load puts the screen back to a usable state: the fade is over, nothing is selected,
    // and the preview shows the slot as it is now.
    EXPECT_FALSE(rMenu->IsLoading());
    EXPECT_EQ(rMenu->GetSelectedSlot(), -1);
    EXPECT_STREQ(rMenu->GetPreview(1).mPlayerName, "");
    EXPECT_EQ(GlobalText("giLaunches"), "nil");
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
}

TEST_F(VeilwoodMenuTest, CodesCompleteWithOtherKeysBetweenAndTheCheckerRunsAgain)
{
    Title();
    Type("pxexbbqlestrzeam");
    EXPECT_TRUE(VeilwoodMenu::xIsLevelSelectEnabled);
    Type("renamenow");
    EXPECT_TRUE(VeilwoodMenu::xImmediateRename);
    Type("leapahead");
    EXPECT_TRUE(VeilwoodMenu::xSkipToChapter2);
    EXPECT_GE(Played("Special|CheatTone"), 3);
    // A story script with a broken dialogue line, for the checker to report by file name.
    WriteStory("Bad.lua", "Dia_SetProperty('Set Dialogue', \"]]]\")\n");
    // The second round works only if completing the code put its progress back to 0, and each
    // round has its own capture, so the first report cannot satisfy the second.
    for (int tRound = 0; tRound < 2; tRound++) {
        ktest::StderrCapture tCapture;
        Type("scanmyfiles");
        EXPECT_NE(tCapture.Stop().find("Bad.lua"), std::string::npos) << tRound;
        EXPECT_EQ(ActiveMenu()->GetCodeProgress(VeilwoodMenu::cxCodeScriptChecker), 0);
    }
}

TEST_F(VeilwoodMenuTest, CodeMatchingTakesACapitalFirstLetterAndIgnoresOtherKeys)
{
    struct Case
    {
        const char* mKey;
        int mProgressBefore;
        int mProgressAfter;
        bool mCompletes;
    };
    // Progress counts matched letters, so the fourth letter, from 3 to 4, completes "quak". At 4
    // the same key does not complete it again. Only the first character of a key name counts, as
    // with "Quote", and a letter that does not fit, a null or an empty name leaves the progress
    // alone.
    const Case cxCases[] = {
        {"Q", 0, 1, false}, {"q", 0, 1, false}, {"Quote", 0, 1, false}, {"X", 0, 0, false},
        {"k", 3, 4, true},  {"k", 4, 4, false}, {nullptr, 0, 0, false}, {"", 0, 0, false},
    };
    for (const Case& rCase : cxCases) {
        // A copy, because HandleCheatCode changes the progress it is given.
        int32_t tProgress = rCase.mProgressBefore;
        EXPECT_EQ(VeilwoodMenu::HandleCheatCode(rCase.mKey, tProgress, 5, "quak"), rCase.mCompletes);
        EXPECT_EQ(tProgress, rCase.mProgressAfter) << (rCase.mKey ? rCase.mKey : "null");
    }
}

// Opens the gallery with 18 names, of which number 4 is left without a picture.
class VeilwoodGalleryTest : public VeilwoodMenuTest
{
protected:
    void SetUp() override
    {
        VeilwoodMenuTest::SetUp();
        if (HasFatalFailure()) return;
        // The gallery button does not react without a save, so one is needed to get in.
        WritePlainSlot(0, "Vor");
        std::string tScript = "VeilwoodMenu_SetProperty('Gallery Images Total', 18)\n";
        for (int i = 0; i < 18; i++) {
            if (i == 4) continue;
            const std::string tPath = "Root/Images/Gallery/Veilwood/Picture" + std::to_string(i);
            AddImage(tPath, 32, 32);
            tScript += "VeilwoodMenu_SetProperty('Gallery Image', " + std::to_string(i) + ", '" + tPath + "')\n";
        }
        // Outside the list: ignored.
        tScript += "VeilwoodMenu_SetProperty('Gallery Image', 18, 'Root/Images/Gallery/Veilwood/Picture0')\n";
        // Written before the title is made, so that the list is filled by the time the gallery
        // opens.
        WriteStory("GalleryController.lua", tScript);
        mMenu = Title();
        ClickAt(100.0f, 540.0f);
        ASSERT_EQ(mMenu->GetScreen(), VeilwoodMenu::cxScreenGallery);
    }
    VeilwoodMenu* mMenu = nullptr;
};

TEST_F(VeilwoodGalleryTest, PagesOfNineEndAtTheLastName)
{
    EXPECT_EQ(mMenu->GetGalleryLength(), 18);
    EXPECT_EQ(mMenu->GetGalleryPage(), 0);
    EXPECT_EQ(mMenu->GetGalleryPageCount(), 2);
    // The names run from 0 to 17; an index past the end gives null.
    EXPECT_EQ(mMenu->GetGalleryName(18), nullptr);
    ClickAt(800.0f, 700.0f);
    EXPECT_EQ(mMenu->GetGalleryPage(), 1);
    // Cell 8 of page 1 is picture 9 + 8 = 17, the last one.
    EXPECT_NE(mMenu->GetPageImage(8), nullptr);
    // No blank page follows the last one.
    ClickAt(800.0f, 700.0f);
    EXPECT_EQ(mMenu->GetGalleryPage(), 1);
    ClickAt(800.0f, 700.0f);
    EXPECT_EQ(mMenu->GetGalleryPage(), 1);
    for (int i = 0; i < 4; i++) ClickAt(700.0f, 700.0f);
    EXPECT_EQ(mMenu->GetGalleryPage(), 0);
    // One for opening the gallery, three for next and four for previous. The buttons sound even
    // when the page cannot change.
    EXPECT_EQ(Played("UI|Select"), 1 + 3 + 4);
}

TEST_F(VeilwoodGalleryTest, AnEmptyCellSoundsButZoomsNothingAndAZoomClosesOnlyOnItsButton)
{
    // Cell 4, the middle one, holds no picture.
    ClickAt(680.0f, 390.0f);
    EXPECT_EQ(mMenu->GetZoomedCell(), -1);
    // One for opening the gallery and one for the empty cell.
    EXPECT_EQ(Played("UI|Select"), 2);
    ClickAt(400.0f, 200.0f);
    EXPECT_EQ(mMenu->GetZoomedCell(), 0);
    // The place of the back button, which does not react while a picture is zoomed. The same click
    // leaves the gallery once the zoom is closed.
    ClickAt(50.0f, 15.0f);
    EXPECT_EQ(mMenu->GetScreen(), VeilwoodMenu::cxScreenGallery);
    // The panel's lower right corner, just above the button, is not the button.
    ClickAt(1060.0f, 670.0f);
    EXPECT_EQ(mMenu->GetZoomedCell(), 0);
    ClickAt(1049.0f, 709.0f);
    EXPECT_EQ(mMenu->GetZoomedCell(), -1);
    ClickAt(50.0f, 15.0f);
    EXPECT_EQ(mMenu->GetScreen(), VeilwoodMenu::cxScreenTitle);
}

TEST_F(VeilwoodGalleryTest, AGalleryTotalAboveTheLimitIsRefusedWithAMessage)
{
    struct Case
    {
        const char* mCount;
        int mLength;
        bool mMessage;
    };
    // 891 is the highest total accepted. 892, 2^31 and Lua's infinity, 1/0, are refused with a
    // message and leave the 18 in place. A negative number and NaN, 0/0, quietly become 0.
    const Case cxCases[] = {
        {"892", 18, true}, {"2^31", 18, true}, {"1/0", 18, true}, {"891", 891, false}, {"-1", 0, false}, {"0/0", 0, false},
    };
    for (const Case& rCase : cxCases) {
        // Set back to 18 each time, so a refused total shows as 18 and not as the length left by
        // the case before.
        ASSERT_TRUE(Run("VeilwoodMenu_SetProperty('Gallery Images Total', 18)"));
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run(std::string("VeilwoodMenu_SetProperty('Gallery Images Total', ") + rCase.mCount + ")"));
        const std::string tText = tCapture.Stop();
        EXPECT_EQ(mMenu->GetGalleryLength(), rCase.mLength) << rCase.mCount;
        EXPECT_EQ(tText.find("Gallery Images Total") != std::string::npos, rCase.mMessage) << rCase.mCount << tText;
    }
}

TEST_F(VeilwoodMenuTest, TheScriptFunctionReportsItsErrorsAsMenuSetProperty)
{
    ASSERT_NE(Title(), nullptr);
    ASSERT_TRUE(Run("gbLevel = VeilwoodMenu_SetProperty('is level select active')\n"
                    "gbSkip = VeilwoodMenu_SetProperty('Is Chapter 2 Skip Active')"));
    EXPECT_EQ(GlobalText("gbLevel"), "false");
    EXPECT_EQ(GlobalText("gbSkip"), "false");
    ktest::StderrCapture tCapture;
    // Three wrong calls: no arguments, a gallery image without its path, and an unknown property.
    Run("VeilwoodMenu_SetProperty()\nVeilwoodMenu_SetProperty('Gallery Image', 1)\nVeilwoodMenu_SetProperty('Nothing')");
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Menu_SetProperty"), std::string::npos);
    // The short name is also part of the long one, so the check above would pass for either. This
    // one makes sure the long name is not printed.
    EXPECT_EQ(tText.find("VeilwoodMenu_SetProperty"), std::string::npos);
}

TEST_F(VeilwoodMenuTest, BootingTheFontsRegistersTheFiveOnceFromTheStoryFolder)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    mDir.Write("Game/Story/Datafiles/Swagger.ttf", ktest::TempDir::Read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    DataLibrary tFresh;
    // Puts the empty library in place of the shared one for this test. It is declared after tFresh
    // and so destroyed before it, which keeps the global from pointing at a dead library.
    ktest::ValueGuard<DataLibrary*> tLibrary(Global::Shared()->gDataLibrary, &tFresh);
    tFresh.AddPath("Root/Paths/System/Startup/");
    SysVar* tStory = SysVar::Create();
    ResetString(tStory->mAlpha, mStory.c_str());
    // The library gets the variable together with the function that deletes it, so the test does
    // not free tStory itself.
    tFresh.RegisterPointer("Root/Paths/System/Startup/sVeilwoodPath", tStory, DataLibrary::DeleteSysVar);
    const char* cxPaths[] = {"Root/Fonts/System/TTF/Swagger20", "Root/Fonts/System/TTF/Swagger40",
                             "Root/Fonts/System/TTF/Swagger60", "Root/Fonts/System/TTF/DyslexicMono40",
                             "Root/Fonts/System/TTF/Oxygen40"};
    ktest::StderrCapture tCapture;
    VeilwoodMenu::BootVeilwoodFonts();
    BirchFont* tFirst[5] = {};
    for (int i = 0; i < 5; i++) {
        tFirst[i] = tFresh.GetFontEntry(cxPaths[i]);
        EXPECT_NE(tFirst[i], nullptr) << cxPaths[i];
    }
    VeilwoodMenu::BootVeilwoodFonts();
    EXPECT_NE(tCapture.Stop().find("Booting veilwood fonts: " + mStory + "\n"), std::string::npos);
    // The same pointers as after the first boot: the second one found the fonts registered and did
    // not replace them, so a BirchFont fetched earlier stays valid.
    for (int i = 0; i < 5; i++) EXPECT_EQ(tFresh.GetFontEntry(cxPaths[i]), tFirst[i]) << cxPaths[i];
}

} // namespace
