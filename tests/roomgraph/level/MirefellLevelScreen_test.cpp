// The room-graph screen's rules without drawing: the navigation pad and its click,
// buttons by turn, object-like names, context-menu placement and its hiding when the
// target goes, the character pane's rows and clicks, fog values and damage pop-ups.
#include "core/base/BirchLinkedList.h"
#include "core/base/DataList.h"
#include "core/base/Global.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "present/input/ControlManager.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/actors/ActorFixture.h"
#include "roomgraph/overlays/DamageAnimPack.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "roomgraph/screen/ActorIconPack.h"
#include "world/maps/MapManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using ktest::ActorTest;
using ktest::ValueGuard;

// Checks the level's screen rules without drawing a frame: a test puts actors, items and rooms in
// place, drives the level by direct calls, script calls or ticks, and reads the result back
// through getters. SetUp makes a small map with the hall at its centre and the player standing
// there, but gives no one the turn; tests whose rules depend on it call PlayersTurn first. State
// flows from the turn system and the rooms into the level on Update or on the matching rebuild
// call, so a test that changes the world must run one of these before it reads. Guards put the
// shared statics back when a test ends.
class ScreenTest : public ActorTest
{
protected:
    // The font alias is registered before Build makes the level and its context menu. A failed
    // assertion here keeps the test body from running, so the tests may use mLevel without
    // checking it again.
    void SetUp() override
    {
        ActorTest::SetUp();
        mLibrary->RegisterFontAlias("Classic Level Main", "Context Menu Main");
        mLevel = Build("Hall:N=North Room,E=East Room,U=Attic;North Room:S=Hall;East Room:W=Hall;Attic:D=Hall");
        ASSERT_NE(mLevel, nullptr);
        mPlayer = NewActor("Hero", "Hall", 1, true);
        mTurnScript = Script("Turn.lua", "");
    }
    // The player's turn: the turn system has asked the player to act.
    void PlayersTurn()
    {
        // The turn script is empty, and one UpdateTurns is enough to bring the turn to the player.
        // The assertion leaves this helper alone: the calling test goes on after a failure.
        mEntities->SetTurnControlScript(mTurnScript.c_str());
        mEntities->UpdateTurns();
        ASSERT_EQ(mEntities->GetActingEntity(), mPlayer);
    }
    // One row of the character pane's clickable block by screen y.
    // The rows rise a line for every inventory line and for each of the weapon and
    // armour worn.
    float RowY(int pRow) const
    {
        // The line count is the pane's last rebuilt one, so items given since then are not counted
        // until Update or ReconstituteInventory has run.
        const float tLine = mLevel->GetLineHeight();
        const int tRising = mLevel->GetInventoryLineCount() + (mPlayer && mPlayer->GetWeapon() ? 1 : 0) +
                            (mPlayer && mPlayer->GetArmor() ? 1 : 0);
        // The closing 1 puts the point just inside the row instead of on its upper edge. With two
        // inventory lines, armour and a line height of 20, three lines rise, so row 2 lies at 600
        // - 60 - 85 + 50 + 40 + 1 = 546.
        return 600.0f - tRising * tLine - 85.0f + 2.5f * tLine + pRow * tLine + 1.0f;
    }

    MirefellLevel* mLevel = nullptr;
    Actor* mPlayer = nullptr;
    std::string mTurnScript;
    // Starts every test at tick 0, whatever ran before. Tests that depend on the age or the rhythm
    // of icons set their own tick afterwards, and the guard still restores the old one.
    ValueGuard<uint32_t> mTicks{Global::Shared()->gLogicTicks, 0};
    ValueGuard<bool> mFogOff{MirefellLevel::xDisableDynamicFog, false};
    ValueGuard<bool> mAnimate{MirefellLevel::xAnimateDamage, true};
};

TEST_F(ScreenTest, NavigationClickNeedsPressAndReleaseOnOneLitButton)
{
    PlayersTurn();
    // Brings the buttons in line with the turn that has just begun and with the hall's
    // connections. Without it they would still be dark from before the player's turn.
    mLevel->RecheckDisabledCases();
    const struct
    {
        const char* mLabel;
        int mX0, mY0, mX1, mY1;
        // The code is 1 for north, 2 for east, 5 for up, 0 for skip and -1 for no click. As 0 is a
        // real answer, a caller has to compare with -1 and not test for zero.
        int mCode;
    } tCases[] = {
        { "north press and release", 100, 232, 127, 259, 1 },
        { "north edges included", 96, 228, 128, 228, 1 },
        { "press north, release east", 100, 232, 140, 272, -1 },
        { "east", 140, 270, 168, 299, 2 },
        { "skip", 100, 270, 100, 270, 0 },
        { "up", 140, 240, 140, 240, 5 },
        { "south has no connection", 100, 312, 100, 312, -1 },
        { "down has no connection", 140, 312, 140, 312, -1 },
        { "outside the pad", 10, 10, 10, 10, -1 },
    };
    for (const auto& rCase : tCases)
        EXPECT_EQ(mLevel->EmulateClick(rCase.mX0, rCase.mY0, rCase.mX1, rCase.mY1), rCase.mCode) << rCase.mLabel;

    // The same point gave code 1 above, so the open menu alone accounts for the refusal.
    mLevel->GetCorrupterMenu()->SetVisibility(true);
    EXPECT_EQ(mLevel->EmulateClick(100, 232, 100, 232), -1) << "the corrupter menu is open";
    mLevel->GetCorrupterMenu()->SetVisibility(false);
}

