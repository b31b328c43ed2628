// Script functions of the dance game (KPop_): a script builds the dance on the game
// the active adventure level holds, right after "Activate KPop Minigame".
#include "minigames/dance/DAvaVurovGame.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {
using Row = LuaPropertyTable::Row;

// The cast holds only because Dispatch passes the DAvaVurovGame it fetched as the subject; passing
// another type there would break each handler below.
DAvaVurovGame* Game(void* pSubject)
{
    return static_cast<DAvaVurovGame*>(pSubject);
}

// The table is a function-local static, so it is built on the first call and reused by later ones.
const LuaPropertyTable& GetGetTable()
{
    static const LuaPropertyTable cxTable("KPop_GetProperty", {
        { "Dummy", 1, [](lua_State* L, void*) { lua_pushstring(L, "Dogs"); return 1; } },
    });
    return cxTable;
}

// Argument 1 is the property name, so a handler's own values start at index 2. The number in a row
// counts the name too: "Set Dancer Move Frame" has 6 and reads arguments 2 to 6, while "Position
// Dancers" has 1 and reads none.
const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable cxTable("KPop_SetProperty", {
        { "Set Active", 2, [](lua_State* L, void* p) { Game(p)->SetActive(LuaArgBool(L, 2)); return 0; } },
        { "Register Dancer", 2, [](lua_State* L, void* p) { Game(p)->CreateDancer(LuaArgString(L, 2)); return 0; } },
        { "Register Dance Move", 3,
          [](lua_State* L, void* p) {
              Game(p)->CreateDanceMove(LuaArgString(L, 2), LuaArgString(L, 3));
              return 0;
          } },
        { "Set Dancer Move Frames", 4,
          [](lua_State* L, void* p) {
              Game(p)->AllocateDanceMoveFrames(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgInt(L, 4));
              return 0;
          } },
        { "Set Dancer Move Frame", 6,
          [](lua_State* L, void* p) {
              // Scripts give index, ticks, then image path, whereas DAvaVurovMove::SetFrame takes
              // the path before the ticks.
              Game(p)->SetDanceMoveFrame(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5),
                                         LuaArgString(L, 6));
              return 0;
          } },
        { "Position Dancers", 1, [](lua_State*, void* p) { Game(p)->PositionDancers(); return 0; } },
        { "Register Action", 3,
          [](lua_State* L, void* p) {
              Game(p)->RegisterInstruction(LuaArgInt(L, 2), LuaArgInt(L, 3));
              return 0;
          } },
        { "Activate System Output", 2,
          [](lua_State* L, void* p) {
              Game(p)->ActivateSystemOutput(LuaArgString(L, 2));
              return 0;
          } },
    });
    return cxTable;
}

// Shared by both hooks. The game is fetched anew on each call, so no pointer to it is kept here
// between script calls.
int Dispatch(lua_State* L, const LuaPropertyTable& pTable)
{
    // At least the property name must be on the stack before the table can look anything up.
    if (lua_gettop(L) < 1) return LuaArgError(pTable.GetFunctionName());
    DAvaVurovGame* rGame = DAvaVurovGame::Fetch();
    // With no dance game to act on, the call ends as a type error and no handler sees a null
    // subject.
    if (!rGame) return LuaTypeError(pTable.GetFunctionName());
    return pTable.Dispatch(L, rGame);
}

int Hook_KPop_GetProperty(lua_State* L)
{
    return Dispatch(L, GetGetTable());
}

int Hook_KPop_SetProperty(lua_State* L)
{
    return Dispatch(L, GetSetTable());
}

// The row of nulls marks the end of the table, so new functions go above it.
const LuaFunctionEntry cxDAvaVurovGameFunctions[] = {
    { "KPop_GetProperty", Hook_KPop_GetProperty },
    { "KPop_SetProperty", Hook_KPop_SetProperty },
    { nullptr, nullptr },
};
} // namespace

void DAvaVurovGame::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxDAvaVurovGameFunctions);
}
