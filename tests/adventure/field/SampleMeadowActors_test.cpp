// Who stands where on the sample meadow, played from the main menu's new game through the
// real tick: the party walks round the merchant and the sage instead of into them, and
// held beside either, on the flagstone it stands on, is drawn beside it, and held below
// the merchant leaves most of his figure in sight; the cave door in the north wall stops
// the party and takes it to the cave when the leader faces it and presses the activate
// key, the cave's own door leads back out below it, and the party
// that comes in through the cave's door is drawn in front of it and sees that door in the
// cave's south wall; the cave's way up takes the party while it stands on the map; and
// the golem's wander keeps its figure below the north wall's bricks.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "FieldFigurePixels.h"
#include "menus/flex/FlexMenu.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"
#include "support/TroubleLines.h"
#include "support/ValueGuard.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

class SampleMeadowActors : public ktest::SampleGameTest
{
protected:
    bool NewGame()
    {
        return BootToNewGame() && Leader();
    }
    // A new game, up to the meadow's door and through it with the activate key, until
    // the cave stands.
    void ThroughTheMeadowDoor(AdventureLevel*& rMeadow, AdventureLevel*& rCave)
    {
        ASSERT_TRUE(NewGame());
        rMeadow = Level();
        ASSERT_TRUE(WalkTowards(68.0f, 40.0f)) << Where();
        SetKeys({ SDL_SCANCODE_UP });
        Tick(10);
        SetKeys({});
        Tap(SDL_SCANCODE_Z);
        for (int i = 0; i < 200 && (Level() == rMeadow || Level()->IsLevelTransitioning()); i++) Tick();
        rCave = Level();
        ASSERT_NE(rCave, nullptr);
    }
    // The play ended as planned: nothing went wrong on standard error.
    void EndPlay()
    {
        const std::string tPrinted = mCapture->Stop();
        mCapture.reset();
        EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
    }
    // How many pixels of an actor's figure the party's figures cover as the level draws
    // them now; sWhole is how many it has where nobody covers it.
    int CoveredOf(TilemapActor* pOther, int& sWhole)
    {
        AdventureLevel* rLevel = Level();
        rLevel->DeactivateLighting();
        TilemapActor* rZev = Actor("Zev");
        TilemapActor* rRadavidovi = Actor("Radavidovi");
        const ktest::WorldRect tRect = { pOther->GetWorldX() - 24.0f, pOther->GetWorldY() - 32.0f, 56.0f, 64.0f };
        const std::vector<uint8_t> tAll = ktest::DrawnWorld(rLevel, tRect);
        const std::vector<uint8_t> tNoOther = ktest::DrawnWorldWithout(rLevel, tRect, { pOther });
        const std::vector<uint8_t> tNoOne = ktest::DrawnWorldWithout(rLevel, tRect, { rZev, rRadavidovi, pOther });
        const std::vector<uint8_t> tOnlyOther = ktest::DrawnWorldWithout(rLevel, tRect, { rZev, rRadavidovi });
        rLevel->ActivateLighting();
        // Its figure where nobody covers it, and what of it is still shown with the party there.
        const std::vector<bool> tFigure = ktest::Differing(tOnlyOther, tNoOne);
        const std::vector<bool> tShown = ktest::Differing(tAll, tNoOther);
        sWhole = 0;
        int tCovered = 0;
        for (size_t p = 0; p < tFigure.size(); p++) {
            sWhole += tFigure[p] ? 1 : 0;
            tCovered += tFigure[p] && !tShown[p] ? 1 : 0;
        }
        return tCovered;
    }
    // Holds keys for some ticks; after each, the smallest distance, on either axis the
    // larger, between a party member and the actor (how far their bodies stand apart).
    float HoldNear(const std::set<SDL_Scancode>& pKeys, int pTicks, TilemapActor* pOther)
    {
        float tNearest = 1000.0f;
        SetKeys(pKeys);
        for (int i = 0; i < pTicks; i++) {
            Tick();
            for (const char* rName : { "Zev", "Radavidovi" }) {
                TilemapActor* rMember = Actor(rName);
                if (!rMember) continue;
                const float tApart = std::max(std::fabs(rMember->GetWorldX() - pOther->GetWorldX()),
                                              std::fabs(rMember->GetWorldY() - pOther->GetWorldY()));
                tNearest = std::min(tNearest, tApart);
            }
        }
        SetKeys({});
        return tNearest;
    }
};

