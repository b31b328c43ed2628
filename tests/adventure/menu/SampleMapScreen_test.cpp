// The sample's map screens as a player opens them: a new game from the main menu,
// the pause menu's "Map" entry chosen by keys. Read off drawn pixels: the meadow's map,
// smaller than the screen, sits in its middle, and the hint names the keys that zoom
// and close it, as the controls bind them; the meadow's map draws its walls as the field
// does, a top with its face below it; every other map the party reaches shows its own
// map. A generated floor has none: its "Map" entry is grey and, chosen, says so.
#include "adventure/SampleScreenText.h"
#include "adventure/menu/SampleKeyHint.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/DoorPackage.h"
#include "core/base/BirchLinkedList.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "support/SampleGameFixture.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL.h>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleMapScreen : public ktest::SampleGameTest
{
protected:
    // A new game, and the pause menu's map opened on the meadow and settled.
    void OpenTheMeadowsMap(AdventureMenu*& rMenu)
    {
        ktest::StderrCapture tQuiet;
        ASSERT_NE(BootToNewGame(), nullptr);
        rMenu = Level()->GetMenu();
        Tap(SDL_SCANCODE_X);
        Tick(30);
        ASSERT_TRUE(rMenu->IsVisible());
        for (int i = 0; i < 4; i++) Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_Z);
        ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMap);
        Tick(40);
        ASSERT_EQ(rMenu->GetMapTimer(), -1);
    }
};

TEST_F(SampleMapScreen, TheMeadowsMapSitsInTheMiddleAndItsHintNamesTheScrollZoomAndCloseKeysOnAPlate)
{
    AdventureMenu* rMenu = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheMeadowsMap(rMenu));
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    const float tHintTop = 768.0f - 3.0f * static_cast<float>(rFont->GetLineHeight()) - 20.0f;
    const ktest::CanvasReadback tScreen([&] { rMenu->Render(); });
    ASSERT_TRUE(tScreen.IsRead());

    // The map: whatever is drawn above the hint, its middle on the screen's.
    const ktest::CanvasRect tAboveHint{ 0.0f, 0.0f, 1366.0f, tHintTop - 2.0f };
    const ktest::CanvasRect tMap = ktest::BoundsOf(ktest::BrightPoints(tScreen, tAboveHint, 8));
    ASSERT_FALSE(tMap.IsEmpty());
    EXPECT_LT(tMap.mRight - tMap.mLeft, 1366.0f) << "the meadow fits across the screen";
    EXPECT_NEAR((tMap.mLeft + tMap.mRight) * 0.5f, 683.0f, 4.0f) << tMap.mLeft << " to " << tMap.mRight;
    EXPECT_NEAR((tMap.mTop + tMap.mBottom) * 0.5f, 384.0f, 4.0f) << tMap.mTop << " to " << tMap.mBottom;

    // The hint as the player reads it: the names of the keys bound to the controls.
    std::string tKeys[6];
    const char* const cxControls[6] = { "Up", "Down", "Left", "Right", "Activate", "Cancel" };
    for (int i = 0; i < 6; i++) {
        const char* rKey = mControls->GetNameOfKeyPrimary(cxControls[i]);
        ASSERT_NE(rKey, nullptr) << cxControls[i];
        tKeys[i] = rKey;
    }
    EXPECT_EQ(tKeys[4], "Z");
    const std::string tHint = tKeys[0] + "/" + tKeys[1] + "/" + tKeys[2] + "/" + tKeys[3] + ": Scroll    " + tKeys[4] +
                              ": Zoom    " + tKeys[5] + ": Close";
    EXPECT_TRUE(ktest::ShowsKeyHint(tScreen, rFont, { tHint }));
    AdventureMenu::ResetStatics();
}

