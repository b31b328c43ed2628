// The text level's command line and pointer input: echo, history and the handler
// script, the wheel by region, the scrollbar, the buttons and disabled controls.
#include "textadv/level/TextLevelFixture.h"

#include "menus/entry/StringEntry.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using ktest::TextLevelTest;

class TextLevelInput : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        ConstructSkin();
        mHandler = Script("Handler.lua", "gHeard = (gHeard or '') .. '[' .. LM_GetScriptArgument(0) .. ']'\n");
        mLevel->SetStringHandler(mHandler.c_str());
    }
    std::vector<std::string> History() const
    {
        std::vector<std::string> tNames;
        BirchLinkedList* rHistory = mLevel->GetCommandHistory();
        for (int i = 0; i < rHistory->GetListSize(); i++) tNames.push_back(rHistory->GetNameOfElementBySlot(i));
        return tNames;
    }
    std::string mHandler;
};

TEST_F(TextLevelInput, CommandsAreTrimmedEchoedRememberedAndLowerCased)
{
    struct Case
    {
        const char* mCommand;
        const char* mEcho;
        const char* mHeard;
        bool mRemembered;
    };
    const Case cxCases[] = {
        { "   look", "> look", "[look]", true },
        { "LOOK ", "> LOOK ", "[look ]", true },
        { "n", "> n", "[n]", false },
        { "", "> ", "[]", false },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCommand);
        ASSERT_TRUE(Run("gHeard = ''"));
        const int tHistoryBefore = mLevel->GetCommandHistory()->GetListSize();
        EXPECT_TRUE(mLevel->RunCommand(rCase.mCommand));
        EXPECT_EQ(NewestLine(), rCase.mEcho);
        EXPECT_EQ(GlobalText("gHeard"), rCase.mHeard);
        EXPECT_EQ(mLevel->GetCommandHistory()->GetListSize(), tHistoryBefore + (rCase.mRemembered ? 1 : 0));
    }
    EXPECT_EQ(History(), (std::vector<std::string>{ "LOOK ", "look" }));
    EXPECT_STREQ(mLevel->GetLastCommand(), "");
}

TEST_F(TextLevelInput, TypedCommandsReachTheHandlerThroughTheEntry)
{
    Type("go north");
    EXPECT_EQ(GlobalText("gHeard"), "[go north]");
    EXPECT_EQ(NewestLine(), "> go north");
    EXPECT_STREQ(mLevel->GetCommandEntry()->GetString(), "");
    EXPECT_FALSE(mLevel->GetCommandEntry()->IsComplete());
}

TEST_F(TextLevelInput, TheHistoryKeepsFiftyCommandsWithDuplicates)
{
    for (int i = 0; i < 51; i++) mLevel->RunCommand(("cmd" + std::to_string(i)).c_str());
    std::vector<std::string> tHistory = History();
    ASSERT_EQ(tHistory.size(), 50u);
    EXPECT_EQ(tHistory.front(), "cmd50");
    EXPECT_EQ(tHistory.back(), "cmd1");
    mLevel->RunCommand("cmd50");
    EXPECT_EQ(History()[0], "cmd50");
    EXPECT_EQ(History()[1], "cmd50");
}

TEST_F(TextLevelInput, BrowsingThePastEmptiesTheEntryAtBothEnds)
{
    mLevel->RunCommand("older");
    mLevel->RunCommand("newer");
    struct Step
    {
        int mScancode;
        const char* mShown;
        int mCursor;
    };
    const Step cxSteps[] = {
        { SDL_SCANCODE_UP, "newer", 0 },  { SDL_SCANCODE_UP, "older", 1 }, { SDL_SCANCODE_UP, "", 1 },
        { SDL_SCANCODE_DOWN, "newer", 0 }, { SDL_SCANCODE_DOWN, "", -1 },  { SDL_SCANCODE_DOWN, "", -1 },
        { SDL_SCANCODE_UP, "newer", 0 },
    };
    for (const Step& rStep : cxSteps) {
        PressKey(rStep.mScancode);
        EXPECT_STREQ(mLevel->GetCommandEntry()->GetString(), rStep.mShown);
        EXPECT_EQ(mLevel->GetHistoryCursor(), rStep.mCursor);
    }
    // Running the shown command starts browsing again from the live entry.
    ASSERT_TRUE(Run("gHeard = ''"));
    PressKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(GlobalText("gHeard"), "[newer]");
    EXPECT_EQ(mLevel->GetHistoryCursor(), -1);
}

