// The rebinding screen: captures from keys, mouse and Escape, leaving with and
// without applying, the start-up defaults and the controls script they write.
#include "core/saves/SaveManager.h"
#include "menus/MenuTestFixture.h"

#include <string>

namespace ktest {
namespace {

// Opens the rebinding screen on a bare menu, clicks cells by their laid-out boxes and feeds in the
// key or button to capture. Captures change a copy of the bindings held by the menu; the control
// manager and the controls script change only through Save Changes or Defaults. The tests
// therefore compare three places: the cell text, the manager's control states and the script on
// disk. A tick is needed between inputs, because the click that starts a capture must be over
// before the next press can be captured.
constexpr int cxEscape = 41;
constexpr int cxRowUp = 0;
constexpr int cxRowActivate = 4;

// Each test starts with the screen already open over the fixture's bindings and the pointer away
// from every box.
class RebindTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Global::Shared()->gSaveManager = &mSaves;
        // The two placeholder files make the directories exist: the script goes to Saves, reached
        // from the adventure path.
        mDir.Write("Saves/.keep", "");
        mDir.Write("Game/Adventure/.keep", "");
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mDir.File("Game/Adventure") +
                        "')"));
        mMenu = PushMenu("");
        mMenu->ActivateRebindingMode();
        ASSERT_TRUE(mMenu->IsRebindingMode());
        // Parks the pointer and lets a tick pass, so the first cue a test sees comes from its own
        // input.
        MouseTo(5, 760);
        Tick();
    }
    // The middle of a binding cell: column 0 primary, 1 secondary.
    void MouseOnCell(int pRow, int pColumn)
    {
        const TwoDimensionReal& rRow = mMenu->GetRebindRow(pRow);
        MouseTo(rRow.mLft + (pColumn == 0 ? 200.0f : 350.0f), rRow.mTop + 18.0f);
    }
    void ClickOn(const TwoDimensionReal& pBox)
    {
        MouseTo(pBox.mXCenter, pBox.mYCenter);
        Tick();
        Click();
        Tick();
    }
    void ClickCell(int pRow, int pColumn)
    {
        MouseOnCell(pRow, pColumn);
        Tick();
        Click();
        Tick();
    }
    std::string Cell(int pRow, int pColumn)
    {
        char tText[32];
        int tCodes[3];
        // A row holds six codes: key, mouse button and joypad button for the primary binding, then
        // the same three for the secondary. Column 1 therefore reads codes 3, 4 and 5.
        for (int i = 0; i < 3; i++) tCodes[i] = mMenu->GetRebindCode(pRow, pColumn * 3 + i);
        FlexMenu::FormatBinding(tText, sizeof(tText), tCodes);
        return tText;
    }
    // Gives an empty string as long as no script has been written, which the Back test uses as its
    // proof.
    std::string ControlsScript() { return TempDir::Read(mDir.File("Saves/AdventureControlsSDL.lua")); }

    SaveManager mSaves;
    ValueGuard<SaveManager*> mSavesGuard{Global::Shared()->gSaveManager};
    FlexMenu* mMenu = nullptr;
};

// A cell names what a player pressed: the key's name as the control manager gives it,
// never its scancode; mouse and joypad buttons by number.
TEST_F(RebindTest, CellsShowUnboundOrTheNameOfTheFirstDeviceUsed)
{
    struct Case
    {
        int mCodes[3];
        const char* mText;
    };
    // Both -1 and -2 mean that a device is not used, while 0 is a code in use. The devices are
    // tried in the order key, mouse, joypad, so three zeros show the key.
    const Case cxCases[] = {
        { { -1, -1, -1 }, "Unbound" }, { { 26, -1, -1 }, "W" },        { { 82, -1, -1 }, "Up" },
        { { 225, -1, -1 }, "LShift" }, { { 40, -1, -1 }, "Return" }, { { -2, 1, -2 }, "Mouse 1" },
        { { -2, -2, 3 }, "Joypad 3" },  { { 0, 0, 0 }, "Key 0" },
    };
    for (const Case& rCase : cxCases) {
        char tText[32];
        FlexMenu::FormatBinding(tText, sizeof(tText), rCase.mCodes);
        EXPECT_STREQ(tText, rCase.mText);
    }
}

TEST_F(RebindTest, OpeningCopiesTheBindingsAndLaysOutTheRows)
{
    EXPECT_EQ(Cell(cxRowUp, 0), "Up");
    EXPECT_EQ(Cell(cxRowUp, 1), "W");
    EXPECT_EQ(Cell(cxRowActivate, 1), "Unbound");
    // Lines are 15 high in the fixture's font: rows are 39 apart.
    EXPECT_FLOAT_EQ(mMenu->GetRebindRow(2).mTop, 115.2f + 2 * 39.0f);
    EXPECT_FLOAT_EQ(mMenu->GetSaveChangesBox().mTop, 115.2f + 10 * 39.0f);
    EXPECT_FLOAT_EQ(mMenu->GetDefaultsBox().mLft, 648.85f);
}

