// Room actors: position, hostility with the disguise rule, obscurers, banes, images,
// the instruction queue, moves with the flight and lake rules and the movement checks.
#include "roomgraph/actors/ActorFixture.h"

#include "core/base/DataList.h"
#include "core/base/Global.h"
#include "roomgraph/rooms/MirefellRoom.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds a small world of linked rooms and moves actors through it, by direct calls or by
// instruction codes, then reads back the room they end in, their stamina, their turn flag and the
// console lines. SetUp lays out the rooms before each test, and Runner supplies the player for the
// flight cases. Rooms list the actors standing in them, and the corrupter check name belongs to
// the class, so tests put such shared state back before the next round. Loops that create named
// actors end with ClearAll for the same reason.
class ActorCoreTest : public ktest::ActorTest
{
protected:
    void SetUp() override
    {
        ktest::ActorTest::SetUp();
        // Far has no exits, which makes it the unreachable target. Lakeside East has a way south
        // to the Hall, which is the way off the lake that a restricted actor is refused.
        Build("Hall:E=Yard,N=Loft;Yard:W=Hall;Loft:S=Hall;Far;Lakeside West:E=Lakeside East;"
              "Lakeside East:W=Lakeside West,S=Hall");
    }
    // The player, needing stamina to flee, with the given stamina out of 5.
    Actor* Runner(int pStamina)
    {
        Actor* tHero = NewActor("Hero", "Hall", 1, true);
        CombatStats tStats;
        tStats.Set(10, 10, 5, 0, 0, 0);
        tHero->SetCombatStatistics(tStats);
        // The statistics are handed over as a whole set, so the stamina of the case is written
        // after them. The 5 in the set is the maximum.
        tHero->SetStamina(pStamina);
        tHero->SetFleeingFlag(true);
        return tHero;
    }
};

TEST_F(ActorCoreTest, AnActorStandsAtItsRoomsPositionUnlessItHasItsOwn)
{
    Actor tActor;
    // With neither a room nor a position of its own, the actor reports -1000.
    EXPECT_EQ(tActor.GetWorldX(), -1000);
    EXPECT_EQ(tActor.GetWorldZ(), -1000);
    tActor.SetWorldPosition(4, 5, 6);
    EXPECT_EQ(tActor.GetWorldY(), 5);
    EXPECT_EQ(tActor.GetWorldZ(), 6);
    // ML_PushRoom makes the Yard the active entity that MR_SetPosition works on, and the pop at
    // the end keeps that stack balanced.
    ASSERT_TRUE(Run("ML_PushRoom('Yard') MR_SetPosition(7, 8, 1) DL_PopActiveEntity()"));
    tActor.SetRoomByName("Yard");
    // The marker in the third value alone gives up the whole position: the 4 and 5 passed with it
    // are ignored and the Yard's 7, 8, 1 show through.
    tActor.SetWorldPosition(4, 5, Actor::cxNoOwnPosition);
    EXPECT_EQ(tActor.GetWorldX(), 7);
    EXPECT_EQ(tActor.GetWorldY(), 8);
    EXPECT_EQ(tActor.GetWorldZ(), 1);

    // Moving between rooms keeps each room's list right; no room or an unknown name changes nothing.
    EXPECT_EQ(Room("Yard")->GetEntitiesPresentTotal(), 1);
    tActor.SetRoomByName("Nowhere");
    tActor.SetRoomByName(nullptr);
    EXPECT_EQ(tActor.GetCurrentRoom(), Room("Yard"));
    tActor.SetRoom(Room("Hall"));
    EXPECT_EQ(Room("Yard")->GetEntitiesPresentTotal(), 0);
    EXPECT_EQ(Room("Hall")->GetEntity(0), &tActor);
    // The Hall's list holds the address of this local actor, so setting no room has to take it off
    // the list.
    tActor.SetRoom(nullptr);
    EXPECT_EQ(Room("Hall")->GetEntitiesPresentTotal(), 0);
}

