// The sample's follower as a player sees her: Radavidovi, walking behind Zev, is drawn
// wherever she stands, as soon as the party arrives and once it walks, on a new game, after
// a map change and after a save is loaded from the title.
#include "adventure/field/FieldFigurePixels.h"
#include "support/SampleGameFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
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
        bool mRoomBehind;             // no wall or exit right behind the arriving leader
    };
    const Case cxCases[] = {
        { "a new game", [] {}, SDL_SCANCODE_RIGHT, true },
        { "the stairs down to the cave",
          [&] {
              WalkTowards(150.0f, 56.0f);
              ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN)) << Where();
          },
          // The way back up lies right behind the leader: she stays on him until he walks.
          SDL_SCANCODE_DOWN, false },
        { "a cave save loaded from the title",
          [&] {
              ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
              ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle((mGame / "Saves" / "File00.blf").string()));
              Tick(60);
          },
          SDL_SCANCODE_RIGHT, true },
    };
    ktest::StderrCapture tPrinted;
    ASSERT_NE(BootToNewGame(), nullptr);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhen);
        rCase.mThere();
        if (HasFatalFailure()) return;
        ASSERT_NE(Level(), nullptr);
        ASSERT_NE(Level()->LocateFollowingActor(0), nullptr) << "no follower";
        // Drawn already where the party arrives, before it takes a step.
        if (rCase.mRoomBehind) EXPECT_GT(FollowerPixels(), 200) << "the follower is not drawn on arrival";
        Walk(rCase.mWalk);
        TilemapActor* rFollower = Level()->LocateFollowingActor(0);
        // A step behind, so that the leader does not stand over her.
        ASSERT_GT(std::abs(rFollower->GetWorldX() - Leader()->GetWorldX()) + std::abs(rFollower->GetWorldY() - Leader()->GetWorldY()), 8.0f)
            << Where();
        EXPECT_GT(FollowerPixels(), 200) << "the follower is not drawn at " << rFollower->GetWorldX() << ", " << rFollower->GetWorldY();
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
