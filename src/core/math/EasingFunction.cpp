// The easing curves and the guards of their tick-counter forms.
#include "core/math/EasingFunction.h"

#include <cmath>

namespace {

// Maps progress from 0 to 1 onto curves that also start at 0 and end at 1. The one-argument forms
// compute the bare curve and do not clamp their input. The two-argument forms take a counter and
// its maximum, and pass through Guarded, which settles the edge cases before dividing. This
// pointer type also selects the one-argument overload when a curve's name is passed.
typedef float (*Curve)(float);

// value < 0 gives 0 (when tested), a zero maximum gives pZeroLength, value at
// or past the maximum gives 1.
float Guarded(Curve pCurve, float pValue, float pMaximum, bool pTestNegative, float pZeroLength)
{
    if (pTestNegative && pValue < 0.0f) return 0.0f;
    // Tested before the division, but after the negative test, so where that test is on, a
    // negative value gives 0 even with a zero maximum.
    if (pMaximum == 0.0f) return pZeroLength;
    if (pValue >= pMaximum) return 1.0f;
    // A value of 30 with a maximum of 120 reaches the curve as 0.25.
    return pCurve(pValue / pMaximum);
}

} // namespace

float EasingFunction::Linear(float pT)
{
    return pT;
}

float EasingFunction::QuadraticIn(float pT)
{
    return pT * pT;
}

float EasingFunction::QuadraticOut(float pT)
{
    const float tRest = 1.0f - pT;
    return 1.0f - tRest * tRest;
}

float EasingFunction::QuadraticInOut(float pT)
{
    const float tU = pT * 2.0f;
    // The halves meet at 0.5. An input of 0.25 gives 0.125, and 0.75 makes tV 0.5 and gives 0.875.
    if (tU < 1.0f) return tU * tU / 2.0f;
    const float tV = 2.0f - tU;
    return (1.0f - (tV * tV - 1.0f)) * 0.5f;
}

float EasingFunction::QuarticIn(float pT)
{
    return pT * pT * pT * pT;
}

float EasingFunction::QuarticOut(float pT)
{
    const float tRest = 1.0f - pT;
    return 1.0f - tRest * tRest * tRest * tRest;
}

float EasingFunction::QuarticInOut(float pT)
{
    const float tU = pT * 2.0f;
    if (tU < 1.0f) return tU * tU * tU * tU / 2.0f;
    const float tV = 2.0f - tU;
    return (1.0f - (tV * tV * tV * tV - 1.0f)) * 0.5f;
}

float EasingFunction::SinusoidalIn(float pT)
{
    return 1.0f - cosf(cxPi * pT * 0.5f);
}

float EasingFunction::SinusoidalOut(float pT)
{
    return sinf(cxPi * pT * 0.5f);
}

float EasingFunction::SinusoidalInOut(float pT)
{
    // The cosine falls from 1 to -1, so this rises from 0 through 0.5 at the midpoint to 1.
    return (cosf(cxPi * pT) - 1.0f) * -1.0f * 0.5f;
}

float EasingFunction::Linear(float pValue, float pMaximum)
{
    // Unlike the other curves, a zero maximum gives 0 here, not 1.
    return Guarded(Linear, pValue, pMaximum, true, 0.0f);
}

float EasingFunction::QuadraticIn(float pValue, float pMaximum)
{
    return Guarded(QuadraticIn, pValue, pMaximum, true, 1.0f);
}

float EasingFunction::QuadraticOut(float pValue, float pMaximum)
{
    return Guarded(QuadraticOut, pValue, pMaximum, true, 1.0f);
}

float EasingFunction::QuadraticInOut(float pValue, float pMaximum)
{
    return Guarded(QuadraticInOut, pValue, pMaximum, true, 1.0f);
}

float EasingFunction::QuarticIn(float pValue, float pMaximum)
{
    return Guarded(QuarticIn, pValue, pMaximum, true, 1.0f);
}

float EasingFunction::QuarticOut(float pValue, float pMaximum)
{
    return Guarded(QuarticOut, pValue, pMaximum, true, 1.0f);
}

float EasingFunction::QuarticInOut(float pValue, float pMaximum)
{
    return Guarded(QuarticInOut, pValue, pMaximum, true, 1.0f);
}

float EasingFunction::SinusoidalIn(float pValue, float pMaximum)
{
    // Negative values are not stopped: cosine is symmetric, so -30 of 120 gives the same result as
    // 30.
    return Guarded(SinusoidalIn, pValue, pMaximum, false, 1.0f);
}

float EasingFunction::SinusoidalOut(float pValue, float pMaximum)
{
    return Guarded(SinusoidalOut, pValue, pMaximum, false, 1.0f);
}

float EasingFunction::SinusoidalInOut(float pValue, float pMaximum)
{
    return Guarded(SinusoidalInOut, pValue, pMaximum, false, 1.0f);
}