TEST_F(ActorCoreTest, TeamZeroIsNeutralAndTheDisguiseCountsOnlyInFlightChecks)
{
    struct Case
    {
        int mTeam;
        int mOther;
        bool mCorrupter;
        int mDisguise; // -1: no entry
        const char* mCheckName;
        bool mHostile;
    };
    // Two different teams other than 0 are hostile. A disguise lifts that only when four things
    // meet: the guard is in corrupter mode, the other team is 1, a check name is set, and the
    // entry made of "iDisguise" and that name is 1. With "Hero" the entry iDisguiseHero is found;
    // with "Other" there is none, so the guard stays hostile.
    const Case cxCases[] = {
        { 0, 1, false, -1, nullptr, false }, { 2, 0, false, -1, nullptr, false },
        { 2, 2, false, -1, nullptr, false }, { 2, 3, false, -1, nullptr, true },
        { 2, 1, true, 1, nullptr, true },    { 2, 1, true, 1, "Hero", false },
        { 2, 1, true, 0, "Hero", true },     { 2, 1, true, 1, "Other", true },
        { 2, 1, false, 1, "Hero", true },    { 2, 3, true, 1, "Hero", true },
    };
    for (const Case& rCase : cxCases) {
        Actor tGuard;
        tGuard.SetTeam(rCase.mTeam);
        if (rCase.mCorrupter) tGuard.GetDataList()->DefineEntryN("iIsCorrupterMode", 1.0f);
        if (rCase.mDisguise >= 0) tGuard.GetDataList()->DefineEntryN("iDisguiseHero", static_cast<float>(rCase.mDisguise));
        // The name is passed through a class-wide pointer, not as an argument, so each case has to
        // set it before asking.
        Actor::xrCorrupterCheckName = rCase.mCheckName;
        EXPECT_EQ(tGuard.IsHostileTo(rCase.mOther), rCase.mHostile)
            << rCase.mTeam << " vs " << rCase.mOther << " check " << (rCase.mCheckName ? rCase.mCheckName : "none");
    }
    // Left set, the name would change the answers of later hostility checks, in other tests too.
    Actor::xrCorrupterCheckName = nullptr;
    Actor tA;
    // Cutting 300 to eight bits would give 44, a different team; the value is held at 255 instead.
    tA.SetTeam(300);
    EXPECT_EQ(tA.GetTeam(), 255) << "eight bits, held at the edge";
    // The cast selects the overload that takes an actor rather than a team number.
    EXPECT_FALSE(tA.IsHostileTo(static_cast<const Actor*>(nullptr)));
}

