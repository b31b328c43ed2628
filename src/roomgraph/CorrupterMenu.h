// The corrupter menu of minions, spells and transformations. Today it holds the
// calls the context menu makes to add spells around a target, its visibility and
// the calls the room-graph level makes each tick and frame, and an empty script
// registration; the menu itself is built by the mode's own work.
#pragma once
#include "core/math/TwoDimensionReal.h"

class Actor;
class ContextMenu;
class InventoryItem;
class WorldContainer;
struct lua_State;

class CorrupterMenu
{
public:
    // The active corrupter menu; none can be open until the mode builds it.
    static CorrupterMenu* Fetch() { return nullptr; }

    // One option per spell whose script allows the target; no spells are known yet.
    void PopulateContextAroundActor(Actor*, ContextMenu*) {}
    void PopulateContextAroundItem(InventoryItem*, ContextMenu*) {}
    void PopulateContextAroundContainer(WorldContainer*, ContextMenu*) {}

    bool IsVisible() const { return mIsVisible; }
    void SetVisibility(bool pFlag) { mIsVisible = pFlag; }
    void SetToStatusMode() {}
    void Update() {}
    void Render() {}
    // The strip unrolled beside the character pane; it takes no room yet.
    TwoDimensionReal CalculateUnrolledSize(float pLft, float pTop, float pRgt) const
    {
        TwoDimensionReal tRect;
        tRect.Set(pLft, pTop, pRgt, pTop);
        return tRect;
    }
    // True when the strip took the mouse this tick.
    bool UpdateUnrolledMenu(const TwoDimensionReal&) { return false; }
    void RenderUnrolledMenu(const TwoDimensionReal&) {}

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mIsVisible = false;
};
