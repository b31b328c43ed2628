// A short text floating above a tile-map actor on the adventure field: it fades in,
// may glide to another place, stays for its lifetime and fades out while rising.
#pragma once
#include "core/base/RootObject.h"

class BirchFont;

class ActorNotice : public RootObject
{
public:
    static constexpr int cxTypeCode = 47;
    // Ticks of the fade at each end of a notice's life.
    static constexpr int cxFadeTicks = 15;

    ActorNotice();
    ~ActorNotice() override;
    bool IsOfType(int pCode) override;

    // Values of 0 or less become 1.
    void SetTimerMax(int pTicks);
    // Null clears the text.
    void SetText(const char* pText);
    // Starts a glide from where the notice is; fewer than 1 tick jumps at once.
    void MoveTo(float pX, float pY, int pTicks);
    void Update();
    bool IsExpired() const { return mTimer >= mTimerMax; }
    void Render();

    // The opacity and the upward lift of the text at the current timer.
    float GetAlpha() const;
    float GetRise() const;

    int GetTimer() const { return mTimer; }
    int GetTimerMax() const { return mTimerMax; }
    const char* GetText() const { return mText; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetTargetX() const { return mTargetX; }
    float GetTargetY() const { return mTargetY; }
    int GetMoveTimer() const { return mMoveTimer; }
    int GetMoveTimerMax() const { return mMoveTimerMax; }
    float GetWidth() const;
    float GetHeight() const;

private:
    int mTimer = 0;
    int mTimerMax = 1;
    char* mText = nullptr;
    BirchFont* rFont = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    int mMoveTimer = 1;
    int mMoveTimerMax = 1;
    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mTargetX = 0.0f;
    float mTargetY = 0.0f;
};
