// One target tooltip of the combat screen: up to 32 coloured lines predicting what an
// ability would do to a combatant, and the rectangle they are drawn in.
#pragma once
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"

#include <cstdint>

// Allocated with malloc and freed with plain free(), so it holds no owning members.
struct ACInfoBox
{
    static constexpr int cxMaxLines = 32;
    static constexpr int cxLineLen = 80;

    int32_t mLineCount;
    // Index of the first resistance line; the line count when there is none, -1 before building.
    int32_t mFirstResistanceLine;
    TwoDimensionReal mBox;
    char mLines[cxMaxLines][cxLineLen];
    KestrelColor mLineColours[cxMaxLines];

    void Initialize();
    // Adds a printf-style line in a colour; false (nothing added) once all lines are used.
    bool AddLine(const KestrelColor& pColour, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
};
