// The flexible menu on the map manager's stack: layout, priority order, the intro,
// keys and mouse with their cues, rebuilds from button and populate scripts, the
// header, the description pane, the census code and the script functions' errors.
#include "menus/flex/FlexMenu.h"

#include "core/base/BirchLinkedList.h"
#include "menus/MenuTestFixture.h"
#include "support/StderrCapture.h"

#include <climits>

namespace {

using Cues = std::set<std::string>;
// The cues of a tick are compared as a whole set, so an extra cue fails a test just as a missing
// one does, while a cue played twice in the tick counts once.
const Cues cxNone;
const Cues cxHighlight = { "Menu|ChangeHighlight" };
const Cues cxSelect = { "Menu|Select" };

// Codes passed to Key(). The letters follow cxA in alphabetical order, so 'p' is 4 + 15 = 19.
constexpr int cxUp = 82;
constexpr int cxDown = 81;
constexpr int cxEnter = 40;
constexpr int cxA = 4;

class FlexMenuTest : public ktest::MenuTest
{
protected:
    // Three buttons whose scripts append their names to the global Ran.
    FlexMenu* ThreeButtons()
    {
        std::string tCode;
        for (const char* rName : { "Alpha", "Beta", "Gamma" }) {
            // The script appends instead of assigning, so Ran shows both the order and the number
            // of runs: two runs of the first button would read "Alpha;Alpha;".
            const std::string tScript = Script(std::string(rName) + ".lua", std::string("Ran = (Ran or '') .. '") + rName + ";'\n");
            // RegisterButton leaves the new button on top of the active-object stack, where
            // SetProperty finds it. The pop brings the menu back to the top; without it the next
            // RegisterButton would meet a button and fail with a wrong type.
            tCode += "FlexMenu_RegisterButton('" + std::string(rName) + "') FlexButton_SetProperty('NewLuaExec', 0, '" +
                     tScript + "', 0) DL_PopActiveObject()\n";
        }
        return PushMenu(tCode);
    }
};

// The height is three rows of 24 plus 22 for the two margins of 11 and 6 more at the bottom: 72 +
// 22 + 6 = 100.
TEST_F(FlexMenuTest, ThreeButtonsWithoutHeaderMakeACentredCard100High)
{
    FlexMenu* rMenu = ThreeButtons();
    // Registering buttons does not lay the menu out; the first tick does, so card and button
    // positions mean something only after it.
    EXPECT_FALSE(rMenu->IsLayoutValid());
    Tick();
    ASSERT_TRUE(rMenu->IsLayoutValid());
    const TwoDimensionReal& rCard = rMenu->GetCard();
    EXPECT_FLOAT_EQ(rCard.mBot - rCard.mTop, 100.0f);
    EXPECT_FLOAT_EQ((rCard.mLft + rCard.mRgt) / 2.0f, 683.0f);
    EXPECT_FLOAT_EQ((rCard.mTop + rCard.mBot) / 2.0f, 384.0f);
    // Every text of the stand-in font is 1 pixel wide: 1 + 2 x 11 + 10.
    EXPECT_FLOAT_EQ(rCard.mRgt - rCard.mLft, 33.0f);
    for (int i = 0; i < 3; i++) {
        // Button positions are relative to the card, not to the canvas: the card's left edge is at
        // 683 - 16.5 = 666.5, yet the buttons start at 11. The rows begin at 11, 35 and 59, and
        // the last one ends at 83.
        const TwoDimensionReal& rButton = rMenu->GetButtonI(i)->GetDimensions();
        EXPECT_FLOAT_EQ(rButton.mLft, 11.0f);
        EXPECT_FLOAT_EQ(rButton.mTop, 11.0f + 24.0f * i);
        EXPECT_FLOAT_EQ(rButton.mBot - rButton.mTop, 24.0f);
        EXPECT_FLOAT_EQ(rMenu->GetButtonI(i)->GetFontSize(), 1.5f);
    }
}

// The buttons are registered out of order, so the expected list can come only from sorting. The
// extremes catch a comparison by subtraction: 10 - (-2147483648) does not fit in an int.
TEST_F(FlexMenuTest, ButtonsAreListedByPriorityEvenAtTheExtremes)
{
    FlexMenu* rMenu = PushMenu("for i, z in ipairs({{'B', 20}, {'A', 10}, {'C', 30}, {'Max', 2147483647}, "
                               "{'Min', -2147483648}}) do FlexMenu_RegisterButton(z[1]) "
                               "FlexButton_SetProperty('Priority', z[2]) DL_PopActiveObject() end");
    Tick();
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Min", "A", "B", "C", "Max" }));
}

TEST_F(FlexMenuTest, HeaderAndDescriptionWidenAndHeightenTheCard)
{
    FlexMenu* rMenu = PushMenu("FlexMenu_SetHeaderSize(2) FlexMenu_SetHeaderLine(0, 'Title') "
                               "FlexMenu_SetHeaderLine(1, 'Sub', 1.0) FlexMenu_SetHeaderLine(2, 'Past the end') "
                               "FlexMenu_SetHeaderLine(0, 'Title', 0) "
                               "FlexMenu_RegisterButton('One') FlexButton_SetProperty('Description', 'Text') "
                               "DL_PopActiveObject()");
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Title");
    EXPECT_FLOAT_EQ(rMenu->GetHeaderScale(0), 1.5f);
    EXPECT_FLOAT_EQ(rMenu->GetHeaderScale(1), 1.0f);
    // Line 1 at scale 1: (1 + 1) x 1 x 15; line 0 at 1.5: 22.5. The tallest stays.
    EXPECT_FLOAT_EQ(rMenu->GetHeaderHeight(), 30.0f);
    EXPECT_FLOAT_EQ(rMenu->GetHeaderGap(), 20.0f);
    Tick();
    const TwoDimensionReal& rCard = rMenu->GetCard();
    // Header, gap, margins, one row of 24 and the 6 at the bottom: 102 in all.
    EXPECT_FLOAT_EQ(rCard.mBot - rCard.mTop, 30.0f + 20.0f + 22.0f + 24.0f + 6.0f);
    // The title is the widest text, 1 pixel at scale 1.5. One button with a description is enough
    // to add the 500 for the pane.
    EXPECT_FLOAT_EQ(rCard.mRgt - rCard.mLft, 1.5f + 22.0f + 10.0f + 500.0f);
    EXPECT_FLOAT_EQ(rMenu->GetDescriptionPane().mLft, 1.5f + 64.0f);
    // The pane starts level with the first button row, below the header and its gap: 11 + 30 + 20
    // = 61.
    EXPECT_FLOAT_EQ(rMenu->GetDescriptionPane().mTop, 11.0f + 30.0f + 20.0f);
    // Laid out, the pane shows nothing until a button is hovered.
    EXPECT_STREQ(rMenu->GetDescriptionLine(0), "");
}

TEST_F(FlexMenuTest, ALongDescriptionKeepsSevenLinesAndTheLastPiece)
{
    std::string tText;
    // Each piece is 76 characters without a space inside, so a line can break only between pieces.
    for (int i = 0; i < 10; i++) tText += "Piece" + std::to_string(i) + std::string(70, 'x') + " ";
    FlexMenu* rMenu = PushMenu("FlexMenu_RegisterButton('One') FlexButton_SetProperty('Description', '" + tText +
                               "') DL_PopActiveObject()");
    Tick();
    // Fills the pane directly from the button, without the mouse, since layout alone leaves it
    // empty.
    rMenu->RefreshDescriptionFrom(rMenu->GetButtonI(0));
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(std::string(rMenu->GetDescriptionLine(i)).substr(0, 6), "Piece" + std::to_string(i));
    }
    // The eighth and last line begins with the final piece, so the pieces that overflow in
    // between, 7 and 8, do not begin any line.
    EXPECT_EQ(std::string(rMenu->GetDescriptionLine(7)).substr(0, 6), "Piece9");
}