// Each Update moves a lit button's fade up by one, to 16 at most. The first part runs without a
// turn script, so no button has a reason to light, and 20 ticks are more than a whole fade.
TEST_F(ScreenTest, ButtonsLightOnlyOnThePlayersTurnAndFadeOverSixteenTicks)
{
    // Slots: up, down, north, east, south, west, skip.
    for (int i = 0; i < 20; i++) mLevel->Update();
    for (int i = 0; i < MirefellLevel::cxNavigationButtons; i++) {
        EXPECT_TRUE(mLevel->GetButton(i).mIsDisabled) << i;
        EXPECT_EQ(mLevel->GetNavigationFade(i), 0) << i;
    }
    EXPECT_EQ(mLevel->EmulateClick(100, 270, 100, 270), -1) << "no skip outside the player's turn";

    PlayersTurn();
    for (int i = 0; i < 15; i++) mLevel->Update();
    // The hall leads north, east and up, and skip needs no connection. These slots are not the
    // click codes: north is slot 2 but code 1, and skip is slot 6 but code 0.
    const bool cxLit[MirefellLevel::cxNavigationButtons] = { true, false, true, true, false, false, true };
    for (int i = 0; i < MirefellLevel::cxNavigationButtons; i++) {
        EXPECT_EQ(!mLevel->GetButton(i).mIsDisabled, cxLit[i]) << i;
        EXPECT_EQ(mLevel->GetNavigationFade(i), cxLit[i] ? 15 : 0) << i;
    }
    mLevel->Update();
    EXPECT_EQ(mLevel->GetNavigationFade(6), 16);
    mLevel->Update();
    EXPECT_EQ(mLevel->GetNavigationFade(6), 16) << "held at full";
}

TEST_F(ScreenTest, AnOpenContextMenuVanishesOutsideThePlayersTurn)
{
    NewActor("Rat", "Hall");
    PlayersTurn();
    // Entry 0 is the rat, since the player takes no index of its own.
    mLevel->ShowContextMenuAround(0);
    ASSERT_TRUE(mLevel->IsContextMenuVisible());
    mLevel->RecheckDisabledCases();
    EXPECT_TRUE(mLevel->IsContextMenuVisible()) << "the player's turn keeps it";
    mEntities->UpdateTurns();
    // Answers the turn system for the player, so that the next UpdateTurns can pass the turn on.
    // The assertion after it makes sure the turn has really left the player; otherwise the hidden
    // menu would prove nothing.
    Actor::xInstruction = 0;
    mEntities->UpdateTurns();
    ASSERT_NE(mEntities->GetActingEntity(), mPlayer);
    mLevel->RecheckDisabledCases();
    EXPECT_FALSE(mLevel->IsContextMenuVisible());
}

TEST_F(ScreenTest, ObjectLikeNames)
{
    // The cases come in near pairs that mark the limits of the match. Letter case is ignored; a
    // number may follow Golem Tube but not Harpy Nest; and Podling and Runemaster show that
    // sharing the first letters with a matching name is not enough.
    const struct
    {
        const char* mName;
        bool mObjectLike;
    } tCases[] = {
        { "Harpy Nest", true },      { "harpy nest", true },        { "Harpy Nest 2", false },
        { "Silver Mirror", true },   { "Golem Tube 3", true },      { "Warp Beacon", true },
        { "Pod of Eggs", true },     { "Podling", false },          { "Glyph of Warding", true },
        { "Rune of Fire", true },    { "Runemaster", false },       { "[Darkness]", true },
        { "Quicksand Pit", true },   { "sapper", true },            { "Rat", false },
        { "", false },
    };
    for (const auto& rCase : tCases) EXPECT_EQ(MirefellLevel::IsObjectLikeName(rCase.mName), rCase.mObjectLike) << rCase.mName;
    // A null name is answered like the empty one, so callers need not check first.
    EXPECT_FALSE(MirefellLevel::IsObjectLikeName(nullptr));
}

TEST_F(ScreenTest, ContextMenuIsPlacedInsideTheCanvas)
{
    NewActor("Rat", "Hall");
    mLevel->ShowContextMenuAroundActor(static_cast<Actor*>(mEntities->GetEntity("Rat")));
    ContextMenu* rMenu = mLevel->GetContextMenu();
    ASSERT_TRUE(mLevel->IsContextMenuVisible());
    const float tW = rMenu->GetWidth();
    const float tH = rMenu->GetHeight();
    // A menu of almost no width would let the right-edge cases pass without being moved by a
    // visible amount.
    ASSERT_GT(tW, 10.0f);
    // A menu that would cross the right or bottom edge is pushed back until it ends at 1366 or
    // 768, and a negative place becomes 0. The third case already ends at the edge and must stay
    // put, so placing a menu twice does not shift it.
    const struct
    {
        int mX, mY;
        int mExpectX, mExpectY;
    } tCases[] = {
        { 100, 100, 100, 100 },
        { 1366, 100, static_cast<int>(1366 - tW), 100 },
        { static_cast<int>(1366 - tW), 100, static_cast<int>(1366 - tW), 100 },
        { 100, 760, 100, static_cast<int>(768 - tH) },
        { -20, -5, 0, 0 },
    };
    for (const auto& rCase : tCases) {
        mLevel->SetContextPositionAround(rCase.mX, rCase.mY);
        EXPECT_EQ(static_cast<int>(rMenu->GetX()), rCase.mExpectX) << rCase.mX << "," << rCase.mY;
        EXPECT_EQ(static_cast<int>(rMenu->GetY()), rCase.mExpectY) << rCase.mX << "," << rCase.mY;
    }
}

