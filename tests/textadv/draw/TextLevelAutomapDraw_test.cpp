// The world pane drawn and read back: the blank automap at double size with its
// grey, absent and stairs cells, the map fade, and the tiled automap with a
// four-cell tileset: animated tiles, zoom, the reveal cover, the unseen fog and a
// player marker that holds still while the map slides under it.
#include "TextLevelDrawFixture.h"

#include "textadv/map/AutomapPack.h"

#include <gtest/gtest.h>

namespace {

using ktest::RGB;

constexpr RGB cxRed{ 255, 0, 0 };
constexpr RGB cxGreen{ 0, 255, 0 };
constexpr RGB cxBlue{ 0, 0, 255 };
constexpr RGB cxWhite{ 255, 255, 255 };

class TextLevelAutomapDraw : public ktest::TextLevelDrawTest
{
protected:
    AutomapPack* Room(const char* pName, float pX, float pY, bool pExplored, bool pVisible, uint16_t pExits = 0)
    {
        AutomapPack* rRoom = mLevel->RegisterAutomapRoom(pName, pX, pY, 0.0f);
        mLevel->SetRoomExplored(pX, pY, 0.0f, pExplored);
        mLevel->SetRoomVisible(pX, pY, 0.0f, pVisible);
        rRoom->mExitMask = pExits;
        return rRoom;
    }
    // A 32 x 32 tileset of 16-pixel tiles: (0, 0) red, (1, 0) green, (0, 1) blue,
    // (1, 1) white. Row 0 lies in the image's lower half, as the automap reads it.
    void InstallTileset()
    {
        std::vector<uint8_t> tPixels(32 * 32 * 4);
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                const int tColumn = x / 16;
                const int tRow = y < 16 ? 1 : 0;
                const RGB cxCells[2][2] = { { cxRed, cxBlue }, { cxGreen, cxWhite } };
                const RGB c = cxCells[tColumn][tRow];
                uint8_t* p = &tPixels[(static_cast<size_t>(y) * 32 + x) * 4];
                p[0] = static_cast<uint8_t>(c.r);
                p[1] = static_cast<uint8_t>(c.g);
                p[2] = static_cast<uint8_t>(c.b);
                p[3] = 255;
            }
        }
        Register("Root/Images/Test/Automap/Tileset", new BirchBitmap(tPixels.data(), 32, 32));
    }
    void BuildTiled()
    {
        InstallTileset();
        Build();
        mLevel->SetAutomapTileset("Root/Images/Test/Automap/Tileset", 16.0f, 16.0f);
        ASSERT_FALSE(mLevel->IsBlankAutomap());
        // Fade tiles A to E blue, F (the reveal cover) white.
        const float tPairs[12] = { 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1 };
        mLevel->SetTilesetFadePositions(tPairs);
        mLevel->RegisterAnimation("Grass", 100, 1, 0, 1, 0);
    }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }
};

TEST_F(TextLevelAutomapDraw, BlankAutomapDrawsExploredRoomsAtDoubleSize)
{
    Build();
    ASSERT_TRUE(mLevel->IsBlankAutomap());
    Room("Lit", 1, 0, true, true);
    Room("Seen", -2, 0, true, false);
    Room("Unknown", 3, 0, false, true);
    Room("Down", 0, 2, true, true, AutomapPack::cxExitDown);
    Room("Up", 0, -2, true, true, AutomapPack::cxExitUp);
    // A cell is 24 pixels at double scale around the pane centre (486, 201.5).
    EXPECT_TRUE(Near(514, 201, ktest::TextLevelDrawTest::PartColor(0)));
    EXPECT_TRUE(Near(554, 201, ktest::TextLevelDrawTest::PartColor(0)));
    EXPECT_TRUE(Near(562, 201, cxFrame));
    EXPECT_TRUE(Near(390, 201, { 128, 0, 0 }));
    EXPECT_TRUE(Near(630, 201, cxFrame));
    EXPECT_TRUE(Near(486, 297, ktest::TextLevelDrawTest::PartColor(2)));
    EXPECT_TRUE(Near(486, 105, ktest::TextLevelDrawTest::PartColor(1)));
    // The player marker sits on the pane centre.
    EXPECT_TRUE(Near(486, 201, ktest::TextLevelDrawTest::PartColor(3)));
}

