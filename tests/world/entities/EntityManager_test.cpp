// The entity registry: lookups, removal on every path, ClearAll, the per-tick walk
// with entities that add, remove or destroy entities (themselves included) while it
// runs, the special lists and the script functions.
#include "world/entities/EntityManager.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/base/RootObject.h"
#include "world/entities/RootEntity.h"
#include "world/maps/RootLevel.h"
#include "world/player/VuduriVovo.h"

#include "support/StderrCapture.h"
#include "support/WorldFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An entity that writes what happens to it into a shared log and can run a step
// of the test from inside its own update.
class Probe : public RootEntity
{
public:
    // Keeps the log by reference, so the string has to outlive the probe, whose destructor still
    // writes to it. The tag is copied.
    Probe(std::string& pLog, const char* pTag, int pType = RootEntity::cxTypeCode) : mLog(pLog), mTag(pTag)
    {
        // mType belongs to the base, so it cannot stand in the initializer list. Assigning it here
        // replaces the type code RootEntity has just set.
        mType = pType;
    }
    ~Probe() override { mLog += "~" + mTag + ";"; }
    void Update() override
    {
        // Logged before the step runs, so this probe's U stands ahead of whatever the step causes.
        mLog += "U" + mTag + ";";
        // The function object lives inside the probe. If the step got this probe freed on the
        // spot, the closure being executed would go with it, so steps that remove their own probe
        // rely on deletion being put off. Nothing touches the probe after the call.
        if (mOnUpdate) mOnUpdate();
    }
    void PostUpdate() override { mLog += "P" + mTag + ";"; }
    void RespondToSelfDestruct() override { mLog += "R" + mTag + ";"; }
    void AddToRenderList(BirchLinkedList* pList) override
    {
        // The base call comes first, so this entity is already on the render list when the step
        // changes the registry.
        RootEntity::AddToRenderList(pList);
        if (mOnRender) mOnRender();
    }

    std::function<void()> mOnUpdate;
    std::function<void()> mOnRender;

private:
    std::string& mLog;
    std::string mTag;
};

class EntityManagerTest : public ktest::WorldTest
{
protected:
    // Uses one name as both registry name and log tag. With the default deleter the manager owns
    // the probe, so the returned pointer is good only until the entry is removed and the probe
    // freed.
    Probe* Add(const char* pName, DeletionFunctionPtr pDeleter = RootObject::DeleteThis)
    {
        auto* tProbe = new Probe(mLog, pName);
        mEntities->RegisterPointer(pName, tProbe, pDeleter);
        return tProbe;
    }
    // Joins the registered names in slot order, each followed by a comma, so one string comparison
    // checks content and order together.
    std::string Names() const
    {
        std::string tNames;
        BirchLinkedList* rList = mEntities->GetEntityList();
        for (int i = 0; i < rList->GetListSize(); i++) tNames += std::string(rList->GetNameOfElementBySlot(i)) + ",";
        return tNames;
    }
    std::string mLog;
};