TEST_F(ScreenTest, ContextMenuHidesWhenItsTargetLeavesOrIsDeleted)
{
    // Outside the player's turn the menu would vanish anyway, and the checks below could not tell
    // that from the loss of its target.
    PlayersTurn();
    Actor* tRat = NewActor("Rat", "Hall");
    mLevel->ShowContextMenuAroundActor(tRat);
    ASSERT_TRUE(mLevel->IsContextMenuVisible());
    mLevel->Update();
    EXPECT_TRUE(mLevel->IsContextMenuVisible());

    // The rat walks out: the menu goes.
    tRat->SetRoom(Room("East Room"));
    mLevel->Update();
    EXPECT_FALSE(mLevel->IsContextMenuVisible());
    // Hiding also empties the menu, so no option is left holding a pointer to the rat.
    EXPECT_FALSE(mLevel->GetContextMenu()->HasContents());

    // The rat is deleted under the open menu: nothing may touch it afterwards.
    tRat->SetRoom(Room("Hall"));
    mLevel->ShowContextMenuAroundActor(tRat);
    ASSERT_TRUE(mLevel->IsContextMenuVisible());
    mEntities->RemovePointer("Rat");
    mLevel->Update();
    EXPECT_FALSE(mLevel->IsContextMenuVisible());

    // An item taken away and a container removed.
    InventoryItem* tHerb = Item("Herb");
    Room("Hall")->RegisterItem(tHerb);
    mLevel->ShowContextMenuAroundItem(tHerb);
    ASSERT_TRUE(mLevel->IsContextMenuVisible());
    mLevel->Update();
    EXPECT_TRUE(mLevel->IsContextMenuVisible());
    // LiberateItem takes the herb out of the room and leaves it to the test to delete. The open
    // menu's options still carry its address at the next tick, so the level cannot find out by
    // asking the herb itself.
    ASSERT_TRUE(Room("Hall")->LiberateItem(tHerb));
    delete tHerb;
    mLevel->Update();
    EXPECT_FALSE(mLevel->IsContextMenuVisible());
}

TEST_F(ScreenTest, CharacterRowsAndClicks)
{
    PlayersTurn();
    mPlayer->ReceiveItem(Item("Herb"));
    mPlayer->ReceiveItem(Item("Herb"));
    mPlayer->ReceiveItem(Item("Stone"));
    mPlayer->EquipArmor(Item("Vest", InventoryItem::cxTypeArmour));
    // Items given or worn show in the pane's rows after a rebuild. The two herbs share one line
    // with a count of 2, so three items make two lines, and RowY counts three rising lines with
    // the armour.
    mLevel->ReconstituteInventory();
    EXPECT_EQ(mLevel->GetPlayerInventorySize(), 3);
    EXPECT_EQ(mLevel->GetInventoryLineCount(), 2);
    const InventoryPack* rFirst = static_cast<InventoryPack*>(mLevel->GetStackedInventory()->GetElementBySlot(0));
    ASSERT_NE(rFirst, nullptr);
    EXPECT_STREQ(rFirst->rItem->GetName(), "Herb");
    EXPECT_EQ(rFirst->mCount, 2);

    // No weapon, armour worn: row 1 is the armour, row 2 the first inventory line.
    const struct
    {
        const char* mLabel;
        int mRow;
        // The pane's inner right edge is 966 + 400 - 3 = 1363. The action column begins 115 left
        // of it, at 1248, and the drop column 60 left of it, at 1303. The cases therefore point at
        // 1249 and 1323, while 1000 falls on the name, which is neither.
        float mX;
        int mExpectRow;
        bool mAction;
        bool mDrop;
    } tCases[] = {
        { "self menu row", 0, 1000.0f, 0, false, false },
        { "armour row, its action", 1, 966.0f + 400.0f - 3.0f - 115.0f + 1.0f, 1, true, false },
        { "inventory row, drop past the action text", 2, 966.0f + 400.0f - 3.0f - 60.0f + 20.0f, 2, false, true },
        { "past the item count", 6, 1000.0f, -1, false, false },
    };
    for (const auto& rCase : tCases) {
        mLevel->HandleCharacterPaneInput(static_cast<int>(rCase.mX), static_cast<int>(RowY(rCase.mRow)), false);
        EXPECT_EQ(mLevel->GetCharacterHoverRow(), rCase.mExpectRow) << rCase.mLabel;
        EXPECT_EQ(mLevel->IsActionHovered(), rCase.mAction) << rCase.mLabel;
        EXPECT_EQ(mLevel->IsDropHovered(), rCase.mDrop) << rCase.mLabel;
    }
    // A point off the pane must clear the row left by the case before, or a later click could act
    // on a row the mouse has left.
    mLevel->HandleCharacterPaneInput(100, 100, false);
    EXPECT_EQ(mLevel->GetCharacterHoverRow(), -1) << "outside the pane";

    // A stunned player may not unequip or drop; plain clicks still examine.
    mPlayer->SetTurnsToRecover(2);
    // With -1 in place beforehand, any instruction given by a click shows up as a change, which
    // means that a turn was spent.
    Actor::xInstruction = -1;
    // The arguments are the row, then whether its action and whether its drop was clicked; both
    // false is a plain click. Row 1 is the armour and row 2 the herbs.
    mLevel->CharacterHandleItemUse(1, true, false);
    mLevel->CharacterHandleItemUse(2, false, true);
    EXPECT_NE(mPlayer->GetArmor(), nullptr);
    EXPECT_EQ(mPlayer->GetInventorySize(), 3);
    EXPECT_EQ(Actor::xInstruction, -1);
    const size_t tBefore = Console().size();
    mLevel->CharacterHandleItemUse(2, false, false);
    EXPECT_GT(Console().size(), tBefore) << "examining prints the description";

    // Able again: with one armour allowed the armour's row has no action of its own, so
    // a click on its action column takes nothing off; its Drop takes the turn.
    mPlayer->SetTurnsToRecover(0);
    mLevel->CharacterHandleItemUse(1, true, false);
    EXPECT_NE(mPlayer->GetArmor(), nullptr);
    EXPECT_EQ(Actor::xInstruction, -1);
    mLevel->CharacterHandleItemUse(1, false, true);
    EXPECT_EQ(mPlayer->GetArmor(), nullptr);
    EXPECT_EQ(Actor::xInstruction, Actor::cxInstructionDone);
    // Rows beyond the list do nothing.
    Actor::xInstruction = -1;
    // With the armour gone each inventory line moves up one row number. The rebuild has to come
    // before the next click, because row numbers are read against the rebuilt list.
    mLevel->ReconstituteInventory();
    mLevel->CharacterHandleItemUse(9, false, true);
    EXPECT_EQ(Actor::xInstruction, -1);
    mLevel->CharacterHandleItemUse(1, false, true);
    EXPECT_EQ(Actor::xInstruction, Actor::cxInstructionDone) << "now row 1 is the first inventory line";
}

