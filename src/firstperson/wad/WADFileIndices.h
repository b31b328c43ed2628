// Index checks shared by the geometry passes: every index read from a map record is
// tested against its table, and one outside it (negative ones included) counts as
// absent.
#pragma once
#include "firstperson/map/UDMFSidedef.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline bool IsInTable(int pIndex, size_t pCount)
{
    return pIndex >= 0 && static_cast<size_t>(pIndex) < pCount;
}

// The sector a side faces, or -1 when the side or its sector is absent.
inline int SectorOfSide(const std::vector<UDMFSidedef>& pSides, size_t pSectorCount, int pSide)
{
    if (!IsInTable(pSide, pSides.size())) return -1;
    const int tSector = pSides[pSide].mSector;
    return IsInTable(tSector, pSectorCount) ? tSector : -1;
}

// A vertex position as one exact key: positions the exact comparison finds equal have
// equal keys (the two zeros are one position); false for a position that is not a
// number, which equals nothing.
inline bool PositionKey(float pX, float pY, uint64_t& rKey)
{
    if (pX != pX || pY != pY) return false;
    const float tX = pX == 0.0f ? 0.0f : pX;
    const float tY = pY == 0.0f ? 0.0f : pY;
    uint32_t tBitsX = 0;
    uint32_t tBitsY = 0;
    memcpy(&tBitsX, &tX, 4);
    memcpy(&tBitsY, &tY, 4);
    rKey = (static_cast<uint64_t>(tBitsX) << 32) | tBitsY;
    return true;
}
