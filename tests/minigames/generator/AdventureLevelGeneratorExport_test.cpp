// The export of a generated floor: tile ids from the texture pieces, the raised
// layers, empty border tiles, collision from the tile classes, the layer table, the
// shared tileset and the fallback at the entrance.
#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchLinkedList.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include "GeneratorFixture.h"
#include "adventure/field/FieldFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// The id a layer holds at a cell: -1 where it has no tile.
int LayerID(const TileLayer& pLayer, int pX, int pY)
{
    const TilesetTile* rTile = pLayer.GetTile(pX, pY);
    if (!rTile || !rTile->mBitmap) return -1;
    return rTile->mTileNumber;
}

class GeneratorExportTest : public ktest::FieldTest
{
protected:
    // A finished floor of the fixture's layout, exported.
    void Export(int pSeed, int pLastStage = 7)
    {
        ktest::ApplyTextureLayout(mGenerator, mMap);
        mGenerator.SetSeed(pSeed);
        ktest::RunStages(mGenerator, pLastStage);
        mLevel.reset(mGenerator.ExportToAdventureLevel());
    }
    TileLayer& Layer(int pIndex) { return *static_cast<TileLayer*>(mLevel->GetLayers()->GetElementBySlot(pIndex)); }

    ktest::GeneratorScope mScope;
    BirchBitmap mMap;
    AdventureLevelGenerator mGenerator;
    std::unique_ptr<AdventureLevel> mLevel;
};

TEST(GeneratorExportIDs, CellsCountFromTheBottomRowOfTheTextureMap)
{
    constexpr float C = 1.0f / 12.0f;
    struct Case
    {
        float mLft;
        float mStoredBot;
        int mID;
    };
    const float cxNaN = std::numeric_limits<float>::quiet_NaN();
    const Case cxCases[] = {
        // Whole cells: top-left, top-right, bottom-left of the image.
        { 0.0f, 1.0f - C, 132 },
        { 11.0f * C, 1.0f - C, 143 },
        { 0.0f, 0.0f, 0 },
        // A piece inset by 1/32 of a cell stays in its cell.
        { 1.0f * C + C / 32.0f, 1.0f - 3.0f * C + C / 32.0f, 9 * 12 + 1 },
        // Outside the 144 cells, or not a number: no tile.
        { 1.0f, 0.5f, -1 },
        { 0.5f, 1.0f, -1 },
        { -0.01f, 0.5f, -1 },
        { cxNaN, 0.5f, -1 },
    };
    for (const Case& rCase : cxCases) {
        TwoDimensionReal tRect;
        tRect.Set(rCase.mLft, 0.0f, rCase.mLft + C, rCase.mStoredBot);
        EXPECT_EQ(ALGTile::ComputeTileID(tRect), rCase.mID) << rCase.mLft << "," << rCase.mStoredBot;
    }
}

TEST(GeneratorExportIDs, RaisedSlotsGoToTheTileAboveAndOnlyInside)
{
    constexpr int W = 3;
    constexpr int H = 4;
    std::vector<std::vector<int16_t>> tIDs(ALGTile::cxLayersTotal, std::vector<int16_t>(W * H, 77));
    int16_t* tPointers[ALGTile::cxLayersTotal];
    for (int i = 0; i < ALGTile::cxLayersTotal; i++) tPointers[i] = tIDs[i].data();
    uint8_t tColumn0[H] = {}, tColumn1[H] = {}, tColumn2[H] = {};
    uint8_t* tCollision[W] = { tColumn0, tColumn1, tColumn2 };

    ALGTile tTile;
    tTile.mBlocked = 1;
    tTile.SetUV(3, 1.0f / 12.0f, 2.0f / 12.0f, 2.0f / 12.0f, 3.0f / 12.0f);
    tTile.SetUV(7, 0.0f, 0.0f, 1.0f / 12.0f, 1.0f / 12.0f);
    tTile.CompileDataTo(1, 2, W, H, tPointers, tCollision);
    EXPECT_EQ(tIDs[3][1 * H + 2], 109);
    EXPECT_EQ(tIDs[7][1 * H + 1], 132);
    EXPECT_EQ(tIDs[7][1 * H + 2], 77);
    EXPECT_EQ(tIDs[0][1 * H + 2], -1);
    EXPECT_EQ(tIDs[5][1 * H + 1], -1);
    EXPECT_EQ(tCollision[1][2], 1);

    // Tile (0, 0) has no tile above it: its raised slots are dropped.
    tTile.CompileDataTo(0, 0, W, H, tPointers, tCollision);
    EXPECT_EQ(tIDs[3][0], 109);
    for (int i = 5; i < 8; i++) EXPECT_EQ(tIDs[i][W * H - 1], 77) << i;

    struct Case
    {
        int mBlocked;
        int mPit;
        int mCollision;
    };
    const Case cxCases[] = { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 0, 1 }, { 1, 1, 1 } };
    for (const Case& rCase : cxCases) {
        ALGTile tClassTile;
        tClassTile.mBlocked = rCase.mBlocked;
        tClassTile.mPit = rCase.mPit;
        tClassTile.CompileDataTo(2, 3, W, H, tPointers, tCollision);
        EXPECT_EQ(tCollision[2][3], rCase.mCollision) << rCase.mBlocked << rCase.mPit;
    }
}

