// The flexible button menu built from scripts: main menu, option screens and save browsers.
#pragma once
#include "present/ui/BirchMenu.h"

struct lua_State;

class FlexMenu : public BirchMenu
{
public:
    static constexpr int cxTypeCode = 4001;

    // Bound to the option "UseClassic2DUI": the classic look of menus and buttons.
    static bool xUseClassicUI;

    // An empty menu: no buttons yet.
    FlexMenu();
    ~FlexMenu() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    // One tick of the menu that has the input, and of a menu under it. Virtual so
    // that screens built on the menu can give their own tick and drawing.
    virtual void Update();
    virtual void UpdateInactive();
    virtual void Render();

    static void HookToLuaState(lua_State* pLuaState);
};
