// The corrupter menu's frame: layout with and without its assets, the header's tab
// switches, hover sound and Close, the spell recheck flag, the description lines,
// the unrolled spell strip and the CM_ script family.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "roomgraph/corrupter/CorrupterFixture.h"
#include "support/StderrCapture.h"

namespace {

using ktest::CorrupterTest;

TEST_F(CorrupterTest, LayoutFollowsTheTabTextsAndStartsOnTheMinionsTabHidden)
{
    ASSERT_TRUE(mMenu->IsReady());
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetMode(), CorrupterMenu::cxModeMinions);
    EXPECT_EQ(mMenu->GetUnrolledHover(), -1);
    // Every character of the test font is 10 pixels wide; tabs are text + 16, 8 apart.
    const float cxLefts[5] = { 12.0f, 96.0f, 190.0f, 274.0f, 348.0f };
    const float cxRights[5] = { 88.0f, 182.0f, 266.0f, 340.0f, 454.0f };
    for (int i = 0; i < 5; i++) {
        EXPECT_FLOAT_EQ(mMenu->GetTabRect(i).mLft, cxLefts[i]) << i;
        EXPECT_FLOAT_EQ(mMenu->GetTabRect(i).mRgt, cxRights[i]) << i;
        EXPECT_FLOAT_EQ(mMenu->GetTabRect(i).mTop, 12.0f);
        EXPECT_FLOAT_EQ(mMenu->GetTabRect(i).mBot, 48.0f);
    }
    // Close is 66 wide, five characters plus 16, and ends 12 before a right edge of 1366. The
    // confirm and cancel buttons mirror each other on the same width: 251.05 + 1114.95 = 1366.
    EXPECT_FLOAT_EQ(mMenu->GetCloseRect().mLft, 1288.0f);
    EXPECT_FLOAT_EQ(mMenu->GetCloseRect().mRgt, 1354.0f);
    EXPECT_FLOAT_EQ(mMenu->GetPerkListLeft(), 506.0f);
    EXPECT_FLOAT_EQ(mMenu->GetConfirmButton().mLft, 251.05f);
    EXPECT_FLOAT_EQ(mMenu->GetConfirmButton().mTop, 560.0f);
    EXPECT_FLOAT_EQ(mMenu->GetCancelButton().mRgt, 1114.95f);
    EXPECT_FLOAT_EQ(mMenu->GetOrdersButton().mRgt, 12.0f + 320.0f + 16.0f);
}

class BareCorrupterTest : public CorrupterTest
{
protected:
    // googletest constructs the fixture before it calls SetUp, so the flag is in place when the
    // inherited SetUp runs; setting it in a test body would be too late.
    BareCorrupterTest() { mWithAssets = false; }
};

TEST_F(BareCorrupterTest, WithoutFontsOrBorderNothingIsLaidOutAndNothingCanBeHit)
{
    EXPECT_FALSE(mMenu->IsReady());
    for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(mMenu->GetTabRect(i).mLft, -100.0f);
    EXPECT_FLOAT_EQ(mMenu->GetCloseRect().mLft, -100.0f);
    mMenu->SetVisibility(true);
    // With assets these two points lie in the first tab and in Close. The rectangles now sit at
    // -100, so the menu stays open in its starting mode.
    Click(40, 30);
    Click(1300, 30);
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetMode(), CorrupterMenu::cxModeMinions);
}

TEST_F(CorrupterTest, ClickingATabSwitchesButTheCurrentTabKeepsItsStateAndUpdates)
{
    AddSpell("Bolt", 0, 0, true);
    Open(CorrupterMenu::cxModeStatus);
    // The mode constants double as tab indices, here and in GetHeaderHover, so their values and
    // the order of the tabs must change together.
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeMagic));
    EXPECT_EQ(mMenu->GetMode(), CorrupterMenu::cxModeMagic);
    EXPECT_EQ(mMenu->GetHeaderHover(), CorrupterMenu::cxModeMagic);
    // A spell has to be selected first, or the click on the current tab could not show that the
    // state is kept.
    Click(20, 80);
    ASSERT_EQ(mMenu->GetSpellSelection(), 0);

    // The click on the current tab does not reset it; the tab's own update still
    // runs and, the mouse lying right of its list, leaves the selection alone.
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeMagic));
    EXPECT_EQ(mMenu->GetMode(), CorrupterMenu::cxModeMagic);
    EXPECT_EQ(mMenu->GetSpellSelection(), 0);
    ClickIn(mMenu->GetTabRect(CorrupterMenu::cxModeTransform));
    EXPECT_EQ(mMenu->GetMode(), CorrupterMenu::cxModeTransform);
}

