// The text level's portraits, locality tree and popups: layer changes and their
// crossfade start, captions, tree order, rows in list and icon modes, the scrollbar's
// presses and thumb drag, clicks that send commands or build popups, and where a
// popup is placed.
#include "textadv/level/TextLevelFixture.h"

#include "textadv/level/LocalityCategory.h"
#include "textadv/level/PopupCommand.h"

#include <gtest/gtest.h>

namespace {

using ktest::TextLevelTest;

// The three bitmaps are held by pointer because the tests compare layers by address: a layer
// passes only if it holds the same object that the image path gives here.
class TextLevelPortraits : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        ConstructSkin();
        mFace = Image("Root/Images/Test/Portraits/Face");
        mHat = Image("Root/Images/Test/Portraits/Hat");
        mDefault = Image("Root/Images/Test/Portraits/Default");
    }
    BirchBitmap* mFace = nullptr;
    BirchBitmap* mHat = nullptr;
    BirchBitmap* mDefault = nullptr;
};

TEST_F(TextLevelPortraits, ImagesCrossfadeFromTheDefaultAndNomodKeepsTheCaption)
{
    // Register and default calls only queue instructions, so the layers, captions and timer can be
    // checked once HandleEvents has run the queue.
    mLevel->SetDefaultImage("Stranger", "Root/Images/Test/Portraits/Default", 2);
    mLevel->RegisterImage("Mara", "Root/Images/Test/Portraits/Face", 2);
    mLevel->HandleEvents(false);
    EXPECT_EQ(mLevel->GetDefaultLayer(2), mDefault);
    EXPECT_EQ(mLevel->GetCurrentLayer(2), mFace);
    // Layer 2 had no current image, so the fade starts from the default that was set just before.
    // Queuing the default second would change what this check sees.
    EXPECT_EQ(mLevel->GetPreviousLayer(2), mDefault);
    EXPECT_STREQ(mLevel->GetDefaultCaption(), "Stranger");
    EXPECT_STREQ(mLevel->GetCurrentCaption(), "Mara");
    // No tick has run since HandleEvents, so the timer still holds its full starting value.
    EXPECT_EQ(mLevel->GetPortraitCrossfadeTimer(), TextLevel::cxCrossfadeTicks);

    // The caption word is matched without regard to case: "nomod" and "NOMOD" both leave the
    // caption alone while the image still changes. The path "Null" empties the layer, which
    // differs from a null pointer, for which nothing is queued.
    mLevel->RegisterImage("nomod", "Root/Images/Test/Portraits/Hat", 2);
    mLevel->SetDefaultImage("NOMOD", "Null", 2);
    mLevel->HandleEvents(false);
    // This time layer 2 had a current image, so that image and not the default becomes the one to
    // fade from.
    EXPECT_EQ(mLevel->GetPreviousLayer(2), mFace);
    EXPECT_EQ(mLevel->GetCurrentLayer(2), mHat);
    EXPECT_EQ(mLevel->GetDefaultLayer(2), nullptr);
    EXPECT_STREQ(mLevel->GetCurrentCaption(), "Mara");
    EXPECT_STREQ(mLevel->GetDefaultCaption(), "Stranger");

    // The crossfade counts down once a tick.
    for (int i = 0; i < 20; i++) Tick();
    // Twenty ticks cover the full count, after which the timer rests at exactly 0.
    EXPECT_EQ(mLevel->GetPortraitCrossfadeTimer(), 0);

    // Unregistering also goes through the queue. It empties the current layer, moves the old image
    // to the previous one and restarts the timer, so the portrait fades out instead of vanishing.
    // The caption becomes a null pointer, not an empty string.
    mLevel->UnregisterImage();
    mLevel->HandleEvents(false);
    EXPECT_EQ(mLevel->GetPreviousLayer(2), mHat);
    EXPECT_EQ(mLevel->GetCurrentLayer(2), nullptr);
    EXPECT_EQ(mLevel->GetCurrentCaption(), nullptr);
    EXPECT_EQ(mLevel->GetPortraitCrossfadeTimer(), TextLevel::cxCrossfadeTicks);
}

