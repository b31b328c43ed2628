// The visual-novel level.
#pragma once

#include <cstdint>

struct lua_State;

class VeilwoodLevel
{
public:
    static constexpr int cxTypeCode = 2014;

    // Set while a loaded save replays its script up to the save's checkpoint.
    static bool xIsRunningToCheckpoint;
    // Play time of the visual-novel mode, in ticks.
    static int32_t xPlayTime;

    VeilwoodLevel();
    ~VeilwoodLevel();
    VeilwoodLevel(const VeilwoodLevel&) = delete;
    VeilwoodLevel& operator=(const VeilwoodLevel&) = delete;

    // The active visual-novel level, else a placeholder made once and kept; never null.
    static VeilwoodLevel* Fetch();

    const char* GetCheckpointName() const { return mCheckpointName; }
    const char* GetCheckpointScript() const { return mCheckpointScript; }
    const char* GetCheckpointArg() const { return mCheckpointArg; }
    // Nothing unless all three are given.
    void SetCheckpoint(const char* pName, const char* pScript, const char* pArgument);
    const char* GetLastBackgroundPath() const { return mLastBackground; }
    // "Null" in any case removes the background and records "No Background".
    void SetBackground(const char* pPath);

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mCheckpointName = nullptr;
    char* mCheckpointScript = nullptr;
    char* mCheckpointArg = nullptr;
    char* mLastBackground = nullptr;
};
