// The improved gradient noise with a permutation shuffled from a seed.
#include "core/math/PerlinNoiseGenerator.h"

#include <cmath>

// Turns a seed into a shuffled table and computes smooth 3D noise from it. The constructor is the
// only writer of the table, so equal seeds give equal noise. Noise finds the lattice cell around
// the point, hashes its eight corners through the table and blends their gradients by the faded
// position inside the cell.
PerlinNoiseGenerator::PerlinNoiseGenerator(uint32_t pSeed)
{
    for (int i = 0; i < 256; i++) mPermutation[i] = i;

    // A private generator (splitmix32-style) so seeding never disturbs rand().
    uint32_t tState = pSeed;
    // The state is captured by reference, so each call moves the sequence on; unsigned arithmetic
    // wraps by definition.
    auto tNext = [&tState]() {
        tState += 0x9E3779B9u;
        uint32_t tMix = tState;
        tMix = (tMix ^ (tMix >> 16)) * 0x85EBCA6Bu;
        tMix = (tMix ^ (tMix >> 13)) * 0xC2B2AE35u;
        return tMix ^ (tMix >> 16);
    };
    // Fisher-Yates from the top: entry i swaps with one of 0..i, itself included, so the table
    // stays a permutation.
    for (int i = 255; i > 0; i--) {
        const int tSwap = static_cast<int>(tNext() % static_cast<uint32_t>(i + 1));
        const int tHeld = mPermutation[i];
        mPermutation[i] = mPermutation[tSwap];
        mPermutation[tSwap] = tHeld;
    }
    for (int i = 0; i < 256; i++) mPermutation[256 + i] = mPermutation[i];
}

double PerlinNoiseGenerator::Fade(double pT)
{
    return pT * pT * pT * (pT * (pT * 6.0 - 15.0) + 10.0);
}

double PerlinNoiseGenerator::Lerp(double pT, double pA, double pB)
{
    return pA + pT * (pB - pA);
}

double PerlinNoiseGenerator::Gradient(int pHash, double pX, double pY, double pZ)
{
    // Sixteen hash values onto the twelve edge directions of a cube (four repeat).
    const int tHash = pHash & 15;
    // Hash 9, for example, takes y and z, and its low bit negates the first: z - y.
    const double tU = tHash < 8 ? pX : pY;
    const double tV = tHash < 4 ? pY : (tHash == 12 || tHash == 14 ? pX : pZ);
    return ((tHash & 1) == 0 ? tU : -tU) + ((tHash & 2) == 0 ? tV : -tV);
}

// Negative cells wrap upward: -1 becomes -1 + 256 = 255.
int PerlinNoiseGenerator::LatticeCell(double pFloor)
{
    // Wrapping in double keeps far-out coordinates clear of integer overflow.
    const double tWrapped = pFloor - 256.0 * std::floor(pFloor / 256.0);
    return static_cast<int>(tWrapped) & 255;
}

double PerlinNoiseGenerator::Noise(double pX, double pY, double pZ) const
{
    if (!std::isfinite(pX) || !std::isfinite(pY) || !std::isfinite(pZ)) return 0.0;

    const double tFloorX = std::floor(pX);
    const double tFloorY = std::floor(pY);
    const double tFloorZ = std::floor(pZ);
    const int tCellX = LatticeCell(tFloorX);
    const int tCellY = LatticeCell(tFloorY);
    const int tCellZ = LatticeCell(tFloorZ);
    const double tX = pX - tFloorX;
    const double tY = pY - tFloorY;
    const double tZ = pZ - tFloorZ;
    const double tU = Fade(tX);
    const double tV = Fade(tY);
    const double tW = Fade(tZ);

    const int* p = mPermutation;
    // Table values and cells reach 255, so a sum reaches 510 and the + 1 lookups end at 511, the
    // last entry.
    const int tA = p[tCellX] + tCellY;
    const int tAA = p[tA] + tCellZ;
    const int tAB = p[tA + 1] + tCellZ;
    const int tB = p[tCellX + 1] + tCellY;
    const int tBA = p[tB] + tCellZ;
    const int tBB = p[tB + 1] + tCellZ;

    // Blends along x, then y, then z; a corner on the far side of an axis sees the offset minus 1.
    return Lerp(tW,
                Lerp(tV, Lerp(tU, Gradient(p[tAA], tX, tY, tZ), Gradient(p[tBA], tX - 1, tY, tZ)),
                     Lerp(tU, Gradient(p[tAB], tX, tY - 1, tZ), Gradient(p[tBB], tX - 1, tY - 1, tZ))),
                Lerp(tV, Lerp(tU, Gradient(p[tAA + 1], tX, tY, tZ - 1), Gradient(p[tBA + 1], tX - 1, tY, tZ - 1)),
                     Lerp(tU, Gradient(p[tAB + 1], tX, tY - 1, tZ - 1), Gradient(p[tBB + 1], tX - 1, tY - 1, tZ - 1))));
}
