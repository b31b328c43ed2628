// The text-adventure title: menu clicks and cycling, volumes, Apply, the load
// menu's pages over a temporary "Saves/", the fade-out arguments recorded by a
// script, the background schedule, and the settled cases (no large font, a
// fade-out whose script replaces the title).
#include "textadv/screens/HollowRegentTitle.h"
#include "textadv/screens/HRTMenuPack.h"
#include "textadv/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the title screen the way a player would and checks what it leaves behind. Most tests make
// a title with MakeTitle, let the menu slide in, click rows by number and then read back menu
// state, sounds, files or the strings a Lua script has collected. The slide has to come before the
// click, because a menu ignores input until it has arrived. The main menu's entries 0, 1 and 2
// open menus 1, 2 and 3, so OpenMenu(2) leads to the rows read with Row(3, n). Choices that leave
// the title take effect when the fade-out ends, so those tests run its ticks before looking at the
// result.
class TitleTest : public ktest::ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        if (WithLargeFont()) mLibrary->RegisterFontAlias("Test Font", "Hollow Regent Title Large");
        mLibrary->RegisterFontAlias("Test Font", "Hollow Regent Title Medium");
        for (int i = 0; i < HollowRegentTitle::cxLayers; i++) Image("Root/Images/Thornhouse/Title/Layer" + std::to_string(i));
        HollowRegentTitle::HookToLuaState(L());
        // The post-exec script records every argument it is given.
        mRecorder = Script("Record.lua", "gzArgs = gzArgs or {}\n"
                                         "gzArgs[#gzArgs + 1] = LM_GetScriptArgument(0)\n");
    }

    // SetUp asks this, not a constructor, so the override of a derived fixture is the one that
    // answers.
    virtual bool WithLargeFont() const { return true; }

    // The map manager receives the title, and no test deletes it; mTitle is just a way to reach
    // it. Calling this again within a test gives a new title with default settings, which the
    // loops over cases depend on.
    HollowRegentTitle* MakeTitle(bool pWithScript = true)
    {
        mTitle = new HollowRegentTitle();
        if (pWithScript) mTitle->SetPostExecScript(mRecorder.c_str());
        mMaps->ReceiveLevel(mTitle);
        // The base fixture's level pointer is cleared once another level has been handed over, so
        // it no longer names the one from before.
        mLevel = nullptr;
        return mTitle;
    }
    // Lets the current menu slide in far enough to take clicks.
    void SlideIn() { Ticks(HRTMenuPack::cxSlideTicks); }
    // The middle of a row's hit box. Entry 3 gives 160 + 120 = 280, halfway between its edges at
    // 260.5 and 299.5.
    static int EntryY(int pEntry) { return 160 + 40 * pEntry; }
    void ClickEntry(int pEntry, bool pRight = false)
    {
        if (pRight) RightClick(70, EntryY(pEntry));
        else Click(70, EntryY(pEntry));
    }
    // Main menu -> the given menu, slid in.
    void OpenMenu(int pMainEntry)
    {
        SlideIn();
        ClickEntry(pMainEntry);
        SlideIn();
    }
    // Copies the Lua table gzArgs into strings, in the order the script was run. When the script
    // never ran, the global is nil and the result is empty. Each value pushed is popped again, so
    // the Lua stack is left as it was found.
    std::vector<std::string> Recorded()
    {
        std::vector<std::string> tResult;
        lua_getglobal(L(), "gzArgs");
        if (lua_istable(L(), -1)) {
            const int tCount = static_cast<int>(lua_rawlen(L(), -1));
            for (int i = 1; i <= tCount; i++) {
                lua_rawgeti(L(), -1, i);
                // The text is copied into the vector before the pop, since Lua's pointer is good
                // only while the value is on the stack. A value that is no string or number is
                // recorded as "(nil)" and still counts as a run.
                tResult.push_back(lua_tostring(L(), -1) ? lua_tostring(L(), -1) : "(nil)");
                lua_pop(L(), 1);
            }
        }
        lua_pop(L(), 1);
        return tResult;
    }
    // Writes Game00.tls, Game01.tls and so on. The folder is created even for a count of 0, so
    // that case tests an empty folder, not an absent one.
    void MakeSaves(int pCount, const std::string& pPrefix = "Game")
    {
        std::filesystem::create_directories(mWorkDir.File("Saves"));
        for (int i = 0; i < pCount; i++) {
            char tName[32];
            snprintf(tName, sizeof(tName), "%02i", i);
            mWorkDir.Write("Saves/" + pPrefix + tName + ".tls", "x");
        }
    }
    // A null text becomes an empty string, so a missing entry fails a comparison and does not
    // crash the test.
    std::string Entry(int pMenu, int pEntry) const
    {
        const char* rText = mTitle->GetMenu(pMenu)->GetEntryText(pEntry);
        return rText ? rText : "";
    }
    const HRTMenuOptionPack* Row(int pMenu, int pEntry) const { return mTitle->GetMenu(pMenu)->GetOption(pEntry); }

    HollowRegentTitle* mTitle = nullptr;
    std::string mRecorder;
};

