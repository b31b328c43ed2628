// The sample meadow's ground as a player meets it in a new game from the main menu: the
// party held against a wall on any side stands in front of it or clear of it, the pond
// keeps the party out of its water from every side, the signpost by the path is drawn
// and reads its line when activated, and the two ways off the map end in steps down
// rather than in the dark.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "FieldFigurePixels.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "core/base/BirchLinkedList.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Cell
{
    int mX;
    int mY;
};
// The pond's water tiles.
const Cell cxPond[] = { { 9, 1 }, { 10, 1 }, { 8, 2 }, { 9, 2 }, { 10, 2 } };
// The signpost below the path.
const Cell cxSignpost[] = { { 6, 4 } };

class SampleMeadowGround : public ktest::SampleGameTest
{
protected:
    bool NewGame()
    {
        return BootToNewGame() && Leader();
    }
    void EndPlay()
    {
        const std::string tPrinted = mCapture->Stop();
        mCapture.reset();
        EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
    }
    // How many pixels of an actor's 8 x 8 body lie on the pond's water.
    static int WetPixels(const TilemapActor* pActor) { return PixelsOn(pActor, cxPond); }
    // How many pixels of an actor's 8 x 8 body lie on the given tiles.
    template <size_t N>
    static int PixelsOn(const TilemapActor* pActor, const Cell (&pCells)[N])
    {
        const int tX = static_cast<int>(pActor->GetWorldX());
        const int tY = static_cast<int>(pActor->GetWorldY());
        int tWet = 0;
        for (const Cell& rCell : pCells) {
            const int tW = std::min(tX + 8, rCell.mX * 16 + 16) - std::max(tX, rCell.mX * 16);
            const int tH = std::min(tY + 8, rCell.mY * 16 + 16) - std::max(tY, rCell.mY * 16);
            if (tW > 0 && tH > 0) tWet += tW * tH;
        }
        return tWet;
    }
    // The window pixels showing a rectangle of the world under the level's camera.
    std::vector<uint8_t> WorldRegion(const ktest::CanvasReadback& pFrame, float pX, float pY, float pW, float pH)
    {
        AdventureLevel* rLevel = Level();
        const float tScale = rLevel->GetCameraScale();
        const float tLft = (pX - rLevel->GetCameraLft()) * tScale;
        const float tTop = (pY - rLevel->GetCameraTop()) * tScale;
        // A pixel in from each side, clear of the neighbours' rounding.
        return pFrame.Region(tLft + 2.0f, tTop + 2.0f, tLft + pW * tScale - 2.0f, tTop + pH * tScale - 2.0f);
    }
    static int CountWhere(const std::vector<uint8_t>& pRegion, bool (*pTest)(int, int, int))
    {
        int tCount = 0;
        for (size_t i = 0; i + 2 < pRegion.size(); i += 3) {
            if (pTest(pRegion[i], pRegion[i + 1], pRegion[i + 2])) tCount++;
        }
        return tCount;
    }
    static double MeanBrightness(const std::vector<uint8_t>& pRegion)
    {
        double tSum = 0.0;
        for (uint8_t tValue : pRegion) tSum += tValue;
        return pRegion.empty() ? 0.0 : tSum / static_cast<double>(pRegion.size());
    }
};

