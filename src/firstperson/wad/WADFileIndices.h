// Index checks shared by the geometry passes: every index read from a map record is
// tested against its table, and one outside it (negative ones included) counts as
// absent.
#pragma once
#include "firstperson/map/UDMFSidedef.h"

#include <cstddef>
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
