// The text level's options and endings screen: row layout by unlocked endings,
// locks and the overlapping columns, clicks, wheel, doll cycling, Cancel, Save in
// order, the confirmations and a script that replaces the level.
#include "textadv/screens/TextLevOptions.h"
#include "textadv/screens/ScreensFixture.h"
#include "textadv/wordcards/DeckEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests drive the screen through the fixture's simulated mouse and read results back from its
// rows, the audio volumes, the level and the written file. SetUp registers the page's images, then
// Open defines the options and builds the skin, in that order, because the screen takes its row
// values from the options. After that the click helpers look up each row's hitbox at the moment of
// the click, so they follow rows that move with the unlocked endings. Scripts report back through
// Lua globals, and mScreen belongs to the level, so it is good only as long as that level lives.
class TextLevOptionsTest : public ktest::ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // These have to be registered before Open builds the skin, which asserts that the screen
        // found its resources.
        for (const char* rName : { "Backing", "BtnBack", "BtnCancel", "BtnSave", "BtnEndings", "Confirm" }) {
            Image(std::string("Root/Images/Thornhouse/TxtOptions/") + rName);
        }
    }
    // Defines the mode's options, builds the skin (which builds the screen) and opens it.
    void Open(int pEndings, int pType = 0, int pColor = 0)
    {
        // pEndings is a bit mask, one bit for each ending: 5 is binary 101 and unlocks endings 0
        // and 2. With 0 the two doll rows are off the page.
        DefineOption("Hollow Regent Endings", pEndings);
        DefineOption("Hollow Regent Type Pref", pType);
        DefineOption("Hollow Regent Color Pref", pColor);
        DefineOption("Hollow Regent Dark Mode", 0);
        DefineOption("Hollow Regent Large Text", 0);
        DefineOption("MusicVolume", 100);
        DefineOption("SoundVolume", 100);
        ConstructSkin();
        mScreen = mLevel->GetOptionsScreen();
        ASSERT_TRUE(mScreen->AreResourcesReady());
        // Opening loads the rows from the options, so a test that wants another start value writes
        // it to the row after this call.
        mLevel->ActivateOptionsMenu();
        Tick();
    }
    // Rows are 31 pixels apart, so 15 below the top is about the middle of the row. The x of 300
    // lies inside the option rows, which end at 660.
    void ClickRow(int pRow, bool pRight = false)
    {
        const TwoDimensionReal& rBox = mScreen->GetOptionRow(pRow).mHitbox;
        if (pRight) RightClick(300, static_cast<int>(rBox.mTop) + 15);
        else Click(300, static_cast<int>(rBox.mTop) + 15);
    }
    // Suits the left column only: the right column starts at 610, so 20 further in is x 630, which
    // the left column also covers and takes first.
    void ClickEnding(int pEnding)
    {
        const TwoDimensionReal& rBox = mScreen->GetEndingRow(pEnding).mHitbox;
        Click(static_cast<int>(rBox.mLft) + 20, static_cast<int>(rBox.mTop) + 15);
    }
    int Value(int pRow) const { return mScreen->GetOptionRow(pRow).mRow.mValue; }
    // A row without override text holds a null pointer, which must not reach the std::string
    // constructor; it reads as an empty string here.
    std::string Shown(int pRow) const
    {
        const char* rText = mScreen->GetOptionRow(pRow).mRow.rOverrideText;
        return rText ? rText : "";
    }

    TextLevOptions* mScreen = nullptr;
};

