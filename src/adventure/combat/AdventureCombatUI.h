// The turn-based combat screen: so far an empty party roster with its save blocks, and the memory-cursor switch.
#pragma once

class AdventureCombatEntity;
class BirchAutoBuffer;
class BirchLinkedList;
class VirtualFile;
struct lua_State;

class AdventureCombatUI
{
public:
    static constexpr int cxPartySlots = 4;

    // True once every status icon was found; ability descriptions draw only then.
    static bool xAreIconsValid;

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

    // The save preview fields: four party slots, the level name, the time of saving.
    void WriteLoadInfo(BirchAutoBuffer* pBuffer);
    // The party block: roster size, each character's record, the four slot names.
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    void LoadFromFile(VirtualFile* pFile);
    // Walks the party block without applying it; false when it does not fit in
    // the file or holds records this build cannot step over.
    static bool CheckBlock(VirtualFile* pFile);

    static void HookToLuaState(lua_State* pLuaState);

    // --- Party roster and active slots, as far as the pause menu reads them ---
    // The roster owns its characters; a null entity is ignored.
    void RegisterPartyCharacter(AdventureCombatEntity* pEntity);
    // Puts the roster character of that name into an active slot 0-3 ("Null"
    // empties the slot); a character already in another slot swaps with it.
    void ActivateMember(const char* pName, int pSlot);
    BirchLinkedList* GetPartyList() const { return mPartyList; }
    bool DoesCharacterExist(const char* pName) const;
    int GetPartyCount() const;
    // The n-th occupied active slot in slot order, skipping empty ones.
    AdventureCombatEntity* GetPartyMember(int pIndex) const;
    AdventureCombatEntity* GetPartyMemberS(const char* pName) const;
    int GetSlotOfPartyCharacter(const char* pName) const;
    // Spends doctor-bag charges: slot -1 heals the active party, 0-3 one member.
    void HealFromDoctorBag(int pSlot);

private:
    bool mMemoryCursor = false;
    BirchLinkedList* mPartyList = nullptr;
    AdventureCombatEntity* rActiveParty[cxPartySlots] = {nullptr, nullptr, nullptr, nullptr};
};
