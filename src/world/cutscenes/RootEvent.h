// One step of a scripted sequence, queued by the cutscene manager: it runs a script
// every tick until the script reports completion, runs a piece of script text once,
// or, as a blocker, holds back the events queued behind it.
#pragma once
#include "core/base/RootObject.h"

class DataList;
struct lua_State;

class RootEvent : public RootObject
{
public:
    static constexpr int cxTypeCode = 5000;

    RootEvent();
    ~RootEvent() override;

    bool IsOfType(int pCode) override;
    virtual bool IsComplete();
    virtual void Update();

    const char* GetName() const { return mName; }
    void SetName(const char* pName);
    bool IsBlocker() const { return mIsBlocker; }
    void SetBlockingFlag(bool pFlag);
    bool IsScriptExecutionCase() const { return mIsScriptExecution; }
    bool IsInstructionExecutionCase() const { return mIsInstructionExecution; }
    // Runs the script at once with argument 0 so that it can set the event up.
    void SetScriptExecutionMode(const char* pPath);
    // The text runs once, in the first update.
    void SetInstructionExecutionMode(const char* pText);
    DataList* GetDataList() const { return mDataList; }
    bool GetCheckpointFlag() const { return mCheckpointFlag; }

    // Deleter of the lists that own events. An event still on the active-object
    // stack (a script forgot to pop it) goes through the deletion queue instead.
    static void DeleteEvent(void* pEvent);
    // The data library's active object when it answers the code, else null.
    static RootEvent* FetchActive(int pCode);
    // A number an event property takes from a script: false, with a message naming
    // the function and the value, when it is not finite; a finite one is held inside
    // float's range.
    static bool ReadFiniteArgument(lua_State* L, int pIndex, const char* pFunction, const char* pWhat, float& sValue);

    // Set by a script event's script when it is done; every update clears it first.
    static bool xIsScriptComplete;
    // The checkpoint flag of the event whose instruction text is running.
    static bool xCurrentCheckpointState;

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mCheckpointFlag = false;
    bool mIsUnconfigured = true;
    char* mName = nullptr;
    bool mIsBlocker = false;
    bool mIsScriptExecution = false;
    bool mIsInstructionExecution = false;
    char* mExecText = nullptr;
    DataList* mDataList = nullptr;
};