TEST_F(TextLevelPortraits, LayersOutsideTheEightStillSetCaptionAndTimer)
{
    // The values are one below the range, one past its end and the largest int. An index outside
    // the range must be dropped for the image alone, with the caption and timer handled as usual.
    for (const int tLayer : { -1, 8, 2147483647 }) {
        SCOPED_TRACE(tLayer);
        mLevel->RegisterImage("Far", "Root/Images/Test/Portraits/Face", tLayer);
        mLevel->SetDefaultImage("FarDefault", "Root/Images/Test/Portraits/Face", tLayer);
        mLevel->HandleEvents(false);
        EXPECT_STREQ(mLevel->GetCurrentCaption(), "Far");
        EXPECT_STREQ(mLevel->GetDefaultCaption(), "FarDefault");
        EXPECT_EQ(mLevel->GetPortraitCrossfadeTimer(), TextLevel::cxCrossfadeTicks);
        // The whole range is scanned because a bad index must not be clamped or wrapped: layer 8
        // may show up neither in 7 nor in 0.
        for (int i = 0; i < TextLevel::cxPortraitLayers; i++) EXPECT_EQ(mLevel->GetCurrentLayer(i), nullptr);
    }
}

// Popups and clicks are checked by what reaches the string handler. Its script gathers the
// commands in the Lua global gHeard, while the tree itself is read through GetLocalityTree.
class TextLevelLocalities : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        ConstructSkin();
        // The handler appends in brackets instead of overwriting, so one string shows order and
        // count: a command sent twice would read "[mara][mara]". Until a first command arrives the
        // global is unset and reads as "nil".
        mHandler = Script("Handler.lua", "gHeard = (gHeard or '') .. '[' .. LM_GetScriptArgument(0) .. ']'\n");
        mLevel->SetStringHandler(mHandler.c_str());
    }
    // Returns the names in their current list order, without sorting them. An unknown parent gives
    // an empty vector, so a wrong name shows up as a failed comparison and not as a crash.
    std::vector<std::string> ChildNames(const char* pParent)
    {
        std::vector<std::string> tNames;
        const LocalityCategory* rParent =
            static_cast<const LocalityCategory*>(mLevel->GetLocalityTree()->GetElementByName(pParent));
        // mChildren is null for an entry that was not registered as a list, so it has to be
        // checked before the walk.
        if (!rParent || !rParent->mChildren) return tNames;
        for (BirchLinkedListEntry* rEntry = rParent->mChildren->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tNames.push_back(static_cast<LocalityCategory*>(rEntry->rData)->mName);
        }
        return tNames;
    }
    // The y of list row n inside the locality window (20-pixel rows, no scroll).
    static int RowY(int pRow) { return 485 + 20 * pRow + 10; }
    // Kept as a member so that the character pointer given to SetStringHandler stays valid while
    // the test body runs.
    std::string mHandler;
};

TEST_F(TextLevelLocalities, ChildrenSortByPriorityThenByteOrderInTheNextTick)
{
    mLevel->RegisterLocalityToBaseAsList("Things", nullptr, nullptr);
    mLevel->RegisterLocalityToSub("beta", "Things", "INSTANT", 0);
    mLevel->RegisterLocalityToSub("Alpha", "Things", "INSTANT", 0);
    mLevel->RegisterLocalityToSub("lamp", "Things", "INSTANT", 5);
    // Neither of the next two entries may reach "Things": one names a parent that does not exist,
    // the other differs in case, and parents are matched exactly. With priority 9 either would
    // stand first in the sorted list if it were let in.
    mLevel->RegisterLocalityToSub("orphan", "Nowhere", "INSTANT", 9);
    mLevel->RegisterLocalityToSub("case", "things", "INSTANT", 9);
    EXPECT_TRUE(mLevel->IsLocalityTreeDirty());
    // Registering only appends and marks the tree dirty, so until the next tick the children stand
    // in the order of the calls.
    EXPECT_EQ(ChildNames("Things"), (std::vector<std::string>{ "beta", "Alpha", "lamp" }));
    Tick();
    EXPECT_FALSE(mLevel->IsLocalityTreeDirty());
    // The higher priority comes first, so "lamp" with 5 leads. The other two tie at 0 and go by
    // byte value, where 'A' is 65 and 'b' is 98.
    EXPECT_EQ(ChildNames("Things"), (std::vector<std::string>{ "lamp", "Alpha", "beta" }));
}