// The leader walks up at the merchant from the path below it and at the sage from the
// path above it, and sideways against each; no member of the party comes within a body
// (8 pixels on both axes) of either.
TEST_F(SampleMeadowActors, ThePartyWalksRoundTheMerchantAndTheSage)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    struct Approach {
        const char* mName;
        float mPathY;
        SDL_Scancode mToward;
    };
    for (const Approach& rCase : { Approach{ "Merchant", 56.0f, SDL_SCANCODE_UP },
                                   Approach{ "Sage", 56.0f, SDL_SCANCODE_DOWN } }) {
        TilemapActor* rOther = Actor(rCase.mName);
        ASSERT_NE(rOther, nullptr) << rCase.mName;
        ASSERT_TRUE(WalkTowards(rOther->GetWorldX(), rCase.mPathY)) << Where();
        float tNearest = HoldNear({ rCase.mToward }, 60, rOther);
        tNearest = std::min(tNearest, HoldNear({ rCase.mToward, SDL_SCANCODE_LEFT }, 30, rOther));
        tNearest = std::min(tNearest, HoldNear({ rCase.mToward, SDL_SCANCODE_RIGHT }, 60, rOther));
        EXPECT_GE(tNearest, 8.0f) << rCase.mName << " at " << rOther->GetWorldX() << ", " << rOther->GetWorldY()
                                  << "; the leader ended at " << Where();
        // Back down (or up) onto the path for the next approach.
        HoldNear({ rCase.mToward == SDL_SCANCODE_UP ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP }, 20, rOther);
    }
    EndPlay();
}

// The merchant and the sage each stand on a flagstone that nobody walks onto. Held
// against either from the grass west of it, the leader stops at the stone's edge, a
// cell's width from its body, and no pixel of the party's figures and of its figure fall
// on one another.
TEST_F(SampleMeadowActors, ThePartyHeldBesideTheMerchantOrTheSageIsDrawnBesideIt)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    struct Beside {
        const char* mName;
        std::vector<std::pair<float, float>> mRoute;
        float mStopX;
    };
    const Beside tCases[] = {
        { "Merchant", { { 100.0f, 52.0f }, { 100.0f, 40.0f } }, 104.0f },
        { "Sage", { { 68.0f, 52.0f }, { 68.0f, 72.0f } }, 72.0f },
    };
    for (const Beside& rCase : tCases) {
        SCOPED_TRACE(std::string("beside the ") + rCase.mName);
        TilemapActor* rOther = Actor(rCase.mName);
        ASSERT_NE(rOther, nullptr);
        for (const auto& rStep : rCase.mRoute) ASSERT_TRUE(WalkTowards(rStep.first, rStep.second)) << Where();
        SetKeys({ SDL_SCANCODE_RIGHT });
        Tick(60);
        SetKeys({});
        Tick(30);
        EXPECT_FLOAT_EQ(Leader()->GetWorldX(), rCase.mStopX) << Where();
        EXPECT_FLOAT_EQ(rOther->GetWorldX() - Leader()->GetWorldX(), 12.0f) << Where();

        AdventureLevel* rLevel = Level();
        rLevel->DeactivateLighting();
        TilemapActor* rZev = Actor("Zev");
        TilemapActor* rRadavidovi = Actor("Radavidovi");
        const ktest::WorldRect tRect = { rOther->GetWorldX() - 40.0f, rOther->GetWorldY() - 32.0f, 72.0f, 56.0f };
        const std::vector<uint8_t> tNoParty = ktest::DrawnWorldWithout(rLevel, tRect, { rZev, rRadavidovi });
        const std::vector<uint8_t> tNoOther = ktest::DrawnWorldWithout(rLevel, tRect, { rOther });
        const std::vector<uint8_t> tNeither = ktest::DrawnWorldWithout(rLevel, tRect, { rZev, rRadavidovi, rOther });
        rLevel->ActivateLighting();
        const std::vector<bool> tParty = ktest::Differing(tNoOther, tNeither);
        const std::vector<bool> tOther = ktest::Differing(tNoParty, tNeither);
        ASSERT_GT(ktest::CountSet(tParty), 100) << "no party drawn";
        ASSERT_GT(ktest::CountSet(tOther), 100) << "no " << rCase.mName << " drawn";
        int tShared = 0;
        for (size_t p = 0; p < tParty.size(); p++) tShared += tParty[p] && tOther[p] ? 1 : 0;
        EXPECT_EQ(tShared, 0) << "the party is drawn into the " << rCase.mName;
        // Back up onto the path for the next case.
        ASSERT_TRUE(WalkTowards(rCase.mRoute.front().first, rCase.mRoute.front().second)) << Where();
    }
    EndPlay();
}

