// The node editor's interface: its buttons and where they stand, the save dialog,
// facings added and removed from the node panel, snapping, the camera commands,
// the scrolled node list, long names and rename mode, the modal connect steps.
#include "core/base/BirchLinkedList.h"
#include "firstperson/FirstPersonFixture.h"
#include "firstperson/nodes/CommandPack.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Drives a ZoneEditor as a user would: the helpers place the mouse on a button or row, press a
// mouse button and run one Update. Commands without a click go through ExecuteCommand.
class ZoneEditorInterfaceTest : public ktest::FirstPersonTest
{
protected:
    void SetUp() override
    {
        // Has to run first, since the library, controls and camera used below come from the base
        // fixture.
        ktest::FirstPersonTest::SetUp();
        // Every character 10 pixels wide, 16 high.
        mLibrary->RegisterFontAlias("Classic Level Main", "Zone Editor Main");
        // Made after the font alias is registered, because the editor is expected to have its font
        // as soon as it is constructed.
        mEditor = std::make_unique<ZoneEditor>();
        ASSERT_NE(mEditor->GetFont(), nullptr);
        Camera()->SetPosition(0.0f, 0.0f, 0.0f);
        Camera()->SetRotation(90.0f, 0.0f, 0.0f);
    }
    // A click on a point through the editor's update; true when a modal step used it.
    bool Click(float pX, float pY, const char* pButton = "MouseLft")
    {
        // The wheel position goes along with each click. Passing 0 instead would look like a turn
        // of the wheel and could move a scrolled list before the click is handled.
        mControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), mWheel);
        SetControls({ pButton });
        return mEditor->Update();
    }
    bool ClickButton(const char* pName, const char* pButton = "MouseLft")
    {
        const CommandPack* rPack = mEditor->FindCommandPack(pName);
        // Reports a missing button without ending the function, which returns a value, so the next
        // line has to cope with null itself.
        EXPECT_NE(rPack, nullptr) << pName;
        // Two pixels in from the pack's corner, so that the click falls inside the button and not
        // on its border.
        return rPack ? Click(rPack->mX + 2.0f, rPack->mY + 2.0f, pButton) : false;
    }
    // A click on the row of the listed node k (0-based in list order).
    bool ClickRow(int pNode)
    {
        // Rows are 25 pixels high and the first listed node stands one row below the top. With the
        // list scrolled by 5, node 29 is at 25 * (29 - 5 + 1) + 2 = 627 pixels below it.
        return Click(12.0f, mEditor->GetListTop() + 25.0f * static_cast<float>(pNode - mEditor->GetScrollOffset() + 1) + 2.0f);
    }

    std::unique_ptr<ZoneEditor> mEditor;
    // An absolute wheel position, not a step. Scroll tests change it, and later clicks repeat it
    // so that the list stays where it is.
    int mWheel = 0;
};

TEST_F(ZoneEditorInterfaceTest, ButtonsStandWhereTheLayoutPutsThem)
{
    const TwoDimensionReal tPanel = ZoneEditor::GetPanelRect();
    EXPECT_FLOAT_EQ(tPanel.mRgt, 1083.0f);
    EXPECT_FLOAT_EQ(tPanel.mBot, 584.0f);
    struct Case
    {
        // "no" is written in lower case on purpose of the lookup, which ignores case: other tests
        // find the same button as "No".
        const char* mName;
        float mX, mY;
        // "Yes" stands at -1 until a question is asked. Opening the dialog gives it the command to
        // run, as the load in the next test shows with 8.
        int mCommand;
        int mGroup;
    } const cxCases[] = {
        { "New Node", 1356.0f - 80.0f, 648.0f, 0, 0 },   { "Load", 1316.0f, 748.0f, 6, 0 },
        { "Name of Node", 486.0f, 187.0f, 2, 1 },        { "Look At Node", 796.0f, 234.0f, 12, 1 },
        { "Set Auto Trans", 1080.0f - 140.0f, 549.0f, 15, 1 }, { "Snap 16", 1080.0f - 70.0f, 474.0f, 19, 1 },
        { "Yes", 573.0f, 384.0f, -1, 2 },                { "no", 733.0f, 384.0f, 9, 2 },
    };
    for (const Case& rCase : cxCases) {
        const CommandPack* rPack = mEditor->FindCommandPack(rCase.mName);
        ASSERT_NE(rPack, nullptr) << rCase.mName;
        EXPECT_FLOAT_EQ(rPack->mX, rCase.mX) << rCase.mName;
        EXPECT_FLOAT_EQ(rPack->mY, rCase.mY) << rCase.mName;
        EXPECT_EQ(rPack->mCommand, rCase.mCommand) << rCase.mName;
        EXPECT_EQ(rPack->mGroup, rCase.mGroup) << rCase.mName;
    }
    // Counted before the packs created below, so the total covers the editor's own buttons.
    EXPECT_EQ(mEditor->GetCommandList()->GetListSize(), 17);
    EXPECT_EQ(mEditor->FindCommandPack(nullptr), nullptr);
    const CommandPack* rUnnamed = mEditor->CreateCommandPack(nullptr, 100.0f, 200.0f, 3, 25.0f, false, true, 0);
    EXPECT_STREQ(rUnnamed->mName, "New Command Pack");
    EXPECT_FLOAT_EQ(rUnnamed->mY, 140.0f) << "bottom-aligned: up by 60";
    const std::string tLong(50, 'n');
    // A pack's name is cut to 31 characters, so the 50 given here do not overrun it.
    EXPECT_EQ(strlen(mEditor->CreateCommandPack(tLong.c_str(), 0.0f, 0.0f, 0, 25.0f, false, false, 0)->mName), 31u);
}

