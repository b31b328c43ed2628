// The first-person interface's layout and input: panes follow the window's shape,
// the context menu and the key wait take a tick before the cards do, "Enter"
// skips the turn, clicks on the character card, and the wheel zooms the room map.
#include "core/base/BirchLinkedList.h"
#include "firstperson/FirstPersonFixture.h"
#include "present/display/DisplayManager.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "core/base/MemoryManager.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"

#include <cstring>

namespace {

using ktest::ProbeLevel;

// Fixture for layout and input tests, with two connected rooms, Hall and Store, and the player in
// Hall. Tests place the mouse, set which controls are pressed, then call HandleUIUpdate for the
// whole order of input or HandleCharacterCardClick for the cards alone. Both return whether the
// input was taken. A turn passed shows as Actor::xInstruction going from -1 to 0.
class ViewInputTest : public ktest::FirstPersonTest
{
protected:
    void SetUp() override
    {
        ktest::FirstPersonTest::SetUp();
        mLevel = BuildLevel(NodeFile({ { "A", 0.0f, 0.0f, 48.0f, { { 270.0f, 2 } } }, { "B", 400.0f, 0.0f, 48.0f, { { 90.0f, 1 } } } }),
                            { { "Hall", "A" }, { "Store", "B" } });
        mHall = mLevel->GetRoomByNodeID(1);
        mPlayer = AddActor("Player", mHall, true);
        Tick(mLevel);
    }
    // Consumable is the default because most items here are meant to stack; a weapon must be asked
    // for.
    InventoryItem* Item(const char* pName, int pType = InventoryItem::cxTypeConsumable)
    {
        InventoryItem* nItem = new InventoryItem();
        nItem->SetName(pName);
        nItem->SetItemType(pType);
        return nItem;
    }
    // A click of the named button at a point, through the level's tick.
    bool Click(const char* pButton, int pX, int pY)
    {
        // The position and the press have to be in place before the handler reads them. The call
        // goes straight to the card handler, so an open context menu or a key wait has no say
        // here.
        mControls->SetMouseCoordsByCanvas(pX, pY, mWheel);
        SetControls({ pButton });
        return mLevel->HandleCharacterCardClick(pX, pY);
    }

