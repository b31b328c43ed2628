// The flexible button menu built from scripts: main menu, option screens and save browsers.
#pragma once

struct lua_State;

class FlexMenu
{
public:
    // Bound to the option "UseClassic2DUI": the classic look of menus and buttons.
    static bool xUseClassicUI;

    static void HookToLuaState(lua_State* pLuaState);
};