TEST_F(TitleTest, BuildsFourMenusAndNeedsSlideBeforeInput)
{
    MakeTitle();
    ASSERT_TRUE(mTitle->AreResourcesReady());
    // Menu 0 is the main menu, 1 starts a new game, 2 lists the saves and 3 holds the options.
    EXPECT_EQ(mTitle->GetMenu(0)->mEntryCount, 4);
    EXPECT_EQ(mTitle->GetMenu(1)->mEntryCount, 6);
    EXPECT_EQ(mTitle->GetMenu(2)->mEntryCount, 10);
    EXPECT_EQ(mTitle->GetMenu(3)->mEntryCount, 6);
    EXPECT_EQ(Entry(2, 0), "Showing Files 1-5");
    // The turn-mode line reads as it does after the style has been cycled back to it.
    EXPECT_STREQ(Row(1, 4)->mDescriptions[1], "Enemies only attack when you make a certain number of moves. Think carefully.");

    // 21 ticks of slide: the click is not read yet.
    Ticks(20);
    ClickEntry(0);
    EXPECT_EQ(mTitle->GetCurrentMenu(), 0);
    // The same spot clicked again now works, which shows that only the timing kept the first click
    // from being read.
    ClickEntry(0);
    EXPECT_EQ(mTitle->GetCurrentMenu(), 1);
    EXPECT_TRUE(Played("Menu|Select"));
}

TEST_F(TitleTest, HitBoxesReachTheValueColumnAndHighlightFollowsTheMouse)
{
    MakeTitle();
    OpenMenu(0);
    // "Back" is 4 characters (40 pixels): x 106 misses it; "Game Difficulty" has a value column to 630.
    Click(106, EntryY(5));
    EXPECT_EQ(mTitle->GetCurrentMenu(), 1);
    // 630 is the last column that counts. The click moves the difficulty from 0 to 1, and the next
    // one, a pixel further right, leaves it there.
    Click(630, EntryY(3));
    EXPECT_EQ(mTitle->GetDifficulty(), 1);
    Click(631, EntryY(3));
    EXPECT_EQ(mTitle->GetDifficulty(), 1);
    // Box edges: 140.5 + 40k to 179.5 + 40k.
    Click(70, 141 + 40 * 3);
    EXPECT_EQ(mTitle->GetDifficulty(), 2);
    Click(70, 180 + 40 * 3);
    EXPECT_EQ(mTitle->GetDifficulty(), 2);
    Played("Menu|Select");

    MoveMouse(70, EntryY(1));
    Tick();
    EXPECT_EQ(mTitle->GetHighlight(), 1);
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    Tick();
    EXPECT_EQ(mTitle->GetHighlight(), 1);
    // A point outside every row, which must clear the highlight to -1, not leave the last row lit.
    MoveMouse(900, 700);
    Tick();
    EXPECT_EQ(mTitle->GetHighlight(), -1);
}

