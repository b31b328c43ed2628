// A seeded noise source. The shared instance xgStatic is seeded, given its
// frequency and octaves and booted at start-up. Frequency and octaves are only
// stored: no roll reads them.
#pragma once
#include <cstdint>

class PerlinNoiseGenerator;

class KestrelPerlin
{
public:
    static KestrelPerlin xgStatic;

    KestrelPerlin() = default;
    ~KestrelPerlin();
    KestrelPerlin(const KestrelPerlin&) = delete;
    KestrelPerlin& operator=(const KestrelPerlin&) = delete;

    void SetSeed(uint32_t pSeed) { mSeed = pSeed; }
    void SetFrequency(float pFrequency) { mFrequency = pFrequency; }
    void SetOctaves(int pOctaves) { mOctaves = pOctaves; }
    uint32_t GetSeed() const { return mSeed; }
    float GetFrequency() const { return mFrequency; }
    int GetOctaves() const { return mOctaves; }
    bool IsBooted() const { return mIsBooted; }

    // Builds a fresh generator from the stored seed.
    void Boot();
    // Back to the state at program load: not booted, seed, frequency and octaves 0.
    void Reset();

    // 0 before Boot.
    float Roll(float pX) const;
    float Roll(float pX, float pY) const;
    float Roll(float pX, float pY, float pZ) const;
    // The noise mapped from -1..1 to 0..1 (not clamped); also 0 before Boot.
    float RollClamped(float pX) const;
    float RollClamped(float pX, float pY) const;
    float RollClamped(float pX, float pY, float pZ) const;

private:
    bool mIsBooted = false;
    uint32_t mSeed = 0;
    float mFrequency = 0.0f;
    int mOctaves = 0;
    PerlinNoiseGenerator* mGenerator = nullptr;
};