TEST_F(TextLevelInput, WithoutAHandlerCommandsAreStillEchoedAndRemembered)
{
    mLevel->SetStringHandler(nullptr);
    mLevel->RunCommand("inventory");
    EXPECT_EQ(NewestLine(), "> inventory");
    EXPECT_EQ(History(), (std::vector<std::string>{ "inventory" }));
    EXPECT_EQ(GlobalText("gHeard"), "nil");
}

TEST_F(TextLevelInput, TheWheelActsByRegionAndTheFirstReadingOnlyRecords)
{
    // Text region: the scroll follows the wheel, held within 0..87: a hundred lines of 20
    // pixels, thirteen of which fit above the row kept free over the command line while
    // scrolled back, the oldest of them on top at 87.
    for (int i = 0; i < 100; i++) mLevel->RunCommand("x");
    ASSERT_EQ(mLevel->GetTextScrollLimit(), 87);
    MoveMouse(400, 600, 100);
    Tick();
    EXPECT_EQ(mLevel->GetTextScroll(), 0);
    struct Case
    {
        int mX;
        int mY;
        int mWheel;
        int mScroll;
        int mZoomIndex;
    };
    const Case cxCases[] = {
        { 400, 600, 105, 5, 4 },      { 400, 600, 2000000000, 87, 4 }, { 400, 600, -2000000000, 0, 4 },
        { 400, 600, -1999999990, 10, 4 }, { 400, 200, -1999999991, 10, 5 }, { 400, 200, -1999999991, 10, 5 },
        { 400, 200, 0, 10, 4 },
    };
    for (const Case& rCase : cxCases) {
        MoveMouse(rCase.mX, rCase.mY, rCase.mWheel);
        Tick();
        EXPECT_EQ(mLevel->GetTextScroll(), rCase.mScroll) << rCase.mWheel;
        EXPECT_EQ(mLevel->GetCurrentZoomIndex(), rCase.mZoomIndex) << rCase.mWheel;
    }
    EXPECT_FLOAT_EQ(mLevel->GetCurrentZoom(), 1.0f);
    for (int i = 0; i < 12; i++) {
        MoveMouse(400, 200, -1 - i);
        Tick();
    }
    EXPECT_EQ(mLevel->GetCurrentZoomIndex(), 8);
    EXPECT_FLOAT_EQ(mLevel->GetCurrentZoom(), 0.5f);
}

TEST_F(TextLevelInput, TheTextScrollbarStepsPagesAndDrags)
{
    // A hundred lines: the log scrolls back 87 at most, and the thumb's 270 pixels of
    // travel stand for those 87 lines.
    for (int i = 0; i < 100; i++) mLevel->RunCommand("x");
    ASSERT_EQ(mLevel->GetTextScrollLimit(), 87);
    struct Case
    {
        int mY;
        int mScroll;
    };
    // From 0: the top arrow, the track above the thumb, the bottom arrow, below the thumb.
    const Case cxCases[] = { { 410, 1 }, { 410, 2 }, { 500, 5 }, { 740, 4 }, { 720, 1 } };
    for (const Case& rCase : cxCases) {
        Click(960, rCase.mY);
        EXPECT_EQ(mLevel->GetTextScroll(), rCase.mScroll) << rCase.mY;
        EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    }
    // The thumb of scroll 1 spans 695..725: pressing on it drags, its middle following
    // the pointer, from 713 at the newest lines to 443 at the oldest.
    MoveMouse(960, 700);
    mControls->InformOfPress(-2, 1, -2);
    Tick();
    MoveMouse(960, 427);
    Tick();
    EXPECT_EQ(mLevel->GetTextScroll(), 87);
    // Halfway, 43.5 lines, rounds to 44.
    MoveMouse(960, 578);
    Tick();
    EXPECT_EQ(mLevel->GetTextScroll(), 44);
    mControls->InformOfRelease(-2, 1, -2);
    Tick();
    MoveMouse(960, 427);
    Tick();
    EXPECT_EQ(mLevel->GetTextScroll(), 44);
}

