// An item lying in a room or carried by an actor. Today it holds what the context
// menu shows of it (description, type, use off the ground, bonuses) and its script
// functions; the mode itself is built by its own work.
#pragma once

struct lua_State;

class InventoryItem
{
public:
    static constexpr int cxTypeConsumable = 1;
    static constexpr int cxTypeWeapon = 2;
    static constexpr int cxTypeArmour = 3;

    InventoryItem() = default;
    ~InventoryItem();
    InventoryItem(const InventoryItem&) = delete;
    InventoryItem& operator=(const InventoryItem&) = delete;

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

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mDescription = nullptr;
    int mItemType = cxTypeConsumable;
    bool mCanUseOffGround = false;
    int mAttackPower = 0;
    int mAccuracyBonus = 0;
    int mDefensePower = 0;
};
