// The adventure pause menu: so far the least the field level needs of it (showing,
// its tick, whether it holds the controls, the campfire rest), its script registration
// and the gem cutter's upgrade options.
#pragma once

class BirchLinkedList;
struct lua_State;

class AdventureMenu
{
public:
    // The script the campfire rest runs once, at its resolve point; null when unset.
    static char* xRestResolveScript;

    AdventureMenu() = default;
    virtual ~AdventureMenu() = default;
    AdventureMenu(const AdventureMenu&) = delete;
    AdventureMenu& operator=(const AdventureMenu&) = delete;

    void Show() { mIsVisible = true; }
    void Hide();
    bool IsVisible() const { return mIsVisible; }
    void Update();
    bool NeedsToBlockControls() const { return mIsVisible; }
    bool StartedHidingThisTick() const { return mStartedHidingThisTick; }
    // The campfire rest: field enemies go and come back.
    void ExecuteRest();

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

private:
    bool mIsVisible = false;
    bool mStartedHidingThisTick = false;
};
