// Script functions of CorrupterMenu: CM_RegisterSummonPack, CM_GetProperty and
// CM_SetProperty.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "roomgraph/corrupter/SummonPack.h"

namespace {

// The arguments of one monster: name, hit points, willpower, cost, summon code, icon, portrait.
constexpr int cxSummonArgs = 7;

// Returns null when the library is absent, the path is null or the entry does not exist. The entry
// is looked up before the bitmap is asked for, so an unknown path leaves the monster without that
// picture instead of failing its registration.
BirchBitmap* ImageAt(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->DoesEntryExist(pPath) ? rLibrary->GetBitmap(pPath) : nullptr;
}

// The argument count selects the action. One argument, whatever its value, empties the list; none,
// or two to six, is an argument error; seven or more register a monster. A script that rebuilds
// the list therefore clears it first, or the new monsters join the old ones.
int Hook_CM_RegisterSummonPack(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs == 1) {
        CorrupterMenu::GetSummonPackList()->ClearList();
        return 0;
    }
    if (tArgs < cxSummonArgs) return LuaArgError("CM_RegisterSummonPack");

    SummonPack* nPack = SummonPack::Create();
    if (!nPack) return 0;
    nPack->SetName(LuaArgString(L, 1));
    nPack->mHitPoints = LuaArgInt(L, 2);
    nPack->mWillpower = LuaArgInt(L, 3);
    nPack->mCost = LuaArgInt(L, 4);
    nPack->mSummonCode = LuaArgInt(L, 5);
    nPack->rIcon = ImageAt(LuaArgString(L, 6));
    nPack->rPortrait = ImageAt(LuaArgString(L, 7));
    for (int i = 0; i < SummonPack::cxLines && cxSummonArgs + 1 + i <= tArgs; i++) {
        nPack->SetLine(i, LuaArgString(L, cxSummonArgs + 1 + i));
    }
    // The list takes the pack together with its delete function, so the pack must not be freed
    // elsewhere. A null name is listed under the empty string.
    CorrupterMenu::GetSummonPackList()->AddElementAsTail(nPack->mName ? nPack->mName : "", nPack,
                                                         SummonPack::DeleteThis);
    return 0;
}

int Get_MP(lua_State* L, void*)
{
    lua_pushinteger(L, CorrupterMenu::xPlayerMP);
    return 1;
}

int Get_StandingOrders(lua_State* L, void*)
{
    lua_pushstring(L, CorrupterMenu::GetStandingOrders());
    return 1;
}

const LuaPropertyTable& GetGetTable()
{
    // Arguments after the key are ignored.
    static const LuaPropertyTable xTable("CM_GetProperty", {
                                                               { "MP", 1, Get_MP, true },
                                                               { "Standing Orders", 1, Get_StandingOrders, true },
                                                           });
    return xTable;
}

// The readers use class-wide state and ignore the subject, so null is passed and a script can read
// these values without an open level menu.
int Hook_CM_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("CM_GetProperty");
    return GetGetTable().Dispatch(L, nullptr);
}

// The number is stored as given, with no lower or upper limit applied here.
int Set_MP(lua_State* L, void*)
{
    CorrupterMenu::xPlayerMP = LuaArgInt(L, 2);
    return 0;
}

int Set_SummonScript(lua_State* L, void* pSubject)
{
    static_cast<CorrupterMenu*>(pSubject)->SetSummonExecScript(LuaArgString(L, 2));
    return 0;
}

// "Orders Help", order name, line: what the order does, shown on the minions tab.
int Set_OrdersHelp(lua_State* L, void*)
{
    CorrupterMenu::SetOrdersHelp(LuaArgString(L, 2), LuaArgString(L, 3));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable xTable("CM_SetProperty", {
                                                               { "MP", 2, Set_MP },
                                                               { "Summon Script", 2, Set_SummonScript },
                                                               { "Orders Help", 3, Set_OrdersHelp },
                                                           });
    return xTable;
}

// The menu is fetched before the dispatch because Set_SummonScript uses its subject without a null
// check. Without a menu, every key ends in the type error.
int Hook_CM_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("CM_SetProperty");
    CorrupterMenu* rMenu = CorrupterMenu::Fetch();
    if (!rMenu) return LuaTypeError("CM_SetProperty");
    return GetSetTable().Dispatch(L, rMenu);
}

const LuaFunctionEntry cxFunctions[] = {
    { "CM_RegisterSummonPack", Hook_CM_RegisterSummonPack },
    { "CM_GetProperty", Hook_CM_GetProperty },
    { "CM_SetProperty", Hook_CM_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void CorrupterMenu::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
