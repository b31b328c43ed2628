// The wall table's entries and their keys.
#include "minigames/generator/WallGrid.h"

void WallGrid::Initialize()
{
    for (int x = 0; x < 3; x++) {
        for (int y = 0; y < 3; y++) mPattern[x][y] = true;
    }
    rBasePiece = nullptr;
    rOverlayPiece = nullptr;
    rBlackoutPiece = nullptr;
}

// Starting from zero, each wall sets one bit. Walls only at [1][0] and [1][1] set bits 1 and 4,
// giving 18; nine walls give 511.
uint16_t WallGrid::BuildFastMatch(const bool pPattern[3][3])
{
    uint16_t tKey = 0;
    for (int x = 0; x < 3; x++) {
        for (int y = 0; y < 3; y++) {
            if (pPattern[x][y]) tKey = static_cast<uint16_t>(tKey | (1u << (y * 3 + x)));
        }
    }
    return tKey;
}
