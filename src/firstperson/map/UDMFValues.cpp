// Checked conversions of text map values.
#include "firstperson/map/UDMFValues.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Reads "[sign]digits" ending the text or followed by a non-digit, as strtol would,
// when it is short enough that no overflow can happen; false sends the text to the C
// library (spaces, long numbers).
bool ReadShortInteger(const char* pText, long long& sValue, const char*& sEnd)
{
    const char* rCursor = pText;
    const bool tNegative = *rCursor == '-';
    if (*rCursor == '-' || *rCursor == '+') rCursor++;
    if (*rCursor < '0' || *rCursor > '9') return false;
    long long tValue = 0;
    int tDigits = 0;
    for (; *rCursor >= '0' && *rCursor <= '9'; rCursor++) {
        if (++tDigits > 15) return false;
        tValue = tValue * 10 + (*rCursor - '0');
    }
    sValue = tNegative ? -tValue : tValue;
    sEnd = rCursor;
    return true;
}

} // namespace

int UDMFToInt(const char* pText)
{
    if (!pText) return 0;
    // Most values are short plain integers: read them without the library's locale work.
    long long tShort = 0;
    const char* rEnd = nullptr;
    if (ReadShortInteger(pText, tShort, rEnd)) {
        if (tShort > INT_MAX) return INT_MAX;
        if (tShort < INT_MIN) return INT_MIN;
        return static_cast<int>(tShort);
    }
    // strtol saturates where atoi would be undefined; both read the same prefix.
    const long tValue = strtol(pText, nullptr, 10);
    if (tValue > INT_MAX) return INT_MAX;
    if (tValue < INT_MIN) return INT_MIN;
    return static_cast<int>(tValue);
}

float UDMFToFloat(const char* pText)
{
    if (!pText) return 0.0f;
    // A whole number, bare or with a fraction of zeros ("64", "-128.000"), is exact as a
    // double: converting it here gives what strtod would. Anything else goes to strtod.
    long long tShort = 0;
    const char* rEnd = nullptr;
    if (ReadShortInteger(pText, tShort, rEnd)) {
        if (*rEnd == '.') {
            rEnd++;
            while (*rEnd == '0') rEnd++;
        }
        if (*rEnd == '\0') {
            // "-0" stays a negative zero, as strtod reads it.
            if (tShort == 0 && pText[0] == '-') return -0.0f;
            return static_cast<float>(static_cast<double>(tShort));
        }
    }
    const double tValue = strtod(pText, nullptr);
    if (!std::isfinite(tValue)) return 0.0f;
    if (tValue > FLT_MAX) return FLT_MAX;
    if (tValue < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(tValue);
}

void UDMFCopyName(char* pDestination, const char* pSource)
{
    if (!pDestination) return;
    memset(pDestination, 0, 9);
    if (!pSource) return;
    for (int i = 0; i < 8 && pSource[i]; i++) pDestination[i] = pSource[i];
}
