// An item of the room-graph mode: a weapon, armour or consumable lying in a room,
// waiting in a container or carried by an actor. Scripts define each item once as a
// prototype and the game places clones of it.
#pragma once
#include "core/base/RootObject.h"

class Actor;
class BirchBitmap;
class BirchLinkedList;
struct ItemCommand;
struct lua_State;

class InventoryItem : public RootObject
{
public:
    static constexpr int cxTypeCode = 21;
    static constexpr int cxTypeNone = 0;
    static constexpr int cxTypeConsumable = 1;
    static constexpr int cxTypeWeapon = 2;
    static constexpr int cxTypeArmour = 3;
    // Ticks between two pickup sounds.
    static constexpr int cxSoundGapTicks = 30;

    // The logic tick before which the pickup sound stays silent; -1 at start.
    static int xSoundTimer;

    InventoryItem();
    ~InventoryItem() override;

    const char* GetName() const { return mName; }
    void SetName(const char* pText);
    const char* GetDescription() const { return mDescription; }
    void SetDescription(const char* pText);
    int GetItemTier() const { return mTier; }
    void SetItemTier(int pTier) { mTier = pTier; }
    int GetItemType() const { return mItemType; }
    // Only the four known types are taken.
    void SetItemType(int pType);
    // "Consumable", "Weapon" or "Armor" in any case; any other text changes nothing.
    void SetTypeByString(const char* pText);
    void SetUsePath(const char* pPath);
    const char* GetUsePath() const { return mUsePath; }
    void SetTrapPath(const char* pPath);
    const char* GetTrapScript() const { return mTrapPath; }
    bool CanUseOffGround() const { return mCanUseOffGround; }
    void SetGroundUseFlag(bool pFlag) { mCanUseOffGround = pFlag; }
    bool AutoDespawns() const { return mAutoDespawn; }
    void SetAutoDespawn(bool pFlag) { mAutoDespawn = pFlag; }
    int GetDurability() const { return mDurability; }
    int GetDurabilityMax() const { return mDurabilityMax; }
    int GetDurabilityBreak() const { return mDurabilityBreak; }
    void SetDurability(int pValue) { mDurability = pValue; }
    void SetDurabilityMax(int pValue) { mDurabilityMax = pValue; }
    void SetDurabilityBreak(int pValue) { mDurabilityBreak = pValue; }
    int GetAttackPower() const { return mAttackPower; }
    int GetDefensePower() const { return mDefensePower; }
    int GetAccuracyBonus() const { return mAccuracyBonus; }
    void SetAttackPower(int pValue) { mAttackPower = pValue; }
    void SetDefensePower(int pValue) { mDefensePower = pValue; }
    void SetAccuracyPower(int pValue) { mAccuracyBonus = pValue; }

    // Banes: a damage factor per bane name (names with case), in insertion order.
    void AddBane(const char* pName, float pFactor);
    float GetBaneFactor(const char* pName) const;
    BirchLinkedList* GetBaneList() const { return mBanes; }

    // The item owns every command registered; null or a missing half is ignored.
    void RegisterCommand(ItemCommand* pCommand);
    void RegisterCommand(const char* pName, const char* pScript);
    BirchLinkedList* GetCommandList() const { return mCommands; }

    void FlagConsumed() { mIsConsumed = true; }
    bool IsConsumed() const { return mIsConsumed; }
    void FlagDestruct() { mIsDestructFlagged = true; }
    bool IsDestructFlagged() const { return mIsDestructFlagged; }

    // "Equip", "Use" or "Error", the label of the item's button in the character pane.
    const char* GetUseString() const;
    // Runs the use script with the item active; user and targets are set only meanwhile.
    void UseItemOn(Actor* pUser, Actor* pTarget);
    Actor* GetUser() const { return rCurrentUser; }
    Actor* GetTarget(int pSlot) const;
    BirchBitmap* Get3DImageFor() const;
    // A new item with the same values and commands; the consumed and destruct flags start clear.
    InventoryItem* Clone() const;

    // "World|TakeWeapon", "World|TakeArmor" or "World|TakeItem", at most once in 30 ticks.
    static void PlayPickupSound(const InventoryItem* pItem);
    static void DeleteThis(void* pItem);

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mAutoDespawn = false;
    char* mName = nullptr;
    char* mDescription = nullptr;
    int mTier = -1;
    int mDurability = -1;
    int mDurabilityMax = 1;
    int mDurabilityBreak = -2;
    char* mUsePath = nullptr;
    int mItemType = cxTypeNone;
    Actor* rCurrentUser = nullptr;
    BirchLinkedList* mTargets = nullptr;
    char* mTrapPath = nullptr;
    BirchLinkedList* mBanes = nullptr;
    int mAttackPower = 0;
    int mDefensePower = 0;
    int mAccuracyBonus = 0;
    bool mCanUseOffGround = false;
    BirchLinkedList* mCommands = nullptr;
    bool mIsConsumed = false;
    bool mIsDestructFlagged = false;
};
