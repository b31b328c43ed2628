// Script functions of MirefellRoom: the MR_ family, acting on the active room.
#include "roomgraph/rooms/MirefellRoom.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/rooms/PathInstructions.h"

namespace {

// Lets level scripts set up and question a room. A script works on the object that is active in
// the DataLibrary; ActiveRoom returns it as a room, or null when there is no library or the active
// object is not of the room type, which the hooks report as a type error. Each hook takes its
// arguments from the Lua stack, calls the room's methods and returns its number of results.
// HookToLuaState registers the hooks through one table, so a new one needs an entry there.
MirefellRoom* ActiveRoom()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(MirefellRoom::cxTypeCode)) return nullptr;
    return static_cast<MirefellRoom*>(rLibrary->GetActiveObject());
}

int Hook_MR_SetInternalName(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("MR_SetInternalName");
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_SetInternalName");
    rRoom->SetName(LuaArgString(L, 1));
    return 0;
}

int Hook_MR_SetPosition(lua_State* L)
{
    if (lua_gettop(L) < 3) return LuaArgError("MR_SetPosition");
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_SetPosition");
    rRoom->SetPosition(LuaArgInt(L, 1), LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Hook_MR_GetPosition(lua_State* L)
{
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) {
        LuaTypeError("MR_GetPosition");
        // A failure still gives three numbers, so a script assigning three variables gets no nil;
        // -100 in each marks the error.
        for (int i = 0; i < 3; i++) lua_pushinteger(L, -100);
        return 3;
    }
    lua_pushinteger(L, rRoom->GetWorldX());
    lua_pushinteger(L, rRoom->GetWorldY());
    lua_pushinteger(L, rRoom->GetWorldZ());
    return 3;
}

int Hook_MR_AddConnection(lua_State* L)
{
    if (lua_gettop(L) < 2) return LuaArgError("MR_AddConnection");
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_AddConnection");
    const char* rDirection = LuaArgString(L, 1);
    // Only the first letter counts, and it must be a capital: "North" and "N" both set direction
    // 0, while "north" ends in the property error. The letters stand in the order of the direction
    // indexes.
    const char cxLetters[MirefellRoom::cxDirections] = { 'N', 'E', 'S', 'W', 'U', 'D' };
    for (int i = 0; rDirection && i < MirefellRoom::cxDirections; i++) {
        if (rDirection[0] != cxLetters[i]) continue;
        rRoom->SetConnectivity(i, LuaArgString(L, 2));
        return 0;
    }
    return LuaPropertyError("MR_AddConnection", rDirection ? rDirection : "(null)", 2);
}

int Hook_MR_HasConnection(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("MR_HasConnection", L);
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_HasConnection", L);
    // Gives the neighbour's name, not a boolean. It reads the linked rooms, so a connection that
    // has only been named answers "Null" until BuildConnectivity has run.
    MirefellRoom* rTarget = rRoom->GetConnection(LuaArgString(L, 1));
    lua_pushstring(L, rTarget ? rTarget->GetName() : "Null");
    return 1;
}

int Hook_MR_GetEntitiesTotal(lua_State* L)
{
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_GetEntitiesTotal", L);
    lua_pushinteger(L, rRoom->GetEntitiesPresentTotal());
    return 1;
}

// Both push functions push the stack before anything else, so a script's pop
// always has its entry.
int PushSlot(lua_State* L, const char* pFunction, bool pItems)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Fetched before the push, so that it is the room that was active when the script called.
    MirefellRoom* rRoom = ActiveRoom();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (!rRoom) return LuaTypeError(pFunction, L);
    if (lua_gettop(L) < 1) return LuaArgError(pFunction, L);
    const int tSlot = LuaArgInt(L, 1);
    RootObject* rObject = pItems ? static_cast<RootObject*>(rRoom->GetItem(tSlot)) : static_cast<RootObject*>(rRoom->GetEntity(tSlot));
    // Replaces the entry pushed above instead of adding one, so the stack is one deeper after
    // success and failure alike and the script pops once. A slot that finds nothing leaves the
    // first entry in place.
    if (rLibrary && rObject) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(rObject);
    }
    return 0;
}