TEST_F(ZoneEditorInterfaceTest, SaveAsksFirstNoWritesNothingAndARenamedNodeLoadsBack)
{
    const std::string tPath = mDir.File("Saved.dat");
    mEditor->SetSavePath(tPath.c_str());
    mEditor->AddNode("Hall");
    // Named through the rename box, as the editor's user names a node.
    ClickButton("Name of Node");
    ASSERT_TRUE(mEditor->IsRenaming());
    // Negative codes are keys rather than letters: -1 deletes the last character, -2 confirms and
    // -3 cancels. Four deletions empty "Hall".
    for (int i = 0; i < 4; i++) mEditor->HandleRenameCharacter(-1);
    for (const char rChar : std::string("Throne Room")) mEditor->HandleRenameCharacter(rChar);
    mEditor->HandleRenameCharacter(-2);
    ASSERT_FALSE(mEditor->IsRenaming());
    ClickButton("Save");
    EXPECT_TRUE(mEditor->IsDialogOpen());
    // The click counts as used although nothing happens: while the dialog is open it returns true
    // and adds no node, so the total stays at 1.
    EXPECT_TRUE(ClickButton("New Node")) << "the dialog holds every other button";
    EXPECT_EQ(mEditor->GetNodesTotal(), 1);
    EXPECT_TRUE(ClickButton("No"));
    EXPECT_FALSE(mEditor->IsDialogOpen());
    // The folder is new for the test, so a file at this path could come from nothing but the save
    // that was just declined.
    EXPECT_FALSE(std::ifstream(tPath).good());
    ClickButton("Save");
    EXPECT_TRUE(ClickButton("Yes"));
    EXPECT_FALSE(mEditor->IsDialogOpen());
    EXPECT_TRUE(std::ifstream(tPath).good());

    ZoneEditor tOther;
    tOther.SetSavePath(tPath.c_str());
    // Command 6 is the Load button's. It asks first and hands "Yes" the command 8; running 8 then
    // reads the file.
    tOther.ExecuteCommand(6);
    EXPECT_EQ(tOther.FindCommandPack("Yes")->mCommand, 8);
    tOther.ExecuteCommand(8);
    EXPECT_EQ(tOther.GetNodesTotal(), 1);
    EXPECT_TRUE(tOther.IsRepositionRequested());
    // The node comes back under its new name, in the node and in the list.
    EXPECT_NE(tOther.GetNode("Throne Room"), nullptr);
    EXPECT_EQ(tOther.GetNode("Hall"), nullptr);
    EXPECT_STREQ(tOther.GetNodeList()->GetHeadEntry()->rName, "Throne Room");
}