// Builds a fresh screen for each mask and checks the layout straight after Construct, without
// opening it. The upper six rows stay put; the doll rows, title row and quit row depend on whether
// any ending is unlocked.
TEST_F(TextLevOptionsTest, RowsAndLocksFollowTheUnlockedEndings)
{
    struct Case
    {
        int mEndings;
        // Top of the doll type row; the doll colour row is always 31 below it. At -10000 both are
        // far off the canvas, where no click reaches them, and the title row takes their place:
        // 396 - 2 x 31 = 334.
        float mDollY;
        float mTitleY;
        float mQuitY;
        std::vector<int> mOpen;
    };
    const Case cxCases[] = {
        { 0, -10000.0f, 334.0f, 365.0f, {} },
        { 5, 334.0f, 396.0f, 427.0f, { 0, 2 } },
    };
    // The option is bound to the address of the map's value. A std::map keeps its elements in
    // place, so the assignment in the loop changes what the option reads without defining it
    // again.
    DefineOption("Hollow Regent Endings", 0);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mEndings);
        TextLevOptions tScreen;
        mOptionValues["Hollow Regent Endings"] = rCase.mEndings;
        tScreen.Construct(mLevel);
        const float cxTops[6] = { 148, 179, 210, 241, 272, 303 };
        for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(tScreen.GetOptionRow(i).mHitbox.mTop, cxTops[i]);
        EXPECT_FLOAT_EQ(tScreen.GetOptionRow(6).mHitbox.mTop, rCase.mDollY);
        EXPECT_FLOAT_EQ(tScreen.GetOptionRow(7).mHitbox.mTop, rCase.mDollY + 31.0f);
        EXPECT_FLOAT_EQ(tScreen.GetOptionRow(8).mHitbox.mTop, rCase.mTitleY);
        EXPECT_FLOAT_EQ(tScreen.GetOptionRow(9).mHitbox.mTop, rCase.mQuitY);
        EXPECT_FLOAT_EQ(tScreen.GetOptionRow(0).mHitbox.mRgt, 660.0f);
        for (int i = 0; i < TextLevOptions::cxEndingRows; i++) {
            const bool tOpen = std::find(rCase.mOpen.begin(), rCase.mOpen.end(), i) != rCase.mOpen.end();
            // In an ending row the value is a lock flag: 0 is open, 1 is locked. A locked row also
            // hides its name.
            EXPECT_EQ(tScreen.GetEndingRow(i).mRow.mValue, tOpen ? 0 : 1) << i;
            if (!tOpen) {
                EXPECT_STREQ(tScreen.GetEndingRow(i).mName, "Ending Locked") << i;
            }
        }
        if (rCase.mEndings == 5) {
            // Indices count from 0 but the names from 1, so index 2 is "Ending 3".
            EXPECT_STREQ(tScreen.GetEndingRow(2).mName, "Ending 3: Gallery");
            EXPECT_STREQ(tScreen.GetEndingRow(2).mRow.mDescriptions[1], "Become a statue. OBEY THE LIGHT, CAPTURE THE HUMANS.");
        }
        // The right column begins at index 10, so index 14 is its fifth row: 148 + 4 x 31 = 272.
        EXPECT_FLOAT_EQ(tScreen.GetEndingRow(10).mHitbox.mLft, 610.0f);
        EXPECT_FLOAT_EQ(tScreen.GetEndingRow(14).mHitbox.mTop, 148.0f + 31.0f * 4);
    }
}

TEST_F(TextLevOptionsTest, WithoutEndingsTheLowerRowsMoveUp)
{
    Open(0);
    // Nothing stands where "Back to Title Screen" stands with endings, at 396.
    Click(300, 396 + 15);
    EXPECT_FALSE(mScreen->IsConfirmationShown());
    EXPECT_EQ(Value(TextLevOptions::cxRowDollType), 0);
    // "Back to Title Screen" has moved up to 334, where the doll type stands with endings.
    Click(300, 334 + 15);
    EXPECT_TRUE(mScreen->IsConfirmationShown());
    EXPECT_EQ(mScreen->GetConfirmKind(), TextLevOptions::cxConfirmTitle);
    EXPECT_STREQ(mScreen->GetConfirmText(), "Return to title screen?");
}