TEST_F(TitleTest, DifficultyAndStyleCycle)
{
    struct Case
    {
        int mEntry;
        bool mRight;
        int mDifficulty;
        int mStyle;
        const char* mValueText;
        const char* mSecondLine;
    };
    const char* const cxNormal = "for first time players with a mouse and keyboard.";
    const char* const cxHard = "combat system and memorized its layout. Good luck.";
    const char* const cxEasy = "playing with a trackpad or would like a gentler game.";
    const char* const cxTurn = "Enemies only attack when you make a certain number of moves. Think carefully.";
    // The cases run in order on one title, so each starts where the one before ended. Left clicks
    // go Normal, Hard, Easy and back to Normal; right clicks go the other way. Style has two
    // values, so either button switches to the other one. Inserting or moving a case changes what
    // the later ones must expect.
    const Case cxCases[] = {
        { 3, false, 1, 0, "Hard", cxHard },   { 3, false, 2, 0, "Easy", cxEasy },   { 3, false, 0, 0, "Normal", cxNormal },
        { 3, true, 2, 0, "Easy", cxEasy },    { 3, true, 1, 0, "Hard", cxHard },    { 3, true, 0, 0, "Normal", cxNormal },
        { 4, false, 0, 1, "Active Mode", "as fast as you can click them. Your cards automatically draw. Think quickly!" },
        { 4, true, 0, 0, "Turn Mode", cxTurn },
    };
    MakeTitle();
    OpenMenu(0);
    for (const Case& rCase : cxCases) {
        ClickEntry(rCase.mEntry, rCase.mRight);
        EXPECT_EQ(mTitle->GetDifficulty(), rCase.mDifficulty);
        EXPECT_EQ(mTitle->GetCombatStyle(), rCase.mStyle);
        EXPECT_STREQ(Row(1, rCase.mEntry)->rOverrideText, rCase.mValueText);
        EXPECT_STREQ(Row(1, rCase.mEntry)->mDescriptions[1], rCase.mSecondLine);
        EXPECT_TRUE(Played("Menu|Select"));
    }
    // The last difficulty case came back to Normal and the style cases did not touch it, so these
    // are Normal's first and third lines.
    EXPECT_STREQ(Row(1, 3)->mDescriptions[0], "Normal is the difficulty the game was intended to be played at");
    EXPECT_STREQ(Row(1, 3)->mDescriptions[2], "Click to change.");
}

TEST_F(TitleTest, EachStartRunsThePostExecScriptWithItsArgument)
{
    struct Case
    {
        int mEntry;
        int mDifficultyClicks;
        int mStyleClicks;
        const char* mArgument;
    };
    // The click counts start from Normal and Turn Mode. In the third case one click on each row
    // gives Hard and Active, hence "New Game|Hard|Active". Turn Mode is passed to the script as
    // "Wait", and the tutorial passes neither setting.
    const Case cxCases[] = {
        { 0, 0, 0, "Tutorial" },
        { 1, 0, 0, "New Game|Normal|Wait" },
        { 1, 1, 1, "New Game|Hard|Active" },
        { 2, 2, 0, "New Game NoTut|Easy|Wait" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mArgument);
        // Drops what earlier cases recorded; otherwise the second case would find two arguments
        // where one is expected.
        Run("gzArgs = nil");
        MakeTitle();
        OpenMenu(0);
        for (int i = 0; i < rCase.mDifficultyClicks; i++) ClickEntry(3);
        for (int i = 0; i < rCase.mStyleClicks; i++) ClickEntry(4);
        ClickEntry(rCase.mEntry);
        EXPECT_TRUE(mTitle->IsFadingOut());
        // Clicks are not read while fading out.
        ClickEntry(5);
        EXPECT_EQ(mTitle->GetCurrentMenu(), 1);
        Ticks(HollowRegentTitle::cxFadeTicks);
        EXPECT_FALSE(mTitle->IsFadingOut());
        // Comparing the whole list also proves that the script ran exactly once.
        EXPECT_EQ(Recorded(), std::vector<std::string>{ rCase.mArgument });
    }
}