TEST_F(GeneratorExportTest, AFinishedFloorBecomesItsLayersAndCollision)
{
    Export(2024);
    ASSERT_EQ(mGenerator.GetStage(), 7);
    const int W = mGenerator.GetWidth();
    const int H = mGenerator.GetHeight();
    ASSERT_GT(W, 0);
    EXPECT_EQ(mLevel->GetMapWidth(), W);
    EXPECT_EQ(mLevel->GetMapHeight(), H);

    ASSERT_EQ(mLevel->GetTilesetsTotal(), 1);
    const TilesetInfoPack& rTileset = mLevel->GetTilesets()[0];
    EXPECT_STREQ(rTileset.mName, "Standard");
    EXPECT_EQ(rTileset.mBitmap, &mMap);
    EXPECT_EQ(rTileset.mTileCount, 144u);
    EXPECT_EQ(rTileset.mFirstTileNumber, 0u);

    ASSERT_EQ(mLevel->GetLayers()->GetListSize(), 8);
    const float cxDepths[8] = { -1.0f, -0.999999f, -0.999998f, -0.49993f, -0.499929f, -0.49981f, -0.499809f, -0.000001f };
    for (int j = 0; j < 8; j++) {
        const std::string tName = "Layer" + std::to_string(j);
        EXPECT_EQ(mLevel->GetLayers()->GetElementByName(tName.c_str()), &Layer(j));
        EXPECT_FLOAT_EQ(Layer(j).GetDepth(), cxDepths[j]) << j;
        EXPECT_EQ(Layer(j).IsMidground(), j >= 3 && j <= 6) << j;
        EXPECT_FALSE(Layer(j).IsAnimated());
        EXPECT_FALSE(Layer(j).IsAnimatedSlowly());
        EXPECT_FALSE(Layer(j).IsOscillating());
        EXPECT_FALSE(Layer(j).IsPaddedTileset());
        EXPECT_EQ(Layer(j).GetXSize(), W);
        EXPECT_EQ(Layer(j).GetYSize(), H);
    }

    const CollisionPack* rPack = mLevel->GetCollisionPack(0);
    ASSERT_NE(rPack, nullptr);
    EXPECT_EQ(mLevel->GetCollisionDepthsTotal(), 1);
    ASSERT_EQ(rPack->mWidth, W);
    ASSERT_EQ(rPack->mHeight, H);
    int tFloors = 0;
    int tBlackouts = 0;
    for (int x = 0; x < W; x++) {
        for (int y = 0; y < H; y++) {
            const ALGTile& rTile = *mGenerator.GetTile(x, y);
            EXPECT_EQ(rPack->mClipGrid[x][y], rTile.IsFloor() ? 0 : 1) << x << "," << y;
            EXPECT_EQ(rPack->mFlipGrid[x][y], 0);
            const bool tIsBorder = x == 0 || y == 0 || x == W - 1 || y == H - 1;
            if (tIsBorder) {
                for (int j = 0; j < 5; j++) EXPECT_EQ(LayerID(Layer(j), x, y), -1) << j << " at " << x << "," << y;
            }
            // Floors wear one of the four variants along the top row of the map.
            if (rTile.IsFloor() && !tIsBorder) {
                const int tID = LayerID(Layer(0), x, y);
                EXPECT_TRUE(tID >= 132 && tID <= 135) << tID << " at " << x << "," << y;
                // The V swap: the layer's top edge is the slot's stored top.
                EXPECT_NEAR(Layer(0).GetTile(x, y)->mTop, rTile.mSlots[0].mTop, 0.02f);
                tFloors++;
            }
            // The wall base sits in the cell below the pattern's corner; the blackout one row up.
            if (rTile.IsWall() && rTile.HasPiece(3)) {
                EXPECT_EQ(LayerID(Layer(3), x, y), 109) << x << "," << y;
            }
            if (rTile.HasPiece(7) && y > 0) {
                EXPECT_EQ(LayerID(Layer(7), x, y - 1), ALGTile::ComputeTileID(rTile.mSlots[7]));
                tBlackouts++;
            }
        }
    }
    EXPECT_GT(tFloors, 0);
    EXPECT_GT(tBlackouts, 0);
    // Nothing writes the raised layers' last cell.
    for (int j = 5; j < 8; j++) EXPECT_EQ(LayerID(Layer(j), W - 1, H - 1), -1) << j;

    EXPECT_FLOAT_EQ(mLevel->GetPlayerStartX(), static_cast<float>(mGenerator.GetEntranceX()));
    EXPECT_FLOAT_EQ(mLevel->GetPlayerStartY(), static_cast<float>(mGenerator.GetEntranceY()));
    EXPECT_EQ(mLevel->GetRayCollisionEnginesTotal(), 1);

    // The level frees its table but not the data library's texture map.
    mLevel.reset();
    EXPECT_EQ(mMap.GetWidth(), 192);
}

TEST_F(GeneratorExportTest, AnUnfinishedFloorExportsWithoutTiles)
{
    Export(2024, 3);
    ASSERT_EQ(mGenerator.GetStage(), 3);
    const int W = mGenerator.GetWidth();
    const int H = mGenerator.GetHeight();
    for (int j = 0; j < 8; j++) {
        for (int x = 0; x < W; x++) {
            for (int y = 0; y < H; y++) ASSERT_EQ(LayerID(Layer(j), x, y), -1);
        }
    }
    const CollisionPack* rPack = mLevel->GetCollisionPack(0);
    ASSERT_NE(rPack, nullptr);
    EXPECT_EQ(rPack->mClipGrid[W / 2][H / 2], mGenerator.IsFloorTile(W / 2, H / 2) ? 0 : 1);

    // A generator that never sized a floor exports an empty level.
    AdventureLevelGenerator tEmpty;
    std::unique_ptr<AdventureLevel> tLevel(tEmpty.ExportToAdventureLevel());
    EXPECT_EQ(tLevel->GetMapWidth(), 0);
    EXPECT_EQ(tLevel->GetLayers()->GetListSize(), 8);
}

} // namespace