// After tick n of the intro the alpha is (n - 60) / 120: -59/120 after the first, 0 after the 60th
// and 1 after the 180th, which also ends the intro. Below 0 the menu is still invisible.
TEST_F(FlexMenuTest, IntroFadesInOverTicksOrEndsOnAKey)
{
    FlexMenu* rMenu = ThreeButtons();
    rMenu->ActivateIntroMode();
    Tick();
    EXPECT_FLOAT_EQ(MapManager::xCandidateAlpha, -59.0f / 120.0f);
    for (int i = 1; i < 60; i++) Tick();
    EXPECT_FLOAT_EQ(MapManager::xCandidateAlpha, 0.0f);
    // These make 179 ticks in all, an alpha of 119/120, so the intro is still running; the next
    // tick is the last.
    for (int i = 0; i < 119; i++) Tick();
    EXPECT_TRUE(rMenu->IsIntroRunning());
    Tick();
    EXPECT_FALSE(rMenu->IsIntroRunning());
    EXPECT_FLOAT_EQ(MapManager::xCandidateAlpha, 1.0f);

    // A key during the invisible part ends it at once, and does nothing else.
    rMenu->ActivateIntroMode();
    // Ten ticks bring the alpha to -50/120, well inside the invisible part.
    for (int i = 0; i < 10; i++) Tick();
    Key(cxEnter);
    Tick();
    EXPECT_FALSE(rMenu->IsIntroRunning());
    EXPECT_FLOAT_EQ(MapManager::xCandidateAlpha, 1.0f);
    EXPECT_EQ(LuaGlobal("Ran"), "nil");
}

