// The script-built button menu: so far an empty menu with its type, close flag and classic-look switch; draws nothing.
#pragma once
#include "core/base/RootObject.h"

struct lua_State;

class FlexMenu : public RootObject
{
public:
    static constexpr int cxTypeCode = 4001;

    // Bound to the option "UseClassic2DUI": the classic look of menus and buttons.
    static bool xUseClassicUI;

    // An empty menu: no buttons yet.
    FlexMenu();
    ~FlexMenu() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    // One tick of the menu that has the input, and of a menu under it.
    void Update();
    void UpdateInactive();
    void Render();
    // Whether a button script asked for this menu to close.
    bool HasPendingClose() const { return mPendingClose; }
    void FlagClose() { mPendingClose = true; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mPendingClose = false;
};