// Held against a wall from each side, the party stops where its figures stand in front
// of the wall or clear of it: below the north wall the foot of its face stops them, half
// a cell below the wall, so that they stand before the face instead of over the wall.
// Drawn with the walls shown and hidden, and with the party shown and hidden, no pixel of
// the party's figures shows the wall instead.
TEST_F(SampleMeadowGround, ThePartyHeldAgainstAWallStandsInFrontOfItOrClearOfIt)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    struct Against {
        const char* mWall;
        std::vector<std::pair<float, float>> mRoute;
        SDL_Scancode mKey;
        // Where the leader stops along the way the key pushes.
        float mStop;
    };
    // In this order each route begins where the last case ended.
    const Against tCases[] = {
        { "north", { { 100.0f, 52.0f }, { 100.0f, 40.0f } }, SDL_SCANCODE_UP, 24.0f },
        { "east", { { 100.0f, 52.0f }, { 150.0f, 60.0f } }, SDL_SCANCODE_RIGHT, 168.0f },
        { "south", { { 150.0f, 90.0f }, { 120.0f, 90.0f } }, SDL_SCANCODE_DOWN, 104.0f },
        { "west", { { 120.0f, 56.0f }, { 30.0f, 56.0f }, { 30.0f, 90.0f } }, SDL_SCANCODE_LEFT, 16.0f },
    };
    for (const Against& rCase : tCases) {
        SCOPED_TRACE(std::string("against the ") + rCase.mWall + " wall");
        for (const auto& rStep : rCase.mRoute) ASSERT_TRUE(WalkTowards(rStep.first, rStep.second)) << Where();
        SetKeys({ rCase.mKey });
        Tick(60);
        SetKeys({});
        Tick(30);
        const bool tAcross = rCase.mKey == SDL_SCANCODE_LEFT || rCase.mKey == SDL_SCANCODE_RIGHT;
        EXPECT_FLOAT_EQ(tAcross ? Leader()->GetWorldX() : Leader()->GetWorldY(), rCase.mStop) << Where();

        AdventureLevel* rLevel = Level();
        rLevel->DeactivateLighting();
        TilemapActor* rZev = Actor("Zev");
        TilemapActor* rRadavidovi = Actor("Radavidovi");
        // Two cells round the leader's figure.
        const ktest::WorldRect tRect = { Leader()->GetWorldX() - 32.0f, Leader()->GetWorldY() - 40.0f, 72.0f, 72.0f };
        const std::vector<uint8_t> tAll = ktest::DrawnWorld(rLevel, tRect);
        const std::vector<uint8_t> tNoParty = ktest::DrawnWorldWithout(rLevel, tRect, { rZev, rRadavidovi });
        const std::vector<uint8_t> tNoWalls = ktest::DrawnWorldWithout(rLevel, tRect, {}, "Walls");
        const std::vector<uint8_t> tGround = ktest::DrawnWorldWithout(rLevel, tRect, { rZev, rRadavidovi }, "Walls");
        rLevel->ActivateLighting();
        const std::vector<bool> tParty = ktest::Differing(tNoWalls, tGround);
        const std::vector<bool> tWalls = ktest::Differing(tNoParty, tGround);
        ASSERT_GT(ktest::CountSet(tParty), 100) << "no party drawn";
        ASSERT_GT(ktest::CountSet(tWalls), 100) << "no wall drawn";
        // Covered: a pixel of a figure and of the wall that shows just the wall.
        int tCovered = 0;
        for (size_t p = 0; p < tParty.size(); p++) {
            if (tParty[p] && tWalls[p] && ktest::SamePixel(tAll, tNoParty, p)) tCovered++;
        }
        EXPECT_EQ(tCovered, 0) << "the wall is drawn over the party at " << Where();
    }
    EndPlay();
}

// Up from the path below the pond, under each of its columns where its lower edge lies,
// and east into it along the top row, below the north wall's face: whatever the keys, no
// body ever stands on water.
TEST_F(SampleMeadowGround, ThePondKeepsThePartyOutOfItsWater)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    struct Approach {
        float mX;
        float mY;
        SDL_Scancode mKey;
    };
    for (const Approach& rCase : { Approach{ 136.0f, 56.0f, SDL_SCANCODE_UP }, Approach{ 152.0f, 56.0f, SDL_SCANCODE_UP },
                                   Approach{ 168.0f, 56.0f, SDL_SCANCODE_UP }, Approach{ 100.0f, 28.0f, SDL_SCANCODE_RIGHT } }) {
        SCOPED_TRACE("towards the water from " + std::to_string(rCase.mX) + ", " + std::to_string(rCase.mY));
        ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
        ASSERT_TRUE(WalkTowards(rCase.mX < 120.0f ? 100.0f : rCase.mX, rCase.mY < 40.0f ? 56.0f : rCase.mY)) << Where();
        ASSERT_TRUE(WalkTowards(rCase.mX, rCase.mY)) << Where();
        int tMostWet = 0;
        std::string tWhere;
        SetKeys({ rCase.mKey });
        for (int i = 0; i < 60; i++) {
            Tick();
            for (const char* rName : { "Zev", "Radavidovi" }) {
                const int tWet = WetPixels(Actor(rName));
                if (tWet > tMostWet) tMostWet = tWet, tWhere = std::string(rName) + " at " + Where();
            }
        }
        SetKeys({});
        EXPECT_EQ(tMostWet, 0) << tWhere;
    }
    EndPlay();
}

