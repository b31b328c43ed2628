// A cutscene event that waits a number of ticks.
#pragma once
#include "world/cutscenes/RootEvent.h"

class TimerEvent : public RootEvent
{
public:
    static constexpr int cxTypeCode = 5001;

    bool IsOfType(int pCode) override;
    bool IsComplete() override;
    void Update() override;

    int GetTicks() const { return mTicks; }
    int GetTicksMax() const { return mTicksMax; }
    void SetTicks(int pTicks) { mTicks = pTicks; }
    // A maximum of 0 or less becomes 1.
    void SetTicks(int pTicks, int pMaximum);

    static void HookToLuaState(lua_State* pLuaState);

private:
    int mTicks = 1;
    int mTicksMax = 1;
};