TEST_F(EntityManagerTest, RegistryLookupsAndFirstMatchRules)
{
    EXPECT_EQ(Names(), "Player,") << "the player controller is registered first";
    EXPECT_EQ(mEntities->GetEntity("Player"), mEntities->GetPlayer());
    EXPECT_EQ(mEntities->GetPlayer()->GetType(), 1001);

    // Equal names are accepted. Both entries stay in the registry under separate IDs.
    Probe* tFirst = Add("Twin");
    Probe* tSecond = Add("Twin");
    EXPECT_EQ(mEntities->GetLastReggedID(), static_cast<unsigned int>(tSecond->GetID()));
    // Lives on the stack, so it must never really be registered: DeleteThis would later try to
    // delete an object that did not come from new. The null name is what keeps it out.
    Probe tRefused(mLog, "Refused");
    mEntities->RegisterPointer(nullptr, &tRefused, RootObject::DeleteThis);
    EXPECT_EQ(mEntities->GetLastReggedID(), static_cast<unsigned int>(tSecond->GetID()))
        << "a null name registers nothing";

    EXPECT_EQ(mEntities->GetEntity("Twin"), tFirst);
    EXPECT_EQ(mEntities->GetEntity("twin"), nullptr) << "names compare with case";
    EXPECT_EQ(mEntities->GetEntityI(tSecond->GetID()), tSecond);
    // Both twins begin with "Tw", and as with the full name the earlier registration wins.
    EXPECT_EQ(mEntities->GetEntityPartialS("Tw"), tFirst);
    EXPECT_EQ(mEntities->GetEntity("PlayerEntity"), nullptr) << "no adventure level";
    EXPECT_EQ(mEntities->GetEntity(nullptr), nullptr);

    // "This" is the active object, whatever it is.
    RootObject tPlain;
    mLibrary->PushActiveEntity(&tPlain);
    // The lower-case spelling works here, although ordinary names compare with case: special words
    // are matched without it.
    EXPECT_EQ(mEntities->GetEntity("this"), &tPlain);
    mLibrary->PopActiveEntity();

    // No walk is running and no script acts on the entity, so the deletion shows in the log at
    // once.
    mEntities->RemovePointer("Twin");
    EXPECT_EQ(mLog, "~Twin;");
    EXPECT_EQ(mEntities->GetEntity("Twin"), tSecond) << "the first of two equal names went";
    // ID 0 takes nothing away, not even the player. Only the second call, with a real ID, removes
    // an entry.
    mEntities->RemovePointerUC(0);
    mEntities->RemovePointerUC(tSecond->GetID());
    EXPECT_EQ(Names(), "Player,");
    mLog.clear();
}

TEST_F(EntityManagerTest, PlayerEntityIsTheAdventureLevelsRegisteredActor)
{
    auto* tActor = new TilemapActor();
    mEntities->RegisterPointer("Party Leader", tActor, RootObject::DeleteThis);
    auto* tLevel = new AdventureLevel();
    mMaps->ReceiveLevel(tLevel);
    EXPECT_EQ(mEntities->GetEntity("PlayerEntity"), nullptr) << "the level names no actor yet";
    // The level is given the actor's ID, not a pointer, so the name can only resolve while an
    // entity with that ID is registered.
    tLevel->SetPlayerActorID(tActor->GetID());
    EXPECT_EQ(mEntities->GetEntity("playerentity"), tActor);
    Probe* tPlain = Add("Plain");
    // The ID is valid and registered this time. The answer is null purely because a Probe is not a
    // TilemapActor.
    tLevel->SetPlayerActorID(tPlain->GetID());
    EXPECT_EQ(mEntities->GetEntity("PlayerEntity"), nullptr) << "only a tile-map actor answers";
    // The new level takes the place of the adventure level, and the word loses its meaning
    // although the actor is still registered.
    mMaps->ReceiveLevel(new RootLevel());
    EXPECT_EQ(mEntities->GetEntity("PlayerEntity"), nullptr) << "not an adventure level";
    mLog.clear();
}

TEST_F(EntityManagerTest, RenameKeepsThePlaceAndIndexedLookupsFollow)
{
    // Enough entries for the list to keep a name index.
    for (int i = 0; i < 40; i++) Add(("E" + std::to_string(i)).c_str());
    Probe* tTarget = static_cast<Probe*>(mEntities->GetEntity("E7"));
    // Renaming must update the name index along with the entry. Otherwise E7 would still be found
    // below, or Renamed would not.
    mEntities->RenamePointer("Renamed", tTarget);
    // A null pointer matches no entry and must leave the registry as it is.
    mEntities->RenamePointer("Nobody", nullptr);
    EXPECT_EQ(mEntities->GetEntity("E7"), nullptr);
    EXPECT_EQ(mEntities->GetEntity("Renamed"), tTarget);
    // Slots count from 0 and the player holds slot 0, so entry En sits at n + 1: E7 at 8, before
    // and after the rename.
    EXPECT_EQ(mEntities->GetEntityList()->GetSlotOfElementByPtr(tTarget), 8) << "Player, E0..E6, then it";
}