TEST_F(FlexMenuTest, FastTitleSkipsTheIntro)
{
    Global::Shared()->gFastTitle = true;
    FlexMenu* rMenu = PushMenu("FlexMenu_ActivateIntro()");
    EXPECT_FALSE(rMenu->IsIntroRunning());
    // An arbitrary value that must survive the tick: a menu without a running intro leaves the
    // shared alpha alone.
    MapManager::xCandidateAlpha = 0.25f;
    Tick();
    EXPECT_FLOAT_EQ(MapManager::xCandidateAlpha, 0.25f);
}

TEST_F(FlexMenuTest, KeysMoveTheHighlightWithACueAndEnterRunsOnce)
{
    FlexMenu* rMenu = ThreeButtons();
    // Parks the mouse off the buttons, so that the highlight is moved by keys alone.
    MouseTo(0.0f, 0.0f);
    Tick();
    Key(cxDown);
    EXPECT_EQ(TickCues(), cxHighlight);
    EXPECT_EQ(rMenu->GetKeyboardCursor(), 0);
    EXPECT_TRUE(rMenu->GetButtonI(0)->IsHighlighted());
    // The same key again needs a tick in which it is up.
    for (int i = 0; i < 3; i++) {
        Tick();
        Key(cxDown);
        Tick();
    }
    // The cursor went 0, 1, 2 and then stayed at 2: it stops at the last button and does not wrap
    // round. Going up it stops at 0 in the same way.
    EXPECT_EQ(rMenu->GetKeyboardCursor(), 2);
    EXPECT_TRUE(rMenu->GetButtonI(2)->IsHighlighted());
    EXPECT_FALSE(rMenu->GetButtonI(1)->IsHighlighted());
    for (int i = 0; i < 3; i++) {
        Tick();
        Key(cxUp);
        Tick();
    }
    EXPECT_EQ(rMenu->GetKeyboardCursor(), 0);
    // Up on the first button still sounds.
    Tick();
    Key(cxUp);
    EXPECT_EQ(TickCues(), cxHighlight);

    Key(cxEnter);
    // Enter runs the button without a cue, unlike a click, which plays Select.
    EXPECT_EQ(TickCues(), cxNone);
    Tick();
    Key(cxEnter);
    Tick();
    // The second Enter adds nothing, because running the button took the cursor back to -1 and no
    // button was left to run.
    EXPECT_EQ(LuaGlobal("Ran"), "Alpha;");
    EXPECT_EQ(rMenu->GetKeyboardCursor(), -1);
}

