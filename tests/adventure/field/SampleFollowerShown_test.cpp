// The sample's follower as a player sees her: Radavidovi, walking behind Zev, is drawn
// wherever she stands, as soon as the party arrives and once it walks, on a new game, after
// a map change and after a save is loaded from the title. Where the party arrives with a
// wall, a door or the way back right behind the leader, she stands beside him, on open
// ground and off the way back, not on him nor in the wall. Held against a wall or a
// figure, Zev stops and she stops a tile or so behind him, still in sight.
#include "adventure/field/ExitPackage.h"
#include "adventure/field/FieldFigurePixels.h"
#include "core/base/BirchLinkedList.h"
#include "support/SampleGameFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleFollowerShown : public ktest::SampleGameTest
{
protected:
    // The pixels of the field around the follower that change when she is left out.
    int FollowerPixels()
    {
        TilemapActor* rFollower = Level() ? Level()->LocateFollowingActor(0) : nullptr;
        if (!rFollower) return -1;
        const ktest::WorldRect tRect{ rFollower->GetWorldX() - 12.0f, rFollower->GetWorldY() - 28.0f, 32.0f, 40.0f };
        return ktest::CountSet(ktest::Differing(ktest::DrawnWorld(Level(), tRect), ktest::DrawnWorldWithout(Level(), tRect, { rFollower })));
    }
    // Whether an actor's body square meets a wall or a closed door, chest or the like.
    bool StandsInTheWay(TilemapActor* pActor)
    {
        const float tX = pActor->GetWorldX();
        const float tY = pActor->GetWorldY();
        for (float tDX : { 0.0f, 3.0f, 7.0f }) {
            for (float tDY : { 0.0f, 3.0f, 7.0f }) {
                if (Level()->IsWallAt(tX + tDX, tY + tDY, pActor->GetCollisionDepth()) ||
                    Level()->GetEntityClipAt(tX + tDX, tY + tDY, 0.0f)) {
                    return true;
                }
            }
        }
        return false;
    }
    // Half a second's walk one way, then still.
    void Walk(SDL_Scancode pKey)
    {
        SetKeys({ pKey });
        Tick(30);
        SetKeys({});
        Tick(4);
    }
};

TEST_F(SampleFollowerShown, TheFollowerIsDrawnBehindTheLeaderAfterMapChangesAndLoads)
{
    struct Case
    {
        const char* mWhen;
        std::function<void()> mThere; // from where the last case left the party
        SDL_Scancode mWalk;           // a way clear of walls from there
    };
    const Case cxCases[] = {
        { "a new game", [] {}, SDL_SCANCODE_RIGHT },
        // The way back up lies right behind the leader.
        { "the stairs down to the cave",
          [&] {
              WalkTowards(150.0f, 56.0f);
              ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN)) << Where();
          },
          SDL_SCANCODE_DOWN },
        { "a cave save loaded from the title",
          [&] {
              ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
              ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle((mGame / "Saves" / "File00.blf").string()));
              Tick(60);
          },
          SDL_SCANCODE_RIGHT },
        // The meadow's door in its north wall lies right behind the leader.
        { "the cave's door out to the meadow",
          [&] { ASSERT_NO_FATAL_FAILURE(LeaveTheCaveByItsDoor()); },
          SDL_SCANCODE_DOWN },
    };
    ktest::StderrCapture tPrinted;
    ASSERT_NE(BootToNewGame(), nullptr);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhen);
        rCase.mThere();
        if (HasFatalFailure()) return;
        ASSERT_NE(Level(), nullptr);
        ASSERT_NE(Level()->LocateFollowingActor(0), nullptr) << "no follower";
        // Drawn already where the party arrives, before it takes a step: on open ground,
        // off the way back and a body or more from the leader.
        TilemapActor* rArrived = Level()->LocateFollowingActor(0);
        EXPECT_GT(FollowerPixels(), 200) << "the follower is not drawn on arrival";
        EXPECT_FALSE(StandsInTheWay(rArrived)) << "the follower stands in the way at " << rArrived->GetWorldX() << ", "
                                               << rArrived->GetWorldY();
        EXPECT_GE(std::max(std::abs(rArrived->GetWorldX() - Leader()->GetWorldX()), std::abs(rArrived->GetWorldY() - Leader()->GetWorldY())),
                  8.0f)
            << "the follower at " << rArrived->GetWorldX() << ", " << rArrived->GetWorldY() << " stands on the leader at " << Where();
        for (BirchLinkedListEntry* rEntry = Level()->GetExitList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const auto* rExit = static_cast<const ExitPackage*>(rEntry->rData);
            const bool tOnIt = rArrived->GetWorldX() + 8.0f > rExit->mX && rArrived->GetWorldX() < rExit->mX + rExit->mW &&
                               rArrived->GetWorldY() + 8.0f > rExit->mY && rArrived->GetWorldY() < rExit->mY + rExit->mH;
            EXPECT_FALSE(tOnIt) << "the follower stands on the exit " << rEntry->rName;
        }
        Walk(rCase.mWalk);
        TilemapActor* rFollower = Level()->LocateFollowingActor(0);
        // A step behind, so that the leader does not stand over her.
        ASSERT_GT(std::abs(rFollower->GetWorldX() - Leader()->GetWorldX()) + std::abs(rFollower->GetWorldY() - Leader()->GetWorldY()), 8.0f)
            << Where();
        EXPECT_GT(FollowerPixels(), 200) << "the follower is not drawn at " << rFollower->GetWorldX() << ", " << rFollower->GetWorldY();
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

TEST_F(SampleFollowerShown, TheFollowerStaysATileBehindALeaderHeldAgainstSomething)
{
    struct Case
    {
        const char* mWhat;
        float mFromX, mFromY; // where the leader starts off, open ground below it
        SDL_Scancode mWalk;
    };
    const Case cxCases[] = {
        { "the meadow's north wall", 73.0f, 56.0f, SDL_SCANCODE_UP },
        { "the merchant", 116.0f, 72.0f, SDL_SCANCODE_UP },
    };
    ktest::StderrCapture tPrinted;
    ASSERT_NE(BootToNewGame(), nullptr);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhat);
        ASSERT_TRUE(WalkTowards(rCase.mFromX, rCase.mFromY)) << Where();
        // Up to it and a second more against it.
        SetKeys({ rCase.mWalk });
        Tick(80);
        const float tStoppedY = Leader()->GetWorldY();
        Tick(60);
        SetKeys({});
        Tick(4);
        ASSERT_FLOAT_EQ(Leader()->GetWorldY(), tStoppedY) << "the leader is not held at " << Where();
        TilemapActor* rFollower = Level()->LocateFollowingActor(0);
        ASSERT_NE(rFollower, nullptr);
        EXPECT_GE(std::hypot(rFollower->GetWorldX() - Leader()->GetWorldX(), rFollower->GetWorldY() - Leader()->GetWorldY()), 12.0f)
            << "the follower at " << rFollower->GetWorldX() << ", " << rFollower->GetWorldY() << " closed up on the leader at " << Where();
        EXPECT_GT(FollowerPixels(), 200) << "the follower is hidden at " << rFollower->GetWorldX() << ", " << rFollower->GetWorldY();
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