// Held up against the merchant's flagstone from the path below it, the party stands in
// front of the merchant and covers no more than his legs: most of his figure stays in sight.
TEST_F(SampleMeadowActors, ThePartyHeldBelowTheMerchantLeavesMostOfHimInSight)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    TilemapActor* rMerchant = Actor("Merchant");
    ASSERT_NE(rMerchant, nullptr);
    for (float tY : { 56.0f, 72.0f }) ASSERT_TRUE(WalkTowards(rMerchant->GetWorldX(), tY)) << Where();
    SetKeys({ SDL_SCANCODE_UP });
    Tick(80);
    SetKeys({});
    Tick(30);
    ASSERT_LT(std::fabs(Leader()->GetWorldX() - rMerchant->GetWorldX()), 4.0f) << Where();

    int tWhole = 0;
    const int tCovered = CoveredOf(rMerchant, tWhole);
    ASSERT_GT(tWhole, 100) << "no merchant drawn";
    EXPECT_LT(tCovered * 3, tWhole) << tCovered << " of the merchant's " << tWhole << " pixels are covered by the party at " << Where();
    EndPlay();
}

// Held up against the merchant's stone from the path, then turned round and walked a
// few steps off, so that the follower steps into the leader's place below him, the party
// never stands over his figure: at most his boots are covered.
TEST_F(SampleMeadowActors, ThePartyBelowTheMerchantCoversNoMoreThanHisBoots)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    TilemapActor* rMerchant = Actor("Merchant");
    ASSERT_NE(rMerchant, nullptr);
    for (float tY : { 56.0f, 72.0f }) ASSERT_TRUE(WalkTowards(rMerchant->GetWorldX(), tY)) << Where();
    for (int tAway : { 0, 4, 8, 16 }) {
        SCOPED_TRACE("held up, then " + std::to_string(tAway) + " ticks down");
        SetKeys({ SDL_SCANCODE_UP });
        Tick(60);
        SetKeys({});
        Tick(20);
        if (tAway > 0) {
            SetKeys({ SDL_SCANCODE_DOWN });
            Tick(tAway);
            SetKeys({});
            Tick(30);
        }
        int tWhole = 0;
        const int tCovered = CoveredOf(rMerchant, tWhole);
        ASSERT_GT(tWhole, 100) << "no merchant drawn";
        EXPECT_LE(tCovered * 12, tWhole) << tCovered << " of the merchant's " << tWhole << " pixels are covered; Zev at "
                                         << Where() << ", Radavidovi at " << Actor("Radavidovi")->GetWorldX() << ", "
                                         << Actor("Radavidovi")->GetWorldY();
    }
    EndPlay();
}

