// The running minigame over the adventure level: so far the least the level needs to
// start and host it (its build steps, tick, finish and visibility); it runs nothing yet.
#pragma once

class RunningMinigame
{
public:
    RunningMinigame() = default;
    virtual ~RunningMinigame() = default;
    RunningMinigame(const RunningMinigame&) = delete;
    RunningMinigame& operator=(const RunningMinigame&) = delete;

    virtual void Construct() {}
    virtual void AssemblePlayerImages() {}
    virtual void GenerateLevel() {}
    virtual void Activate() { mIsActive = true; }
    virtual void SetHoldingPattern(bool pFlag) { mIsHolding = pFlag; }
    virtual void Update() {}
    // True once it is no longer active.
    virtual bool IsGameFinished() const { return !mIsActive; }
    virtual bool IsVisible() const { return false; }
    virtual bool IsFullyOpaque() const { return false; }
    virtual void Render() {}
    bool IsActive() const { return mIsActive; }
    bool IsHolding() const { return mIsHolding; }
    int GetHitPoints() const { return mHitPoints; }
    int GetSpeed() const { return mSpeed; }

protected:
    bool mIsActive = false;
    bool mIsHolding = false;
    int mHitPoints = 5;
    int mSpeed = 4;
};