TEST_F(ActorCoreTest, ObscurersBanesAndImages)
{
    Actor* tWitch = NewActor("Witch", "Hall");
    Actor tHero;
    tHero.AddObscurer(tWitch->GetID());
    // Adding the same ID twice still takes only one RemoveObscurer to undo, as the check after the
    // removal shows.
    tHero.AddObscurer(tWitch->GetID());
    tHero.AddObscurer(999999);
    EXPECT_TRUE(tHero.IsObscuredBy(tWitch->GetID()));
    tHero.RecheckObscurers();
    EXPECT_FALSE(tHero.IsObscuredBy(999999)) << "no such entity";
    tHero.RemoveObscurer(tWitch->GetID());
    EXPECT_FALSE(tHero.IsObscured());
    // No RecheckObscurers follows, so 5 and 6 need no actor behind them. The 0 passed below is a
    // wildcard, not an ID.
    tHero.AddObscurer(5);
    tHero.AddObscurer(6);
    tHero.RemoveObscurer(0);
    EXPECT_FALSE(tHero.IsObscured()) << "0 clears them all";

    tHero.AddBane("Silver");
    tHero.AddBane(nullptr);
    EXPECT_TRUE(tHero.HasBane("Silver"));
    EXPECT_FALSE(tHero.HasBane("silver"));

    BirchBitmap* tFace = new BirchBitmap();
    mLibrary->AddPath("Root/Images/Faces/Heroes/Hero");
    // Registering with BirchBitmap::DeleteThis gives the bitmap to the library, so the test must
    // not delete it.
    mLibrary->RegisterPointer("Root/Images/Faces/Heroes/Hero", tFace, BirchBitmap::DeleteThis);
    BirchBitmap* tTube = new BirchBitmap();
    mLibrary->AddPath("Root/Images/GUI/3DUI/GolemTube");
    mLibrary->RegisterPointer("Root/Images/GUI/3DUI/GolemTube", tTube, BirchBitmap::DeleteThis);
    tHero.RegisterImageS("Calm", "Root/Images/Faces/Heroes/Hero");
    {
        // Keeps whatever this registration writes out of the test output. The name is looked up
        // below and must give null.
        ktest::StderrCapture tErr;
        tHero.RegisterImageS("Missing", "Root/Images/Faces/Heroes/Nobody");
    }
    EXPECT_EQ(tHero.GetImageRef("Calm"), tFace);
    EXPECT_EQ(tHero.GetImageRef("Missing"), nullptr);
    EXPECT_EQ(tHero.GetActiveImage(), nullptr) << "a human marker has no standard image";
    // The flag supplies the tube as a fallback, which stays in place until a registered name is
    // matched.
    tHero.SetRenderFlag(Actor::cxRenderTube);
    EXPECT_EQ(tHero.GetActiveImage(), tTube);
    tHero.SetActiveImageS("calm");
    EXPECT_EQ(tHero.GetActiveImage(), tTube) << "names compare exactly";
    tHero.SetActiveImageS("Calm");
    EXPECT_EQ(tHero.GetActiveImage(), tFace);
    // Unlike SetActiveImageS, this takes a library path, so the image needs no registered name.
    tHero.SetActiveImageDL("Root/Images/GUI/3DUI/GolemTube");
    EXPECT_EQ(tHero.GetActiveImage(), tTube);
}

TEST_F(ActorCoreTest, TheQueueTakesThirtyTwoCodesAndPathsFromTheRoomsTable)
{
    // Code 0 skips the turn and 1 to 6 are north, east, south, west, up and down. Full words and
    // single letters are both taken in either case, and anything else gives -1.
    const std::vector<std::pair<const char*, int>> cxWords = {
        { "Skip Turn", 0 }, { "move north", 1 }, { "E", 2 },      { "s", 3 },  { "Move West", 4 },
        { "U", 5 },         { "MOVE DOWN", 6 },  { "Sideways", -1 }, { "", -1 },
    };
    {
        ktest::StderrCapture tErr;
        for (const auto& rWord : cxWords) EXPECT_EQ(Actor::GetInstructionFromString(rWord.first), rWord.second) << rWord.first;
        EXPECT_EQ(Actor::GetInstructionFromString(nullptr), -1);
        EXPECT_NE(tErr.Stop().find("Error: Unknown instruction Sideways"), std::string::npos);
    }

    Actor* tWolf = NewActor("Wolf", "Hall");
    // The codes run 1 to 6 over and over. The last index is 31, and 31 % 6 + 1 = 2, which is the
    // value expected at the end of the queue below.
    for (int i = 0; i < 32; i++) tWolf->AppendInstruction(i % 6 + 1);
    {
        ktest::StderrCapture tErr;
        // Both calls meet a full queue: it reports the overflow and keeps its 32 codes as they
        // were.
        tWolf->AppendInstruction(-1);
        tWolf->AppendInstructionS("N");
        EXPECT_NE(tErr.Stop().find("instruction list too long"), std::string::npos);
    }
    EXPECT_EQ(tWolf->GetInstructionCount(), 32);
    EXPECT_EQ(tWolf->GetQueuedInstruction(31), 2);

    // The room name is matched without regard to case, so "hall" is the room the wolf already
    // stands in.
    tWolf->AppendMoveToRoom("hall");
    EXPECT_EQ(tWolf->GetInstructionCount(), 32) << "already there: nothing changes";
    tWolf->AppendMoveToRoom("Far");
    EXPECT_EQ(tWolf->GetInstructionCount(), 0) << "unreachable: the queue is emptied";
    tWolf->SetRoom(Room("Yard"));
    tWolf->AppendMoveToRoom("Loft");
    EXPECT_EQ(tWolf->GetInstructionCount(), 2);
    // From the Yard the way leads west (4) into the Hall and then north (1) to the Loft.
    // GetInstructionForMoveTo below gives only the first of these steps and leaves the walk to the
    // caller.
    EXPECT_EQ(tWolf->GetQueuedInstruction(0), 4);
    EXPECT_EQ(tWolf->GetQueuedInstruction(1), 1);
    EXPECT_EQ(tWolf->GetInstructionForMoveTo("Loft"), 4);
    // The wolf's own room and an unreachable one give the same -1, so the result alone does not
    // tell them apart.
    EXPECT_EQ(tWolf->GetInstructionForMoveTo("Yard"), -1);
    EXPECT_EQ(tWolf->GetInstructionForMoveTo("Far"), -1);
    tWolf->WipeInstructions();
    EXPECT_EQ(tWolf->GetQueuedInstruction(0), -1);
}

