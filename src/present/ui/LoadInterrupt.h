// The loading screen: counts long loading steps through the bitmap layer's progress
// hook and, at most about sixty times a second, draws a progress screen (the plain
// one with two runners and a bar, or the text-mode picture sequence) and swaps the
// window while the main loop cannot draw. Held in the global record.
#pragma once

class BirchBitmap;
class BirchLinkedList;
struct lua_State;

class LoadInterrupt
{
public:
    static constexpr int cxImagesTotal = 6;
    static constexpr int cxPicturesTotal = 159;
    // Seconds between redraws: about sixty a second.
    static constexpr float cxRedrawInterval = 0.01667f;

    LoadInterrupt();
    ~LoadInterrupt();
    LoadInterrupt(const LoadInterrupt&) = delete;
    LoadInterrupt& operator=(const LoadInterrupt&) = delete;

    static LoadInterrupt* Fetch();

    // Loads the six screen images from "Data/Loading.blf" and installs the hook.
    void Init();
    // The same from an archive at another path (tests, other data folders).
    void InitFrom(const char* pArchivePath);
    static void Interrupt();
    static void InterruptHollowRegent();
    void Call(bool pForce);
    void CallHollowRegent(bool pForce);
    void InitHollowRegent(const char* pPath);
    void Reset(int pExpected);
    void Finish();
    static void WaitForKeypress();
    void SetKeypressFlag(bool pFlag) { mAwaitingKeypress = pFlag; }
    bool IsAwaitingKeypress() const { return mAwaitingKeypress; }
    int GetCallsSoFar() const { return mCallsSoFar; }
    int GetExpectedCalls() const { return mExpectedCalls; }
    int GetFrameCounter() const { return mFrameCounter; }
    bool AreImagesComplete() const { return mImagesComplete; }
    bool HasTextModePictures() const { return mTextModePictures != nullptr; }
    void SetSuppression(bool pFlag) { mSuppressed = pFlag; }
    bool IsSuppressed() const { return mSuppressed; }
    // The filled part of the bar: full at 95 % of the expected steps.
    float GetProgress() const;
    // The text-mode picture shown now: half the frame counter, held at the last one.
    int GetPictureNumber() const;

    static void HookToLuaState(lua_State* pLuaState);

private:
    void DrawBar(BirchBitmap* pUnder, BirchBitmap* pOver, float pY, float pProgress);
    void SwapWindow();

    bool mAwaitingKeypress = false;
    int mCallsSoFar = 0;
    int mExpectedCalls = 1;
    int mFrameCounter = 0;
    int mSecondRunnerSlowdown = 4;
    bool mImagesComplete = false;
    // Runner one, runner two, any-key bar over and under, loading bar over and under.
    BirchBitmap* mImages[cxImagesTotal] = {};
    BirchLinkedList* mTextModePictures = nullptr;
    float mLastRedrawTime = 0.0f;
    bool mSuppressed = false;
};