TEST_F(EntityManagerTest, ClearAllKeepsPreservedEntriesInOrderAndFreesByDeleter)
{
    Add("Deleted");
    // PreserveThis as deleter marks an entry that ClearAll leaves in the list.
    mEntities->RegisterPointer("Kept", new Probe(mLog, "Kept"), EntityManager::PreserveThis);
    auto* tForgotten = new Probe(mLog, "Forgotten");
    // Without a deleter the manager drops the entry but does not free the object, which stays the
    // test's to delete.
    mEntities->RegisterPointer("Forgotten", tForgotten);
    // A second entry for the same object. It needs PreserveThis too: with DeleteThis, ClearAll
    // would delete the player while the first entry still points to it.
    mEntities->RegisterPointer("Also Player", mEntities->GetPlayer(), EntityManager::PreserveThis);

    mEntities->ClearAll();
    EXPECT_EQ(Names(), "Player,Kept,Also Player,");
    EXPECT_EQ(mLog, "~Deleted;") << "the entity registered without a deleter still exists";
    EXPECT_EQ(mEntities->GetEntity("Forgotten"), nullptr);
    // The two probes the manager did not free are deleted by hand. Kept is still registered, so
    // its pointer can be looked up by name.
    delete tForgotten;
    delete static_cast<Probe*>(mEntities->GetEntity("Kept"));
}

TEST_F(EntityManagerTest, SelfDestructDuringUpdateIsPurgedInTheSameTick)
{
    Probe* tA = Add("A");
    Add("B");
    // Only raises the flag. The purge comes after the walk, so A stays registered while B takes
    // its turn.
    tA->mOnUpdate = [tA] { tA->SetSelfDestruct(true); };
    mEntities->Update();
    EXPECT_EQ(mLog, "UA;UB;RA;~A;") << "B still updated, then A answered, was removed and deleted";
    EXPECT_EQ(Names(), "Player,B,");
    // The purge runs once the walk is over, so A could be deleted directly instead of passing
    // through the queue.
    EXPECT_EQ(mGarbage.Queued(), 0);
}

// Entities change the registry from inside their own update: the walk goes on over
// whatever is registered, and nothing is freed while it may still be running.
TEST_F(EntityManagerTest, UpdateWalkSurvivesChangesMadeDuringIt)
{
    Probe* tA = Add("A");
    Probe* tB = Add("B");
    Add("C");
    // A removes itself while its own Update is still on the call stack, then the entry the walk
    // would visit next. A walk that held on to a pointer to either would continue from a dead
    // entry.
    tA->mOnUpdate = [this] {
        mEntities->RemovePointer("A"); // itself
        mEntities->RemovePointer("B"); // the next one
        // New entries go to the end of the registry, ahead of where the walk stands, so D still
        // gets its turn in this tick.
        mEntities->RegisterPointer("D", new Probe(mLog, "D"), RootObject::DeleteThis);
    };
    (void)tB;
    mEntities->Update();
    EXPECT_EQ(mLog, "UA;UC;UD;") << "B is gone before its turn, D joins the same tick";
    // B was not running itself, yet it is queued as well: while an update is running, removal does
    // not delete at once.
    EXPECT_EQ(mGarbage.Queued(), 2) << "A was running, so both wait in the deletion queue";
    // Frees in the order of removal, A before B.
    mGarbage.Flush();
    EXPECT_EQ(mLog, "UA;UC;UD;~A;~B;");
    EXPECT_EQ(Names(), "Player,C,D,");

    // Out of any update, removal deletes at once.
    mLog.clear();
    mEntities->RemovePointer("C");
    EXPECT_EQ(mLog, "~C;");
}

// The walks keep the registry's order between ticks: a walk inside a walk, after the
// registry changed, and frames whose registry changed in between or during the walk.
TEST_F(EntityManagerTest, AWalkInsideAWalkAfterAChangeLeavesBothWhole)
{
    Probe* tA = Add("A");
    Add("B");
    Add("C");
    // A updates again in the second tick. Without this flag its step would register another D and
    // nest another walk.
    bool tDone = false;
    // The outer walk stands at A. D joins, the inner walk visits A, B, C and D, and only then does
    // B leave. The outer walk must resume after A with C and D, untouched by the inner one having
    // reached the end.
    tA->mOnUpdate = [this, &tDone] {
        if (tDone) return;
        tDone = true;
        mEntities->RegisterPointer("D", new Probe(mLog, "D"), RootObject::DeleteThis);
        mEntities->PostUpdate();
        mEntities->RemovePointer("B");
    };
    mEntities->Update();
    EXPECT_EQ(mLog, "UA;PA;PB;PC;PD;UC;UD;");
    // B was removed during an update, so its destructor logs only now, ahead of the second tick's
    // entries.
    mGarbage.Flush();
    mEntities->Update();
    EXPECT_EQ(mLog, "UA;PA;PB;PC;PD;UC;UD;~B;UA;UC;UD;");
}

