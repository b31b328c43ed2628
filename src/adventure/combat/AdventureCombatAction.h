// Combat abilities: so far only the combat-sound queue played at the end of each tick, and no script functions.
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
