// A timed, scripted condition lying on one room: its script runs once when it is
// made and once per effect pulse until its turns run out. It lives in its room's
// effect list, not in the entity manager.
#pragma once
#include "world/entities/RootEntity.h"

struct lua_State;

class RootEffect : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1100;
    static constexpr int cxLastTypeCode = 1199;
    // Why the script runs: its single argument.
    static constexpr int cxReasonBoot = 0;
    static constexpr int cxReasonPulse = 1;
    static constexpr int cxReasonDestruct = 2;

    RootEffect();
    ~RootEffect() override;

    bool IsOfType(int pCode) override;

    const char* GetDisplayName() const { return mDisplayName; }
    const char* GetOwningRoomName() const { return mOwningRoomName; }
    const char* GetScriptPath() const { return mScriptPath; }
    int GetTurnsLeft() const { return mTurnsLeft; }
    void SetDisplayName(const char* pName);
    void SetOwningRoom(const char* pName);
    void SetTurnsLeft(int pTurns) { mTurnsLeft = pTurns; }
    // Null or "Null" in any case clears the script.
    void SetScriptPath(const char* pPath);

    void RespondToBoot();
    void Update() override;
    void RespondToSelfDestruct() override;
    // Whether the effect's script is running now (possibly further up the call chain).
    bool IsRunning() const { return mRunDepth > 0; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    void RunScript(int pReason);

    int mTurnsLeft = 0;
    char* mDisplayName = nullptr;
    char* mScriptPath = nullptr;
    char* mOwningRoomName = nullptr;
    int mRunDepth = 0;
};
