// Field activation, exits, triggers and invisibility zones on a small hand-made level
// whose records the test adds; scripts record what they were handed.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExaminePackage.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/InvisZonePackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TriggerPackage.h"
#include "core/base/SysVar.h"
#include "menus/dialogue/WorldDialogue.h"

#include "AdventureLevelFixture.h"
#include "FieldFixture.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// The level a test's script hands to the map manager.
ktest::GridLevel* gSwapTo = nullptr;

// Places doors, chests, switches, areas, exits, triggers and zones straight into a level's lists,
// then calls the level's activation and collision checks with chosen points or actors. The level
// answers through its return value, its transition fields and the scripts it runs; those scripts
// append to the Lua global gxLog, so the log shows which ones ran, in what order, and with which
// argument. The helpers act on whatever mLevel points to, so a test that builds a new level must
// do so before adding objects, and must clear gxLog before reading it afresh.
class ActivateTest : public ktest::FieldTest
{
public:
    void SetUp() override
    {
        // Comes first because the hook, the level and the script files below use what the base
        // fixture sets up.
        ktest::FieldTest::SetUp();
        AdventureLevel::HookToLuaState(L());
        mLevel = MakeLevel(20, 20);
        mLevel->SetName("Grove");
        mExamine = Script("Examine.lua", "gxLog = (gxLog or '') .. '|E:' .. LM_GetScriptArgument(0)\n");
        mLevel->SetExaminationScript(mExamine.c_str());
        // This path and the next are statics of AdventureLevel, shared by all levels, so they need
        // setting only once per test while the examination script belongs to a level.
        ResetString(AdventureLevel::xItemListPath, Script("Item.lua", "gxLog = (gxLog or '') .. '|I:' .. LM_GetScriptArgument(0)\n").c_str());
        ResetString(AdventureLevel::xCatalystHandlerPath,
                    Script("Catalyst.lua", "gxLog = (gxLog or '') .. '|C:' .. LM_GetScriptArgument(0)\n").c_str());
    }
    // Writes the text into the work folder and returns its path. Opening with "w" means that
    // reusing a name replaces the earlier script.
    std::string Script(const std::string& pName, const std::string& pText)
    {
        const std::string tPath = mWorkDir.File(pName);
        FILE* tFile = fopen(tPath.c_str(), "w");
        fputs(pText.c_str(), tFile);
        fclose(tFile);
        return tPath;
    }
    // Serves the door, chest and switch lists alike, since all three hold DoorPackage. The list
    // gets the deleter with the element, so the returned pointer is borrowed and is good only
    // while the entry stays in the list.
    DoorPackage* Door(BirchLinkedList* pList, const char* pName, int pX, int pY)
    {
        DoorPackage* nDoor = DoorPackage::Create();
        nDoor->mX = pX;
        nDoor->mY = pY;
        pList->AddElementAsTail(pName, nDoor, &DoorPackage::DeleteThis);
        return nDoor;
    }
    void Examinable(const char* pName, int pX, int pY, int pW, int pH) { mLevel->AddExaminable(pX, pY, pW, pH, false, pName); }
    SavePointPackage* SavePoint(int pX, int pY)
    {
        // malloc runs no constructor, so Initialize has to come before any field is set. The list
        // is given no deleter here, unlike in Door.
        auto* nSave = static_cast<SavePointPackage*>(malloc(sizeof(SavePointPackage)));
        nSave->Initialize();
        nSave->mX = pX;
        nSave->mY = pY;
        mLevel->GetSavePointList()->AddElementAsTail("X", nSave);
        return nSave;
    }
    ExitPackage* Exit(const char* pName, int pX, int pY, int pW, int pH, bool pStairs = false)
    {
        // Raw memory as in SavePoint: Initialize first, then the fields.
        auto* nExit = static_cast<ExitPackage*>(malloc(sizeof(ExitPackage)));
        nExit->Initialize();
        nExit->mX = pX;
        nExit->mY = pY;
        nExit->mW = pW;
        nExit->mH = pH;
        nExit->mIsStaircase = pStairs;
        // Exits made here all lead to the same place, so a test that must tell two apart
        // overwrites mExitDestination afterwards.
        strcpy(nExit->mMapDestination, "Cave");
        strcpy(nExit->mExitDestination, "FromGrove");
        mLevel->GetExitList()->AddElementAsTail(pName, nExit);
        return nExit;
    }
    std::string Log() { return GlobalText("gxLog"); }

