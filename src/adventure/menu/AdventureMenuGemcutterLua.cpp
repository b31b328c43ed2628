// Script function of the gem cutter: AM_SetGemcutterProperty.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/inventory/AdventureItem.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <cmath>
#include <lua.hpp>
#include <vector>

namespace {

// "Register Adjective" (adjective, code, line count, lines...): reads only the
// lines the call gives, whatever count it names.
int Set_RegisterAdjective(lua_State* L, void*)
{
    const int tCount = LuaArgInt(L, 4);
    if (tCount <= 0) return 0;
    // The code is kept as text and read again whenever the option is applied; one
    // that no upgrade place can keep is refused here, where the script can be told.
    // A number is checked as a number first: the texts of infinity or of 1e15 would
    // read as the codes 0 and 1.
    int8_t tCode = 0;
    const double tNumber = lua_type(L, 3) == LUA_TNUMBER ? lua_tonumber(L, 3) : 0.0;
    const bool tNumberFits = std::isfinite(tNumber) && tNumber >= INT8_MIN && tNumber <= INT8_MAX;
    if (!tNumberFits || !AdventureItem::ReadUpgradeCode(LuaArgString(L, 3), tCode)) {
        const char* rCode = LuaArgString(L, 3);
        DebugManager::ForcePrint("AM_SetGemcutterProperty: Register Adjective %s has the code %s, which is not an 8-bit "
                                 "code other than -1; the option is refused.\n",
                                 LuaArgString(L, 2) ? LuaArgString(L, 2) : "NULL", rCode ? rCode : "NULL");
        return 0;
    }
    const int tGiven = lua_gettop(L) - 4;
    std::vector<const char*> tLines;
    for (int i = 0; i < tCount && i < tGiven; i++) tLines.push_back(LuaArgString(L, 5 + i));
    AdventureMenu::RegisterGemAdjective(LuaArgString(L, 2), LuaArgString(L, 3), tLines.data(), static_cast<int>(tLines.size()));
    return 0;
}

// "DUMMY" needs a level's menu and does nothing with it.
int Set_Dummy(lua_State*, void*)
{
    if (!AdventureMenu::Fetch()) return LuaTypeError("AM_SetGemcutterProperty");
    return 0;
}

const LuaPropertyTable& GetGemcutterTable()
{
    static const LuaPropertyTable xTable("AM_SetGemcutterProperty", {
                                                                        { "Register Adjective", 5, Set_RegisterAdjective, true },
                                                                        { "DUMMY", 1, Set_Dummy },
                                                                    });
    return xTable;
}

int Hook_AM_SetGemcutterProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AM_SetGemcutterProperty");
    return GetGemcutterTable().Dispatch(L, nullptr);
}

const LuaFunctionEntry cxGemcutterFunctions[] = {
    { "AM_SetGemcutterProperty", Hook_AM_SetGemcutterProperty },
    { nullptr, nullptr },
};

} // namespace

void AdventureMenu::HookGemcutterToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxGemcutterFunctions);
}