// A script run between two ticks may take an item away before a frame rebuilds the
// rows: the click then answers for what the pane holds now, not for the item gone.
TEST_F(ScreenTest, AClickAfterAScriptTookAnItemReadsTheRebuiltRows)
{
    ControlManager* tControls = new ControlManager();
    tControls->SetupControls();
    const std::unique_ptr<ControlManager> tOwner(tControls);
    // Declared after the owner, so it is destroyed first: the global pointer is put back before
    // the control manager it points to is deleted.
    const ValueGuard<ControlManager*> tControlsGuard(Global::Shared()->gControlManager, tControls);
    InventoryItem* tHerb = Item("Herb");
    tHerb->SetDescription("A bitter herb.");
    InventoryItem* tStone = Item("Stone");
    tStone->SetDescription("A smooth stone.");
    mPlayer->ReceiveItem(tHerb);
    mPlayer->ReceiveItem(tStone);
    mLevel->Update();
    ASSERT_EQ(mLevel->GetInventoryLineCount(), 2);
    // Taken while both lines are there. Losing the stone lowers the block by one line, which puts
    // row 1, the herb, exactly at this height: with a line height of 20 both work out at 566.
    const int tStoneRowY = static_cast<int>(RowY(2));

    mPlayer->LoseItem("Stone");
    const size_t tBefore = Console().size();
    tControls->SetMouseCoordsByCanvas(1000, tStoneRowY, -700);
    // The order matters: the press is reported, the controls take it in, the level reads it during
    // its Update, and PostUpdate closes the tick.
    tControls->InformOfPress(-2, 1, -2);
    tControls->Update(false, false);
    mLevel->Update();
    tControls->PostUpdate();
    EXPECT_EQ(mLevel->GetInventoryLineCount(), 1);
    // The rows closed up under the mouse: the herb is examined, and the stone is not read.
    EXPECT_EQ(ConsoleFrom(tBefore), std::vector<std::string>{ "A bitter herb." });
}

