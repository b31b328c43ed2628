// Number handling shared by the combat's script functions and its arithmetic: script
// numbers read as finite floats or refused, and sums and conversions kept in range.
#pragma once
#include <cstdint>

struct lua_State;

// The script argument at pIndex narrowed to a float. False, with a message naming the
// function and the key, when it is not a finite float (NaN, infinite, or beyond the
// float range); rValue is then left alone.
bool ReadFiniteFloat(lua_State* pLuaState, int pIndex, const char* pFunction, const char* pKey, float& rValue);

// A wide result cut into the 32-bit range.
int32_t ClampToInt32(int64_t pValue);

// A float cut towards zero into the 32-bit range; NaN gives 0.
int32_t FloatToInt32(float pValue);
