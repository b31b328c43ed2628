// The registry of world objects that act every tick, the named special lists
// and the turn system. Held in the global record.
#pragma once
#include "core/base/IResettable.h"

class BirchLinkedList;
class VuduriVovo;
struct lua_State;

class EntityManager : public IResettable
{
public:
    EntityManager();
    ~EntityManager() override;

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

    // Every entity adds its renderables to the frame's list.
    void AddToRenderingList(BirchLinkedList* pList);

    // "Full Game Reset" alternates: the first call cleans, the second rebuilds the
    // main menu. Any other list asks for a clear at the end of the tick.
    void Reset(const char* pResetName) override;

    static void HookToLuaState(lua_State* pLuaState);

private:
    VuduriVovo* mPlayer = nullptr;
    BirchLinkedList* mSpecialLists = nullptr;
    bool mClearAtEndOfTick = false;
    bool mHasCleaned = true;
};