    // As a member it is built before SetUp changes the static paths and is destroyed after
    // TearDown.
    ktest::LevelStaticsGuard mStatics;
    ktest::GridLevel* mLevel = nullptr;
    std::string mExamine;
};

TEST_F(ActivateTest, ObjectsReactInTheirOrder)
{
    struct Case
    {
        const char* mWhat;
        // Takes the fixture as an argument, so it fills the level that is current when the row
        // runs. The lambdas reach members through an ActivateTest reference, which works in the
        // derived test class only because they are public.
        std::function<void(ActivateTest&)> mSetUp;
        int mX, mY;
        int mFacing;
        bool mResult;
        const char* mLog;
    };
    // Tiles are 16 pixels. A door at 32 covers x 32 to 47, so x 50 hits it only when it is wide
    // and takes the next tile too. Areas include their start but not their end: 31 lies inside a
    // 32 pixel area and 32 does not. Overlapping areas both answer, in list order. The leader
    // stands at y 80, above the switch at 96, so that switch stays silent.
    const Case cCases[] = {
        {"wide door, right tile", [](ActivateTest& t) { t.Door(t.mLevel->GetDoorList(), "D", 32, 32)->mIsWide = true; }, 50, 34, 4, true, ""},
        {"narrow door, right tile", [](ActivateTest& t) { t.Door(t.mLevel->GetDoorList(), "D", 32, 32); }, 50, 34, 4, false, ""},
        {"locked door", [](ActivateTest& t) { t.Door(t.mLevel->GetDoorList(), "D", 32, 32)->mIsScriptLocked = true; }, 34, 34, 4, false, ""},
        {"door with examine text",
         [](ActivateTest& t) { ResetString(t.Door(t.mLevel->GetDoorList(), "D", 32, 32)->mExamineScript, "Creaks"); }, 34, 34, 4, true,
         "|E:Creaks"},
        {"locked chest hands out again",
         [](ActivateTest& t) {
             // The item script runs and yet the call returns false, so a false result does not
             // mean that nothing happened.
             DoorPackage* rChest = t.Door(t.mLevel->GetChestList(), "C", 64, 64);
             rChest->mIsScriptLocked = true;
             ResetString(rChest->mContents, "Potion");
         },
         70, 70, 4, false, "|I:Potion"},
        {"catalyst chest", [](ActivateTest& t) { ResetString(t.Door(t.mLevel->GetChestList(), "C", 64, 64)->mContents, "catalyst|Health"); },
         70, 70, 4, true, "|C:Health"},
        {"overlapping areas", [](ActivateTest& t) { t.Examinable("A", 0, 0, 32, 32); t.Examinable("B", 16, 16, 32, 32); }, 20, 20, 4, true,
         "|E:A|E:B"},
        {"area at its far edge", [](ActivateTest& t) { t.Examinable("A", 0, 0, 32, 32); }, 31, 31, 4, true, "|E:A"},
        {"past the area", [](ActivateTest& t) { t.Examinable("A", 0, 0, 32, 32); }, 32, 31, 4, false, ""},
        {"switch from above", [](ActivateTest& t) { t.Door(t.mLevel->GetSwitchList(), "Lever", 96, 96); }, 100, 100, 4, false, ""},
        {"charger without player light", [](ActivateTest& t) { t.mLevel->AddCharger(0, 0, 32, 32); }, 10, 10, 4, false, ""},
        {"charger with player light",
         [](ActivateTest& t) {
             // Returns true with an empty log: the charger answers without running any of the
             // logging scripts.
             t.mLevel->AddCharger(0, 0, 32, 32);
             t.mLevel->ActivatePlayerLight();
             t.mLevel->SetPlayerLightPower(3);
         },
         10, 10, 4, true, ""},
    };
    for (const Case& rCase : cCases) {
        SCOPED_TRACE(rCase.mWhat);
        // A new level for each row keeps earlier objects from answering. It also starts without
        // the name and examination script given in SetUp, so both are set again.
        mLevel = MakeLevel(20, 20);
        mLevel->SetName("Grove");
        mLevel->SetExaminationScript(mExamine.c_str());
        // The loop does not remove earlier leaders, so each gets a name of its own.
        TilemapActor* rLeader = MakeActor((std::string("Lead") + rCase.mWhat).c_str(), 100.0f, 80.0f);
        rLeader->SetFacing(rCase.mFacing);
        mLevel->SetPlayerActorID(rLeader->GetID());
        Run("gxLog = ''");
        // Has to run after mLevel was replaced, or the objects would land in the previous row's
        // level.
        rCase.mSetUp(*this);
        EXPECT_EQ(mLevel->ActivateAt(rCase.mX, rCase.mY), rCase.mResult);
        EXPECT_EQ(Log(), rCase.mLog);
    }
}

