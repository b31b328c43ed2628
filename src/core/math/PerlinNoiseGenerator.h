// Improved gradient noise (the 2002 scheme): a seeded permutation of 0..255, the
// 6t^5 - 15t^4 + 10t^3 fade and twelve gradient directions picked by the hash.
// Zero at whole-number coordinates; values lie roughly in -1..1.
#pragma once
#include <cstdint>

class PerlinNoiseGenerator
{
public:
    explicit PerlinNoiseGenerator(uint32_t pSeed);

    double Noise(double pX, double pY, double pZ) const;

private:
    static double Fade(double pT);
    static double Lerp(double pT, double pA, double pB);
    static double Gradient(int pHash, double pX, double pY, double pZ);
    // The lattice cell of a coordinate, wrapped to 0..255.
    static int LatticeCell(double pFloor);

    // The permutation twice over, so lookups of index + 1 never wrap.
    int mPermutation[512];
};