TEST_F(ScreenTest, FogAroundAPlayerAlone)
{
    // The attic's only way is down, which is never lit.
    mPlayer->SetRoom(Room("Attic"));
    // A rebuild keeps the last grid as the previous one, works out a new current grid and sets the
    // blend timer back to 0.
    mLevel->RebuildFogInfo();
    EXPECT_EQ(mLevel->GetFogTimer(), 0);
    // The player's room (0, 0 on the map) is grid cell 24, 24; it is capped at 1.
    EXPECT_FLOAT_EQ(mLevel->GetFogCurrent(24, 24), 1.0f);
    EXPECT_NEAR(mLevel->GetFogCurrent(0, 0), 0.15f, 0.001f) << "far cells stay dark";
    EXPECT_NEAR(mLevel->GetFogCurrent(47, 47), 0.15f, 0.001f);
    // Blend: at timer 0 the old (zero) grid shows fully.
    EXPECT_FLOAT_EQ(mLevel->GetFogAlpha(24, 24), 1.0f);
    // The fog's alpha is 1 minus the blended light, and the blend from old to new takes 20 ticks.
    // This cell goes from 0 to 1, so after 10 ticks its light and its alpha are both 0.5.
    for (int i = 0; i < 10; i++) mLevel->Update();
    EXPECT_FLOAT_EQ(mLevel->GetFogAlpha(24, 24), 0.5f);
    for (int i = 0; i < 10; i++) mLevel->Update();
    EXPECT_FLOAT_EQ(mLevel->GetFogAlpha(24, 24), 0.0f);

    // One room's spacing from the light a cell reaches 0.225.
    Room("Attic")->SetPosition(1, 0, 0);
    // The attic moves 100 map units away, so the cell keeps the base of 0.15 and gains 0.075 from
    // the player's light. The full light of the first rebuild becomes the previous value.
    mLevel->RebuildFogInfo();
    EXPECT_FLOAT_EQ(mLevel->GetFogCurrent(24, 24), 0.225f);
    EXPECT_FLOAT_EQ(mLevel->GetFogPrevious(24, 24), 1.0f);
}

TEST_F(ScreenTest, FogLightsHorizontalNeighboursOnly)
{
    // Rooms one spacing apart: each horizontal neighbour adds 0.075 to a cell one room
    // away, the stairs add nothing.
    Room("Hall")->SetPosition(2, 2, 0);
    Room("North Room")->SetPosition(2, 1, 0);
    Room("East Room")->SetPosition(3, 2, 0);
    Room("Attic")->SetPosition(1, 2, 1);
    mLevel->RebuildFogInfo();
    const float tNorthCell = mLevel->GetFogCurrent(24 + 0, 24 + 0);
    (void)tNorthCell;
    // Map point (200, 100) is the north room: cell (750 + 200) / 31.25 = 30.4 -> cell
    // (32, 28) is 50 from it; the attic's point (100, 200) gets only the player's light.
    auto Cell = [](float pMapX, float pMapY, int& rI, int& rJ) {
        // The grid starts at -750 on both axes with cells 31.25 wide, and the cast drops the
        // fraction. Map point (200, 100) gives 30.4 and 27.2, so cell 30, 27.
        rI = static_cast<int>((pMapX + 750.0f) / 31.25f);
        rJ = static_cast<int>((pMapY + 750.0f) / 31.25f);
    };
    int tI = 0, tJ = 0;
    Cell(200.0f, 100.0f, tI, tJ);
    EXPECT_GT(mLevel->GetFogCurrent(tI, tJ), 0.5f) << "north neighbour lit";
    Cell(100.0f, 200.0f, tI, tJ);
    // A lit neighbour brings its own cell above 0.5, as the north room shows, so a value below 0.3
    // means that the stairs passed no light on.
    EXPECT_LT(mLevel->GetFogCurrent(tI, tJ), 0.3f) << "the room above is not lit";

    ValueGuard<bool> tOff(MirefellLevel::xDisableDynamicFog, true);
    const float tBefore = mLevel->GetFogCurrent(tI, tJ);
    const int tTimer = mLevel->GetFogTimer();
    mLevel->HandleNewTurn();
    EXPECT_EQ(mLevel->GetFogTimer(), tTimer) << "dynamic fog off changes nothing";
    EXPECT_EQ(mLevel->GetFogCurrent(tI, tJ), tBefore);
}

TEST_F(ScreenTest, DamagePopUpTimings)
{
    // A positive number is damage, 0 means that kind of damage plays no part, and -1 is a miss or
    // a resisted hit, which does not blink. A pop-up lasts 35 updates, or 85 when the target is at
    // no health and does not persist.
    const struct
    {
        const char* mLabel;
        int mHealthAfter;
        bool mPersists;
        int mHealthDamage;
        int mWillDamage;
        int mUpdates;
        bool mBlinksAtOne;
    } tCases[] = {
        { "a hit of 5", 10, false, 5, 0, 35, true },
        { "a miss", 10, false, 0, -1, 35, false },
        { "resisted", 10, false, -1, 0, 35, false },
        { "both missed", 10, false, -1, -1, 35, false },
        { "knocked out", 0, false, 12, 0, 85, true },
        { "down but persists", 0, true, 12, 0, 35, true },
    };
    for (const auto& rCase : tCases) {
        Actor* tRat = NewActor("Rat", "Hall");
        CombatStats tStats{};
        tStats.mHealth = rCase.mHealthAfter;
        tStats.mHealthMax = 20;
        tStats.mWillpower = 5;
        tStats.mWillpowerMax = 5;
        tRat->SetCombatStatistics(tStats);
        tRat->SetPersistFlag(rCase.mPersists);
        mLevel->BeginDamageAnimation(tRat, rCase.mHealthDamage, rCase.mWillDamage);
        ASSERT_TRUE(mLevel->IsBlockingTurnChange()) << rCase.mLabel;
        EXPECT_EQ(MirefellLevel::IsDamageBlinking(1, rCase.mHealthDamage, rCase.mWillDamage), rCase.mBlinksAtOne)
            << rCase.mLabel;
        // Counting from 1 stops one update short: 34 for a case of 35. The single Update after the
        // check must then end the pop-up, which pins its length exactly.
        for (int i = 1; i < rCase.mUpdates; i++) mLevel->Update();
        EXPECT_TRUE(mLevel->IsDamageAnimating()) << rCase.mLabel << " one update before its end";
        mLevel->Update();
        EXPECT_FALSE(mLevel->IsDamageAnimating()) << rCase.mLabel;
        EXPECT_EQ(mLevel->GetDamageQueue()->GetListSize(), 0) << rCase.mLabel;
        // Frees the name for the next case, which makes a new actor called Rat.
        mEntities->RemovePointer("Rat");
    }
    // Blink ticks of a hit: 0, 1, 4, 5, 8, 9, 12, 13 leave the picture out.
    std::vector<int> tBlinks;
    // The picture is left out for two ticks of every four during the first 16. Ticks 16 and 17
    // would be next in the rhythm, so running on to 19 shows that the blinking has stopped.
    for (int t = 0; t < 20; t++)
        if (MirefellLevel::IsDamageBlinking(t, 3, 0)) tBlinks.push_back(t);
    EXPECT_EQ(tBlinks, (std::vector<int>{ 0, 1, 4, 5, 8, 9, 12, 13 }));

    // Off: nothing is queued.
    ValueGuard<bool> tOff(MirefellLevel::xAnimateDamage, false);
    mLevel->BeginDamageAnimation(mPlayer, 3, 0);
    EXPECT_FALSE(mLevel->IsDamageAnimating());
}

