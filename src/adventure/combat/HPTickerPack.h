// A health change the combat screen slides the shown health through once its
// numbers have played.
#pragma once
#include <cstdint>

class AdventureCombatEntity;

// Made right after the change and handed to the combat screen, which frees it with plain free().
struct HPTickerPack
{
    static constexpr int cxTicks = 15;
    AdventureCombatEntity* rEntity;
    int32_t mAmount; // health after minus health before
    int32_t mTick;
};
