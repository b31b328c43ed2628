// The sample's warp service as a player uses it on a new game played through the real
// tick: it offers only the campfires the party has sat at; each destination's preview is
// its own map's layout on black, whole on the screen, with the gold pin where the party
// will stand and its name on a dark plate over it, and warping there brings the whole party.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "adventure/menu/campfire/WarpPackage.h"
#include "core/base/BirchLinkedList.h"
#include "present/input/ControlManager.h"
#include "support/CanvasClick.h"
#include "support/CanvasReadback.h"

#include <SDL.h>
#include <array>
#include <cmath>
#include <cstring>
#include <ostream>
#include <set>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ktest::CanvasReadback;
using Colour = std::array<int, 3>;

bool Near(const Colour& pSeen, const Colour& pWanted, int pSlack)
{
    for (int c = 0; c < 3; c++) {
        if (std::abs(pSeen[c] - pWanted[c]) > pSlack) return false;
    }
    return true;
}

std::string Text(const Colour& pColour)
{
    return std::to_string(pColour[0]) + "," + std::to_string(pColour[1]) + "," + std::to_string(pColour[2]);
}

// The map colours the previews are drawn in: the sample's ground, water, walls and floor.
constexpr Colour cxGrass = { 120, 170, 90 };
constexpr Colour cxWater = { 60, 110, 200 };
constexpr Colour cxWall = { 90, 80, 70 };
constexpr Colour cxMeadowWallTop = { 150, 150, 160 }; // the meadow's walls show their tops; their faces hang below
constexpr Colour cxFloor = { 150, 140, 125 };

struct Probe
{
    float mMapX, mMapY; // a point of the preview's map, in map pixels
    Colour mColour;     // what the destination's own layout shows there
};
// Where the party sits when it opens the warp.
enum Seat
{
    cxMeadowOnly,     // the meadow's fire on a new game, the only one visited
    cxCave,           // the cave's fire, the meadow's not yet sat at
    cxMeadowAfterCave // the meadow's fire, the cave's sat at before
};
struct Destination
{
    const char* mName;
    Seat mSeat;
    bool mCave;         // the region above the meadow's
    int mDowns;         // presses of Down on the region's map
    const char* mLevel; // the map the party arrives on
    float mMapH;        // the map's height in map pixels (each is 1600 wide)
    int mTileX, mTileY; // the tile it stands on there
    Probe mProbes[2];
};
// Map pixels are five to a world pixel: a 16-pixel tile is 80 wide, its middle 40 in.
const Destination cxDestinations[] = {
    { "MeadowCampfire", cxMeadowOnly, false, 0, "Meadow", 640.0f, 2, 6, { { 760, 200, cxWater }, { 40, 40, cxMeadowWallTop } } },
    { "MeadowCampfireFromTheCave", cxCave, false, 0, "Meadow", 640.0f, 2, 6, { { 760, 150, cxWater }, { 1000, 360, cxGrass } } },
    { "CaveCampfire", cxMeadowAfterCave, true, 0, "Cave", 960.0f, 3, 2, { { 760, 120, cxWall }, { 1000, 440, cxFloor } } },
};

// Test names and failures name the destination.
void PrintTo(const Destination& pDestination, std::ostream* pOut) { *pOut << pDestination.mName; }

// Where the region map stands on the screen, read from its pixels: its left and top
// edges and the scale of a 1600-pixel-wide map, found across its middle row and down
// its middle column.
struct MapOnScreen
{
    float mLeft = 0.0f, mTop = 0.0f, mRight = 0.0f, mFit = 0.0f;
};
MapOnScreen FindTheMap(const CanvasReadback& pShown)
{
    const auto Lit = [&](float x, float y) {
        const Colour c = pShown.WindowPixel(static_cast<int>(x * pShown.GetWidth() / 1366.0f),
                                            static_cast<int>(y * pShown.GetHeight() / 768.0f));
        return c[0] + c[1] + c[2] > 24;
    };
    MapOnScreen tMap;
    while (tMap.mLeft < 683.0f && !Lit(tMap.mLeft, 300.0f)) tMap.mLeft += 1.0f;
    tMap.mRight = 1365.0f;
    while (tMap.mRight > 683.0f && !Lit(tMap.mRight, 300.0f)) tMap.mRight -= 1.0f;
    while (tMap.mTop < 300.0f && !Lit((tMap.mLeft + tMap.mRight) / 2.0f, tMap.mTop)) tMap.mTop += 1.0f;
    tMap.mFit = (tMap.mRight + 1.0f - tMap.mLeft) / 1600.0f;
    return tMap;
}

