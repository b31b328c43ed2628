// The room-graph level built through its scripts: room lookup, rebuilding the
// rooms, placing items, the key wait, system lines and the errors its script
// functions report.
#include "roomgraph/level/MirefellLevel.h"

#include "menus/flex/FlexMenu.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"
#include "roomgraph/RoomGraphFixture.h"
#include "roomgraph/items/InventorySubClass.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// The fixture drives the level the way the game's scripts do: Begin writes construction code as
// text, Build runs it and fetches the finished level, and PressKey and ClearKeys feed input to a
// control manager owned by the fixture. That manager stands in the global slot, so a test reports
// an input first and then calls the level's own Update to have it served.
class MirefellLevelTest : public ktest::RoomGraphTest
{
protected:
    void SetUp() override
    {
        RoomGraphTest::SetUp();
        mControls.SetupControls();
    }
    // Begins a level and adds rooms, leaving it active and unfinished.
    std::string Begin(std::initializer_list<const char*> pRooms)
    {
        std::string tScript = "ML_BeginLevelConstruction(0)\n";
        // Rooms are added in list order, so the first name ends up in slot 0. Nothing runs here:
        // the caller gets text and can append more script before passing it to Run.
        for (const char* rRoom : pRooms) tScript += "ML_AddRoom(\"" + RoomScript(rRoom) + "\")\n";
        return tScript;
    }
    // A level built from the rooms and handed to the map manager.
    MirefellLevel* Build(std::initializer_list<const char*> pRooms)
    {
        // Finalizing and ending both act on the active object left by the begin call, so they
        // belong in the same run and in this order. EXPECT does not stop the helper, so a failed
        // build still reaches Fetch and may hand back null.
        EXPECT_TRUE(Run(Begin(pRooms) + "ML_FinalizeRooms()\nML_EndLevelConstruction()\n"));
        return MirefellLevel::Fetch();
    }
    void PressKey()
    {
        mControls.InformOfPress(4, -2, -2);
        mControls.Update(true, true);
    }
    void ClearKeys()
    {
        // The release names the same code that PressKey pressed. Call this between two presses, so
        // that the second counts as a new press and not as a key still held.
        mControls.InformOfRelease(4, -2, -2);
        mControls.Update(true, true);
        mControls.Update(true, true);
    }

    ControlManager mControls;
    // Declared after mControls on purpose: members are destroyed in reverse order, so the guard
    // ends before the manager it points to.
    ktest::ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager, &mControls};
};

TEST_F(MirefellLevelTest, RoomsAreFoundWithoutCaseAndTheFirstOfANameWins)
{
    // Hall and HALL differ only in case, so both match one lookup. The duplicate is still kept as
    // a room of its own, which is why the count is 3 and Cellar sits in slot 2.
    MirefellLevel* rLevel = Build({ "Hall", "HALL", "Cellar" });
    ASSERT_NE(rLevel, nullptr);
    EXPECT_STREQ(rLevel->GetName(), "Unnamed MirefellLevel");
    EXPECT_EQ(rLevel->GetRoomCount(), 3);
    EXPECT_EQ(rLevel->GetRoom("hall"), rLevel->GetRoomBySlot(0));
    EXPECT_EQ(rLevel->GetRoom("CELLAR"), rLevel->GetRoomBySlot(2));
    EXPECT_EQ(rLevel->GetRoom("Attic"), nullptr);
    EXPECT_EQ(rLevel->GetRoom(nullptr), nullptr);
}

TEST_F(MirefellLevelTest, FinalizingAgainKeepsOnlyTheNewRoomsAndFreesNoActorsRoom)
{
    MirefellLevel* rLevel = Build({ "Old" });
    MirefellRoom* rOld = rLevel->GetRoom("Old");
    Actor* tActor = new Actor();
    // The entity list gets the actor together with its deleter, so the test must not delete it.
    mEntities->RegisterPointer("Wanderer", tActor, RootObject::DeleteThis);
    // The link runs both ways: the actor points at the room and the room lists the actor.
    // Rebuilding has to undo the actor's side, or it would keep a pointer to a deleted room.
    tActor->SetRoom(rOld);
    rOld->RegisterActor(tActor);

    // An empty construction list changes nothing.
    rLevel->FinalizeRooms();
    EXPECT_EQ(rLevel->GetRoom("Old"), rOld);

    // Build ended the construction, so the level has to be made the active object again before
    // rooms can be added. There is no second begin call, so the same level is rebuilt, and rOld
    // must not be used after this run.
    mLibrary->PushActiveEntity(rLevel);
    ASSERT_TRUE(Run("ML_AddRoom(\"" + RoomScript("New") + "\")\nML_FinalizeRooms()\n"));
    mLibrary->PopActiveEntity();
    EXPECT_EQ(rLevel->GetRoomCount(), 1);
    EXPECT_EQ(rLevel->GetRoom("Old"), nullptr);
    ASSERT_NE(rLevel->GetRoom("New"), nullptr);
    // The actor no longer points at the deleted room (the sanitizer build checks the rest).
    EXPECT_EQ(tActor->GetRoom(), nullptr);
}