TEST_F(ScreenTest, TwoPopUpsPlayOneAfterTheOtherAndHoldTheTurn)
{
    Actor* tRat = NewActor("Rat", "Hall");
    CombatStats tStats{};
    tStats.mHealth = 10;
    tStats.mWillpower = 10;
    tRat->SetCombatStatistics(tStats);
    ASSERT_TRUE(Run("ML_BeginDamageAnimation(" + std::to_string(tRat->GetID()) + ", 3, 0)\n"
                    "ML_BeginDamageAnimation(" + std::to_string(tRat->GetID()) + ", 0, 4)"));
    EXPECT_EQ(mLevel->GetDamageQueue()->GetListSize(), 2);
    // The second pop-up does not start its own 35 updates until the first is done. If both ran
    // together the queue would be empty here, and the turn would be released too early.
    for (int i = 0; i < 35; i++) mLevel->Update();
    EXPECT_EQ(mLevel->GetDamageQueue()->GetListSize(), 1);
    EXPECT_TRUE(mLevel->IsBlockingTurnChange());
    for (int i = 0; i < 35; i++) mLevel->Update();
    EXPECT_FALSE(mLevel->IsBlockingTurnChange());
}

TEST_F(ScreenTest, UnderlaysRefuseBadIndexesAndCountsPastTheBound)
{
    mLibrary->AddPath("Root/Images/Test/Plans/Plan");
    mLibrary->RegisterPointer("Root/Images/Test/Plans/Plan", new BirchBitmap(), BirchBitmap::DeleteThis);
    // Two underlays have the indexes 0 and 1, so the third call is one past the end. It has to be
    // ignored without failing the script, and so does a path that names no image.
    ASSERT_TRUE(Run("ML_AllocateUnderlays(2)\n"
                    "ML_SetUnderlay(0, 0, 10, 20, \"Root/Images/Test/Plans/Plan\")\n"
                    "ML_SetUnderlay(1, 0, 10, 20, \"Root/Images/Test/Nothing\")\n"
                    "ML_SetUnderlay(2, 0, 10, 20, \"Root/Images/Test/Plans/Plan\")"));
    EXPECT_EQ(mLevel->GetUnderlayCount(), 2);
    EXPECT_NE(mLevel->GetUnderlayImage(0), nullptr);
    EXPECT_EQ(mLevel->GetUnderlayImage(1), nullptr) << "a path naming no image";
    EXPECT_EQ(mLevel->GetUnderlayImage(2), nullptr) << "index equal to the count is ignored";

    // Counts past the bound are refused with a message and the two underlays stay;
    // the largest allowed count is taken.
    for (const char* rCount : { "1025", "100000000", "2147483648" }) {
        // Made anew for each count, so that every refusal has to print its own message. The last
        // count is one more than a signed 32-bit integer can hold, so it must be refused before it
        // is narrowed to one.
        ktest::StderrCapture tErr;
        ASSERT_TRUE(Run(std::string("ML_AllocateUnderlays(") + rCount + ")"));
        EXPECT_NE(tErr.Text().find("underlays asked for, at most 1024 allowed"), std::string::npos) << rCount;
        EXPECT_EQ(mLevel->GetUnderlayCount(), 2) << rCount;
        EXPECT_NE(mLevel->GetUnderlayImage(0), nullptr) << rCount;
    }
    ASSERT_TRUE(Run("ML_AllocateUnderlays(1024)"));
    EXPECT_EQ(mLevel->GetUnderlayCount(), 1024);
    ASSERT_TRUE(Run("ML_AllocateUnderlays(0)"));
    EXPECT_EQ(mLevel->GetUnderlayCount(), 0);
}