TEST_F(TitleTest, WithoutAScriptTheFadeOutEndsOnTheTitle)
{
    MakeTitle(false);
    OpenMenu(0);
    ClickEntry(1);
    // One tick past the fade, so that a title which left the screen late would be noticed as well.
    Ticks(HollowRegentTitle::cxFadeTicks + 1);
    EXPECT_FALSE(mTitle->IsFadingOut());
    EXPECT_EQ(mMaps->GetActiveLevel(), mTitle);
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(TitleTest, AFadeOutWhoseScriptReplacesTheTitleEndsTheTick)
{
    // TL_Create puts a text level in the title's place while the title is still inside its own
    // tick. The string is kept in a local so that the pointer from c_str() stays valid for the
    // whole test.
    const std::string tReplace = Script("Replace.lua", "TL_Create()\n");
    MakeTitle(false);
    mTitle->SetPostExecScript(tReplace.c_str());
    OpenMenu(0);
    ClickEntry(0);
    // The extra ticks carry the run past the replacement, so the new level is ticked as well.
    Ticks(HollowRegentTitle::cxFadeTicks + 2);
    ASSERT_NE(mMaps->GetActiveLevel(), nullptr);
    EXPECT_EQ(mMaps->GetActiveLevel()->GetType(), TextLevel::cxTypeCode);
    // The title is no longer the active level, so the pointer is dropped before the garbage is
    // flushed.
    mTitle = nullptr;
    mGarbage.Flush();
}

class TitleWithoutLargeFont : public TitleTest
{
protected:
    bool WithLargeFont() const override { return false; }
};

// The medium font is still registered here, so a single missing font is enough to keep the title
// from reading input.
TEST_F(TitleWithoutLargeFont, NoInputIsRead)
{
    MakeTitle();
    EXPECT_FALSE(mTitle->AreResourcesReady());
    SlideIn();
    ClickEntry(0);
    EXPECT_EQ(mTitle->GetCurrentMenu(), 0);
    EXPECT_EQ(mTitle->GetHighlight(), -1);
}

TEST_F(TitleTest, VolumeClicksStepAndClamp)
{
    struct Case
    {
        int mStart;
        bool mRight;
        bool mCtrl;
        int mResult;
    };
    // A plain click moves the value by 5 and one with Ctrl by 1, held within 0 to 100. So 98 + 5
    // stops at 100, 3 - 5 stops at 0, and 100 + 1 stays at 100.
    const Case cxCases[] = {
        { 98, false, false, 100 }, { 3, true, false, 0 }, { 50, false, true, 51 }, { 50, true, true, 49 },
        { 50, true, false, 45 },   { 100, false, true, 100 },
    };
    MakeTitle();
    OpenMenu(2);
    for (int tRow : { 0, 1 }) {
        for (const Case& rCase : cxCases) {
            // The start value is written straight into the row, so each case stands alone and
            // needs no clicks to reach it.
            const_cast<HRTMenuOptionPack*>(Row(3, tRow))->mValue = rCase.mStart;
            if (rCase.mCtrl) mControls->InformOfPress(SDL_SCANCODE_LCTRL, -2, -2);
            ClickEntry(tRow, rCase.mRight);
            // Ctrl must be let go before the next case. The fifth one expects 50 to become 45, and
            // would get 49 if the key were still down.
            if (rCase.mCtrl) mControls->InformOfRelease(SDL_SCANCODE_LCTRL, -2, -2);
            Tick();
            EXPECT_EQ(Row(3, tRow)->mValue, rCase.mResult) << tRow << " from " << rCase.mStart;
        }
    }
}

TEST_F(TitleTest, ResolutionWithoutDisplayModesKeepsItsValue)
{
    MakeTitle();
    OpenMenu(2);
    const int tBefore = Row(3, 2)->mValue;
    // With no modes to step through, a click in either direction leaves the value alone, yet the
    // select sound still plays.
    ClickEntry(2);
    ClickEntry(2, true);
    EXPECT_EQ(Row(3, 2)->mValue, tBefore);
    EXPECT_TRUE(Played("Menu|Select"));
}

TEST_F(TitleTest, ApplyWritesTheVolumesToTheConfigScriptAndCancelPutsRowsBack)
{
    DefineOption("MusicVolume", 75);
    DefineOption("SoundVolume", 100);
    MakeTitle();
    OpenMenu(2);
    // The row shows the volume in force, 1.0 as 100, and not the 75 held by the option.
    EXPECT_EQ(Row(3, 0)->mValue, 100);
    ClickEntry(0, true);
    ClickEntry(1, true);
    ClickEntry(1, true);
    // Cancel applies nothing, and the screen opens again on the values in force.
    ClickEntry(5);
    EXPECT_EQ(mTitle->GetCurrentMenu(), 0);
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 1.0f);
    EXPECT_FALSE(std::filesystem::exists(mWorkDir.File("Config.lua")));
    OpenMenu(2);
    EXPECT_EQ(Row(3, 0)->mValue, 100);
    EXPECT_EQ(Row(3, 1)->mValue, 100);

    // The same clicks as before Cancel: one step down gives 95 for music, two give 90 for sound.
    // Had Cancel left the rows changed, these would end at 90 and 80.
    ClickEntry(0, true);
    ClickEntry(1, true);
    ClickEntry(1, true);
    ClickEntry(4);
    EXPECT_EQ(mTitle->GetCurrentMenu(), 0);
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 0.95f);
    EXPECT_FLOAT_EQ(AudioManager::xSoundVolume, 0.9f);
    // The rewritten script read back sets the options to the rows' values.
    mOptionValues["MusicVolume"] = 0;
    mOptionValues["SoundVolume"] = 0;
    OptionsManager::HookToLuaState(L());
    ASSERT_TRUE(Run(ktest::TempDir::Read(mWorkDir.File("Config.lua"))));
    EXPECT_EQ(mOptionValues["MusicVolume"], 95);
    EXPECT_EQ(mOptionValues["SoundVolume"], 90);
}