TEST_F(FlexMenuTest, HoverHighlightsWithACueThatAClickMutesFor15Ticks)
{
    FlexMenu* rMenu = ThreeButtons();
    Tick();
    MouseOnButton(rMenu, 0);
    EXPECT_EQ(TickCues(), cxHighlight);
    EXPECT_TRUE(rMenu->GetButtonI(0)->IsHighlighted());
    // Hovering moves the keyboard cursor too, so the arrow keys carry on from the button under the
    // mouse.
    EXPECT_EQ(rMenu->GetKeyboardCursor(), 0);
    // A still mouse plays nothing more.
    EXPECT_EQ(TickCues(), cxNone);

    Click();
    EXPECT_EQ(TickCues(), cxSelect);
    EXPECT_EQ(LuaGlobal("Ran"), "Alpha;");
    // Counting the click's own tick as the first, these bring the count to 14. The hover on button
    // 1 falls in the 15th tick and is mute; the one on button 2 falls in the 16th and sounds.
    for (int i = 0; i < 13; i++) Tick();
    MouseOnButton(rMenu, 1);
    EXPECT_EQ(TickCues(), cxNone);
    // The mute covers the sound alone; the highlight still moves.
    EXPECT_TRUE(rMenu->GetButtonI(1)->IsHighlighted());
    MouseOnButton(rMenu, 2);
    EXPECT_EQ(TickCues(), cxHighlight);
    EXPECT_FALSE(rMenu->GetButtonI(1)->IsHighlighted());

    // Off every button nothing stays highlighted; the cursor keeps its slot.
    MouseTo(0.0f, 0.0f);
    EXPECT_EQ(TickCues(), cxNone);
    EXPECT_FALSE(rMenu->GetButtonI(2)->IsHighlighted());
    EXPECT_EQ(rMenu->GetKeyboardCursor(), 2);
}

TEST_F(FlexMenuTest, AButtonThatRebuildsKeepsTheOldListUntilTheTickEnds)
{
    const std::string tFound = Script("Found.lua", "Found = (Found or '') .. 'New;'\n");
    // The script makes four pushes, the menu, the new button and two lookups, and pops four times;
    // the lookup of 'New' fails but still pushes. Seen records which list PushButton searches
    // after a Clear.
    const std::string tRebuild =
        Script("Rebuild.lua", "MapM_PushMenuStackHead() FlexMenu_Clear() FlexMenu_RegisterButton('New') FlexButton_SetProperty('NewLuaExec', "
                              "0, '" + tFound + "', 0) DL_PopActiveObject() "
                              "FlexMenu_PushButton('Beta') Seen = DL_ActiveIsValid() and 'Beta' or 'none' "
                              "DL_PopActiveObject() FlexMenu_PushButton('New') "
                              "Seen = Seen .. (DL_ActiveIsValid() and ' New' or ' none') DL_PopActiveObject() "
                              "DL_PopActiveObject()\n");
    FlexMenu* rMenu = PushMenu("FlexMenu_RegisterButton('Rebuild') FlexButton_SetProperty('NewLuaExec', 0, '" +
                               tRebuild + "', 0) DL_PopActiveObject() FlexMenu_RegisterButton('Beta') "
                               "FlexButton_SetProperty('NewLuaExec', 0, '" + Script("Beta.lua", "Ran = 'Beta'\n") +
                               "', 0) FlexButton_SetProperty('Priority', 1) DL_PopActiveObject()");
    Tick();
    // Leaves the mouse on Beta, so that the later click lands there while the keyboard cursor
    // moves up to Rebuild.
    MouseOnButton(rMenu, 1);
    Tick();

    // Enter runs the first button; the still mouse clicks the second in the same tick.
    Key(cxUp);
    Tick();
    Key(cxEnter);
    Click();
    Tick();
    // During the script Beta is still found and New is not, because lookups use the current list
    // and not the waiting one.
    EXPECT_EQ(LuaGlobal("Seen"), "Beta none");
    // Once a rebuild is waiting, the click in the same tick must not run a button of the old list.
    EXPECT_EQ(LuaGlobal("Ran"), "nil");
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "New" }));
    // The end of the tick hands the waiting list over as the current one and leaves rebuild mode,
    // so later registrations go straight into the menu.
    EXPECT_EQ(rMenu->GetPendingList(), nullptr);
    EXPECT_FALSE(rMenu->IsRebuilding());
}

