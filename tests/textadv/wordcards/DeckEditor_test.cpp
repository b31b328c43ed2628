// The deck editor through the text level's script keys: limits of the counts, the
// deck size range at Accept, Cancel and Defaults with the post-exec argument, help
// mode with the button number, a missing resource, and a post-exec script that
// replaces the level.
#include "textadv/wordcards/DeckEditor.h"
#include "textadv/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Drives the deck editor that belongs to the fixture's level through real clicks, script keys and
// direct calls, then reads the outcome from its getters and from Lua globals. Most tests start
// with Open, which installs the images, constructs the editor, sets its counts and activates it;
// ClickButton needs the button boxes laid out by then. A recorder script serves as the post-exec,
// so a test can tell which ways of closing ran it and with what argument.
class DeckEditorTest : public ktest::ScreensTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already use its script helper and mLevel.
        ScreensTest::SetUp();
        mRecorder = Script("Deck.lua", "gzDeck = gzDeck or {}\n"
                                       "gzDeck[#gzDeck + 1] = LM_GetScriptArgument(0)\n");
        mEditor = mLevel->GetDeckEditor();
    }
    // Without pWithBacking a single image is missing, which is enough to keep AreResourcesReady
    // false.
    void InstallImages(bool pWithBacking)
    {
        if (pWithBacking) Image("Root/Images/AdventureUI/DeckEd/Backing");
        for (const char* rName : { "HelpInlay", "ButtonCancel", "ButtonReset", "ButtonSave", "ButtonSmallAdd",
                                   "ButtonSmallSub", "ButtonQuestion" }) {
            Image(std::string("Root/Images/AdventureUI/DeckEd/") + rName);
        }
        for (const char* rName : { "Water", "Fire", "Wind", "Earth", "Life", "Death", "Attack", "Defend", "And", "Of" }) {
            Image(std::string("Root/Images/Thornhouse/Combat/Card_") + rName);
        }
    }
    // Builds the editor and opens it with ten hands of 0..5 holding 2 each, a deck of 20 to 25.
    void Open()
    {
        InstallImages(true);
        // Ten hands of 2 make a deck of 20, the very bottom of the accepted range, so one "-" is
        // enough to put it out of range.
        ASSERT_TRUE(Run("TL_SetProperty(\"Construct Deck Editor\")\n"
                        "TL_SetProperty(\"Set Deck Editor Post Exec\", \"" + mRecorder + "\")\n"
                        "for i = 0, 9 do TL_SetProperty(\"Set Hand Counts\", i, 2, 0, 5) end\n"
                        "TL_SetProperty(\"Set Deck Size Range\", 20, 25)\n"
                        "TL_SetProperty(\"Activate Deck Editor\")\n"));
        ASSERT_TRUE(mEditor->AreResourcesReady());
        Tick();
    }
    // The centre of a button.
    void ClickButton(int pButton)
    {
        const TwoDimensionReal& rRect = mEditor->GetButton(pButton).mRect;
        // The point lies 10 pixels in from the left and top edges: button 3, whose left edge is at
        // 415, is clicked at x 425.
        Click(static_cast<int>(rRect.mLft) + 10, static_cast<int>(rRect.mTop) + 10);
    }
    // Asks through the script key rather than the editor itself. A nil answer would read as 0 too,
    // as lua_tointeger turns both into 0.
    int Count(int pHand)
    {
        Run("giCount = TL_GetProperty(\"Deck Card Count\", " + std::to_string(pHand) + ")");
        lua_getglobal(L(), "giCount");
        const int tCount = static_cast<int>(lua_tointeger(L(), -1));
        lua_pop(L(), 1);
        return tCount;
    }
    // Joins the recorded arguments with commas, so a second run would show as a second word. Empty
    // means the recorder left nothing. The text is copied before the pop, because Lua owns the
    // string.
    std::string Recorded()
    {
        Run("gsDeck = table.concat(gzDeck or {}, \",\")");
        lua_getglobal(L(), "gsDeck");
        const std::string tResult = lua_tostring(L(), -1) ? lua_tostring(L(), -1) : "";
        lua_pop(L(), 1);
        return tResult;
    }

    DeckEditor* mEditor = nullptr;
    std::string mRecorder;
};

