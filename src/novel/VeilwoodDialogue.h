// The visual-novel dialogue engine, made on first use and kept: so far the player's name and who is on screen.
#pragma once

struct lua_State;

constexpr int cxPlayerNameLen = 12; // at most 11 characters and a terminator

class VeilwoodDialogue
{
public:
    static constexpr int cxCharacterSlots = 5;

    VeilwoodDialogue();
    ~VeilwoodDialogue();
    VeilwoodDialogue(const VeilwoodDialogue&) = delete;
    VeilwoodDialogue& operator=(const VeilwoodDialogue&) = delete;

    // The one dialogue engine, made on the first call; never null.
    static VeilwoodDialogue* Fetch();

    // True while dialogue text is revealed or waits to be dismissed.
    bool IsStoppingEvents() const { return false; }

    const char* GetPlayerName() const { return mPlayerName; }
    // Keeps at most 11 characters.
    void SetPlayerName(const char* pName);

    // A new string (the caller frees it) listing the characters on screen, slots
    // in the order 2, 3, 1, 4, 0: "name|emotion|" per occupied slot, or "Nobody".
    char* ComposeCharacterList() const;
    // Shows the characters of such a list; nothing for null or "Nobody".
    void ShowCharacterBySet(const char* pList);

    static void HookToLuaState(lua_State* pLuaState);

private:
    char mPlayerName[cxPlayerNameLen] = {0};
    char* mSlotNames[cxCharacterSlots] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    char* mSlotEmotions[cxCharacterSlots] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};
