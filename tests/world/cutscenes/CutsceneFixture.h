// A world fixture with a cutscene manager in the global record, the event script
// functions registered, a folder for scripts and a log that test events write to.
#pragma once
#include "core/base/Global.h"
#include "world/cutscenes/ActorEvent.h"
#include "world/cutscenes/AudioEvent.h"
#include "world/cutscenes/CameraEvent.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/cutscenes/RootEvent.h"
#include "world/cutscenes/TimerEvent.h"

#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "support/WorldFixture.h"

#include <string>

namespace ktest {

// A timer that writes its updates and its deletion to a log.
class LoggingTimer : public TimerEvent
{
public:
    LoggingTimer(std::string& pLog, const char* pTag, int pTicks) : mLog(pLog), mTag(pTag)
    {
        SetName(pTag);
        SetTicks(pTicks);
    }
    ~LoggingTimer() override { mLog += "~" + mTag + ";"; }
    void Update() override
    {
        mLog += mTag + ";";
        TimerEvent::Update();
    }

private:
    std::string& mLog;
    std::string mTag;
};

class CutsceneTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        mCutscenes = new CutsceneManager();
        Global::Shared()->gCutsceneManager = mCutscenes;
        RootEvent::HookToLuaState(L());
        TimerEvent::HookToLuaState(L());
        ActorEvent::HookToLuaState(L());
        CameraEvent::HookToLuaState(L());
        AudioEvent::HookToLuaState(L());
        CutsceneManager::HookToLuaState(L());
    }
    void TearDown() override
    {
        Global::Shared()->gCutsceneManager = nullptr;
        delete mCutscenes;
        WorldTest::TearDown();
    }

    // One logic tick as a playing mode drives it.
    void Tick()
    {
        Global::Shared()->gLogicTicks++;
        mCutscenes->Update();
        mCutscenes->UpdateParallelEvents();
        mCutscenes->DropListAtEndOfTick();
    }
    std::string Script(const char* pName, const std::string& pText) { return mDir.Write(pName, pText); }
    int MainSize() const { return mCutscenes->GetMainQueue()->GetListSize(); }

    ValueGuard<CutsceneManager*> mCutscenesGuard{Global::Shared()->gCutsceneManager};
    ValueGuard<uint32_t> mTicksGuard{Global::Shared()->gLogicTicks, 100};
    ValueGuard<bool> mCompleteGuard{RootEvent::xIsScriptComplete, false};
    ValueGuard<bool> mCheckpointGuard{RootEvent::xCurrentCheckpointState, false};
    TempDir mDir;
    std::string mLog;
    CutsceneManager* mCutscenes = nullptr;
};

} // namespace ktest