// A log that fits the pane does not scroll at all: neither the wheel nor the scrollbar
// moves it, and the thumb stays at the bottom.
TEST_F(TextLevelInput, ALogThatFitsThePaneDoesNotScroll)
{
    for (int i = 0; i < 5; i++) mLevel->RunCommand("x");
    MoveMouse(400, 600, 0);
    Tick();
    MoveMouse(400, 600, 30);
    Tick();
    EXPECT_EQ(mLevel->GetTextScroll(), 0);
    Click(960, 410);
    Click(960, 500);
    EXPECT_EQ(mLevel->GetTextScroll(), 0);
    EXPECT_FLOAT_EQ(mLevel->GetTextThumbBottom(), 728.0f);
}

TEST_F(TextLevelInput, NavigationAndZoomButtonsSendWordsAndStepTheZoom)
{
    const struct
    {
        int mX;
        int mY;
        const char* mHeard;
    } cxButtons[] = {
        { 10, 260, "[look]" }, { 60, 260, "[north]" }, { 110, 260, "[up]" },   { 10, 310, "[west]" }, { 60, 310, "[wait]" },
        { 110, 310, "[east]" }, { 10, 360, "[think]" }, { 60, 360, "[south]" }, { 110, 360, "[down]" },
    };
    // Lit, each button sends its word; greyed out, it buzzes and sends its word all the
    // same, for the handler to say why it leads nowhere.
    mLevel->SetNavFlags(0x01FF);
    for (const auto& rButton : cxButtons) {
        ASSERT_TRUE(Run("gHeard = ''"));
        Click(rButton.mX, rButton.mY);
        EXPECT_EQ(GlobalText("gHeard"), rButton.mHeard);
    }
    ASSERT_TRUE(Run("AudioManager_Register(\"Menu|Failed\", \"AsSound\", \"AsSample\", \"" + mWorkDir.File("beep.wav") + "\")"));
    mLevel->SetNavFlags(0x01FF & ~(1 << 2));
    ASSERT_TRUE(Run("gHeard = ''"));
    Click(110, 260);
    EXPECT_EQ(GlobalText("gHeard"), "[up]");
    EXPECT_TRUE(Played("Menu|Failed"));
    Click(830, 380);
    EXPECT_EQ(mLevel->GetCurrentZoomIndex(), 5);
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    Click(960, 380);
    Click(960, 380);
    EXPECT_EQ(mLevel->GetCurrentZoomIndex(), 3);
    Click(20, 20);
    EXPECT_TRUE(Played("Menu|Select"));
}

TEST_F(TextLevelInput, DisabledControlsDoNothingAndPlayNoSound)
{
    InstallSkinResources("EA|");
    mLevel->ConstructRavoderadezez();
    ASSERT_TRUE(mLevel->IsSkinComplete());
    ASSERT_TRUE(Run("gHeard = ''"));
    Played("Menu|Select");
    for (const auto& rPoint : { std::pair<int, int>{ 20, 20 }, { 60, 260 }, { 830, 380 }, { 960, 380 } }) {
        Click(rPoint.first, rPoint.second);
        EXPECT_FALSE(Played("Menu|Select"));
        EXPECT_FALSE(Played("Menu|ChangeHighlight"));
    }
    EXPECT_EQ(GlobalText("gHeard"), "");
    EXPECT_EQ(mLevel->GetCurrentZoomIndex(), 4);
    EXPECT_STREQ(mLevel->GetWorldClickCommand(), "Null");
}

