// Script functions and the console command of the 2D camera. All act on the
// camera manager's active 2D camera; names compare with case.
#include "present/cameras/BirchCamera2D.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/console/VirtualConsole.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "present/cameras/CameraManager.h"

#include <cstdlib>

namespace {

// Binds script calls and one console command to the active 2D camera. The three property hooks
// check their arguments, fetch that camera and hand it to a table as a plain pointer. The table
// passes it to the handler listed for the given name, which turns it back through Subject, reads
// its values from the Lua stack and calls one camera method. A handler's return value is the
// number of results left for the script. With no active camera the hooks return nothing and change
// nothing. The locking hook and the console command call the camera directly, without a table.
BirchCamera2D* Subject(void* pSubject)
{
    return static_cast<BirchCamera2D*>(pSubject);
}

// --- Camera_GetProperty ---

int Get_Dimensions(lua_State* L, void* pSubject)
{
    // Works on a copy of the view box. The push order fixes what a script receives, namely left,
    // top, right, bottom, and the returned 4 must match the number of pushes.
    const ThreeDimensionReal tBox = Subject(pSubject)->GetDimensions();
    lua_pushnumber(L, tBox.mLft);
    lua_pushnumber(L, tBox.mTop);
    lua_pushnumber(L, tBox.mRgt);
    lua_pushnumber(L, tBox.mBot);
    return 4;
}

int Get_Miss(lua_State*, const char*, const char* pProperty, int)
{
    // Zero results means a script that assigns the call's value gets nil.
    DebugManager::ForcePrint("Camera_GetProperty: Error, could not resolve type %s\n", pProperty);
    return 0;
}

const LuaPropertyTable& GetTable()
{
    // Built on the first call and kept for the life of the program, so the table is not rebuilt
    // for every script access.
    static const LuaPropertyTable xTable =
        LuaPropertyTable("Camera_GetProperty", { { "Dimensions", 1, Get_Dimensions } }).SetCaseSensitive(true).SetMissHandler(Get_Miss);
    return xTable;
}

int Hook_Camera_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Camera_GetProperty");
    BirchCamera2D* rCamera = CameraManager::FetchActiveCamera2D();
    if (!rCamera) return 0;
    return GetTable().Dispatch(L, rCamera);
}

// --- Camera_SetProperty ---

