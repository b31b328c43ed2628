// Script functions of the pause menu: AM_GetProperty, AM_SetProperty,
// AM_SetMapInfo, AM_SetFormProperty, AM_SetShopProperty and AM_GetShopInventory
// (AM_SetGemcutterProperty lives with the gem cutter). They act on the current adventure level's menu or on
// the menu's statics.
#include "adventure/menu/AdventureMenu.h"

#include "core/script/ScriptNumbers.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <lua.hpp>

namespace {

// The cast is unchecked, so a row may call this only when its table is dispatched with a fetched
// AdventureMenu. Rows in the static tables receive nullptr and must leave their subject alone.
AdventureMenu* Menu(void* pSubject)
{
    return static_cast<AdventureMenu*>(pSubject);
}

// Looks the key up among the rows that need no menu; anything else needs the
// current level's menu and goes to the second table.
int DispatchStaticThenMenu(lua_State* L, const char* pFunction, const LuaPropertyTable& pStatic,
                           const LuaPropertyTable& pMenuRows)
{
    // The count includes the key itself, so a key with one value gives 2. The row tables and the
    // LuaArg positions count the same way.
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError(pFunction);
    // The type is tested first because lua_tostring also accepts a number and would turn the stack
    // value into a string in place. A key that is not a string becomes null here and goes on to
    // the menu rows.
    const char* rKey = lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : nullptr;
    // Key and argument count are looked up together, so a static key given with a count that has
    // no row is not handled here and falls through to the menu rows. Without a menu such a call
    // ends in the type report below.
    if (rKey && pStatic.Find(rKey, tArgs)) return pStatic.Dispatch(L, nullptr);
    AdventureMenu* rMenu = AdventureMenu::Fetch();
    if (!rMenu) return LuaTypeError(pFunction);
    return pMenuRows.Dispatch(L, rMenu);
}

// --- AM_GetProperty ---
int Get_IsSkillbookMenu(lua_State* L, void*)
{
    // The return value of a handler is the number of results it left on the Lua stack: 1 for this
    // getter, 0 for the setters.
    lua_pushboolean(L, AdventureMenu::xIsSkillbookMenu);
    return 1;
}

const LuaPropertyTable& GetGetTable()
{
    // A function-local static is built on the first call and then kept, so later calls reuse the
    // same rows.
    static const LuaPropertyTable xTable("AM_GetProperty", { { "Is Skillbook Menu", 1, Get_IsSkillbookMenu } });
    return xTable;
}

int Hook_AM_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AM_GetProperty");
    // No menu is fetched because the only row reads a static, so scripts can ask this with no
    // adventure level running.
    return GetGetTable().Dispatch(L, nullptr);
}

// --- AM_SetProperty ---
template <char** rPath>
int Set_Path(lua_State* L, void*)
{
    // The address of the static is a template argument, so each path gets its own function with
    // the plain row signature and the tables need no extra data to tell them apart. ResetString is
    // handed the static pointer itself, not a copy of the text.
    ResetString(*rPath, LuaArgString(L, 2));
    return 0;
}

int Set_ClearSkillbookFlag(lua_State*, void*)
{
    // The key carries no value: the call can only lower the flag, and "Is Skillbook Menu" reads it
    // back.
    AdventureMenu::xIsSkillbookMenu = false;
    return 0;
}

int Set_TotalCatalysts(lua_State* L, void*)
{
    // Taken as given, with no range check. The main screen prints it as the second figure of its
    // catalyst line, so a total of 30 with 5 found reads "Collected: 5 / 30".
    AdventureMenu::xCatalystTotal = LuaArgInt(L, 2);
    return 0;
}

int Set_TextImageRemapsTotal(lua_State* L, void*)
{
    AdventureMenu::AllocateTextImageRemaps(LuaArgInt(L, 2));
    return 0;
}

int Set_TextImageRemaps(lua_State* L, void*)
{
    AdventureMenu::SetTextImageRemap(LuaArgInt(L, 2), LuaArgString(L, 3), LuaArgString(L, 4));
    return 0;
}

int Set_FlagHandledPassword(lua_State*, void*)
{
    AdventureMenu::xHandledPassword = true;
    return 0;
}

int Set_ChatMember(lua_State* L, void* pMenu)
{
    Menu(pMenu)->AddChatEntity(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgString(L, 4));
    return 0;
}

