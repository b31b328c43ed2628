// The dialogue box with its markup, topics, decisions and scenes. The map manager
// owns the one instance.
#pragma once

struct lua_State;

class WorldDialogue
{
public:
    // Not visible; no files are read.
    WorldDialogue();
    ~WorldDialogue();

    // The dialogue box the map manager owns; null only before the map manager exists.
    static WorldDialogue* Fetch();

    bool IsVisible() const { return mIsVisible; }
    // Blocking cutscene events wait while the box is shown.
    bool IsStoppingEvents() const { return IsVisible(); }

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mIsVisible = false;
};
