// One combat ability, and the queue of combat sounds played at the end of a tick.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class AdventureCombatAction
{
public:
    // The combat sound queued during the tick; the priority is -1 when none is queued.
    static char* xQueuedSound;
    static int xQueuedSoundPriority;

    // End of every logic tick: plays the queued sound and empties the queue.
    static void HandleCombatActionSounds();

    static void HookToLuaState(lua_State* pLuaState);
};