TEST_F(ActorCoreTest, FlightCostsStaminaOnlyWhenAHostileStandsByAndTheMoveHappens)
{
    struct Case
    {
        const char* mName;
        int mStamina;
        int mHeroTeam;
        int mWolfStun;
        int mDisguise; // -1: no corrupter mode on the wolf
        int mInstruction;
        const char* mRoomAfter;
        int mStaminaAfter;
        // A flight that fails for lack of stamina still uses up the turn, while a direction
        // without an exit does not.
        bool mHandled;
        std::vector<std::string> mLines;
    };
    // Fleeing costs 3 here. With 3 stamina the hero reaches the Yard with 3 - 3 = 0 left; with 2
    // it stays and keeps the 2. A stunned, deceived or neutral onlooker makes the same step an
    // ordinary move, so 2 stamina is enough and none is spent. Without an exit the cost is not
    // taken either.
    const Case cxCases[] = {
        { "enough stamina", 3, 1, 0, -1, 2, "Yard", 0, true, { "You run away! Entered Yard." } },
        { "too little stamina", 2, 1, 0, -1, 2, "Hall", 2, true,
          { "You try to flee, but can't! Running away takes 3 stamina and you have 2." } },
        { "team 0 never flees", 2, 0, 0, -1, 2, "Yard", 2, true, { "Entered Yard." } },
        { "stunned hostile", 2, 1, 4, -1, 2, "Yard", 2, true, { "Entered Yard." } },
        { "disguised", 2, 1, 0, 1, 2, "Yard", 2, true, { "Entered Yard." } },
        { "disguise seen through", 3, 1, 0, 0, 2, "Yard", 0, true, { "You run away! Entered Yard." } },
        { "no exit that way", 3, 1, 0, -1, 4, "Hall", 3, false, { "Hall has no way west. Ways out: north, east." } },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        Actor* tHero = Runner(rCase.mStamina);
        tHero->SetTeam(rCase.mHeroTeam);
        Actor* tWolf = NewActor("Wolf", "Hall");
        tWolf->SetTurnsToRecover(rCase.mWolfStun);
        if (rCase.mDisguise >= 0) {
            tWolf->GetDataList()->DefineEntryN("iIsCorrupterMode", 1.0f);
            tWolf->GetDataList()->DefineEntryN("iDisguiseHero", static_cast<float>(rCase.mDisguise));
        }
        // The console keeps its lines from case to case, so only those written after this point
        // are compared.
        const size_t tStart = Console().size();
        tHero->HandleInstruction(rCase.mInstruction);
        EXPECT_STREQ(tHero->GetCurrentRoom()->GetName(), rCase.mRoomAfter);
        EXPECT_EQ(tHero->GetCombatStatistics().mStamina, rCase.mStaminaAfter);
        EXPECT_EQ(tHero->HasHandledTurn(), rCase.mHandled);
        EXPECT_EQ(ConsoleFrom(tStart), rCase.mLines);
        EXPECT_FALSE(tHero->WasLastMoveFlee()) << "only set while the move lines are written";
        // The disguise check during the move relies on the class-wide name, which must be null
        // again once the instruction is done.
        EXPECT_EQ(Actor::xrCorrupterCheckName, nullptr);
        // The next round makes a new Hero and Wolf. An old wolf left in the Hall would still count
        // as a hostile and spoil the stunned and disguised cases.
        mEntities->ClearAll();
    }
}