TEST_F(CorrupterTest, CloseHighlightSoundsOncePerVisitFromATabAndCloseHides)
{
    Open(CorrupterMenu::cxModeStatus);
    const TwoDimensionReal& rClose = mMenu->GetCloseRect();
    MoveMouse(static_cast<int>(rClose.mLft) + 5, 20);
    Tick();
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    EXPECT_EQ(mMenu->GetHeaderHover(), -1);
    // Off to empty canvas and back: no second sound.
    MoveMouse(1000, 300);
    Tick();
    MoveMouse(static_cast<int>(rClose.mLft) + 5, 20);
    Tick();
    EXPECT_FALSE(Played("Menu|ChangeHighlight"));
    // Passing over a tab makes the next visit sound again.
    MoveMouse(20, 20);
    Tick();
    MoveMouse(static_cast<int>(rClose.mLft) + 5, 20);
    Tick();
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));

    ClickIn(rClose);
    EXPECT_FALSE(mMenu->IsVisible());
}

TEST_F(CorrupterTest, ShowingAHiddenMenuAsksForOneSpellRecheck)
{
    EXPECT_FALSE(mMenu->IsSpellRecheckPending());
    mMenu->SetVisibility(true);
    EXPECT_TRUE(mMenu->IsSpellRecheckPending());
    // Switching to the magic tab uses up the request, so the flag stays clear until the menu goes
    // from hidden to shown again.
    mMenu->SetToMagicMode();
    EXPECT_FALSE(mMenu->IsSpellRecheckPending());
    // Showing it again while shown asks for nothing.
    mMenu->SetVisibility(true);
    EXPECT_FALSE(mMenu->IsSpellRecheckPending());
    mMenu->SetVisibility(false);
    mMenu->SetVisibility(true);
    EXPECT_TRUE(mMenu->IsSpellRecheckPending());
}

TEST_F(CorrupterTest, DescriptionLinesWrapAtTheWidthAndThe12thTakesTheRest)
{
    // Words of 9 characters and a blank: ten words fill the 1070-pixel width once (100 pixels each).
    std::string tText;
    // The digit runs from 0 to 9 through each line of ten words, so a correct break makes every
    // line begin with "abcdefg0x ". An eleventh word would need 1100 pixels.
    for (int i = 0; i < 200; i++) tText += "abcdefg" + std::to_string(i % 10) + "x ";
    Lua("TF_Register('Form')\n TF_SetProperty('Description', '" + tText + "')\nDL_PopActiveEntity()");
    mMenu->FillTransformDescription(TransformPack::GetTransformationBySlot(0));
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(std::string(mMenu->GetDescriptionLine(i)).substr(0, 10), "abcdefg0x ") << i;
        EXPECT_LE(strlen(mMenu->GetDescriptionLine(i)), 127u);
    }
    // 200 words make 20 lines: the last one ends up in line 12.
    EXPECT_EQ(std::string(mMenu->GetDescriptionLine(11)).substr(0, 10), "abcdefg0x ");
    // A null transformation is allowed and blanks all 12 lines, so no text of the previous form
    // remains.
    mMenu->FillTransformDescription(nullptr);
    for (int i = 0; i < 12; i++) EXPECT_STREQ(mMenu->GetDescriptionLine(i), "");
}

TEST_F(CorrupterTest, DescriptionLinesAreCutToTheirRoom)
{
    // One word far wider than the line: each piece holds at most 127 characters.
    const std::string tWord(400, 'w');
    // The word has no blank to break at and would be 4000 pixels wide, so the wrapping has to
    // split the word itself. The sum below asks only that some of the text survives.
    Lua("TF_Register('Form')\n TF_SetProperty('Description', '" + tWord + "')\nDL_PopActiveEntity()");
    mMenu->FillTransformDescription(TransformPack::GetTransformationBySlot(0));
    size_t tTotal = 0;
    for (int i = 0; i < 12; i++) {
        EXPECT_LE(strlen(mMenu->GetDescriptionLine(i)), 127u);
        tTotal += strlen(mMenu->GetDescriptionLine(i));
    }
    EXPECT_GT(tTotal, 0u);
}

// ---- Unrolled strip ----

