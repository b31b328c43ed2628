/*
 * Pins the easing curves in their two forms: one takes a value and a maximum, the other a ready
 * fraction. A table pairs both forms of each curve with its expected edge behaviour, and the first
 * test runs every row through the same guards. The other tests compare chosen points and show that
 * the fraction form accepts input outside 0 to 1. Most comparisons are exact, so a change in the
 * order of the float arithmetic can make them fail.
 */
#include "core/math/EasingFunction.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Both forms share one name, so these pointer types are what selects the overload when the table
// is filled.
typedef float (*TwoArgument)(float, float);
typedef float (*OneArgument)(float);

struct Curve
{
    const char* name;
    OneArgument one;
    TwoArgument two;
    // True when a negative value gives 0; the sinusoidal curves have no such guard and follow the
    // curve below zero.
    bool guardsNegative;
    // Result for a maximum of zero: Linear gives 0, while the other curves count as finished and
    // give 1.
    float zeroLength;
};

const Curve cxCurves[] = {
    {"Linear", EasingFunction::Linear, EasingFunction::Linear, true, 0.0f},
    {"QuadraticIn", EasingFunction::QuadraticIn, EasingFunction::QuadraticIn, true, 1.0f},
    {"QuadraticOut", EasingFunction::QuadraticOut, EasingFunction::QuadraticOut, true, 1.0f},
    {"QuadraticInOut", EasingFunction::QuadraticInOut, EasingFunction::QuadraticInOut, true, 1.0f},
    {"QuarticIn", EasingFunction::QuarticIn, EasingFunction::QuarticIn, true, 1.0f},
    {"QuarticOut", EasingFunction::QuarticOut, EasingFunction::QuarticOut, true, 1.0f},
    {"QuarticInOut", EasingFunction::QuarticInOut, EasingFunction::QuarticInOut, true, 1.0f},
    {"SinusoidalIn", EasingFunction::SinusoidalIn, EasingFunction::SinusoidalIn, false, 1.0f},
    {"SinusoidalOut", EasingFunction::SinusoidalOut, EasingFunction::SinusoidalOut, false, 1.0f},
    {"SinusoidalInOut", EasingFunction::SinusoidalInOut, EasingFunction::SinusoidalInOut, false, 1.0f},
};

TEST(EasingFunction, GuardsOfTheTickForms)
{
    for (const Curve& tCurve : cxCurves) {
        SCOPED_TRACE(tCurve.name);
        EXPECT_EQ(tCurve.two(3.0f, 0.0f), tCurve.zeroLength) << "zero-length animation";
        // Dividing here would give 0 / 0, which is not a number, so the zero maximum has to be
        // caught first.
        EXPECT_EQ(tCurve.two(0.0f, 0.0f), tCurve.zeroLength);
        EXPECT_EQ(tCurve.two(10.0f, 10.0f), 1.0f) << "at the maximum";
        EXPECT_EQ(tCurve.two(12.0f, 10.0f), 1.0f) << "past the maximum";
        EXPECT_EQ(tCurve.two(3.0f, 10.0f), tCurve.one(3.0f / 10.0f));
        if (tCurve.guardsNegative)
            EXPECT_EQ(tCurve.two(-1.0f, 10.0f), 0.0f);
        else
            EXPECT_EQ(tCurve.two(-5.0f, 10.0f), tCurve.one(-0.5f)) << "negative values run through the curve";
        // Each curve starts at 0 and ends at 1.
        EXPECT_NEAR(tCurve.one(0.0f), 0.0f, 1e-6f);
        // The ends are compared with a tolerance because the sinusoidal curves use a rounded pi
        // and may miss 0 or 1 by a tiny amount.
        EXPECT_NEAR(tCurve.one(1.0f), 1.0f, 1e-6f);
    }
}

TEST(EasingFunction, ValuesAtKeyPoints)
{
    // The polynomial results are exact binary fractions, so they can be compared without a
    // tolerance. At a quarter of the way, QuarticInOut gives 8 × 0.25^4 = 0.03125, and at three
    // quarters it mirrors that as 1 - 0.03125 = 0.96875.
    struct Case { TwoArgument function; float value, maximum, expected; } const tCases[] = {
        {EasingFunction::QuadraticOut, 5, 10, 0.75f},
        {EasingFunction::QuadraticInOut, 5, 10, 0.5f},
        {EasingFunction::QuadraticInOut, 7.5f, 10, 0.875f},
        {EasingFunction::QuadraticInOut, 2.5f, 10, 0.125f},
        {EasingFunction::QuarticInOut, 2.5f, 10, 0.03125f},
        {EasingFunction::QuarticInOut, 7.5f, 10, 0.96875f},
        {EasingFunction::QuarticOut, 5, 10, 0.9375f},
        {EasingFunction::QuarticIn, 5, 10, 0.0625f},
        {EasingFunction::Linear, 2.5f, 10, 0.25f},
        {EasingFunction::SinusoidalInOut, 5, 10, (cosf(3.1415925f * 0.5f) - 1.0f) * -1.0f * 0.5f},
        {EasingFunction::SinusoidalIn, 5, 10, 1.0f - cosf(3.1415925f * 0.5f * 0.5f)},
    };
    for (const Case& tCase : tCases)
        EXPECT_EQ(tCase.function(tCase.value, tCase.maximum), tCase.expected) << tCase.value << " / " << tCase.maximum;

    // The fraction -0.5 gives the sine of minus an eighth of a turn, about -0.7071. The exact
    // check repeats the same constant and order of multiplication.
    EXPECT_EQ(EasingFunction::SinusoidalOut(-5.0f, 10.0f), sinf(3.1415925f * -0.5f * 0.5f));
    EXPECT_NEAR(EasingFunction::SinusoidalOut(-5.0f, 10.0f), -0.7071f, 1e-4f);
}

TEST(EasingFunction, FractionFormsDoNotClamp)
{
    EXPECT_EQ(EasingFunction::QuadraticIn(0.5f), 0.25f);
    EXPECT_EQ(EasingFunction::QuadraticIn(2.0f), 4.0f);
    EXPECT_EQ(EasingFunction::Linear(-3.0f), -3.0f);
    // Past 1 the curve turns back down: 1 - (1 - 2)^2 = 0. Callers that want it to stay at 1 need
    // the form with a maximum.
    EXPECT_EQ(EasingFunction::QuadraticOut(2.0f), 0.0f);
    EXPECT_EQ(EasingFunction::QuarticIn(-2.0f), 16.0f);
}

} // namespace
