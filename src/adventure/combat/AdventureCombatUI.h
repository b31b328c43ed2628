// The turn-based combat screen: so far the party it keeps between combats (roster,
// archive, active slots) with its save blocks, and the memory-cursor switch.
#pragma once
#include "core/base/BirchLinkedList.h"

#include <cstdint>

class AdventureCombatEntity;
class BirchAutoBuffer;
class VirtualFile;
struct lua_State;

class AdventureCombatUI
{
public:
    static constexpr int cxPartySlots = 4;

    // True once every status icon was found; ability descriptions draw only then.
    static bool xAreIconsValid;
    // Folder of the combat scenes under the adventure root path; null until set.
    static char* xCutsceneFolderPath;

    // Inactive, with an empty party roster and no combat running.
    AdventureCombatUI();
    ~AdventureCombatUI();
    AdventureCombatUI(const AdventureCombatUI&) = delete;
    AdventureCombatUI& operator=(const AdventureCombatUI&) = delete;

    // The combat screen that the map manager owns.
    static AdventureCombatUI* Fetch();

    // The combat menu reopens on each character's last chosen ability.
    bool IsMemoryCursor() const { return mMemoryCursor; }
    void SetMemoryCursor(bool pFlag) { mMemoryCursor = pFlag; }

    // --- Party roster, archive and active slots ---
    // Roster and archive own their characters; names there match with case, the
    // slot lookups without.
    void RegisterPartyCharacter(AdventureCombatEntity* pEntity);
    void RegisterArchivedCharacter(AdventureCombatEntity* pEntity);
    void ArchivePartyCharacter(const char* pName);
    AdventureCombatEntity* UnarchivePartyCharacter(const char* pName);
    BirchLinkedList* GetPartyList() { return &mPartyRoster; }
    BirchLinkedList* GetArchiveList() { return &mPartyArchive; }
    bool DoesCharacterExist(const char* pName) const;
    int GetPartyCount() const;
    // The n-th occupied slot in slot order, counting from 0.
    AdventureCombatEntity* GetPartyMember(int pIndex) const;
    AdventureCombatEntity* GetPartyMemberS(const char* pName) const;
    // The member in one slot 0-3, or null.
    AdventureCombatEntity* GetMemberInSlot(int pSlot) const;
    bool IsCharacterInActiveParty(const char* pName) const;
    int GetSlotOfPartyCharacter(const char* pName) const;
    const char* GetNameOfCharacterInSlot(int pSlot) const;
    bool IsEntityInParty(const AdventureCombatEntity* pEntity) const;
    void ClearParty();
    void ActivateMember(const char* pName, int pSlot);
    void RestoreParty();
    void Debug_RestoreParty();
    void Debug_AwardEXP(int32_t pAmount);

    // The save preview fields: four party slots, the level name, the time of saving.
    void WriteLoadInfo(BirchAutoBuffer* pBuffer);
    // The party block: roster size, each character's record, the four slot names.
    // False, writing nothing, when the roster is too large for the block's count.
    bool WriteToBuffer(BirchAutoBuffer* pBuffer);
    void LoadFromFile(VirtualFile* pFile);
    // Walks the party block without applying it; false (with a message) when a
    // count is negative or the bytes left cannot hold it.
    static bool CheckBlock(VirtualFile* pFile);

    static void HookToLuaState(lua_State* pLuaState);

    // ---- What the field level calls each tick (least forms until combat runs) ----
    // True while a combat runs.
    bool IsVisible() const { return mIsCombatVisible; }
    void Update() {}
    // True when the combat screen takes the whole tick.
    bool StopsUpdate() const { return mIsCombatVisible; }
    void Render() {}
    // ---- End of field calls ----

private:
    bool mIsCombatVisible = false;
    bool mMemoryCursor = false;

    // --- Party ---
    BirchLinkedList mPartyRoster{true};
    BirchLinkedList mPartyArchive{true};
    AdventureCombatEntity* rActiveParty[cxPartySlots] = {nullptr, nullptr, nullptr, nullptr};
};