TEST_F(TitleTest, QuitRequestsTheTitleAndEndsASingleGameProgram)
{
    for (bool tOnlyOne : { false, true }) {
        ktest::ValueGuard<bool> tGuard(MapManager::xOnlyOneGame, tOnlyOne);
        // Both flags are lowered on each pass. The first pass leaves the request for the title
        // raised, and without this the second would succeed even if its click did nothing.
        Global::Shared()->gQuit = false;
        mMaps->SetBackToTitle(false);
        MakeTitle();
        SlideIn();
        ClickEntry(3);
        EXPECT_TRUE(mMaps->IsBackToTitleRequested());
        EXPECT_EQ(Global::Shared()->gQuit, tOnlyOne);
    }
    // Takes back the request made by the last pass, so it does not outlive this test.
    mMaps->SetBackToTitle(false);
}

// Each step also reads the help lines of "Next 5" and "Previous 5": with nothing to
// page to they say so.
TEST_F(TitleTest, LoadMenuPagesThroughTheSaves)
{
    struct Step
    {
        int mEntry;
        const char* mHeader;
        const char* mFirstRow;
        const char* mLastRow;
        const char* mSound;
        const char* mNextLine;
        const char* mPreviousLine;
    };
    struct Case
    {
        int mSaves;
        std::vector<Step> mSteps;
    };
    const char* const cxNext = "Show the next 5 savefiles.";
    const char* const cxNoNext = "There are no more savefiles after these.";
    const char* const cxPrevious = "Show the previous 5 savefiles.";
    const char* const cxNoPrevious = "These are the first savefiles.";
    // Entry 1 is "Next 5" and entry 2 "Previous 5"; file rows are entries 5 to 9. The steps of a
    // case share one title, so the page carries over: with 12 saves they show 6-10, then 11-12
    // with the last row blank, then 6-10 again. Ten saves fill two pages exactly, and a further
    // "Next 5" fails without opening an empty third. A failed step keeps the page and its header.
    const Case cxCases[] = {
        { 0, { { 1, "No savegames found.", " ", " ", "Menu|Failed", "", "" },
               { 2, "No savegames found.", " ", " ", "Menu|Failed", "", "" } } },
        { 1, { { 1, "Showing Files 1-1 of 1", "File 1: Game", " ", "Menu|Failed", cxNoNext, cxNoPrevious },
               { 2, "Showing Files 1-1 of 1", "File 1: Game", " ", "Menu|Failed", cxNoNext, cxNoPrevious } } },
        { 10,
          { { 2, "Showing Files 1-5 of 10", "File 1: Game", "File 5: Game", "Menu|Failed", cxNext, cxNoPrevious },
            { 1, "Showing Files 6-10 of 10", "File 6: Game", "File 10: Game", "Menu|Select", cxNoNext, cxPrevious },
            { 1, "Showing Files 6-10 of 10", "File 6: Game", "File 10: Game", "Menu|Failed", cxNoNext, cxPrevious } } },
        { 12,
          { { 1, "Showing Files 6-10 of 12", "File 6: Game", "File 10: Game", "Menu|Select", cxNext, cxPrevious },
            { 1, "Showing Files 11-12 of 12", "File 11: Game", " ", "Menu|Select", cxNoNext, cxPrevious },
            { 2, "Showing Files 6-10 of 12", "File 6: Game", "File 10: Game", "Menu|Select", cxNext, cxPrevious } } },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSaves);
        // Removes the files of the case before, so the count is exact whatever order the cases are
        // in.
        std::filesystem::remove_all(mWorkDir.File("Saves"));
        MakeSaves(rCase.mSaves);
        MakeTitle();
        OpenMenu(1);
        EXPECT_EQ(mTitle->GetSaveCount(), rCase.mSaves);
        Played("Menu|Select");
        for (const Step& rStep : rCase.mSteps) {
            ClickEntry(rStep.mEntry);
            EXPECT_EQ(Entry(2, 0), rStep.mHeader);
            // Only as many characters as expected are compared, so "File 1: Game" matches whatever
            // follows the prefix, and " " asks only that the row begins blank.
            EXPECT_EQ(Entry(2, 5).substr(0, strlen(rStep.mFirstRow)), rStep.mFirstRow);
            EXPECT_EQ(Entry(2, 9).substr(0, strlen(rStep.mLastRow)), rStep.mLastRow);
            EXPECT_TRUE(Played(rStep.mSound)) << rStep.mSound;
            EXPECT_STREQ(Row(2, 1)->mDescriptions[0], rStep.mNextLine);
            EXPECT_STREQ(Row(2, 2)->mDescriptions[0], rStep.mPreviousLine);
        }
    }
}