class SampleCampfireWarp : public ktest::SamplePauseMenuTest, public ::testing::WithParamInterface<Destination>
{
protected:
    AdventureMenu* SitDown(Seat pSeat)
    {
        if (pSeat == cxCave) return SitAtTheCaveCampfire();
        if (pSeat == cxMeadowAfterCave) return SitAtTheCampfireAfterTheCave();
        return SitAtTheCampfire();
    }
};
class SampleCampfireWarpClicks : public ktest::SamplePauseMenuTest
{
};

TEST_P(SampleCampfireWarp, ThePreviewShowsTheDestinationsOwnMapAndWhereThePartyWillStand)
{
    const Destination& rCase = GetParam();
    AdventureMenu* rMenu = SitDown(rCase.mSeat);
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_RIGHT, 6, 12));
    ASSERT_TRUE(rMenu->IsWarpActive());
    if (rCase.mCave) Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < rCase.mDowns; i++) Tap(SDL_SCANCODE_DOWN);
    // The map faded in and the view settled on the destination.
    Tick(20);
    ASSERT_GE(rMenu->GetWarpChosenRegion(), 0);
    const CanvasReadback tShown = DrawField();

    const auto Lit = [&](float x, float y) {
        const Colour c = Pixel(tShown, x, y);
        return c[0] + c[1] + c[2] > 24;
    };
    // The whole map shows, inside the screen's edges: black beyond each of its sides.
    const MapOnScreen tMap = FindTheMap(tShown);
    const float tMapLeft = tMap.mLeft, tMapRight = tMap.mRight, tMapTop = tMap.mTop, tFit = tMap.mFit;
    EXPECT_GE(tMapLeft, 4.0f) << "the map is cut at the left";
    EXPECT_LE(tMapRight, 1361.0f) << "the map is cut at the right";
    EXPECT_GE(tMapTop, 4.0f) << "the map is cut at the top";
    const float tMapBottom = tMapTop + rCase.mMapH * tFit;
    EXPECT_LE(tMapBottom, 764.0f) << "the map is cut at the bottom";
    const auto OnScreen = [&](float pMapX, float pMapY, float& rX, float& rY) {
        rX = tMapLeft + pMapX * tFit;
        rY = tMapTop + pMapY * tFit;
    };
    // The gold pin's head just above the destination.
    float tPinX = 0.0f, tPinY = 0.0f;
    OnScreen(rCase.mTileX * 80 + 40, rCase.mTileY * 80 + 40, tPinX, tPinY);
    const Colour tPin = Pixel(tShown, tPinX, tPinY - 22.0f);
    EXPECT_TRUE(tPin[0] > 200 && tPin[1] > 160 && tPin[2] < 120) << "no pin, but " << Text(tPin);
    // The layout is the destination's own.
    for (const Probe& rProbe : rCase.mProbes) {
        float tX = 0.0f, tY = 0.0f;
        OnScreen(rProbe.mMapX, rProbe.mMapY, tX, tY);
        const Colour tSeen = Pixel(tShown, tX, tY);
        EXPECT_TRUE(Near(tSeen, rProbe.mColour, 12)) << "map point " << rProbe.mMapX << "," << rProbe.mMapY
                                                     << " shows " << Text(tSeen);
    }
    // The place's name over its pin stands on a dark plate: round its letters, above the
    // pin, no pixel is as light as the map's lighter tiles.
    int tLightAroundName = 0;
    for (float y = tPinY - 70.0f; y < tPinY - 44.0f; y += 1.0f) {
        for (float x = tPinX - 60.0f; x < tPinX + 60.0f; x += 1.0f) {
            const Colour c = Pixel(tShown, x, y);
            // Light but not the white of a letter: a tile showing round the name.
            if (c[0] + c[1] + c[2] > 300 && c[0] + c[1] + c[2] < 600 && std::abs(c[0] - c[2]) > 20) tLightAroundName++;
        }
    }
    EXPECT_EQ(tLightAroundName, 0) << "the place's name stands on the map's tiles";
    // Past the map's edges nothing of the field shows: the preview stands on black.
    // (The key hints at the bottom left are left out.)
    int tShowingThrough = 0;
    std::string tFirst;
    for (float y = 4.0f; y < 680.0f; y += 12.0f) {
        for (float x = 4.0f; x < 1366.0f; x += 12.0f) {
            if (x >= tMapLeft - 2.0f && x < tMapRight + 3.0f && y >= tMapTop - 2.0f && y < tMapBottom + 2.0f)
                continue;
            if (Lit(x, y)) {
                const Colour tAt = Pixel(tShown, x, y);
                if (tFirst.empty()) tFirst = std::to_string(x) + "," + std::to_string(y) + ": " + Text(tAt);
                tShowingThrough++;
            }
        }
    }
    EXPECT_EQ(tShowingThrough, 0) << "the field shows past the map, first at " << tFirst;

    // Warping: the party stands on the tile the pin marked, the followers with it.
    AdventureLevel* rFrom = Level();
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < 200 && (Level() == rFrom || Level()->IsLevelTransitioning()); i++) Tick();
    ASSERT_NE(Level(), rFrom);
    ASSERT_STREQ(Level()->GetName(), rCase.mLevel);
    Tick(5);
    TilemapActor* rLeader = Leader();
    ASSERT_NE(rLeader, nullptr);
    EXPECT_EQ(static_cast<int>(std::floor(rLeader->GetWorldX() / 16.0f)), rCase.mTileX) << Where();
    EXPECT_EQ(static_cast<int>(std::floor(rLeader->GetWorldY() / 16.0f)), rCase.mTileY) << Where();
    // The field party is the fighting party: Zev leads, Radavidovi follows.
    for (int i = 0; i < 1; i++) {
        TilemapActor* rFollower = Level()->LocateFollowingActor(i);
        ASSERT_NE(rFollower, nullptr) << "follower " << i << " did not come along";
        EXPECT_NEAR(rFollower->GetWorldX(), rLeader->GetWorldX(), 4.0f) << rFollower->GetName();
        EXPECT_NEAR(rFollower->GetWorldY(), rLeader->GetWorldY(), 4.0f) << rFollower->GetName();
    }
    EXPECT_EQ(Level()->LocateFollowingActor(1), nullptr);
    ExpectNoTrouble(tPlay);
}