int Hook_MR_PushEntity(lua_State* L)
{
    return PushSlot(L, "MR_PushEntity", false);
}

int Hook_MR_PushItem(lua_State* L)
{
    return PushSlot(L, "MR_PushItem", true);
}

int Hook_MR_GetItemsTotal(lua_State* L)
{
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_GetItemsTotal", L);
    lua_pushinteger(L, rRoom->GetItemsTotal());
    return 1;
}

int Hook_MR_GetContainersTotal(lua_State* L)
{
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_GetContainersTotal", L);
    // Counting also drops flagged containers, so slot numbers a script noted earlier may shift.
    lua_pushinteger(L, rRoom->GetContainersTotal());
    return 1;
}

int Hook_MR_IsPlayerPresent(lua_State* L)
{
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_IsPlayerPresent", L);
    lua_pushboolean(L, rRoom->IsPlayerPresent() != nullptr);
    return 1;
}

int Hook_MR_OpenContainer(lua_State* L)
{
    if (lua_gettop(L) < 3) return LuaArgError("MR_OpenContainer");
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) return LuaTypeError("MR_OpenContainer", L);
    // An opened container leaves the room, so those behind it move down one slot.
    rRoom->OpenContainer(LuaArgInt(L, 1), LuaArgString(L, 2), LuaArgBool(L, 3));
    return 0;
}

int Hook_MR_GetNextPathTo(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        LuaArgError("MR_GetNextPathTo");
        lua_pushstring(L, "Null");
        return 1;
    }
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) {
        LuaTypeError("MR_GetNextPathTo");
        lua_pushstring(L, "Null");
        return 1;
    }
    PathInstructions* rPath = rRoom->GetPathTo(LuaArgString(L, 1));
    // Only the first move is used: for the moves 1, 4 the answer is the room to the east, and the
    // script asks again from there. A path without moves gives "Null", as does an unknown or
    // unreachable room.
    MirefellRoom* rNext = (rPath && rPath->mMoveCount > 0 && rPath->mMoves) ? rRoom->GetConnection(rPath->mMoves[0]) : nullptr;
    lua_pushstring(L, rNext ? rNext->GetName() : "Null");
    return 1;
}

int Hook_MR_IsEffectPresent(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        LuaArgError("MR_IsEffectPresent");
        // Failures answer false, so the result alone does not tell them from an absent effect.
        lua_pushboolean(L, false);
        return 1;
    }
    MirefellRoom* rRoom = ActiveRoom();
    if (!rRoom) {
        LuaTypeError("MR_IsEffectPresent");
        lua_pushboolean(L, false);
        return 1;
    }
    lua_pushboolean(L, rRoom->IsEffectPresent(LuaArgString(L, 1)));
    return 1;
}

// The closing null pair marks the end, since RegisterLuaFunctionTable is given no count; new
// entries go above it.
const LuaFunctionEntry cxFunctions[] = {
    { "MR_SetInternalName", Hook_MR_SetInternalName },
    { "MR_SetPosition", Hook_MR_SetPosition },
    { "MR_GetPosition", Hook_MR_GetPosition },
    { "MR_AddConnection", Hook_MR_AddConnection },
    { "MR_HasConnection", Hook_MR_HasConnection },
    { "MR_GetEntitiesTotal", Hook_MR_GetEntitiesTotal },
    { "MR_PushEntity", Hook_MR_PushEntity },
    { "MR_GetItemsTotal", Hook_MR_GetItemsTotal },
    { "MR_GetContainersTotal", Hook_MR_GetContainersTotal },
    { "MR_PushItem", Hook_MR_PushItem },
    { "MR_IsPlayerPresent", Hook_MR_IsPlayerPresent },
    { "MR_OpenContainer", Hook_MR_OpenContainer },
    { "MR_GetNextPathTo", Hook_MR_GetNextPathTo },
    { "MR_IsEffectPresent", Hook_MR_IsEffectPresent },
    { nullptr, nullptr },
};

} // namespace

void MirefellRoom::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
