// Checked readings and sums of script and item-data numbers (see the header).
#include "core/script/ScriptNumbers.h"

#include "core/base/DebugManager.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <lua.hpp>

namespace script_numbers {

int32_t ClampToInt32(int64_t pValue)
{
    if (pValue > INT32_MAX) return INT32_MAX;
    if (pValue < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(pValue);
}

int32_t TruncateToInt32(float pValue)
{
    if (pValue != pValue) return 0;
    // 2^31 is exact in float; every float below it converts.
    if (pValue >= 2147483648.0f) return INT32_MAX;
    if (pValue <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(pValue);
}

bool ReadDecimal(const char* pText, int32_t& rValue)
{
    rValue = 0;
    if (!pText) return true;
    errno = 0;
    const long long tValue = strtoll(pText, nullptr, 10);
    // strtoll holds a number beyond its range at its own limits, which clamp the same way.
    rValue = ClampToInt32(tValue);
    return errno != ERANGE && tValue >= INT32_MIN && tValue <= INT32_MAX;
}

bool ReadFiniteFloat(lua_State* pLuaState, int pIndex, float& rValue)
{
    if (!pLuaState || pIndex < 1 || pIndex > lua_gettop(pLuaState)) {
        rValue = 0.0f;
        return true;
    }
    const double tValue = lua_tonumber(pLuaState, pIndex);
    if (!std::isfinite(tValue) || tValue > FLT_MAX || tValue < -FLT_MAX) return false;
    rValue = static_cast<float>(tValue);
    return true;
}

bool ReadFiniteFloat(lua_State* pLuaState, int pIndex, const char* pFunction, const char* pKey, float& rValue)
{
    if (ReadFiniteFloat(pLuaState, pIndex, rValue)) return true;
    DebugManager::ForcePrint("%s: Failed, %s takes finite numbers only.\n", pFunction ? pFunction : "Null",
                             pKey ? pKey : "Null");
    return false;
}

} // namespace script_numbers
