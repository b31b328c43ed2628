// The party: a leader walked by key events through the engine's own handlers with
// one and four followers on its trail, the chase offsets, the party depth on a
// staircase, folding and placing, and the follower bookkeeping.
#include "adventure/field/AdventureLevel.h"

#include "FieldFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Fixture for the party tests: a level, a leader at (100, 100) set as its control entity, and a
// list of followers that a test fills itself. Tests move the party by holding keys through Tick or
// by calling the level's party methods directly. Positions come from the trail, where entry 0 is
// the newest leader position and higher entries are older. Followers read fixed entries of it, so
// the number of pushes before a check decides the expected value.
class PartyTest : public ktest::FieldControlTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, since MakeLevel and MakeActor belong to the base
        // fixture.
        FieldControlTest::SetUp();
        mLevel = MakeLevel(32, 32);
        mLevel->mRunsPlayerStep = true;
        mLeader = MakeActor("Mei", 100, 100);
        mLevel->SetControlEntityID(static_cast<unsigned int>(mLeader->GetID()));
    }
    // Followers registered and listed in order.
    void AddFollowers(int pCount)
    {
        // The loop index names the actors and the call order sets the slots, so mFollowers[i] sits
        // in slot i after one call. A second call in the same test would start again at Follower0.
        for (int i = 0; i < pCount; i++) {
            const std::string tName = "Follower" + std::to_string(i);
            TilemapActor* tActor = MakeActor(tName.c_str(), 0, 0);
            mFollowers.push_back(tActor);
            mLevel->AddFollowEntityID(static_cast<unsigned int>(tActor->GetID()));
        }
    }
    ktest::GridLevel* mLevel = nullptr;
    TilemapActor* mLeader = nullptr;
    std::vector<TilemapActor*> mFollowers;
};

TEST_F(PartyTest, LeaderWalkedByKeysLeadsOneFollower)
{
    AddFollowers(1);
    EXPECT_TRUE(mLeader->IsPartyEntity());
    EXPECT_TRUE(mFollowers[0]->IsPartyEntity());
    mLevel->RepositionParty(nullptr, 100.0f, 100.0f);

    Key(true, SDL_SCANCODE_RIGHT);
    std::vector<float> tLeaderX;
    for (int i = 0; i < 20; i++) {
        Tick();
        tLeaderX.push_back(mLeader->GetWorldX());
        EXPECT_TRUE(mLevel->mHeld);
        // The push happens within the same tick as the step, so entry 0 already holds the position
        // the leader has just reached.
        EXPECT_FLOAT_EQ(mLevel->GetTrailX(0), mLeader->GetWorldX());
    }
    Key(false, SDL_SCANCODE_RIGHT);
    // Walking covers 1.25 pixels per tick, but positions stay on whole pixels and the remainder is
    // carried: four ticks make 5 pixels, twenty make 25.
    EXPECT_FLOAT_EQ(tLeaderX[3], 105.0f) << "1, 1, 1, 2 pixels";
    EXPECT_FLOAT_EQ(mLeader->GetWorldX(), 125.0f);
    EXPECT_EQ(mLeader->GetFacing(), 2);
    // Twenty pushes on: the follower stands where the leader stood twelve pushes ago,
    // 15 pixels behind, an offset the chase table turns into 16.
    EXPECT_FLOAT_EQ(tLeaderX[7], 110.0f);
    // Entry 12 after twenty pushes is the position of the eighth tick, 110. The offset 110 - 125 =
    // -15 becomes -16, and 125 - 16 gives 109.
    EXPECT_FLOAT_EQ(mFollowers[0]->GetWorldX(), 109.0f);
    EXPECT_FLOAT_EQ(mFollowers[0]->GetWorldY(), 100.0f);
    EXPECT_EQ(mFollowers[0]->GetFacing(), 2);
    EXPECT_TRUE(mFollowers[0]->IsMoving());
    // The move timer is taken from the same trail entry as the position, so the follower repeats
    // the leader's walk frames with the same delay.
    EXPECT_EQ(mFollowers[0]->GetMoveTimer(), mLevel->GetTrailTimer(12));

    // Keys released: the leader stands, the followers stop where they are.
    Tick();
    EXPECT_FALSE(mLevel->mHeld);
    EXPECT_FLOAT_EQ(mFollowers[0]->GetWorldX(), 109.0f);
    EXPECT_FALSE(mFollowers[0]->IsMoving());

    // Running: the run control selects the faster speed and the run frames.
    Key(true, SDL_SCANCODE_LSHIFT);
    Key(true, SDL_SCANCODE_DOWN);
    Tick();
    Tick();
    EXPECT_TRUE(mLeader->RanThisTick());
    // Two running ticks add up to 3.75 pixels, of which the 3 whole ones show.
    EXPECT_FLOAT_EQ(mLeader->GetWorldY(), 103.0f) << "1.875 per tick";
    EXPECT_TRUE(mLevel->GetTrailRunning(0));
    Key(false, SDL_SCANCODE_DOWN);
    Key(false, SDL_SCANCODE_LSHIFT);
}