TEST_F(DeckEditorTest, ConstructLaysOutHandsAndButtons)
{
    Open();
    EXPECT_STREQ(mEditor->GetHand(8).mName, "And");
    EXPECT_FLOAT_EQ(mEditor->GetHand(8).mRect.mLft, 180.0f);
    EXPECT_FLOAT_EQ(mEditor->GetHand(8).mRect.mBot, 365.0f);
    EXPECT_STREQ(mEditor->GetButton(0).mLabel, "Accept");
    EXPECT_STREQ(mEditor->GetButton(3).mLabel, "+");
    EXPECT_FLOAT_EQ(mEditor->GetButton(3).mRect.mLft, 415.0f);
    EXPECT_STREQ(mEditor->GetButton(4).mLabel, "-");
    EXPECT_FLOAT_EQ(mEditor->GetButton(4).mRect.mLft, 129.0f);
    EXPECT_FLOAT_EQ(mEditor->GetButton(35).mRect.mTop, 292.0f);
    EXPECT_EQ(Count(3), 2);
    // Hands run from 0 to 9, so 10 and -1 lie just outside either end and count as 0.
    EXPECT_EQ(Count(10), 0);
    EXPECT_EQ(Count(-1), 0);
    EXPECT_EQ(mEditor->GetDeckSize(), 20);
}

TEST_F(DeckEditorTest, PlusAndMinusStayWithinTheHandLimits)
{
    struct Case
    {
        int mCount;
        int mMinimum;
        int mMaximum;
        int mButton;
        int mResult;
        // A "-" held at a minimum above 0 is refused, with its reason on screen.
        bool mRefused = false;
    };
    // Counts starting outside their limits are brought to the nearest one: 7 of at most 5 ends at
    // 5 even on "+", and -4 with a minimum of 1 ends at 1 on "-" without a refusal. The last two
    // cases stand where one more step would overflow an int.
    const Case cxCases[] = {
        { 2, 0, 5, 3, 3 },  { 5, 0, 5, 3, 5 }, { 7, 0, 5, 3, 5 }, { 2, 0, 5, 4, 1 },
        { 1, 1, 5, 4, 1, true },  { -4, 1, 5, 4, 1 }, { INT_MAX, 0, INT_MAX, 3, INT_MAX }, { INT_MIN, INT_MIN, 5, 4, INT_MIN },
    };
    Open();
    for (const Case& rCase : cxCases) {
        mEditor->SetHandCounters(0, rCase.mCount, rCase.mMinimum, rCase.mMaximum);
        ClickButton(rCase.mButton);
        EXPECT_EQ(Count(0), rCase.mResult) << rCase.mCount << " button " << rCase.mButton;
        EXPECT_TRUE(Played(rCase.mRefused ? "Menu|Failed" : "Menu|ChangeHighlight"));
        // All cases share one editor, so the case after the refused one also shows that the
        // refusal does not linger.
        EXPECT_EQ(mEditor->GetRefusedHand(), rCase.mRefused ? 0 : -1);
    }
}

TEST_F(DeckEditorTest, AcceptNeedsADeckInRange)
{
    Open();
    ClickButton(4);
    ASSERT_EQ(mEditor->GetDeckSize(), 19);
    Played("Menu|ChangeHighlight");
    ClickButton(DeckEditor::cxButtonAccept);
    EXPECT_TRUE(Played("Menu|Failed"));
    EXPECT_TRUE(mEditor->IsActive());
    EXPECT_EQ(Recorded(), "");

    ClickButton(3);
    ClickButton(DeckEditor::cxButtonAccept);
    EXPECT_FALSE(mEditor->IsActive());
    EXPECT_EQ(Recorded(), "Accept");
    EXPECT_TRUE(Played("Menu|Select"));
    // The editor fades out over 25 ticks.
    EXPECT_GT(mEditor->GetOpenFade(), 0);
    // IsActive turns false at once while the fade still runs down, so the two are checked apart.
    Ticks(DeckEditor::cxFadeTicks);
    EXPECT_EQ(mEditor->GetOpenFade(), 0);
}