TEST_F(TextLevelAutomapDraw, MapFadeDarkensOnlyThePaneAndHidesTheMapAtOne)
{
    Build();
    Room("Lit", 1, 0, true, true);
    mLevel->SetMapFadeTimer(0.5f);
    EXPECT_TRUE(Near(540, 201, { 128, 0, 0 }));
    EXPECT_TRUE(Near(700, 100, { 100, 100, 100 }));
    EXPECT_TRUE(Near(975, 200, cxFrame));
    EXPECT_TRUE(Near(700, 402, cxFrame));
    mLevel->SetMapFadeTimer(1.0f);
    Redraw();
    EXPECT_TRUE(Near(540, 201, cxFrame));
    EXPECT_TRUE(Near(700, 100, cxFrame));
}

TEST_F(TextLevelAutomapDraw, TiledRoomFadesInOverFifteenTicksAndZoomsAroundTheCentre)
{
    BuildTiled();
    Room("Field", 1, 0, true, true);
    mLevel->RegisterAnimationToRoom(1, 0, 0, "Grass");
    // Centred at (486 + 63.99, 201.5): the reveal cover (white) lies over the grass.
    EXPECT_TRUE(Near(550, 201, cxWhite));
    Ticks(5);
    Redraw();
    EXPECT_TRUE(Near(550, 201, Over(cxWhite, cxGreen, 10.0f / 15.0f)));
    Ticks(10);
    Redraw();
    EXPECT_TRUE(Near(550, 201, cxGreen));
    EXPECT_TRUE(Near(700, 201, cxFrame));
    mLevel->SetZoomIndex(0);
    Redraw();
    // At 3.7 the cell spans 604 to 841.
    EXPECT_TRUE(Near(700, 201, cxGreen));
    EXPECT_TRUE(Near(600, 201, cxFrame));
}

TEST_F(TextLevelAutomapDraw, ExploredRoomOutOfSightIsCoveredByTheUnseenFog)
{
    BuildTiled();
    Room("Field", 1, 0, true, false);
    mLevel->RegisterAnimationToRoom(1, 0, 0, "Grass");
    Room("Unexplored", -1, 0, false, true);
    Ticks(15);
    EXPECT_TRUE(Near(550, 201, cxBlue));
    EXPECT_TRUE(Near(430, 201, cxFrame));
}

TEST_F(TextLevelAutomapDraw, PlayerMarkerHoldsStillWhileTheMapSlides)
{
    BuildTiled();
    Room("From", 0, 0, true, true);
    Room("To", 1, 0, true, true);
    mLevel->RegisterAnimationToRoom(1, 0, 0, "Grass");
    mLevel->RegisterTilemapIndicator(0, 0, 0, "Player", 0, 0, 0);
    Ticks(20);
    mLevel->MoveTilemapIndicator(0, 0, 0, "Player", 1, 0, 0);
    mLevel->SetMapFocus(-1.0f, 0.0f);
    ASSERT_EQ(mLevel->GetMapSlideTimer(), 0);
    // The map still lags 16 pixels: "To" spans 470 to 534, the marker 454 to 518 over it.
    EXPECT_TRUE(Near(460, 201, cxRed));
    EXPECT_TRUE(Near(510, 201, cxRed));
    EXPECT_TRUE(Near(528, 201, cxGreen));
    Ticks(15);
    Redraw();
    EXPECT_TRUE(Near(460, 201, cxRed));
    EXPECT_TRUE(Near(528, 201, cxFrame));
}

TEST_F(TextLevelAutomapDraw, DoorKindsSitAtTheirOffsetsFromTheCell)
{
    // The room's cell starts at (454, 169.5); each door is a cell-sized quad from its offset.
    struct Case { int mKind; int mInX, mInY, mOutX, mOutY; };
    const Case cxCases[] = {
        { 4, 480, 233, 472, 233 },
        { 5, 438, 217, 430, 217 },
        { 6, 462, 194, 450, 194 },
        { 7, 522, 210, 514, 210 },
    };
    BuildTiled();
    AutomapPack* rRoom = Room("Hall", 0, 0, true, true);
    Ticks(15);
    for (const Case& rCase : cxCases) {
        rRoom->mTileLayerCount = 0;
        mLevel->AddRoomTilemapLayer(0, 0, 0, 1, 0, rCase.mKind, 0);
        Redraw();
        EXPECT_TRUE(Near(rCase.mInX, rCase.mInY, cxGreen)) << "kind " << rCase.mKind;
        EXPECT_TRUE(Near(rCase.mOutX, rCase.mOutY, cxFrame)) << "kind " << rCase.mKind;
    }
    // An unexplored room shows its south door only once the room beyond it is explored.
    rRoom->mTileLayerCount = 0;
    mLevel->AddRoomTilemapLayer(0, 0, 0, 1, 0, 4, 0);
    mLevel->SetRoomExplored(0, 0, 0, false);
    Redraw();
    EXPECT_TRUE(Near(480, 233, cxFrame));
    Room("Below", 0, 1, true, true);
    Ticks(15);
    Redraw();
    EXPECT_TRUE(Near(480, 233, cxGreen));
}

