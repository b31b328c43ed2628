// The gallery overlay: an entry list with the selected entry's image and text.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class GalleryMenu
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
