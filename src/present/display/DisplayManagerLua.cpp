// Script functions of the display manager: resolution and display modes, GL
// enumeration names, and the shader build steps of the shader script.
#include "present/display/DisplayManager.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <cstdio>

namespace {

// Lua takes as many results from the top of the stack as this function returns, so the 3 must
// match the pushes. A mode of 800, 600, 60 reaches the script as three results in that order; the
// pack's fourth member is not passed on.
int PushMode(lua_State* L, const DisplayModePack& pMode)
{
    lua_pushinteger(L, pMode.mWidth);
    lua_pushinteger(L, pMode.mHeight);
    lua_pushinteger(L, pMode.mRefreshRate);
    return 3;
}

int ModeInfoCurrent(lua_State* L, void* pSubject)
{
    // pSubject is the DisplayManager* that Hook_DM_GetDisplayModeInfo handed to Dispatch, so the
    // cast back must name that same type. It may be null, and each getter in the table has to
    // answer without a manager.
    const DisplayManager* rManager = static_cast<DisplayManager*>(pSubject);
    // Stays 0 without a manager, which a script cannot tell apart from mode 0 being active.
    int tIndex = 0;
    if (rManager) rManager->GetActiveDisplayMode(tIndex);
    lua_pushinteger(L, tIndex);
    return 1;
}

int ModeInfoTotal(lua_State* L, void* pSubject)
{
    const DisplayManager* rManager = static_cast<DisplayManager*>(pSubject);
    lua_pushinteger(L, rManager ? rManager->GetTotalDisplayModes() : 0);
    return 1;
}

int ModeInfoData(lua_State* L, void* pSubject)
{
    const DisplayManager* rManager = static_cast<DisplayManager*>(pSubject);
    if (!rManager) {
        // The script still gets three results, all zero, so code that unpacks width, height and
        // refresh rate keeps working.
        const DisplayModePack tNone = {0, 0, 0, nullptr};
        return PushMode(L, tNone);
    }
    return PushMode(L, rManager->GetDisplayMode(LuaArgInt(L, 2)));
}

// The table is built on the first call and then reused. The getters match the common signature
// Dispatch needs; the "Data" getter also reads argument 2, the mode index.
const LuaPropertyTable& ModeInfoTable()
{
    static const LuaPropertyTable xTable("DM_GetDisplayModeInfo", {
                                                                      {"Current Mode", 1, ModeInfoCurrent},
                                                                      {"Total Modes", 1, ModeInfoTotal},
                                                                      {"Data", 2, ModeInfoData},
                                                                  });
    return xTable;
}

int Hook_DM_GetResolution(lua_State* L)
{
    const Global* rGlobal = Global::Shared();
    lua_pushnumber(L, rGlobal->gWindowWidth);
    lua_pushnumber(L, rGlobal->gWindowHeight);
    return 2;
}

int Hook_DM_GetDisplayModeInfo(lua_State* L)
{
    return ModeInfoTable().Dispatch(L, DisplayManager::Fetch());
}

int Hook_DM_GetEnumeration(lua_State* L)
{
    if (lua_gettop(L) != 1) {
        LuaArgError("DM_GetEnumeration");
        // Unlike the other argument checks here, this one pushes a 0 of its own, so the caller
        // receives a number even after a wrong argument count.
        lua_pushinteger(L, 0);
        return 1;
    }
    lua_pushinteger(L, DisplayManager::GetEnumeration(LuaArgString(L, 1)));
    return 1;
}

int Hook_DM_SetDisplayMode(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("DM_SetDisplayMode");
    if (DisplayManager* rManager = DisplayManager::Fetch()) rManager->SwitchDisplayModes(LuaArgInt(L, 1));
    return 0;
}

int Hook_DM_SetShaderPath(lua_State* L)
{
    // A missing argument and a null string both end up as nullptr, so one test covers them before
    // the stored path is touched.
    const char* tPath = lua_gettop(L) >= 1 ? LuaArgString(L, 1) : nullptr;
    if (!tPath) return LuaArgError("DM_SetShaderPath");
    ResetString(DisplayManager::xShaderBuildPath, tPath);
    DebugManager::ForcePrint("==== Set shader path to %s\n", tPath);
    return 0;
}

int Hook_DM_BuildShader(lua_State* L)
{
    if (lua_gettop(L) < 3) return LuaArgError("DM_BuildShader");
    DisplayManager* rManager = DisplayManager::Fetch();
    if (!rManager) return 0;
    rManager->ShaderWorker(rManager->GetProgramConstructionList(), LuaArgString(L, 1), LuaArgString(L, 2),
                           LuaArgString(L, 3));
    return 0;
}

int Hook_DM_AddShaderAlias(lua_State* L)
{
    if (lua_gettop(L) < 2) return LuaArgError("DM_AddShaderAlias");
    if (DisplayManager* rManager = DisplayManager::Fetch()) {
        // The argument order flips here: scripts pass the program name first and the alias second,
        // while RegisterProgramAlias takes the alias first. The program must already have been
        // built, or no alias is made.
        rManager->RegisterProgramAlias(LuaArgString(L, 2), LuaArgString(L, 1));
    }
    return 0;
}

int Hook_DM_CompileShaders(lua_State*)
{
    DisplayManager* rManager = DisplayManager::Fetch();
    if (!rManager) return 0;
    // Compiling has to come first, because linking combines the compiled stages attached to each
    // program.
    rManager->CompileShaders();
    rManager->LinkPrograms();
    return 0;
}

int Hook_DM_ClearShaders(lua_State*)
{
    if (DisplayManager* rManager = DisplayManager::Fetch()) rManager->ClearAllShaderData();
    return 0;
}

// The null pair marks the end of the table, so new entries go above it.
const LuaFunctionEntry cxDisplayManagerFunctions[] = {
    { "DM_GetResolution", Hook_DM_GetResolution },
    { "DM_GetDisplayModeInfo", Hook_DM_GetDisplayModeInfo },
    { "DM_GetEnumeration", Hook_DM_GetEnumeration },
    { "DM_SetDisplayMode", Hook_DM_SetDisplayMode },
    { "DM_SetShaderPath", Hook_DM_SetShaderPath },
    { "DM_BuildShader", Hook_DM_BuildShader },
    { "DM_AddShaderAlias", Hook_DM_AddShaderAlias },
    { "DM_CompileShaders", Hook_DM_CompileShaders },
    { "DM_ClearShaders", Hook_DM_ClearShaders },
    { nullptr, nullptr },
};

} // namespace

void DisplayManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxDisplayManagerFunctions);
}