TEST_F(FlexMenuTest, APopulateScriptThatClearsFirstKeepsItsButtons)
{
    FlexMenu* rMenu = PushMenu("FlexMenu_Clear() FlexMenu_SetHeaderSize(1) FlexMenu_SetHeaderLine(0, 'Head') "
                               "for i, s in ipairs({'One', 'Two'}) do FlexMenu_RegisterButton(s) "
                               "FlexButton_SetProperty('Priority', i) DL_PopActiveObject() end");
    Tick();
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "One", "Two" }));
    EXPECT_TRUE(rMenu->IsLayoutValid());

    // The same on a menu that already had buttons: the waiting list replaces them.
    mLibrary->PushActiveEntity(rMenu);
    // The script functions act on the active object, so the menu has to be pushed before the
    // script and popped after it.
    EXPECT_TRUE(Run("FlexMenu_Clear() FlexMenu_RegisterButton('Three') DL_PopActiveObject()"));
    mLibrary->PopActiveEntity();
    // Until the tick the old buttons stay in place and Three exists only in the waiting list.
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "One", "Two" }));
    Tick();
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Three" }));
}

TEST_F(FlexMenuTest, ASecondClearInOneTickForgetsTheButtonsItDrops)
{
    FlexMenu* rMenu = ThreeButtons();
    Tick();
    // The button registered between the two clears is still on the active-object
    // stack when the second clear deletes it with the waiting list.
    mLibrary->PushActiveEntity(rMenu);
    // From the bottom the stack holds the menu, Dropped and the menu again. The second Clear
    // deletes Dropped, and the script's pop removes the upper menu, so the slot that held Dropped
    // comes to the top.
    ASSERT_TRUE(Run("FlexMenu_Clear() FlexMenu_RegisterButton('Dropped') MapM_PushMenuStackHead() FlexMenu_Clear() "
                    "DL_PopActiveObject()"));
    ASSERT_EQ(mLibrary->GetActiveObject(), nullptr) << "the deleted button must not come back as the active object";
    ktest::StderrCapture tErrors;
    // The emptied slot must make SetProperty report an error instead of writing to the deleted
    // button. The pop in this script then removes that slot.
    EXPECT_TRUE(Run("FlexButton_SetProperty('Description', 'Gone') DL_PopActiveObject()"));
    EXPECT_NE(tErrors.Stop().find("FlexButton_SetProperty: Failed, rActiveObject was wrong type"), std::string::npos);
    mLibrary->PopActiveEntity();
    Tick();
    // The second Clear left an empty waiting list, and that still replaces the three original
    // buttons.
    EXPECT_TRUE(ButtonNames(rMenu).empty());
}

TEST_F(FlexMenuTest, OpenPushesAMenuThatFlagCloseRemovesAfterItsTick)
{
    FlexMenu* rMenu = ThreeButtons();
    // Open puts the new menu on the active-object stack as well as on the menu stack, so
    // RegisterButton reaches it at once and the last pop belongs to Open.
    ASSERT_TRUE(Run("FlexMenu_Open() FlexMenu_RegisterButton('Back') DL_PopActiveObject() "
                    "Type = DL_GetActiveObjectType() DL_PopActiveObject()"));
    EXPECT_EQ(LuaGlobal("Type"), "4001");
    FlexMenu* rTop = mMaps->GetMenuStackHead();
    ASSERT_NE(rTop, rMenu);
    // No tick is needed here: without a Clear before it, a button goes directly into the menu's
    // list.
    EXPECT_EQ(ButtonNames(rTop), (std::vector<std::string>{ "Back" }));
    mLibrary->PushActiveEntity(rTop);
    // This only marks the menu; it leaves the stack during the next tick, so do not use rTop after
    // that.
    EXPECT_TRUE(Run("FlexMenu_FlagClose()"));
    mLibrary->PopActiveEntity();
    Tick();
    EXPECT_EQ(mMaps->GetMenuStackHead(), rMenu);
}

