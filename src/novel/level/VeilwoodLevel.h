// The visual-novel level: so far its checkpoint, its last background, its screen
// shake (not yet ticked), the return-to-title request and its statics.
#pragma once
#include "world/maps/RootLevel.h"

#include <cstdint>

struct lua_State;

class VeilwoodLevel : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2014;

    // Set while a loaded save replays its script up to the save's checkpoint.
    static bool xIsRunningToCheckpoint;
    // Play time of the visual-novel mode, in ticks.
    static int32_t xPlayTime;
    // Low-resolution mode: images are loaded at half size, so portraits halve
    // their texture coordinates.
    static bool xIsLowResMode;

    VeilwoodLevel();
    ~VeilwoodLevel() override;

    bool IsOfType(int pCode) override;

    // The active visual-novel level, else a placeholder level made once and kept.
    static VeilwoodLevel* Fetch();

    // The checkpoint that saves record: "No Checkpoint", "No Script" and
    // "No Argument" until one is set.
    const char* GetCheckpointName() const { return mCheckpointName; }
    const char* GetCheckpointScript() const { return mCheckpointScript; }
    const char* GetCheckpointArg() const { return mCheckpointArg; }
    // Nothing unless all three are given.
    void SetCheckpoint(const char* pName, const char* pScript, const char* pArgument);

    // The background shown last ("No Background" when none).
    const char* GetLastBackgroundPath() const { return mLastBackgroundPath; }
    // Shows the background registered under the path; "Null" in any letter case
    // removes it. The path is also copied into the LastBackground variable.
    void SetBackground(const char* pPath);

    // Fifteen ticks of shaking; a second call restarts them.
    void ShakeScreen() { mShakeTicks = cxShakeTicks; }
    int GetShakeTicks() const { return mShakeTicks; }
    // The horizontal offset the dialogue layer draws its bars with.
    float GetScreenShake() const { return mShakeOffset; }
    // The next update returns to the title.
    void FlagToMainMenu() { mToMainMenu = true; }
    bool IsFlaggedToMainMenu() const { return mToMainMenu; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    static constexpr int cxShakeTicks = 15;
    int mShakeTicks = 0;
    float mShakeOffset = 0.0f;
    bool mToMainMenu = false;
    char* mCheckpointName = nullptr;
    char* mCheckpointScript = nullptr;
    char* mCheckpointArg = nullptr;
    char* mLastBackgroundPath = nullptr;
};