TEST_F(ActivateTest, DoorsOpenOnceAndTransitionDoorsNeedAFacing)
{
    TilemapActor* rLeader = MakeActor("Mei", 40.0f, 60.0f);
    mLevel->SetPlayerActorID(rLeader->GetID());
    DoorPackage* rDoor = Door(mLevel->GetDoorList(), "Gate", 32, 32);
    EXPECT_TRUE(mLevel->ActivateAt(34, 34));
    EXPECT_TRUE(rDoor->mIsOpened);
    // The same point now gives false because mIsOpened is set.
    EXPECT_FALSE(mLevel->ActivateAt(34, 34)) << "an open door does nothing";

    DoorPackage* rPortal = Door(mLevel->GetDoorList(), "Portal", 64, 32);
    ResetString(rPortal->mLevelTransition, "Cave");
    ResetString(rPortal->mLevelTransitionExit, "Gate");
    rLeader->SetFacing(2);
    // Facing 2 is refused and facing 0 accepted from the same spot; the null destination below
    // shows that the refusal left no transition behind.
    EXPECT_FALSE(mLevel->ActivateAt(66, 34));
    EXPECT_EQ(mLevel->GetTransitionDestination(), nullptr);
    rLeader->SetFacing(0);
    EXPECT_TRUE(mLevel->ActivateAt(66, 34));
    EXPECT_STREQ(mLevel->GetTransitionDestination(), "Cave");
    EXPECT_STREQ(mLevel->GetTransitionExit(), "Gate");
    // A door that leads to another level starts the transition without being marked as opened.
    EXPECT_FALSE(rPortal->mIsOpened);
}

TEST_F(ActivateTest, ChestsRememberBeingOpenedExceptOnGeneratedFloors)
{
    mLibrary->AddPath("Root/Variables/Chests/Grove/Dummy");
    mLibrary->AddPath("Root/Variables/Chests/RandomLevel/Dummy");
    DoorPackage* rChest = Door(mLevel->GetChestList(), "Box", 64, 64);
    ResetString(rChest->mContents, "Potion");
    EXPECT_TRUE(mLevel->ActivateAt(64, 64));
    EXPECT_TRUE(rChest->mIsOpened);
    // The variable's path is built from the level's name and the chest's name, here Grove and Box.
    SysVar* rVar = mLibrary->GetSysVar("Root/Variables/Chests/Grove/Box");
    ASSERT_NE(rVar, nullptr);
    EXPECT_TRUE(rVar->mIsSaved);
    EXPECT_EQ(Log(), "|I:Potion");
    // Passes if no dialogue object exists; if there is one, opening the chest must have made it
    // visible.
    EXPECT_TRUE(WorldDialogue::Fetch() == nullptr || WorldDialogue::Fetch()->IsVisible());

    // From here the level counts as a generated floor. Its chest has the same name and still
    // opens, but must leave no variable behind.
    mLevel->SetName("randomlevel");
    DoorPackage* rOther = Door(mLevel->GetChestList(), "Box", 96, 64);
    EXPECT_TRUE(mLevel->ActivateAt(96, 64));
    EXPECT_TRUE(rOther->mIsOpened);
    // The entry is expected to be absent, so the lookup is made inside a quiet scope.
    DataLibrary::QuietScope tQuiet(mLibrary);
    EXPECT_FALSE(mLibrary->DoesEntryExist("Root/Variables/Chests/randomlevel/Box"));
}

