// The gallery overlay: an entry list with the selected entry's image and text.
// The map manager owns the one instance.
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
