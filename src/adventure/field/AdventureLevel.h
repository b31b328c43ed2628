// The adventure tile level: party movement, doors, switches, exits and its save block.
// Script functions are registered at start-up; the level itself is built by its own work.
#pragma once

struct lua_State;

class AdventureLevel
{
public:
    static constexpr int cxTypeCode = 2005;

    // The active adventure level, or null.
    static AdventureLevel* Fetch();

    // The adventure mode's root data folder, set by scripts; null until then.
    static char* xRootPath;
    // Map-name remappings set by scripts: a count and two arrays of that many owned
    // names; slots not yet set are null.
    static int xRemappingsTotal;
    static char** xRemappingsCheck;
    static char** xRemappingsResult;

    static void HookToLuaState(lua_State* pLuaState);
};