TEST_F(EntityManagerTest, RenderListFollowsTheRegistryFromFrameToFrame)
{
    Probe* tA = Add("A");
    Probe* tB = Add("B");
    BirchLinkedList tFrame(false);
    tFrame.SetKeepsStorage(true);
    // Draws one frame into the same reused list and returns the entity pointers in list order.
    // Clearing first keeps the previous frame's entries out of the result.
    auto tDraw = [&] {
        tFrame.ClearList();
        mEntities->AddToRenderingList(&tFrame);
        std::vector<void*> tDrawn;
        for (BirchLinkedListEntry* rEntry = tFrame.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) tDrawn.push_back(rEntry->rData);
        return tDrawn;
    };
    void* const rPlayer = mEntities->GetPlayer();
    EXPECT_EQ(tDraw(), std::vector<void*>({ rPlayer, tA, tB }));
    // Nothing changed in between, so the second frame must match the first: no entry doubled, none
    // lost.
    EXPECT_EQ(tDraw(), std::vector<void*>({ rPlayer, tA, tB }));

    mEntities->RemovePointer("A");
    Probe* tC = Add("C");
    EXPECT_EQ(tDraw(), std::vector<void*>({ rPlayer, tB, tC }));

    // Changed during the walk: a new one joins and is drawn in the same frame, the next one leaves.
    Probe* tD = nullptr;
    // The registry is Player, B, C when this frame starts. B is put on the render list, then D is
    // registered and C removed, so the walk passes over C and ends with D.
    tB->mOnRender = [&] {
        // B is drawn again in the next frame. tD is set by then, so the change happens once.
        if (tD) return;
        tD = new Probe(mLog, "D");
        mEntities->RegisterPointer("D", tD, RootObject::DeleteThis);
        mEntities->RemovePointer("C");
    };
    const std::vector<void*> tChanged = tDraw();
    EXPECT_EQ(tChanged, std::vector<void*>({ rPlayer, tB, tD }));
    EXPECT_EQ(tDraw(), std::vector<void*>({ rPlayer, tB, tD }));
    // C left during a walk and may still be waiting to be deleted, so the queue is emptied before
    // the log is compared. A was removed between frames.
    mGarbage.Flush();
    EXPECT_EQ(mLog, "~A;~C;");
}

TEST_F(EntityManagerTest, ClearAllFromInsideAnUpdateEndsTheWalk)
{
    Probe* tA = Add("A");
    Add("B");
    // The registry shrinks to the player under a walk that stands at A, so B must not be updated
    // although it was next.
    tA->mOnUpdate = [this] { mEntities->ClearAll(); };
    mEntities->Update();
    EXPECT_EQ(mLog, "UA;");
    EXPECT_EQ(Names(), "Player,");
    // A was running when it was cleared, so neither probe was freed before this point.
    mGarbage.Flush();
    EXPECT_EQ(mLog, "UA;~A;~B;");
}

TEST_F(EntityManagerTest, ARemovedEntityActiveInAScriptWaitsInTheQueue)
{
    Probe* tA = Add("A");
    mLibrary->PushActiveEntity(tA);
    // No update is running here. Being on the active stack is enough by itself to put off the
    // deletion.
    mEntities->RemovePointer("A");
    EXPECT_EQ(mLog, "") << "a script still acts on it";
    EXPECT_EQ(mGarbage.Queued(), 1);
    mLibrary->PopActiveEntity();
}

