// Script functions of FlexMenu: opening, closing, clearing and filling menus.
#include "menus/FlexMenu.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/FlexButton.h"
#include "world/maps/MapManager.h"

namespace {

// Lets scripts open menus and fill them through the data library's stack of active entities.
// Opening a menu makes it the active entity and puts it on the map manager's menu stack; later
// calls find it again as the active object. Registering or fetching a button pushes that button on
// top, so the script must pop it before it addresses the menu again. Those two functions push on
// failure too, which keeps the script's pops balanced. The functions give no Lua results on
// success.
constexpr int cxMenuLow = 4000;
// FlexMenu's own code, 4001, lies in this range, so what works on any menu also works on a
// FlexMenu.
constexpr int cxMenuHigh = 4999;

// For the calls that BirchMenu itself offers: closing, clearing and registering a button. The
// range check and the cast must both succeed, otherwise the result is null.
BirchMenu* ActiveMenu()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(cxMenuLow, cxMenuHigh)) return nullptr;
    return dynamic_cast<BirchMenu*>(rLibrary->GetActiveObject());
}

// For the calls that only a FlexMenu has, such as its header and intro; menus with another type
// code give null.
FlexMenu* ActiveFlexMenu()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(FlexMenu::cxTypeCode)) return nullptr;
    return dynamic_cast<FlexMenu*>(rLibrary->GetActiveObject());
}

// The failures of the functions that push a button still push, with nothing
// made active, so that the script's later pop stays balanced.
void PushNothing()
{
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->PushActiveEntity();
}

int Hook_FlexMenu_Open(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) {
        // Nowhere to show a menu: the script still gets its push to pop.
        if (rLibrary) rLibrary->PushActiveEntity();
        return 0;
    }
    // Created only once there is a map manager to take it, so the early return above leaves no
    // menu behind.
    FlexMenu* tMenu = new FlexMenu();
    // The menu becomes active even before it is on the menu stack. Without a library it is still
    // shown, but these functions cannot reach it.
    if (rLibrary) rLibrary->PushActiveEntity(tMenu);
    rMaps->PushMenuStack(tMenu);
    return 0;
}

// Only raises the flag: the menu is neither removed nor popped here, so the script still has its
// own pop to do.
int Hook_FlexMenu_FlagClose(lua_State*)
{
    BirchMenu* rMenu = ActiveMenu();
    if (!rMenu) return LuaTypeError("FlexMenu_FlagClose");
    rMenu->SetClosingFlag(true);
    return 0;
}

int Hook_FlexMenu_Clear(lua_State*)
{
    BirchMenu* rMenu = ActiveMenu();
    if (!rMenu) return LuaTypeError("FlexMenu_Clear");
    // A virtual call, so a FlexMenu runs its own rebuild: buttons registered afterwards in the
    // same tick wait on its pending list.
    rMenu->Clear();
    return 0;
}

// Each path ends in one push when there is a library, so a script can pop once after every call,
// whether it worked or not.
int Hook_FlexMenu_RegisterButton(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        PushNothing();
        return LuaArgError("FlexMenu_RegisterButton");
    }
    BirchMenu* rMenu = ActiveMenu();
    if (!rMenu) {
        PushNothing();
        return LuaTypeError("FlexMenu_RegisterButton");
    }
    FlexButton* tButton = new FlexButton();
    // The name is set before the menu receives the button, so the menu never holds it unnamed;
    // FlexMenu_PushButton later looks buttons up by name.
    tButton->SetName(LuaArgString(L, 1));
    rMenu->RegisterButton(tButton);
    // From here on the button is the active entity, ready for FlexButton_SetProperty.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->PushActiveEntity(tButton);
    return 0;
}

// Makes an existing button active again, so that a script can change it after the menu was built.
int Hook_FlexMenu_PushButton(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        PushNothing();
        return LuaArgError("FlexMenu_PushButton");
    }
    FlexMenu* rMenu = ActiveFlexMenu();
    if (!rMenu) {
        PushNothing();
        return LuaTypeError("FlexMenu_PushButton");
    }
    FlexButton* rButton = rMenu->GetButtonS(LuaArgString(L, 1));
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        // An unknown name is no error here: an empty push takes the button's place, and property
        // calls before the pop then find no button.
        if (rButton) rLibrary->PushActiveEntity(rButton);
        else rLibrary->PushActiveEntity();
    }
    return 0;
}

int Hook_FlexMenu_SetHeaderSize(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("FlexMenu_SetHeaderSize");
    FlexMenu* rMenu = ActiveFlexMenu();
    if (!rMenu) return LuaTypeError("FlexMenu_SetHeaderSize");
    // The script's number goes on as it is; refusing sizes past cxMaxHeaderLines is left to the
    // menu.
    rMenu->ResetHeader(LuaArgInt(L, 1));
    return 0;
}

int Hook_FlexMenu_SetHeaderLine(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 2) return LuaArgError("FlexMenu_SetHeaderLine");
    FlexMenu* rMenu = ActiveFlexMenu();
    if (!rMenu) return LuaTypeError("FlexMenu_SetHeaderLine");
    // With two arguments the scale is passed as -1, marking it as not given. Four or more
    // arguments match neither branch and leave the header unchanged.
    if (tArgs == 2) rMenu->SetHeaderLine(LuaArgInt(L, 1), LuaArgString(L, 2), -1.0f);
    else if (tArgs == 3) rMenu->SetHeaderLine(LuaArgInt(L, 1), LuaArgString(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Hook_FlexMenu_ActivateIntro(lua_State*)
{
    FlexMenu* rMenu = ActiveFlexMenu();
    if (!rMenu) return LuaTypeError("FlexMenu_ActivateIntro");
    rMenu->ActivateIntroMode();
    return 0;
}

int Hook_FlexMenu_ActivateLoading(lua_State*)
{
    FlexMenu* rMenu = ActiveFlexMenu();
    if (!rMenu) return LuaTypeError("FlexMenu_ActivateLoading");
    rMenu->ActivateLoadingMode();
    return 0;
}

// Needs no active menu, because the flag belongs to the class. It has to be set before a menu is
// constructed to affect that menu's portraits, and it stays set for later ones.
int Hook_FlexMenu_SetDummySpriteFlag(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("FlexMenu_SetDummySpriteFlag");
    FlexMenu::xUseDummySprites = LuaArgBool(L, 1);
    return 0;
}

// The null row ends the list; a function missing here cannot be called from scripts.
const LuaFunctionEntry cxFlexMenuFunctions[] = {
    { "FlexMenu_Open", Hook_FlexMenu_Open },
    { "FlexMenu_FlagClose", Hook_FlexMenu_FlagClose },
    { "FlexMenu_Clear", Hook_FlexMenu_Clear },
    { "FlexMenu_RegisterButton", Hook_FlexMenu_RegisterButton },
    { "FlexMenu_PushButton", Hook_FlexMenu_PushButton },
    { "FlexMenu_SetHeaderSize", Hook_FlexMenu_SetHeaderSize },
    { "FlexMenu_SetHeaderLine", Hook_FlexMenu_SetHeaderLine },
    { "FlexMenu_ActivateIntro", Hook_FlexMenu_ActivateIntro },
    { "FlexMenu_ActivateLoading", Hook_FlexMenu_ActivateLoading },
    { "FlexMenu_SetDummySpriteFlag", Hook_FlexMenu_SetDummySpriteFlag },
    { nullptr, nullptr },
};

} // namespace

// Must run on a Lua state before any script on it uses these names.
void FlexMenu::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFlexMenuFunctions);
}
