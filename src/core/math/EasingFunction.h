// Eased progress for animations. The one-argument forms take a fraction and do
// not clamp it; the two-argument forms take a tick counter and its total.
#pragma once

class EasingFunction
{
public:
    EasingFunction() = delete;

    static float Linear(float pT);
    static float QuadraticIn(float pT);
    static float QuadraticOut(float pT);
    static float QuadraticInOut(float pT);
    static float QuarticIn(float pT);
    static float QuarticOut(float pT);
    static float QuarticInOut(float pT);
    static float SinusoidalIn(float pT);
    static float SinusoidalOut(float pT);
    static float SinusoidalInOut(float pT);

    // A zero-length animation reads as finished (1) for every curve but Linear,
    // which gives 0; the sinusoidal curves run negative values through the
    // curve rather than answering 0. Callers rely on both quirks.
    static float Linear(float pValue, float pMaximum);
    static float QuadraticIn(float pValue, float pMaximum);
    static float QuadraticOut(float pValue, float pMaximum);
    static float QuadraticInOut(float pValue, float pMaximum);
    static float QuarticIn(float pValue, float pMaximum);
    static float QuarticOut(float pValue, float pMaximum);
    static float QuarticInOut(float pValue, float pMaximum);
    static float SinusoidalIn(float pValue, float pMaximum);
    static float SinusoidalOut(float pValue, float pMaximum);
    static float SinusoidalInOut(float pValue, float pMaximum);

    // Pi as the curves have always used it, in single precision.
    static constexpr float cxPi = 3.1415925f;
};
