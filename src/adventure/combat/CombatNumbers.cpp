// Script numbers read as finite floats, and the combat's range-keeping conversions.
#include "adventure/combat/CombatNumbers.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"

#include <cfloat>
#include <cmath>

// Brings numbers into ranges the combat can work with, refusing bad script input but clamping
// oversized results. The script value is checked as a double, before narrowing could turn it
// infinite. An index outside the Lua stack is read as 0 and accepted.
bool ReadFiniteFloat(lua_State* pLuaState, int pIndex, const char* pFunction, const char* pKey, float& rValue)
{
    double tValue = 0.0;
    if (pLuaState && pIndex >= 1 && pIndex <= lua_gettop(pLuaState)) tValue = lua_tonumber(pLuaState, pIndex);
    if (!std::isfinite(tValue) || std::fabs(tValue) > static_cast<double>(FLT_MAX)) {
        DebugManager::ForcePrint("%s: Failed, %s takes finite numbers only.\n", pFunction ? pFunction : "Null",
                                 pKey ? pKey : "Null");
        return false;
    }
    rValue = static_cast<float>(tValue);
    return true;
}

int32_t ClampToInt32(int64_t pValue)
{
    if (pValue > INT32_MAX) return INT32_MAX;
    if (pValue < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(pValue);
}

int32_t FloatToInt32(float pValue)
{
    if (std::isnan(pValue)) return 0;
    // INT32_MAX has no exact float, so the test uses 2147483648; casting a float outside the range
    // would be undefined.
    if (pValue >= 2147483648.0f) return INT32_MAX;
    if (pValue <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(pValue);
}
