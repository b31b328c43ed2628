// The room actor of the room-graph mode; takes part in turns. Today it holds its
// type, whether the player drives it, what its context menu shows of it (team,
// description, portrait, stun, combat statistics), its room, its items and the
// actions the context menu runs (take, use, attack, end of turn) and its script
// functions; the mode itself is built by its own work.
#pragma once
#include "core/base/Global.h"
#include "world/entities/RootEntity.h"

struct lua_State;

class BirchBitmap;
class BirchLinkedList;
class ContextMenu;
class InventoryItem;
class LuaContextOption;
class MirefellRoom;

class Actor : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1002;

    // The player's pending instruction for the acting actor; -1 means none.
    static int xInstruction;
    // While false, player input is not turned into instructions.
    static bool xAreControlsEnabled;
    // Examine texts end with a blank line.
    static bool xPrintPaddingLines;
    static constexpr int cxCombatStatistics = 9;
    // While set, an actor carries only its equipped weapon (armour): taking it off drops it.
    static bool xAllowOneWeapon;
    static bool xAllowOneArmor;

    Actor();

    // Whether the actor is driven by the player's commands.
    bool IsPlayerControlled() const { return mIsPlayerControlled; }
    void SetPlayerControlled(bool pFlag) { mIsPlayerControlled = pFlag; }

    int GetTeam() const { return mTeam; }
    void SetTeam(int pTeam) { mTeam = pTeam; }
    const char* GetDescription() const { return mDescription; }
    void SetDescription(const char* pText);
    BirchBitmap* GetActiveImage() const { return rActiveImage; }
    void SetActiveImage(BirchBitmap* pImage) { rActiveImage = pImage; }
    bool IsStunned() const { return mTurnsToRecovery > 0; }
    int GetTurnsToRecovery() const { return mTurnsToRecovery; }
    void SetTurnsToRecovery(int pTurns) { mTurnsToRecovery = pTurns; }
    // Another entity controls this actor.
    bool IsControlled() const { return mIsControlled; }
    void SetControlled(bool pFlag) { mIsControlled = pFlag; }
    bool HasCombatStatistics() const { return mHasCombatStatistics; }
    // Health, maximum health, willpower, maximum willpower, stamina, maximum stamina, then three more.
    const int* GetCombatStatistics() const { return mCombatStatistics; }
    void SetCombatStatistic(int pSlot, int pValue);

    // Adds the options the player's actor offers on a target: "Examine" and, unless
    // stunned, each of the player's scripted commands that is legal on the target.
    void PopulateContextMenuBy(RootEntity* pTarget, ContextMenu* pMenu);
    // The player's scripted context command of that id; null when it is gone.
    static LuaContextOption* FindContextCommand(int pID);

    // Turns. Instruction -2 ends the turn as done; the other instructions (moves and
    // the rest) arrive with the mode's own work.
    void HandleInstruction(int pInstruction);
    bool IsTurnHandled() const { return mHasHandledTurn; }
    void SetTurnHandled(bool pFlag) { mHasHandledTurn = pFlag; }
    int GetLastInstruction() const { return mLastInstruction; }
    // Uses up the attacker's turn; the hit roll and the damage come with the mode's combat.
    void AttackTarget(Actor* pTarget);

    // Hostility: team 0 is neutral to everyone, other teams are hostile to each other.
    // The corrupter's disguise test comes with the actors' own work.
    bool IsHostileTo(int pTeam) const;
    bool IsHostileTo(const Actor* pActor) const;
    bool WasLastMoveFlee() const { return mLastMoveWasFlee; }
    void SetLastMoveFlee(bool pFlag) { mLastMoveWasFlee = pFlag; }
    void SetLastInstruction(int pInstruction) { mLastInstruction = pInstruction; }
    int GetRenderFlag() const { return mRenderFlag; }
    void SetRenderFlag(int pCode) { mRenderFlag = pCode; }
    // The fixed console message of a code; so far the room movement lines (9 to 12)
    // and the error line of an unknown code. False when nothing was written.
    bool PrintByCode(int pCode, bool pNeedsPlayerInRoom, const char* pActorName, const char* pName1, const char* pName2);
    // ">You can see A, B, and C here." for the actors not driven by the player.
    static void PrintEntitiesInRoom(BirchLinkedList* pActors);

    // The room the actor stands in; not owned.
    MirefellRoom* GetRoom() const { return rCurrentRoom; }
    void SetRoom(MirefellRoom* pRoom) { rCurrentRoom = pRoom; }

    // Items: the store, and the equipped weapon and armour, all owned by the actor.
    int GetInventorySize() const;
    InventoryItem* GetItemBySlot(int pSlot) const;
    InventoryItem* GetWeapon() const { return rWeapon; }
    InventoryItem* GetArmor() const { return rArmor; }
    void PickUpItemByPtr(InventoryItem* pItem);
    void ReceiveItem(InventoryItem* pItem);
    void RegisterItem(InventoryItem* pItem);
    void EquipWeapon(InventoryItem* pItem);
    void EquipArmor(InventoryItem* pItem);
    void UnequipWeapon();
    void UnequipArmor();
    void DropItem(InventoryItem* pItem);
    void UseItemBySlot(int pSlot);
    void UseItemByPtr(InventoryItem* pItem);

    ~Actor() override;

    // --- First-person view: where the view put the actor in the map, its fade in
    // the view (0..15, raised in a tick it is seen, lowered in one it is not) and
    // the display slot it was last drawn in ---
    static constexpr int cxMaxVisibility = 15;
    void SetWorldPosition(int pX, int pY, int pZ)
    {
        mWorldX = pX;
        mWorldY = pY;
        mWorldZ = pZ;
    }
    int GetWorldX() const { return mWorldX; }
    int GetWorldY() const { return mWorldY; }
    int GetWorldZ() const { return mWorldZ; }
    void IncrementVisible()
    {
        mLastVisibleTick = static_cast<int64_t>(Global::Shared()->gLogicTicks);
        if (mVisibilityTimer < cxMaxVisibility) mVisibilityTimer++;
    }
    void DecrementVisible()
    {
        if (mLastVisibleTick == static_cast<int64_t>(Global::Shared()->gLogicTicks)) return;
        if (mVisibilityTimer > 0) mVisibilityTimer--;
    }
    int GetVisibilityTimer() const { return mVisibilityTimer; }
    // Seen in the last tick and not in this one.
    bool JustBecameInvisible() const
    {
        return mLastVisibleTick >= 0 && mLastVisibleTick + 1 == static_cast<int64_t>(Global::Shared()->gLogicTicks);
    }
    int GetDisplaySlot() const { return mDisplaySlot; }
    void SetDisplaySlot(int pSlot) { mDisplaySlot = pSlot; }

    static void HookToLuaState(lua_State* pLuaState);

protected:
    bool mIsPlayerControlled = false;
    int mTeam = 0;
    char* mDescription = nullptr;
    BirchBitmap* rActiveImage = nullptr;
    int mTurnsToRecovery = 0;
    bool mIsControlled = false;
    bool mHasCombatStatistics = false;
    int mCombatStatistics[cxCombatStatistics] = {};
    bool mHasHandledTurn = false;
    int mLastInstruction = 0;
    MirefellRoom* rCurrentRoom = nullptr;
    bool mLastMoveWasFlee = false;
    int mRenderFlag = 0;
    BirchLinkedList* mInventory = nullptr;
    InventoryItem* rWeapon = nullptr;
    InventoryItem* rArmor = nullptr;
    int mWorldX = 0;
    int mWorldY = 0;
    int mWorldZ = 0;
    int mVisibilityTimer = 0;
    int64_t mLastVisibleTick = -1;
    int mDisplaySlot = -1;
};
