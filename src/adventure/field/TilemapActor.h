// The sprite entity of the tile-map levels: party members, characters and field enemies.
// Today it holds its type and its script functions; the mode itself is built by its own work.
#pragma once
#include "world/entities/RootEntity.h"

struct lua_State;

class TilemapActor : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1003;

    TilemapActor() { mType = cxTypeCode; }

    static void HookToLuaState(lua_State* pLuaState);
};