TEST_F(ActivateTest, CharactersAnswerOnlyWhenNothingBeforeThemDid)
{
    TilemapActor* rLeader = MakeActor("Mei", 100.0f, 100.0f);
    mLevel->SetPlayerActorID(rLeader->GetID());
    TilemapActor* rSage = MakeActor("Sage", 20.0f, 20.0f);
    rSage->SetActivationScript(Script("Sage.lua", "gxLog = (gxLog or '') .. '|Sage'\n").c_str());
    // Covers the point beside the sage too, so both could answer at 22, 20. The area comes first
    // and the sage's script must not run.
    Examinable("Sign", 0, 0, 64, 64);
    EXPECT_TRUE(mLevel->ActivateAt(22, 20));
    EXPECT_EQ(Log(), "|E:Sign");
    // With the area gone the same point reaches the sage, which shows that he was in range all
    // along.
    mLevel->GetExaminableList()->ClearList();
    Run("gxLog = ''");
    EXPECT_TRUE(mLevel->ActivateAt(22, 20));
    EXPECT_EQ(Log(), "|Sage");
}

TEST_F(ActivateTest, SwitchesAnswerFromBelowWhenTheScriptSaysSo)
{
    // At y 112 the leader is below the switch at 96, where the table test had him above it.
    TilemapActor* rLeader = MakeActor("Mei", 100.0f, 112.0f);
    mLevel->SetPlayerActorID(rLeader->GetID());
    Door(mLevel->GetSwitchList(), "Lever", 96, 96)->mIsOpened = true;
    // The examination script did run, as the log shows, but running it is not enough for a true
    // result.
    EXPECT_FALSE(mLevel->ActivateAt(100, 100)) << "the script did not say it did something";
    EXPECT_EQ(Log(), "|E:Lever");
    // The switch's mIsOpened is handed to the script through this static.
    EXPECT_TRUE(AdventureLevel::xIsSwitchUp);
    // The property set from inside the script is what turns the same activation into a true
    // result.
    mLevel->SetExaminationScript(Script("Handled.lua", "AL_SetProperty('Switch Handled Update')\n").c_str());
    EXPECT_TRUE(mLevel->ActivateAt(100, 100));
}

TEST_F(ActivateTest, SavePointLightsOnceAndOpensTheCampfire)
{
    // Turned on first because the test counts the light that the fire adds to the level.
    mLevel->ActivateLighting();
    SavePointPackage* rSave = SavePoint(48, 48);
    EXPECT_TRUE(mLevel->ActivateAt(50, 50));
    EXPECT_TRUE(rSave->mIsLit);
    EXPECT_STREQ(AdventureLevel::xLastSavePoint, "Grove");
    // A lit fire still answers, but must not add a second light.
    EXPECT_TRUE(mLevel->ActivateAt(50, 50));
    int tLights = 0;
    for (BirchLinkedListEntry* rEntry = mLevel->GetLightList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        // Counts by entry name, so other lights in the list would not matter.
        if (!strcmp(rEntry->rName, "SaveLight")) tLights++;
    }
    EXPECT_EQ(tLights, 1);
}

