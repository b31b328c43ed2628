// Named reset lists: issuing one calls Reset(name) on each object in its slots, in
// slot order, to bring the running game back to a known state. Held in the global record.
#pragma once

class BirchLinkedList;
class IResettable;
struct lua_State;

struct ResetPack
{
    int mSlots;
    IResettable** rMembers; // not owned
};

class ResetManager
{
public:
    ResetManager();
    ~ResetManager();
    ResetManager(const ResetManager&) = delete;
    ResetManager& operator=(const ResetManager&) = delete;

    static ResetManager* Fetch();

    ResetPack* AllocateReset(const char* pName, int pCount);
    void SetResetIndex(const char* pName, int pIndex, IResettable* pObject);
    void IssueReset(const char* pName);

    static void DeleteResetList(void* pPack);

    static void HookToLuaState(lua_State* pLuaState);

private:
    BirchLinkedList* mResetList;
};
