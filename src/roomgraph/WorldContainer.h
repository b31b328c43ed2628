// A container standing in a room. Today it holds its description for the context
// menu and its script functions; the mode itself is built by its own work.
#pragma once

struct lua_State;

class WorldContainer
{
public:
    WorldContainer() = default;
    ~WorldContainer();
    WorldContainer(const WorldContainer&) = delete;
    WorldContainer& operator=(const WorldContainer&) = delete;

    const char* GetDescription() const { return mDescription; }
    void SetDescription(const char* pText);

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mDescription = nullptr;
};