int Set_CurrentPos(lua_State* L, void* pSubject)
{
    // Stack slot 1 holds the property name, so the values of each handler begin at slot 2.
    Subject(pSubject)->OverridePosition(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Set_PositiveActivity(lua_State* L, void* pSubject)
{
    // Despite its script name, this switches zone mode for the whole camera. The flag of a single
    // zone is set through ZoneActivity.
    Subject(pSubject)->SetZoneMode(LuaArgBool(L, 2));
    return 0;
}

int Set_ZonesTotal(lua_State* L, void* pSubject)
{
    // A negative count would become a vast unsigned allocation: it makes no zones.
    const int tCount = LuaArgInt(L, 2);
    Subject(pSubject)->AllocZones(tCount > 0 ? static_cast<unsigned int>(tCount) : 0u);
    return 0;
}

int Set_PolygonMode(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetPolygonMode(LuaArgBool(L, 2));
    return 0;
}

// Allocates one count slot plus two floats per vertex, so 4 vertices need 9 floats. Only slot 0 is
// filled here; the caller must write the coordinates before handing the array on. Returns null if
// the allocation fails.
float* NewPolygon(int pVertices)
{
    KEST_MEMORY_HERE();
    float* tPolygon = static_cast<float*>(kestmemoryalloc(sizeof(float) * (1 + 2 * static_cast<size_t>(pVertices))));
    if (tPolygon) tPolygon[0] = static_cast<float>(pVertices);
    return tPolygon;
}

int Set_Polygon(lua_State* L, void* pSubject)
{
    const int tVertices = LuaArgInt(L, 2);
    // Besides refusing shapes without an area, this keeps negative counts away from NewPolygon,
    // where the cast to size_t would make them enormous.
    if (tVertices < 3) {
        DebugManager::ForcePrint("Camera_SetProperty:  Polygon must have at least 3 sides.\n");
        return 0;
    }
    // Counted wide: a vast vertex count must not wrap into a small one.
    if (static_cast<long long>(lua_gettop(L)) < 2LL * tVertices + 2) {
        DebugManager::ForcePrint("Camera_SetProperty:  Not enough arguments passed for %i points.\n", tVertices);
        return 0;
    }
    // Allocated only after both checks, so the early returns above have nothing to free.
    float* tPolygon = NewPolygon(tVertices);
    if (!tPolygon) return 0;
    // Maps stack pairs to array pairs. For a triangle, i = 2 reads slots 7 and 8 into elements 5
    // and 6; slot 8 is also the minimum argument count, 2 * 3 + 2.
    for (int i = 0; i < tVertices; i++) {
        tPolygon[1 + i * 2] = LuaArgFloat(L, 2 * i + 3);
        tPolygon[2 + i * 2] = LuaArgFloat(L, 2 * i + 4);
    }
    // The camera's list owns the array from here on, so it must not be freed or reused by this
    // handler.
    Subject(pSubject)->AddPolygon(tPolygon);
    return 0;
}

// Both rectangle forms take a width and a height.
int Set_Rectangle(lua_State* L, void* pSubject)
{
    const float tX = LuaArgFloat(L, 2);
    const float tY = LuaArgFloat(L, 3);
    const float tW = LuaArgFloat(L, 4);
    const float tH = LuaArgFloat(L, 5);
    float* tPolygon = NewPolygon(4);
    if (!tPolygon) return 0;
    // The corners run around the outline, so that neighbours in the array share an edge. For x 10,
    // y 20, width 30, height 40 they are (10,20), (40,20), (40,60), (10,60); another order could
    // make the edges cross.
    const float tCorners[8] = { tX, tY, tX + tW, tY, tX + tW, tY + tH, tX, tY + tH };
    // Starts at element 1 because NewPolygon has already stored the count 4 in element 0.
    for (int i = 0; i < 8; i++) tPolygon[1 + i] = tCorners[i];
    Subject(pSubject)->AddPolygon(tPolygon);
    return 0;
}

int Set_NewPusher(lua_State* L, void* pSubject)
{
    // The values pass through LuaArgInt before becoming floats, unlike CurrentPos, which reads
    // floats. A target of -1 survives this exactly, which matters because -1 marks an axis to
    // leave alone. Slots 5 to 8 are the area's x, y, width and height.
    Subject(pSubject)->AddPusher(LuaArgString(L, 2), static_cast<float>(LuaArgInt(L, 3)), static_cast<float>(LuaArgInt(L, 4)),
                                 static_cast<float>(LuaArgInt(L, 5)), static_cast<float>(LuaArgInt(L, 6)),
                                 static_cast<float>(LuaArgInt(L, 7)), static_cast<float>(LuaArgInt(L, 8)));
    return 0;
}

int Set_ZoneData(lua_State* L, void* pSubject)
{
    const int tIndex = LuaArgInt(L, 2);
    // Tested before the cast, since -1 would turn into the largest unsigned index.
    if (tIndex < 0) return 0;
    Subject(pSubject)->SetZone(static_cast<unsigned int>(tIndex), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5),
                               LuaArgInt(L, 6));
    return 0;
}

int Set_ZoneActivity(lua_State* L, void* pSubject)
{
    const int tIndex = LuaArgInt(L, 2);
    // The same guard as in Set_ZoneData: a negative index must not reach the unsigned cast.
    if (tIndex < 0) return 0;
    Subject(pSubject)->SetZoneActivity(static_cast<unsigned int>(tIndex), LuaArgBool(L, 3));
    return 0;
}

int Set_Miss(lua_State*, const char*, const char* pProperty, int pArgs)
{
    // The argument count is printed as well because table entries pair a name with a count.
    DebugManager::ForcePrint("Camera_SetProperty:  Failed to resolve %s with %i args\n", pProperty, pArgs);
    return 0;
}

const LuaPropertyTable& SetTable()
{
    // The number in each entry counts the property name too: CurrentPos is 3 for name, x and y. It
    // has to agree with the highest slot its handler reads. Polygon alone carries the extra flag,
    // as its length depends on the vertex count and Set_Polygon checks that itself.
    static const LuaPropertyTable xTable = LuaPropertyTable("Camera_SetProperty",
                                                            {
                                                                { "CurrentPos", 3, Set_CurrentPos },
                                                                { "PositiveActivity", 2, Set_PositiveActivity },
                                                                { "ZonesTotal", 2, Set_ZonesTotal },
                                                                { "PolygonMode", 2, Set_PolygonMode },
                                                                { "Polygon", 2, Set_Polygon, true },
                                                                { "Rectangle", 5, Set_Rectangle },
                                                                { "RectangleWH", 5, Set_Rectangle },
                                                                { "NewPusher", 8, Set_NewPusher },
                                                                { "ZoneData", 6, Set_ZoneData },
                                                                { "ZoneActivity", 3, Set_ZoneActivity },
                                                            })
                                               .SetCaseSensitive(true)
                                               .SetMissHandler(Set_Miss);
    return xTable;
}

int Hook_Camera_SetProperty(lua_State* L)
{
    // lua_isstring also accepts numbers, so a numeric first argument passes this test and goes on
    // to the table lookup.
    if (lua_gettop(L) < 1 || !lua_isstring(L, 1)) {
        DebugManager::ForcePrint("Camera_SetProperty:  Failed, invalid argument list\n");
        return 0;
    }
    BirchCamera2D* rCamera = CameraManager::FetchActiveCamera2D();
    if (!rCamera) return 0;
    return SetTable().Dispatch(L, rCamera);
}

// --- Camera_CallFunc ---

int Call_CenterOnTarget(lua_State* L, void* pSubject)
{
    // Uses the stepwise movement, not the jump behind CurrentPos, so one call may leave the view
    // short of the target.
    Subject(pSubject)->CenterOnPosition(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Call_CenterOnPlayer(lua_State*, void* pSubject)
{
    Subject(pSubject)->CenterOnPlayer();
    return 0;
}

int Call_CenterOnBox(lua_State* L, void* pSubject)
{
    Subject(pSubject)->CenterOnBox(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5));
    return 0;
}

int Call_CenterOnBoxFlags(lua_State* L, void* pSubject)
{
    // Slot 6 is the keep-scale flag; the last two flags fill parameters that the declaration names
    // as unused.
    Subject(pSubject)->CenterOnBox(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5), LuaArgBool(L, 6),
                                   LuaArgBool(L, 7), LuaArgBool(L, 8));
    return 0;
}

int Call_Miss(lua_State*, const char*, const char* pProperty, int pArgs)
{
    DebugManager::ForcePrint("Camera_CallFunc:  Failed to resolve %s with %i args\n", pProperty, pArgs);
    return 0;
}

const LuaPropertyTable& CallTable()
{
    // CenterOnBox is listed twice under one name, and the count tells the entries apart: 5 for the
    // plain box, 8 for the overload with three flags.
    static const LuaPropertyTable xTable = LuaPropertyTable("Camera_CallFunc",
                                                            {
                                                                { "CenterOnTarget", 3, Call_CenterOnTarget },
                                                                { "CenterOnPlayer", 1, Call_CenterOnPlayer },
                                                                { "CenterOnBox", 5, Call_CenterOnBox },
                                                                { "CenterOnBox", 8, Call_CenterOnBoxFlags },
                                                            })
                                               .SetCaseSensitive(true)
                                               .SetMissHandler(Call_Miss);
    return xTable;
}

int Hook_Camera_CallFunc(lua_State* L)
{
    if (lua_gettop(L) < 1 || !lua_isstring(L, 1)) {
        DebugManager::ForcePrint("Camera_CallFunc:  Failed, invalid argument list\n");
        return 0;
    }
    BirchCamera2D* rCamera = CameraManager::FetchActiveCamera2D();
    if (!rCamera) return 0;
    return CallTable().Dispatch(L, rCamera);
}

int Hook_Camera_SetLockingState(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Camera_SetLockingState");
    // No property name comes first here, so the flag sits in slot 1.
    if (BirchCamera2D* rCamera = CameraManager::FetchActiveCamera2D()) rCamera->SetLockingState(LuaArgBool(L, 1));
    return 0;
}

// The null pair ends the list and must stay last, since no count is passed along with the table.
const LuaFunctionEntry cxCameraFunctions[] = {
    { "Camera_GetProperty", Hook_Camera_GetProperty },
    { "Camera_SetProperty", Hook_Camera_SetProperty },
    { "Camera_CallFunc", Hook_Camera_CallFunc },
    { "Camera_SetLockingState", Hook_Camera_SetLockingState },
    { nullptr, nullptr },
};

} // namespace

void BirchCamera2D::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCameraFunctions);
}

void BirchCamera2D::Com_Cam_MouseMode(const char* pLine)
{
    // Echoed before the argument check, so a command typed without an argument still shows up in
    // the console.
    if (VirtualConsole::xStaticConsole) VirtualConsole::xStaticConsole->AddLine(pLine);
    if (!pLine || GetTotalArguments(pLine) < 1) return;
    if (BirchCamera2D* rCamera = CameraManager::FetchActiveCamera2D()) {
        // Any nonzero first argument turns mouse control on; 0 turns it off.
        rCamera->SetMouseControlFlag(GetArgumentI(pLine, 0) != 0);
    }
}
