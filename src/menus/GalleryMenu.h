// The gallery overlay that the map manager owns: so far without entries, and it draws nothing.
#pragma once

struct lua_State;

class GalleryMenu
{
public:
    // Empty: no entries, nothing selected; no files are read.
    GalleryMenu();
    ~GalleryMenu();

    void Update();
    void Render();

    static void HookToLuaState(lua_State* pLuaState);
};
