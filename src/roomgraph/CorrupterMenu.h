// The corrupter menu of minions, spells and transformations. Today it holds the
// calls the context menu makes to add spells around a target, and an empty script
// registration; the menu itself is built by the mode's own work.
#pragma once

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

    static void HookToLuaState(lua_State* pLuaState);
};
