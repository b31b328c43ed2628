// One field enemy to be spawned on an adventure map: its names, combat party,
// looks, behaviour flags, patrol path and spawn zone.
#pragma once
#include "core/math/TwoDimensionReal.h"

struct SpawnPackage
{
    static constexpr int cxNameLen = 80;
    static constexpr int cxIgnoreLen = 256;
    static constexpr int cxPatrolLen = 2048;
    char mName[cxNameLen];
    // Unique across maps once the level is named ("STD|level|name"); destroyed
    // enemies are remembered under it.
    char mSpawnName[cxNameLen];
    char mParty[cxNameLen];
    char mAppearance[cxNameLen];
    char mScene[cxNameLen];
    // Names, each followed by "|".
    char mIgnoreList[cxIgnoreLen];
    bool mIsFast;
    bool mIsRelentless;
    bool mNeverPauses;
    int mToughness;
    bool mDontReface;
    char mPatrolPath[cxPatrolLen];
    char mFollow[cxNameLen];
    TwoDimensionReal mDimensions;
    int mDepth;

    void Initialize()
    {
        mName[0] = '\0';
        mSpawnName[0] = '\0';
        mParty[0] = '\0';
        mAppearance[0] = '\0';
        mScene[0] = '\0';
        mIgnoreList[0] = '\0';
        mIsFast = false;
        mIsRelentless = false;
        mNeverPauses = false;
        mToughness = 0;
        mDontReface = false;
        mPatrolPath[0] = '\0';
        mFollow[0] = '\0';
        mDimensions.SetWH(-100.0f, -100.0f, 1.0f, 1.0f);
        mDepth = 0;
    }
};