TEST_F(TextLevelLocalities, RowsOfListAndIconModes)
{
    mLevel->RegisterLocalityToBaseAsList("People", nullptr, nullptr);
    mLevel->RegisterLocalityToSub("Mara", "People", "INSTANT", 0);
    mLevel->RegisterLocalityToSub("Tobin", "People", "INSTANT", 0);
    mLevel->RegisterLocalityToBase("Well", "INSTANT");
    mLevel->RegisterLocalityToBaseAsList("Empty", nullptr, nullptr);

    struct Case
    {
        bool mIconMode;
        bool mPeopleOpen;
        bool mWellOpen;
        int mRows;
    };
    // List mode shows the three base entries, and opening People adds its two children: 3 + 2 = 5.
    // In icon mode closed categories take no row, while an open one takes a heading plus its
    // children: People gives 1 + 2 = 3, and Well, which has no children, adds 1 more for 4.
    const Case cxCases[] = {
        { false, false, false, 3 }, { false, true, false, 5 }, { true, false, false, 0 },
        { true, true, false, 3 },   { true, true, true, 4 },
    };
    for (const Case& rCase : cxCases) {
        mLevel->SetLocalityIconMode(rCase.mIconMode);
        mLevel->SetLocalityOpen("People", rCase.mPeopleOpen);
        mLevel->SetLocalityOpen("Well", rCase.mWellOpen);
        EXPECT_EQ(mLevel->CountLocalityRows(), rCase.mRows) << rCase.mIconMode << rCase.mPeopleOpen << rCase.mWellOpen;
    }
    // The last case left icon mode on, so the visible count must be the one for icons.
    EXPECT_EQ(mLevel->GetVisibleLocalityRows(), TextLevel::cxLocalityRowsIcons);

    // Well is still open from the last case, but having no children it adds no row in list mode.
    mLevel->SetLocalityIconMode(false);
    mLevel->SetLocalityOpen("People", true);
    // A row has a parent, the base entry it belongs to, and a category, the entry it shows. On a
    // base entry's own row the two are the same; on the rows for Mara and Tobin the parent is
    // People.
    const char* const cxParents[] = { "People", "People", "People", "Well", "Empty" };
    const char* const cxShown[] = { "People", "Mara", "Tobin", "Well", "Empty" };
    for (int i = 0; i < 5; i++) {
        ASSERT_NE(mLevel->GetNthParent(i), nullptr);
        EXPECT_STREQ(mLevel->GetNthParent(i)->mName, cxParents[i]);
        EXPECT_STREQ(mLevel->GetNthCategory(i)->mName, cxShown[i]);
    }
    // The five rows are numbered 0 to 4, so 5 is the first index past the end. Both it and a
    // negative index give null.
    EXPECT_EQ(mLevel->GetNthCategory(5), nullptr);
    EXPECT_EQ(mLevel->GetNthCategory(-1), nullptr);
}

TEST_F(TextLevelLocalities, ListClicksToggleSendInstantNamesAndIgnoreThePortraitPane)
{
    mLevel->RegisterLocalityToBaseAsList("People", nullptr, nullptr);
    mLevel->RegisterLocalityToSub("Mara", "People", "INSTANT", 0);
    mLevel->RegisterLocalityToBaseAsList("Empty", nullptr, nullptr);
    mLevel->RegisterLocalityToBase("Nothing", nullptr);
    // The tick keeps base entries in the order they were registered. People therefore stays row 0,
    // although "Empty" would come before it in byte order.
    Tick();

    // Opening People puts Mara in row 1 and pushes the later entries down, so from here on Empty
    // is row 2 and Nothing is row 3.
    Click(1100, RowY(0));
    EXPECT_TRUE(static_cast<LocalityCategory*>(mLevel->GetLocalityTree()->GetHead())->mIsOpen);
    Click(1100, RowY(1));
    // An INSTANT entry sends its own name as the command, in lower case.
    EXPECT_EQ(GlobalText("gHeard"), "[mara]");
    // An entry with an empty children list toggles all the same; no action does nothing.
    Click(1100, RowY(2));
    EXPECT_TRUE(static_cast<LocalityCategory*>(mLevel->GetLocalityTree()->GetElementByName("Empty"))->mIsOpen);
    Click(1100, RowY(3));
    EXPECT_EQ(GlobalText("gHeard"), "[mara]");

    // A click on the portrait pane just above the window is not taken for the first row.
    Click(1100, 475);
    // The click lies 10 pixels above the window's top of 485. Integer division gives (475 - 485) /
    // 20 = 0, the first row, so the window's bounds must be tested before the row is worked out.
    // Otherwise this click would have closed People.
    EXPECT_EQ(GlobalText("gHeard"), "[mara]");
    EXPECT_TRUE(static_cast<LocalityCategory*>(mLevel->GetLocalityTree()->GetHead())->mIsOpen);
}

