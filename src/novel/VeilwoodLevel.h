// The visual-novel level: so far its checkpoint, its last background and its statics.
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

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mCheckpointName = nullptr;
    char* mCheckpointScript = nullptr;
    char* mCheckpointArg = nullptr;
    char* mLastBackgroundPath = nullptr;
};
