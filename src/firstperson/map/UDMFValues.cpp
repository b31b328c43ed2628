// Checked conversions of text map values.
#include "firstperson/map/UDMFValues.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

int UDMFToInt(const char* pText)
{
    if (!pText) return 0;
    // strtol saturates where atoi would be undefined; both read the same prefix.
    const long tValue = strtol(pText, nullptr, 10);
    if (tValue > INT_MAX) return INT_MAX;
    if (tValue < INT_MIN) return INT_MIN;
    return static_cast<int>(tValue);
}

float UDMFToFloat(const char* pText)
{
    if (!pText) return 0.0f;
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