TEST_F(TextLevelLocalities, IconBarTogglesCategoriesAndRowsBelowActOnChildren)
{
    mLevel->SetLocalityIconMode(true);
    mLevel->RegisterLocalityToBaseAsList("People", nullptr, nullptr);
    mLevel->RegisterLocalityToSub("Mara", "People", "INSTANT", 0);
    mLevel->RegisterLocalityToSub("Tobin", "People", "INSTANT", 0);
    Tick();
    // The bar's left edge is at 982 and its top at 485, so this point lies inside the first cell,
    // which stands for People.
    Click(982 + 5, 485 + 10);
    EXPECT_TRUE(static_cast<LocalityCategory*>(mLevel->GetLocalityTree()->GetHead())->mIsOpen);
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    // A cell with no category behind it only sounds.
    Click(982 + 40, 485 + 10);
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    // Icon rows: ((y - top) - 42) / 20 - 1; the second row below the bar holds Tobin.
    Click(1100, 485 + 42 + 20 * 2 + 5);
    // The click is 87 pixels below the window's top: (87 - 42) / 20 - 1 = 1, the second child. The
    // subtraction of 1 allows for the heading row, which comes out as -1.
    EXPECT_EQ(GlobalText("gHeard"), "[tobin]");
}

TEST_F(TextLevelLocalities, TheScrollIsClampedToTheRowsAndTheWheelMovesItByLines)
{
    mLevel->RegisterLocalityToBaseAsList("Many", nullptr, nullptr);
    // Only the number of rows matters here: the heading and twenty children make 21.
    for (int i = 0; i < 20; i++) mLevel->RegisterLocalityToSub(("item" + std::to_string(i)).c_str(), "Many", "INSTANT", 0);
    mLevel->SetLocalityOpen("Many", true);
    // 21 rows, 14 visible: at most 20 x 7.7 = 154 pixels.
    mLevel->SetLocalityScroll(1000000);
    Tick();
    // Seven rows do not fit, and the limit allows 0.7 of a row beyond them: 20 x 7.7 = 154. The
    // value is read after a tick, which brings an excessive scroll back into range.
    EXPECT_EQ(mLevel->GetLocalityScroll(), 154);
    mLevel->SetLocalityScroll(-5);
    Tick();
    EXPECT_EQ(mLevel->GetLocalityScroll(), 0);

    // The third argument is the wheel's position, and the level acts on its change. Going from 50
    // to 49 scrolls down one line of 20 pixels; going up to 60 scrolls back and stops at 0.
    MoveMouse(1100, 600, 50);
    Tick();
    MoveMouse(1100, 600, 49);
    Tick();
    EXPECT_EQ(mLevel->GetLocalityScroll(), 20);
    MoveMouse(1100, 600, 60);
    Tick();
    EXPECT_EQ(mLevel->GetLocalityScroll(), 0);

    // The scrollbar's arrows move a line with a sound; a closed list cannot scroll.
    Click(1350, 485 + 10);
    EXPECT_EQ(mLevel->GetLocalityScroll(), 0);
    Click(1350, 485 + 270);
    EXPECT_EQ(mLevel->GetLocalityScroll(), 20);
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    mLevel->SetLocalityOpen("Many", false);
    Tick();
    // A closed list leaves one row, which fits in the window, so the 20 pixels still set from the
    // arrow are taken back in the next tick.
    EXPECT_EQ(mLevel->GetLocalityScroll(), 0);
}

