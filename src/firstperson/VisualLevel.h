// The first-person view of the room-graph level: so far its option statics and empty tick hooks; none is ever active.
#pragma once

struct lua_State;

class VisualLevel
{
public:
    // The active first-person level, or null.
    static VisualLevel* Fetch();

    bool IsMoving() const { return false; }
    // Once per tick while the level is active: actor, item and container visibility.
    void UpdateVisiblityTimers();
    // Re-lays the interface panes after a window change.
    void SetUIConstants();

    // Bound to the options "UseAlternate3DUI" and "AllowDamageOverlay".
    static bool xUseAlternateUI;
    static bool xAllowDamageOverlay;

    static void HookToLuaState(lua_State* pLuaState);
};