// The door stands in the north wall above the grass: walking up into it stops below its
// tile, and the activate key facing it takes the party to the cave.
TEST_F(SampleMeadowActors, TheCaveDoorStopsThePartyAndOpensOntoTheCave)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    AdventureLevel* rMeadow = Level();
    ASSERT_TRUE(WalkTowards(68.0f, 40.0f)) << Where();
    SetKeys({ SDL_SCANCODE_UP });
    for (int i = 0; i < 60; i++) {
        Tick();
        ASSERT_EQ(Level(), rMeadow);
        EXPECT_GE(Leader()->GetWorldY(), 32.0f) << "the leader walked into the door at " << Where();
    }
    SetKeys({});
    ASSERT_EQ(Leader()->GetFacing(), 0) << Where();
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < 200 && Level() == rMeadow; i++) Tick();
    ASSERT_NE(Level(), rMeadow) << "the door did not open from " << Where();
    EXPECT_STREQ(Level()->GetName(), "Cave");
    EndPlay();
}

// The way back through the door: the party comes into the cave just inside the door the
// meadow's opens onto, and that door, faced and opened with the activate key, leads out
// below the meadow's door it came in by, not at the meadow's other way down.
TEST_F(SampleMeadowActors, TheCaveDoorLeadsBackOutAtTheMeadowDoor)
{
    mCapture.emplace();
    AdventureLevel* rMeadow = nullptr;
    AdventureLevel* rCave = nullptr;
    ASSERT_NO_FATAL_FAILURE(ThroughTheMeadowDoor(rMeadow, rCave));
    ASSERT_NE(rCave, rMeadow);
    ASSERT_STREQ(rCave->GetName(), "Cave");
    // Inside, on the floor just above the door in the entrance chamber's south wall.
    EXPECT_NEAR(Leader()->GetWorldX(), 116.0f, 4.0f) << Where();
    EXPECT_NEAR(Leader()->GetWorldY(), 168.0f, 4.0f) << Where();
    EXPECT_FALSE(rCave->IsWallAt(Leader()->GetWorldX() + 4.0f, Leader()->GetWorldY() + 4.0f, 0)) << Where();

    // Facing the door and opening it: out on the grass below the meadow's door, facing away.
    SetKeys({ SDL_SCANCODE_DOWN });
    Tick(10);
    SetKeys({});
    ASSERT_EQ(Leader()->GetFacing(), 4) << Where();
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < 200 && (Level() == rCave || Level()->IsLevelTransitioning()); i++) Tick();
    ASSERT_NE(Level(), rCave) << "the door did not open from " << Where();
    ASSERT_STREQ(Level()->GetName(), "Meadow");
    EXPECT_NEAR(Leader()->GetWorldX(), 68.0f, 4.0f) << Where();
    EXPECT_NEAR(Leader()->GetWorldY(), 40.0f, 4.0f) << Where();
    EXPECT_FALSE(Level()->IsWallAt(Leader()->GetWorldX() + 4.0f, Leader()->GetWorldY() + 4.0f, 0)) << Where();
    EndPlay();
}

