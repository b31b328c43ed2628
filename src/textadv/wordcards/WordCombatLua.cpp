// Script keys of the word-card combat: the player's values, enemies with their
// attacks and weaknesses, the deck's cards, the ace card and starting shields.
#include "textadv/wordcards/WordCombatLua.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "textadv/level/TextLevel.h"
#include "textadv/wordcards/WordCombat.h"

#include <algorithm>
#include <cstdint>

namespace {

WordCombat* Combat(void* pSubject)
{
    return static_cast<WordCombat*>(pSubject);
}

// Flags and element bytes are bytes: a larger number keeps every bit set
// instead of wrapping round to a different byte.
uint8_t ByteArg(lua_State* L, int pIndex)
{
    return static_cast<uint8_t>(std::max(0, std::min(255, LuaArgInt(L, pIndex))));
}

int RegisterCard(lua_State* L, void* pSubject, bool pIsAce)
{
    Combat(pSubject)->RegisterNewCard(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgString(L, 5),
                                      ByteArg(L, 6), pIsAce, LuaArgInt(L, 7));
    return 0;
}

const LuaPropertyTable& WordCombatTable()
{
    static const LuaPropertyTable cxTable("TL_SetWordCombatProperty", {
        { "Player Properties", 4,
          [](lua_State* L, void* p) {
              Combat(p)->SetPlayerProperties(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4));
              return 0;
          } },
        { "Add Enemy", 4,
          [](lua_State* L, void* p) {
              Combat(p)->RegisterEnemy(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgString(L, 4));
              return 0;
          } },
        // The same with the name written under its hit points.
        { "Add Enemy", 5,
          [](lua_State* L, void* p) {
              Combat(p)->RegisterEnemy(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgString(L, 4), LuaArgString(L, 5));
              return 0;
          } },
        { "Add Attack To Enemy", 5,
          [](lua_State* L, void* p) {
              Combat(p)->RegisterAttackToLastEnemy(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), ByteArg(L, 5));
              return 0;
          } },
        { "Add Weakness To Enemy", 3,
          [](lua_State* L, void* p) {
              Combat(p)->RegisterWeaknessToLastEnemy(LuaArgInt(L, 2), LuaArgInt(L, 3));
              return 0;
          } },
        { "Add Card To Deck", 6, [](lua_State* L, void* p) { return RegisterCard(L, p, false); } },
        { "Set Ace Card", 6, [](lua_State* L, void* p) { return RegisterCard(L, p, true); } },
        // The same with the bonus the deck adds to the card's severity, named apart in the breakdown.
        { "Add Card To Deck", 7, [](lua_State* L, void* p) { return RegisterCard(L, p, false); } },
        { "Set Ace Card", 7, [](lua_State* L, void* p) { return RegisterCard(L, p, true); } },
        { "Add Shields", 2, [](lua_State* L, void* p) { Combat(p)->AddShields(LuaArgInt(L, 2)); return 0; } },
    });
    return cxTable;
}

} // namespace

int Hook_TL_SetWordCombatProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("TL_SetWordCombatProperty");
    TextLevel* rLevel = TextLevel::Fetch();
    if (!rLevel) return LuaTypeError("TL_SetWordCombatProperty");
    WordCombat* rCombat = rLevel->GetWordCombatHandler();
    if (!rCombat) {
        DebugManager::ForcePrint("%s: Failed, Sentence Combat was NULL. Not initialized or not the active combat type.\n",
                                 "TL_SetWordCombatProperty");
        return 0;
    }
    return WordCombatTable().Dispatch(L, rCombat);
}
