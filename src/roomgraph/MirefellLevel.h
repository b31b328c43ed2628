// The room-graph level: so far its statics and do-nothing turn queries; none is ever active.
#pragma once

struct lua_State;

class MirefellLevel
{
public:
    // The active room-graph level (also its first-person subclass), or null.
    static MirefellLevel* Fetch();
    // Appends a line to the console pane of the active room-graph level; nothing without one.
    static void AppendToConsoleStatic(const char* pText);

    // What the turn system asks of the level; nothing holds turns back yet.
    bool IsWaitingOnKeypress() const { return false; }
    bool IsBlockingTurnChange() const { return false; }
    // The level's own work when a new turn begins.
    void HandleNewTurn() {}

    // The level's console starts its next line after a break.
    static bool xNextLineHasBreak;

    // Bound to "ActorsAnimateMove", "ActorsAnimateMoveTicks", "ShowDamageAnimations",
    // "Show2DUnderlays", "UseSmallConsoleFont" and "DisableDynamicFog".
    static bool xActorIconsMove;
    static int xActorMoveTicks;
    static bool xAnimateDamage;
    static bool xShow2DUnderlays;
    static bool xUseSmallConsoleFont;
    static bool xDisableDynamicFog;

    static void HookToLuaState(lua_State* pLuaState);
};
