// The visual-novel dialogue engine. Made on first use and kept for the whole run.
#pragma once

struct lua_State;

constexpr int cxPlayerNameLen = 12; // at most 11 characters and a terminator

class VeilwoodDialogue
{
public:
    // The one engine, created on the first call; never null.
    static VeilwoodDialogue* Fetch();

    // True while dialogue text is revealed or waits to be dismissed.
    bool IsStoppingEvents() const { return false; }

    const char* GetPlayerName() const { return mPlayerName; }
    // Keeps at most 11 characters.
    void SetPlayerName(const char* pName);
    // A new string (the caller frees it): "name|emotion|" per occupied slot, or "Nobody".
    char* ComposeCharacterList() const;
    // Shows the characters of such a list; null or "Nobody" (any case) shows nothing.
    void ShowCharacterBySet(const char* pSet);

    static void HookToLuaState(lua_State* pLuaState);

private:
    char mPlayerName[cxPlayerNameLen] = {};
};