// A negative cost from a script gives stamina back, held at the maximum, however large.
TEST_F(ActorCoreTest, ANegativeFleeCostRefillsStaminaWithoutOverflowing)
{
    // With 3 stamina, -1 gives 3 + 1 = 4. Adding 2147483647 to 3 would pass the range of a 32-bit
    // int, and -2147483648 cannot even be negated in one; both must end at the maximum of 5.
    for (const char* rCost : { "-1", "-2147483647", "-2147483648" }) {
        SCOPED_TRACE(rCost);
        // The cost is set before the hero exists, so it is not a value of one actor.
        ASSERT_TRUE(Run(std::string("Actor_SetProperty('Flee Cost', ") + rCost + ")"));
        Actor* tHero = Runner(3);
        // Without a hostile in the room the step would be no flight and the cost would not be
        // applied.
        NewActor("Wolf", "Hall");
        tHero->HandleInstruction(2);
        EXPECT_STREQ(tHero->GetCurrentRoom()->GetName(), "Yard");
        EXPECT_EQ(tHero->GetCombatStatistics().mStamina, std::string(rCost) == "-1" ? 4 : 5);
        mEntities->ClearAll();
    }
}

TEST_F(ActorCoreTest, AWatchedFlightIsToldAsRunningAway)
{
    Actor* tWolf = NewActor("Wolf", "Hall");
    CombatStats tStats;
    tStats.Set(5, 5, 5, 0, 0, 0);
    tWolf->SetCombatStatistics(tStats);
    tWolf->SetFleeingFlag(true);
    NewActor("Hero", "Hall", 1, true);
    // A player-controlled actor stands in each room, so both ends of the move are told: the
    // Guard's side gets the arrival and the Hero's side the departure. The arrival is written
    // first.
    NewActor("Guard", "Yard", 1, true);
    tWolf->HandleInstruction(2);
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Wolf arrives from the west, running away from something.",
                                                    "Wolf runs east, away from Hero." }));
}

TEST_F(ActorCoreTest, TheLakeHoldsARestrictedActorAndTheChecksSayWhy)
{
    Actor* tRusalka = NewActor("Hero", "Lakeside West", 1, true);
    tRusalka->SetMovementRestriction(true);
    tRusalka->HandleInstruction(2);
    EXPECT_STREQ(tRusalka->GetCurrentRoom()->GetName(), "Lakeside East");
    // The step between the two lakeside rooms used the turn. Clearing the flag lets the later
    // check show that a refused move leaves it unset.
    tRusalka->SetTurnHandled(false);
    tRusalka->HandleInstruction(3);
    EXPECT_STREQ(tRusalka->GetCurrentRoom()->GetName(), "Lakeside East");
    EXPECT_FALSE(tRusalka->HasHandledTurn());
    EXPECT_EQ(Console().back(), "You cannot move away from the lake in your current form.");

    struct Case
    {
        const char* mName;
        const char* mTarget;
        bool mCanMove;
        const char* mWhy; // null: nothing written
    };
    // An allowed move has no reason against it, so asking for one falls through to the "undefined"
    // text. The lake rule accepts the lower-case room name, and without a name the move is refused
    // silently.
    const Case cxCases[] = {
        { "lakeside", "lakeside west", true, "You can't move for an undefined reason!" },
        { "away", "Hall", false, "You can't move away from the lake as a rusalka." },
        { "no name", nullptr, false, nullptr },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        EXPECT_EQ(tRusalka->CanChangeRooms(rCase.mTarget), rCase.mCanMove);
        const size_t tStart = Console().size();
        tRusalka->AppendNoMoveErrorToConsole(rCase.mTarget);
        EXPECT_EQ(ConsoleFrom(tStart), rCase.mWhy ? std::vector<std::string>{ rCase.mWhy } : std::vector<std::string>{});
    }

    // Control, stun and stamina come first, in that order.
    Actor* tHero = Runner(2);
    tHero->SetName("Runner");
    NewActor("Wolf", "Hall");
    // The steps build on each other, so their order matters. Stamina 2 is too little beside the
    // wolf from the start, yet control and then stun are reported ahead of it. Each later step
    // lifts the reason before it; the script name "NULL" ends the control.
    const std::vector<std::pair<std::function<void()>, const char*>> cxReasons = {
        { [&] { tHero->SetOverrideScript("Puppet.lua"); }, "You can't move, something is controlling your actions!" },
        { [&] { tHero->SetOverrideScript("NULL"); tHero->SetTurnsToRecover(2); }, "You can't move, you're stunned!" },
        { [&] { tHero->SetTurnsToRecover(0); }, "You can't run, you're out of stamina!" },
        { [&] { tHero->SetStamina(3); }, "You can't move for an undefined reason!" },
    };
    for (const auto& rReason : cxReasons) {
        rReason.first();
        // Only the last step leaves no obstacle, and its "undefined" text doubles as the mark that
        // the move is allowed.
        EXPECT_EQ(tHero->CanChangeRooms("Yard"), std::string(rReason.second).find("undefined") != std::string::npos);
        tHero->AppendNoMoveErrorToConsole("Yard");
        EXPECT_EQ(Console().back(), rReason.second);
    }
    Actor tNowhere;
    EXPECT_FALSE(tNowhere.CanChangeRooms("Yard"));
}