TEST_F(MirefellLevelTest, SpawnItemInPlacesByRoomNameAndDeletesWhatLandsNowhere)
{
    MirefellLevel* rLevel = Build({ "Hall", "playerinv" });
    struct Case
    {
        const char* mPlace;
        const char* mRoom;   // the room that receives the item, or null
        const char* mReport; // part of the debug line, or null
    };
    // Exact playerinv goes to the room of that name, but PLAYERINV is not matched to it without
    // case as hALL is to Hall: it is reported as having no owner. CHARINV| with nothing after it
    // gives that report too, while CHARINV|Mira is reported as a missing room. A null place gives
    // no message at all.
    const Case cxCases[] = {
        { "Hall", "Hall", nullptr },
        { "hALL", "Hall", nullptr },
        { "playerinv", "playerinv", nullptr },
        { "PLAYERINV", nullptr, "has no owner there" },
        { "CHARINV|", nullptr, "has no owner there" },
        { "CHARINV|Mira", nullptr, "SpawnItemIn: Error, no room CHARINV|Mira\n" },
        { "Attic", nullptr, "SpawnItemIn: Error, no room Attic\n" },
        { nullptr, nullptr, nullptr },
    };
    for (const Case& rCase : cxCases) {
        // The level is shared by all the cases and items pile up in it, so each case compares
        // against the totals taken just before its own call.
        const int tHall = rLevel->GetRoom("Hall")->GetItemsTotal();
        const int tOther = rLevel->GetRoom("playerinv")->GetItemsTotal();
        // Each case needs a new item, because SpawnItemIn takes it over whether it lands in a room
        // or not.
        InventoryItem* tItem = new InventoryItem();
        ktest::StderrCapture tErr;
        rLevel->SpawnItemIn(tItem, rCase.mPlace);
        const std::string tText = tErr.Stop();
        // A null place cannot be streamed as text, so the failure message needs this substitute.
        const char* rPlace = rCase.mPlace ? rCase.mPlace : "(null)";
        EXPECT_EQ(rLevel->GetRoom("Hall")->GetItemsTotal() - tHall, rCase.mRoom && !strcmp(rCase.mRoom, "Hall") ? 1 : 0) << rPlace;
        EXPECT_EQ(rLevel->GetRoom("playerinv")->GetItemsTotal() - tOther, rCase.mRoom && !strcmp(rCase.mRoom, "playerinv") ? 1 : 0)
            << rPlace;
        if (rCase.mReport) EXPECT_NE(tText.find(rCase.mReport), std::string::npos) << rPlace << ": " << tText;
        else EXPECT_EQ(tText, "") << rPlace;
    }
    // A null item adds nothing: the 2 in Hall are those from the Hall and hALL cases.
    rLevel->SpawnItemIn(nullptr, "Hall");
    EXPECT_EQ(rLevel->GetRoom("Hall")->GetItemsTotal(), 2);
}

