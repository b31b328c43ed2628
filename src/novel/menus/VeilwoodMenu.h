// The visual-novel title, load, gallery and settings menus: so far the two flags
// the dialogue engine reads and an empty script registration.
#pragma once

struct lua_State;

class VeilwoodMenu
{
public:
    // Set by a title-screen code for the rest of the run: text types ten times
    // faster and pauses are skipped.
    static bool xSpeedupFlag;
    // The dialogue engine opens the name entry on its next update and clears this.
    static bool xImmediateRename;

    static void HookToLuaState(lua_State* pLuaState);
};
