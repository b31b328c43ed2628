// Script functions of the options manager: configuration scripts are made of
// OM_DefineOption and OM_SetOption calls.
#include "core/options/OptionsManager.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Makes the variable of an option that a script defines; the option owns it.
void* MakeScriptVariable(lua_State* L, int pType)
{
    KEST_MEMORY_HERE();
    // The value is read from stack slot 3, the third argument of OM_DefineOption. A null return
    // means an unknown type or a failed allocation, and the caller then defines nothing.
    switch (pType) {
    case cxOptionTypeBool: {
        bool* tVar = static_cast<bool*>(kestmemoryalloc(sizeof(bool)));
        if (tVar) *tVar = LuaArgBool(L, 3);
        return tVar;
    }
    case cxOptionTypeInt: {
        int* tVar = static_cast<int*>(kestmemoryalloc(sizeof(int)));
        if (tVar) *tVar = LuaArgInt(L, 3);
        return tVar;
    }
    case cxOptionTypeNumber: {
        float* tVar = static_cast<float*>(kestmemoryalloc(sizeof(float)));
        if (tVar) *tVar = LuaArgFloat(L, 3);
        return tVar;
    }
    case cxOptionTypeString: {
        // A string option takes two allocations: this cell, which rValue will point to, and the
        // text it holds. The cell is cleared before ResetString gets it by name, because fresh
        // memory may hold a garbage pointer.
        char** tVar = static_cast<char**>(kestmemoryalloc(sizeof(char*)));
        if (!tVar) return nullptr;
        *tVar = nullptr;
        ResetString(*tVar, LuaArgString(L, 3));
        return tVar;
    }
    default:
        return nullptr;
    }
}

// The match is exact and case-sensitive: "N" and "F" both give cxOptionTypeNumber, while "b",
// "Bool" or null give cxOptionTypeNone, which makes OM_DefineOption return without adding
// anything.
int TypeOfLetter(const char* pLetter)
{
    if (!pLetter) return cxOptionTypeNone;
    if (!strcmp(pLetter, "B")) return cxOptionTypeBool;
    if (!strcmp(pLetter, "I")) return cxOptionTypeInt;
    if (!strcmp(pLetter, "N") || !strcmp(pLetter, "F")) return cxOptionTypeNumber;
    if (!strcmp(pLetter, "S")) return cxOptionTypeString;
    return cxOptionTypeNone;
}

int Hook_OM_RegisterConfigPath(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("OM_RegisterConfigPath");
    OptionsManager* tOptions = OptionsManager::Fetch();
    if (tOptions) tOptions->RegisterConfigPath(LuaArgString(L, 1));
    return 0;
}

// Arguments are name, type letter, value and file. With "N" and 1.5, a new float holding 1.5 goes
// to AddOption as type 3. Arguments past the fourth are ignored.
int Hook_OM_DefineOption(lua_State* L)
{
    if (lua_gettop(L) < 4) return LuaArgError("OM_DefineOption");
    OptionsManager* tOptions = OptionsManager::Fetch();
    const int tType = TypeOfLetter(LuaArgString(L, 2));
    // Tested before the variable is made, so leaving here has nothing to free.
    if (!tOptions || tType == cxOptionTypeNone) return 0;

    void* tVariable = MakeScriptVariable(L, tType);
    if (!tVariable) return 0;
    // The flag is shared by the whole program, so it is raised for this one call and lowered
    // before the result is looked at, whether or not the option was added.
    OptionsManager::xIsDefiningOption = true;
    OptionPack* tPack = tOptions->AddOption(LuaArgString(L, 1), tVariable, tType, LuaArgString(L, 4));
    OptionsManager::xIsDefiningOption = false;
    // A null pack means nobody took the variable over, so it is released here. The text goes
    // first, since the cell holds the only pointer to it.
    if (!tPack) {
        if (tType == cxOptionTypeString) free(*static_cast<char**>(tVariable));
        free(tVariable);
    }
    return 0;
}