TEST_F(ZoneEditorInterfaceTest, FacingsAreAddedUnderEachOtherAndRemovedByRightClick)
{
    mEditor->AddNode("Hall");
    ZoneNode* rNode = mEditor->GetActiveNode();
    const TwoDimensionReal tPanel = ZoneEditor::GetPanelRect();
    // A new facing takes the camera's direction, so turning the camera before each click gives the
    // three facings different yaws.
    for (float tYaw : { 0.0f, 90.0f, 180.0f }) {
        Camera()->SetRotation(90.0f, 0.0f, tYaw);
        ClickButton("New Facing");
    }
    ASSERT_EQ(rNode->GetFacingsTotal(), 3);
    for (int i = 0; i < 3; i++) {
        const std::string tName = std::string("Facing ") + static_cast<char>('A' + i);
        const CommandPack* rPack = mEditor->FindCommandPack(tName.c_str());
        ASSERT_NE(rPack, nullptr) << tName;
        // Facing buttons start 100 pixels below the panel's top at steps of 25: A at 100, B at
        // 125, C at 150. That puts "New Facing" at 175.
        EXPECT_FLOAT_EQ(rPack->mY, tPanel.mTop + 100.0f + 25.0f * static_cast<float>(i)) << tName;
    }
    EXPECT_FLOAT_EQ(mEditor->FindCommandPack("New Facing")->mY, tPanel.mTop + 175.0f) << "pushed 75 pixels down";

    // A transition that leads where the second facing leads goes with it.
    mEditor->AddNode("Store");
    ZoneNode* rStore = mEditor->GetActiveNode();
    // Adding the store made it the active node, so the panel has to be turned back to the hall
    // before its facings are clicked.
    mEditor->ResetNodeEditor(rNode);
    rNode->SetFacingConnection(1, rStore->GetNodeID());
    ASSERT_TRUE(rNode->AddAutoTransition(rStore->GetNodeID(), rStore->GetNodeID()));
    // The transition was given to the node directly, past the panel, so its button has to be added
    // separately.
    mEditor->AddTransitionToNodeEditor();
    ASSERT_NE(mEditor->FindCommandPack("Trans A"), nullptr);

    ClickButton("Facing B", "MouseRgt");
    EXPECT_EQ(rNode->GetFacingsTotal(), 2);
    // The facing at 180 degrees moved from slot 2 to slot 1, which is why its button is now B and
    // there is no C.
    EXPECT_FLOAT_EQ(rNode->GetFacing(1)->mYaw, 180.0f);
    EXPECT_NE(mEditor->FindCommandPack("Facing B"), nullptr);
    EXPECT_EQ(mEditor->FindCommandPack("Facing C"), nullptr) << "the buttons are lettered anew";
    EXPECT_EQ(rNode->GetAutoTransitionsTotal(), 0);
    EXPECT_EQ(mEditor->FindCommandPack("Trans A"), nullptr);

    // A facing added after the transition buttons still sets its own facing.
    ClickButton("New Facing");
    Camera()->SetRotation(80.0f, 0.0f, 45.0f);
    // A left click on a facing's button writes the camera's present direction into that facing.
    // The button must still map to slot 2 although the list of buttons was changed in between.
    ClickButton("Facing C");
    EXPECT_FLOAT_EQ(rNode->GetFacing(2)->mYaw, 45.0f);
    EXPECT_FLOAT_EQ(rNode->GetFacing(2)->mPitch, 80.0f);
}

TEST_F(ZoneEditorInterfaceTest, SnapsCutTowardZero)
{
    struct Case
    {
        // Command 19 snaps to 16 and command 18 to 8, both dropping the fraction: -20 / 8 = -2.5
        // gives -2 * 8 = -16, and -7 / 8 gives 0. Rounding down would give -24 and -8.
        int mCommand;
        float mX, mY, mToX, mToY;
    } const cxCases[] = {
        { 19, -20.0f, 37.0f, -16.0f, 32.0f }, { 18, -20.0f, 37.0f, -16.0f, 32.0f }, { 18, 15.0f, -7.0f, 8.0f, 0.0f },
    };
    mEditor->AddNode("Hall");
    ZoneNode* rNode = mEditor->GetActiveNode();
    for (const Case& rCase : cxCases) {
        rNode->SetPosition(rCase.mX, rCase.mY, 5.0f);
        mEditor->ExecuteCommand(rCase.mCommand);
        EXPECT_FLOAT_EQ(rNode->GetX(), rCase.mToX);
        EXPECT_FLOAT_EQ(rNode->GetY(), rCase.mToY);
        EXPECT_FLOAT_EQ(rNode->GetZ(), 5.0f);
    }
}