TEST_F(MirefellLevelTest, AKeyPressScriptThatWaitsAgainKeepsItsNewWait)
{
    MirefellLevel* rLevel = Build({ "Hall" });
    // The second script is written first because the text of the first one contains its path.
    const std::string tSecond = Script("Second.lua", "gSecond = LM_GetScriptArgument(0)\n");
    const std::string tFirst =
        Script("First.lua", "gFirst = LM_GetScriptArgument(0)\nML_SetWaitForKeypress(\"" + tSecond + "\", 9)\n");
    ASSERT_TRUE(Run("ML_SetWaitForKeypress(\"" + tFirst + "\", 7)\n"));
    EXPECT_TRUE(rLevel->IsWaitingOnKeypress());

    // Set to true beforehand, so that the false seen below can only come from the level's Update.
    Actor::xAreControlsEnabled = true;
    rLevel->Update();
    // No key yet: the wait holds and the player's controls stay off.
    EXPECT_TRUE(rLevel->IsWaitingOnKeypress());
    EXPECT_FALSE(Actor::xAreControlsEnabled);
    EXPECT_EQ(GlobalText("gFirst"), "nil");

    PressKey();
    // This one update serves the wait with argument 7 and runs First.lua, which sets a new wait
    // with argument 9 while the old one is being served. The old wait must be cleared before the
    // script runs; clearing it afterwards would wipe out the new one.
    rLevel->Update();
    EXPECT_EQ(GlobalNumber("gFirst"), 7.0);
    EXPECT_TRUE(rLevel->IsWaitingOnKeypress());
    EXPECT_STREQ(rLevel->GetKeypressScript(), tSecond.c_str());
    EXPECT_EQ(rLevel->GetKeypressArgument(), 9);

    ClearKeys();
    PressKey();
    // Second.lua asks for no further wait, so this time serving the key leaves the level free.
    rLevel->Update();
    EXPECT_EQ(GlobalNumber("gSecond"), 9.0);
    EXPECT_FALSE(rLevel->IsWaitingOnKeypress());

    // One argument waits without a script.
    ASSERT_TRUE(Run("ML_SetWaitForKeypress(\"" + tFirst + "\")\n"));
    EXPECT_TRUE(rLevel->IsWaitingOnKeypress());
    // The script path is ignored when it comes without its argument, and the script from the
    // earlier waits does not linger.
    EXPECT_EQ(rLevel->GetKeypressScript(), nullptr);
}

TEST_F(MirefellLevelTest, SystemLinesKeepTheirCountAndIgnoreOtherIndexes)
{
    MirefellLevel* rLevel = Build({ "Hall" });
    // One number sets the count, while a number and a text set a single line. With a count of 3
    // the valid indexes are 0 to 2, so 3 and -1 are dropped without failing the script.
    ASSERT_TRUE(Run("ML_SetSystemLines(3)\nML_SetSystemLines(0, \"Day 1\")\nML_SetSystemLines(2, \"Rain\")\n"
                    "ML_SetSystemLines(3, \"Lost\")\nML_SetSystemLines(-1, \"Lost\")\n"));
    EXPECT_EQ(rLevel->GetTotalSystemLines(), 3);
    EXPECT_STREQ(rLevel->GetSystemLine(0), "Day 1");
    // A line inside the count that was never set reads as null, not as empty text.
    EXPECT_EQ(rLevel->GetSystemLine(1), nullptr);
    EXPECT_STREQ(rLevel->GetSystemLine(2), "Rain");
    // The same count keeps the lines; another count empties them.
    rLevel->SetTotalSystemLines(3);
    EXPECT_STREQ(rLevel->GetSystemLine(0), "Day 1");
    rLevel->SetTotalSystemLines(2);
    // Index 0 is still in range after going from 3 to 2, yet its text is gone: lines are not
    // carried over to the new count.
    EXPECT_EQ(rLevel->GetSystemLine(0), nullptr);
    ASSERT_TRUE(Run("ML_SetSystemLines(0)\n"));
    EXPECT_EQ(rLevel->GetTotalSystemLines(), 0);
}

// A count past what the pane can show is refused with a message, and the lines set
// before stay; the largest allowed count is taken.
TEST_F(MirefellLevelTest, SystemLineCountsPastTheBoundAreRefusedAndKeepTheLines)
{
    MirefellLevel* rLevel = Build({ "Hall" });
    ASSERT_TRUE(Run("ML_SetSystemLines(2)\nML_SetSystemLines(0, \"Day 1\")\n"));
    // 65 is the first count past the limit. 2147483648 is one more than a signed 32-bit integer
    // holds, so a count narrowed before the check could turn negative and slip under the bound.
    for (const char* rCount : { "65", "100000000", "2147483648" }) {
        ktest::StderrCapture tErrors;
        ASSERT_TRUE(Run(std::string("ML_SetSystemLines(") + rCount + ")\n"));
        EXPECT_NE(tErrors.Stop().find("system lines asked for, at most 64 allowed"), std::string::npos) << rCount;
        EXPECT_EQ(rLevel->GetTotalSystemLines(), 2) << rCount;
        EXPECT_STREQ(rLevel->GetSystemLine(0), "Day 1") << rCount;
    }
    // With 64 lines the last index is 63, so this fills the very end of the range.
    ASSERT_TRUE(Run("ML_SetSystemLines(64)\nML_SetSystemLines(63, \"Rain\")\n"));
    EXPECT_EQ(rLevel->GetTotalSystemLines(), 64);
    EXPECT_STREQ(rLevel->GetSystemLine(63), "Rain");
}

