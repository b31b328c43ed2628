// One entry of the generator's wall table: a 3 x 3 pattern of walls around a wall
// tile and the pieces that dress a tile with that pattern.
#pragma once
#include "core/math/TwoDimensionReal.h"

#include <cstdint>

struct WallGrid
{
    static constexpr int cxEntriesTotal = 256;

    // Indexed [dx + 1][dy + 1]; y grows downward.
    bool mPattern[3][3] = {};
    uint16_t mMatchKey = 0;
    // Point into the generator's texture data; null when the piece is unset.
    const TwoDimensionReal* rBasePiece = nullptr;
    const TwoDimensionReal* rOverlayPiece = nullptr;
    const TwoDimensionReal* rBlackoutPiece = nullptr;

    // All walls and no pieces; the key is left as it was.
    void Initialize();

    // Bit (dy + 1) * 3 + (dx + 1) for every wall: 0 north-west, 1 north, 2 north-east,
    // 3 west, 4 centre, 5 east, 6 south-west, 7 south, 8 south-east.
    static uint16_t BuildFastMatch(const bool pPattern[3][3]);
};