// After a warp, a few steps in each direction and back from where the party arrived
// leave every member's body square clear of the map's walls, wherever it stands.
TEST_P(SampleCampfireWarp, AShortWalkAfterTheWarpKeepsEveryMemberOutOfTheWalls)
{
    const Destination& rCase = GetParam();
    AdventureMenu* rMenu = SitDown(rCase.mSeat);
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_RIGHT, 6, 12));
    if (rCase.mCave) Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < rCase.mDowns; i++) Tap(SDL_SCANCODE_DOWN);
    Tick(20);
    AdventureLevel* rFrom = Level();
    Tap(SDL_SCANCODE_Z);
    for (int i = 0; i < 200 && (Level() == rFrom || Level()->IsLevelTransitioning()); i++) Tick();
    ASSERT_STREQ(Level()->GetName(), rCase.mLevel);
    AdventureLevel* rArrived = Level();

    // Every member's square, by its four corners, on the wall grid of its own depth.
    const auto InAWall = [&](const char* pWhen) {
        std::string tFound;
        for (int i = -1; i < 3; i++) {
            TilemapActor* rMember = i < 0 ? Leader() : Level()->LocateFollowingActor(i);
            if (!rMember) continue;
            const float tX = rMember->GetWorldX(), tY = rMember->GetWorldY();
            const float tFar = static_cast<float>(TilemapActor::cxBoxSize - 1);
            const int tDepth = rMember->GetCollisionDepth();
            if (Level()->IsWallAt(tX, tY, tDepth) || Level()->IsWallAt(tX + tFar, tY, tDepth) ||
                Level()->IsWallAt(tX, tY + tFar, tDepth) || Level()->IsWallAt(tX + tFar, tY + tFar, tDepth)) {
                tFound += std::string(rMember->GetName()) + " at " + std::to_string(tX) + ", " + std::to_string(tY) +
                          " " + pWhen + "; ";
            }
        }
        return tFound;
    };
    std::string tInWalls = InAWall("on arrival");
    const std::set<SDL_Scancode> cxWays[] = {
        { SDL_SCANCODE_DOWN }, { SDL_SCANCODE_LEFT }, { SDL_SCANCODE_RIGHT }, { SDL_SCANCODE_UP },
        { SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT }, { SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT },
        { SDL_SCANCODE_UP, SDL_SCANCODE_LEFT }, { SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT },
    };
    const auto Opposite = [](SDL_Scancode pKey) {
        switch (pKey) {
        case SDL_SCANCODE_DOWN: return SDL_SCANCODE_UP;
        case SDL_SCANCODE_UP: return SDL_SCANCODE_DOWN;
        case SDL_SCANCODE_LEFT: return SDL_SCANCODE_RIGHT;
        default: return SDL_SCANCODE_LEFT;
        }
    };
    for (const std::set<SDL_Scancode>& rWay : cxWays) {
        std::set<SDL_Scancode> tBackKeys;
        for (SDL_Scancode tKey : rWay) tBackKeys.insert(Opposite(tKey));
        const std::set<SDL_Scancode>& tBack = tBackKeys;
        for (const std::set<SDL_Scancode>* rKeys : { &rWay, &tBack }) {
            for (int i = 0; i < 24 && Level() == rArrived && !InCombat(); i++) {
                SetKeys(*rKeys);
                Tick();
                tInWalls += InAWall(rKeys == &rWay ? "walking out" : "walking back");
            }
            SetKeys({});
            Tick(4);
        }
        if (Level() != rArrived || InCombat()) break;
    }
    EXPECT_EQ(tInWalls, "");
    ExpectNoTrouble(tPlay);
}

