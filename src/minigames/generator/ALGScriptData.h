// The placements of the latest generated floor, kept for the scripts that place
// the real map objects after the floor has been exported. It outlives the
// generator that filled it.
#pragma once
#include "minigames/generator/ALGEnemyPath.h"

#include <vector>

struct ALGScriptData
{
    int mEntranceX = 0;
    int mEntranceY = 0;
    int mExitX = 0;
    int mExitY = 0;
    std::vector<int> mTreasureX;
    std::vector<int> mTreasureY;
    std::vector<int> mSpawnX;
    std::vector<int> mSpawnY;
    // The pit tiles beside floor: those a party can stand at the brink of and face.
    std::vector<int> mPitX;
    std::vector<int> mPitY;
    // One per spawn, in placement order.
    std::vector<ALGEnemyPath> mPaths;

    void Initialize() { *this = ALGScriptData(); }
    int GetTreasureCount() const { return static_cast<int>(mTreasureX.size()); }
    int GetSpawnCount() const { return static_cast<int>(mSpawnX.size()); }
    int GetPitCount() const { return static_cast<int>(mPitX.size()); }
    int GetPathCount() const { return static_cast<int>(mPaths.size()); }
};
