// The turn-based combat screen: so far the party it keeps between combats (roster,
// archive, active slots) with its save blocks, the memory-cursor switch, the
// animation and number queue with its health tickers, the target lists and the attack name.
#pragma once
#include "core/base/BirchLinkedList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AdventureCombatAnimation;
class AdventureCombatEntity;
class BirchAutoBuffer;
class VirtualFile;
struct HPTickerPack;
struct lua_State;

class TilemapActor;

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

    // --- Doctor bag ---
    // Spends doctor-bag charges: slot -1 heals the active party, 0-3 one member.
    void HealFromDoctorBag(int pSlot);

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

    // ---- What field enemies call when they open or join a combat (least forms) ----
    // Opens a combat over the field; the level's reinforcement pulse starts and every
    // field actor works out whether it joins.
    void Activate();
    void PulseWorld();
    void GivePlayerInitiative() { mPlayerInitiative = true; }
    bool PlayerGetsInitiativeBonus() const { return mPlayerInitiative; }
    // A null actor is ignored; 0 turns means the actor is in already.
    void RegisterWorldReference(TilemapActor* pActor, int pTurns);
    int GetWorldReferenceTurns(const TilemapActor* pActor) const;
    int GetWorldReferenceCount() const { return static_cast<int>(mWorldReferences.size()); }
    void SetDefeatScript(const char* pPath) { mDefeatScript = pPath ? pPath : ""; }
    const std::string& GetDefeatScript() const { return mDefeatScript; }
    // ---- End of field enemy calls ----

    // ---- Animation queue, damage numbers and health tickers ----
    // Canvas point above a combatant where its numbers and texts appear; stays at
    // (-1000, -1000) for a combatant that is neither on the field, nor a target of
    // the action under way, nor the acting party member.
    void ResolveSpawnPosition(const AdventureCombatEntity* pTarget, float& rX, float& rY) const;
    // A positive amount is damage (red), a negative one healing (green). The third
    // argument is unused. Numbers wait until the running animations are done.
    void SpawnDamageNumbers(AdventureCombatEntity* pTarget, int pAmount, int pReserved, const char* pSound);
    // Takes ownership of an ability's animation and starts it over the target.
    void RegisterAnimation(AdventureCombatAnimation* pAnimation, const AdventureCombatEntity* pTarget, const char* pSound);
    void SpawnCombatText(const AdventureCombatEntity* pTarget, float pXOffset, float pYOffset, int pDelay, const char* pText,
                         const char* pSound, bool pNoStagger);
    void HandleAnimationUpdate();
    // Takes ownership (the pack is freed with free()).
    void RegisterTickerPack(HPTickerPack* pPack);
    // One tick of the health tickers; they hold while numbers wait or play.
    void HandleTickerUpdate();
    int ComputeDisplayHP(const AdventureCombatEntity* pEntity) const;
    void ResetTextDelay() { mTextDelayAccumulator = 0; }
    int GetTextDelay() const { return mTextDelayAccumulator; }
    BirchLinkedList* GetRunningAnimations() const { return mRunningAnimations.get(); }
    BirchLinkedList* GetPendingDamageNumbers() const { return mPendingDamageNumbers.get(); }
    BirchLinkedList* GetHPTickers() const { return mHPTickers.get(); }
    void RenderAnimations();

    // ---- Targets and the attack name ----
    // Fills the target list for a targeting flag: the low four bits are the target
    // code, 16 also lists allies who cannot act, 32 lists only those.
    void BuildTargetList(AdventureCombatEntity* pUser, uint8_t pFlags);
    BirchLinkedList* GetTargetList() const { return mTargetList.get(); }
    int GetTargettingFlags() const { return mTargettingFlags; }
    BirchLinkedList* GetTargetApplicationList() const { return mTargetApplicationList.get(); }
    BirchLinkedList* GetPartyTargetList() const { return mPartyTargetList.get(); }
    // Null hides the name; a name is shown for 15 ticks, cut to 79 characters.
    void SetAttackDisplayName(const char* pName);
    bool IsShowingAttackName() const { return mShowAttackName; }
    int GetAttackNameTimer() const { return mAttackNameTimer; }
    const char* GetAttackName() const { return mAttackName; }

    // ---- Enemies and options as far as targeting needs them ----
    void RegisterEnemyCharacter(AdventureCombatEntity* pEntity);
    BirchLinkedList* GetEnemyList() const { return mEnemies.get(); }
    BirchLinkedList* GetEnemyFieldRecords() const { return mEnemyFieldRecords.get(); }
    bool IsTouristMode() const { return mTouristMode; }
    void SetTouristMode(bool pFlag) { mTouristMode = pFlag; }
    int GetActingPartySlot() const { return mActingPartySlot; }
    void SetActingPartySlot(int pSlot) { mActingPartySlot = pSlot; }

private:
    bool mIsCombatVisible = false;
    // Field enemy links of the combat being opened.
    bool mPlayerInitiative = false;
    std::vector<std::pair<TilemapActor*, int>> mWorldReferences;
    std::string mDefeatScript;
    bool mMemoryCursor = false;

    // --- Party ---
    BirchLinkedList mPartyRoster{true};
    BirchLinkedList mPartyArchive{true};
    AdventureCombatEntity* rActiveParty[cxPartySlots] = {nullptr, nullptr, nullptr, nullptr};

    // ---- Animation queue, damage numbers and health tickers ----
    std::unique_ptr<BirchLinkedList> mRunningAnimations{new BirchLinkedList(true)};
    std::unique_ptr<BirchLinkedList> mPendingDamageNumbers{new BirchLinkedList(true)};
    std::unique_ptr<BirchLinkedList> mHPTickers{new BirchLinkedList(true)};
    int mTextDelayAccumulator = 0;

    // ---- Targets and the attack name ----
    static constexpr int cxAttackNameLen = 80;
    std::unique_ptr<BirchLinkedList> mTargetList{new BirchLinkedList(false)};
    int mTargettingFlags = 0;
    std::unique_ptr<BirchLinkedList> mTargetApplicationList{new BirchLinkedList(false)};
    std::unique_ptr<BirchLinkedList> mPartyTargetList{new BirchLinkedList(true)};
    bool mShowAttackName = false;
    int mAttackNameTimer = 0;
    char mAttackName[cxAttackNameLen] = {0};

    // ---- Enemies and options as far as targeting needs them ----
    std::unique_ptr<BirchLinkedList> mEnemies{new BirchLinkedList(true)};
    std::unique_ptr<BirchLinkedList> mEnemyFieldRecords{new BirchLinkedList(true)};
    bool mTouristMode = false;
    int mActingPartySlot = 0;
};
