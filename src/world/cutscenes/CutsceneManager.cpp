// Cutscene manager: the main queue's walk with its blockers and dialogue holds, the
// parallel scripts and the deletions at the end of the tick.
#include "world/cutscenes/CutsceneManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "world/cutscenes/ParallelScriptPack.h"
#include "world/cutscenes/RootEvent.h"

#include <cstdlib>
#include <string>

namespace {

// Runs queued cutscene events once per tick and keeps every entry alive until nothing can still be
// using it. RegisterEvent routes a new event to the active parallel pack, to the pending list
// during the main walk, or straight to the main queue. Both walks update an event first and then
// decide whether it leaves, is passed over or ends the walk. Since events run scripts that call
// back into the manager, dropped queues and removed packs are parked on side lists until
// DropListAtEndOfTick, which has to run after the walks.
BirchLinkedListEntry* HeadEntry(BirchLinkedList* pList)
{
    pList->SetRandomPointerToHead();
    return pList->GetRandomPointerWholeEntry();
}

// Holds a flag set for a scope and puts the old value back.
class FlagScope
{
public:
    explicit FlagScope(bool& pFlag) : mFlag(pFlag), mSaved(pFlag) { mFlag = true; }
    ~FlagScope() { mFlag = mSaved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    // A reference, so the destructor writes to the caller's flag on every way out of the scope,
    // including a break or early return.
    bool& mFlag;
    bool mSaved;
};

} // namespace

CutsceneManager::CutsceneManager()
    : mMainQueue(new BirchLinkedList(true)), mPendingList(new BirchLinkedList(true)),
      mParallelScripts(new BirchLinkedList(true)), mSuspendedScripts(new BirchLinkedList(true)),
      mRemovalList(new BirchLinkedList(true))
{
}

CutsceneManager::~CutsceneManager()
{
    delete mMainQueue;
    delete mPendingList;
    delete mDropList;
    delete mParallelScripts;
    delete mSuspendedScripts;
    delete mRemovalList;
}

CutsceneManager* CutsceneManager::Fetch()
{
    return Global::Shared()->gCutsceneManager;
}

bool CutsceneManager::HasAnyEvents() const
{
    return mMainQueue->GetListSize() > 0;
}

void CutsceneManager::RegisterEvent(RootEvent* pEvent)
{
    if (!pEvent) return;
    BirchLinkedList* rTarget = mMainQueue;
    // The active pack takes precedence over the main walk: when a main queue event creates a
    // parallel script, the events of that script belong to its pack, not to the pending list.
    if (rActivePack) rTarget = rActivePack->mEventQueue;
    else if (mIsUpdating) rTarget = mPendingList;
    rTarget->AddElementAsTail(pEvent->GetName(), pEvent, RootEvent::DeleteEvent);
}

RootEvent* CutsceneManager::CreateBlocker()
{
    auto* tBlocker = new RootEvent();
    // The name and flag are set before registering because the list entry takes its name from the
    // event at that moment.
    tBlocker->SetName("Blocker");
    tBlocker->SetBlockingFlag(true);
    RegisterEvent(tBlocker);
    return tBlocker;
}

void CutsceneManager::DropAllEvents()
{
    // Counted even if the queue is empty, since a running Update compares this number to learn
    // that its entry may no longer be in the main queue.
    mDropCount++;
    if (!mDropList) {
        // The first drop of a tick hands over the whole list, so the entry a walk stands on stays
        // linked and its event stays alive.
        mDropList = mMainQueue;
        mMainQueue = new BirchLinkedList(true);
        return;
    }
    // A further drop before the end of the tick moves the events one by one behind those already
    // waiting. The entries are given up but not the events, which the drop list now owns.
    while (mMainQueue->GetListSize() > 0) {
        mMainQueue->SetRandomPointerToHead();
        void* rEvent = mMainQueue->LiberateRandomPointerEntry();
        mDropList->AddElementAsTail("X", rEvent, RootEvent::DeleteEvent);
    }
}

bool CutsceneManager::DialogueStopsEvents()
{
    const WorldDialogue* rDialogue = WorldDialogue::Fetch();
    if (rDialogue && rDialogue->IsStoppingEvents()) return true;
    return VeilwoodDialogue::Fetch()->IsStoppingEvents();
}

void CutsceneManager::RemoveEvent(BirchLinkedList* pQueue, RootEvent* pEvent)
{
    if (pQueue->SetRandomPointerToThis(pEvent)) pQueue->RemoveRandomPointerEntry();
}

void CutsceneManager::Update()
{
    // A walk already running (an event's script reaching back here) is not restarted.
    if (mIsUpdating) return;
    {
        FlagScope tUpdating(mIsUpdating);
        // Starting with true while a dialogue holds makes even a blocker at the head stop the
        // walk. Events ahead of the first blocker are still updated.
        bool tStop = DialogueStopsEvents();
        const unsigned int tDropCount = mDropCount;
        BirchLinkedListEntry* rEntry = HeadEntry(mMainQueue);
        while (rEntry) {
            auto* rEvent = static_cast<RootEvent*>(rEntry->rData);
            rEvent->Update();
            // The queue was dropped from inside the event: the walk ends, and the
            // dropped events wait for the end of the tick.
            if (tDropCount != mDropCount) break;
            // Only this walk removes entries of the main queue, and new events go to
            // the pending list, so the next entry is still linked here.
            BirchLinkedListEntry* rNext = rEntry->rNext;
            // Completion is tested before blocking, so a finished event leaves even if it is a
            // blocker. Take a queue of A, Blocker, B with A unfinished: A sets tStop, the blocker
            // ends the walk and B is not updated. Once A completes, A and the blocker are both
            // removed and B is updated in that same tick.
            if (rEvent->IsComplete()) {
                RemoveEvent(mMainQueue, rEvent);
            } else if (rEvent->IsBlocker() && !tStop) {
                RemoveEvent(mMainQueue, rEvent);
            } else if (rEvent->IsBlocker()) {
                break;
            } else {
                tStop = true;
            }
            // Asked again after each event because the event just updated may have opened a
            // dialogue; the next blocker then has to hold.
            if (DialogueStopsEvents()) tStop = true;
            rEntry = rNext;
        }
    }
    // The scope above must have ended first: with mIsUpdating still set by this call,
    // RegisterEvent would put each event back on the pending list and this loop would never
    // finish.
    while (mPendingList->GetListSize() > 0) {
        mPendingList->SetRandomPointerToHead();
        auto* rEvent = static_cast<RootEvent*>(mPendingList->LiberateRandomPointerEntry());
        RegisterEvent(rEvent);
    }
}

// ---- Parallel scripts ----

bool CutsceneManager::DetachFrom(BirchLinkedList* pList, void* pValue, char*& sName)
{
    sName = nullptr;
    if (!pList->SetRandomPointerToThis(pValue)) return false;
    // The name is copied before the entry is given up. The caller owns the copy and frees it; on
    // failure it stays null, which free accepts.
    ResetString(sName, pList->GetRandomPointerName());
    pList->LiberateRandomPointerEntry();
    return true;
}

bool CutsceneManager::DetachParallel(ParallelScriptPack* pPack, char*& sName)
{
    sName = nullptr;
    if (!mParallelScripts->SetRandomPointerToThis(pPack)) return false;
    BirchLinkedListEntry* rEntry = mParallelScripts->GetRandomPointerWholeEntry();
    // The walk's own entry is leaving, so its successor is noted while the link can still be read,
    // and the null tells UpdateParallelEvents to use it.
    if (rEntry == rParallelWalkEntry) {
        rParallelWalkEntry = nullptr;
        rParallelWalkNext = rEntry->rNext;
    } else if (rEntry == rParallelWalkNext) {
        // The noted successor is leaving too, so the walk skips on to the one after it. With packs
        // P, Q and R, if P removes itself and then Q, the walk continues at R.
        rParallelWalkNext = rEntry->rNext;
    }
    ResetString(sName, rEntry->rName);
    mParallelScripts->LiberateRandomPointerEntry();
    return true;
}

void CutsceneManager::UpdateParallelEvents()
{
    if (mIsUpdatingParallel) return;
    FlagScope tUpdating(mIsUpdatingParallel);
    BirchLinkedListEntry* rEntry = HeadEntry(mParallelScripts);
    while (rEntry) {
        rParallelWalkEntry = rEntry;
        rParallelWalkNext = nullptr;
        auto* rPack = static_cast<ParallelScriptPack*>(rEntry->rData);
        // Requests are cleared for each pack, so one script's wish to be suspended or deleted
        // cannot fall on the next pack.
        mSuspendThisRequest = false;
        mDeleteThisRequest = false;
        rActivePack = rPack;
        UpdateParallelPackage(rPack);
        rActivePack = nullptr;

        char* tName = nullptr;
        if (mDeleteThisRequest) {
            // Wherever a script moved it; a pack already on the removal list goes at
            // the end of the tick.
            if (DetachParallel(rPack, tName) || DetachFrom(mSuspendedScripts, rPack, tName)) {
                ParallelScriptPack::DeleteThis(rPack);
            }
        } else if (mSuspendThisRequest && DetachParallel(rPack, tName)) {
            mSuspendedScripts->AddElementAsTail(tName, rPack, ParallelScriptPack::DeleteThis);
        }
        free(tName);
        // Read only now, after the update and any detaching, so packs appended or removed
        // meanwhile are taken into account.
        rEntry = rParallelWalkEntry ? rParallelWalkEntry->rNext : rParallelWalkNext;
    }
    rParallelWalkEntry = nullptr;
    rParallelWalkNext = nullptr;
}

void CutsceneManager::UpdateParallelPackage(ParallelScriptPack* pPack)
{
    if (!pPack) return;
    BirchLinkedList* rQueue = pPack->mEventQueue;
    // Measured before the walk, so draining and refilling fall on different ticks: one tick
    // finishes the last event, the next finds the queue empty and runs the script.
    const bool tWasEmpty = rQueue->GetListSize() == 0;
    // New events join the queue being walked, so the walk needs a limit. A queue of 3 events
    // allows 1003 updates before the rest wait.
    const int tBudget = rQueue->GetListSize() + cxMaxEventsCreatedPerWalk;
    int tUpdates = 0;
    // Starts false and never consults the dialogues, so unlike the main queue a parallel queue
    // keeps running while a dialogue is open.
    bool tStop = false;
    // Packs leave for the removal list or wait for the end of their update before
    // they are deleted, so this queue lives through the walk; only this walk removes
    // its entries, and new events are appended behind it.
    BirchLinkedListEntry* rEntry = HeadEntry(rQueue);
    while (rEntry) {
        if (tUpdates >= tBudget) {
            DebugManager::ForcePrint("CutsceneManager: Parallel script %s keeps creating events; the rest wait for the next tick.\n",
                                     pPack->mScriptPath ? pPack->mScriptPath : "NULL");
            break;
        }
        tUpdates++;
        auto* rEvent = static_cast<RootEvent*>(rEntry->rData);
        rEvent->Update();
        BirchLinkedListEntry* rNext = rEntry->rNext;
        if (rEvent->IsComplete()) {
            RemoveEvent(rQueue, rEvent);
        } else if (rEvent->IsBlocker() && !tStop) {
            RemoveEvent(rQueue, rEvent);
        } else if (rEvent->IsBlocker()) {
            break;
        } else {
            tStop = true;
        }
        rEntry = rNext;
    }
    if (!tWasEmpty || mSuspendThisRequest || mDeleteThisRequest || !pPack->mScriptPath) return;
    // The events this run creates reach the pack's queue only because the caller still has it set
    // as rActivePack.
    if (LuaManager* rLua = LuaManager::Fetch()) {
        const std::string tPath(pPack->mScriptPath);
        rLua->ExecuteLuaFile(tPath.c_str());
    }
}

void CutsceneManager::DropListAtEndOfTick()
{
    // A pack on this list may have been removed by its own event in mid-walk, so clearing it
    // during a walk would free the queue in use.
    mRemovalList->ClearList();
    if (mClearAllRequest) {
        mClearAllRequest = false;
        mParallelScripts->ClearList();
        mSuspendedScripts->ClearList();
    }
    delete mDropList;
    mDropList = nullptr;
}

void CutsceneManager::CreateParallelScript(const char* pName, const char* pScript)
{
    if (!pName || !pScript) return;
    ParallelScriptPack* tPack = ParallelScriptPack::Create();
    if (!tPack) return;
    ResetString(tPack->mScriptPath, pScript);
    // Listed before its first run, so the script can already find itself by name.
    mParallelScripts->AddElementAsTail(pName, tPack, ParallelScriptPack::DeleteThis);

    // A script created from inside another pack's event puts that pack, and the
    // requests its own script made, back afterwards.
    ParallelScriptPack* rOuterPack = rActivePack;
    const bool tOuterSuspend = mSuspendThisRequest;
    const bool tOuterDelete = mDeleteThisRequest;
    rActivePack = tPack;
    if (LuaManager* rLua = LuaManager::Fetch()) {
        const std::string tPath(pScript);
        rLua->ExecuteLuaFile(tPath.c_str());
    }
    rActivePack = rOuterPack;
    mSuspendThisRequest = tOuterSuspend;
    mDeleteThisRequest = tOuterDelete;
}

void CutsceneManager::SuspendParallelScript(const char* pName)
{
    if (!pName) return;
    auto* rPack = static_cast<ParallelScriptPack*>(mParallelScripts->GetElementByName(pName));
    char* tName = nullptr;
    // Detaching comes first so that only one list owns the pack. Its event queue goes along
    // unchanged and resumes from there when unsuspended, though the pack then sits at the tail.
    if (rPack && DetachParallel(rPack, tName)) {
        mSuspendedScripts->AddElementAsTail(tName, rPack, ParallelScriptPack::DeleteThis);
    }
    free(tName);
}

void CutsceneManager::UnsuspendParallelScript(const char* pName)
{
    if (!pName) return;
    auto* rPack = static_cast<ParallelScriptPack*>(mSuspendedScripts->GetElementByName(pName));
    char* tName = nullptr;
    if (rPack && DetachFrom(mSuspendedScripts, rPack, tName)) {
        mParallelScripts->AddElementAsTail(tName, rPack, ParallelScriptPack::DeleteThis);
    }
    free(tName);
}

void CutsceneManager::RemoveParallelScript(const char* pName)
{
    if (!pName) return;
    // Repeats until no pack of that name is left, here and among the suspended ones, whereas
    // suspending and unsuspending take a single match.
    while (auto* rPack = static_cast<ParallelScriptPack*>(mParallelScripts->GetElementByName(pName))) {
        char* tName = nullptr;
        if (DetachParallel(rPack, tName)) mRemovalList->AddElementAsTail(tName, rPack, ParallelScriptPack::DeleteThis);
        free(tName);
    }
    while (auto* rPack = static_cast<ParallelScriptPack*>(mSuspendedScripts->GetElementByName(pName))) {
        char* tName = nullptr;
        if (DetachFrom(mSuspendedScripts, rPack, tName)) {
            mRemovalList->AddElementAsTail(tName, rPack, ParallelScriptPack::DeleteThis);
        }
        free(tName);
    }
}
