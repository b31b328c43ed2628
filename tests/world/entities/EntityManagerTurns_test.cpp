// The turn system: actors act in registry order, one turn at a time; a new turn runs
// the controller script. And every way an entity leaves the registry clears the turn
// fields that named it, so no script can push a freed entity.
#include "world/entities/EntityManager.h"

#include "firstperson/level/VisualLevel.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/MirefellLevel.h"
#include "world/entities/RootEntity.h"

#include "support/TempDir.h"
#include "support/WorldFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the entity manager's turn walk over actors that write what happens to them into one shared
// log. An actor logs T for an update in its turn, E for the end of the turn and ~ for its
// deletion, so a single string shows order, holds and lifetime together. Tests add actors, set
// whether they report themselves done, call UpdateTurns once per tick and compare the log, the
// turn count and the acting entity. Two small levels put the map into states that hold the walk.
class TurnActor : public Actor
{
public:
    TurnActor(std::string& pLog, const char* pTag, bool pPlayer = false) : mLog(pLog), mTag(pTag)
    {
        mIsPlayerControlled = pPlayer;
    }
    ~TurnActor() override { mLog += "~" + mTag + ";"; }
    void HandleTurnUpdate() override
    {
        mLog += "T" + mTag + ";";
        // The hook runs while the manager is still inside this actor's turn, so a test can use it
        // to remove the actor, start a hold or read the instruction in mid-walk.
        if (mOnTurn) mOnTurn();
    }
    bool HasHandledTurn() override { return mDone; }
    void HandleEndOfTurn() override { mLog += "E" + mTag + ";"; }

    // True lets the actor finish in the update it gets, so a whole turn fits into one tick. False
    // makes it hold the turn.
    bool mDone = true;
    std::function<void()> mOnTurn;

private:
    // Held by reference, so the string has to outlive the actor, whose destructor still writes to
    // it.
    std::string& mLog;
    std::string mTag;
};

// A room-graph level whose console wait the test sets, logging its new turns.
class WaitingRoom : public MirefellLevel
{
public:
    explicit WaitingRoom(std::string& pLog) : mLog(pLog) {}
    void SetWaiting(bool pFlag) { mConsoleWaitsForKey = pFlag; }
    void HandleNewTurn() override { mLog += "N;"; }

private:
    std::string& mLog;
};

// A first-person level with a forward step queued.
class SteppingView : public VisualLevel
{
public:
    // Nothing here takes the step back, so the view counts as moving for as long as it is the
    // level.
    SteppingView() { mIsStepQueued = true; }
};

class TurnTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the entity manager used below must exist. The
        // script counts its runs in gTurns, which lets a test compare them with the manager's own
        // turn count.
        ktest::WorldTest::SetUp();
        mDir.Write("Turn.lua", "gTurns = (gTurns or 0) + 1");
        mEntities->SetTurnControlScript(mDir.File("Turn.lua").c_str());
    }
    TurnActor* Add(const char* pName, bool pPlayer = false)
    {
        auto* tActor = new TurnActor(mLog, pName, pPlayer);
        // Registering with a deletion function leaves the freeing to the registry, so a test must
        // not delete the returned pointer unless it has taken the actor out first.
        mEntities->RegisterPointer(pName, tActor, RootObject::DeleteThis);
        return tActor;
    }

    std::string mLog;
    ktest::TempDir mDir;
    // These are statics that would carry over from test to test. The value -1 stands for no
    // instruction.
    ktest::ValueGuard<int> mInstruction{Actor::xInstruction, -1};
    ktest::ValueGuard<bool> mBreak{MirefellLevel::xNextLineHasBreak, false};
};

TEST_F(TurnTest, WithoutActorsEveryTickIsANewTurn)
{
    mEntities->UpdateTurns();
    mEntities->UpdateTurns();
    EXPECT_EQ(mEntities->GetTurnCount(), 2u);
    EXPECT_EQ(GlobalNumber("gTurns"), 2);
    EXPECT_TRUE(MirefellLevel::xNextLineHasBreak);

    // Without a controller script the same empty registry no longer starts turns, so the count
    // stays at 2.
    mEntities->SetTurnControlScript(nullptr);
    mEntities->UpdateTurns();
    EXPECT_EQ(mEntities->GetTurnCount(), 2u) << "no controller, no turns";
}