TEST_F(RebindTest, EscapeWhileCapturingClearsTheBindingAndBackDiscardsIt)
{
    ClickCell(cxRowUp, 1);
    EXPECT_EQ(mMenu->GetCaptureRow(), cxRowUp);
    EXPECT_TRUE(mMenu->IsCapturingSecondary());
    // A running capture takes Escape for itself: the press clears the binding and ends the
    // capture, but does not close the screen.
    Key(cxEscape);
    EXPECT_EQ(TickCues(), (std::set<std::string>{ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetCaptureRow(), -1);
    EXPECT_EQ(Cell(cxRowUp, 1), "Unbound");
    EXPECT_TRUE(mMenu->IsRebindingMode());

    ClickOn(mMenu->GetBackBox());
    EXPECT_FALSE(mMenu->IsRebindingMode());
    // The manager still has W (26), since clearing the cell touched only the menu's copy.
    EXPECT_EQ(mControls->GetControlState("Up")->mWatchKeySec, 26);
    EXPECT_EQ(ControlsScript(), "");
}

TEST_F(RebindTest, SaveChangesAppliesCapturesAndWritesTheScript)
{
    ClickCell(cxRowUp, 1);
    Key(cxEscape);
    Tick();
    // A mouse click binds the mouse button; a key binds its scancode.
    ClickCell(cxRowActivate, 1);
    // Lets a tick pass with the button up, so that the click which opened the capture is not
    // mistaken for the one to bind.
    Tick();
    Click();
    Tick();
    EXPECT_EQ(Cell(cxRowActivate, 1), "Mouse 1");
    ClickCell(cxRowActivate, 0);
    Tick();
    Key(5);
    Tick();
    EXPECT_EQ(Cell(cxRowActivate, 0), "B");

    ClickOn(mMenu->GetSaveChangesBox());
    EXPECT_FALSE(mMenu->IsRebindingMode());
    const ControlState* rUp = mControls->GetControlState("Up");
    EXPECT_EQ(rUp->mWatchKeyPri, 82);
    EXPECT_EQ(rUp->mWatchKeySec, -1);
    const ControlState* rActivate = mControls->GetControlState("Activate");
    EXPECT_EQ(rActivate->mWatchKeyPri, 5);
    EXPECT_EQ(rActivate->mWatchMouseBtnSec, 1);
    const std::string tScript = ControlsScript();
    // The arguments are the control, whether the binding is the secondary one, then the key, mouse
    // and joypad codes. A cleared binding is written as -1 three times; a captured one has -2 for
    // the two devices that were not pressed.
    EXPECT_NE(tScript.find("CM_Overbind(\"Up\", true, -1, -1, -1)\n"), std::string::npos);
    EXPECT_NE(tScript.find("CM_Overbind(\"Activate\", false, 5, -2, -2)\n"), std::string::npos);
    EXPECT_NE(tScript.find("CM_Overbind(\"Activate\", true, -2, 1, -2)\n"), std::string::npos);
}

TEST_F(RebindTest, EscapeOutsideACaptureLeavesWithoutApplying)
{
    ClickCell(cxRowUp, 0);
    Tick();
    Key(7);
    Tick();
    EXPECT_EQ(Cell(cxRowUp, 0), "D");
    // The capture has ended with D, so after this tick Escape acts on the screen instead of on the
    // cell.
    Tick();
    Key(cxEscape);
    EXPECT_EQ(TickCues(), (std::set<std::string>{ "Menu|ChangeHighlight" }));
    EXPECT_FALSE(mMenu->IsRebindingMode());
    EXPECT_EQ(mControls->GetControlState("Up")->mWatchKeyPri, 82);
}

TEST_F(RebindTest, DefaultsRestoreTheStartUpKeysAndWriteTheScript)
{
    // The bindings are changed in the manager directly, behind the open screen, so restoring them
    // has to reach the manager and not just the cells.
    mControls->OverbindControl("Up", false, 9, -1, -1);
    mControls->OverbindControl("Activate", true, 10, -1, -1);
    ClickOn(mMenu->GetDefaultsBox());
    EXPECT_FALSE(mMenu->IsRebindingMode());
    EXPECT_EQ(mControls->GetControlState("Up")->mWatchKeyPri, 82);
    EXPECT_EQ(mControls->GetControlState("Activate")->mWatchKeySec, -1);
    EXPECT_NE(ControlsScript().find("CM_Overbind(\"Up\", false, 82, -1, -1)\n"), std::string::npos);

    // Opening copies the bindings from the manager afresh, so these cells show what Defaults left
    // there.
    mMenu->ActivateRebindingMode();
    EXPECT_EQ(Cell(cxRowUp, 0), "Up");
    EXPECT_EQ(Cell(cxRowUp, 1), "W");
    EXPECT_EQ(Cell(cxRowActivate, 1), "Unbound");
}

TEST_F(RebindTest, HoverCuePlaysOncePerCellEntered)
{
    MouseOnCell(1, 0);
    EXPECT_EQ(TickCues(), (std::set<std::string>{ "Menu|ChangeHighlight" }));
    // The highlight counts cells along the rows, row * 2 + column: row 1 gives 2 for the primary
    // cell and 3 for the secondary, and -1 means no cell.
    EXPECT_EQ(mMenu->GetRebindHover(), 2);
    EXPECT_EQ(TickCues(), (std::set<std::string>{}));
    MouseOnCell(1, 1);
    EXPECT_EQ(TickCues(), (std::set<std::string>{ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetRebindHover(), 3);
    MouseTo(5, 760);
    // Leaving a cell for empty space is silent; only entering one plays the cue.
    EXPECT_EQ(TickCues(), (std::set<std::string>{}));
    EXPECT_EQ(mMenu->GetRebindHover(), -1);
}

// Runs without the fixture. The library pointer is null before the menu is constructed, so the
// menu never becomes ready and the request to open the screen must be ignored. The guards are
// declared first and thus outlive the menu.
TEST(RebindBare, NotReadyMenuStaysOff)
{
    ValueGuard<bool> tLoad{FlexMenu::xNeedsToLoadControls, false};
    ValueGuard<DataLibrary*> tLibrary{Global::Shared()->gDataLibrary, nullptr};
    FlexMenu tMenu;
    tMenu.ActivateRebindingMode();
    EXPECT_FALSE(tMenu.IsRebindingMode());
}

} // namespace
} // namespace ktest
