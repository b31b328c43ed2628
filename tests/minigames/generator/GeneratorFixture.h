// Shared pieces of the generator tests: a scope that puts back the shared noise
// source and the generator's statics, a runner for the stages, a character map
// of a floor with its fingerprint, and a small texture layout on a 192 x 192 map.
#pragma once
#include "core/base/Global.h"
#include "core/math/KestrelPerlin.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "present/images/BirchBitmap.h"

#include "support/ValueGuard.h"

#include <cstdint>
#include <string>

namespace ktest {

// Stage 1 seeds and boots the shared noise source; this puts it back as it was.
class SharedNoiseScope
{
public:
    SharedNoiseScope() = default;
    ~SharedNoiseScope()
    {
        KestrelPerlin& rNoise = KestrelPerlin::xgStatic;
        rNoise.Reset();
        rNoise.SetSeed(mSeed);
        rNoise.SetFrequency(mFrequency);
        rNoise.SetOctaves(mOctaves);
        if (mWasBooted) rNoise.Boot();
    }
    SharedNoiseScope(const SharedNoiseScope&) = delete;
    SharedNoiseScope& operator=(const SharedNoiseScope&) = delete;

private:
    const bool mWasBooted = KestrelPerlin::xgStatic.IsBooted();
    const uint32_t mSeed = KestrelPerlin::xgStatic.GetSeed();
    const float mFrequency = KestrelPerlin::xgStatic.GetFrequency();
    const int mOctaves = KestrelPerlin::xgStatic.GetOctaves();
};

// Everything a generator test may change outside the generator itself.
class GeneratorScope
{
public:
    explicit GeneratorScope(bool pDisallowNoise = false)
        : mDisallow(Global::Shared()->gDisallowPerlinNoise, pDisallowNoise)
    {
    }

private:
    SharedNoiseScope mNoise;
    ValueGuard<bool> mDisallow;
    ValueGuard<int> mLastSeed{ AdventureLevelGenerator::xLastSeed };
    ValueGuard<ALGScriptData> mScriptData{ AdventureLevelGenerator::xScriptData };
    ValueGuard<bool> mScriptDataValid{ AdventureLevelGenerator::xIsScriptDataValid };
    ValueGuard<int> mPathVis{ AdventureLevelGenerator::xPathVis };
    // A new floor in the viewer may zoom out to fit, for every generator after it.
    ValueGuard<int> mZoomIndex{ AdventureLevelGenerator::xZoomIndex };
};

// Calls the stages 1 .. pLast in order.
inline void RunStages(AdventureLevelGenerator& pGenerator, int pLast)
{
    if (pLast >= 1) pGenerator.GenerateSizes();
    if (pLast >= 2) pGenerator.GenerateBaseLayout();
    if (pLast >= 3) pGenerator.GenerateTunnels();
    if (pLast >= 4) pGenerator.PlaceExits();
    if (pLast >= 5) pGenerator.PlaceTreasure();
    if (pLast >= 6) pGenerator.PlaceEnemies();
    if (pLast >= 7) pGenerator.BuildTextures();
}

// One character a tile, rows top to bottom: '.' floor, '#' wall, '~' pit, 'E'
// entrance, 'X' exit ladder, '$' treasure, 'S' enemy spawn.
inline std::string DrawFloor(const AdventureLevelGenerator& pGenerator)
{
    std::string tMap;
    for (int y = 0; y < pGenerator.GetHeight(); y++) {
        for (int x = 0; x < pGenerator.GetWidth(); x++) {
            const ALGTile* rTile = pGenerator.GetTile(x, y);
            char tChar = rTile->IsFloor() ? '.' : (rTile->IsPit() ? '~' : '#');
            if (rTile->HasAnySpawn()) tChar = 'S';
            if (rTile->mHasTreasure) tChar = '$';
            if (rTile->mIsExit) tChar = 'X';
            if (rTile->mIsEntrance) tChar = 'E';
            tMap += tChar;
        }
        tMap += '\n';
    }
    return tMap;
}

// FNV-1a of the character map, the placements and the texture pieces: a compact
// stand-in for a golden map that still changes when any tile, placement or piece does.
inline uint32_t Fingerprint(const AdventureLevelGenerator& pGenerator)
{
    std::string tText = DrawFloor(pGenerator);
    tText += std::to_string(pGenerator.GetStage()) + "|" + std::to_string(pGenerator.GetRoomCount());
    tText += "|" + std::to_string(pGenerator.GetEntranceX()) + "," + std::to_string(pGenerator.GetEntranceY());
    tText += "|" + std::to_string(pGenerator.GetExitX()) + "," + std::to_string(pGenerator.GetExitY());
    // Texture pieces by slot and 16-pixel cell of a 192 x 192 map (stored bottom edge).
    for (int x = 0; x < pGenerator.GetWidth(); x++) {
        for (int y = 0; y < pGenerator.GetHeight(); y++) {
            const ALGTile* rTile = pGenerator.GetTile(x, y);
            if (rTile->mPieceFlags == 0) continue;
            tText += "|" + std::to_string(rTile->mPieceFlags);
            for (int i = 0; i < ALGTile::cxSlotsTotal; i++) {
                if (!rTile->HasPiece(i)) continue;
                tText += ":" + std::to_string(static_cast<int>(rTile->mSlots[i].mLft * 12.0f)) + "," + std::to_string(static_cast<int>((rTile->mSlots[i].mBot + 0.000001f) * 12.0f));
            }
        }
    }
    uint32_t tHash = 2166136261u;
    for (const char tChar : tText) {
        tHash ^= static_cast<uint8_t>(tChar);
        tHash *= 16777619u;
    }
    return tHash;
}

// The piece groups on a 192 x 192 map of 16-pixel cells, each group apart from the
// others, as the sample data's "DungeonTiles" image lays them out: four floors along
// the top row, the wall pattern block below them, blackouts, cliffs, both ladders,
// floor edges, treasure and enemy markers.
inline void ApplyTextureLayout(AdventureLevelGenerator& pGenerator, BirchBitmap& pMap, int pFloors = 4)
{
    pMap.SetSizes(192, 192);
    pGenerator.UseTextureMap(&pMap);
    pGenerator.AllocateFloors(pFloors);
    for (int i = 0; i < pFloors; i++) pGenerator.SetFloorUV(i, static_cast<float>(i * 16), 0.0f);
    pGenerator.SetPatternPosition(0.0f, 16.0f);
    pGenerator.SetBlackoutPosition(3.0f, 1.0f);
    pGenerator.SetCliffPosition(3.0f, 4.0f);
    pGenerator.SetLadderPosition(10.0f, 1.0f, 11.0f, 1.0f);
    pGenerator.SetFloorEdgingPosition(0.0f, 7.0f);
    pGenerator.SetTreasurePosition(3.0f, 7.0f);
    pGenerator.SetEnemyUV(4.0f, 7.0f);
    bool tAllWalls[3][3] = { { true, true, true }, { true, true, true }, { true, true, true } };
    pGenerator.SetWallGridProperties(tAllWalls, 1, -1, 0);
}

} // namespace ktest