TEST_F(CorrupterTest, UnrolledStripIsSixteenHighWithoutMenuSpellsAndTakesNoClick)
{
    // The false keeps the spell out of the menu, so the strip has no rows and consists of its
    // 8-pixel margins at top and bottom.
    AddSpell("Context Only", 0, 1, false);
    const TwoDimensionReal tRect = mMenu->CalculateUnrolledSize(741.0f, 368.0f, 966.0f);
    EXPECT_FLOAT_EQ(tRect.GetHeight(), 16.0f);
    EXPECT_FLOAT_EQ(tRect.GetWidth(), 225.0f);
    MoveMouse(750, 375);
    // The strip is driven by hand here: the press is reported, Update takes it in, the strip reads
    // it, and PostUpdate closes the frame.
    mControls->InformOfPress(-2, 1, -2);
    mControls->Update(false, false);
    EXPECT_FALSE(mMenu->UpdateUnrolledMenu(tRect));
    // Hover is 0 although the strip has no row, so it does not prove that a spell lies under the
    // mouse; the return value tells whether the click was taken.
    EXPECT_EQ(mMenu->GetUnrolledHover(), 0);
    mControls->PostUpdate();
}

TEST_F(CorrupterTest, UnrolledRowsRecheckBeforeCastingAndAlwaysTakeTheClick)
{
    Actor* rPlayer = AddPlayer();
    AddSpell("Mend", 4, 0, true);
    AddSpell("Blight", 9, 0, true);
    const TwoDimensionReal tRect = mMenu->CalculateUnrolledSize(741.0f, 368.0f, 966.0f);
    ASSERT_FLOAT_EQ(tRect.GetHeight(), 16.0f + 34.0f);

    // Plays a whole click at one height and returns whether the strip took it. The answer is read
    // between Update and PostUpdate, while the press is current; the release then gets its own
    // frame so that the next call starts with the button up.
    auto tPressAt = [&](int pY) {
        MoveMouse(800, pY);
        mControls->InformOfPress(-2, 1, -2);
        mControls->Update(false, false);
        const bool tHandled = mMenu->UpdateUnrolledMenu(tRect);
        mControls->PostUpdate();
        mControls->InformOfRelease(-2, 1, -2);
        mControls->Update(false, false);
        mControls->PostUpdate();
        return tHandled;
    };
    // The second row's spell refuses: handled, checked, nothing cast, no sound.
    EXPECT_TRUE(tPressAt(368 + 8 + 17 + 3));
    // The log holds the code of each script call: 2 for the recheck, 3 for the cast. Y 396 is 20
    // pixels below the start of the rows, past the first row's 17, so it is Blight that refuses,
    // and the click still counts as handled.
    EXPECT_EQ(GlobalText("gLog"), "2;");
    EXPECT_FALSE(Played("Menu|Select"));

    Lua("gLog = '' gAllow = true");
    EXPECT_TRUE(tPressAt(368 + 8 + 3));
    EXPECT_EQ(GlobalText("gLog"), "2;3;");
    EXPECT_TRUE(Played("Menu|Select"));
    (void)rPlayer;

    // Below the rows but inside the box: not handled.
    Lua("gLog = ''");
    // The rows end at 368 + 8 + 34 = 410 and the box at 418, so y 417 lies in the lower margin.
    EXPECT_FALSE(tPressAt(368 + 49));
    EXPECT_EQ(GlobalText("gLog"), "");
}

TEST_F(CorrupterTest, TheCastFromTheStripReachesThePlayer)
{
    Actor* rPlayer = AddPlayer();
    // The script declares its spell targetable only on code 2, so the recheck has to come before
    // the cast. On code 3 it records the ID of whatever is pushed as the target.
    Script("Mend.lua", "if tonumber(LM_GetScriptArgument(0)) == 2 then Magic_SetProperty('Can Target') end\n"
                       "if tonumber(LM_GetScriptArgument(0)) == 3 then Magic_PushTarget() gTarget = RO_GetID() "
                       "DL_PopActiveEntity() end\n");
    Lua("Magic_CreateSpell('Mend') Magic_SetProperty('Script', '" + mDir.File("Mend.lua") +
        "') Magic_SetProperty('Cast From Menu', true) DL_PopActiveEntity()");
    const TwoDimensionReal tRect = mMenu->CalculateUnrolledSize(741.0f, 368.0f, 966.0f);
    MoveMouse(800, 380);
    mControls->InformOfPress(-2, 1, -2);
    mControls->Update(false, false);
    EXPECT_TRUE(mMenu->UpdateUnrolledMenu(tRect));
    mControls->PostUpdate();
    EXPECT_EQ(GlobalNumber("gTarget"), rPlayer->GetID());
    // The target is held only for the cast; afterwards the static pointer must be null again, so
    // that it cannot outlive the actor.
    EXPECT_EQ(MagicPack::xrTargetObject, nullptr);
}

// ---- CM_ functions ----

