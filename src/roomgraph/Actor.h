// The room actor of the room-graph mode; takes part in turns. Today it holds its
// type, whether the player drives it, and its script functions; the mode itself is
// built by its own work.
#pragma once
#include "world/entities/RootEntity.h"

struct lua_State;

class Actor : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1002;

    // The player's pending instruction for the acting actor; -1 means none.
    static int xInstruction;
    // While false, player input is not turned into instructions.
    static bool xAreControlsEnabled;

    Actor() { mType = cxTypeCode; }

    // Whether the actor is driven by the player's commands.
    bool IsPlayerControlled() const { return mIsPlayerControlled; }

    static void HookToLuaState(lua_State* pLuaState);

protected:
    bool mIsPlayerControlled = false;
};