TEST_F(EntityManagerTest, LiberatedEntitiesStayAliveAndLeaveTheSpecialLists)
{
    // Creates the named sub-lists. Registering into a list that does not exist only prints an
    // error.
    mEntities->BootSpecialLists();
    Probe* tA = Add("A");
    Probe* tB = Add("B");
    mEntities->RegisterSpecialObject("Particle List", "A", tA);
    mEntities->RegisterSpecialObject("Particle List", "B", tB);
    // Liberating neither deletes A nor drops its special-list entry, so the list still counts 2.
    // Deleting it is now up to the test.
    mEntities->LiberatePointerP(tA);
    EXPECT_EQ(mLog, "");
    EXPECT_EQ(mEntities->GetSpecialList("Particle List")->GetListSize(), 2) << "a liberated entity lives on";
    // Deleting B also takes its pointer out of the special list, 2 down to 1, so a script cannot
    // reach freed memory through it.
    mEntities->RemovePointer("B");
    EXPECT_EQ(mEntities->GetSpecialList("Particle List")->GetListSize(), 1) << "a deleted one cannot be pushed";
    delete tA;
}

TEST_F(EntityManagerTest, SpecialListsRegisterPurgeAndReport)
{
    mEntities->BootSpecialLists();
    int tValue = 5;
    ktest::StderrCapture tCapture;
    // Three registrations, one accepted: an unknown list prints an error, and a null name is
    // refused without a message. The full output is compared below, so that silence is checked
    // too.
    mEntities->RegisterSpecialObject("Nowhere", "V", &tValue);
    mEntities->RegisterSpecialObject("Particle List", "V", &tValue);
    mEntities->RegisterSpecialObject("Particle List", nullptr, &tValue);
    mEntities->DebugSpecialLists();
    // Drops the entries that hold this pointer, here the single one. The lists do not own what
    // they point to, so a plain int on the stack will do.
    mEntities->AutoPurge(&tValue);
    mEntities->DebugSpecialLists();
    // Empties the lists but keeps them, so the lookup at the end still finds Particle List.
    mEntities->ClearSpecialLists();
    EXPECT_EQ(tCapture.Stop(), "EM::RegisterSpecialObject:  Error, no sub-list Nowhere\n"
                               "Special list Particle List has 1 contents\n"
                               "Special list Particle List has 0 contents\n");
    EXPECT_NE(mEntities->GetSpecialList("Particle List"), nullptr);
}

TEST_F(EntityManagerTest, ListsOfTypesAndPostUpdateInRegistryOrder)
{
    mEntities->RegisterPointer("Actor", new Probe(mLog, "Actor", 1002), RootObject::DeleteThis);
    Add("Plain");
    mEntities->RegisterPointer("Effect", new Probe(mLog, "Effect", 1100), RootObject::DeleteThis);
    BirchLinkedList* tActors = mEntities->GetListContaining(1002);
    // Both ends of the range count: the player is 1001 and the effect 1100. Plain, at 1000, falls
    // just below.
    BirchLinkedList* tRange = mEntities->GetListContaining(1001, 1100);
    EXPECT_EQ(tActors->GetListSize(), 1);
    EXPECT_EQ(tRange->GetListSize(), 3) << "player, actor and effect";
    // The caller owns these lists. Deleting them leaves the entities alone, as the PostUpdate
    // after it shows.
    delete tActors;
    delete tRange;
    mEntities->PostUpdate();
    // The player is updated too but is no Probe, so it writes nothing.
    EXPECT_EQ(mLog, "PActor;PPlain;PEffect;");
}

TEST_F(EntityManagerTest, ResetsOtherThanTheFullOneClearAtTheEndOfTheTick)
{
    Add("A");
    // Only raises a flag. Clearing at once could free entities that are still in use in the
    // current tick.
    mEntities->Reset("Combat");
    EXPECT_TRUE(mEntities->IsClearingAtEndOfTick());
    EXPECT_EQ(Names(), "Player,A,") << "nothing happens before the post-tick step";
}

// ---- Script functions ----