int Set_RegisterWarpRegionImage(lua_State* L, void* pMenu)
{
    Menu(pMenu)->RegisterWarpRegionImage(LuaArgString(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_ClearRegionImages(lua_State*, void* pMenu)
{
    Menu(pMenu)->ClearWarpRegionImages();
    return 0;
}

// Reads arguments pFirst.. of a call as finite floats; false, with a report naming
// the key, when one is not.
bool FiniteFloats(lua_State* L, const char* pKey, int pFirst, float* rValues, int pCount)
{
    // With pFirst 7 and pCount 2 this reads arguments 7 and 8, and the report gives the script's
    // own position. Values read before a bad one are already stored in rValues, so a caller must
    // drop the whole array when the result is false.
    for (int i = 0; i < pCount; i++) {
        if (script_numbers::ReadFiniteFloat(L, pFirst + i, rValues[i])) continue;
        DebugManager::ForcePrint("AM_SetProperty: %s argument %i is not a finite number; the call is ignored.\n", pKey,
                                 pFirst + i);
        return false;
    }
    return true;
}

int Set_RegisterWarpDestination(lua_State* L, void* pMenu)
{
    float tPosition[2] = { 0.0f, 0.0f };
    // The coordinates follow the five strings in arguments 2 to 6. They are checked before the
    // menu is touched, so a bad number registers nothing, and the script carries on because
    // returning 0 only means no results.
    if (!FiniteFloats(L, "Register Warp Destination", 7, tPosition, 2)) return 0;
    Menu(pMenu)->RegisterWarpDestination(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgString(L, 4),
                                         LuaArgString(L, 5), LuaArgString(L, 6), tPosition[0], tPosition[1]);
    return 0;
}

int Set_RegisterReliveScript(lua_State* L, void* pMenu)
{
    Menu(pMenu)->RegisterReliveScript(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgString(L, 4));
    return 0;
}

int Set_RegisterSkillbookScript(lua_State* L, void* pMenu)
{
    Menu(pMenu)->RegisterSkillbookEntry(LuaArgString(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_OpenToSkillbookMenu(lua_State* L, void* pMenu)
{
    // The menu is shown before a mode is chosen, the same order Shop_Show uses. Keep Show first
    // when adding steps.
    Menu(pMenu)->Show();
    Menu(pMenu)->SetSaveMode(true);
    Menu(pMenu)->OpenSkillbooksTo(LuaArgString(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_AdvancedMap(lua_State* L, void* pMenu)
{
    // The short form supplies the range 0 to 1000, so it does the same as the four-argument row
    // called with 0 and 1000.
    Menu(pMenu)->AddAdvancedLayer(LuaArgString(L, 2), 0, 1000);
    return 0;
}

int Set_AdvancedMapRange(lua_State* L, void* pMenu)
{
    Menu(pMenu)->AddAdvancedLayer(LuaArgString(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4));
    return 0;
}

int Set_AdvancedMapProperties(lua_State* L, void* pMenu)
{
    // Arguments 2 to 5 are taken all or none: if one is not finite, SetAdvancedRemaps is not
    // called.
    float tRemaps[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    if (!FiniteFloats(L, "Advanced Map Properties", 2, tRemaps, 4)) return 0;
    Menu(pMenu)->SetAdvancedRemaps(tRemaps[0], tRemaps[1], tRemaps[2], tRemaps[3]);
    return 0;
}

int Set_ExecuteRest(lua_State*, void* pMenu)
{
    Menu(pMenu)->ExecuteRest();
    return 0;
}

int Set_RegisterCostumeHeading(lua_State* L, void* pMenu)
{
    Menu(pMenu)->AddCostumeHeading(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgString(L, 4), LuaArgString(L, 5));
    return 0;
}

int Set_RegisterCostumeEntry(lua_State* L, void* pMenu)
{
    Menu(pMenu)->AddCostumeEntry(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgString(L, 4), LuaArgString(L, 5));
    return 0;
}

// The look a character wears, marked when the resolve script lists it again.
int Set_WornCostumeEntry(lua_State* L, void* pMenu)
{
    Menu(pMenu)->SetActiveCostumeEntry(LuaArgString(L, 2), LuaArgString(L, 3));
    return 0;
}

const LuaPropertyTable& GetSetStaticTable()
{
    // These rows are dispatched with a null subject, which lets scripts set paths and totals while
    // no menu exists. A handler that uses Menu() belongs in GetSetMenuTable instead. The number in
    // each row is the argument count, key included.
    static const LuaPropertyTable xTable("AM_SetProperty", {
        { "Gem Resolve Script", 2, Set_Path<&AdventureMenu::xGemcutterResolveScript> },
        { "Party Resolve Script", 2, Set_Path<&AdventureMenu::xChatResolveScript> },
        { "Rest Resolve Script", 2, Set_Path<&AdventureMenu::xRestResolveScript> },
        { "Warp Resolve Script", 2, Set_Path<&AdventureMenu::xWarpResolveScript> },
        { "Warp Execute Script", 2, Set_Path<&AdventureMenu::xWarpExecuteScript> },
        { "Relive Resolve Script", 2, Set_Path<&AdventureMenu::xReliveResolveScript> },
        { "Costume Resolve Script", 2, Set_Path<&AdventureMenu::xCostumeResolveScript> },
        { "Clear Skillbook Flag", 1, Set_ClearSkillbookFlag },
        { "Total Catalysts", 2, Set_TotalCatalysts },
        { "Text Image Remaps Total", 2, Set_TextImageRemapsTotal },
        { "Text Image Remaps", 4, Set_TextImageRemaps },
        { "Flag Handled Password", 1, Set_FlagHandledPassword },
    });
    return xTable;
}

const LuaPropertyTable& GetSetMenuTable()
{
    // "Advanced Map" stands here twice and the argument count picks the row: 2 for the fixed
    // range, 4 for a range from the script. A new form of a key needs a count of its own.
    static const LuaPropertyTable xTable("AM_SetProperty", {
        { "Chat Member", 4, Set_ChatMember },
        { "Register Warp Region Image", 3, Set_RegisterWarpRegionImage },
        { "Clear Region Images", 1, Set_ClearRegionImages },
        { "Register Warp Destination", 8, Set_RegisterWarpDestination },
        { "Register Relive Script", 4, Set_RegisterReliveScript },
        { "Register Skillbook Script", 3, Set_RegisterSkillbookScript },
        { "Open To Skillbook Menu", 3, Set_OpenToSkillbookMenu },
        { "Advanced Map", 2, Set_AdvancedMap },
        { "Advanced Map", 4, Set_AdvancedMapRange },
        { "Advanced Map Properties", 5, Set_AdvancedMapProperties },
        { "Execute Rest", 1, Set_ExecuteRest },
        { "Register Costume Heading", 5, Set_RegisterCostumeHeading },
        { "Register Costume Entry", 5, Set_RegisterCostumeEntry },
        { "Worn Costume Entry", 3, Set_WornCostumeEntry },
    });
    return xTable;
}

int Hook_AM_SetProperty(lua_State* L)
{
    // Both tables carry the same function name, so a script sees one function whichever table
    // answers.
    return DispatchStaticThenMenu(L, "AM_SetProperty", GetSetStaticTable(), GetSetMenuTable());
}

// --- AM_SetMapInfo ---
int Hook_AM_SetMapInfo(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 3) return LuaArgError("AM_SetMapInfo");
    AdventureMenu* rMenu = AdventureMenu::Fetch();
    // With no menu the call is dropped without a report, unlike the property functions, which
    // answer with a type error.
    if (!rMenu) return 0;
    // The fourth argument is optional and counts as 0 when left out; arguments past the fourth are
    // not read.
    rMenu->SetMapInfo(LuaArgString(L, 1), LuaArgString(L, 2), LuaArgInt(L, 3), tArgs >= 4 ? LuaArgInt(L, 4) : 0);
    return 0;
}

// --- AM_SetFormProperty ---
int Form_AddPartyMember(lua_State* L, void* pMenu)
{
    Menu(pMenu)->RegisterFormPartyMember(LuaArgString(L, 2), LuaArgString(L, 3));
    return 0;
}

int Form_SetBaseForm(lua_State* L, void* pMenu)
{
    Menu(pMenu)->RegisterBaseStats(LuaArgString(L, 2));
    return 0;
}

int Form_AddForm(lua_State* L, void* pMenu)
{
    Menu(pMenu)->RegisterForm(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgString(L, 4), LuaArgString(L, 5));
    return 0;
}

// The figures of the form added last, as its form script sets them on the character.
int Form_Figure(lua_State* L, void* pMenu)
{
    const char* rName = LuaArgString(L, 2);
    // lua_isnumber also accepts a string that converts, so "25" passes, while "fast" or a missing
    // value is reported and leaves the form unchanged.
    if (!lua_isnumber(L, 3)) {
        DebugManager::ForcePrint("AM_SetFormProperty: Form Figure \"%s\" is given no number; the call is ignored.\n",
                                 rName ? rName : "");
        return 0;
    }
    // The menu judges the name and whether there is a form to change; a false result only leads to
    // the report. Scripts must therefore call "Add Form" before the figures that belong to it.
    if (!Menu(pMenu)->SetFormFigure(rName, LuaArgInt(L, 3))) {
        DebugManager::ForcePrint("AM_SetFormProperty: Form Figure \"%s\" needs a form added before it and one of "
                                 "Health Max, Damage, Protection, Speed, Accuracy or Evade; the call is ignored.\n",
                                 rName ? rName : "");
    }
    return 0;
}

int Form_Resistance(lua_State* L, void* pMenu)
{
    float tShare = 0.0f;
    // This overload is handed the function and key names, so nothing more is printed here. The
    // share is read before the menu is called, so a value that is not finite changes no
    // resistance.
    if (!script_numbers::ReadFiniteFloat(L, 3, "AM_SetFormProperty", "Form Resistance", tShare)) return 0;
    if (!Menu(pMenu)->SetFormResistance(LuaArgInt(L, 2), tShare)) {
        DebugManager::ForcePrint("AM_SetFormProperty: Form Resistance needs a form added before it and a damage type "
                                 "from 0 to 12; the call is ignored.\n");
    }
    return 0;
}

int Hook_AM_SetFormProperty(lua_State* L)
{
    // The two script paths can be set without a menu; the rows in the second table build up the
    // form list on the menu itself.
    static const LuaPropertyTable xStatic("AM_SetFormProperty", {
        { "Form Resolve Script", 2, Set_Path<&AdventureMenu::xFormResolveScript> },
        { "Form Party Resolve Script", 2, Set_Path<&AdventureMenu::xFormPartyResolveScript> },
    });
    static const LuaPropertyTable xMenuRows("AM_SetFormProperty", {
        { "Add Party Member", 3, Form_AddPartyMember },
        { "Set Base Form", 2, Form_SetBaseForm },
        { "Add Form", 5, Form_AddForm },
        { "Form Figure", 3, Form_Figure },
        { "Form Resistance", 3, Form_Resistance },
    });
    return DispatchStaticThenMenu(L, "AM_SetFormProperty", xStatic, xMenuRows);
}

// --- AM_SetShopProperty ---
int Shop_Show(lua_State* L, void* pMenu)
{
    Menu(pMenu)->Show();
    Menu(pMenu)->InitializeShopMode(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgString(L, 4));
    return 0;
}

int Shop_SetSellFlag(lua_State* L, void* pMenu)
{
    Menu(pMenu)->SetSellFlag(LuaArgBool(L, 2));
    return 0;
}

int Shop_AddItem(lua_State* L, void* pMenu)
{
    Menu(pMenu)->RegisterItem(LuaArgString(L, 2));
    return 0;
}

int Shop_AddItemUnlimited(lua_State* L, void* pMenu)
{
    // The third argument is never read, since its presence alone selects this row. Passing false
    // there still adds the item as unlimited.
    Menu(pMenu)->RegisterItemUnlimited(LuaArgString(L, 2));
    return 0;
}

int Shop_AllowGemcutting(lua_State*, void* pMenu)
{
    Menu(pMenu)->InitializeGemcutterMode();
    return 0;
}

int Hook_AM_SetShopProperty(lua_State* L)
{
    static const LuaPropertyTable xTable("AM_SetShopProperty", {
        { "Show", 4, Shop_Show },
        { "Set Sell Flag", 2, Shop_SetSellFlag },
        { "Add Item", 2, Shop_AddItem },
        { "Add Item", 3, Shop_AddItemUnlimited },
        { "Allow Gemcutting", 1, Shop_AllowGemcutting },
    });
    // The empty call is caught before the menu is fetched, so it is reported as an argument error
    // even when there is no menu.
    if (lua_gettop(L) < 1) return LuaArgError("AM_SetShopProperty");
    // Each row here needs the menu, so it is fetched before the key is looked at. Without one,
    // even an unknown key gets the type report.
    AdventureMenu* rMenu = AdventureMenu::Fetch();
    if (!rMenu) return LuaTypeError("AM_SetShopProperty");
    return xTable.Dispatch(L, rMenu);
}

// --- AM_GetShopInventory ---
int Hook_AM_GetShopInventory(lua_State* L)
{
    AdventureMenu* rMenu = AdventureMenu::Fetch();
    if (!rMenu) {
        LuaTypeError("AM_GetShopInventory");
        // The script gets a string in either case, so its result can be used without a nil check.
        // The return value of LuaTypeError is ignored because one result must be announced.
        lua_pushstring(L, "");
        return 1;
    }
    // The temporary string lives until the end of this statement, and lua_pushstring makes its own
    // copy, so the pointer does not outlive its text.
    lua_pushstring(L, rMenu->AssembleInventoryString().c_str());
    return 1;
}

// The null pair marks the end of the table and must stay last; new functions go above it.
const LuaFunctionEntry cxAdventureMenuFunctions[] = {
    { "AM_GetProperty", Hook_AM_GetProperty },
    { "AM_SetProperty", Hook_AM_SetProperty },
    { "AM_SetMapInfo", Hook_AM_SetMapInfo },
    { "AM_SetFormProperty", Hook_AM_SetFormProperty },
    { "AM_SetShopProperty", Hook_AM_SetShopProperty },
    { "AM_GetShopInventory", Hook_AM_GetShopInventory },
    { nullptr, nullptr },
};

} // namespace

// Makes the functions callable by name in the given state, so it has to run for a state before
// scripts there use them. The gem cutter's functions are added by their own hook, not through the
// table above.
void AdventureMenu::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxAdventureMenuFunctions);
    HookGemcutterToLuaState(pLuaState);
}