TEST_F(TextLevelLocalities, PressesOnTheScrollbarTrackPageOrGrabTheThumb)
{
    mLevel->RegisterLocalityToBaseAsList("Many", nullptr, nullptr);
    for (int i = 0; i < 20; i++) mLevel->RegisterLocalityToSub(("item" + std::to_string(i)).c_str(), "Many", "INSTANT", 0);
    mLevel->SetLocalityOpen("Many", true);
    Tick();

    // Each case gives the scroll before the press, after it and after the pointer has moved with
    // the button held. Equal values before and after the press mean that the thumb was grabbed.
    struct Case
    {
        const char* mLabel;
        int mStart;
        int mPressY;
        int mAfterPress;
        int mDragY;
        int mAfterDrag;
    };
    // 21 rows of 20 pixels, 14 visible: the thumb is 159 pixels long from
    // 503 + scroll / 420 x 239. A dragged pixel scrolls (20 x 7 - 2) / 221 x 2.5 pixels.
    const Case cxCases[] = {
        { "grabbed and dragged down", 0, 580, 0, 600, 31 },
        { "grabbed and dragged up", 40, 600, 40, 580, 8 },
        { "below the thumb", 0, 700, 60, 720, 60 },
        { "above the thumb", 100, 530, 40, 510, 40 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLabel);
        mLevel->SetLocalityScroll(rCase.mStart);
        MoveMouse(1350, rCase.mPressY);
        // Press and release are sent separately, with ticks between them, so the button is still
        // down while the pointer moves.
        mControls->InformOfPress(-2, 1, -2);
        Tick();
        // At scroll 0 the thumb spans 503 to 662, so 580 grabs it and 700 pages down by three
        // lines to 60. At scroll 100 it starts near 560, so 530 lies above it and pages up to 40.
        EXPECT_EQ(mLevel->GetLocalityScroll(), rCase.mAfterPress);
        // Grabbing the thumb sounds.
        if (rCase.mAfterPress == rCase.mStart) EXPECT_TRUE(Played("Menu|ChangeHighlight"));
        MoveMouse(1350, rCase.mDragY);
        Tick();
        // Twenty pixels of drag are worth 20 x 138 / 221 x 2.5, about 31.2: from 0 that gives 31,
        // and from 40 upwards 8.8, cut to 8. After a page the drag does nothing, even where the
        // thumb has moved under the pointer, as at scroll 40 with the pointer at 530: only the
        // press itself can grab.
        EXPECT_EQ(mLevel->GetLocalityScroll(), rCase.mAfterDrag);
        // Released, the pointer moves the scroll no more.
        mControls->InformOfRelease(-2, 1, -2);
        Tick();
        MoveMouse(1350, rCase.mDragY + 40);
        Tick();
        EXPECT_EQ(mLevel->GetLocalityScroll(), rCase.mAfterDrag);
    }
    // Presses at the window's edge choose no row.
    EXPECT_EQ(GlobalText("gHeard"), "nil");
}

TEST_F(TextLevelLocalities, AnActionBuildsAPopupWhoseRowsSendCommands)
{
    // The script copies the properties into globals while it runs, because some of them hold their
    // values only during the build. The rows it registers become the popup.
    const std::string tAction = Script("Popup.lua",
                                       "gBuilding = TL_GetProperty(\"Is Building Commands\")\n"
                                       "gHeading = TL_GetProperty(\"Header String\")\n"
                                       "gBase = TL_GetProperty(\"Command String\")\n"
                                       "TL_SetProperty(\"Register Popup Command\", \"Examine\", \"examine \" .. gBase)\n"
                                       "TL_SetProperty(\"Register Popup Command\", \"Take it along\", \"take \" .. gBase)\n");
    mLevel->RegisterLocalityToBaseAsList("Things", nullptr, nullptr);
    mLevel->RegisterLocalityToSub("Lamp", "Things", tAction.c_str(), 0);
    mLevel->SetLocalityOpen("Things", true);
    Tick();

    Click(1100, RowY(1));
    EXPECT_EQ(GlobalText("gBuilding"), "true");
    // The heading is the parent's name and the command string the clicked entry's own name, with
    // its capital kept. Lower case is applied only when a command is sent.
    EXPECT_EQ(GlobalText("gHeading"), "Things");
    EXPECT_EQ(GlobalText("gBase"), "Lamp");
    // The flag was true inside the script and must be down again once the click has been handled.
    EXPECT_FALSE(TextLevel::xIsBuildingCommands);
    ASSERT_EQ(mLevel->GetPopupList()->GetListSize(), 2);

    // Centred on the pointer, its top half a line above it; 13 characters + 12 wide.
    const TwoDimensionReal& rPopup = mLevel->GetPopupRect();
    // The longest row, "Take it along", sets the width: 13 x 10 + 12 = 142. The height is 20
    // pixels a row plus 4, here 2 x 20 + 4 = 44.
    EXPECT_FLOAT_EQ(rPopup.GetWidth(), 142.0f);
    EXPECT_FLOAT_EQ(rPopup.GetHeight(), 44.0f);
    EXPECT_FLOAT_EQ(rPopup.mLft, 1100.0f - 71.0f);
    EXPECT_FLOAT_EQ(rPopup.mTop, RowY(1) - 10.0f);
    EXPECT_FLOAT_EQ(mLevel->GetPopupOuterRect().mLft, rPopup.mLft - 30.0f);

    // The second row sends its command; the popup closes.
    Click(1100, static_cast<int>(rPopup.mTop) + 25);
    // The click falls 25 pixels below the popup's top, past the first 20-pixel row and so in the
    // second. The script built "take Lamp", and the handler receives it in lower case.
    EXPECT_EQ(GlobalText("gHeard"), "[take lamp]");
    EXPECT_EQ(mLevel->GetPopupList()->GetListSize(), 0);
}