TEST_F(PartyTest, FourFollowersStandOnStepsTwelveTwentyFourThirtySixAndEighty)
{
    AddFollowers(4);
    mLevel->RepositionParty(nullptr, 40.0f, 100.0f);
    Key(true, SDL_SCANCODE_RIGHT);
    // The last follower reads entry 80, so the walk needs more than 80 pushes. After 90, that
    // entry holds the tenth step instead of the starting position.
    for (int i = 0; i < 90; i++) Tick();
    Key(false, SDL_SCANCODE_RIGHT);
    const int tSteps[] = { 12, 24, 36, 80 };
    for (int k = 0; k < 4; k++) {
        // The chase table works on offsets from the newest trail entry, not on positions. It
        // changes both arguments in place, so the expected place is entry 0 plus the adjusted
        // offset. For the first follower, 137 - 152 = -15 becomes -16, which gives 136.
        float tDX = mLevel->GetTrailX(tSteps[k]) - mLevel->GetTrailX(0);
        float tDY = 0.0f;
        AdventureLevel::CalibrateChaseOffsets(k, false, tDX, tDY);
        EXPECT_FLOAT_EQ(mFollowers[k]->GetWorldX(), mLevel->GetTrailX(0) + tDX) << k;
        EXPECT_LT(mFollowers[k]->GetWorldX(), k == 0 ? mLeader->GetWorldX() : mFollowers[k - 1]->GetWorldX());
        // An override depth of -2 stands for automatic depth. Followers get a computed depth here,
        // while the leader keeps the automatic one.
        EXPECT_NE(mFollowers[k]->GetOverrideDepth(), -2.0f);
    }
    EXPECT_FLOAT_EQ(mLeader->GetOverrideDepth(), -2.0f) << "everyone on one layer";
}

TEST_F(PartyTest, ActivateOnACharacterTakesTheTick)
{
    const std::string tScript = mWorkDir.Write("Talk.lua", "gTalked = (gTalked or 0) + 1");
    // The sage stands 12 pixels above the leader, who faces 0, which is up. The activation area is
    // worked out again after the facing is set by hand.
    TilemapActor* tSage = MakeActor("Sage", 100, 88);
    tSage->SetActivationScript(tScript.c_str());
    mLeader->SetFacing(0);
    mLeader->ResolveActivationDimensions();
    Key(true, SDL_SCANCODE_Z);
    Key(true, SDL_SCANCODE_UP);
    Tick();
    EXPECT_EQ(GlobalNumber("gTalked"), 1);
    EXPECT_FLOAT_EQ(mLeader->GetWorldY(), 100.0f) << "no movement in the tick of an activation";
    EXPECT_FALSE(mLevel->mHeld);
    Tick();
    EXPECT_EQ(GlobalNumber("gTalked"), 1) << "only a first press activates";
    // The activation key is still down but no longer a first press, so the tick goes to walking.
    // One step of 1.25 shows as 1 pixel; had the activation tick built up movement as well, 2.5
    // would show as 2.
    EXPECT_FLOAT_EQ(mLeader->GetWorldY(), 99.0f);
    Key(false, SDL_SCANCODE_UP);
    Key(false, SDL_SCANCODE_Z);
}