TEST_F(TitleTest, OnlyTlsFilesAreListedAndAFileRowLoadsIt)
{
    std::filesystem::create_directories(mWorkDir.File("Saves"));
    // The extension is matched without regard to case. The file named just "tls" has no extension
    // and must not be listed.
    mWorkDir.Write("Saves/Keep.TLS", "x");
    mWorkDir.Write("Saves/Other.txt", "x");
    mWorkDir.Write("Saves/tls", "x");
    MakeTitle();
    OpenMenu(1);
    ASSERT_EQ(mTitle->GetSaveCount(), 1);
    EXPECT_EQ(Entry(2, 5), "File 1: Keep");
    // A row without a save does nothing.
    ClickEntry(6);
    EXPECT_FALSE(mTitle->IsFadingOut());
    // Entry 5 is the first file row. The script is given the name without its extension.
    ClickEntry(5);
    Ticks(HollowRegentTitle::cxFadeTicks);
    EXPECT_EQ(Recorded(), std::vector<std::string>{ "Load Game|Keep" });
}

TEST_F(TitleTest, ASaveNameTooLongForTheBuffersIsLeftOut)
{
    std::filesystem::create_directories(mWorkDir.File("Saves"));
    // "Load Game|" + 125 characters fills the 136-byte buffer; one more would be cut.
    const std::string tFits(125, 'a');
    const std::string tTooLong(126, 'b');
    const std::string tVeryLong(200, 'c');
    for (const std::string& rName : { tFits, tTooLong, tVeryLong }) mWorkDir.Write("Saves/" + rName + ".tls", "x");
    MakeTitle();
    OpenMenu(1);
    // The longer names are dropped from the list, not shortened, since a cut name would point to a
    // file that does not exist.
    ASSERT_EQ(mTitle->GetSaveCount(), 1);
    EXPECT_EQ(std::string(mTitle->GetSaveName(0)), tFits);
    ClickEntry(5);
    Ticks(HollowRegentTitle::cxFadeTicks);
    EXPECT_EQ(Recorded(), std::vector<std::string>{ "Load Game|" + tFits });
}

