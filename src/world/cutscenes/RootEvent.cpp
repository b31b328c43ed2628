// The event base: script and instruction execution, the blocking flag, the data list.
#include "world/cutscenes/RootEvent.h"

#include "core/base/Common.h"
#include "core/base/DataList.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "novel/level/VeilwoodLevel.h"

#include <cstdlib>
#include <string>

// Gives queued events their shared behaviour: an event runs a script file on every update until
// that script reports completion, runs an instruction text once, or merely blocks. The setters
// choose the mode, Update runs it with the event as the active object, and IsComplete judges the
// result. This completion flag is shared by all events, so it speaks for an event only straight
// after that event's own Update.
bool RootEvent::xIsScriptComplete = false;
// Holds the checkpoint flag of the event whose instruction text ran last; script execution leaves
// it alone.
bool RootEvent::xCurrentCheckpointState = false;

RootEvent::RootEvent()
{
    mType = cxTypeCode;
    // Captured at creation, so the event keeps this state even if the level's flag changes before
    // it runs.
    mCheckpointFlag = VeilwoodLevel::xIsRunningToCheckpoint;
    ResetString(mName, "Event");
    mDataList = new DataList();
    mDataList->SetStrictFlag(true);
}

RootEvent::~RootEvent()
{
    free(mName);
    free(mExecText);
    delete mDataList;
}

bool RootEvent::IsOfType(int pCode)
{
    return pCode == cxTypeCode;
}

void RootEvent::DeleteEvent(void* pEvent)
{
    auto* rEvent = static_cast<RootEvent*>(pEvent);
    if (!rEvent) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // An event on the active stack may be the one whose script is running now, so it goes to the
    // garbage list instead of being deleted under that script.
    if (rLibrary && rLibrary->IsOnActiveStack(rEvent)) {
        MemoryManager::AddGarbage(rEvent, RootObject::DeleteThis);
        return;
    }
    delete rEvent;
}

RootEvent* RootEvent::FetchActive(int pCode)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    RootObject* rObject = rLibrary ? rLibrary->GetActiveObject() : nullptr;
    // Every event answers the base code; nothing else may be taken for one.
    if (!rObject || !rObject->IsOfType(cxTypeCode) || !rObject->IsOfType(pCode)) return nullptr;
    return static_cast<RootEvent*>(rObject);
}

void RootEvent::SetName(const char* pName)
{
    if (!pName) return;
    ResetString(mName, pName);
}

void RootEvent::SetBlockingFlag(bool pFlag)
{
    mIsUnconfigured = false;
    mIsBlocker = pFlag;
}

void RootEvent::SetScriptExecutionMode(const char* pPath)
{
    mIsUnconfigured = false;
    mIsScriptExecution = true;
    mIsInstructionExecution = false;
    ResetString(mExecText, pPath);
    if (!mExecText) return;
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    // The script may set a new path while it runs.
    const std::string tPath(mExecText);
    // Runs the script once at set-up with 0.0 as the last value; Update passes 1.0, which lets the
    // script tell the two apart.
    rLua->PushExecPop(this, tPath.c_str(), 1, "N", 0.0);
}

void RootEvent::SetInstructionExecutionMode(const char* pText)
{
    mIsUnconfigured = false;
    mIsInstructionExecution = true;
    mIsScriptExecution = false;
    ResetString(mExecText, pText);
}

void RootEvent::Update()
{
    if (mIsUnconfigured) return;
    LuaManager* rLua = LuaManager::Fetch();
    if (mIsScriptExecution) {
        // Reset before each run, so a completion left by another event cannot end this one.
        xIsScriptComplete = false;
        if (!mExecText) {
            xIsScriptComplete = true;
            return;
        }
        const std::string tPath(mExecText);
        if (rLua) rLua->PushExecPop(this, tPath.c_str(), 1, "N", 1.0);
        return;
    }
    if (mIsInstructionExecution && mExecText) {
        DataLibrary* rLibrary = DataLibrary::Fetch();
        // Makes this event the one FetchActive finds while the text runs; the pop below must
        // balance it.
        if (rLibrary) rLibrary->PushActiveEntity(this);
        xCurrentCheckpointState = mCheckpointFlag;
        // A copy, because the running text may replace mExecText through
        // SetInstructionExecutionMode.
        const std::string tText(mExecText);
        if (rLua && rLua->LoadLuaString(tText.c_str())) rLua->ExecuteLoadedFile();
        if (rLibrary) rLibrary->PopActiveEntity();
    }
}

bool RootEvent::IsComplete()
{
    if (mIsUnconfigured) return true;
    if (mIsScriptExecution) return xIsScriptComplete;
    // Instruction events are complete after one update. A plain blocker has neither mode and
    // yields false, so the queue walk decides when it leaves.
    return mIsInstructionExecution;
}
