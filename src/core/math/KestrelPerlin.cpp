// The seeded noise source and its shared instance.
#include "core/math/KestrelPerlin.h"

#include "core/math/PerlinNoiseGenerator.h"

#include <new>

// Wraps a noise generator that exists only between Boot and Reset. A seed set later has no effect
// until Boot runs again, and the shorter overloads fill missing coordinates with 0.
KestrelPerlin KestrelPerlin::xgStatic;

KestrelPerlin::~KestrelPerlin()
{
    delete mGenerator;
}

void KestrelPerlin::Boot()
{
    mIsBooted = true;
    delete mGenerator;
    // A failed allocation gives null instead of throwing, which is why the rolls test the pointer
    // besides the flag.
    mGenerator = new (std::nothrow) PerlinNoiseGenerator(mSeed);
}

void KestrelPerlin::Reset()
{
    delete mGenerator;
    mGenerator = nullptr;
    mIsBooted = false;
    mSeed = 0;
    mFrequency = 0.0f;
    mOctaves = 0;
}

float KestrelPerlin::Roll(float pX) const
{
    return Roll(pX, 0.0f, 0.0f);
}

float KestrelPerlin::Roll(float pX, float pY) const
{
    return Roll(pX, pY, 0.0f);
}

float KestrelPerlin::Roll(float pX, float pY, float pZ) const
{
    if (!mIsBooted || !mGenerator) return 0.0f;
    return static_cast<float>(mGenerator->Noise(pX, pY, pZ));
}

float KestrelPerlin::RollClamped(float pX) const
{
    return RollClamped(pX, 0.0f, 0.0f);
}

float KestrelPerlin::RollClamped(float pX, float pY) const
{
    return RollClamped(pX, pY, 0.0f);
}

float KestrelPerlin::RollClamped(float pX, float pY, float pZ) const
{
    // Without this test an unbooted source would give 0 * 0.5 + 0.5 = 0.5.
    if (!mIsBooted || !mGenerator) return 0.0f;
    return Roll(pX, pY, pZ) * 0.5f + 0.5f;
}