TEST_F(FlexMenuTest, ScriptFunctionsReportWrongArgumentsAndObjectsAndStayBalanced)
{
    // Each script runs with a menu as the active object. Those that begin with a
    // DL_PushActiveEntity() without arguments cover it with an entry that is no menu. The message
    // need only occur somewhere in the printed text.
    const struct
    {
        const char* mCode;
        const char* mMessage;
    } cxCases[] = {
        // A failed push still pushes, so that the script's pop stays balanced.
        { "FlexMenu_RegisterButton() DL_PopActiveObject()", "FlexMenu_RegisterButton: Failed, invalid argument list." },
        { "DL_PushActiveEntity() FlexMenu_RegisterButton('X') DL_PopActiveObject() DL_PopActiveObject()",
          "FlexMenu_RegisterButton: Failed, rActiveObject was wrong type, or NULL." },
        { "FlexMenu_PushButton() DL_PopActiveObject()", "FlexMenu_PushButton: Failed, invalid argument list." },
        { "DL_PushActiveEntity() FlexMenu_PushButton('X') DL_PopActiveObject() DL_PopActiveObject()",
          "FlexMenu_PushButton: Failed, rActiveObject was wrong type, or NULL." },
        { "DL_PushActiveEntity() FlexMenu_Clear() DL_PopActiveObject()",
          "FlexMenu_Clear: Failed, rActiveObject was wrong type, or NULL." },
        { "FlexMenu_SetHeaderLine(0)", "FlexMenu_SetHeaderLine: Failed, invalid argument list." },
        { "FlexMenu_SetHeaderSize(2147483647)", "FlexMenu: a header of 2147483647 lines asked for" },
        { "FlexMenu_SetDummySpriteFlag()", "FlexMenu_SetDummySpriteFlag: Failed, invalid argument list." },
        { "FlexButton_SetProperty('Option Count', 2)", "FlexButton_SetProperty: Failed, rActiveObject was wrong type" },
        { "FlexMenu_RegisterButton('B') FlexButton_SetProperty('Colour', 1) DL_PopActiveObject()",
          "BirchButton_SetProperty: Failed, cannot resolve Colour with 2 args." },
        { "FlexMenu_RegisterButton('B') FlexButton_SetProperty('Option Count', 2147483647) DL_PopActiveObject()",
          "FlexButton: 2147483647 options asked for" },
        { "FlexMenu_RegisterButton('B') FlexButton_GetProperty('Colour') DL_PopActiveObject()",
          "FlexButton_GetProperty: Failed, cannot resolve Colour with 1 args." },
        { "FlexMenu_RegisterButton('B') FlexButton_GetProperty() DL_PopActiveObject()",
          "FlexButton_GetProperty: Failed, invalid argument list." },
    };
    FlexMenu* rMenu = PushMenu("FlexMenu_SetHeaderSize(1)");
    for (const auto& rCase : cxCases) {
        mLibrary->PushActiveEntity(rMenu);
        // Measured with the menu already pushed, so each script must pop exactly as often as it
        // pushes, even where its calls fail.
        const int tDepth = mLibrary->GetActiveStackSize();
        // A new capture for each case, so that a message from an earlier case cannot satisfy a
        // later one.
        ktest::StderrCapture tCapture;
        // Run succeeds although the call inside failed: these errors are printed and do not stop
        // the script.
        EXPECT_TRUE(Run(rCase.mCode));
        const std::string tPrinted = tCapture.Stop();
        EXPECT_NE(tPrinted.find(rCase.mMessage), std::string::npos) << rCase.mCode << "\n" << tPrinted;
        EXPECT_EQ(mLibrary->GetActiveStackSize(), tDepth) << rCase.mCode;
        mLibrary->PopActiveEntity();
    }
    // The refused header size left the header alone; more than three arguments do nothing.
    EXPECT_EQ(rMenu->GetHeaderCount(), 1);
    mLibrary->PushActiveEntity(rMenu);
    EXPECT_TRUE(Run("FlexMenu_SetHeaderLine(0, 'Four', 1.0, 2)"));
    mLibrary->PopActiveEntity();
    EXPECT_EQ(rMenu->GetHeaderText(0), nullptr);
}