// On the cave's map, opened at the meadow's fire once the cave's has been sat at, a click
// beside the fire's pin does nothing; a click on the pin warps the party there.
TEST_F(SampleCampfireWarpClicks, AClickOnThePinWarpsThereAndOneBesideItDoesNothing)
{
    AdventureMenu* rMenu = SitAtTheCampfireAfterTheCave();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_RIGHT, 6, 12));
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_EQ(rMenu->GetWarpChosenRegion(), 1);
    ASSERT_EQ(rMenu->GetWarpDestinationCursor(), 0);
    const MapOnScreen tMap = FindTheMap(DrawField());
    ASSERT_GT(tMap.mFit, 0.0f);
    // Half way up the pin over the fire's tile (3, 2), and a pin's width to the right.
    const float tX = tMap.mLeft + (3 * 80 + 40) * tMap.mFit;
    const float tY = tMap.mTop + (2 * 80 + 40) * tMap.mFit - 15.0f;
    const auto Click = [&](float pX) {
        ktest::ClickOnCanvas(ControlManager::Fetch(), static_cast<int>(pX), static_cast<int>(tY), [this] { Tick(); });
    };
    Click(tX + 30.0f);
    Tick(5);
    EXPECT_TRUE(rMenu->IsVisible()) << "a click beside the pin warps";
    EXPECT_EQ(rMenu->GetWarpChosenRegion(), 1);
    AdventureLevel* rFrom = Level();
    Click(tX);
    Tick(2);
    EXPECT_FALSE(rMenu->IsVisible()) << "a click on the pin does not warp";
    for (int i = 0; i < 200 && (Level() == rFrom || Level()->IsLevelTransitioning()); i++) Tick();
    EXPECT_STREQ(Level()->GetName(), "Cave");
    ExpectNoTrouble(tPlay);
}

// The places the warp screen offers, region by region: "Region: place, place; Region: ...".
std::string Offered(AdventureMenu* pMenu)
{
    std::string tOffered;
    BirchLinkedList* rRegions = pMenu->GetWarpRegionList();
    for (int r = 0; rRegions && r < rRegions->GetListSize(); r++) {
        const auto* rRegion = static_cast<const WarpPackage*>(rRegions->GetElementBySlot(r));
        tOffered += std::string(r ? "; " : "") + rRegions->GetNameOfElementBySlot(r) + ":";
        for (int i = 0; rRegion && i < rRegion->mDestinationsTotal; i++)
            tOffered += std::string(i ? ", " : " ") + rRegion->mDestinationNames[i];
    }
    return tOffered;
}

