// One enemy's patrol path on a generated floor: the tiles from its spawn (first)
// to its target (last). An enemy whose path search failed has an empty one.
#pragma once
#include <vector>

struct ALGEnemyPath
{
    std::vector<int> mXs;
    std::vector<int> mYs;

    void Initialize()
    {
        mXs.clear();
        mYs.clear();
    }
    int GetLength() const { return static_cast<int>(mXs.size()); }

    static void DeleteThis(void* pPtr) { delete static_cast<ALGEnemyPath*>(pPtr); }
};