TEST_F(ScreenTest, IconsGlideAlongAnEaseOutAndRestartFromWhereTheyAre)
{
    ValueGuard<bool> tMove(MirefellLevel::xActorIconsMove, true);
    ValueGuard<int> tTicks(MirefellLevel::xActorMoveTicks, 15);
    // Tick 1 is not a multiple of 15, the ticks on which a resting icon is looked at again.
    Global::Shared()->gLogicTicks = 1;
    Actor* tRat = NewActor("Rat", "North Room");
    // The first placement makes the actor's pack and puts the icon straight at its place without a
    // glide; it then fades in over 15 updates.
    mLevel->AddActorToList(tRat, 150.0f, 150.0f);
    ActorIconPack* rPack = mLevel->FindIconPack(static_cast<unsigned int>(tRat->GetID()));
    ASSERT_NE(rPack, nullptr);
    EXPECT_EQ(rPack, tRat->GetIconPack());
    EXPECT_TRUE(rPack->mIsVisible) << "next to the player";
    EXPECT_FLOAT_EQ(rPack->mColor.a, 0.0f) << "it fades in";
    for (int i = 0; i < 15; i++) mLevel->UpdateActorIcons();
    EXPECT_FLOAT_EQ(rPack->mColor.a, 1.0f);

    // At rest, a new target starts a glide (the rat is not the player: no delay past 2).
    srand(3);
    mLevel->AddActorToList(tRat, 250.0f, 150.0f);
    // The random delay is kept as a negative timer that counts up to 0, where the glide begins.
    const int tDelay = -rPack->mTimer;
    ASSERT_GE(tDelay, 0);
    ASSERT_LE(tDelay, 2);
    for (int i = 0; i < tDelay + 5; i++) mLevel->UpdateActorIcons();
    MirefellLevel::ResolveIconPosition(rPack);
    // The ease-out covers 1 - (1 - t)² of the way. After 5 of 15 updates that is 1 - 4/9, or about
    // 0.556, which puts the icon near 205.56; an even glide would have reached only 183.33.
    EXPECT_NEAR(rPack->mCurrentX, 150.0f + 100.0f * (1.0f - (10.0f / 15.0f) * (10.0f / 15.0f)), 0.01f);
    // A move during the glide restarts it from the icon's current place.
    const float tHere = rPack->mCurrentX;
    // A restart takes no delay, since a pause in the middle of a glide would show as a stop. The
    // start is the place reached so far, so the icon does not jump.
    mLevel->AddActorToList(tRat, 250.0f, 250.0f);
    EXPECT_EQ(rPack->mTimer, 0);
    EXPECT_FLOAT_EQ(rPack->mStartX, tHere);
    for (int i = 0; i < 15; i++) mLevel->UpdateActorIcons();
    MirefellLevel::ResolveIconPosition(rPack);
    EXPECT_FLOAT_EQ(rPack->mCurrentX, 250.0f);
    EXPECT_FLOAT_EQ(rPack->mCurrentY, 250.0f);

    // An actor that stood nowhere for a while is dropped from the list at rest; its
    // icon comes back when a room places it again.
    tRat->SetRoom(nullptr);
    // 29 ticks after the last placement. The pack leaves the list but is not deleted, as the actor
    // still points to it, and the next placement puts the same pack back.
    Global::Shared()->gLogicTicks = 30;
    mLevel->UpdateActorIcons();
    EXPECT_FALSE(mLevel->GetActorIconList()->IsElementOnList(rPack));
    EXPECT_EQ(tRat->GetIconPack(), rPack) << "the actor keeps its pack";
    tRat->SetRoom(Room("North Room"));
    mLevel->AddActorToList(tRat, 150.0f, 150.0f);
    EXPECT_TRUE(mLevel->GetActorIconList()->IsElementOnList(rPack));
    EXPECT_EQ(mLevel->FindIconPack(static_cast<unsigned int>(tRat->GetID())), rPack);

    // The actor's end takes its pack off the list.
    mEntities->RemovePointer("Rat");
    // Deletions are held in a queue; the pack's removal from the list is checked after the flush
    // has carried them out.
    mGarbage.Flush();
    EXPECT_EQ(mLevel->GetActorIconList()->GetListSize(), 0);
}

TEST_F(ScreenTest, IconVisibility)
{
    Room("Attic")->SetPosition(0, 0, 1);
    Actor* tNear = NewActor("Near", "East Room");
    Actor* tAbove = NewActor("Above", "Attic");
    Actor* tHidden = NewActor("Hidden", "Hall");
    tHidden->AddObscurer(mPlayer->GetID());
    Actor* tNowhere = NewActor("Nowhere", nullptr);
    const struct
    {
        Actor* mActor;
        bool mVisible;
        // An actor standing in no room has its ID in the pack set to 0, which cuts the link
        // between them. An actor that is merely out of sight keeps it.
        bool mKeepsID;
    } tCases[] = {
        { mPlayer, true, true }, { tNear, true, true }, { tAbove, false, true }, { tHidden, false, true },
        { tNowhere, false, false },
    };
    for (const auto& rCase : tCases) {
        ActorIconPack tPack;
        tPack.Initialize();
        tPack.mActorID = static_cast<uint32_t>(rCase.mActor->GetID());
        tPack.mWasVisible = true;
        EXPECT_EQ(mLevel->RecheckVisibility(&tPack), rCase.mVisible) << rCase.mActor->GetName();
        EXPECT_EQ(tPack.mActorID != 0, rCase.mKeepsID) << rCase.mActor->GetName();
    }
    // Off the player's floor at both ends of the glide, the icon does not fade out.
    ActorIconPack tPack;
    tPack.Initialize();
    tPack.mActorID = static_cast<uint32_t>(tAbove->GetID());
    tPack.mWasVisible = true;
    // One end of the glide on the player's floor is enough to keep mWasVisible set, and with it
    // the fade-out. With both ends on floor 1 the flag is cleared.
    tPack.mStartFloor = 0;
    mLevel->RecheckVisibility(&tPack);
    EXPECT_TRUE(tPack.mWasVisible) << "started on the player's floor";
    tPack.mStartFloor = 1;
    tPack.mTargetFloor = 1;
    mLevel->RecheckVisibility(&tPack);
    EXPECT_FALSE(tPack.mWasVisible);
}