// The meadow's map, cell by cell against the meadow's own wall layer: a wall's top where
// the field draws one, and a wall's face, darker than the ground below it, over the upper
// half of exactly the cells where the field draws one.
TEST_F(SampleMapScreen, TheMeadowsMapDrawsItsWallsTopsAndFacesWhereTheFieldDoes)
{
    AdventureMenu* rMenu = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheMeadowsMap(rMenu));
    AdventureLevel* rLevel = Level();
    const TileLayer* rWalls = static_cast<TileLayer*>(rLevel->GetLayers()->GetElementByName("Walls"));
    ASSERT_NE(rWalls, nullptr);
    const int tW = rLevel->GetMapWidth();
    const int tH = rLevel->GetMapHeight();
    const int tLeaderX = static_cast<int>(Leader()->GetWorldX() / 16.0f);
    const int tLeaderY = static_cast<int>(Leader()->GetWorldY() / 16.0f);
    // The field's own tiles tell a wall's top and face apart: a sample of each.
    const int tTopTile = rWalls->GetTileIndexAt(0, 0);
    const int tFaceTile = rWalls->GetTileIndexAt(1, 1);
    ASSERT_NE(tTopTile, tFaceTile);

    const ktest::CanvasReadback tScreen([&] { rMenu->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    const float tHintTop = 768.0f - 3.0f * static_cast<float>(rFont->GetLineHeight()) - 20.0f;
    const ktest::CanvasRect tMap = ktest::BoundsOf(ktest::BrightPoints(tScreen, { 0.0f, 0.0f, 1366.0f, tHintTop - 2.0f }, 8));
    ASSERT_FALSE(tMap.IsEmpty());
    const float tCellW = (tMap.mRight - tMap.mLeft) / static_cast<float>(tW);
    const float tCellH = (tMap.mBottom - tMap.mTop) / static_cast<float>(tH);
    // The mean brightness of a few pixels round a point of a cell (fractions of the cell).
    const auto Brightness = [&](int pX, int pY, float pFX, float pFY) {
        const float tX = tMap.mLeft + (static_cast<float>(pX) + pFX) * tCellW;
        const float tY = tMap.mTop + (static_cast<float>(pY) + pFY) * tCellH;
        const std::vector<uint8_t> tPixels = tScreen.Region(tX - 1.0f, tY - 1.0f, tX + 2.0f, tY + 2.0f);
        double tSum = 0.0;
        for (uint8_t tValue : tPixels) tSum += tValue;
        return tPixels.empty() ? 0.0 : tSum / static_cast<double>(tPixels.size());
    };
    int tFaces = 0;
    for (int y = 0; y < tH; y++) {
        for (int x = 0; x < tW; x++) {
            // The leader's mark covers the cells round it.
            if (std::abs(x - tLeaderX) <= 1 && std::abs(y - tLeaderY) <= 1) continue;
            SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(y));
            const int tTile = rWalls->GetTileIndexAt(x, y);
            const double tUpper = Brightness(x, y, 0.5f, 0.25f);
            const double tLower = Brightness(x, y, 0.5f, 0.75f);
            const bool tShowsFace = tUpper < tLower * 0.7;
            EXPECT_EQ(tShowsFace, tTile == tFaceTile) << tUpper << " over " << tLower;
            if (tTile == tTopTile) EXPECT_GT(tUpper, 100.0) << "a wall's top drawn dark";
            tFaces += tShowsFace ? 1 : 0;
        }
    }
    EXPECT_GT(tFaces, 10);
    AdventureMenu::ResetStatics();
}

