// Text map values read by the short-number path must come out exactly as the C
// library's conversions read them, clamped the same way.
#include "firstperson/map/UDMFValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Reads in double first, so a number outside float range is still finite when it is clamped.
// "1e400" overflows even double to infinity and gives 0, as "inf" and "nan" do.
float LibraryFloat(const char* pText)
{
    const double tValue = strtod(pText, nullptr);
    if (!std::isfinite(tValue)) return 0.0f;
    if (tValue > FLT_MAX) return FLT_MAX;
    if (tValue < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(tValue);
}

// Base 10 stops at the first character that is not a digit: "1e3" gives 1 and "0x10" gives 0,
// while strtod reads the same texts as 1000 and 16.
int LibraryInt(const char* pText)
{
    const long tValue = strtol(pText, nullptr, 10);
    if (tValue > INT_MAX) return INT_MAX;
    if (tValue < INT_MIN) return INT_MIN;
    return static_cast<int>(tValue);
}

const char* const cxValues[] = {
    "0",          "-0",         "+0",           "64",          "-128.000",     "64.",          "64.0001",
    "0.5",        "-.5",        ".",            "-",           "",             "1e3",          "12abc",
    "0x10",       " 7",         "\t-3",         "007",         "16777217",     "16777217.0",   "999999999999999",
    "9999999999999999", "2147483647", "2147483648", "-2147483649", "123456789012345678901", "inf", "nan",
    "1e400",      "-1e400",     "3.40282347e38", "5.000x",     "+.0",          "-0.000",       "1.0.0",
};

} // namespace

TEST(UDMFValues, ConversionsMatchTheLibrary)
{
    for (const char* rText : cxValues) {
        SCOPED_TRACE(rText);
        const float tMine = UDMFToFloat(rText);
        const float tLibrary = LibraryFloat(rText);
        // Compares bytes rather than values, because -0.0f == 0.0f holds: a lost sign on "-0" or
        // "-0.000" would pass an ordinary comparison.
        EXPECT_EQ(0, memcmp(&tMine, &tLibrary, sizeof(float))) << tMine << " against " << tLibrary;
        EXPECT_EQ(LibraryInt(rText), UDMFToInt(rText));
    }
}
