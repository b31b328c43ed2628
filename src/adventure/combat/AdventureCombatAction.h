// One combat ability: so far an entry of the command lists that answers type
// codes 38 and 39, and the queue of combat sounds played at the end of a tick.
#pragma once
#include "adventure/combat/AdventureCombatActionCategory.h"

struct lua_State;

class AdventureCombatAction : public AdventureCombatActionCategory
{
public:
    static constexpr int cxTypeCode = 39;

    // The combat sound queued during the tick; the priority is -1 when none is queued.
    static char* xQueuedSound;
    static int xQueuedSoundPriority;

    AdventureCombatAction();
    ~AdventureCombatAction() override = default;

    // An ability is also a category entry.
    bool IsOfType(int pCode) override;

    // End of every logic tick: plays the queued sound and empties the queue.
    static void HandleCombatActionSounds();

    static void HookToLuaState(lua_State* pLuaState);
};