// The signpost stands in the way: held against it from the path above, from the grass
// east of it and from below, no member of the party ever stands on its tile.
TEST_F(SampleMeadowGround, NoOneStandsOnTheSignpost)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    struct Approach {
        const char* mFrom;
        std::vector<std::pair<float, float>> mRoute;
        SDL_Scancode mKey;
    };
    const Approach tApproaches[] = {
        { "the path above", { { 100.0f, 52.0f } }, SDL_SCANCODE_DOWN },
        { "the grass east", { { 130.0f, 52.0f }, { 130.0f, 68.0f } }, SDL_SCANCODE_LEFT },
        { "the grass below", { { 130.0f, 52.0f }, { 130.0f, 100.0f }, { 100.0f, 100.0f } }, SDL_SCANCODE_UP },
    };
    for (const Approach& rCase : tApproaches) {
        SCOPED_TRACE(std::string("towards the signpost from ") + rCase.mFrom);
        for (const auto& rStep : rCase.mRoute) ASSERT_TRUE(WalkTowards(rStep.first, rStep.second)) << Where();
        int tMostOn = 0;
        std::string tWhere;
        SetKeys({ rCase.mKey });
        for (int i = 0; i < 60; i++) {
            Tick();
            for (const char* rName : { "Zev", "Radavidovi" }) {
                const int tOn = PixelsOn(Actor(rName), cxSignpost);
                if (tOn > tMostOn) tMostOn = tOn, tWhere = std::string(rName) + " at " + Where();
            }
        }
        SetKeys({});
        EXPECT_EQ(tMostOn, 0) << tWhere;
        // Back up onto the path for the next approach, the way the route came.
        for (auto it = rCase.mRoute.rbegin(); it != rCase.mRoute.rend(); ++it) ASSERT_TRUE(WalkTowards(it->first, it->second)) << Where();
    }
    EndPlay();
}