TEST_F(CorrupterTest, RegisterSummonPackByArgumentCount)
{
    mLibrary->AddPath("Root/Images/Monsters/Icons/");
    BirchBitmap* tIcon = new BirchBitmap();
    mLibrary->RegisterPointer("Root/Images/Monsters/Icons/Imp", tIcon, BirchBitmap::DeleteThis);
    // Seven arguments are the short form: name, hit points, willpower, cost, summon code, icon and
    // portrait. The portrait path names nothing registered and becomes null. The next call adds
    // five text lines, and its thirteenth argument is dropped.
    Lua("CM_RegisterSummonPack('Imp', 12, 7, 5, 3, 'Root/Images/Monsters/Icons/Imp', "
        "'Root/Images/Monsters/Icons/None')");
    Lua("CM_RegisterSummonPack('Wraith', 20, 30, 9, 4, 'x', 'y', 'a', 'b', 'c', 'd', 'e', 'ignored')");
    BirchLinkedList* rList = CorrupterMenu::xSummonPackList;
    ASSERT_NE(rList, nullptr);
    ASSERT_EQ(rList->GetListSize(), 2);
    const SummonPack* rImp = static_cast<SummonPack*>(rList->GetElementBySlot(0));
    EXPECT_STREQ(rImp->mName, "Imp");
    EXPECT_EQ(rImp->mHitPoints, 12);
    EXPECT_EQ(rImp->mWillpower, 7);
    EXPECT_EQ(rImp->mCost, 5);
    EXPECT_EQ(rImp->mSummonCode, 3);
    EXPECT_EQ(rImp->rIcon, tIcon);
    EXPECT_EQ(rImp->rPortrait, nullptr);
    for (const char* rLine : rImp->mLines) EXPECT_EQ(rLine, nullptr);
    const SummonPack* rWraith = static_cast<SummonPack*>(rList->GetElementBySlot(1));
    EXPECT_STREQ(rWraith->mLines[0], "a");
    EXPECT_STREQ(rWraith->mLines[4], "e");

    {
        ktest::StderrCapture tErrors;
        Lua("CM_RegisterSummonPack('Imp', 12)");
        EXPECT_NE(tErrors.Stop().find("CM_RegisterSummonPack"), std::string::npos);
    }
    EXPECT_EQ(rList->GetListSize(), 2);
    // A single argument empties the list. rList was fetched earlier and is read again below, so
    // the list object itself has to survive the clear.
    Lua("CM_RegisterSummonPack(0)");
    EXPECT_EQ(rList->GetListSize(), 0);
}

TEST_F(CorrupterTest, PropertiesOfTheMenu)
{
    CorrupterMenu::xPlayerMP = 17;
    // CM_GetProperty accepts an extra argument, while CM_SetProperty below rejects 'MP' with two
    // values.
    Lua("gMP = CM_GetProperty('MP', 5) gOrders = CM_GetProperty('standing orders')");
    EXPECT_EQ(GlobalNumber("gMP"), 17);
    EXPECT_EQ(GlobalText("gOrders"), "Follow");
    Lua("CM_SetProperty('mp', 40) CM_SetProperty('Summon Script', 'Summon.lua')");
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 40);
    EXPECT_STREQ(mMenu->GetSummonExecScript(), "Summon.lua");
    // A line per order, found whatever the case; a later line for an order replaces its first.
    Lua("CM_SetProperty('Orders Help', 'Guard', 'keeps its room') CM_SetProperty('orders help', 'GUARD', 'holds the door')");
    EXPECT_STREQ(CorrupterMenu::GetOrdersHelp("guard"), "holds the door");
    EXPECT_EQ(CorrupterMenu::xOrdersHelpList->GetListSize(), 1);
    EXPECT_EQ(CorrupterMenu::GetOrdersHelp("Hunt"), nullptr);

    const struct
    {
        const char* mCode;
        const char* mReport;
    } cxErrors[] = {
        { "CM_GetProperty()", "CM_GetProperty" },
        { "CM_GetProperty('Gold')", "Gold" },
        { "CM_SetProperty()", "CM_SetProperty" },
        { "CM_SetProperty('MP')", "MP" },
        { "CM_SetProperty('MP', 1, 2)", "MP" },
        { "CM_SetProperty('Orders Help', 'Guard')", "Orders Help" },
    };
    for (const auto& rCase : cxErrors) {
        ktest::StderrCapture tErrors;
        Lua(rCase.mCode);
        EXPECT_NE(tErrors.Stop().find(rCase.mReport), std::string::npos) << rCase.mCode;
    }
    // The rejected call with 1 and 2 must not have stored its first value.
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 40);

    // Without a room-graph level there is no menu to set.
    mMaps->ReceiveLevel(nullptr);
    ktest::StderrCapture tErrors;
    Lua("CM_SetProperty('MP', 3)");
    EXPECT_NE(tErrors.Stop().find("CM_SetProperty"), std::string::npos);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 40);
}

} // namespace
