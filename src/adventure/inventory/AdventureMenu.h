// The adventure pause menu: so far the least the field level needs of it (showing,
// its tick, whether it holds the controls, the campfire rest) and its script registration.
#pragma once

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

private:
    bool mIsVisible = false;
    bool mStartedHidingThisTick = false;
};
