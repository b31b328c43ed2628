// The eight status-bonus values an item adds to its wearer; a combatant sums the
// records of its six equipped items into one.
#pragma once
#include <cstdint>

struct EquipBonus
{
    static constexpr int cxValues = 8;
    // Indices: 0 stun damage, 1 stun effect, 2 blind damage, 3 blind effect,
    // 4 bleed, 5 poison, 6 corrode, 7 terrify.
    static constexpr int cxBleed = 4;

    int32_t mValues[cxValues] = {0, 0, 0, 0, 0, 0, 0, 0};

    void Initialize()
    {
        for (int32_t& rValue : mValues) rValue = 0;
    }
    // Indices outside 0..7 are ignored.
    void SetValueByFlag(int pIndex, int32_t pValue)
    {
        if (pIndex < 0 || pIndex >= cxValues) return;
        mValues[pIndex] = pValue;
    }
    int32_t GetValue(int pIndex) const { return (pIndex < 0 || pIndex >= cxValues) ? 0 : mValues[pIndex]; }
};
