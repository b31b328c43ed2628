// A perk: a permanent upgrade the player buys with magic points on the corrupter
// menu's status tab, unlocked up to a maximum number of times, each unlock running
// the perk's script. Perks sit in one class-wide list filed under their names.
#pragma once
#include "core/base/RootObject.h"

class BirchLinkedList;
struct lua_State;

class PerkPack : public RootObject
{
public:
    static constexpr int cxTypeCode = 28;

    PerkPack();
    ~PerkPack() override;

    const char* GetName() const { return mName; }
    const char* GetDescription() const { return mDescription; }
    const char* GetUnlockScript() const { return mUnlockScript; }
    int GetCost() const { return mCost; }
    int GetUnlockCount() const { return mUnlockCount; }
    int GetUnlocksMax() const { return mMaxUnlocks; }

    // Texts are copied; a null name is ignored, the other nulls clear.
    void SetName(const char* pName);
    void SetDescription(const char* pText);
    void SetUnlockScript(const char* pPath);
    void SetCost(int pCost) { mCost = pCost; }
    // Lowers the unlock count to the new maximum when it is above it.
    void SetMaxUnlocks(int pMaximum);
    // Below the maximum: one more unlock, and the unlock script runs with the perk
    // active. MP are neither checked nor taken here.
    void Unlock();
    // Whether the player can buy one more unlock with the MP given.
    bool IsAffordableWith(int pMP) const { return mCost <= pMP && mUnlockCount < mMaxUnlocks; }

    // The class-wide list, made on first use; names are matched with case.
    static BirchLinkedList* xPerkList;
    static BirchLinkedList* GetPerkList();
    static PerkPack* GetPerkBySlot(int pSlot);
    static PerkPack* GetPerkByName(const char* pName);
    static bool IsListed(const PerkPack* pPerk);
    // Empties the list through the deletion queue: an unlock script may be the caller.
    static void ClearPerkList();

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mName = nullptr;
    int mCost = 0;
    int mUnlockCount = 0;
    int mMaxUnlocks = 1;
    char* mDescription = nullptr;
    char* mUnlockScript = nullptr;
};
