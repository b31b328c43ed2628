// The fighting numbers of a room actor: three pools with their maxima and the three
// fixed values of an attack. A plain record, copied by value.
#pragma once
#include <cstdint>

struct CombatStats
{
    int32_t mHealth;
    int32_t mHealthMax;
    int32_t mWillpower;
    int32_t mWillpowerMax;
    int32_t mStamina;
    int32_t mStaminaMax;
    int32_t mAttack;
    int32_t mDefence;
    int32_t mAccuracy;

    void Clear()
    {
        mHealth = mHealthMax = 1;
        mWillpower = mWillpowerMax = 1;
        mStamina = mStaminaMax = 1;
        mAttack = mDefence = mAccuracy = 0;
    }
    // Each pool starts full; a maximum below 1 becomes 1.
    void Set(int32_t pHealthMax, int32_t pWillpowerMax, int32_t pStaminaMax, int32_t pAttack, int32_t pDefence,
             int32_t pAccuracy)
    {
        mHealth = mHealthMax = pHealthMax < 1 ? 1 : pHealthMax;
        mWillpower = mWillpowerMax = pWillpowerMax < 1 ? 1 : pWillpowerMax;
        mStamina = mStaminaMax = pStaminaMax < 1 ? 1 : pStaminaMax;
        mAttack = pAttack;
        mDefence = pDefence;
        mAccuracy = pAccuracy;
    }
};
