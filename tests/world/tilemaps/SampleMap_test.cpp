// The sample data's tile map ("Data/Maps/Meadow/MapData.blf", packed by blfpack from
// demo/maps/Meadow) loaded the way map loads do it and drawn by a level that draws
// its layers, read back at cells of each tile; and every sample map's walls drawn
// where they block the way.
#include "world/tilemaps/TiledLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"
#include "support/ValueGuard.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/ObjectInfoPack.h"
#include "world/tilemaps/PropertiesPack.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TilesetInfoPack.h"
#include "world/tilemaps/TilesetTile.h"

#include <SDL_opengl.h>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string SampleArchivePath(const std::string& pRelative)
{
    // The fixtures folder sits beside bin/ in the build tree.
    return (boost::filesystem::path(KESTREL_FIXTURE_DIR).parent_path() / "bin" / pRelative).string();
}

std::string SampleMapPath()
{
    return SampleArchivePath("Data/Maps/Meadow/MapData.blf");
}

// A level that draws its layers in list order, as a play mode's level would.
class DrawingLevel : public TiledLevel
{
public:
    void Render() override
    {
        for (int i = 0; i < mLayers->GetListSize(); i++) static_cast<TileLayer*>(mLayers->GetElementBySlot(i))->Render();
    }
    void CompileAfterParse() override { mCompiled = true; }
    bool mCompiled = false;
};

class SampleMap : public ktest::GLTest
{
protected:
    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    ktest::ValueGuard<int> mTileXGuard{BirchLumpManager::xTileSizeX, 16};
    ktest::ValueGuard<int> mTileYGuard{BirchLumpManager::xTileSizeY, 16};
};

std::string Color(int pX, int pY, int pHeight)
{
    uint8_t tRGB[4] = {0, 0, 0, 0};
    glReadPixels(pX, pHeight - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGB);
    return std::to_string(tRGB[0]) + "," + std::to_string(tRGB[1]) + "," + std::to_string(tRGB[2]);
}

