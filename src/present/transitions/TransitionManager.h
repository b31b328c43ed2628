// Screen transitions: the last frame is captured, faded to black, an executor
// changes the scene while the screen is black, and the new scene fades in.
// Held in the global record; while one fades out, entities and cameras pause.
#pragma once

class RootExecutor;
struct lua_State;

class TransitionManager
{
public:
    enum State
    {
        cxStateIdle = 0,
        cxStateCapture = 1,
        cxStateFadeOut = 2,
        cxStateExecute = 3,
        cxStateFadeIn = 4,
        cxStateFinish = 5,
    };
    static constexpr float cxDefaultFadeSpeed = 0.1f;

    TransitionManager() = default;
    ~TransitionManager();
    TransitionManager(const TransitionManager&) = delete;
    TransitionManager& operator=(const TransitionManager&) = delete;

    static TransitionManager* Fetch();

    // True while fading out and executing.
    bool IsTransitioning() const { return mState == cxStateFadeOut || mState == cxStateExecute; }
    int GetState() const { return mState; }
    float GetAlpha() const { return mAlpha; }
    float GetFadeOutSpeed() const { return mFadeOutSpeed; }
    float GetFadeInSpeed() const { return mFadeInSpeed; }
    RootExecutor* GetExecutor() const { return rExecutor; }
    // The texture the last frame was captured into; 0 when none.
    unsigned int GetCapturedTexture() const { return mCapturedTexture; }

    // A speed of 0 or less becomes the default.
    void SetFadeSpeeds(float pOut, float pIn);
    // Deletes the pending executor first when it is owned.
    void SetExecutor(RootExecutor* pExecutor, bool pOwned);
    // Nothing for null; a transition begun while another runs restarts at the capture.
    void BeginTransition(RootExecutor* pExecutor, bool pOwned);

    void Update();
    // The capture happens here, in the first frame after BeginTransition.
    void Render();

    static void HookToLuaState(lua_State* pLuaState);

private:
    void ReleaseExecutor();
    void DeleteCapture();

    bool mOwnsExecutor = false;
    RootExecutor* rExecutor = nullptr;
    int mState = cxStateIdle;
    float mAlpha = 0.0f;
    float mFadeOutSpeed = cxDefaultFadeSpeed;
    float mFadeInSpeed = cxDefaultFadeSpeed;
    unsigned int mCapturedTexture = 0;
};