TEST_F(TextLevelAutomapDraw, LowerFloorsShowDimmedAndTheHoveredRoomGetsTheMoveMarker)
{
    BuildTiled();
    mLevel->RegisterAutomapRoom("Cellar", 2, 0, 1);
    mLevel->SetRoomExplored(2, 0, 1, true);
    mLevel->SetRoomVisible(2, 0, 1, true);
    mLevel->RegisterAnimationToRoom(2, 0, 1, "Grass");
    AutomapPack* rHall = Room("Hall", -2, 0, true, true);
    Ticks(15);
    EXPECT_TRUE(Near(614, 201, cxFrame));
    mLevel->SetUnderRenderingZ(1, 1);
    Redraw();
    EXPECT_TRUE(Near(614, 201, { 0, 64, 0 }));
    rHall->mIsHovered = true;
    rHall->mHoverEdge = 0;
    Redraw();
    EXPECT_TRUE(Near(330, 175, { 255, 0, 255 }));
}

TEST_F(TextLevelAutomapDraw, TilesetNeedsAPositiveTileSize)
{
    InstallTileset();
    Build();
    for (float tSize : { 0.0f, -16.0f }) {
        mLevel->SetAutomapTileset("Root/Images/Test/Automap/Tileset", tSize, 16.0f);
        EXPECT_TRUE(mLevel->IsBlankAutomap()) << tSize;
    }
    mLevel->SetAutomapTileset("Root/Images/Test/Automap/Tileset", 16.0f, 16.0f);
    EXPECT_FALSE(mLevel->IsBlankAutomap());
    EXPECT_FLOAT_EQ(mLevel->GetCellWidth(), 63.99f);
    EXPECT_FLOAT_EQ(mLevel->GetDrawData().mTileU, 0.5f);
    // North door: (0.5 - a, 0, a, b) with a = 21 / 63.99 / 2 and b = 8 / 63.99 / 2.
    EXPECT_NEAR(mLevel->GetDoorRect(0)[0], 0.5f - 21.0f / 63.99f / 2.0f, 1e-6);
    EXPECT_NEAR(mLevel->GetDoorRect(0)[3], 8.0f / 63.99f / 2.0f, 1e-6);
    mLevel->SetAutomapTileset("Root/Images/Test/Automap/Missing", 16.0f, 16.0f);
    EXPECT_TRUE(mLevel->IsBlankAutomap());
}

TEST_F(TextLevelAutomapDraw, ScriptKeysSetTheTilesetAndRefuseNonFinitePositions)
{
    InstallTileset();
    Build();
    ASSERT_TRUE(Run("TL_SetProperty('Automap Fade Positions', 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1)"));
    EXPECT_EQ(mLevel->GetDrawData().mFadeTiles[5][0], 0.0f);
    ASSERT_TRUE(Run("TL_SetProperty('Automap Tilset', 'Root/Images/Test/Automap/Tileset', 16, 16)"));
    ASSERT_FALSE(mLevel->IsBlankAutomap());
    ASSERT_TRUE(Run("TL_SetProperty('Automap Fade Positions', 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1)"));
    EXPECT_FLOAT_EQ(mLevel->GetDrawData().mFadeTiles[5][0], 0.5f);
    EXPECT_FLOAT_EQ(mLevel->GetDrawData().mFadeTiles[5][1], 0.5f);
    ASSERT_TRUE(Run("TL_SetProperty('Automap Fade Positions', 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0/0, 1/0)"));
    EXPECT_FLOAT_EQ(mLevel->GetDrawData().mFadeTiles[5][0], 0.5f);
    ASSERT_TRUE(Run("TL_SetProperty('Automap Alarm Positions', 1, 0, 0, 1)"));
    EXPECT_FLOAT_EQ(mLevel->GetDrawData().mAlarmTiles[0][0], 0.5f);
    EXPECT_FLOAT_EQ(mLevel->GetDrawData().mAlarmTiles[1][1], 0.5f);
}

} // namespace
