// The registry of world objects that act every tick, the named special lists
// and the turn system. Held in the global record.
#pragma once

class BirchLinkedList;
class VuduriVovo;
struct lua_State;

class EntityManager
{
public:
    EntityManager();
    virtual ~EntityManager();

    static EntityManager* Fetch();

    void Update();
    void PostUpdate();
    void UpdateTurns();

    void BootSpecialLists();
    BirchLinkedList* GetSpecialList(const char* pName) const;

    // The post-tick step clears the registry when a reset asked for it.
    bool IsClearingAtEndOfTick() const { return mClearAtEndOfTick; }
    void SetClearAtEndOfTick(bool pFlag) { mClearAtEndOfTick = pFlag; }
    void ClearAll();

    VuduriVovo* GetPlayer() const { return mPlayer; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    VuduriVovo* mPlayer = nullptr;
    BirchLinkedList* mSpecialLists = nullptr;
    bool mClearAtEndOfTick = false;
};
