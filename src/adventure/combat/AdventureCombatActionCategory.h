// An entry of a combatant's command list: a named group of abilities opened as a
// submenu, and the base of every ability (name, descriptions, grid cell, images,
// cooldown, greyed and hidden states, cooldown links and effect cancels).
#pragma once
#include "core/base/RootObject.h"

#include <cstdint>

class AdventureCombatEntity;
class BirchBitmap;
class BirchFont;
class BirchLinkedList;
struct lua_State;

class AdventureCombatActionCategory : public RootObject
{
public:
    static constexpr int cxTypeCode = 38;
    // Longest description line drawn, terminator included.
    static constexpr int cxDescriptionLineLen = 80;

    // Their addresses are the markers stored in the modified-states list.
    static int xStateIsGreyed;
    static int xStateIsHidden;

    AdventureCombatActionCategory();
    ~AdventureCombatActionCategory() override;

    const char* GetName() const { return mName; }
    const char* GetDescription() const { return mDescription; }
    const char* GetExtendedDescription() const { return mExtendedDescription; }
    int32_t GetCooldownRemaining() const { return mCooldownRemaining; }
    int32_t GetUIRenderX() const { return mGridColumn; }
    int32_t GetUIRenderY() const { return mGridRow; }
    // The command-grid cell, column + 5 x row, worked wide: scripts set both freely.
    int64_t GetGridCell() const { return static_cast<int64_t>(mGridColumn) + static_cast<int64_t>(mGridRow) * 5; }
    int32_t GetMemoryCursor() const { return mMemoryCursor; }
    BirchLinkedList* GetSublist() const { return mSublist; }
    BirchBitmap* GetBackingImg() const { return rBackingImg; }
    BirchBitmap* GetComboImg() const { return rComboImg; }
    BirchBitmap* GetDisplayImg() const { return rDisplayImg; }

    void SetName(const char* pName);
    void SetDescription(const char* pText);
    void SetExtendedDescription(const char* pText);
    void SetCooldownRemaining(int32_t pTurns) { mCooldownRemaining = pTurns; }
    void SetUIRenderPos(int32_t pColumn, int32_t pRow);
    void SetMemoryCursor(int32_t pCell) { mMemoryCursor = pCell; }
    void SetBackingImg(const char* pPath);
    void SetComboImg(const char* pPath);
    void SetMainImg(const char* pPath);

    // The sublist plus the entry itself.
    virtual int GetAbilityCount();
    bool IsAbilityInCategory(const AdventureCombatActionCategory* pAbility) const;
    void RegisterSublistAction(AdventureCombatActionCategory* pAbility);

    // An entry is greyed or hidden in a state, never both: the first listed
    // entry of that state name decides.
    void AddGreyedState(const char* pState);
    void AddHiddenState(const char* pState);
    void RemoveModifiedState(const char* pState);
    bool IsGreyedInState(const char* pState) const;
    bool IsHiddenInState(const char* pState) const;

    void AddCooldownLink(const char* pName);
    void AddCooldownClearingLink(const char* pName);
    void AddEffectCancel(const char* pName);
    // Passes this entry's cooldown to the linked entries of the list and clears
    // the cooldown of the clearing links; names not on the list are skipped.
    void ApplyParallelCooldowns(BirchLinkedList* pList) const;
    void CancelEffects(AdventureCombatEntity* pEntity) const;

    // Draws line n (from 0) of the description; true when something was drawn.
    bool PrintDescriptionLine(float pX, float pY, int pLine, AdventureCombatEntity* pEntity, BirchFont* pFont) const;
    // The text of line n as PrintDescriptionLine would draw it (empty when none).
    bool GetDescriptionLine(int pLine, char* pBuffer, int pBufferSize) const;

    // Deleter of every list that owns categories and abilities: the entry is
    // taken off the active-object stack first, so no script can reach it once
    // it is freed.
    static void DeleteEntry(void* pEntry);

    static void HookToLuaState(lua_State* pLuaState);

    bool HasEffectCancels() const;
    bool CancelsAnyEffectOn(const AdventureCombatEntity* pEntity) const;
    // The name of the first effect in the cancel list that the combatant carries; null for none.
    const char* FirstCancelledEffectOn(const AdventureCombatEntity* pEntity) const;

private:
    static BirchBitmap* LookUpImage(const char* pPath, BirchBitmap* pCurrent);
    const void* GetStateMarker(const char* pState) const;

    char* mName = nullptr;
    char* mDescription = nullptr;
    char* mExtendedDescription = nullptr;
    int32_t mCooldownRemaining = 0;
    BirchLinkedList* mModifiedStates = nullptr;
    BirchLinkedList* mCooldownLinks = nullptr;
    BirchLinkedList* mCooldownClearingLinks = nullptr;
    BirchLinkedList* mEffectCancels = nullptr;
    BirchLinkedList* mSublist = nullptr;
    int32_t mMemoryCursor = 0;
    int32_t mGridColumn = -1;
    int32_t mGridRow = -1;
    BirchBitmap* rBackingImg = nullptr;
    BirchBitmap* rComboImg = nullptr;
    BirchBitmap* rDisplayImg = nullptr;
};