TEST_F(ZoneEditorInterfaceTest, CameraCommands)
{
    mEditor->AddNode("Hall");
    ZoneNode* rNode = mEditor->GetActiveNode();
    Camera()->SetPosition(-120.0f, 64.0f, -40.0f);
    // Puts the node where the camera is. The camera holds x and z with the opposite sign from the
    // map, so -120 and -40 become 120 and 40, while y is taken as it is.
    mEditor->ExecuteCommand(3);
    EXPECT_FLOAT_EQ(rNode->GetX(), 120.0f);
    EXPECT_FLOAT_EQ(rNode->GetY(), 64.0f);
    EXPECT_FLOAT_EQ(rNode->GetZ(), 40.0f);
    // Moves the camera off the node, so that the position read after command 4 can have come from
    // the node alone.
    Camera()->SetPosition(0.0f, 0.0f, 0.0f);
    mEditor->ExecuteCommand(4);
    EXPECT_TRUE(mEditor->IsRepositionRequested());
    float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
    Camera()->Get3DPosition(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, 120.0f);

    // Looking from the map point (0, 0, 0) at a node 100 east and 100 up.
    Camera()->SetPosition(0.0f, 0.0f, 0.0f);
    rNode->SetPosition(100.0f, 0.0f, 100.0f);
    mEditor->LookAtNode(rNode);
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    Camera()->Get3DRotation(tPitch, tRoll, tYaw);
    EXPECT_NEAR(tYaw, 270.0f, 1e-3f) << "-90, as the camera keeps it";
    // Level is 90, and a rise of 100 over a distance of 100 adds 45 degrees.
    EXPECT_NEAR(tPitch, 135.0f, 1e-3f);
    Camera()->SetRotation(30.0f, 5.0f, 60.0f);
    // Command 1 levels the view: the pitch goes from 30 to 90 and the yaw stays at 60.
    mEditor->ExecuteCommand(1);
    Camera()->Get3DRotation(tPitch, tRoll, tYaw);
    EXPECT_FLOAT_EQ(tPitch, 90.0f);
    EXPECT_FLOAT_EQ(tYaw, 60.0f);
}

TEST_F(ZoneEditorInterfaceTest, AScrolledListHidesTheNodesAboveIt)
{
    for (int i = 0; i < 30; i++) mEditor->AddNode(("Node" + std::to_string(i)).c_str());
    mEditor->ResetNodeEditor(nullptr);
    // Turns the wheel much further than the list is long, to reach its stop. Offset 5 of 30 nodes
    // leaves 25 rows in view.
    mWheel = -100;
    mControls->SetMouseCoordsByCanvas(1300, 10, mWheel);
    SetControls({});
    mEditor->Update();
    EXPECT_EQ(mEditor->GetScrollOffset(), 5) << "the list stops with its last node shown";
    const float tTop = mEditor->GetListTop();
    // 27 pixels down is the first node row, which shows node 5 at this offset. Two pixels down is
    // where node 4's row would be if it were drawn, so a hit there would select a hidden node.
    EXPECT_EQ(mEditor->GetHighlightedNode(12.0f, tTop + 27.0f), mEditor->GetNodeBySlot(5));
    EXPECT_EQ(mEditor->GetHighlightedNode(12.0f, tTop + 2.0f), nullptr) << "node 4 is not listed";
    ClickRow(29);
    EXPECT_EQ(mEditor->GetActiveNode(), mEditor->GetNodeBySlot(29));
    // Far past the other end: the offset has to stop at 0 and not go negative.
    mWheel = 100;
    mControls->SetMouseCoordsByCanvas(1300, 10, mWheel);
    mEditor->Update();
    EXPECT_EQ(mEditor->GetScrollOffset(), 0);
}

TEST_F(ZoneEditorInterfaceTest, LongNamesAreShortenedInTheList)
{
    char tRow[64];
    // The number is padded to two places. A name of 25 letters keeps its first 21 and gets three
    // dots, while the 22-letter name below still fits whole.
    ZoneEditor::ComposeListedName(tRow, sizeof(tRow), 3, "abcdefghijklmnopqrstuvwxy");
    EXPECT_STREQ(tRow, " 3: abcdefghijklmnopqrstu...");
    ZoneEditor::ComposeListedName(tRow, sizeof(tRow), 12, "abcdefghijklmnopqrstuv");
    EXPECT_STREQ(tRow, "12: abcdefghijklmnopqrstuv");
    const std::string tHuge(300, 'z');
    ZoneEditor::ComposeListedName(tRow, sizeof(tRow), 1, tHuge.c_str());
    // Four characters for " 1: ", 21 of the name and 3 dots: 28 in all, however long the name is.
    EXPECT_EQ(strlen(tRow), 4u + 21u + 3u);
}