// Zoomed in, the meadow's map (twenty columns of 80 pixels, wider than the screen) shows
// the party's corner with its leftmost column whole from the screen's left edge, and
// holding Right brings its rightmost column whole to the right edge. Read off the tiles'
// colours on the lower half of the second row of the map (from y 144, the map being
// centred down the screen; its upper half shows the face of the wall above): wall at
// both edges, grass one column in.
TEST_F(SampleMapScreen, ZoomedInTheMeadowsEdgeColumnsShowWhole)
{
    AdventureMenu* rMenu = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheMeadowsMap(rMenu));
    // The screen is drawn every tick, as the game draws it, so that the scroll steps.
    const auto Play = [&](int pTicks) {
        for (int i = 0; i < pTicks; i++) {
            Tick();
            const ktest::CanvasReadback tFrame([&] { rMenu->Render(); });
        }
    };
    Tap(SDL_SCANCODE_Z);
    Play(20);
    ASSERT_FLOAT_EQ(rMenu->GetMapZoom(), 1.0f);
    using Colour = std::array<int, 3>;
    const Colour cxWall = { 150, 150, 160 }, cxGrass = { 120, 170, 90 };
    const auto Near = [](const Colour& pA, const Colour& pB) {
        return std::abs(pA[0] - pB[0]) <= 12 && std::abs(pA[1] - pB[1]) <= 12 && std::abs(pA[2] - pB[2]) <= 12;
    };
    const auto Pixel = [](const ktest::CanvasReadback& pShot, float pX, float pY) {
        return pShot.WindowPixel(static_cast<int>(pX * pShot.GetWidth() / 1366.0f),
                                 static_cast<int>(pY * pShot.GetHeight() / 768.0f));
    };
    const struct { const char* mWhere; float mWall1, mWall2, mGrass; } cxEdges[2] = {
        { "left", 6.0f, 72.0f, 92.0f },
        { "right", 1294.0f, 1360.0f, 1274.0f },
    };
    for (int e = 0; e < 2; e++) {
        if (e == 1) {
            SetKeys({ SDL_SCANCODE_RIGHT });
            Play(60);
            SetKeys({});
            Play(15);
        }
        const ktest::CanvasReadback tScreen([&] { rMenu->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        const float y = 204.0f;
        EXPECT_TRUE(Near(Pixel(tScreen, cxEdges[e].mWall1, y), cxWall) && Near(Pixel(tScreen, cxEdges[e].mWall2, y), cxWall))
            << "the " << cxEdges[e].mWhere << " column is cut (view x " << rMenu->GetMapViewX() << ")";
        EXPECT_TRUE(Near(Pixel(tScreen, cxEdges[e].mGrass, y), cxGrass))
            << "the " << cxEdges[e].mWhere << " column is not the map's edge (view x " << rMenu->GetMapViewX() << ")";
    }
    AdventureMenu::ResetStatics();
}

// Each map the party can stand on, reached as the debug menu's warp takes it there:
// the map's own constructor builds it and the party is carried over.
struct ReachedMap
{
    const char* mName;
    const char* mStand;
};
const ReachedMap cxReachedMaps[] = {
    { "Cave", "FORCEPOS:4x3x0" },
    { "Treasury", "FORCEPOS:2x6x0" },
    { "Field", "FORCEPOS:2x8x0" },
};

TEST_F(SampleMapScreen, EveryMapThePartyReachesShowsItsOwnMapWithEveryDoor)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_NE(BootToNewGame(), nullptr);
    }
    // The pause menu's map opened on the map the party stands on, read, and closed again.
    const auto ReadTheMap = [&](const char* pName) {
        AdventureMenu* rMenu = Level()->GetMenu();
        ASSERT_NE(rMenu, nullptr);
        Tap(SDL_SCANCODE_X);
        Tick(30);
        ASSERT_TRUE(rMenu->IsVisible()) << pName;
        for (int i = 0; i < 4; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetCursor(), 4) << pName;
        Tap(SDL_SCANCODE_Z);
        EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMap) << "the map of " << pName << " cannot be opened";
        Tick(40);
        // The map fills the middle of the screen with its ground, not a veil over the field.
        const ktest::CanvasReadback tScreen([&] { rMenu->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        if (std::string(pName) != "Meadow") {
            const ktest::CanvasRect tMiddle{ 483.0f, 234.0f, 883.0f, 534.0f };
            const std::vector<ktest::CanvasPoint> tLit = ktest::BrightPoints(tScreen, tMiddle, 60);
            const ktest::CanvasRect tMap = ktest::BoundsOf(tLit);
            EXPECT_TRUE(tMap.Holds({ 503.0f, 254.0f, 863.0f, 514.0f }))
                << pName << ": " << tMap.mLeft << ", " << tMap.mTop << " to " << tMap.mRight << ", " << tMap.mBottom;
        }
        // Each door of the level shows as a door in its cell: the middle of the cell, at
        // five map pixels to a world pixel, in the door's brown.
        const std::array<int, 3> cxDoor = { 150, 90, 40 };
        int tDoors = 0;
        for (BirchLinkedListEntry* rEntry = Level()->GetDoorList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const DoorPackage* rDoor = static_cast<DoorPackage*>(rEntry->rData);
            const float tX = 683.0f + (5.0f * (rDoor->mX + 8.0f) - rMenu->GetMapViewX()) * rMenu->GetMapZoom();
            const float tY = 384.0f + (5.0f * (rDoor->mY + 8.0f) - rMenu->GetMapViewY()) * rMenu->GetMapZoom();
            const std::array<int, 3> tShown = tScreen.WindowPixel(static_cast<int>(tX * tScreen.GetWidth() / 1366.0f),
                                                                  static_cast<int>(tY * tScreen.GetHeight() / 768.0f));
            EXPECT_TRUE(std::abs(tShown[0] - cxDoor[0]) <= 16 && std::abs(tShown[1] - cxDoor[1]) <= 16 &&
                        std::abs(tShown[2] - cxDoor[2]) <= 16)
                << pName << ": the door \"" << rEntry->rName << "\" at " << rDoor->mX << ", " << rDoor->mY
                << " shows " << tShown[0] << ", " << tShown[1] << ", " << tShown[2];
            tDoors++;
        }
        EXPECT_EQ(tDoors, std::string(pName) == "Treasury" ? 0 : 1) << pName;
        // Zoomed in, the cave's map fills the screen behind the hint, which reads on its plate.
        if (std::string(pName) == "Cave") {
            Tap(SDL_SCANCODE_Z);
            Tick(20);
            EXPECT_FLOAT_EQ(rMenu->GetMapZoom(), 1.0f);
            const ktest::CanvasReadback tZoomed([&] { rMenu->Render(); });
            EXPECT_GT(ktest::BrightPoints(tZoomed, { 0.0f, 700.0f, 1366.0f, 768.0f }, 100).size(), 2000u)
                << "no map behind the hint";
            const std::string tHint = std::string(ControlManager::KeyLabel("Up")) + "/" + ControlManager::KeyLabel("Down") +
                                      "/" + ControlManager::KeyLabel("Left") + "/" + ControlManager::KeyLabel("Right") +
                                      ": Scroll    Z: Zoom    X: Close";
            EXPECT_TRUE(ktest::ShowsKeyHint(tZoomed, DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main"), { tHint }));
        }
        // Back to the field.
        for (int i = 0; i < 2 && rMenu->IsVisible(); i++) {
            Tap(SDL_SCANCODE_X);
            Tick(45);
        }
        ASSERT_FALSE(rMenu->IsVisible()) << pName;
    };
    ASSERT_NO_FATAL_FAILURE(ReadTheMap("Meadow"));
    for (const ReachedMap& rMap : cxReachedMaps) {
        AdventureLevel* rFrom = Level();
        {
            ktest::StderrCapture tQuiet;
            const std::string tGo = std::string("AL_BeginTransitionTo('") + rMap.mName + "', '" + rMap.mStand + "')";
            ASSERT_TRUE(mLua->LoadLuaString(tGo.c_str()) && mLua->ExecuteLoadedFile()) << rMap.mName;
            for (int i = 0; i < 300 && (Level() == rFrom || (Level() && Level()->IsLevelTransitioning())); i++) Tick();
            Tick(30);
        }
        ASSERT_NE(Level(), nullptr) << rMap.mName;
        ASSERT_STREQ(Level()->GetName(), rMap.mName);
        ASSERT_NO_FATAL_FAILURE(ReadTheMap(rMap.mName));
    }
    AdventureMenu::ResetStatics();
}

// Down the meadow's west gap to a generated floor, which has no map: the pause menu's
// "Map" entry is grey, and chosen it opens nothing but a line beside its button saying
// why, which goes again once the cursor moves on.
TEST_F(SampleMapScreen, OnAGeneratedFloorTheGreyMapEntrySaysThereIsNoMap)
{
    ktest::StderrCapture tQuiet;
    ASSERT_NE(BootToNewGame(), nullptr);
    ASSERT_TRUE(WalkTowards(30.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_LEFT)) << Where();
    ASSERT_STREQ(Level()->GetName(), "RandomLevel");
    AdventureMenu* rMenu = Level()->GetMenu();
    Tap(SDL_SCANCODE_X);
    Tick(30);
    ASSERT_TRUE(rMenu->IsVisible());
    ASSERT_FALSE(rMenu->IsMapAvailable());
    for (int i = 0; i < 4; i++) Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rMenu->GetCursor(), 4);
    // Right of the selected "Map" button, level with its label.
    const ktest::CanvasRect tBeside{ 185.0f, 285.0f, 700.0f, 335.0f };
    const auto LettersBeside = [&]() {
        const ktest::CanvasReadback tScreen([&] { rMenu->Render(); });
        return ktest::BrightPoints(tScreen, tBeside, 200).size();
    };
    const size_t tBefore = LettersBeside();
    Tap(SDL_SCANCODE_Z);
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain);
    EXPECT_GT(LettersBeside(), tBefore + 100) << "no word beside the grey entry";
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(LettersBeside(), tBefore) << "the word stays once the cursor moved on";
}

} // namespace