TEST(PartyOffsets, CalibrateChaseOffsetsTable)
{
    // Pairs of offset and expected result. Listed values move by one pixel, negative ones mirror
    // the positive ones, and others such as 12 or the fractional 10.5 pass through unchanged.
    const float tCases[][2] = { { 10, 11 },  { 15, 16 },   { 21, 22 }, { 23, 22 }, { 32, 31 }, { 47, 48 },
                                { 68, 67 },  { -10, -11 }, { -68, -67 }, { 12, 12 }, { 0, 0 },   { 11, 11 },
                                { 22, 22 },  { 10.5f, 10.5f } };
    for (const auto& rCase : tCases) {
        for (int tSlot = 0; tSlot < 4; tSlot++) {
            // The call overwrites both values, so they are set afresh for each slot. The result
            // must not depend on the slot, the flag or the axis.
            float tX = rCase[0];
            float tY = rCase[0];
            AdventureLevel::CalibrateChaseOffsets(tSlot, tSlot % 2 == 0, tX, tY);
            EXPECT_FLOAT_EQ(tX, rCase[1]) << rCase[0];
            EXPECT_FLOAT_EQ(tY, rCase[1]) << rCase[0];
        }
    }
}

TEST_F(PartyTest, PartyDepthOnAStaircase)
{
    AddFollowers(1);
    mLevel->RepositionParty(nullptr, 100.0f, 100.0f);
    // A leader alone always has automatic depth; with a follower the trail decides.
    for (int i = 0; i < 12; i++) mLevel->MovePartyMembers();
    // One push at depth 1 reaches entry 0, while the follower's entry 12 is still at depth 0. The
    // follower is drawn on the higher layer all the same: -0.5 + 0.000625 for y 100 + 0.0002 =
    // -0.499175.
    mLeader->SetCollisionDepth(1);
    mLevel->MovePartyMembers();
    EXPECT_FLOAT_EQ(mLeader->GetOverrideDepth(), -2.0f) << "the leader is the highest";
    EXPECT_NEAR(mFollowers[0]->GetOverrideDepth(), -0.5f + (100.0f / 16.0f) * 0.0001f + 0.0002f, 1e-6f);

    // Going back down while the follower's step is still up high: the leader is drawn
    // on the follower's layer.
    for (int i = 0; i < 11; i++) mLevel->MovePartyMembers();
    mLeader->SetCollisionDepth(0);
    mLevel->MovePartyMembers();
    EXPECT_EQ(mFollowers[0]->GetCollisionDepth(), 1);
    EXPECT_NEAR(mLeader->GetOverrideDepth(), -0.5f + (100.0f / 16.0f) * 0.0001f + 0.0002f, 1e-6f);

    // A lone leader ignores the trail's depths.
    mLevel->RemoveFollowEntityName("FOLLOWER0");
    mLevel->MovePartyMembers();
    EXPECT_FLOAT_EQ(mLeader->GetOverrideDepth(), -2.0f);
}

TEST_F(PartyTest, FoldingAndPlacing)
{
    AddFollowers(3);
    mLevel->RepositionParty(nullptr, 100.0f, 100.0f);
    mFollowers[0]->SetPositionByPixel(90, 100);
    mFollowers[1]->SetPositionByPixel(100, 120);
    mFollowers[2]->SetPositionByPixel(103, 100);
    // Counting starts at 1 because the loop condition already makes the first call. The farthest
    // follower is 20 pixels away, so the sixteenth call returns true; nearer ones wait at the
    // leader. The limit of 100 stops a fold that never ends.
    int tTicks = 1;
    while (!mLevel->AutofoldPartyMembers() && tTicks < 100) tTicks++;
    EXPECT_EQ(tTicks, 16) << "twenty pixels at 1.25 per tick";
    for (TilemapActor* rFollower : mFollowers) {
        EXPECT_FLOAT_EQ(rFollower->GetWorldX(), 100.0f);
        EXPECT_FLOAT_EQ(rFollower->GetWorldY(), 100.0f);
    }

    // The facing spreads from the actor; the trail is refilled.
    mLeader->SetFacing(6);
    // With a leader present, -700 means the actor's own position and is not a place to go to, so
    // the refilled trail reads 100.
    mLevel->RepositionParty(nullptr, -700.0f, -700.0f);
    EXPECT_FLOAT_EQ(mLevel->GetTrailX(80), 100.0f);
    EXPECT_EQ(mLevel->GetTrailFacing(40), 6);
    EXPECT_EQ(mFollowers[2]->GetFacing(), 6);

    // A gone slot ends the followers' walk, but not the placing.
    mEntities->RemovePointer("Follower1");
    mLevel->MovePartyMembers();
    mLevel->RepositionParty(nullptr, 50.0f, 60.0f);
    EXPECT_FLOAT_EQ(mFollowers[2]->GetWorldX(), 50.0f);
    Key(true, SDL_SCANCODE_LEFT);
    Tick();
    Key(false, SDL_SCANCODE_LEFT);
    EXPECT_FLOAT_EQ(mFollowers[0]->GetWorldX(), 50.0f);
    EXPECT_FLOAT_EQ(mFollowers[2]->GetWorldX(), 50.0f) << "not placed past the gone slot";
}

