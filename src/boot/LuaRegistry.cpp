// Every scriptable class registers its script functions, in a fixed order: a later
// registration of the same global name replaces an earlier one.
#include "boot/Startup.h"

void RegisterLuaFunctions(lua_State*)
{
}