TEST_F(SampleMap, LoadsAndDraws)
{
    DisplayManager::WrangleExec();
    DrawingLevel tLevel;
    {
        BirchLumpManager tArchive;
        tArchive.Open(SampleMapPath().c_str());
        ASSERT_TRUE(tArchive.IsFileOpen()) << SampleMapPath();
        tLevel.ParseFile(&tArchive);
        tArchive.Close();
    }
    EXPECT_TRUE(tLevel.mCompiled);
    ASSERT_EQ(tLevel.GetTilesetsTotal(), 1);
    ASSERT_NE(tLevel.GetTilesets()[0].mBitmap, nullptr);
    EXPECT_EQ(tLevel.GetMapWidth(), 20);
    EXPECT_EQ(tLevel.GetMapHeight(), 8);
    ASSERT_EQ(tLevel.GetLayers()->GetListSize(), 3);
    EXPECT_STREQ(tLevel.GetLayers()->GetNameOfElementBySlot(1), "Walls");
    ASSERT_EQ(tLevel.GetObjectData()->GetListSize(), 17) << "the exits, doors, actors and spots of the meadow, the way back up from the floors, the west stairs' reach past their ends and the south stairs' reach beside their top step among them";
    const ObjectInfoPack* tSign = static_cast<ObjectInfoPack*>(tLevel.GetObjectData()->GetElementBySlot(1));
    EXPECT_STREQ(tSign->mType, "Examinable");
    EXPECT_EQ(tSign->mX, 97.0f) << "the sign reads from its board and post, clear of the Sage beside it";
    ASSERT_EQ(tSign->mProperties->mCount, 1);
    EXPECT_STREQ(tSign->mProperties->mValues[0], "Welcome to the meadow.");

    // Walls, water and the flagstones block; grass, the path and the gaps in the walls do not.
    EXPECT_TRUE(tLevel.GetClipAt(0.0f, 0.0f, 0.0f, 0));
    EXPECT_TRUE(tLevel.GetClipAt(9.5f, 1.5f, 0.0f, 0));
    EXPECT_TRUE(tLevel.GetClipAt(7.5f, 2.5f, 0.0f, 0));
    EXPECT_TRUE(tLevel.GetClipAt(5.5f, 4.5f, 0.0f, 0));
    EXPECT_FALSE(tLevel.GetClipAt(2.0f, 2.0f, 0.0f, 0));
    EXPECT_FALSE(tLevel.GetClipAt(0.0f, 3.0f, 0.0f, 0));
    EXPECT_FALSE(tLevel.GetClipAt(9.0f, 7.0f, 0.0f, 0));
    EXPECT_TRUE(tLevel.GetClipAt(11.5f, 4.5f, 0.0f, 0));
    EXPECT_FALSE(tLevel.GetClipAt(11.5f, 6.5f, 0.0f, 0)) << "the way into the east meadow";

    const int tWidth = 20 * 16, tHeight = 8 * 16;
    glViewport(0, 0, tWidth, tHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, tWidth, tHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    BirchLinkedList tRenderList(false);
    tLevel.AddToRenderList(&tRenderList);
    ASSERT_EQ(tRenderList.GetListSize(), 1);
    static_cast<IRenderable*>(tRenderList.GetHead())->Render();

    // The pixels of each tile as the sample's tileset paints them.
    EXPECT_EQ(Color(2 * 16 + 8, 2 * 16 + 8, tHeight), "60,140,60");   // grass
    EXPECT_EQ(Color(4 * 16 + 8, 3 * 16 + 8, tHeight), "190,160,110"); // path, row 3
    EXPECT_EQ(Color(9 * 16 + 8, 2 * 16 + 8, tHeight), "40,90,200");   // water
    EXPECT_EQ(Color(0 * 16 + 4, 0 * 16 + 4, tHeight), "150,150,160"); // a wall's top over grass
    EXPECT_EQ(Color(1 * 16 + 2, 1 * 16 + 4, tHeight), "96,90,98");    // its face over the grass below
    EXPECT_EQ(Color(7 * 16 + 4, 2 * 16 + 4, tHeight), "170,164,152"); // the merchant's flagstone
    EXPECT_EQ(Color(0 * 16 + 4, 3 * 16 + 4, tHeight), "28,22,17");    // the steps down in the gap in the wall
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// What a cell shows: the tiles of the drawn layers over it, by tileset and number.
using CellLook = std::vector<std::pair<const void*, int>>;

CellLook LookOf(const TiledLevel& pLevel, int pX, int pY)
{
    CellLook tLook;
    BirchLinkedList* rLayers = pLevel.GetLayers();
    for (int i = 0; i < rLayers->GetListSize(); i++) {
        const TileLayer* rLayer = static_cast<TileLayer*>(rLayers->GetElementBySlot(i));
        if (rLayer->IsNotRendered()) continue;
        const TilesetTile* rTile = rLayer->GetTile(pX, pY);
        if (rTile && rTile->mBitmap) tLook.push_back({ rTile->mBitmap, rTile->mTileNumber });
    }
    return tLook;
}

// Collision layers are never drawn, so a map must draw its walls itself: a cell that
// blocks the party on the ground looks like no cell the party can walk on.
TEST_F(SampleMap, EveryMapDrawsWhatBlocksTheWay)
{
    DisplayManager::WrangleExec();
    const char* const cxMaps[] = {
        "Data/Maps/Meadow/MapData.blf",
        "Data/Maps/Cave/MapData.blf",
        "Data/Maps/Treasury/MapData.blf",
        "Data/Adventure/Maps/Field/MapData.blf",
    };
    for (const char* rMap : cxMaps) {
        SCOPED_TRACE(rMap);
        DrawingLevel tLevel;
        {
            BirchLumpManager tArchive;
            tArchive.Open(SampleArchivePath(rMap).c_str());
            ASSERT_TRUE(tArchive.IsFileOpen());
            tLevel.ParseFile(&tArchive);
            tArchive.Close();
        }
        const CollisionPack* rGround = tLevel.GetCollisionPack(0);
        ASSERT_NE(rGround, nullptr);
        ASSERT_GT(rGround->mWidth, 0);
        std::set<CellLook> tOpenLooks;
        for (int x = 0; x < rGround->mWidth; x++) {
            for (int y = 0; y < rGround->mHeight; y++) {
                if (!rGround->mClipGrid[x][y]) tOpenLooks.insert(LookOf(tLevel, x, y));
            }
        }
        int tBlocking = 0;
        std::string tUnseen;
        for (int x = 0; x < rGround->mWidth; x++) {
            for (int y = 0; y < rGround->mHeight; y++) {
                if (!rGround->mClipGrid[x][y]) continue;
                tBlocking++;
                if (tOpenLooks.count(LookOf(tLevel, x, y))) tUnseen += " " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        EXPECT_GT(tBlocking, 0);
        EXPECT_EQ(tUnseen, "") << "cells that block the way but look like open ground";
    }
}

} // namespace
