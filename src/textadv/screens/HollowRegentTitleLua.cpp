// Script functions of HollowRegentTitle: HRT_Create makes a title the active level.
#include "textadv/screens/HollowRegentTitle.h"

#include "core/script/LuaManager.h"
#include "world/maps/MapManager.h"

namespace {

// HRT_Create([post-exec script path])
int Hook_HRT_Create(lua_State* L)
{
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) return 0;
    HollowRegentTitle* nTitle = new HollowRegentTitle();
    if (lua_gettop(L) >= 1) nTitle->SetPostExecScript(LuaArgString(L, 1));
    rMaps->ReceiveLevel(nTitle);
    return 0;
}

} // namespace

void HollowRegentTitle::HookToLuaState(lua_State* pLuaState)
{
    lua_register(pLuaState, "HRT_Create", Hook_HRT_Create);
}
