// Script function of the gem cutter: AM_SetGemcutterProperty.
#include "adventure/menu/AdventureMenu.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <vector>

namespace {

// "Register Adjective" (adjective, code, line count, lines...): reads only the
// lines the call gives, whatever count it names.
int Set_RegisterAdjective(lua_State* L, void*)
{
    const int tCount = LuaArgInt(L, 4);
    if (tCount <= 0) return 0;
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