// Each path pushes exactly one value. A script cannot tell a missing option from a numeric one
// that really holds -700.
int Hook_OM_GetOption(lua_State* L)
{
    if (lua_gettop(L) != 1) {
        DebugManager::ForcePrint("OM_GetOption:  Failed, invalid argument list\n");
        lua_pushnumber(L, cxOptionNoValue);
        return 1;
    }
    OptionsManager* tOptions = OptionsManager::Fetch();
    const char* tName = LuaArgString(L, 1);
    const OptionPack* tPack = tOptions ? tOptions->GetOption(tName) : nullptr;
    // A pack without a variable counts as missing, because the cases below dereference rValue
    // unchecked.
    if (!tPack || !tPack->rValue) {
        DebugManager::ForcePrint("OM_GetOption:  Failed, option %s not found\n", tName ? tName : "(null)");
        lua_pushnumber(L, cxOptionNoValue);
        return 1;
    }
    switch (tPack->mType) {
    case cxOptionTypeBool: lua_pushboolean(L, *static_cast<bool*>(tPack->rValue)); break;
    case cxOptionTypeInt: lua_pushinteger(L, *static_cast<int*>(tPack->rValue)); break;
    case cxOptionTypeNumber: lua_pushnumber(L, *static_cast<float*>(tPack->rValue)); break;
    case cxOptionTypeString: {
        // rValue points to the text pointer, so the text itself can still be null; the script then
        // gets nil.
        const char* tText = *static_cast<char**>(tPack->rValue);
        if (tText) lua_pushstring(L, tText);
        else lua_pushnil(L);
        break;
    }
    default: lua_pushnumber(L, cxOptionNoValue); break;
    }
    return 1;
}

// Only an unknown option returns a value, -700; a successful set and a wrong argument count both
// return nothing.
int Hook_OM_SetOption(lua_State* L)
{
    if (lua_gettop(L) != 2) {
        DebugManager::ForcePrint("OM_SetOption:  Failed, invalid argument list\n");
        return 0;
    }
    OptionsManager* tOptions = OptionsManager::Fetch();
    const char* tName = LuaArgString(L, 1);
    const OptionPack* tPack = tOptions ? tOptions->GetOption(tName) : nullptr;
    if (!tPack) {
        DebugManager::ForcePrint("OM_SetOption:  Failed, option %s not found\n", tName ? tName : "(null)");
        lua_pushnumber(L, cxOptionNoValue);
        return 1;
    }
    // The option's stored type, not the type of the Lua value, decides how argument 2 is read, so
    // setting never changes an option's type.
    switch (tPack->mType) {
    case cxOptionTypeBool: tOptions->SetOptionB(tName, LuaArgBool(L, 2)); break;
    case cxOptionTypeInt: tOptions->SetOptionI(tName, LuaArgInt(L, 2)); break;
    case cxOptionTypeNumber: tOptions->SetOptionF(tName, LuaArgFloat(L, 2)); break;
    case cxOptionTypeString: tOptions->SetOptionS(tName, LuaArgString(L, 2)); break;
    default: break;
    }
    return 0;
}

int Hook_OM_WriteConfigFiles(lua_State*)
{
    if (OptionsManager* tOptions = OptionsManager::Fetch()) tOptions->WriteConfigFiles();
    return 0;
}

int Hook_OM_WriteLoadFile(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("OM_WriteLoadFile");
    if (OptionsManager* tOptions = OptionsManager::Fetch()) tOptions->WriteLoadFile(LuaArgString(L, 1));
    return 0;
}

// A new script function needs a row here, above the null pair that closes the table.
const LuaFunctionEntry cxOptionsFunctions[] = {
    { "OM_RegisterConfigPath", Hook_OM_RegisterConfigPath },
    { "OM_DefineOption", Hook_OM_DefineOption },
    { "OM_GetOption", Hook_OM_GetOption },
    { "OM_SetOption", Hook_OM_SetOption },
    { "OM_WriteConfigFiles", Hook_OM_WriteConfigFiles },
    { "OM_WriteLoadFile", Hook_OM_WriteLoadFile },
    { nullptr, nullptr },
};

} // namespace

// The functions exist only in states passed through here. Each hook fetches the manager when
// called, so this step does not touch it.
void OptionsManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxOptionsFunctions);
}