TEST_F(PartyTest, NoLeaderAndFoldingWithoutOne)
{
    AddFollowers(2);
    // ID 0 leaves the party without a leader and takes the party flag from the old one.
    mLevel->SetControlEntityID(0);
    EXPECT_FALSE(mLeader->IsPartyEntity());
    mFollowers[0]->SetPositionByPixel(10, 10);
    mLevel->MovePartyMembers();
    EXPECT_FLOAT_EQ(mFollowers[0]->GetWorldX(), 10.0f);
    // Folding reports done when there is nobody to fold to, so a caller waiting for true is not
    // stuck.
    EXPECT_TRUE(mLevel->AutofoldPartyMembers());
    mLevel->RepositionParty(nullptr, -700.0f, -700.0f);
    // Without a leader there is no position to fall back on, so -700 is used as it stands and the
    // facing becomes 4.
    EXPECT_FLOAT_EQ(mFollowers[0]->GetWorldX(), -700.0f);
    EXPECT_EQ(mFollowers[1]->GetFacing(), 4);
    EXPECT_FLOAT_EQ(mLevel->GetTrailY(0), -700.0f);
}

TEST_F(PartyTest, FollowerBookkeeping)
{
    AddFollowers(2);
    mLevel->AddFollowEntityID(static_cast<unsigned int>(mFollowers[0]->GetID()));
    mLevel->AddFollowEntityID(987654);
    // Slots are counted, not distinct or existing actors. The list is Follower0, Follower1,
    // Follower0 and an ID without an actor, which makes 4.
    EXPECT_EQ(mLevel->GetFollowersTotal(), 4);
    EXPECT_EQ(mLevel->LocateFollowingActor(2), mFollowers[0]);
    EXPECT_EQ(mLevel->LocateFollowingActor(3), nullptr);
    EXPECT_TRUE(mLevel->IsCharacterInWorldParty("mei"));
    EXPECT_TRUE(mLevel->IsCharacterInWorldParty("FOLLOWER1"));
    EXPECT_FALSE(mLevel->IsCharacterInWorldParty("Nobody"));
    EXPECT_FALSE(mLevel->IsCharacterInWorldParty(nullptr));

    // Only the first entry of a name goes.
    mLevel->RemoveFollowEntityName("follower0");
    // The later slots move down by one: Follower1 is now in slot 0 and the second Follower0 in
    // slot 1. The party flag goes with the removed entry although that actor is still listed.
    EXPECT_EQ(mLevel->GetFollowersTotal(), 3);
    EXPECT_EQ(mLevel->LocateFollowingActor(0), mFollowers[1]);
    EXPECT_EQ(mLevel->LocateFollowingActor(1), mFollowers[0]);
    EXPECT_FALSE(mFollowers[0]->IsPartyEntity());
    mLevel->RemoveFollowEntityName(nullptr);
    EXPECT_EQ(mLevel->GetFollowersTotal(), 3);

    // A new leader takes the flag from the old one.
    mLevel->SetControlEntityID(static_cast<unsigned int>(mFollowers[1]->GetID()));
    EXPECT_FALSE(mLeader->IsPartyEntity());
    EXPECT_TRUE(mFollowers[1]->IsPartyEntity());
}

} // namespace