TEST_F(MirefellLevelTest, ScriptMisuseIsReportedByTheFunctionItself)
{
    struct Case
    {
        const char* mCode;
        const char* mReport;
    };
    // No level exists while these run, which the "no active" rows depend on. Functions with an
    // argument check make it first: ML_AddRoom() complains about its arguments, and only with a
    // path does it get as far as the missing active object. ML_SetWaitForKeypress() accepts an
    // empty list, so it goes straight to the missing level.
    const Case cxCases[] = {
        { "ML_BeginLevelConstruction()", "ML_BeginLevelConstruction: Failed, invalid argument list." },
        { "ML_AddRoom()", "ML_AddRoom: Failed, invalid argument list." },
        { "ML_AddRoom(\"x.lua\")", "ML_AddRoom: Failed, rActiveObject was wrong type, or NULL." },
        { "ML_FinalizeRooms()", "ML_FinalizeRooms: Failed, rActiveObject was wrong type, or NULL." },
        { "ML_EndLevelConstruction()", "ML_EndLevelConstruction: Failed, rActiveObject was wrong type, or NULL." },
        { "ML_PushRoom(\"Hall\") DL_PopActiveEntity()", "ML_PushRoom - Error, no active MirefellLevel.\n" },
        { "ML_WriteToConsole()", "ML_WriteToConsole: Failed, invalid argument list." },
        { "ML_SetWaitForKeypress()", "ML_SetWaitForKeypress - Error, no active MirefellLevel.\n" },
        { "ML_SetSelfMenuScript()", "ML_SetSelfMenuScript: Failed, invalid argument list." },
        { "ML_SetSelfMenuScript(\"a\")", "ML_SetSelfMenuScript - Error, no active MirefellLevel.\n" },
        { "ML_SetSystemMenuScript(\"a\")", "ML_SetSystemMenuScript - Error, no active MirefellLevel.\n" },
        { "ML_SetMagicMenuScript(\"a\")", "ML_SetMagicMenuScript - Error, no active MirefellLevel.\n" },
        { "ML_SetSystemLines()", "ML_SetSystemLines: Failed, invalid argument list." },
        { "gPresent = ML_IsPlayerPresent()", "ML_IsPlayerPresent: Failed, invalid argument list." },
        { "gPresent = ML_IsPlayerPresent(\"Hall\")", "ML_IsPlayerPresent - Error, no active MirefellLevel.\n" },
        { "ML_BeginDamageAnimation(1, 2)", "ML_BeginDamageAnimation: Failed, invalid argument list." },
        { "ML_AllocateUnderlays()", "ML_AllocateUnderlays: Failed, invalid argument list." },
        { "ML_SetUnderlay(0, 0, 0, 0)", "ML_SetUnderlay: Failed, invalid argument list." },
        { "ML_RebuildFogInfo()", "ML_RebuildFogInfo - Error, no active MirefellLevel.\n" },
    };
    for (const Case& rCase : cxCases) {
        ktest::StderrCapture tErr;
        // Misuse is reported as text and does not raise a script error, so Run still succeeds for
        // each row.
        EXPECT_TRUE(Run(rCase.mCode)) << rCase.mCode;
        const std::string tText = tErr.Stop();
        EXPECT_NE(tText.find(rCase.mReport), std::string::npos) << rCase.mCode << ": " << tText;
    }
    // ML_PushRoom leaves an entry on the stack even when it fails, and its row pops that entry
    // itself. A leftover from any row would show up here.
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
    // Without a level the pulse does nothing and reports nothing.
    ktest::StderrCapture tErr;
    EXPECT_TRUE(Run("ML_RunEffectPulse()"));
    EXPECT_EQ(tErr.Stop(), "");

    // With a level: an unknown room answers exactly one false.
    Build({ "Hall" });
    ktest::StderrCapture tRoomErr;
    // select('#') counts the returned values, which tells one false from no value or from several.
    // Hall exists but holds no player, so it answers false without being an error.
    ASSERT_TRUE(Run("gCount = select('#', ML_IsPlayerPresent(\"Attic\"))\ngPresent = ML_IsPlayerPresent(\"Attic\")\n"
                    "gHall = ML_IsPlayerPresent(\"Hall\")\n"));
    EXPECT_NE(tRoomErr.Stop().find("ML_IsPlayerPresent - Error, no room Attic in active level.\n"), std::string::npos);
    EXPECT_EQ(GlobalText("gCount"), "1");
    EXPECT_EQ(GlobalText("gPresent"), "false");
    EXPECT_EQ(GlobalText("gHall"), "false");
}