    ktest::ValueGuard<float> mOffsetX{DisplayManager::xScaledOffsetX, 0.0f};
    ktest::ValueGuard<float> mOffsetY{DisplayManager::xScaledOffsetY, 0.0f};
    ktest::ValueGuard<bool> mAlternate{VisualLevel::xUseAlternateUI, false};
    ProbeLevel* mLevel = nullptr;
    VisualRoom* mHall = nullptr;
    Actor* mPlayer = nullptr;
    // The wheel position is a running total, not a change. Passing the same value again moves the
    // mouse without turning the wheel.
    int mWheel = 0;
};

TEST_F(ViewInputTest, LayoutFollowsTheVisibleCorners)
{
    struct Case
    {
        float mOffsetX;
        float mConsoleX, mConsoleW, mPaneLft, mPaneRgt;
    } const cxCases[] = {
        { 0.0f, 0.0f, 1116.0f, 1116.0f, 1366.0f },
        { 100.0f, -100.0f, 1316.0f, 1216.0f, 1466.0f },
    };
    for (const Case& rCase : cxCases) {
        // SetUIConstants reads the offset, so it has to be written first. With 100, the console
        // starts at -100 and is 1316 wide, ending at 1216 where the right pane begins; that pane
        // keeps its width of 250.
        DisplayManager::xScaledOffsetX = rCase.mOffsetX;
        mLevel->SetUIConstants();
        EXPECT_FLOAT_EQ(mLevel->GetConsoleX(), rCase.mConsoleX);
        EXPECT_FLOAT_EQ(mLevel->GetConsoleY(), 518.0f);
        EXPECT_FLOAT_EQ(mLevel->GetConsoleW(), rCase.mConsoleW);
        EXPECT_FLOAT_EQ(mLevel->GetLowerRightPane().mLft, rCase.mPaneLft);
        EXPECT_FLOAT_EQ(mLevel->GetLowerRightPane().mRgt, rCase.mPaneRgt);
        EXPECT_FLOAT_EQ(mLevel->GetLowerRightPane().mTop, 518.0f);
        EXPECT_FLOAT_EQ(mLevel->GetLowerRightPane().mBot, 768.0f);
    }
}

TEST_F(ViewInputTest, AnOpenContextMenuTakesTheClickBeforeTheCard)
{
    // The inventory rectangle covers the whole screen, so a click that got past the menu would
    // land on the card.
    mLevel->SetInventoryRect(0.0f, 0.0f, 1366.0f, 768.0f);
    mLevel->ShowContextMenu(true);
    mControls->SetMouseCoordsByCanvas(1300, 700, 0);
    SetControls({ "MouseLft" });
    EXPECT_TRUE(mLevel->HandleUIUpdate()) << "a click outside hides the menu";
    EXPECT_FALSE(mLevel->IsContextMenuShown());
    EXPECT_EQ(Actor::xInstruction, -1) << "nothing else saw the click";
}

TEST_F(ViewInputTest, AKeyWaitRunsItsScriptOnceWithItsNumber)
{
    Run("gRuns = 0");
    const std::string tScript = Script("Wait.lua", "gRuns = gRuns + 1\ngArgument = LM_GetScriptArgument(0)\n");
    // The number given here reaches the script as its argument 0.
    mLevel->SetWaitForKey(tScript.c_str(), 9);
    SetControls({});
    EXPECT_TRUE(mLevel->HandleUIUpdate()) << "the wait holds the tick";
    EXPECT_FALSE(Actor::xAreControlsEnabled);
    EXPECT_EQ(GlobalNumber("gRuns"), 0.0);
    mControls->InformOfPress(4, -2, -2);
    EXPECT_TRUE(mLevel->HandleUIUpdate());
    mControls->PostUpdate();
    EXPECT_EQ(GlobalNumber("gRuns"), 1.0);
    EXPECT_EQ(GlobalNumber("gArgument"), 9.0);
    EXPECT_FALSE(mLevel->IsWaitingOnKeypress());
    // The wait was cleared by the first press, so a second one must find no script left to run.
    mControls->InformOfPress(4, -2, -2);
    mLevel->HandleUIUpdate();
    mControls->PostUpdate();
    EXPECT_EQ(GlobalNumber("gRuns"), 1.0) << "the script ran once";
}

TEST_F(ViewInputTest, EnterAndTheSkipButtonPassTheTurn)
{
    // Starting from 0 shows that the countdown of 2 below was set by skipping the turn.
    mLevel->SetSnapCountdown(0);
    SetControls({ "Enter" });
    EXPECT_TRUE(mLevel->HandleUIUpdate());
    EXPECT_EQ(Actor::xInstruction, 0);
    EXPECT_EQ(mLevel->GetBillboardSnapCountdown(), 2);

    // The instruction is put back to -1 so that the button has to pass the turn by itself, without
    // the result of "Enter" standing in for it.
    Actor::xInstruction = -1;
    mLevel->SetSkipRect(10.0f, 500.0f, 60.0f, 518.0f);
    mControls->SetMouseCoordsByCanvas(30, 510, 0);
    SetControls({ "MouseLft" });
    EXPECT_TRUE(mLevel->HandleUIUpdate());
    EXPECT_EQ(Actor::xInstruction, 0);
}

TEST_F(ViewInputTest, TheSystemMenuButtonPushesTheScriptsMenu)
{
    // The button's upper left corner is at (4, 4), so a size of 40 x 20 puts its last point at
    // (44, 24), and (45, 25) is one past it both ways.
    mLibrary->GetBitmap("Root/Images/GUI/3DUI/SystemMenuBtn")->SetSizes(40, 20);
    Run("gSystem = 0");
    mLevel->SetSystemMenuScript(Script("System.lua", "gSystem = gSystem + 1\n").c_str());
    mControls->SetMouseCoordsByCanvas(45, 25, 0);
    SetControls({ "MouseLft" });
    EXPECT_FALSE(mLevel->HandleUIUpdate()) << "just past the button's corner";
    EXPECT_FALSE(mMaps->MenuStackHasContents());
    mControls->SetMouseCoordsByCanvas(44, 24, 0);
    SetControls({ "MouseLft" });
    EXPECT_TRUE(mLevel->HandleUIUpdate()) << "its edges count";
    EXPECT_TRUE(mMaps->MenuStackHasContents());
    EXPECT_EQ(GlobalNumber("gSystem"), 1.0);
}

TEST_F(ViewInputTest, CardClicks)
{
    // The received sword goes straight into the empty weapon slot, which is why only Potion and
    // Herb are counted as stacks below.
    InventoryItem* rSword = Item("Sword", InventoryItem::cxTypeWeapon);
    mPlayer->ReceiveItem(rSword);
    for (int i = 0; i < 3; i++) mPlayer->ReceiveItem(Item("Potion"));
    mPlayer->ReceiveItem(Item("Herb"));
    mLevel->ReconstituteInventory();
    ASSERT_EQ(mLevel->GetStackedInventory()->GetListSize(), 2);
    mLevel->SetInventoryRect(1200.0f, 200.0f, 1354.0f, 288.0f); // rows 0..3 at 20 pixels
    TwoDimensionReal tUp, tDn;
    // Both scroll buttons lie inside the inventory rectangle. A click at (1345, 202) is also at
    // the height of row 0, so the scroll clicks below also show that the buttons come before the
    // rows.
    tUp.Set(1340.0f, 200.0f, 1354.0f, 210.0f);
    tDn.Set(1340.0f, 278.0f, 1354.0f, 288.0f);
    mLevel->SetScrollRects(tUp, tDn);

    EXPECT_FALSE(Click("MouseLft", 100, 100)) << "outside every card";
    // The point is inside the inventory, so only the missing press can make this click fail.
    SetControls({});
    EXPECT_FALSE(mLevel->HandleCharacterCardClick(1210, 205)) << "no button went down";

    // A potion the script spends leaves the stack (row 2).
    for (int i = 0; i < mPlayer->GetInventorySize(); i++)
        if (!strcmp(mPlayer->GetItemBySlot(i)->GetName(), "Potion")) mPlayer->GetItemBySlot(i)->FlagConsumed();
    // Row (245 - 200) / 20 = 2 is the first stack, after the two fixed rows. All three potions
    // were flagged as consumed, yet only the one used leaves, so the count goes from 3 to 2.
    EXPECT_TRUE(Click("MouseLft", 1210, 245));
    EXPECT_EQ(mPlayer->GetItemCount("Potion"), 2);

    // A stunned player's left click on a stack is handled but does nothing.
    mPlayer->SetTurnsToRecover(2);
    // The remaining potions still carry the consumed flag, so a use that got through would bring
    // the count down to 1.
    EXPECT_TRUE(Click("MouseLft", 1210, 245));
    EXPECT_EQ(mPlayer->GetItemCount("Potion"), 2);
    EXPECT_TRUE(Click("MouseRgt", 1210, 205)) << "right click while stunned: handled";
    EXPECT_EQ(mPlayer->GetWeapon(), rSword);
    mPlayer->SetTurnsToRecover(0);

    // Right-clicking the weapon row unequips it and passes the turn.
    Actor::xInstruction = -1;
    mPlayer->SetReconstituteFlag(false);
    EXPECT_TRUE(Click("MouseRgt", 1210, 205));
    EXPECT_EQ(mPlayer->GetWeapon(), nullptr);
    EXPECT_EQ(Actor::xInstruction, 0);

    // Scrolling: down stops when the last row shows, up stops at 0.
    mLevel->ReconstituteInventory();
    // The rows are the stacks plus the two fixed ones. With 2 rows visible the furthest scroll is
    // tRows - 2; there are at most three stacks here, so six clicks overshoot and test the stop.
    const int tRows = mLevel->GetStackedInventory()->GetListSize() + 2;
    mLevel->SetInventoryScroll(0, 2);
    for (int i = 0; i < 6; i++) EXPECT_TRUE(Click("MouseLft", 1345, 280));
    EXPECT_EQ(mLevel->GetInventoryScroll(), tRows - 2);
    for (int i = 0; i < 6; i++) EXPECT_TRUE(Click("MouseLft", 1345, 202));
    EXPECT_EQ(mLevel->GetInventoryScroll(), 0);

    // A row past the stacks is no row.
    mLevel->SetInventoryRect(1200.0f, 200.0f, 1354.0f, 400.0f);
    // The taller rectangle contains the click, but (390 - 200) / 20 = 9 is beyond the last row, so
    // neither button is taken.
    EXPECT_FALSE(Click("MouseLft", 1210, 390));
    EXPECT_FALSE(Click("MouseRgt", 1210, 390));
}

TEST_F(ViewInputTest, ASelfMenuButtonThatRebuildsTheMenuLeavesTheOldOneQueued)
{
    Run("gBuilt = 0");
    // The script runs at each rebuild, so gBuilt counts the rebuilds; the call below makes it 1.
    mLevel->SetSelfMenuScript(Script("Self.lua", "gBuilt = gBuilt + 1\n").c_str());
    mLevel->RebuildSelfMenu();
    FlexMenu* rOld = mLevel->GetSelfMenu();
    ASSERT_NE(rOld, nullptr);
    // Only the growth of the queue is compared, as other objects may already be waiting in it.
    const int tQueued = MemoryManager::GetGarbageObjectsTotal();
    FlexButton* nButton = new FlexButton();
    nButton->SetName("Rest");
    // The script replaces the menu while that menu's own button is still executing. The old menu
    // must therefore outlive the click, which is why it is queued instead of deleted on the spot.
    nButton->RegisterLuaExecPack(0, Script("Rest.lua", "VL_RebuildSelfMenu()\n").c_str());
    rOld->RegisterButton(nButton);
    mLevel->SetSelfMenuRect(1000.0f, 4.0f, 1180.0f, 40.0f);

    // The point is inside the menu's rectangle, which ends at 40, but below the only button.
    EXPECT_FALSE(Click("MouseLft", 1010, 35)) << "no second button";
    EXPECT_TRUE(Click("MouseLft", 1010, 14));
    EXPECT_EQ(GlobalNumber("gBuilt"), 2.0) << "the button's script rebuilt the menu";
    EXPECT_NE(mLevel->GetSelfMenu(), nullptr) << "the rebuilt menu stays";
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), tQueued + 1) << "the old menu waits in the queue";

    // A button that does not rebuild: the menu goes to the queue and the next frame rebuilds it.
    FlexMenu* rCurrent = mLevel->GetSelfMenu();
    // This button has no script, so nothing replaces the menu during the click and the handler
    // leaves the pointer null.
    FlexButton* nWait = new FlexButton();
    nWait->SetName("Wait");
    rCurrent->RegisterButton(nWait);
    EXPECT_TRUE(Click("MouseLft", 1010, 14));
    EXPECT_EQ(mLevel->GetSelfMenu(), nullptr);
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), tQueued + 2);
}