// A script lights the fire nearest the leader, as sitting at it would, without the
// campfire opening; the fire casts its light once.
TEST_F(ActivateTest, TheSavePointNearestTheLeaderLightsByScript)
{
    mLevel->ActivateLighting();
    // Added first on purpose of the order: picking the head of the list would light the wrong one.
    // The leader at x 70 is 22 pixels from the near fire's x and 138 from the far one's.
    SavePointPackage* rFar = SavePoint(208, 48);
    SavePointPackage* rNear = SavePoint(48, 48);
    TilemapActor* rLeader = MakeActor("Mei", 70.0f, 56.0f);
    mLevel->SetPlayerActorID(rLeader->GetID());
    // A value other than the level's own name, so that a write of "Grove" would show up below.
    ResetString(AdventureLevel::xLastSavePoint, "Meadow");
    // Asked twice in one script, to show that the second request adds no further light.
    Run("AL_SetProperty('Light Nearest Save Point')\nAL_SetProperty('Light Nearest Save Point')");
    EXPECT_TRUE(rNear->mIsLit);
    EXPECT_FALSE(rFar->mIsLit);
    int tLights = 0;
    for (BirchLinkedListEntry* rEntry = mLevel->GetLightList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(rEntry->rName, "SaveLight")) tLights++;
    }
    EXPECT_EQ(tLights, 1);
    EXPECT_STREQ(AdventureLevel::xLastSavePoint, "Meadow") << "the fire counts as the one last sat at";
}

TEST_F(ActivateTest, AScriptThatRemovesWhatIsWalkedOrReplacesTheLevel)
{
    // The first area's script removes every area; the walk goes on safely.
    mLevel->SetExaminationScript(Script("Clear.lua", "gxLog = (gxLog or '') .. '|' .. LM_GetScriptArgument(0)\n"
                                                     "AL_RemoveObject('Door', 'D1')\nAL_RemoveObject('Door', 'D2')\n").c_str());
    ResetString(Door(mLevel->GetDoorList(), "D1", 32, 32)->mExamineScript, "One");
    // Stands on the same tile as D1, so the walk would come to it next. D1's script removes both
    // while D1 is being handled, which leaves "|One" as the whole log and the list empty.
    ResetString(Door(mLevel->GetDoorList(), "D2", 32, 32)->mExamineScript, "Two");
    EXPECT_TRUE(mLevel->ActivateAt(34, 34));
    EXPECT_EQ(Log(), "|One");
    EXPECT_EQ(mLevel->GetDoorList()->GetListSize(), 0);

    // A script that hands the map manager another level ends the walk.
    Run("gxLog = ''");
    // Kept because the script takes this level away from the map manager while ActivateAt is still
    // running on it; the test has to delete it at the end.
    ktest::GridLevel* rOld = mLevel;
    mLevel->SetExaminationScript(Script("Swap.lua", "gxLog = (gxLog or '') .. '|' .. LM_GetScriptArgument(0)\ngxSwap()\n").c_str());
    Examinable("A", 0, 0, 32, 32);
    Examinable("B", 0, 0, 32, 32);
    // Held in a namespace variable because lua_register takes a plain function pointer, and a
    // lambda that captures can't become one.
    gSwapTo = new ktest::GridLevel(4, 4);
    lua_register(L(), "gxSwap", [](lua_State*) {
        // The old level is released before the new one is handed over, so it outlives the call
        // that is still walking its lists.
        MapManager::Fetch()->LiberateLevel();
        MapManager::Fetch()->ReceiveLevel(gSwapTo);
        return 0;
    });
    EXPECT_TRUE(rOld->ActivateAt(10, 10));
    // B covers the point as well, but its turn never comes once the level has been replaced.
    EXPECT_EQ(Log(), "|A");
    delete rOld;
}

// --- Exits, triggers, zones ------------------------------------------------------------------