TEST_F(TextLevelLocalities, APopupIsKeptOnTheCanvasAndClosesWhenThePointerLeaves)
{
    mLevel->RegisterPopupCommand("A rather long popup row", "long");
    // A row without a label is left out, so the popup has one row and the size check below expects
    // 1.
    mLevel->RegisterPopupCommand(nullptr, "skipped");
    // The unclamped box is centred on x and starts 10 above y. At 1360 it would reach 1481, so its
    // left moves to 1366 - 242 = 1124. At (5, 760) it would start at -116 and end at 774, so both
    // sides are pulled in. At (600, 2) only the top, at -8, needs moving.
    struct Case
    {
        int mX;
        int mY;
        float mLeft;
        float mTop;
    };
    // 23 characters: 242 wide, 24 high.
    const Case cxCases[] = {
        { 1360, 300, 1366.0f - 242.0f, 290.0f },
        { 5, 760, 0.0f, 768.0f - 24.0f },
        { 600, 2, 479.0f, 0.0f },
    };
    for (const Case& rCase : cxCases) {
        MoveMouse(rCase.mX, rCase.mY);
        // These rows were registered directly and not by a click, so the test asks for the
        // placement itself. It uses the pointer's position, which therefore has to be set first.
        mLevel->ComputePopupWindowDimensions();
        EXPECT_FLOAT_EQ(mLevel->GetPopupRect().mLft, rCase.mLeft) << rCase.mX;
        EXPECT_FLOAT_EQ(mLevel->GetPopupRect().mTop, rCase.mTop) << rCase.mX;
        EXPECT_LE(mLevel->GetPopupRect().mRgt, 1366.0f);
    }
    // Within 30 pixels of the popup it stays; beyond, it closes without a click.
    MoveMouse(479 - 29, 10);
    Tick();
    EXPECT_EQ(mLevel->GetPopupList()->GetListSize(), 1);
    // The last case left the popup's left edge at 479, so the outer edge lies at 449. The pointer
    // at 450 was still inside it; 448 is outside.
    MoveMouse(479 - 31, 10);
    Tick();
    EXPECT_EQ(mLevel->GetPopupList()->GetListSize(), 0);
}

TEST_F(TextLevelLocalities, ClearingKeepsThePreviousTreeForResumingOpenStates)
{
    mLevel->RegisterLocalityToBaseAsList("People", nullptr, nullptr);
    mLevel->RegisterLocalityToBaseAsList("Things", nullptr, nullptr);
    mLevel->SetLocalityOpen("Things", true);
    mLevel->ClearLocalityList();
    // Clearing also drops the pending sort, as the new tree has nothing in it.
    EXPECT_FALSE(mLevel->IsLocalityTreeDirty());
    EXPECT_EQ(mLevel->GetLocalityTree()->GetListSize(), 0);
    mLevel->RegisterLocalityToBaseAsList("Things", nullptr, nullptr);
    mLevel->RegisterLocalityToBaseAsList("Exits", nullptr, nullptr);
    mLevel->ResumeLocalityOpenStates();
    // Resuming matches entries by name with the tree set aside by the clear. Things was open there
    // and opens again, while Exits has no counterpart and stays closed.
    EXPECT_TRUE(static_cast<LocalityCategory*>(mLevel->GetLocalityTree()->GetElementByName("Things"))->mIsOpen);
    EXPECT_FALSE(static_cast<LocalityCategory*>(mLevel->GetLocalityTree()->GetElementByName("Exits"))->mIsOpen);
    // A second clear drops the oldest tree.
    mLevel->ClearLocalityList();
    mLevel->ClearLocalityList();
    // The second clear sets an empty tree aside in place of the one before, so resuming has to
    // cope with no entries on either side.
    mLevel->ResumeLocalityOpenStates();
    EXPECT_EQ(mLevel->GetLocalityTree()->GetListSize(), 0);
}

} // namespace