TEST_F(ZoneEditorInterfaceTest, RenameKeepsSixtyThreeCharactersAndRenamesTheListEntry)
{
    mEditor->AddNode("Hall");
    ClickButton("Name of Node");
    ASSERT_TRUE(mEditor->IsRenaming());
    EXPECT_STREQ(mEditor->GetRenameText(), "Hall");
    for (int i = 0; i < 4; i++) mEditor->HandleRenameCharacter(-1);
    // A fifth deletion on the now empty text has to do nothing.
    mEditor->HandleRenameCharacter(-1);
    // Seven more characters than the box takes; those past the 63rd are dropped.
    for (int i = 0; i < 70; i++) mEditor->HandleRenameCharacter(static_cast<signed char>('a' + i % 26));
    EXPECT_EQ(strlen(mEditor->GetRenameText()), 63u);
    mEditor->HandleRenameCharacter(-2);
    EXPECT_FALSE(mEditor->IsRenaming());
    EXPECT_EQ(strlen(mEditor->GetActiveNode()->GetName()), 63u);
    // The list entry carries a name too, so confirming has to bring it in line with the node's.
    EXPECT_STREQ(mEditor->GetNodeList()->GetHeadEntry()->rName, mEditor->GetActiveNode()->GetName());

    ClickButton("Name of Node");
    mEditor->HandleRenameCharacter('x');
    mEditor->HandleRenameCharacter(-3);
    EXPECT_FALSE(mEditor->IsRenaming());
    EXPECT_EQ(strlen(mEditor->GetActiveNode()->GetName()), 63u) << "cancel changes nothing";
}

TEST_F(ZoneEditorInterfaceTest, AnEmptyNameIsRefusedAndTheBoxStaysOpen)
{
    mEditor->AddNode("Hall");
    ClickButton("Name of Node");
    for (int i = 0; i < 4; i++) mEditor->HandleRenameCharacter(-1);
    mEditor->HandleRenameCharacter(-2);
    EXPECT_TRUE(mEditor->IsRenaming()) << "still asking for a name";
    EXPECT_STREQ(mEditor->GetActiveNode()->GetName(), "Hall");
    EXPECT_STREQ(mEditor->GetNodeList()->GetHeadEntry()->rName, "Hall");
    // Typing goes on from the emptied box, so the name becomes "G" and not "HallG".
    mEditor->HandleRenameCharacter('G');
    mEditor->HandleRenameCharacter(-2);
    EXPECT_FALSE(mEditor->IsRenaming());
    EXPECT_STREQ(mEditor->GetActiveNode()->GetName(), "G");
}

TEST_F(ZoneEditorInterfaceTest, ConnectTransitionAndDeleteTakeTwoClicks)
{
    mEditor->AddNode("Hall");
    mEditor->AddNode("Store");
    ZoneNode* rHall = mEditor->GetNodeBySlot(0);
    ZoneNode* rStore = mEditor->GetNodeBySlot(1);
    mEditor->ResetNodeEditor(rHall);
    ClickButton("New Facing");

    ClickButton("Set Connection");
    // Connecting goes through states: 1 waits for a facing, 2 for the node it shall lead to, and 0
    // is idle. The clicks return true because the pending step uses them up.
    EXPECT_EQ(mEditor->GetFacingState(), 1);
    EXPECT_TRUE(ClickButton("Facing A"));
    EXPECT_EQ(mEditor->GetFacingState(), 2);
    EXPECT_TRUE(ClickRow(1));
    EXPECT_EQ(mEditor->GetFacingState(), 0);
    EXPECT_EQ(rHall->GetFacing(0)->mConnectedNodeID, rStore->GetNodeID());

    ClickButton("Set Auto Trans");
    // The first click picks the node arrivals come from, the second the node they go on to. Both
    // are the store here, which is allowed because facing A already leads there.
    EXPECT_TRUE(ClickRow(1));
    EXPECT_EQ(mEditor->GetTransitionState(), 2);
    EXPECT_TRUE(ClickRow(1));
    EXPECT_EQ(rHall->GetAutoTransitionsTotal(), 1);
    EXPECT_NE(mEditor->FindCommandPack("Trans A"), nullptr);

    ClickButton("Remove Node");
    EXPECT_EQ(mEditor->GetDeletionState(), 1);
    EXPECT_TRUE(ClickRow(1));
    EXPECT_EQ(mEditor->GetNodesTotal(), 1);
    // Deleting the store also clears the hall's connection to it; 0 means the facing leads
    // nowhere.
    EXPECT_EQ(rHall->GetFacing(0)->mConnectedNodeID, 0u);
    EXPECT_EQ(mEditor->GetDeletionState(), 0);
}

} // namespace