// Replaying an ending closes the screen and runs the script at xEndingExec, which can ask the
// level for the chosen ending. A locked ending only plays the failure sound and leaves the screen
// open.
TEST_F(TextLevOptionsTest, EndingsPageLocksOverlapAndReplay)
{
    const std::string tEnding = Script("Ending.lua", "gsEnding = TL_GetProperty(\"Special Ending\")\n");
    // The static needs a copy of its own, as tEnding's buffer goes away when the test returns.
    TextLevOptions::xEndingExec = strdup(tEnding.c_str());
    Open(5);
    Click(200, 680);
    ASSERT_TRUE(mScreen->IsEndingsPage());
    Played("Menu|Select");

    ClickEnding(1);
    EXPECT_TRUE(Played("Menu|Failed"));
    EXPECT_TRUE(mScreen->IsActive());
    EXPECT_EQ(TextLevOptions::xEndingOverride, 0);

    // x 630 lies in both columns on the top row: the left column's ending 1 is taken.
    Click(630, 148 + 15);
    // Ending 10 shares this point but is locked under mask 5, so had it taken the click the screen
    // would still be open.
    EXPECT_FALSE(mScreen->IsActive());
    EXPECT_EQ(TextLevOptions::xEndingOverride, 0);
    lua_getglobal(L(), "gsEnding");
    EXPECT_EQ(lua_tointeger(L(), -1), 0);
    lua_pop(L(), 1);

    // Each opening starts on the options page, so the endings button has to be clicked again
    // before an ending can be picked.
    mLevel->ActivateOptionsMenu();
    EXPECT_FALSE(mScreen->IsEndingsPage());
    Click(200, 680);
    ClickEnding(2);
    EXPECT_EQ(TextLevOptions::xEndingOverride, 2);
    EXPECT_TRUE(Played("Menu|Select"));
}

// Volumes move by 5 and stop at the ends: 98 + 5 gives 100, 3 - 5 gives 0. The other rows wrap
// both ways: doll type has seven values, so 6 goes on to 0 and 0 goes back to 6; doll colour has
// five. A null text means the label is not checked.
TEST_F(TextLevOptionsTest, ValueClicksCycleAndClamp)
{
    struct Case
    {
        int mRow;
        int mStart;
        bool mRight;
        int mResult;
        const char* mText;
    };
    const Case cxCases[] = {
        { TextLevOptions::cxRowMusic, 98, false, 100, nullptr },
        { TextLevOptions::cxRowSound, 3, true, 0, nullptr },
        { TextLevOptions::cxRowTheme, 0, false, 1, "Dark" },
        { TextLevOptions::cxRowTheme, 1, true, 0, "Light" },
        { TextLevOptions::cxRowTextSize, 0, false, 1, "On" },
        { TextLevOptions::cxRowTextSize, 1, false, 0, "Off" },
        { TextLevOptions::cxRowDollType, 6, false, 0, "Random" },
        { TextLevOptions::cxRowDollType, 0, true, 6, "Punk" },
        { TextLevOptions::cxRowDollColor, 4, false, 0, "Random" },
        { TextLevOptions::cxRowDollColor, 0, true, 4, "Dark" },
        { TextLevOptions::cxRowResolution, 0, false, 0, nullptr },
    };
    Open(1);
    for (const Case& rCase : cxCases) {
        // Writing the row directly skips the options and leaves its label stale; the click that
        // follows sets both value and label.
        mScreen->GetOptionRow(rCase.mRow).mRow.mValue = rCase.mStart;
        ClickRow(rCase.mRow, rCase.mRight);
        EXPECT_EQ(Value(rCase.mRow), rCase.mResult) << rCase.mRow << " from " << rCase.mStart;
        if (rCase.mText) {
            EXPECT_EQ(Shown(rCase.mRow), rCase.mText);
        }
        // The sound plays even when the value stays as it was, as on the resolution row.
        EXPECT_TRUE(Played("Menu|Select"));
    }
}

// Opening keeps a stored value as it is, with no label, instead of clamping it. The first click
// brings it into range by the wrap: type 9 + 1 = 10, less 7, is 3; colour -3 + 1 = -2, plus 5, is
// 3.
TEST_F(TextLevOptionsTest, DollRowsKeepTheirTextForAStoredValueOutOfRange)
{
    Open(1, 9, -3);
    EXPECT_EQ(Value(TextLevOptions::cxRowDollType), 9);
    EXPECT_EQ(Shown(TextLevOptions::cxRowDollType), "");
    EXPECT_EQ(Shown(TextLevOptions::cxRowDollColor), "");
    ClickRow(TextLevOptions::cxRowDollType);
    EXPECT_EQ(Value(TextLevOptions::cxRowDollType), 3);
    ClickRow(TextLevOptions::cxRowDollColor);
    EXPECT_EQ(Value(TextLevOptions::cxRowDollColor), 3);
}

