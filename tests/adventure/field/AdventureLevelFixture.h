// An adventure level for the field tests: a world fixture (Lua, data library, entity
// and map managers), map archives written with the engine's lump writer and parsed
// into a level, and the statics the level changes put back afterwards.
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/Common.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/images/BirchBitmap.h"
#include "support/MusicStaticsGuard.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "support/WorldFixture.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TiledLevel.h"

#include "../../world/tilemaps/TileMapFixtures.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ktest {

// Every static of the adventure level as it was; owned strings are put back as copies
// and whatever a test stored is freed.
class LevelStaticsGuard
{
public:
    LevelStaticsGuard()
    {
        for (size_t i = 0; i < cxStrings; i++) mTexts[i] = Save(*Strings()[i]);
        mRemapTotal = AdventureLevel::xRemappingsTotal;
        mRemapCheck = AdventureLevel::xRemappingsCheck;
        mRemapResult = AdventureLevel::xRemappingsResult;
        AdventureLevel::xRemappingsTotal = 0;
        AdventureLevel::xRemappingsCheck = nullptr;
        AdventureLevel::xRemappingsResult = nullptr;
    }
    ~LevelStaticsGuard()
    {
        for (size_t i = 0; i < cxStrings; i++) {
            free(*Strings()[i]);
            *Strings()[i] = mTexts[i].first ? InitializeString("%s", mTexts[i].second.c_str()) : nullptr;
        }
        for (int i = 0; i < AdventureLevel::xRemappingsTotal; i++) {
            free(AdventureLevel::xRemappingsCheck[i]);
            free(AdventureLevel::xRemappingsResult[i]);
        }
        free(AdventureLevel::xRemappingsCheck);
        free(AdventureLevel::xRemappingsResult);
        AdventureLevel::xRemappingsTotal = mRemapTotal;
        AdventureLevel::xRemappingsCheck = mRemapCheck;
        AdventureLevel::xRemappingsResult = mRemapResult;
    }
    LevelStaticsGuard(const LevelStaticsGuard&) = delete;
    LevelStaticsGuard& operator=(const LevelStaticsGuard&) = delete;

private:
    static constexpr size_t cxStrings = 7;
    static std::array<char**, cxStrings> Strings()
    {
        return {&AdventureLevel::xRootPath,       &AdventureLevel::xItemListPath,     &AdventureLevel::xItemImageListPath,
                &AdventureLevel::xCatalystHandlerPath, &AdventureLevel::xLastSavePoint, &AdventureLevel::xLastIgnorePulse,
                &AdventureMenu::xRestResolveScript};
    }
    static std::pair<bool, std::string> Save(const char* pText) { return {pText != nullptr, pText ? pText : ""}; }

    std::array<std::pair<bool, std::string>, cxStrings> mTexts;
    int mRemapTotal = 0;
    char** mRemapCheck = nullptr;
    char** mRemapResult = nullptr;
    ValueGuard<bool> mSwitchUp{AdventureLevel::xIsSwitchUp};
    ValueGuard<bool> mExamined{AdventureLevel::xExaminationDidSomething};
    ValueGuard<bool> mTriggered{AdventureLevel::xTriggerHandledUpdate};
    ValueGuard<bool> mInvis{AdventureLevel::xIsPlayerInInvisZone};
    ValueGuard<bool> mDrain{AdventureLevel::xEntitiesDrainStamina};
    ValueGuard<float> mBoost{AdventureLevel::xLightBoost};
    // The music: the piece, its routing, stems, volumes and intensity.
    MusicStaticsGuard mMusic;
};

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
        mLibrary->RegisterPointer(pPath, pImage, &BirchBitmap::KeepThis);
    }

    LevelStaticsGuard mStatics;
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