// Come into the cave through the meadow's door, the party stands on the floor just above
// the cave's door: drawn with the party and drawn with the party taken off, the tile the
// party stands on shows it, not the door over it.
TEST_F(SampleMeadowActors, ThePartyIsDrawnInFrontOfTheCaveDoorItCameThrough)
{
    mCapture.emplace();
    AdventureLevel* rMeadow = nullptr;
    AdventureLevel* rCave = nullptr;
    ASSERT_NO_FATAL_FAILURE(ThroughTheMeadowDoor(rMeadow, rCave));
    ASSERT_STREQ(rCave->GetName(), "Cave");
    Tick(30);
    // The door's tile and the one above it, where the leader stands.
    const float tLeaderX = Leader()->GetWorldX();
    const float tLeaderY = Leader()->GetWorldY();
    ASSERT_NEAR(tLeaderY, 168.0f, 4.0f) << Where();
    // Read in plain colours; the lamp goes back on after.
    const bool tLit = rCave->IsLightingActive();
    rCave->DeactivateLighting();
    const auto DoorTop = [&](const ktest::CanvasReadback& pFrame) {
        const float tScale = rCave->GetCameraScale();
        const float tLft = (112.0f - rCave->GetCameraLft()) * tScale;
        const float tTop = (160.0f - rCave->GetCameraTop()) * tScale;
        return pFrame.Region(tLft + 2.0f, tTop + 2.0f, tLft + 16.0f * tScale - 2.0f, tTop + 16.0f * tScale - 2.0f);
    };
    const std::vector<uint8_t> tWithParty = DoorTop(ktest::CanvasReadback([&] { rCave->Render(); }));
    for (const char* rName : { "Zev", "Radavidovi" }) Actor(rName)->SetPositionByPixel(40.0f, 40.0f);
    const std::vector<uint8_t> tWithout = DoorTop(ktest::CanvasReadback([&] { rCave->Render(); }));
    ASSERT_EQ(tWithParty.size(), tWithout.size());
    ASSERT_FALSE(tWithParty.empty());
    int tDiffering = 0;
    for (size_t i = 0; i + 2 < tWithParty.size(); i += 3) {
        if (std::abs(tWithParty[i] - tWithout[i]) + std::abs(tWithParty[i + 1] - tWithout[i + 1]) +
                std::abs(tWithParty[i + 2] - tWithout[i + 2]) > 30) {
            tDiffering++;
        }
    }
    // The figures cover well over a quarter of the tile they stand in.
    EXPECT_GT(tDiffering, static_cast<int>(tWithParty.size() / 3 / 4)) << "the party at " << tLeaderX << ", " << tLeaderY
                                                                       << " is hidden behind the door";
    if (tLit) rCave->ActivateLighting();
    EndPlay();
}

// The party that comes into the cave through the meadow's door stands above a door it can
// see: the door's tile in the south wall shows the door's wood, not the wall's rock.
TEST_F(SampleMeadowActors, TheCaveDoorThePartyCameThroughIsDrawnInTheSouthWall)
{
    mCapture.emplace();
    AdventureLevel* rMeadow = nullptr;
    AdventureLevel* rCave = nullptr;
    ASSERT_NO_FATAL_FAILURE(ThroughTheMeadowDoor(rMeadow, rCave));
    ASSERT_STREQ(rCave->GetName(), "Cave");
    Tick(30);
    ASSERT_NEAR(Leader()->GetWorldY(), 168.0f, 4.0f) << Where();
    const bool tLit = rCave->IsLightingActive();
    rCave->DeactivateLighting();
    const ktest::CanvasReadback tFrame([&] { rCave->Render(); });
    // The door's tile, below the one the leader stands in.
    const float tScale = rCave->GetCameraScale();
    const float tLft = (112.0f - rCave->GetCameraLft()) * tScale;
    const float tTop = (176.0f - rCave->GetCameraTop()) * tScale;
    const std::vector<uint8_t> tTile =
        tFrame.Region(tLft + 2.0f, tTop + 2.0f, tLft + 16.0f * tScale - 2.0f, tTop + 16.0f * tScale - 2.0f);
    ASSERT_FALSE(tTile.empty());
    int tWood = 0;
    for (size_t i = 0; i + 2 < tTile.size(); i += 3) {
        // The door's planks and frame: warm browns, red well above blue.
        if (tTile[i] > 60 && tTile[i] > tTile[i + 2] + 40 && tTile[i + 1] > tTile[i + 2]) tWood++;
    }
    EXPECT_GT(tWood, static_cast<int>(tTile.size() / 3 / 2)) << "no door drawn below the party at " << Where();
    if (tLit) rCave->ActivateLighting();
    EndPlay();
}