TEST_F(FlexMenuTest, TheCensusCodeCompletesThroughOtherKeysAndStartsAgain)
{
    int tProgress = 0;
    const std::string tCode = "phuqjntqvayffrlo";
    for (size_t i = 0; i < tCode.size(); i++) {
        // The key name is upper case and the code lower case, so the comparison has to ignore
        // case: 'p' is sent as "P".
        const char tUpper[2] = { static_cast<char>(tCode[i] - 'a' + 'A'), '\0' };
        // A key that does not fit neither completes the code nor sets the progress back, so one
        // may come before each letter.
        EXPECT_FALSE(FlexMenu::HandleCheatCode("Return", tProgress, 16, tCode.c_str()));
        const bool tDone = FlexMenu::HandleCheatCode(tUpper, tProgress, 16, tCode.c_str());
        // True comes back for the 16th letter alone, when i is 15.
        EXPECT_EQ(tDone, i + 1 == tCode.size());
    }
    EXPECT_TRUE(FlexMenu::HandleCheatCode(nullptr, tProgress, 16, tCode.c_str()) == false);

    // Typed on the keyboard into a live menu: the cue plays and the progress starts over.
    // The census then writes its report into the working folder.
    ktest::WorkingDirGuard tCwd(mDir.Path());
    FlexMenu* rMenu = ThreeButtons();
    Tick();
    Cues tLast;
    for (char c : tCode) {
        Key(cxA + (c - 'a'));
        // Overwritten at each letter, so after the loop it holds the cues of the tick with the
        // last one.
        tLast = TickCues();
    }
    EXPECT_EQ(tLast, (Cues{ "World|GetCatalyst" }));
    EXPECT_EQ(rMenu->GetCensusProgress(), 0);
    // "Space" begins with s, which is not the first letter.
    Key(44);
    Tick();
    EXPECT_EQ(rMenu->GetCensusProgress(), 0);
    // The first letter counts again, which shows that the finished code can be typed anew.
    Key(cxA + ('p' - 'a'));
    Tick();
    EXPECT_EQ(rMenu->GetCensusProgress(), 1);
}

TEST_F(FlexMenuTest, InactiveMenusLoseTheirHighlight)
{
    FlexMenu* rMenu = ThreeButtons();
    Tick();
    MouseOnButton(rMenu, 1);
    Tick();
    ASSERT_TRUE(rMenu->GetButtonI(1)->IsHighlighted());
    // The new menu takes the top of the stack. The mouse has not moved from the button below, yet
    // its highlight must go in the next tick.
    ASSERT_TRUE(Run("FlexMenu_Open() DL_PopActiveObject()"));
    Tick();
    EXPECT_FALSE(rMenu->GetButtonI(1)->IsHighlighted());
}

TEST_F(FlexMenuTest, TheFirstMenuOfARunLoadsTheSavedControls)
{
    mDir.Write("Game/Adventure/Keep.txt", "");
    // Saves lies beside Game, two folders up from the adventure path set below. The script counts
    // its runs, so a second load would read 2.
    mDir.Write("Saves/AdventureControlsSDL.lua", "ControlsRan = (ControlsRan or 0) + 1\n");
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mDir.File("Game/Adventure") + "')"));
    FlexMenu::xNeedsToLoadControls = true;
    // Constructing a menu is enough to load the controls, with no push or tick. The first one
    // clears the static flag, so the second skips the load.
    FlexMenu tFirst;
    FlexMenu tSecond;
    EXPECT_EQ(LuaGlobal("ControlsRan"), "1");
    EXPECT_FALSE(FlexMenu::xNeedsToLoadControls);
}

class FlexMenuBareTest : public ktest::MenuTest
{
protected:
    // Set in the constructor because GoogleTest runs it before SetUp.
    FlexMenuBareTest() { mWithResources = false; }
};

TEST_F(FlexMenuBareTest, WithoutItsImagesAndFontTheMenuIsNeverLaidOut)
{
    ktest::StderrCapture tQuiet;
    FlexMenu* rMenu = PushMenu("FlexMenu_RegisterButton('One') DL_PopActiveObject()");
    Tick();
    EXPECT_FALSE(rMenu->IsReady());
    EXPECT_FALSE(rMenu->IsLayoutValid());
    // The button still has its initial right edge of 1, which shows that the tick did not place
    // it.
    EXPECT_FLOAT_EQ(rMenu->GetButtonI(0)->GetDimensions().mRgt, 1.0f);
}

} // namespace
