// The first generated floor's way up, played as a player plays it: a new game from the main
// menu, or a save loaded from the title's browser, the meadow's path walked west down the
// stairs in its west gap, and on floor 1 into the ladder: up against its west half, its
// middle or its east half, or sideways from the tile beside it, pressed up to the wall or
// along the floor row where it arrived. The party climbs out right
// beside the west stairs, within the rows they cover, and stays there: it is not set down
// on the stairs and sent down them again to a new floor 1.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "menus/dialogue/WorldDialogue.h"
#include "support/SampleGameFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"

#include "GeneratorFixture.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Start
{
    const char* mName;
    const char* mSave; // loaded from the title; none for a new game
    // Where the leader stands before it goes for the ladder, in pixels right of the
    // ladder's left edge, and the key that takes it in.
    float mFrom;
    SDL_Scancode mInto;
    // Sideways: along the floor row where the party arrived, not pressed up to the wall.
    bool mAlongTheRow = false;
};

const Start cxStarts[] = {
    { "NewGame", nullptr, 0.0f, SDL_SCANCODE_UP },
    { "MeadowCampfireSave", "File03.blf", 0.0f, SDL_SCANCODE_UP },
    { "CaveSave", "File00.blf", 0.0f, SDL_SCANCODE_UP },
    { "NewGameUpAtTheMiddle", nullptr, 4.0f, SDL_SCANCODE_UP },
    { "NewGameUpAtTheEastHalf", nullptr, 8.0f, SDL_SCANCODE_UP },
    { "CaveSaveRightFromTheWest", "File00.blf", -12.0f, SDL_SCANCODE_RIGHT },
    { "NewGameLeftFromTheEast", nullptr, 20.0f, SDL_SCANCODE_LEFT },
    { "CaveSaveRightAlongTheFloorRow", "File00.blf", -12.0f, SDL_SCANCODE_RIGHT, true },
    { "NewGameLeftAlongTheFloorRow", nullptr, 20.0f, SDL_SCANCODE_LEFT, true },
};

class SampleFloorOneWayUp : public ktest::SampleGameTest, public ::testing::WithParamInterface<Start>
{
protected:
    // Walks to a point, a line that stops the party read and put away on the way.
    bool WalkThrough(float pX, float pY)
    {
        for (int i = 0; i < 4; i++) {
            if (WalkTowards(pX, pY)) return true;
            WorldDialogue* rDialogue = WorldDialogue::Fetch();
            if (!rDialogue || !rDialogue->IsVisible()) return false;
            SetKeys({});
            for (int j = 0; j < 8 && rDialogue->IsVisible(); j++) Tap(SDL_SCANCODE_Z);
        }
        return false;
    }
    // The game started as the case starts it, the party on the meadow's path.
    void OntoTheMeadowsPath(const Start& pStart)
    {
        if (!pStart.mSave) {
            ASSERT_NE(BootToNewGame(), nullptr);
        } else {
            Boot();
            ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle((mGame / "Saves" / pStart.mSave).string()));
            Tick(60);
        }
        ASSERT_NE(Level(), nullptr);
        // From the cave, out by its door in the north wall.
        if (!strcmp(Level()->GetName(), "Cave")) ASSERT_NO_FATAL_FAILURE(LeaveTheCaveByItsDoor());
        ASSERT_STREQ(Level()->GetName(), "Meadow");
        // Below the path, round the wall east of the campfire.
        if (Leader()->GetWorldY() > 64.0f) {
            ASSERT_TRUE(WalkThrough(116.0f, Leader()->GetWorldY())) << Where();
        }
        ASSERT_TRUE(WalkThrough(116.0f, 56.0f)) << Where();
    }
    ktest::GeneratorScope mScope;
};

TEST_P(SampleFloorOneWayUp, TheLadderUpFromFloorOneLeadsBesideTheWestStairs)
{
    ktest::StderrCapture tPrinted;
    ASSERT_NO_FATAL_FAILURE(OntoTheMeadowsPath(GetParam()));
    AdventureLevel* rMeadow = Level();

    // West along the path and down the stairs.
    ASSERT_TRUE(WalkThrough(20.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_LEFT)) << Where();
    AdventureLevel* rFloor = Level();
    ASSERT_NE(rFloor, rMeadow);
    ASSERT_STREQ(rFloor->GetName(), "RandomLevel");
    TilemapActor* rLeader = Leader();
    ASSERT_NE(rLeader, nullptr);

    // Step by step to where the case stands: under the ladder, where a player coming at it
    // from below stands, or on the tile beside it, pressed up against the wall there first.
    const auto* rLadder = static_cast<ExitPackage*>(rFloor->GetExitList()->GetElementByName("Ladder Up"));
    ASSERT_NE(rLadder, nullptr);
    const float tFrom = static_cast<float>(rLadder->mX) + GetParam().mFrom;
    for (int i = 0; i < 40 && (rLeader->GetWorldX() < tFrom || rLeader->GetWorldX() > tFrom + 3.0f); i++) {
        SetKeys({ rLeader->GetWorldX() < tFrom ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT });
        Tick();
    }
    SetKeys({});
    Tick();
    ASSERT_EQ(Level(), rFloor) << "taken up on the way to the start; " << Where();
    ASSERT_GE(rLeader->GetWorldX(), tFrom) << Where();
    ASSERT_LE(rLeader->GetWorldX(), tFrom + 3.0f) << Where();
    if (GetParam().mInto != SDL_SCANCODE_UP && !GetParam().mAlongTheRow) {
        SetKeys({ SDL_SCANCODE_UP });
        Tick(20);
        ASSERT_EQ(Level(), rFloor) << Where();
    }
    ASSERT_TRUE(WalkOffTheMap(GetParam().mInto)) << Where();

    // On the meadow's path beside the west stairs, and still there a second later.
    AdventureLevel* rUp = Level();
    ASSERT_NE(rUp, nullptr);
    EXPECT_STREQ(rUp->GetName(), "Meadow");
    EXPECT_EQ(rUp->LocatePlayerActor(), rLeader);
    EXPECT_EQ(static_cast<int>(rLeader->GetWorldX()) / 16, 1) << Where();
    EXPECT_EQ(static_cast<int>(rLeader->GetWorldY() + 4.0f) / 16, 3) << Where();
    Tick(60);
    ASSERT_EQ(Level(), rUp) << "the party was sent on from where it arrived, now on "
                            << (Level() ? Level()->GetName() : "no level");
    EXPECT_FALSE(rUp->IsWallAt(rLeader->GetWorldX() + 7.0f, rLeader->GetWorldY() + 7.0f, 0)) << Where();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

INSTANTIATE_TEST_SUITE_P(Starts, SampleFloorOneWayUp, ::testing::ValuesIn(cxStarts),
                         [](const ::testing::TestParamInfo<Start>& pInfo) { return std::string(pInfo.param.mName); });

} // namespace