TEST_F(ActivateTest, ExitsFireWhenTheBoxLiesStrictlyInside)
{
    struct Case
    {
        const char* mWhat;
        int mW, mH;
        bool mStairs;
        float mX, mY;
        bool mFires;
        float mFraction;
    };
    // The fraction is the distance along the exit's longer side: (216 - 200) / 64 = 0.25 for the
    // wide one, (232 - 200) / 64 = 0.5 for the tall one. At x 200 the box only shares the exit's
    // edge, which is not inside. A staircase asks instead whether its centre, here 208, 208, lies
    // under the box: it does from x 204 and no longer from 209.
    const Case cCases[] = {
        {"8 wide exit", 8, 32, false, 200.5f, 210.0f, false, 0.0f},
        {"wide exit, a quarter in", 64, 16, false, 216.0f, 204.0f, true, 0.25f},
        {"touching the edge", 64, 16, false, 200.0f, 204.0f, false, 0.0f},
        {"tall exit", 16, 64, false, 204.0f, 232.0f, true, 0.5f},
        {"staircase centre under the box", 16, 16, true, 204.0f, 204.0f, true, 0.25f},
        {"staircase centre outside", 16, 16, true, 209.0f, 204.0f, false, 0.0f},
    };
    for (const Case& rCase : cCases) {
        SCOPED_TRACE(rCase.mWhat);
        mLevel = MakeLevel(30, 30);
        Exit("Out", 200, 200, rCase.mW, rCase.mH, rCase.mStairs);
        TilemapActor* rLeader = MakeActor((std::string("L") + rCase.mWhat).c_str(), rCase.mX, rCase.mY);
        rLeader->SetFacing(1);
        EXPECT_EQ(mLevel->CheckActorAgainstExits(rLeader), rCase.mFires);
        // Rows that don't fire leave no transition to look at.
        if (!rCase.mFires) continue;
        EXPECT_STREQ(mLevel->GetTransitionDestination(), "Cave");
        EXPECT_STREQ(mLevel->GetTransitionExit(), "FromGrove");
        EXPECT_FLOAT_EQ(mLevel->GetArrivalFraction(), rCase.mFraction);
        // The facing the actor had when leaving is carried over to the arrival.
        EXPECT_EQ(mLevel->GetArrivalFacing(), 1);
        EXPECT_TRUE(mLevel->IsLeaving());
        EXPECT_FALSE(mLevel->IsArriving());
    }
}

TEST_F(ActivateTest, ArrivingOnAStaircaseDoesNotSendThePartyBack)
{
    Exit("Stairs", 192, 192, 16, 16, true);
    TilemapActor* rLeader = MakeActor("Mei", 0.0f, 0.0f);
    mLevel->RepositionActorToExit("Stairs", 4, 0.0f, rLeader);
    // The staircase spans 192 to 208, so its centre is x 200 and the leader is set down 4 pixels
    // left of it.
    EXPECT_FLOAT_EQ(rLeader->GetWorldX(), 196.0f);
    EXPECT_FLOAT_EQ(rLeader->GetWorldY(), 200.0f);
    EXPECT_TRUE(mLevel->IsOnArrivalStaircase());
    EXPECT_FALSE(mLevel->CheckActorAgainstExits(rLeader));
    // Asked again to show that the wait does not wear off with repeated checks while the leader
    // stands still.
    EXPECT_FALSE(mLevel->CheckActorAgainstExits(rLeader));
    rLeader->SetPositionByPixel(180.0f, 180.0f);
    // This check is what clears the arrival flag, once it finds the leader off the staircase. It
    // must run between the two moves.
    EXPECT_FALSE(mLevel->CheckActorAgainstExits(rLeader));
    EXPECT_FALSE(mLevel->IsOnArrivalStaircase());
    rLeader->SetPositionByPixel(196.0f, 196.0f);
    // The staircase now works like any other exit.
    EXPECT_TRUE(mLevel->CheckActorAgainstExits(rLeader));
}

// A party set down on one staircase that steps onto another beside it, still standing on
// the first, is taken by the second; the first waits until it has stepped off.
TEST_F(ActivateTest, OnlyTheStaircaseArrivedOnWaitsForThePartyToStepOff)
{
    Exit("Stairs", 192, 192, 16, 16, true);
    ExitPackage* rBeside = Exit("Beside", 200, 192, 16, 16, true);
    // Without its own name this exit would report "FromGrove" like the first, and the last check
    // could not tell which one fired.
    strcpy(rBeside->mExitDestination, "FromBeside");
    TilemapActor* rLeader = MakeActor("Mei", 0.0f, 0.0f);
    mLevel->RepositionActorToExit("Stairs", 4, 0.0f, rLeader);
    EXPECT_FALSE(mLevel->CheckActorAgainstExits(rLeader));
    rLeader->SetPositionByPixel(200.0f, 200.0f);
    EXPECT_TRUE(mLevel->CheckActorAgainstExits(rLeader));
    EXPECT_STREQ(mLevel->GetTransitionExit(), "FromBeside");
}