// The mouse reports an absolute wheel position, and the row moves by the difference from the last
// reading: 0 to 3 adds 3, 3 to 1 takes 2 off, and 1 to 200 adds 199, which stops at 100.
TEST_F(TextLevOptionsTest, WheelStepsTheHighlightedVolumeRowOnly)
{
    Open(1);
    mScreen->GetOptionRow(0).mRow.mValue = 50;
    mScreen->GetOptionRow(2).mRow.mValue = 0;
    // The first reading away from the rows only records the wheel.
    MoveMouse(900, 20, 0);
    Tick();
    MoveMouse(300, 148 + 15, 0);
    Tick();
    ASSERT_EQ(mScreen->GetHighlight(), 0);
    MoveMouse(300, 148 + 15, 3);
    Tick();
    EXPECT_EQ(Value(0), 53);
    MoveMouse(300, 148 + 15, 1);
    Tick();
    EXPECT_EQ(Value(0), 51);
    MoveMouse(300, 148 + 15, 200);
    Tick();
    EXPECT_EQ(Value(0), 100);
    // The theme row ignores the wheel.
    MoveMouse(300, 210 + 15, 200);
    // This tick takes in the new pointer position at the same wheel reading, so the later step to
    // 205 is a real change of 5 made over the theme row.
    Tick();
    MoveMouse(300, 210 + 15, 205);
    Tick();
    EXPECT_EQ(Value(2), 0);
}

// Edits live in the rows until they are saved. Cancel drops them, and the next opening loads
// values and labels from the options again, here through the script command instead of a direct
// call.
TEST_F(TextLevOptionsTest, CancelKeepsTheValuesAndTheNextOpeningShowsThem)
{
    Open(1);
    ClickRow(TextLevOptions::cxRowMusic, true);
    ClickRow(TextLevOptions::cxRowTheme);
    EXPECT_EQ(Value(TextLevOptions::cxRowMusic), 95);
    Click(900, 680);
    EXPECT_FALSE(mScreen->IsActive());
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 1.0f);
    EXPECT_FALSE(mLevel->IsDarkTheme());
    ASSERT_TRUE(Run("TL_SetProperty(\"Open Options\")"));
    EXPECT_TRUE(mScreen->IsActive());
    EXPECT_EQ(Value(TextLevOptions::cxRowMusic), 100);
    EXPECT_EQ(Value(TextLevOptions::cxRowTheme), 0);
    EXPECT_EQ(Shown(TextLevOptions::cxRowTheme), "Light");
}

// One click on each row gives a value different from its default, so every line looked for in the
// file proves a write. Doll colour goes back from 0 and wraps to 4.
TEST_F(TextLevOptionsTest, SaveAppliesWritesAndRunsThePostExecScript)
{
    const std::string tPost = Script("Post.lua", "giSaved = (giSaved or 0) + 1\n");
    TextLevOptions::xPostExecPath = strdup(tPost.c_str());
    Open(1);
    ClickRow(TextLevOptions::cxRowMusic, true);
    ClickRow(TextLevOptions::cxRowSound, true);
    ClickRow(TextLevOptions::cxRowTheme);
    ClickRow(TextLevOptions::cxRowTextSize);
    ClickRow(TextLevOptions::cxRowDollType);
    ClickRow(TextLevOptions::cxRowDollColor, true);
    Click(1100, 680);
    EXPECT_FALSE(mScreen->IsActive());
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 0.95f);
    EXPECT_TRUE(mLevel->IsDarkTheme());
    EXPECT_TRUE(mLevel->IsLargeTextMode());
    const std::string tWritten = ktest::TempDir::Read(mWorkDir.File("Config.lua"));
    for (const char* rLine : { "\"Hollow Regent Dark Mode\", \"1\"", "\"Hollow Regent Large Text\", \"1\"",
                               "\"Hollow Regent Type Pref\", \"1\"", "\"Hollow Regent Color Pref\", \"4\"",
                               "\"MusicVolume\", \"95\"", "\"SoundVolume\", \"95\"" }) {
        EXPECT_NE(tWritten.find(rLine), std::string::npos) << rLine << "\n" << tWritten;
    }
    // The script counts its runs, so 1 shows that it ran exactly once for the save.
    lua_getglobal(L(), "giSaved");
    EXPECT_EQ(lua_tointeger(L(), -1), 1);
    lua_pop(L(), 1);
}

