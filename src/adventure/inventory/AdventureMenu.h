// The adventure pause menu: so far its script registration and the gem cutter's
// upgrade options.
#pragma once

class BirchLinkedList;
struct lua_State;

class AdventureMenu
{
public:
    static void HookToLuaState(lua_State* pLuaState);

    // --- Gem cutter upgrade options ---
    // The options the gem-cutter script registers for one gem: entries named by
    // adjective, each owning a sub-list whose first name is the upgrade code in
    // decimal and whose other names are stat lines ("ATP 2"). Emptied before each
    // run of the gem-cutter script.
    static BirchLinkedList* xGemAdjectiveList;
    // The gem-cutter script, run with a gem's name; owned, null until set.
    static char* xGemcutterResolveScript;
    static void ClearGemAdjectiveList();
    // Adds one option; nothing for a null adjective or code or a count under 1.
    // Only the lines given are read: a null line adds no entry.
    static void RegisterGemAdjective(const char* pAdjective, const char* pCode, const char* const* pLines, int pLineCount);
    // Empties the options and runs the gem-cutter script for the gem; false when no script is set.
    static bool ResolveGemAdjectives(const char* pGemName);
    static void HookGemcutterToLuaState(lua_State* pLuaState);
};
