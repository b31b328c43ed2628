// An item lying in a room or carried by an actor. Today it holds what the context
// menu shows of it (name, description, type, use off the ground, bonuses), its
// pickup sound and its script functions; the mode itself is built by its own work.
#pragma once

class Actor;
struct lua_State;

class InventoryItem
{
public:
    static constexpr int cxTypeConsumable = 1;
    static constexpr int cxTypeWeapon = 2;
    static constexpr int cxTypeArmour = 3;
    // Ticks between two pickup sounds.
    static constexpr int cxSoundGapTicks = 30;

    // The logic tick before which the pickup sound stays silent; -1 at start.
    static int xSoundTimer;

    InventoryItem() = default;
    ~InventoryItem();
    InventoryItem(const InventoryItem&) = delete;
    InventoryItem& operator=(const InventoryItem&) = delete;

    const char* GetName() const { return mName ? mName : "Unnamed"; }
    void SetName(const char* pText);
    const char* GetDescription() const { return mDescription; }
    void SetDescription(const char* pText);
    int GetItemType() const { return mItemType; }
    void SetItemType(int pType) { mItemType = pType; }
    bool CanUseOffGround() const { return mCanUseOffGround; }
    void SetCanUseOffGround(bool pFlag) { mCanUseOffGround = pFlag; }
    int GetAttackPower() const { return mAttackPower; }
    int GetAccuracyBonus() const { return mAccuracyBonus; }
    int GetDefensePower() const { return mDefensePower; }
    void SetBonuses(int pAttack, int pAccuracy, int pDefense);

    // Runs the item's use script on the target; items carry no use script yet, so
    // nothing happens.
    void UseItemOn(Actor*, Actor*) {}

    // "World|TakeWeapon", "World|TakeArmor" or "World|TakeItem", at most once in 30 ticks.
    static void PlayPickupSound(const InventoryItem* pItem);
    static void DeleteThis(void* pItem);

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mName = nullptr;
    char* mDescription = nullptr;
    int mItemType = cxTypeConsumable;
    bool mCanUseOffGround = false;
    int mAttackPower = 0;
    int mAccuracyBonus = 0;
    int mDefensePower = 0;
};
