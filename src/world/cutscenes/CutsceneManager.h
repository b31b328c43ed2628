// Cutscene events created by scripts: the main queue that the playing mode updates,
// where a blocker holds back what follows it, and the parallel scripts that each
// walk a queue of their own and feed it again when it runs dry. Held in the global record.
#pragma once

class BirchLinkedList;
class RootEvent;
struct BirchLinkedListEntry;
struct ParallelScriptPack;
struct lua_State;

class CutsceneManager
{
public:
    // Events one walk of a parallel queue may reach beyond those it started with;
    // an event that keeps creating events is stopped here until the next tick.
    static constexpr int cxMaxEventsCreatedPerWalk = 1000;

    CutsceneManager();
    ~CutsceneManager();
    CutsceneManager(const CutsceneManager&) = delete;
    CutsceneManager& operator=(const CutsceneManager&) = delete;

    static CutsceneManager* Fetch();

    // Only the main queue counts; parallel queues do not.
    bool HasAnyEvents() const;
    // Ownership passes to the manager. While a parallel script is active its event
    // goes to that script's queue; during the main walk to the pending list.
    void RegisterEvent(RootEvent* pEvent);
    RootEvent* CreateBlocker();
    // The dropped events are deleted at the end of the tick: one of them may be
    // the event whose script asked for the drop.
    void DropAllEvents();

    void Update();
    void UpdateParallelEvents();
    void UpdateParallelPackage(ParallelScriptPack* pPack);
    void DropListAtEndOfTick();

    void CreateParallelScript(const char* pName, const char* pScript);
    void SuspendParallelScript(const char* pName);
    void UnsuspendParallelScript(const char* pName);
    void RemoveParallelScript(const char* pName);
    void SuspendActiveScript() { mSuspendThisRequest = true; }
    void RemoveActiveScript() { mDeleteThisRequest = true; }
    void ClearParallelScripts() { mClearAllRequest = true; }

    // Read access for the modes that draw or inspect the queues.
    BirchLinkedList* GetMainQueue() const { return mMainQueue; }
    BirchLinkedList* GetParallelScripts() const { return mParallelScripts; }
    BirchLinkedList* GetSuspendedScripts() const { return mSuspendedScripts; }
    ParallelScriptPack* GetActivePack() const { return rActivePack; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    // Whether either dialogue holds the events back.
    static bool DialogueStopsEvents();
    // Takes the first entry holding the pack off the parallel scripts without
    // deleting it, keeping the walk over them on its course; the name comes back.
    bool DetachParallel(ParallelScriptPack* pPack, char*& sName);
    // Takes the first entry holding the value off a list without deleting it.
    static bool DetachFrom(BirchLinkedList* pList, void* pValue, char*& sName);
    // Removes and deletes the event's entry in the queue.
    static void RemoveEvent(BirchLinkedList* pQueue, RootEvent* pEvent);

    BirchLinkedList* mMainQueue = nullptr;
    bool mIsUpdating = false;
    BirchLinkedList* mPendingList = nullptr;
    BirchLinkedList* mDropList = nullptr;
    bool mClearAllRequest = false;
    bool mSuspendThisRequest = false;
    bool mDeleteThisRequest = false;
    ParallelScriptPack* rActivePack = nullptr;
    BirchLinkedList* mParallelScripts = nullptr;
    BirchLinkedList* mSuspendedScripts = nullptr;
    BirchLinkedList* mRemovalList = nullptr;

    // Counts drops, so that a walk sees its queue dropped under it and ends.
    unsigned int mDropCount = 0;
    bool mIsUpdatingParallel = false;
    // The walk over the parallel scripts: the entry being updated (null once it left
    // the list) and, after it left, the entry the walk goes on with.
    BirchLinkedListEntry* rParallelWalkEntry = nullptr;
    BirchLinkedListEntry* rParallelWalkNext = nullptr;
};