// Held against the signpost from the path above, from the grass east of it level with its
// board and a row lower, and from the grass below, the party stops at the signpost's
// edge: drawn with the signpost shown and hidden and with the party shown and hidden, no
// pixel of the party's figures falls on the signpost's. A figure that does stand just
// south of the post is drawn in front of it.
TEST_F(SampleMeadowGround, ThePartyHeldAgainstTheSignpostStopsAtItsEdge)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    struct Against {
        const char* mFrom;
        std::vector<std::pair<float, float>> mRoute;
        SDL_Scancode mKey;
    };
    const Against tCases[] = {
        { "the path above", { { 100.0f, 52.0f } }, SDL_SCANCODE_DOWN },
        { "the grass east", { { 130.0f, 52.0f }, { 130.0f, 68.0f } }, SDL_SCANCODE_LEFT },
        { "the grass east, a row lower", { { 130.0f, 52.0f }, { 130.0f, 86.0f } }, SDL_SCANCODE_LEFT },
        { "the grass below", { { 130.0f, 52.0f }, { 130.0f, 100.0f }, { 100.0f, 100.0f } }, SDL_SCANCODE_UP },
    };
    const ktest::WorldRect tSignpost = { 96.0f, 64.0f, 16.0f, 16.0f };
    AdventureLevel* rLevel = Level();
    TilemapActor* rZev = Actor("Zev");
    TilemapActor* rRadavidovi = Actor("Radavidovi");
    // The party's and the signpost's pixels in the signpost's cell, as drawn now, and how
    // many fall on one another; those that show the signpost alone are counted as well.
    const auto Overlap = [&](int& rCovered) {
        rLevel->DeactivateLighting();
        const std::vector<uint8_t> tAll = ktest::DrawnWorld(rLevel, tSignpost);
        const std::vector<uint8_t> tNoParty = ktest::DrawnWorldWithout(rLevel, tSignpost, { rZev, rRadavidovi });
        const std::vector<uint8_t> tNoWalls = ktest::DrawnWorldWithout(rLevel, tSignpost, {}, "Walls");
        const std::vector<uint8_t> tGround = ktest::DrawnWorldWithout(rLevel, tSignpost, { rZev, rRadavidovi }, "Walls");
        rLevel->ActivateLighting();
        const std::vector<bool> tParty = ktest::Differing(tNoWalls, tGround);
        const std::vector<bool> tSign = ktest::Differing(tNoParty, tGround);
        EXPECT_GT(ktest::CountSet(tSign), 100) << "no signpost drawn";
        int tShared = 0;
        rCovered = 0;
        for (size_t p = 0; p < tParty.size(); p++) {
            if (!tParty[p] || !tSign[p]) continue;
            tShared++;
            if (ktest::SamePixel(tAll, tNoParty, p)) rCovered++;
        }
        return tShared;
    };
    for (const Against& rCase : tCases) {
        SCOPED_TRACE(std::string("against the signpost from ") + rCase.mFrom);
        for (const auto& rStep : rCase.mRoute) ASSERT_TRUE(WalkTowards(rStep.first, rStep.second)) << Where();
        SetKeys({ rCase.mKey });
        Tick(60);
        SetKeys({});
        Tick(30);
        int tCovered = 0;
        EXPECT_EQ(Overlap(tCovered), 0) << "the party stands over the signpost at " << Where();
        for (auto it = rCase.mRoute.rbegin(); it != rCase.mRoute.rend(); ++it) ASSERT_TRUE(WalkTowards(it->first, it->second)) << Where();
    }
    // Set down just south of the post, a figure covers it.
    rRadavidovi->SetPositionByPixel(100.0f, 82.0f);
    int tCovered = 0;
    EXPECT_GT(Overlap(tCovered), 20) << "the figure south of the post is not drawn over it";
    EXPECT_EQ(tCovered, 0) << "the signpost is drawn over the figure south of it";
    EndPlay();
}

// The path above the signpost stays open: walked east and back along its lowest line, and
// a pixel below it, the leader passes the signpost both ways.
TEST_F(SampleMeadowGround, ThePathPastTheSignpostStaysOpen)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    for (const float tLine : { 56.0f, 57.0f }) {
        SCOPED_TRACE("along y " + std::to_string(tLine));
        ASSERT_TRUE(WalkTowards(70.0f, 52.0f)) << Where();
        Leader()->SetPositionByPixel(70.0f, tLine);
        for (const auto& rLeg : { std::make_pair(SDL_SCANCODE_RIGHT, 130.0f), std::make_pair(SDL_SCANCODE_LEFT, 70.0f) }) {
            SetKeys({ rLeg.first });
            for (int i = 0; i < 120 && std::fabs(Leader()->GetWorldX() - rLeg.second) > 2.0f; i++) Tick();
            SetKeys({});
            EXPECT_NEAR(Leader()->GetWorldX(), rLeg.second, 2.0f) << "caught at " << Where();
        }
    }
    EndPlay();
}