TEST_F(ActorCoreTest, SkipsActionsAndBadCodes)
{
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    Actor* tWolf = NewActor("Wolf", "Hall");
    tHero->HandleInstruction(0);
    tWolf->HandleInstruction(0);
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Time passes." })) << "others pass time silently";
    EXPECT_TRUE(tWolf->HasHandledTurn());
    tWolf->SetTurnHandled(false);
    // Code -2 uses up the turn as a skip does, and the last instruction then reads 0, not -2.
    tWolf->HandleInstruction(-2);
    EXPECT_TRUE(tWolf->HasHandledTurn());
    EXPECT_EQ(tWolf->GetLastInstruction(), 0);
    // Cleared so that the check below shows that neither code 9 nor an unknown word uses up the
    // turn.
    tWolf->SetTurnHandled(false);
    ktest::StderrCapture tErr;
    tWolf->HandleInstruction(9);
    tWolf->HandleInstructionS("Jump");
    EXPECT_NE(tErr.Stop().find("Error: Instruction code 9 cannot be handled."), std::string::npos);
    EXPECT_FALSE(tWolf->HasHandledTurn());
    Actor tLost;
    tLost.HandleInstruction(1);
    EXPECT_FALSE(tLost.HasHandledTurn()) << "no room: nothing at all";
}

TEST_F(ActorCoreTest, TheFirstPersonFadeCountsTicksSeenAndUnseen)
{
    ktest::ValueGuard<uint32_t> tTicks(Global::Shared()->gLogicTicks, 50);
    Actor tWolf;
    // Twenty steps are held at the upper limit of 15.
    for (int i = 0; i < 20; i++) tWolf.IncrementVisible();
    EXPECT_EQ(tWolf.GetVisibilityTimer(), 15);
    tWolf.DecrementVisible();
    EXPECT_EQ(tWolf.GetVisibilityTimer(), 15) << "seen this tick";
    EXPECT_FALSE(tWolf.JustBecameInvisible());
    Global::Shared()->gLogicTicks = 51;
    // True only on the tick right after the last sighting: seen on 50, it holds on 51 and is over
    // by 52.
    EXPECT_TRUE(tWolf.JustBecameInvisible());
    tWolf.DecrementVisible();
    EXPECT_EQ(tWolf.GetVisibilityTimer(), 14);
    Global::Shared()->gLogicTicks = 52;
    EXPECT_FALSE(tWolf.JustBecameInvisible());
    // Several steps count within one unseen tick: 14 runs down and stops at 0 instead of going
    // below it.
    for (int i = 0; i < 20; i++) tWolf.DecrementVisible();
    EXPECT_EQ(tWolf.GetVisibilityTimer(), 0);
}

} // namespace