TEST_F(ActivateTest, ArrivalsAtExitsDoorsSavePointsAndTheStart)
{
    struct Case
    {
        const char* mWhat;
        const char* mName;
        int mFacing;
        int mActorFacing;
        float mFraction;
        float mX, mY;
        int mDepth;
    };
    // For the wide exit a fraction of 0.25 gives x 200 + 16 = 216, which is in tile 13; that tile
    // starts at 208, and 4 more pixels make 212. A name that matches nothing puts the leader on
    // the first tile, at 4, 8.
    const Case cCases[] = {
        // Tile positions are truncated, so the pixel lands on the tile's grid.
        {"wide exit, northward", "Wide", 1, 4, 0.25f, 212.0f, 184.0f, 2},
        {"wide exit, southward", "Wide", 5, 4, 0.25f, 212.0f, 216.0f, 2},
        // Due east or west along a wide exit: above it, as from a climb, unless that is off
        // the map's top.
        {"wide exit, due east", "Wide", 2, 4, 0.25f, 212.0f, 184.0f, 2},
        {"wide exit, due west", "Wide", 6, 4, 0.25f, 212.0f, 184.0f, 2},
        {"wide exit along the top, due west", "Top", 6, 4, 0.25f, 212.0f, 24.0f, 0},
        {"tall exit, westward", "Tall", 5, 4, 0.5f, 84.0f, 120.0f, 1},
        {"tall exit, eastward", "Tall", 2, 4, 0.5f, 116.0f, 120.0f, 1},
        {"door, facing north", "Gate", 4, 0, 0.0f, 36.0f, 24.0f, 3},
        {"door, facing south", "Gate", 0, 4, 0.0f, 36.0f, 56.0f, 3},
        {"nothing of that name", "Nowhere", 0, 4, 0.0f, 4.0f, 8.0f, 0},
        {"save point", "savepoint", 4, 4, 1.0f, 292.0f, 280.0f, 0},
        // One tile wide or high: the party arrives beside that tile wherever it crossed the
        // exit it came through, not beside the tile before it.
        {"narrow exit, crossed at its start", "Narrow", 1, 4, 0.0f, 228.0f, 232.0f, 0},
        {"narrow exit, crossed a fifth along", "Narrow", 5, 4, 0.2f, 228.0f, 264.0f, 0},
        {"narrow exit, a fraction past its end", "Narrow", 1, 4, 3.0f, 228.0f, 232.0f, 0},
        {"slim exit, crossed at its start", "Slim", 2, 4, 0.0f, 260.0f, 104.0f, 0},
    };
    // The objects are placed once and shared by the rows; only the leader is new each time.
    Exit("Wide", 200, 200, 64, 16)->mDepth = 2;
    Exit("Tall", 100, 100, 16, 64)->mDepth = 1;
    Exit("Top", 200, 0, 64, 16);
    Exit("Narrow", 224, 240, 16, 8);
    Exit("Slim", 240, 96, 8, 16);
    DoorPackage* rGate = Door(mLevel->GetDoorList(), "Gate", 32, 32);
    rGate->mDepth = 3;
    SavePoint(288, 288);
    for (const Case& rCase : cCases) {
        SCOPED_TRACE(rCase.mWhat);
        TilemapActor* rLeader = MakeActor((std::string("L") + rCase.mWhat).c_str(), 0.0f, 0.0f);
        // The actor's own facing and the facing passed to the call are separate inputs, and the
        // two door rows swap both.
        rLeader->SetFacing(rCase.mActorFacing);
        // A depth that no row expects, so each row proves that the arrival overwrote it, with 0
        // where the target has none.
        rLeader->SetCollisionDepth(5);
        mLevel->RepositionActorToExit(rCase.mName, rCase.mFacing, rCase.mFraction, rLeader);
        EXPECT_FLOAT_EQ(rLeader->GetWorldX(), rCase.mX);
        EXPECT_FLOAT_EQ(rLeader->GetWorldY(), rCase.mY);
        EXPECT_EQ(rLeader->GetCollisionDepth(), rCase.mDepth);
    }
}

