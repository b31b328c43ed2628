// A text level with floor archives written by the engine's lump writer: a tileset
// of 256 tiles so that wall and stair numbers resolve, named tile layers and an
// object layer. Tile and lump sizes the parser changes are put back.
#pragma once
#include "core/lumps/BirchLumpManager.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "textadv/map/AutomapPack.h"
#include "world/tilemaps/TileLayer.h"

#include "../level/TextLevelFixture.h"
#include "../../world/tilemaps/TileMapFixtures.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ktest {

class TextMapTest : public TextLevelTest
{
protected:
    using Rows = std::vector<std::vector<int>>;
    using Layers = std::vector<std::pair<std::string, Rows>>;

    // Tile numbers resolve only against tileset images, which need a GL context.
    void SetUp() override
    {
        mGL = GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << GLContext::Error();
        mGLState.emplace();
        TextLevelTest::SetUp();
    }
    void TearDown() override
    {
        TextLevelTest::TearDown();
        mGLState.reset();
    }

    static mapfix::MapObject Object(const std::string& pName, const std::string& pType, float pX, float pY,
                                    const mapfix::Properties& pProperties = {}, uint16_t pTile = 0)
    {
        return mapfix::MapObject{pName, pType, pX, pY, 64.0f, 64.0f, pTile, pProperties};
    }
    // A room object standing on tile (x, y) of an unshifted floor.
    static mapfix::MapObject Room(const std::string& pName, int pX, int pY, const mapfix::Properties& pProperties = {})
    {
        return Object(pName, "Room", pX * 64.0f, pY * 64.0f, pProperties);
    }
    // A rows x columns layer of zeroes with the given tiles set, (column, row, tile).
    static Rows Tiles(int pColumns, int pRows, const std::vector<std::array<int, 3>>& pSet)
    {
        Rows tRows(pRows, std::vector<int>(pColumns, 0));
        for (const auto& tCell : pSet) tRows[tCell[1]][tCell[0]] = tCell[2];
        return tRows;
    }

    std::vector<std::pair<std::string, std::string>> FloorLumps(const std::vector<mapfix::MapObject>& pObjects,
                                                                const Layers& pLayers)
    {
        std::vector<std::pair<std::string, std::string>> tLumps = {
            {"AMapInfo", mapfix::MapInfo(pLayers.empty() ? std::vector<mapfix::TilesetEntry>{}
                                                          : std::vector<mapfix::TilesetEntry>{{"Walls", 1, 256}})}};
        if (!pLayers.empty()) tLumps.push_back({"Tileset|Walls", mapfix::TilesetImage(16, 16, 4)});
        int tSlot = 0;
        char tName[24];
        for (const auto& tLayer : pLayers) {
            snprintf(tName, sizeof(tName), "Layer %02i", tSlot++);
            tLumps.push_back({tName, mapfix::TileLayer(tLayer.first, {}, tLayer.second)});
        }
        snprintf(tName, sizeof(tName), "Layer %02i", tSlot++);
        tLumps.push_back({tName, mapfix::ObjectLayer(pObjects)});
        return tLumps;
    }
    std::string WriteFloor(const std::vector<mapfix::MapObject>& pObjects, const Layers& pLayers = {})
    {
        const std::string tPath = mWorkDir.File("floor" + std::to_string(mArchives++) + ".blf");
        imgfix::WriteArchive(tPath, FloorLumps(pObjects, pLayers));
        return tPath;
    }
    // Parses a new floor archive into the level; returns what was printed.
    std::string ParseFloor(int pFloor, const std::vector<mapfix::MapObject>& pObjects, const Layers& pLayers = {})
    {
        const std::string tPath = WriteFloor(pObjects, pLayers);
        StderrCapture tCapture;
        mLevel->ParseBLFFile(tPath.c_str(), pFloor);
        return tCapture.Stop();
    }

    // Replaces the active level with a new, empty one.
    void FreshLevel()
    {
        mLevel = new TextLevel();
        mMaps->ReceiveLevel(mLevel);
    }
    AutomapPack* RoomNamed(const char* pName) const
    {
        return static_cast<AutomapPack*>(mLevel->GetAutomapRooms()->GetElementByName(pName));
    }
    std::string Connectivity(int pX, int pY, int pZ)
    {
        mLevel->PopulateBuilderRoomConnectivity(pX, pY, pZ);
        return mLevel->GetBuilderStringBuffer();
    }
    std::string OpenEdges(int pX, int pY, int pZ)
    {
        mLevel->PopulateBuilderRoomOpenEdges(pX, pY, pZ);
        return mLevel->GetBuilderStringBuffer();
    }
    std::string Door(int pX, int pY, int pZ, int pSlot)
    {
        mLevel->PopulateBuilderRoomDoor(pX, pY, pZ, pSlot);
        return mLevel->GetBuilderStringBuffer();
    }

    ValueGuard<float> mTileSizeGuard{TileLayer::cxSizePerTile};
    ValueGuard<int> mLumpXGuard{BirchLumpManager::xTileSizeX};
    ValueGuard<int> mLumpYGuard{BirchLumpManager::xTileSizeY};
    int mArchives = 0;
    GLContext* mGL = nullptr;
    std::optional<GLStateScope> mGLState;
};

} // namespace ktest