TEST_F(ScreenTest, AnIconAtRestFadesOutWhenItsActorIsHidden)
{
    ValueGuard<bool> tMove(MirefellLevel::xActorIconsMove, true);
    ValueGuard<int> tTicks(MirefellLevel::xActorMoveTicks, 15);
    Global::Shared()->gLogicTicks = 1;
    Actor* tRat = NewActor("Rat", "North Room");
    mLevel->AddActorToList(tRat, 150.0f, 150.0f);
    ActorIconPack* rPack = tRat->GetIconPack();
    for (int i = 0; i < 15; i++) mLevel->UpdateActorIcons();
    ASSERT_FLOAT_EQ(rPack->mColor.a, 1.0f);

    // Unmoved, the icon is looked at again on ticks that are multiples of 15.
    tRat->AddObscurer(mPlayer->GetID());
    // 44 falls between two looks and 45 is 3 times 15, so the hidden rat's icon changes on the
    // second call, although its place is the same in both.
    Global::Shared()->gLogicTicks = 44;
    mLevel->AddActorToList(tRat, 150.0f, 150.0f);
    EXPECT_TRUE(rPack->mIsVisible) << "not looked at between";
    Global::Shared()->gLogicTicks = 45;
    srand(1);
    mLevel->AddActorToList(tRat, 150.0f, 150.0f);
    EXPECT_FALSE(rPack->mIsVisible);
    EXPECT_TRUE(rPack->mWasVisible);
    // Runs until the timer stands at 8, whatever delay was drawn, and the limit of 17 keeps a
    // stuck timer from looping for ever. The alpha is then 1 - 8/15, about 0.467.
    for (int i = 0; i < 17 && rPack->mTimer < 8; i++) mLevel->UpdateActorIcons();
    EXPECT_NEAR(rPack->mColor.a, 1.0f - 8.0f / 15.0f, 0.001f) << "half way out";
    // Ten more updates pass the end of the fade at 15, so the alpha must stop at 0 and not go
    // below it.
    for (int i = 0; i < 10; i++) mLevel->UpdateActorIcons();
    EXPECT_FLOAT_EQ(rPack->mColor.a, 0.0f);
    EXPECT_FLOAT_EQ(rPack->mCurrentX, 150.0f);
}

TEST_F(ScreenTest, ContextEntriesFollowThePanesOrder)
{
    Actor* tRat = NewActor("Rat", "Hall");
    NewActor("Ghost", "Hall")->AddObscurer(mPlayer->GetID());
    InventoryItem* tApple = Item("Apple");
    InventoryItem* tBread = Item("Bread");
    Room("Hall")->RegisterItem(tApple);
    Room("Hall")->RegisterItem(Item("Apple"));
    Room("Hall")->RegisterItem(tBread);
    WorldContainer* rChest = WorldContainer::SpawnContainerIn("Hall", nullptr);
    RootEffect* nMist = new RootEffect();
    nMist->SetDisplayName("[Mist]");
    Room("Hall")->RegisterEffect(nMist);
    // Actors come first, then item stacks, then containers. The hidden ghost takes no index, and
    // the two apples share one whose target is the apple registered first. The mist opens no menu
    // at index 4.
    const struct
    {
        int mIndex;
        void* mTarget;
    } tCases[] = {
        { 0, tRat }, { 1, tApple }, { 2, tBread }, { 3, rChest }, { 4, nullptr }, { 5, nullptr }, { -1, nullptr },
    };
    for (const auto& rCase : tCases) {
        // Closes the menu of the case before; otherwise an index that opens nothing would still
        // find it visible.
        mLevel->HideContextMenu();
        mLevel->ShowContextMenuAround(rCase.mIndex);
        EXPECT_EQ(mLevel->IsContextMenuVisible(), rCase.mTarget != nullptr) << rCase.mIndex;
        if (!rCase.mTarget) continue;
        // The first option, "Examine", acts on the entry.
        const ContextOption* rFirst = static_cast<ContextOption*>(mLevel->GetContextMenu()->GetOptionList()->GetHead());
        ASSERT_NE(rFirst, nullptr);
        EXPECT_EQ(rFirst->rArgument, rCase.mTarget) << rCase.mIndex;
    }
}

} // namespace
