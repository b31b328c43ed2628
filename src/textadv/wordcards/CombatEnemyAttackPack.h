// One attack an enemy of the word-card combat can make: its share of the
// enemy's random choice, its damage, how long it winds up and whether it ignores
// ordinary shields. A plain record; the enemy's attack list frees it with free().
#pragma once
#include <cstdint>

struct CombatEnemyAttackPack
{
    int mWeight;
    int mDamage;
    int mWindUp;
    uint8_t mIsPiercing;

    // Weight, damage and wind-up are raised to 1 when not above 0.
    void Initialize(int pWeight, int pDamage, int pWindUp, uint8_t pIsPiercing);
};