// The signpost south of the path is drawn in wood, where the grass would show without it,
// and faced from the path and activated it reads its line in the dialogue box.
TEST_F(SampleMeadowGround, TheSignpostIsDrawnAndReadsItsLine)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    ASSERT_TRUE(WalkTowards(104.0f, 56.0f)) << Where();
    SetKeys({});
    Tick(30);
    Level()->DeactivateLighting();
    const ktest::CanvasReadback tFrame([&] { Level()->Render(); });
    ASSERT_TRUE(tFrame.IsRead());
    const auto IsWood = [](int r, int g, int b) { return r > g + 20 && g > b; };
    const auto IsGrass = [](int r, int g, int b) { return g > r + 30 && g > b + 30; };
    EXPECT_GT(CountWhere(WorldRegion(tFrame, 96.0f, 64.0f, 16.0f, 16.0f), IsWood), 100) << "no signpost drawn";
    EXPECT_GT(CountWhere(WorldRegion(tFrame, 64.0f, 64.0f, 16.0f, 16.0f), IsGrass), 200) << "the grass beside it";
    Level()->ActivateLighting();

    // Turned to it from the path, the activate key reads it.
    SetKeys({ SDL_SCANCODE_DOWN });
    Tick(2);
    SetKeys({});
    ASSERT_EQ(Leader()->GetFacing(), 4);
    Tap(SDL_SCANCODE_Z);
    WorldDialogue* rBox = WorldDialogue::Fetch();
    ASSERT_TRUE(rBox->IsVisible()) << Where();
    for (int i = 0; i < 300 && rBox->HasTextFlowing(); i++) Tick();
    const ktest::CanvasReadback tReading([&] { Level()->Render(); });
    const auto IsLetter = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    EXPECT_GT(CountWhere(tReading.Region(42, 600, 700, 640), IsLetter), 150) << "no line drawn";
    // What it says of the ways down is what the map holds: the steps in the south wall and
    // the door in the north wall both lead to the cave; the steps are walked down, the
    // door is opened with the activate key.
    std::string tSaid;
    BirchLinkedList* rLines = rBox->ResolveActiveDialogueList();
    for (int l = 0; l < rLines->GetListSize(); l++) {
        BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
        for (int i = 0; i < rLine->GetListSize(); i++) tSaid += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
    }
    EXPECT_EQ(tSaid, "Welcome to the meadow. The cave lies below: walk down the south stairs, or face the north door and "
                     "press Z (Activate) to open it.");
    Tap(SDL_SCANCODE_Z);
    Tick(40);
    EXPECT_FALSE(rBox->IsVisible());
    EndPlay();
}

// The tiles at the map's edge that the walls leave open, the meadow's two ways off it,
// draw dark steps down, not the path's sand or the grass that the tile inside them shows.
TEST_F(SampleMeadowGround, TheWaysOffTheMeadowEndInStepsDown)
{
    mCapture.emplace();
    ASSERT_TRUE(NewGame());
    Tick(30);
    AdventureLevel* rLevel = Level();
    // The open edge tiles, read from the walls, with the path tile inside each.
    std::vector<std::pair<Cell, Cell>> tWays;
    const int tW = rLevel->GetMapWidth();
    const int tH = rLevel->GetMapHeight();
    for (int y = 0; y < tH; y++) {
        for (int x = 0; x < tW; x++) {
            const bool tEdge = x == 0 || y == 0 || x == tW - 1 || y == tH - 1;
            if (!tEdge || rLevel->IsWallAt(x * 16.0f + 8.0f, y * 16.0f + 8.0f, 0)) continue;
            const Cell tInside = { x == 0 ? 1 : (x == tW - 1 ? x - 1 : x), y == 0 ? 1 : (y == tH - 1 ? y - 1 : y) };
            tWays.push_back({ Cell{ x, y }, tInside });
        }
    }
    ASSERT_EQ(tWays.size(), 4u) << "three tiles of the west gap and one of the south";
    rLevel->DeactivateLighting();
    const ktest::CanvasReadback tFrame([&] { rLevel->Render(); });
    ASSERT_TRUE(tFrame.IsRead());
    for (const auto& rWay : tWays) {
        SCOPED_TRACE("edge tile " + std::to_string(rWay.first.mX) + ", " + std::to_string(rWay.first.mY));
        const double tEdge = MeanBrightness(WorldRegion(tFrame, rWay.first.mX * 16.0f, rWay.first.mY * 16.0f, 16.0f, 16.0f));
        const double tInside = MeanBrightness(WorldRegion(tFrame, rWay.second.mX * 16.0f, rWay.second.mY * 16.0f, 16.0f, 16.0f));
        EXPECT_GT(tInside, 70.0) << "no ground drawn inside the edge";
        EXPECT_LT(tEdge, tInside * 0.7) << "the edge tile draws like the ground inside it";
    }
    rLevel->ActivateLighting();
    EndPlay();
}

} // namespace
