// Script keys of the combat hookup: the combat keys of TL_SetProperty and
// TL_GetProperty, and TL_SetTypeCombatProperty, which fills the typing combat.
#include "textadv/level/TextLevelCombatLua.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "textadv/combat/TypingCombat.h"
#include "textadv/level/TextLevel.h"

namespace {

// Table rows get their subject as an untyped pointer, and this cast checks nothing. Whoever
// dispatches the set or get table must pass a TextLevel, never another kind of level.
TextLevel* Level(void* pSubject)
{
    return static_cast<TextLevel*>(pSubject);
}

// The counterpart for TypeCombatTable, whose subject is the TypingCombat the hook passes, not the
// level that holds it.
TypingCombat* Typing(void* pSubject)
{
    return static_cast<TypingCombat*>(pSubject);
}

// The table is a function-local static, built on the first call and shared by later ones. In each
// row the number counts the script's arguments including the key itself, so the values start at
// index 2.
const LuaPropertyTable& TypeCombatTable()
{
    static const LuaPropertyTable cxTable("TL_SetTypeCombatProperty", {
        { "Add Word To Attack Pool", 2,
          [](lua_State* L, void* p) { Typing(p)->RegisterAttackWord(LuaArgString(L, 2)); return 0; } },
        { "Add Word To Defend Pool", 2,
          [](lua_State* L, void* p) { Typing(p)->RegisterDefendWord(LuaArgString(L, 2)); return 0; } },
        { "Add Enemy", 5,
          [](lua_State* L, void* p) {
              Typing(p)->RegisterEnemy(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgString(L, 5));
              return 0;
          } },
        // The same with the name written under its hit points.
        { "Add Enemy", 6,
          [](lua_State* L, void* p) {
              // Both "Add Enemy" rows share a key and differ only in argument count: five
              // arguments stop at index 4's integer and index 5's string, a sixth adds the second
              // string.
              Typing(p)->RegisterEnemy(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgString(L, 5),
                                       LuaArgString(L, 6));
              return 0;
          } },
        { "Set Difficulty", 2, [](lua_State* L, void* p) { Typing(p)->SetDifficulty(LuaArgInt(L, 2)); return 0; } },
    });
    return cxTable;
}

} // namespace

// ActivateCombat reads the combat type, the active mode and, for typing combat, the player's
// statistics at the moment it runs. A script therefore sets these first and activates last; a
// later change waits for the next activation.
const LuaPropertyTable& TextLevelCombatSetTable()
{
    static const LuaPropertyTable cxTable("TL_SetProperty", {
        { "Set Combat Type", 2, [](lua_State* L, void* p) { Level(p)->SetCombatType(LuaArgInt(L, 2)); return 0; } },
        { "Set Combat Active Mode", 2,
          [](lua_State* L, void* p) { Level(p)->SetCombatActiveMode(LuaArgBool(L, 2)); return 0; } },
        { "Activate Combat", 1, [](lua_State*, void* p) { Level(p)->ActivateCombat(); return 0; } },
        { "Set Hide Stats Flag", 2, [](lua_State* L, void* p) { Level(p)->SetHideStatsFlag(LuaArgBool(L, 2)); return 0; } },
        { "Set Player Stats", 6,
          [](lua_State* L, void* p) {
              // Out-of-range hit points are corrected by the level: 50 of 40 is stored as 40 of
              // 40, and a maximum of 0 becomes 1.
              Level(p)->SetPlayerStats(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5),
                                       LuaArgString(L, 6));
              return 0;
          } },
        { "Set Combat Scripts", 3,
          [](lua_State* L, void* p) { Level(p)->SetCombatScripts(LuaArgString(L, 2), LuaArgString(L, 3)); return 0; } },
        { "Finalize Combat", 1, [](lua_State*, void* p) { Level(p)->FinalizeCombat(); return 0; } },
        { "Reresolve Stats After Combat", 1, [](lua_State*, void* p) { Level(p)->ReresolveStatsAfterCombat(); return 0; } },
    });
    return cxTable;
}

// Each row pushes one value and returns 1, the number of results Lua hands back. Hit points lost
// in a combat reach the level through "Reresolve Stats After Combat", so a script runs that key
// before it reads "Player HP".
const LuaPropertyTable& TextLevelCombatGetTable()
{
    static const LuaPropertyTable cxTable("TL_GetProperty", {
        { "Is Combat Active", 1, [](lua_State* L, void* p) { lua_pushboolean(L, Level(p)->IsCombatActive()); return 1; } },
        { "Player HP", 1, [](lua_State* L, void* p) { lua_pushinteger(L, Level(p)->GetPlayerHP()); return 1; } },
        { "Player Potions", 1, [](lua_State* L, void* p) { lua_pushinteger(L, Level(p)->GetPotions()); return 1; } },
    });
    return cxTable;
}

int Hook_TL_SetTypeCombatProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("TL_SetTypeCombatProperty");
    TextLevel* rLevel = TextLevel::Fetch();
    if (!rLevel) return LuaTypeError("TL_SetTypeCombatProperty");
    TypingCombat* rCombat = rLevel->GetTypingCombatHandler();
    // ActivateCombat creates the typing combat and initializes it on each activation, so a script
    // activates first and adds words and enemies afterwards. Without a handler the call prints a
    // message and returns no results.
    if (!rCombat) {
        DebugManager::ForcePrint("%s: Failed, Typing Combat was NULL. Not initialized or not the active combat type.\n",
                                 "TL_SetTypeCombatProperty");
        return 0;
    }
    return TypeCombatTable().Dispatch(L, rCombat);
}