TEST_F(TurnTest, ActorsActInOrderAndAnUnfinishedOneHoldsTheRest)
{
    TurnActor* tA = Add("A");
    Add("B");
    TurnActor* tC = Add("C", true);
    mEntities->UpdateTurns();
    EXPECT_EQ(mLog, "TA;TB;TC;EA;EB;EC;") << "all done at once: one tick, then the new turn";
    EXPECT_EQ(mEntities->GetTurnCount(), 1u);

    mLog.clear();
    // With A unfinished, both updates go to A alone. B and C are not reached, no E is logged and
    // the count stays at 1.
    tA->mDone = false;
    Actor::xInstruction = 4;
    mEntities->UpdateTurns();
    mEntities->UpdateTurns();
    EXPECT_EQ(mLog, "TA;TA;");
    EXPECT_EQ(mEntities->GetTurnCount(), 1u);
    EXPECT_EQ(mEntities->GetActingEntity(), tA);
    EXPECT_EQ(Actor::xInstruction, 4) << "kept for the acting actor";
    ASSERT_TRUE(Run("EM_PushEntity('Acting Entity', 0) a = RO_GetID() DL_PopActiveObject()"
                    "EM_PushEntity('Last Player', 0) p = RO_GetID() DL_PopActiveObject()"));
    EXPECT_EQ(GlobalNumber("a"), tA->GetID());
    EXPECT_EQ(GlobalNumber("p"), tC->GetID()) << "the first actor the player drives, found on demand";
}

TEST_F(TurnTest, AnActorDoneOnAnEarlierTickLeavesTheInputOfALaterOne)
{
    Add("A");
    TurnActor* tHero = Add("Hero", true);
    tHero->mDone = false;
    // Starts at a value the instruction does not take here, so a hook that never ran cannot pass
    // for a cleared instruction.
    int tSeen = -7;
    tHero->mOnTurn = [&tSeen]() { tSeen = Actor::xInstruction; };
    mEntities->UpdateTurns();
    EXPECT_EQ(tSeen, -1) << "cleared after the first actor finished";
    // The walk has to go on at Hero. If it began again at A, A would finish once more and the 3
    // would be cleared before Hero could read it.
    Actor::xInstruction = 3;
    mEntities->UpdateTurns();
    EXPECT_EQ(tSeen, 3) << "the player's key, given between ticks";
}

// Each way of leaving the registry, with the entity both acting and the last player.
TEST_F(TurnTest, EveryRemovalPathClearsTheTurnFields)
{
    // The paths are removal by name, by ID, release to the caller, clearing everything and the
    // purge of entities marked for destruction.
    const std::function<void(EntityManager*, TurnActor*)> tPaths[] = {
        [](EntityManager* pManager, TurnActor*) { pManager->RemovePointer("Hero"); },
        [](EntityManager* pManager, TurnActor* pActor) { pManager->RemovePointerUC(pActor->GetID()); },
        [](EntityManager* pManager, TurnActor* pActor) {
            // Releasing takes the actor out of the registry without freeing it, so this path has
            // to delete it itself.
            pManager->LiberatePointerP(pActor);
            delete pActor;
        },
        [](EntityManager* pManager, TurnActor*) { pManager->ClearAll(); },
        [](EntityManager* pManager, TurnActor* pActor) {
            pActor->SetSelfDestruct(true);
            pManager->PurgeDestructingEntities();
        },
    };
    for (const auto& rRemove : tPaths) {
        TurnActor* tHero = Add("Hero", true);
        // An unfinished Hero stays the acting entity after the update, and being player-driven it
        // is also what the last-player lookup finds. Both fields are thus set before the removal.
        tHero->mDone = false;
        mEntities->UpdateTurns();
        ASSERT_EQ(mEntities->GetActingEntity(), tHero);
        ASSERT_EQ(mEntities->GetLastPlayerEntity(), tHero);
        rRemove(mEntities, tHero);
        EXPECT_EQ(mEntities->GetActingEntity(), nullptr);
        EXPECT_EQ(mEntities->GetLastPlayerEntity(), nullptr);
        // With no acting entity the script reads ID 0, not the ID of the removed actor.
        ASSERT_TRUE(Run("EM_PushEntity('Acting Entity', 0) a = RO_GetID() DL_PopActiveObject()"));
        EXPECT_EQ(GlobalNumber("a"), 0);
    }
}

TEST_F(TurnTest, AnActorRemovedInItsOwnTurnIsPassedAndFreedLater)
{
    TurnActor* tA = Add("A");
    Add("B");
    // Had the manager asked A after its removal, this false would have held the turn and B would
    // not have acted.
    tA->mDone = false;
    tA->mOnTurn = [this] { mEntities->RemovePointer("A"); };
    mEntities->UpdateTurns();
    EXPECT_EQ(mLog, "TA;TB;EB;") << "not asked whether it is done; the turn goes on";
    EXPECT_EQ(mEntities->GetActingEntity(), nullptr);
    // A's own turn function is still running when it is removed, so the actor is queued for
    // deletion and freed only by the flush.
    EXPECT_EQ(mGarbage.Queued(), 1);
    mGarbage.Flush();
    EXPECT_EQ(mLog, "TA;TB;EB;~A;");
}

