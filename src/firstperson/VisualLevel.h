// The first-person view of the room-graph level. Today it holds what the turn system
// asks of it, whether the view is moving; the mode itself is built by its own work.
#pragma once
#include "roomgraph/MirefellLevel.h"

struct lua_State;

class VisualLevel : public MirefellLevel
{
public:
    static constexpr int cxTypeCode = 2002;

    VisualLevel();

    bool IsOfType(int pCode) override;

    // The active first-person level, or null.
    static VisualLevel* Fetch();

    // Turning, a forward step queued, or walking to a target node.
    bool IsMoving() const { return mTurnTicksLeft > 0 || mIsStepQueued || mIsMovingToNode; }
    // Once per tick while the level is active: actor, item and container visibility.
    void UpdateVisiblityTimers();
    // Re-lays the interface panes after a window change.
    void SetUIConstants();

    // Bound to the options "UseAlternate3DUI" and "AllowDamageOverlay".
    static bool xUseAlternateUI;
    static bool xAllowDamageOverlay;

    static void HookToLuaState(lua_State* pLuaState);

protected:
    int mTurnTicksLeft = 0;
    bool mIsStepQueued = false;
    bool mIsMovingToNode = false;
};
