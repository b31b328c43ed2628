// The checked conversions every script function and data reader uses before it
// converts, negates or sums a number it was handed.
#include "core/script/ScriptNumbers.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

using namespace script_numbers;

TEST(ScriptNumbersTest, SumsAndConversionsHoldAtTheInt32Limits)
{
    // One past either int32_t limit does not fit the type, so the result must stop at the limit
    // instead of wrapping round.
    EXPECT_EQ(ClampedSum(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(ClampedSum(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(ClampedSum(5, -7), -2);
    EXPECT_EQ(ClampedDifference(INT32_MIN, 1), INT32_MIN);
    // 0 minus INT32_MIN is 2147483648, one more than INT32_MAX, so even a plain negation needs the
    // clamp.
    EXPECT_EQ(ClampedDifference(0, INT32_MIN), INT32_MAX);

    const float tInf = std::numeric_limits<float>::infinity();
    // Just below 2^31 floats lie 128 apart, so 2147483520 is the largest that still converts
    // exactly and 2147483648 the first that must clamp. Fractions are cut toward zero: -7.9 gives
    // -7, not -8.
    const struct
    {
        float mValue;
        int32_t mExpected;
    } cCases[] = {
        {std::nanf(""), 0}, {tInf, INT32_MAX}, {-tInf, INT32_MIN}, {2147483648.0f, INT32_MAX},
        {-2147483648.0f, INT32_MIN}, {-7.9f, -7}, {7.9f, 7}, {2147483520.0f, 2147483520},
    };
    for (const auto& rCase : cCases) EXPECT_EQ(TruncateToInt32(rCase.mValue), rCase.mExpected) << rCase.mValue;
}

TEST(ScriptNumbersTest, DecimalTextIsReadLikeAtoiWithoutItsOverflow)
{
    const struct
    {
        const char* mText;
        int32_t mValue;
        bool mFits;
    } cCases[] = {
        {nullptr, 0, true},          {"", 0, true},
        {"  -12abc", -12, true},     {"2147483647", INT32_MAX, true},
        {"2147483648", INT32_MAX, false}, {"-99999999999999999999999", INT32_MIN, false},
        {"x12", 0, true},
    };
    for (const auto& rCase : cCases) {
        // Starts at 1, a value no case expects, so an output left unwritten fails even the cases
        // that read as 0.
        int32_t tValue = 1;
        EXPECT_EQ(ReadDecimal(rCase.mText, tValue), rCase.mFits) << (rCase.mText ? rCase.mText : "null");
        EXPECT_EQ(tValue, rCase.mValue) << (rCase.mText ? rCase.mText : "null");
    }
}

TEST(ScriptNumbersTest, ScriptFloatsAreRefusedWhenNotFiniteOrBeyondFloat)
{
    std::unique_ptr<lua_State, decltype(&lua_close)> tState(luaL_newstate(), lua_close);
    lua_State* L = tState.get();
    // The pushed values take stack indices 1 to 5 in order. The last two are finite doubles, but
    // far beyond a float's range of about 3.4e38.
    lua_pushnumber(L, 2.5);
    lua_pushnumber(L, std::nan(""));
    lua_pushnumber(L, HUGE_VAL);
    lua_pushnumber(L, 1.0e300);
    lua_pushnumber(L, -1.0e300);

    float tValue = 9.0f;
    EXPECT_TRUE(ReadFiniteFloat(L, 1, tValue));
    EXPECT_EQ(tValue, 2.5f);
    for (int i = 2; i <= 5; i++) {
        tValue = 9.0f;
        EXPECT_FALSE(ReadFiniteFloat(L, i, "Test_Function", "Key", tValue)) << i;
        EXPECT_EQ(tValue, 9.0f) << i;
    }
    // A missing argument reads as zero, as the engine's other readers have it.
    EXPECT_TRUE(ReadFiniteFloat(L, 6, tValue));
    // tValue still held 9 from the loop, so the zero was written by this read.
    EXPECT_EQ(tValue, 0.0f);
}

} // namespace