// A new game's warp offers the one fire the party sits at. Once the party has sat at the
// cave's fire too, both are offered, and still are in a game saved there and loaded from
// the title; the warp then goes to either.
TEST_F(SampleCampfireWarpClicks, OnlyTheFiresThePartyHasSatAtAreOfferedAndASaveKeepsThem)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    EXPECT_EQ(Offered(rMenu), "Meadow: Meadow Campfire");
    // The pictures the meadow's fire is drawn with, unlit and in its two lit frames.
    const auto Pictures = [&] {
        const auto* rFire = static_cast<const SavePointPackage*>(Level()->GetSavePointList()->GetElementBySlot(0));
        return rFire ? std::vector<const void*>{ rFire->rUnlitImage, rFire->rLitImageA, rFire->rLitImageB } : std::vector<const void*>{};
    };
    const std::vector<const void*> tMeadowFire = Pictures();
    ASSERT_EQ(tMeadowFire.size(), 3u);
    for (const void* rPicture : tMeadowFire) ASSERT_NE(rPicture, nullptr);

    // Up from the fire to the path and on into the cave, to its fire, drawn as the meadow's is.
    rMenu = SitDownInTheCave(rMenu);
    ASSERT_NE(rMenu, nullptr) << Where();
    EXPECT_EQ(Pictures(), tMeadowFire);
    EXPECT_EQ(Offered(rMenu), "Meadow: Meadow Campfire; Cave: Cave Campfire");
    const float tSatX = Leader()->GetWorldX(), tSatY = Leader()->GetWorldY();

    // "Save Game" there, the game ended and the save loaded from the title.
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rMenu->GetHubCursor(), 2);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsFileSelectionActive());
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsNoteEntryOpen());
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(rMenu->IsVisible());
    std::set<std::string> tNew = SaveFiles();
    for (const std::string& rName : mSamplesSaves) tNew.erase(rName);
    ASSERT_EQ(tNew.size(), 1u);
    Tick(10);
    ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
    ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle((mGame / "Saves" / *tNew.begin()).string()));
    Tick(60);
    ASSERT_NE(Level(), nullptr);
    ASSERT_STREQ(Level()->GetName(), "Cave");
    // The party stands again by the fire, facing it, and the fire burns as it did then.
    EXPECT_NEAR(Leader()->GetWorldX(), tSatX, 4.0f) << Where();
    EXPECT_NEAR(Leader()->GetWorldY(), tSatY, 4.0f) << Where();
    const auto* rCaveFire = static_cast<const SavePointPackage*>(Level()->GetSavePointList()->GetElementBySlot(0));
    ASSERT_NE(rCaveFire, nullptr);
    EXPECT_TRUE(rCaveFire->mIsLit) << "the fire saved at is drawn unlit";
    rMenu = Level()->GetMenu();
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(rMenu->IsCampfireMode() && rMenu->IsVisible()) << Where();
    EXPECT_EQ(Offered(rMenu), "Meadow: Meadow Campfire; Cave: Cave Campfire");

    // To the meadow's fire and back to the cave's, each by the warp.
    for (const char* tTo : { "Meadow", "Cave" }) {
        SCOPED_TRACE(tTo);
        ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_RIGHT, 6, 12));
        ASSERT_TRUE(rMenu->IsWarpActive());
        if (!strcmp(tTo, "Cave")) Tap(SDL_SCANCODE_UP);
        Tap(SDL_SCANCODE_Z);
        Tick(20);
        AdventureLevel* rFrom = Level();
        Tap(SDL_SCANCODE_Z);
        for (int i = 0; i < 200 && (Level() == rFrom || Level()->IsLevelTransitioning()); i++) Tick();
        ASSERT_STREQ(Level()->GetName(), tTo);
        Tick(5);
        // Beside the fire: a step toward it and the activate key sit the party down.
        SetKeys({ strcmp(tTo, "Cave") ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT });
        Tick(10);
        SetKeys({});
        rMenu = Level()->GetMenu();
        Tap(SDL_SCANCODE_Z);
        Tick(20);
        ASSERT_TRUE(rMenu->IsCampfireMode() && rMenu->IsVisible()) << Where();
        EXPECT_EQ(Offered(rMenu), "Meadow: Meadow Campfire; Cave: Cave Campfire");
    }
    ExpectNoTrouble(tPlay);
}

INSTANTIATE_TEST_SUITE_P(Destinations, SampleCampfireWarp, ::testing::ValuesIn(cxDestinations),
                         [](const ::testing::TestParamInfo<Destination>& pInfo) { return std::string(pInfo.param.mName); });

} // namespace