TEST_F(ActivateTest, TriggersTellTouchingFromFullEntry)
{
    // The script is handed the trigger's name and then a number: 1 when the actor's box is wholly
    // inside, 0 when it only touches. For the name Stop it also sets the property that reports the
    // update as handled.
    mLevel->SetTriggerScript(Script("Trigger.lua", "gxLog = (gxLog or '') .. '|' .. LM_GetScriptArgument(0) .. '=' .. "
                                                    "LM_GetScriptArgument(1, 'N')\n"
                                                    "if LM_GetScriptArgument(0) == 'Stop' then AL_SetProperty('Trigger Handled Update') end\n")
                                 .c_str());
    auto Trigger = [&](const char* pName, float pX, float pY, float pW, float pH) {
        // Raw memory again, so Initialize comes before the dimensions and the name.
        auto* nTrigger = static_cast<TriggerPackage*>(malloc(sizeof(TriggerPackage)));
        nTrigger->Initialize();
        nTrigger->mDimensions.SetWH(pX, pY, pW, pH);
        strcpy(nTrigger->mTriggerName, pName);
        mLevel->GetTriggerList()->AddElementAsTail(pName, nTrigger);
    };
    Trigger("Room", 96.0f, 96.0f, 64.0f, 64.0f);
    Trigger("Edge", 108.0f, 96.0f, 64.0f, 64.0f);
    TilemapActor* rLeader = MakeActor("Mei", 104.0f, 104.0f);
    // Both scripts ran, but neither claimed the update, so the result is false. Room starts at 96
    // and holds the box at 104 completely; Edge starts at 108 and cuts through it.
    EXPECT_FALSE(mLevel->CheckActorAgainstTriggers(rLeader));
    EXPECT_EQ(Log(), "|Room=1|Edge=0");
    Run("gxLog = ''");
    mLevel->GetTriggerList()->ClearList();
    Trigger("Stop", 0.0f, 0.0f, 300.0f, 300.0f);
    // Listed after Stop and also around the leader. It stays out of the log because a handled
    // update ends the walk.
    Trigger("Room", 96.0f, 96.0f, 64.0f, 64.0f);
    EXPECT_TRUE(mLevel->CheckActorAgainstTriggers(rLeader));
    EXPECT_EQ(Log(), "|Stop=1");
}

TEST_F(ActivateTest, TouchingAZoneAtItsEdgeHidesTheLeader)
{
    auto* nZone = static_cast<InvisZonePackage*>(malloc(sizeof(InvisZonePackage)));
    nZone->Initialize();
    nZone->mDimensions.SetWH(112.0f, 112.0f, 32.0f, 32.0f);
    mLevel->GetInvisZoneList()->AddElementAsTail("X", nZone);
    // A static that outlives a level, so it is set to a known value before the first check.
    AdventureLevel::xIsPlayerInInvisZone = false;
    TilemapActor* rLeader = MakeActor("Mei", 96.0f, 96.0f);
    mLevel->CheckActorAgainstInvisZones(rLeader);
    EXPECT_FALSE(AdventureLevel::xIsPlayerInInvisZone);
    // From 104 the leader's box reaches 112, where the zone begins. Sharing that edge is enough
    // here, while an exit needs the box strictly inside.
    rLeader->SetPositionByPixel(104.0f, 104.0f);
    mLevel->CheckActorAgainstInvisZones(rLeader);
    EXPECT_TRUE(AdventureLevel::xIsPlayerInInvisZone);
}

} // namespace