TEST_F(DeckEditorTest, CancelAndDefaults)
{
    Open();
    // Hand 0 climbs from 2 to its maximum of 5 and the last three clicks add nothing: 20 + 3 = 23.
    for (int i = 0; i < 6; i++) ClickButton(3);
    ASSERT_EQ(mEditor->GetDeckSize(), 23);
    ClickButton(DeckEditor::cxButtonCancel);
    EXPECT_FALSE(mEditor->IsActive());
    // Cancel puts back the counts the editor opened with.
    EXPECT_EQ(Count(0), 2);
    EXPECT_EQ(mEditor->GetDeckSize(), 20);
    EXPECT_EQ(Recorded(), "");

    // The deck is now 2 + 30 + 8 * 2 = 48, far above 25, yet Defaults closes the editor: the range
    // binds Accept only. The 30 stays, since the editor leaves changing the counts to the script.
    mEditor->SetHandCounters(1, 30, 0, 30);
    Run("TL_SetProperty(\"Activate Deck Editor\")");
    ClickButton(DeckEditor::cxButtonDefaults);
    EXPECT_FALSE(mEditor->IsActive());
    EXPECT_EQ(Recorded(), "Defaults");
    EXPECT_EQ(Count(1), 30);
}

TEST_F(DeckEditorTest, HelpButtonsRunTheHelpScriptAndAnyClickClosesIt)
{
    // math.floor keeps a number held as a float from reading "30.0" in the header.
    const std::string tHelp = Script("Help.lua", "local iButton = LM_GetScriptArgument(0, \"N\")\n"
                                                 "TL_SetProperty(\"Set Help Header\", \"Help \" .. math.floor(iButton))\n"
                                                 "TL_SetProperty(\"Set Help Line\", 12, \"Last\")\n");
    Open();
    // Without a help script the buttons do nothing more than sound.
    ClickButton(30);
    EXPECT_FALSE(mEditor->IsHelpMode());

    Run("TL_SetProperty(\"Set Deck Editor Help Exec\", \"" + tHelp + "\")\nTL_SetProperty(\"Set Help Line\", 3, \"Old\")");
    ClickButton(30);
    ASSERT_TRUE(mEditor->IsHelpMode());
    EXPECT_STREQ(mEditor->GetHelpHeader(), "Help 30");
    EXPECT_STREQ(mEditor->GetHelpString(12), "Last");
    EXPECT_EQ(mEditor->GetHelpString(3), nullptr);

    // A click on Cancel in help mode only closes the help.
    ClickButton(DeckEditor::cxButtonCancel);
    EXPECT_FALSE(mEditor->IsHelpMode());
    EXPECT_TRUE(mEditor->IsActive());
}

TEST_F(DeckEditorTest, WithoutItsResourcesTheEditorReactsToNothing)
{
    InstallImages(false);
    mEditor->Construct();
    ASSERT_FALSE(mEditor->AreResourcesReady());
    mEditor->Activate();
    Click(0, 0);
    Click(1150, 680);
    // Activate still marks the editor active without its images; staying so shows that neither
    // click closed it.
    EXPECT_TRUE(mEditor->IsActive());
}

TEST_F(DeckEditorTest, DeckSizeOfHugeCountsDoesNotOverflow)
{
    mEditor->SetHandCounters(0, INT_MAX, 0, INT_MAX);
    mEditor->SetHandCounters(1, INT_MAX, 0, INT_MAX);
    // The sum stops at the int's limits. Wrapped to 32 bits, the two large counts would give -2
    // and the two small ones 0.
    EXPECT_EQ(mEditor->GetDeckSize(), INT_MAX);
    mEditor->SetHandCounters(0, INT_MIN, INT_MIN, 0);
    mEditor->SetHandCounters(1, INT_MIN, INT_MIN, 0);
    EXPECT_EQ(mEditor->GetDeckSize(), INT_MIN);
}

TEST_F(DeckEditorTest, APostExecScriptThatReplacesTheLevelEndsItsTick)
{
    const std::string tReplace = Script("Replace.lua", "TL_Create()\n");
    Open();
    // Takes the recorder's place, so the level is replaced from inside the editor's own tick.
    mEditor->SetPostExec(tReplace.c_str());
    MoveMouse(80, 690);
    mControls->InformOfPress(-2, 1, -2);
    Tick();
    mControls->InformOfRelease(-2, 1, -2);
    ASSERT_NE(mMaps->GetActiveLevel(), mLevel);
    // It stopped where the script ran: still active, no sound after it.
    EXPECT_TRUE(mEditor->IsActive());
    EXPECT_FALSE(Played("Menu|Select"));
    // The fixture's pointer still names the replaced level, so it is cleared before the test ends.
    mLevel = nullptr;
}

} // namespace
