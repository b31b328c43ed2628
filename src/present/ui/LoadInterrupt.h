// The loading screen: counts long loading steps through the bitmap's progress hook
// and redraws a progress bar while the main loop cannot draw. Held in the global record.
#pragma once

struct lua_State;

class LoadInterrupt
{
public:
    LoadInterrupt();
    ~LoadInterrupt();

    static LoadInterrupt* Fetch();

    void Init();
    static void Interrupt();
    void Call(bool pForce);
    void Reset(int pExpected);
    void Finish();
    static void WaitForKeypress();
    void SetKeypressFlag(bool pFlag) { mAwaitingKeypress = pFlag; }
    bool IsAwaitingKeypress() const { return mAwaitingKeypress; }
    int GetCallsSoFar() const { return mCallsSoFar; }
    int GetExpectedCalls() const { return mExpectedCalls; }
    void SetSuppression(bool pFlag) { mSuppressed = pFlag; }
    bool IsSuppressed() const { return mSuppressed; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mAwaitingKeypress = false;
    int mCallsSoFar = 0;
    int mExpectedCalls = 1;
    int mFrameCounter = 0;
    int mSecondRunnerSlowdown = 4;
    bool mImagesComplete = false;
    float mLastRedrawTime = 0.0f;
    bool mSuppressed = false;
};