TEST_F(TitleTest, BackgroundLayersFadeInAndFlicker)
{
    struct Case
    {
        int mTick;
        float mAlphas[HollowRegentTitle::cxLayers];
    };
    // Layer 0 is there from the start, layer 1 rises over the first 45 ticks, and the other five
    // are at half on tick 90 and full by 120. The value at 22 is 2 * (22 / 45) squared, the slow
    // first half of an eased rise. Later, layers 2, 5 and 6 drop out together for some ticks, as
    // at 240, and are back at 241.
    const Case cxCases[] = {
        { 0, { 1, 0, 0, 0, 0, 0, 0 } },
        { 22, { 1, 0.4780247f, 0, 0, 0, 0, 0 } },
        { 45, { 1, 1, 0, 0, 0, 0, 0 } },
        { 59, { 1, 1, 0, 0, 0, 0, 0 } },
        { 90, { 1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
        { 120, { 1, 1, 1, 1, 1, 1, 1 } },
        { 240, { 1, 1, 0, 1, 1, 0, 0 } },
        { 241, { 1, 1, 1, 1, 1, 1, 1 } },
        { 245, { 1, 1, 0, 1, 1, 0, 0 } },
        { 444, { 1, 1, 0, 1, 1, 0, 0 } },
        { 690, { 1, 1, 0, 1, 1, 0, 0 } },
        { 570, { 1, 1, 1, 1, 1, 1, 1 } },
    };
    for (const Case& rCase : cxCases) {
        float tAlphas[HollowRegentTitle::cxLayers];
        // The alphas depend on the tick alone, so no title is needed and the ticks may be listed
        // in any order.
        HollowRegentTitle::ComputeLayerAlphas(rCase.mTick, tAlphas);
        for (int i = 0; i < HollowRegentTitle::cxLayers; i++) {
            EXPECT_NEAR(tAlphas[i], rCase.mAlphas[i], 1.0e-5f) << "tick " << rCase.mTick << " layer " << i;
        }
    }
}

TEST_F(TitleTest, HRTCreateTakesThePostExecScript)
{
    ASSERT_TRUE(Run("HRT_Create(\"Post.lua\")"));
    HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
    ASSERT_NE(rTitle, nullptr);
    EXPECT_STREQ(rTitle->GetPostExecScript(), "Post.lua");
    EXPECT_TRUE(rTitle->IsOfType(2000));
    // A second title made without an argument must have no script at all, not the one given to the
    // first. It is fetched anew below because rTitle was taken from the earlier call.
    ASSERT_TRUE(Run("HRT_Create()"));
    ASSERT_NE(HollowRegentTitle::Fetch(), nullptr);
    EXPECT_EQ(HollowRegentTitle::Fetch()->GetPostExecScript(), nullptr);
    mLevel = nullptr;
}

} // namespace
