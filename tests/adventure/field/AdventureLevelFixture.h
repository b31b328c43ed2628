// An adventure level for the field tests: a world fixture (Lua, data library, entity
// and map managers), map archives written with the engine's lump writer and parsed
// into a level, and the statics the level changes put back afterwards.
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "core/base/Common.h"
#include "core/lumps/BirchLumpManager.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "support/WorldFixture.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TiledLevel.h"

#include "../../world/tilemaps/TileMapFixtures.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ktest {

class AdventureLevelTest : public WorldTest
{
protected:
    void TearDown() override
    {
        delete mLevel;
        mLevel = nullptr;
        WorldTest::TearDown();
    }

    // The archive's lumps: map info without tilesets, the given layers in order.
    static std::vector<std::pair<std::string, std::string>> MapLumps(const std::vector<std::string>& pLayers)
    {
        std::vector<std::pair<std::string, std::string>> tLumps = {{"AMapInfo", mapfix::MapInfo({})}};
        for (size_t i = 0; i < pLayers.size(); i++) {
            char tName[16];
            snprintf(tName, sizeof(tName), "Layer %02i", static_cast<int>(i));
            tLumps.push_back({tName, pLayers[i]});
        }
        return tLumps;
    }
    // Writes a map archive of the objects and returns its path.
    std::string WriteMap(const std::vector<mapfix::MapObject>& pObjects, const std::vector<std::string>& pExtraLayers = {})
    {
        std::vector<std::string> tLayers = pExtraLayers;
        tLayers.push_back(mapfix::ObjectLayer(pObjects));
        const std::string tPath = mWorkDir.File("map" + std::to_string(mArchives++) + ".blf");
        imgfix::WriteArchive(tPath, MapLumps(tLayers));
        return tPath;
    }
    // A new level (owned by the fixture) with the objects parsed into it; returns what was printed.
    std::string ParseObjects(const std::vector<mapfix::MapObject>& pObjects, const std::vector<std::string>& pExtraLayers = {})
    {
        const std::string tPath = WriteMap(pObjects, pExtraLayers);
        delete mLevel;
        mLevel = new AdventureLevel();
        BirchLumpManager tManager;
        tManager.Open(tPath.c_str());
        StderrCapture tCapture;
        mLevel->ParseFile(&tManager);
        tManager.Close();
        return tCapture.Stop();
    }
    // Registers a stand-in image at the path; the library never frees it.
    void RegisterImage(const char* pPath, void* pImage)
    {
        mLibrary->AddPath(pPath);
        mLibrary->RegisterPointer(pPath, pImage, &DontDeleteThis);
    }

    AdventureLevel* mLevel = nullptr;
    int mArchives = 0;
    ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    ValueGuard<int> mTileXGuard{BirchLumpManager::xTileSizeX, 16};
    ValueGuard<int> mTileYGuard{BirchLumpManager::xTileSizeY, 16};
    struct CatalystGuard
    {
        CatalystGuard() { memcpy(mSaved, AdventureLevel::xCountCatalyst, sizeof(mSaved)); }
        ~CatalystGuard() { memcpy(AdventureLevel::xCountCatalyst, mSaved, sizeof(mSaved)); }
        int mSaved[AdventureLevel::cxCatalystKinds] = {};
    } mCatalystGuard;
};

} // namespace ktest
