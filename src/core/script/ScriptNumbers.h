// Numbers that scripts and data files hand the engine, checked before they are
// converted or summed: sums stay inside int32, floats stay finite.
#pragma once
#include <cstdint>

struct lua_State;

namespace script_numbers {

// A wide result cut into the 32-bit range.
int32_t ClampToInt32(int64_t pValue);

// a + b and a - b, held at the int32 limits instead of overflowing.
inline int32_t ClampedSum(int32_t pA, int32_t pB) { return ClampToInt32(static_cast<int64_t>(pA) + pB); }
inline int32_t ClampedDifference(int32_t pA, int32_t pB) { return ClampToInt32(static_cast<int64_t>(pA) - pB); }

// A float truncated to int32 as a cast would, but held at the limits (NaN gives 0):
// numbers shown on screen that scripts may have made huge.
int32_t TruncateToInt32(float pValue);

// The decimal integer at the start of a text, read as atoi reads it (blanks, a sign,
// digits; 0 when there are none), but without atoi's undefined overflow. False
// when the number does not fit an int32; rValue then holds it clamped.
bool ReadDecimal(const char* pText, int32_t& rValue);

// A script argument as a float; a missing one reads as 0, as the engine's other
// readers have it. False, leaving rValue alone, when the argument is not a finite
// number within float's range.
bool ReadFiniteFloat(lua_State* pLuaState, int pIndex, float& rValue);
// The same, printing a message that names the function and the key on refusal.
bool ReadFiniteFloat(lua_State* pLuaState, int pIndex, const char* pFunction, const char* pKey, float& rValue);

} // namespace script_numbers