TEST_F(ViewInputTest, TheWheelOverTheRoomMapZoomsInSteps)
{
    // The distance scale follows the zoom, but the two rooms, 120 map units apart, stay
    // a square (20) and a gap (4) apart: never below 0.2.
    struct Case
    {
        // Steps grow with the zoom: 0.1 from 1.0, 0.25 from 1.5 and 0.5 from 3.0, with the result
        // held between 0.7 and 5.0. The scale is a tenth of the zoom but at least (20 + 4) / 120 =
        // 0.2, so 1.75 gives 0.2 and not 0.175, while 3.5 gives 0.35.
        float mFrom;
        int mNotches;
        float mTo;
        float mScale;
    } const cxCases[] = {
        { 1.0f, 1, 1.1f, 0.2f }, { 1.5f, 1, 1.75f, 0.2f }, { 3.0f, 1, 3.5f, 0.35f }, { 0.8f, -3, 0.7f, 0.2f }, { 4.9f, 2, 5.0f, 0.5f },
    };
    mLevel->SetUIConstants();
    for (const Case& rCase : cxCases) {
        MirefellLevel::xMapZoom = rCase.mFrom;
        SetControls({});
        // The wheel's value is taken in elsewhere first.
        mControls->SetMouseCoordsByCanvas(100, 100, mWheel);
        // This tick, with the mouse off the map, uses up any earlier wheel movement, so the next
        // one sees just this case's notches.
        mLevel->HandleUIUpdate();
        mWheel += rCase.mNotches;
        mControls->SetMouseCoordsByCanvas(1200, 600, mWheel);
        mLevel->HandleUIUpdate();
        EXPECT_NEAR(MirefellLevel::xMapZoom, rCase.mTo, 1e-5f) << rCase.mFrom;
        EXPECT_NEAR(VisualRoom::xDistanceScale, rCase.mScale, 1e-5f);
    }
    MirefellLevel::xMapZoom = 1.0f;
    mWheel += 1;
    mControls->SetMouseCoordsByCanvas(100, 100, mWheel);
    mLevel->HandleUIUpdate();
    EXPECT_FLOAT_EQ(MirefellLevel::xMapZoom, 1.0f) << "the wheel elsewhere leaves the zoom";
}

} // namespace