TEST_F(TurnTest, AFullResetClearsTheTurnState)
{
    TurnActor* tA = Add("A", true);
    tA->mDone = false;
    mEntities->UpdateTurns();
    // The unfinished A kept the count at 0, so a turn is forced here to give the reset a count to
    // clear. This call also logs the "EA;".
    mEntities->NewTurn();
    mEntities->Reset("Full Game Reset");
    EXPECT_EQ(mEntities->GetTurnCount(), 0u);
    EXPECT_EQ(mEntities->GetActingEntity(), nullptr);
    EXPECT_EQ(mEntities->GetTurnControlScript(), nullptr);
    EXPECT_EQ(mLog, "TA;EA;~A;");
}

// Each way the room-graph level holds the turn, started in the first actor's turn:
// the rest wait on that tick and the next, and go on once the hold is over.
TEST_F(TurnTest, AHoldingRoomStopsTheWalkAfterTheActorThatStartedTheHold)
{
    // Switched on so that the damage pop-up runs as an animation over several updates and can hold
    // the turn.
    const ktest::ValueGuard<bool> tAnimate{MirefellLevel::xAnimateDamage, true};
    const struct
    {
        const char* mLabel;
        std::function<void(WaitingRoom*, Actor*)> mStart;
        std::function<void(WaitingRoom*)> mEnd;
    } cxHolds[] = {
        { "a key wait", [](WaitingRoom* pRoom, Actor*) { pRoom->SetWaiting(true); },
          [](WaitingRoom* pRoom) { pRoom->SetWaiting(false); } },
        { "a damage pop-up", [](WaitingRoom* pRoom, Actor* pActor) { pRoom->BeginDamageAnimation(pActor, 3, 0); },
          [](WaitingRoom* pRoom) {
              // The limit keeps a pop-up that never ends from hanging the test. The assertion
              // after it leaves only this lambda, not the test body.
              for (int i = 0; i < 200 && pRoom->IsDamageAnimating(); i++) pRoom->Update();
              ASSERT_FALSE(pRoom->IsDamageAnimating());
          } },
    };
    for (const auto& rHold : cxHolds) {
        auto* tRoom = new WaitingRoom(mLog);
        mMaps->ReceiveLevel(tRoom);
        TurnActor* tA = Add("A");
        Add("B");
        // Cleared after the set-up, since the log still holds the deletions from the case before.
        mLog.clear();
        // The manager is shared by both cases and its count runs on, so the checks compare with
        // the value at the start of the case.
        const uint32_t tTurns = mEntities->GetTurnCount();
        tA->mOnTurn = [&rHold, tRoom, tA] { rHold.mStart(tRoom, tA); };
        mEntities->UpdateTurns();
        EXPECT_EQ(mLog, "TA;") << rHold.mLabel << ": A finished its turn, then the hold kept the rest";
        mEntities->UpdateTurns();
        EXPECT_EQ(mLog, "TA;") << rHold.mLabel << ": nothing runs while the level holds";
        EXPECT_EQ(mEntities->GetTurnCount(), tTurns) << rHold.mLabel;

        // Without this, A would start the hold again in its next update.
        tA->mOnTurn = nullptr;
        rHold.mEnd(tRoom);
        mEntities->UpdateTurns();
        // The walk resumes at A, which gets a second update before B has its first. The level
        // hears of the new turn after the actors have ended theirs.
        EXPECT_EQ(mLog, "TA;TA;TB;EA;EB;N;") << rHold.mLabel;
        EXPECT_EQ(mEntities->GetTurnCount(), tTurns + 1) << rHold.mLabel;
        mEntities->ClearAll();
        mGarbage.Flush();
    }
}

TEST_F(TurnTest, AMovingFirstPersonViewChangesNothing)
{
    TurnActor* tA = Add("A");
    // A is left acting before the view arrives, so an update that merely reset the acting entity
    // and did nothing else would be noticed.
    tA->mDone = false;
    mEntities->UpdateTurns();
    ASSERT_EQ(mEntities->GetActingEntity(), tA);
    mMaps->ReceiveLevel(new SteppingView());
    mLog.clear();
    mEntities->UpdateTurns();
    EXPECT_EQ(mLog, "");
    EXPECT_EQ(mEntities->GetActingEntity(), tA) << "not even the acting entity";
    EXPECT_EQ(mEntities->GetTurnCount(), 0u);
}

TEST_F(TurnTest, NoPlayerActorIsFoundAndNothingIsCached)
{
    Add("A");
    // The failed lookup must not be remembered, or the player actor added next would not be found.
    EXPECT_EQ(mEntities->GetLastPlayerEntity(), nullptr);
    TurnActor* tHero = Add("Hero", true);
    EXPECT_EQ(mEntities->GetLastPlayerEntity(), tHero) << "found now, so nothing stale was cached";
}

} // namespace