TEST_F(EntityManagerTest, PushFormsMakeTheEntityActive)
{
    mEntities->BootSpecialLists();
    Probe* tZev = Add("Zev");
    Probe* tSpark = Add("Spark");
    mEntities->RegisterSpecialObject("Particle List", "S", tSpark);
    const std::string tId = std::to_string(tSpark->GetID());
    // Each push is followed by reading the ID and popping, so one form cannot influence the next.
    // In the second form the number decides and the text is ignored.
    ASSERT_TRUE(Run("EM_PushEntity('Zev') a = RO_GetID() DL_PopActiveObject()"
                    "EM_PushEntity('by id', " + tId + ") b = RO_GetID() DL_PopActiveObject()"
                    "EM_PushEntity('SpecialList', 'Particle List', 'S') c = RO_GetID() DL_PopActiveObject()"
                    "EM_PushEntity('Adventure Party', 0) d = RO_GetID() DL_PopActiveObject()"
                    "EM_PushEntity('This') e = RO_GetID() DL_PopActiveObject()"
                    "EM_PushEntity('Acting Entity', 0) f = RO_GetID() DL_PopActiveObject()"
                    "g = EM_Exists('Zev') h = EM_Exists(0, " + tId + ") i = EM_Exists('Nobody')"));
    EXPECT_EQ(GlobalNumber("a"), tZev->GetID());
    EXPECT_EQ(GlobalNumber("b"), tSpark->GetID());
    EXPECT_EQ(GlobalNumber("c"), tSpark->GetID());
    EXPECT_EQ(GlobalNumber("d"), tZev->GetID());
    EXPECT_EQ(GlobalNumber("e"), 0) << "the push has already emptied the active object";
    EXPECT_EQ(GlobalNumber("f"), 0) << "no turn is running";
    EXPECT_EQ(GlobalText("g") + GlobalText("h") + GlobalText("i"), "truetruefalse");
    // Six pushes were met by six pops. A remainder would mean that one of the forms left the stack
    // out of balance.
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);

    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("EM_PushEntity('Last Player', 1, 2) DL_PopActiveObject()"));
    EXPECT_EQ(tCapture.Stop(), "Error: EM unable to resolve push type Last Player.\n") << "a known word with the wrong count";
}

TEST_F(EntityManagerTest, ScriptIterationVisitsEveryEntityAndRestoresTheStack)
{
    Add("A");
    Add("B");
    // The iterator starts on the first entity, so the body runs before the first EM_AutoIterate.
    // That call moves on, and past the last entity it returns false and gives back both the
    // iterator and the active object.
    ASSERT_TRUE(Run("seen = '' EM_PushIterator() repeat seen = seen .. RO_GetType() .. ',' until not EM_AutoIterate()"
                    "after = RO_GetID()"));
    EXPECT_EQ(GlobalText("seen"), "1001,1000,1000,");
    EXPECT_EQ(GlobalNumber("after"), 0);
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
    EXPECT_EQ(mEntities->GetEntityList()->GetIteratorDepth(), 0);

    // Leaving an iteration early needs EM_PopIterator, which undoes both the active object and the
    // list's iterator.
    ASSERT_TRUE(Run("EM_PushIterator() EM_PopIterator() x = EM_GetLastID()"));
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
    EXPECT_EQ(mEntities->GetEntityList()->GetIteratorDepth(), 0);
    EXPECT_EQ(GlobalNumber("x"), mEntities->GetLastReggedID());
}

TEST_F(EntityManagerTest, ArgumentErrorsAndPaths)
{
    ktest::StderrCapture tCapture;
    // Wrong arguments print a message but do not stop the script, so three errors can be collected
    // from one run.
    ASSERT_TRUE(Run("EM_Exists() EM_SetCleanerScript() EM_SetTurnController()"));
    const std::string tErr = tCapture.Stop();
    EXPECT_NE(tErr.find("EM_Exists: Failed, invalid argument list."), std::string::npos) << tErr;
    EXPECT_NE(tErr.find("EM_SetCleanerScript: Failed, invalid argument list."), std::string::npos) << tErr;
    EXPECT_NE(tErr.find("EM_SetTurnController: Failed, invalid argument list."), std::string::npos) << tErr;
    ASSERT_TRUE(Run("EM_SetCleanerScript('Clean.lua') EM_SetTurnController('Turn.lua') n = EM_GetTurnCount()"));
    EXPECT_STREQ(mEntities->GetCleanerScript(), "Clean.lua");
    EXPECT_STREQ(mEntities->GetTurnControlScript(), "Turn.lua");
    EXPECT_EQ(GlobalNumber("n"), 0);
}

} // namespace