TEST_F(TextLevelInput, AHandlerThatUnsuspendsStopsTheTickAndTheLevelLeavesThroughTheDeletionQueue)
{
    RootLevel* nOld = new RootLevel();
    mLevel->ProvideSuspendedLevel(nOld);
    // Text queued before the hand-over would be run by the tick's follow-up step.
    const std::string tHandler = Script("Leave.lua", "TL_SetProperty(\"Append\", \"never shown\")\n"
                                                     "TL_Unsuspend()\n"
                                                     "TL_SetProperty(\"Append\", \"no level\")\n"
                                                     "gLeft = true\n");
    mLevel->SetStringHandler(tHandler.c_str());
    mLevel->SetNavFlags(0x01FF);
    TextLevel* rGone = mLevel;
    MoveMouse(60, 260);
    mControls->InformOfPress(-2, 1, -2);
    Tick();
    EXPECT_EQ(GlobalText("gLeft"), "true");
    EXPECT_EQ(mMaps->GetActiveLevel(), nOld);
    ASSERT_EQ(mGarbage.Queued(), 1);
    // Still allocated in the queue: its tick stopped after the handler.
    EXPECT_EQ(rGone->GetInstructionQueue()->GetListSize(), 1);
    EXPECT_EQ(rGone->GetTextLog()->GetListSize(), 1);
    EXPECT_FALSE(Played("Doll|TextRoll"));
    mLevel = nullptr;
    mGarbage.Flush();
    mControls->InformOfRelease(-2, 1, -2);
    Tick();
}

// Outside the map manager's tick the hand-over frees the level at once, so any touch
// of its members after the script returns is a use after free.
TEST_F(TextLevelInput, EveryScriptTheLevelRunsMayFreeItOutsideTheMapManagersTick)
{
    const std::string tLeave = Script("LeaveNow.lua", "TL_Unsuspend()\ngLeft = (gLeft or 0) + 1\n");
    enum Source { cxHandler, cxQueuedCall, cxFadeScript, cxPopupAction };
    for (const Source tSource : { cxHandler, cxQueuedCall, cxFadeScript, cxPopupAction }) {
        SCOPED_TRACE(static_cast<int>(tSource));
        TextLevel* nLevel = new TextLevel();
        mMaps->ReceiveLevel(nLevel);
        nLevel->ConstructHollowRegent();
        RootLevel* nBack = new RootLevel();
        nLevel->ProvideSuspendedLevel(nBack);
        mLevel = nullptr;
        ASSERT_TRUE(Run("gLeft = 0"));
        switch (tSource) {
        case cxHandler:
            nLevel->SetStringHandler(tLeave.c_str());
            EXPECT_FALSE(nLevel->RunCommand("leave"));
            break;
        case cxQueuedCall:
            nLevel->RegisterExecScript(tLeave.c_str(), 0, nullptr);
            nLevel->RegisterAppend("never run");
            EXPECT_FALSE(nLevel->HandleEvents(false));
            break;
        case cxFadeScript:
            nLevel->StartFadeOut(tLeave.c_str());
            for (int i = 0; i < TextLevel::cxScreenFadeTicks - 1; i++) nLevel->Update();
            nLevel->Update();
            break;
        case cxPopupAction:
            nLevel->RegisterLocalityToBase("Door", tLeave.c_str());
            MoveMouse(1100, 495);
            mControls->InformOfPress(-2, 1, -2);
            mControls->Update(false, false);
            nLevel->Update();
            mControls->PostUpdate();
            mControls->InformOfRelease(-2, 1, -2);
            mControls->Update(false, false);
            break;
        }
        EXPECT_EQ(GlobalNumber("gLeft"), 1);
        EXPECT_EQ(mMaps->GetActiveLevel(), nBack);
        EXPECT_EQ(mGarbage.Queued(), 0);
    }
}

TEST_F(TextLevelInput, ALevelSuspendedFromItsOwnTickOutlivesAReplacedHolder)
{
    // The handler suspends this level into a new one, which it then replaces at once.
    const std::string tHandler = Script("Twice.lua", "TL_CreateAndSuspend()\nTL_Create()\ngDone = true\n");
    mLevel->SetStringHandler(tHandler.c_str());
    mLevel->SetNavFlags(0x01FF);
    TextLevel* rRunning = mLevel;
    MoveMouse(60, 260);
    mControls->InformOfPress(-2, 1, -2);
    Tick();
    EXPECT_EQ(GlobalText("gDone"), "true");
    ASSERT_NE(TextLevel::Fetch(), nullptr);
    EXPECT_NE(TextLevel::Fetch(), rRunning);
    // The running level waits in the deletion queue instead of being freed under its tick.
    EXPECT_EQ(mGarbage.Queued(), 1);
    mLevel = TextLevel::Fetch();
    mControls->InformOfRelease(-2, 1, -2);
    Tick();
}

} // namespace