// Down the meadow's south exit into the cave and straight back up its way out in the top
// wall: the party's frames draw each figure from 14 pixels above its position, and up to
// the change of map, fade-out and all, no figure of the party reaches above the map's top.
TEST_F(SampleMeadowActors, TheCavesWayUpTakesThePartyWhileItStandsOnTheMap)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN)) << Where();
    AdventureLevel* rCave = Level();
    ASSERT_STREQ(rCave->GetName(), "Cave");
    float tHighest = 1000.0f;
    SetKeys({ SDL_SCANCODE_UP });
    for (int i = 0; i < 300 && Level() == rCave; i++) {
        Tick();
        if (Level() != rCave) break;
        for (const char* rName : { "Zev", "Radavidovi" }) {
            if (TilemapActor* rMember = Actor(rName)) tHighest = std::min(tHighest, rMember->GetWorldY());
        }
    }
    SetKeys({});
    ASSERT_NE(Level(), rCave) << "the way up did not take the party from " << Where();
    EXPECT_STREQ(Level()->GetName(), "Meadow");
    EXPECT_GE(tHighest - 14.0f, 0.0f) << "a figure stood at y " << tHighest;
    EndPlay();
}

// The golem's frames draw its figure from 10 pixels above its position; the north wall's
// face ends at y 24. Over a long wander with the party far off, the figure never reaches up
// into it.
TEST_F(SampleMeadowActors, TheGolemWandersBelowTheNorthWall)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    float tHighest = rGolem->GetWorldY();
    for (int i = 0; i < 3000 && Actor("Meadow Golem") == rGolem; i++) {
        Tick();
        tHighest = std::min(tHighest, rGolem->GetWorldY());
    }
    EXPECT_GE(tHighest - 10.0f, 24.0f) << "the golem stood at y " << tHighest;
    EndPlay();
}

// The east meadow ends in the wall column from x 304. Over a long wander the golem comes
// as near it as it ever does; drawn there and drawn with the golem taken off, the wall's
// bricks look the same: no part of its figure is drawn into them.
TEST_F(SampleMeadowActors, TheGolemWandersClearOfTheEastWall)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    AdventureLevel* rMeadow = Level();
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    float tFarX = rGolem->GetWorldX();
    float tFarY = rGolem->GetWorldY();
    for (int i = 0; i < 3000 && Actor("Meadow Golem") == rGolem; i++) {
        Tick();
        if (rGolem->GetWorldX() > tFarX) {
            tFarX = rGolem->GetWorldX();
            tFarY = rGolem->GetWorldY();
        }
    }
    ASSERT_EQ(Actor("Meadow Golem"), rGolem);
    EXPECT_GT(tFarX, 240.0f) << "the golem never wandered east";
    const bool tLit = rMeadow->IsLightingActive();
    rMeadow->DeactivateLighting();
    // The figure alone: its sight cone is meant to reach over walls.
    ktest::ValueGuard<bool> tNoCone(TilemapActor::xRenderViewcone, false);
    const auto WallColumn = [&](const ktest::CanvasReadback& pFrame) {
        const float tScale = rMeadow->GetCameraScale();
        const float tLft = (304.0f - rMeadow->GetCameraLft()) * tScale;
        const float tTop = (tFarY - 24.0f - rMeadow->GetCameraTop()) * tScale;
        return pFrame.Region(tLft, tTop, tLft + 16.0f * tScale, tTop + 40.0f * tScale);
    };
    rGolem->SetPositionByPixel(tFarX, tFarY);
    const std::vector<uint8_t> tWithGolem = WallColumn(ktest::CanvasReadback([&] { rMeadow->Render(); }));
    rGolem->SetPositionByPixel(200.0f, tFarY);
    const std::vector<uint8_t> tWithout = WallColumn(ktest::CanvasReadback([&] { rMeadow->Render(); }));
    ASSERT_EQ(tWithGolem.size(), tWithout.size());
    ASSERT_FALSE(tWithGolem.empty());
    int tDiffering = 0;
    for (size_t i = 0; i + 2 < tWithGolem.size(); i += 3) {
        if (std::abs(tWithGolem[i] - tWithout[i]) + std::abs(tWithGolem[i + 1] - tWithout[i + 1]) +
                std::abs(tWithGolem[i + 2] - tWithout[i + 2]) > 30) {
            tDiffering++;
        }
    }
    EXPECT_EQ(tDiffering, 0) << "the golem at x " << tFarX << " is drawn into the east wall";
    if (tLit) rMeadow->ActivateLighting();
    EndPlay();
}

} // namespace