TEST_F(MirefellLevelTest, MenusOpenFromScriptsAndTheUpdateGivesWayToThem)
{
    MirefellLevel* rLevel = Build({ "Hall" });
    ktest::StderrCapture tErr;
    rLevel->PushSelfMenu();
    EXPECT_EQ(tErr.Stop(), "Error: No script for self-menu population.\n");
    EXPECT_FALSE(mMaps->MenuStackHasContents());

    // The script records the type of the active object, so a value other than nil shows that it
    // ran with something active. Both menus use it, which is why the global is reset before the
    // second one is tried.
    const std::string tFill = Script("Fill.lua", "gFilledType = DL_GetActiveObjectType()\n");
    ASSERT_TRUE(Run("ML_SetSelfMenuScript('" + tFill + "')\nML_SetSystemMenuScript('" + tFill + "')\n"));
    rLevel->PushSelfMenu();
    ASSERT_TRUE(mMaps->MenuStackHasContents());
    EXPECT_NE(GlobalText("gFilledType"), "nil");

    // With a menu up, a key wait is not served; closing the menu lets it through.
    rLevel->WaitOnKeypress();
    PressKey();
    rLevel->Update();
    EXPECT_TRUE(rLevel->IsWaitingOnKeypress());
    // Closing takes two steps: the flag is set here, the next update removes the menu, and only
    // the update after that serves the key. The press is still there because the controls are not
    // updated in between.
    rLevel->FlagForClose();
    rLevel->Update();
    EXPECT_FALSE(mMaps->MenuStackHasContents());
    rLevel->Update();
    EXPECT_FALSE(rLevel->IsWaitingOnKeypress());
    ClearKeys();

    // While a damage pop-up plays the update plays it and nothing else: neither a key
    // wait nor a click on the system button is served before its end.
    const ktest::ValueGuard<bool> tAnimate{MirefellLevel::xAnimateDamage, true};
    Actor* tRat = new Actor();
    mEntities->RegisterPointer("Rat", tRat, RootObject::DeleteThis);
    // The loop stops at the first update that finds the pop-up over, so the caller's next Update
    // is the first one free of it. The limit of 200 turns a pop-up that never ends into a failure
    // instead of a hang.
    auto PlayOut = [rLevel]() {
        for (int i = 0; i < 200 && rLevel->IsDamageAnimating(); i++) rLevel->Update();
        ASSERT_FALSE(rLevel->IsDamageAnimating());
    };
    rLevel->BeginDamageAnimation(tRat, 3, 0);
    rLevel->WaitOnKeypress();
    PressKey();
    rLevel->Update();
    EXPECT_TRUE(rLevel->IsWaitingOnKeypress()) << "the key waits for the pop-up";
    PlayOut();
    // Even the update that ends the pop-up does not serve the key; that takes one more.
    EXPECT_TRUE(rLevel->IsWaitingOnKeypress());
    rLevel->Update();
    EXPECT_FALSE(rLevel->IsWaitingOnKeypress());
    ClearKeys();

    // A click on the system button opens the system menu through its script, once the
    // pop-up is over.
    Run("gFilledType = nil");
    rLevel->BeginDamageAnimation(tRat, 0, 4);
    // The mouse position is set before the press so that the click lands on the system button.
    mControls.SetMouseCoordsByCanvas(2, 2, 0);
    mControls.InformOfPress(-2, 1, -2);
    mControls.Update(true, true);
    rLevel->Update();
    EXPECT_FALSE(mMaps->MenuStackHasContents()) << "the click waits for the pop-up";
    EXPECT_EQ(GlobalText("gFilledType"), "nil");
    PlayOut();
    // The click made during the pop-up is not lost: the controls have not been updated since, so
    // this update still sees it and opens the menu.
    rLevel->Update();
    EXPECT_TRUE(mMaps->MenuStackHasContents());
    EXPECT_NE(GlobalText("gFilledType"), "nil");
}

TEST_F(MirefellLevelTest, ThePlayerIsFoundInItsRoom)
{
    MirefellLevel* rLevel = Build({ "Hall", "Cellar" });
    Actor* tHero = new Actor();
    tHero->SetPlayerControlled(true);
    mEntities->RegisterPointer("Hero", tHero, RootObject::DeleteThis);
    // Set on both sides, actor and room, as a placed actor would be.
    tHero->SetRoom(rLevel->GetRoom("Cellar"));
    rLevel->GetRoom("Cellar")->RegisterActor(tHero);
    // The second name is in lower case although the room is Cellar, so this also checks that the
    // script function finds rooms without case.
    ASSERT_TRUE(Run("gHall = ML_IsPlayerPresent(\"Hall\")\ngCellar = ML_IsPlayerPresent(\"cellar\")\n"));
    EXPECT_EQ(GlobalText("gHall"), "false");
    EXPECT_EQ(GlobalText("gCellar"), "true");
}

} // namespace
