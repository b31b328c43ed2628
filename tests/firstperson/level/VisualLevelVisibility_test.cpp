// Visibility timers after each tick: the things of the player's room fade in over
// 15 ticks and everything else out, nothing rises while the view moves, and an
// actor that leaves the view leaves one fading picture at its slot.
#include "firstperson/FirstPersonFixture.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/rooms/InventoryPack.h"

namespace {

using ktest::ProbeLevel;

// The hall holds the player and one thing of each kind that fades: an actor, a container and an
// item. The chest in the store is the counterpart that must stay hidden.
class VisibilityTest : public ktest::FirstPersonTest
{
protected:
    void SetUp() override
    {
        ktest::FirstPersonTest::SetUp();
        // Tick 0 would make a never-seen actor look as if it vanished at tick 1.
        Global::Shared()->gLogicTicks = 100;
        mLevel = BuildLevel(NodeFile({
                                { "A", 0.0f, 0.0f, 48.0f, { { 270.0f, 2 } } },
                                { "B", 400.0f, 0.0f, 48.0f, { { 90.0f, 1 } } },
                            }),
                            { { "Hall", "A" }, { "Store", "B" } });
        mHall = mLevel->GetRoomByNodeID(1);
        mStore = mLevel->GetRoomByNodeID(2);
        AddActor("Player", mHall, true);
        mGuard = AddActor("Guard", mHall);
        // The slot and image are what a fading picture copies from its actor, so they are set to
        // values the test can recognise later.
        mGuard->SetDisplaySlot(3);
        mGuard->SetActiveImage(&mGuardImage);
        mHallChest = new WorldContainer();
        mHall->RegisterContainer(mHallChest);
        mStoreChest = new WorldContainer();
        mStore->RegisterContainer(mStoreChest);
        InventoryItem* nHerb = new InventoryItem();
        nHerb->SetName("Herb");
        mHall->RegisterItem(nHerb);
        // This tick places the view in the hall. The timers are still 0 after it, so the first
        // Step brings them to 1.
        Tick(mLevel);
    }
    // One logic tick's visibility step.
    void Step()
    {
        // The clock has to move before the update, because whether an actor has just vanished is
        // judged by tick numbers.
        Global::Shared()->gLogicTicks++;
        mLevel->UpdateVisiblityTimers();
    }

    BirchBitmap mGuardImage;
    ProbeLevel* mLevel = nullptr;
    VisualRoom* mHall = nullptr;
    VisualRoom* mStore = nullptr;
    Actor* mGuard = nullptr;
    WorldContainer* mHallChest = nullptr;
    WorldContainer* mStoreChest = nullptr;
};

TEST_F(VisibilityTest, ThingsInThePlayersRoomFadeInAndOthersStayOut)
{
    // Fifteen steps fill the timers, and the sixteenth shows that they stay at 15.
    for (int i = 1; i <= 16; i++) {
        Step();
        const int tExpected = i < 15 ? i : 15;
        EXPECT_EQ(mGuard->GetVisibilityTimer(), tExpected) << i;
        EXPECT_EQ(mHallChest->GetVisibilityTimer(), tExpected) << i;
        ASSERT_NE(mHall->GetItemPack(0), nullptr);
        EXPECT_EQ(mHall->GetItemPack(0)->mFadeCounter, tExpected) << i;
        EXPECT_EQ(mStoreChest->GetVisibilityTimer(), 0) << "a room the player never entered";
    }
    EXPECT_EQ(mLevel->GetExtraRenderList()->GetListSize(), 0);
}

TEST_F(VisibilityTest, ALeavingActorFadesOutAndLeavesOnePicture)
{
    // The guard must be fully visible first, so that its way down starts at 15: 14 after one step,
    // 0 after fifteen, and still 0 after the sixteenth.
    for (int i = 0; i < 15; i++) Step();
    MoveActor(mGuard, mStore);
    for (int i = 1; i <= 16; i++) {
        Step();
        EXPECT_EQ(mGuard->GetVisibilityTimer(), i < 15 ? 15 - i : 0) << i;
        // The guard's own timer takes many ticks to run out, yet only the first of them may add a
        // picture; a size above 1 would mean duplicates.
        EXPECT_EQ(mLevel->GetExtraRenderList()->GetListSize(), 1) << "one picture from the first tick on, " << i;
    }
    const ExtraEntityRenderPack* rPack = static_cast<ExtraEntityRenderPack*>(mLevel->GetExtraRenderList()->GetHead());
    EXPECT_EQ(rPack->mEntityID, mGuard->GetID());
    EXPECT_EQ(rPack->mDisplaySlot, 3);
    // Sixteen steps have passed and the picture is still at 15, since the visibility update does
    // not run it down. That happens when the entities pane is rendered.
    EXPECT_EQ(rPack->mFadeTimer, 15);
    EXPECT_EQ(rPack->rImage, &mGuardImage);
}

TEST_F(VisibilityTest, NothingRisesWhileTheViewMoves)
{
    mLevel->StartMovementTo(2);
    ASSERT_TRUE(mLevel->IsMoving());
    // Step runs the visibility update without the movement part of a tick, so the view stays on
    // its way for all five steps.
    for (int i = 0; i < 5; i++) Step();
    EXPECT_EQ(mGuard->GetVisibilityTimer(), 0);
    EXPECT_EQ(mHallChest->GetVisibilityTimer(), 0);
    EXPECT_EQ(mLevel->GetExtraRenderList()->GetListSize(), 0) << "an actor never seen leaves no picture";
}

} // namespace