TEST_F(TextLevOptionsTest, ConfirmationsCancelResetAndQuit)
{
    const std::string tReset = Script("Reset.lua", "giReset = (giReset or 0) + 1\n");
    TextLevOptions::xResetExec = strdup(tReset.c_str());
    Open(0);
    ClickRow(TextLevOptions::cxRowTitle);
    ASSERT_TRUE(mScreen->IsConfirmationShown());
    // Rows are not read under the confirmation; its cancel box closes it.
    ClickRow(TextLevOptions::cxRowMusic, true);
    EXPECT_EQ(Value(TextLevOptions::cxRowMusic), 100);
    Click(500, 380);
    EXPECT_FALSE(mScreen->IsConfirmationShown());

    // The accept box at (800, 380) runs the reset script once and does not end the program.
    ClickRow(TextLevOptions::cxRowTitle);
    Click(800, 380);
    EXPECT_FALSE(mScreen->IsConfirmationShown());
    lua_getglobal(L(), "giReset");
    EXPECT_EQ(lua_tointeger(L(), -1), 1);
    lua_pop(L(), 1);
    EXPECT_FALSE(Global::Shared()->gQuit);

    // "Exit Game" asks, then goes back to the title as the title's "Quit" does; only a
    // program that runs this game alone ends with it, and the question says which.
    for (bool tOnlyOne : { false, true }) {
        SCOPED_TRACE(tOnlyOne ? "one game" : "from the title");
        ktest::ValueGuard<bool> tOneGame(MapManager::xOnlyOneGame, tOnlyOne);
        Global::Shared()->gQuit = false;
        // Both flags are cleared for each round, or the request left by the first would satisfy
        // the checks of the second.
        mMaps->SetBackToTitle(false);
        ClickRow(TextLevOptions::cxRowQuit);
        EXPECT_EQ(mScreen->GetConfirmKind(), TextLevOptions::cxConfirmQuit);
        EXPECT_STREQ(mScreen->GetConfirmText(), tOnlyOne ? "Quit the game?" : "Return to the main menu?");
        Click(800, 380);
        EXPECT_FALSE(mScreen->IsConfirmationShown());
        EXPECT_TRUE(mMaps->IsBackToTitleRequested());
        EXPECT_EQ(Global::Shared()->gQuit, tOnlyOne);
    }
    mMaps->SetBackToTitle(false);
}

// TL_Create installs a new level while the old one is still inside its tick, so the screen must
// touch nothing more once the script returns.
TEST_F(TextLevOptionsTest, AResetScriptThatReplacesTheLevelEndsItsTick)
{
    const std::string tReset = Script("Reset.lua", "TL_Create()\n");
    TextLevOptions::xResetExec = strdup(tReset.c_str());
    Open(0);
    ClickRow(TextLevOptions::cxRowTitle);
    MoveMouse(800, 380);
    // Press and release are fed by hand around a single tick, so the checks see the state right
    // after the script ran.
    mControls->InformOfPress(-2, 1, -2);
    Tick();
    mControls->InformOfRelease(-2, 1, -2);
    ASSERT_NE(mMaps->GetActiveLevel(), mLevel);
    // The old level is queued, not freed under its own tick; its screen stopped where the script ran.
    EXPECT_EQ(mGarbage.Queued(), 1);
    // Reading the old screen is allowed only because its level is still queued. Still being active
    // shows that the steps after the script were skipped.
    EXPECT_TRUE(mScreen->IsActive());
    // The old level is the garbage queue's to free now, so the fixture must not keep pointers to
    // it.
    mLevel = nullptr;
    mScreen = nullptr;
}

// While the deck editor is active over the open options screen, a right click on the music row
// must not take it from 100 to 95.
TEST_F(TextLevOptionsTest, TheDeckEditorHoldsTheInput)
{
    Open(1);
    mLevel->GetDeckEditor()->Activate();
    ClickRow(TextLevOptions::cxRowMusic, true);
    EXPECT_EQ(Value(TextLevOptions::cxRowMusic), 100);
    mLevel->GetDeckEditor()->Deactivate();
}

} // namespace
