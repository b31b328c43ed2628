// A character of the room-graph mode: the player's character, its enemies and allies,
// and the special map objects (tubes, mirrors, nests, glyphs, coffins) that stand in
// rooms. The entity manager owns it and its turn system asks it to act once a turn:
// the player's actor waits for input, the others run their AI script or their
// instruction queue. Combat, messages, inventory and script functions live in the
// Actor<Behaviour>.cpp files beside this one.
#pragma once
#include "core/math/KestrelColor.h"
#include "roomgraph/actors/CombatStats.h"
#include "world/entities/RootEntity.h"

#include <cstdint>
#include <string>

struct lua_State;

class BirchBitmap;
class BirchLinkedList;
class ContextMenu;
class InventoryItem;
class InventorySubClass;
class LuaContextOption;
class MirefellRoom;
struct ActorIconPack;

class Actor : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1002;
    // A world z of this value means "no position of its own: take the room's".
    static constexpr int cxNoOwnPosition = -31013;
    static constexpr int cxNoRoomPosition = -1000;
    static constexpr int cxMaxInstructions = 32;
    static constexpr int cxMaxFade = 15;
    // Turns a knocked-out actor that persists lies stunned.
    static constexpr int cxKnockoutTurns = 15;

    // Instruction codes: -2 the turn was spent on an action, -1 none, 0 skip, 1..6 a
    // move through connection code - 1.
    static constexpr int cxInstructionDone = -2;
    static constexpr int cxInstructionNone = -1;
    static constexpr int cxInstructionSkip = 0;

    // Render type codes: map marker and standard first-person image.
    static constexpr int cxRenderHuman = 0;
    static constexpr int cxRenderMonster = 1;
    static constexpr int cxRenderTube = 2;
    static constexpr int cxRenderMirror = 3;
    static constexpr int cxRenderNest = 4;
    static constexpr int cxRenderGlyph = 5;
    static constexpr int cxRenderCoffin = 6;

    // Message codes of PrintByCode.
    static constexpr int cxPrintTake = 1;
    static constexpr int cxPrintEquip = 2;
    static constexpr int cxPrintDrop = 3;
    static constexpr int cxPrintKnockedOut = 6;
    static constexpr int cxPrintDefeated = 7;
    static constexpr int cxPrintGetUp = 8;
    static constexpr int cxPrintExit = 9;
    static constexpr int cxPrintEntry = 10;
    static constexpr int cxPrintFleeExit = 11;
    static constexpr int cxPrintFleeEntry = 12;
    static constexpr int cxPrintFleeBlocked = 13;
    static constexpr int cxPrintTimePasses = 14;
    static constexpr int cxPrintConfounded = 15;
    static constexpr int cxPrintRefocused = 16;
    static constexpr int cxPrintTimePassesStunned = 19;

    // The instruction chosen for the acting actor: by the player's input, by scripts
    // and by actions (-2). The turn system puts it back to -1 after every turn.
    static int xInstruction;
    // The player's turn has begun and input is awaited.
    static bool xAreControlsEnabled;
    // A wakeup script asked the actor to drop its queued instruction and decide anew.
    static bool xWakeUpFlag;
    // The name of the actor whose flight is being checked; set only around the
    // hostility checks of movement, so that the disguise rule applies there alone.
    static const char* xrCorrupterCheckName;
    static int xBaseFleeCost;
    // While set, an actor carries only its equipped weapon (armour): taking it off drops it.
    static bool xAllowOneWeapon;
    static bool xAllowOneArmor;
    static bool xPrintCombatRolls;
    static bool xPrintPaddingLines;

    Actor();
    ~Actor() override;

    // --- Identity and appearance (Actor.cpp) ---
    const char* GetDescription() const { return mDescription; }
    void SetDescription(const char* pText);
    int GetTeam() const { return mTeam; }
    void SetTeam(int pTeam);
    bool IsPlayerControlled() const { return mIsPlayerControlled; }
    void SetPlayerControl(bool pFlag) { mIsPlayerControlled = pFlag; }
    void SetPlayerControlled(bool pFlag) { mIsPlayerControlled = pFlag; }
    int GetRenderFlag() const { return mRenderFlag; }
    void SetRenderFlag(int pCode);
    const KestrelColor& GetLocalColor() const { return mLocalColor; }
    void SetLocalColor(const KestrelColor& pColor) { mLocalColor = pColor; }
    bool IgnoresItems() const { return mIgnoresItems; }
    void SetIgnoresItems(bool pFlag) { mIgnoresItems = pFlag; }
    void SetMovementRestriction(bool pFlag) { mMovementRestricted = pFlag; }
    bool IsMovementRestricted() const { return mMovementRestricted; }
    int GetScoreForKill() const { return mScoreForKill; }
    void SetScoreForKill(int pScore) { mScoreForKill = pScore; }
    int GetLastInstruction() const { return mLastInstruction; }
    void SetLastInstruction(int pInstruction) { mLastInstruction = pInstruction; }
    int GetTurnsToRecovery() const { return mTurnsToRecovery; }
    bool IsStunned() const { return mTurnsToRecovery > 0; }

    // Scripts: paths are copied; null clears. "NULL" (any case) clears the override.
    void SetAIScript(const char* pPath);
    void SetWakeupScript(const char* pPath);
    void SetOverrideScript(const char* pPath);
    const char* GetAIScript() const { return mAIScript; }
    const char* GetWakeupScript() const { return mWakeupScript; }
    const char* GetOverrideScript() const { return mOverrideScript; }
    bool IsControlled() const { return mOverrideScript != nullptr; }

    // Images: a named list (not owned) and the active one that overrides the standard image.
    void RegisterImageS(const char* pName, const char* pPath);
    void RegisterImageP(const char* pName, BirchBitmap* pImage);
    void SetActiveImageS(const char* pName);
    void SetActiveImageDL(const char* pPath);
    void SetActiveImage(BirchBitmap* pImage) { rActiveImage = pImage; }
    BirchBitmap* GetImageRef(const char* pName) const;
    BirchBitmap* GetActiveImage() const;

    // --- Rooms and position (Actor.cpp) ---
    MirefellRoom* GetCurrentRoom() const { return rCurrentRoom; }
    MirefellRoom* GetLocation() const { return rCurrentRoom; }
    MirefellRoom* GetRoom() const { return rCurrentRoom; }
    // Leaves the current room's list and joins the new room's (null: no room).
    void SetRoom(MirefellRoom* pRoom);
    void SetRoomByName(const char* pName);
    void SetWorldPosition(int pX, int pY, int pZ);
    int GetWorldX() const;
    int GetWorldY() const;
    int GetWorldZ() const;
    static Actor* FindPlayer();
    // The entity manager's last player entity, when it is a room actor; null otherwise.
    static Actor* FetchLastPlayer();

    // --- Hostility, obscurers, banes (Actor.cpp) ---
    bool IsHostileTo(int pTeam) const;
    bool IsHostileTo(const Actor* pActor) const;
    void AddObscurer(int pID);
    // Id 0 clears the list.
    void RemoveObscurer(int pID);
    bool IsObscured() const;
    bool IsObscuredBy(int pID) const;
    // Forgets obscurers that no longer exist.
    void RecheckObscurers();
    void AddBane(const char* pName);
    bool HasBane(const char* pName) const;

    // --- First-person fade (Actor.cpp) ---
    void IncrementVisible();
    void DecrementVisible();
    bool JustBecameInvisible() const;
    int GetVisibilityTimer() const { return mFadeCounter; }
    int GetDisplaySlot() const { return mDisplaySlot; }
    void SetDisplaySlot(int pSlot) { mDisplaySlot = pSlot; }

    // --- Instructions and turns (ActorTurns.cpp) ---
    static int GetInstructionFromString(const char* pText);
    void AppendInstruction(int pCode);
    void AppendInstructionS(const char* pText);
    void WipeInstructions();
    int GetInstructionCount() const { return mInstructionCount; }
    int GetQueuedInstruction(int pSlot) const;
    void HandleInstruction(int pCode);
    void HandleInstructionS(const char* pText);
    void AppendMoveToRoom(const char* pName);
    int GetInstructionForMoveTo(const char* pName);
    bool CanChangeRooms(const char* pRoomName);
    void AppendNoMoveErrorToConsole(const char* pRoomName);
    // "<room> has no way <direction>." and the ways there are, when the room lacks that exit.
    void AppendNoExitToConsole(int pDirection);
    static int DetermineFleeCost() { return xBaseFleeCost; }
    bool WasLastMoveFlee() const { return mLastMoveWasFlight; }
    bool FleesFromCombat() const { return mNeedsStaminaToFlee; }
    void SetFleeingFlag(bool pFlag) { mNeedsStaminaToFlee = pFlag; }
    void SetLastMoveFlee(bool pFlag) { mLastMoveWasFlight = pFlag; }
    bool HasHandledTurn() override { return mHasHandledTurn; }
    bool IsTurnHandled() const { return mHasHandledTurn; }
    void SetTurnHandled(bool pFlag) { mHasHandledTurn = pFlag; }
    void HandleTurnUpdate() override;
    void HandleEndOfTurn() override;

    // --- Combat and knockout (ActorCombat.cpp) ---
    CombatStats GetCombatStatistics() const { return mStats; }
    bool HasCombatStatistics() const { return mHasCombatStatistics; }
    void SetCombatStatistics(const CombatStats& pStats);
    void SetHealth(int pValue);
    void SetHealthBypass(int pValue);
    void SetWillPower(int pValue);
    void ResetWillpowerRegen() { mWillpowerRegen = 0; }
    void SetStamina(int pValue);
    void SetPersistFlag(bool pFlag) { mPersistsWhenDowned = pFlag; }
    bool PersistsThroughKnockout() const { return mPersistsWhenDowned; }
    void SetRecoverToFullFlag(bool pFlag) { mRecoversToFull = pFlag; }
    void SetTurnsToRecover(int pTurns) { mTurnsToRecovery = pTurns < 0 ? 0 : pTurns; }
    void SetAsPlayerAttackPhrase(const char* pText);
    void SetAsEnemyAttackPhrase(const char* pText);
    void SetAsNeutralAttackPhrase(const char* pText);
    // A new text the caller frees.
    char* AssembleAttackPhrase(const Actor* pTarget) const;
    float GetBaneOfTarget(int pEntityID) const;
    void AttackTarget(int pEntityID);
    void AttackTarget(Actor* pTarget);
    void RespondToKilled(bool pSilent);
    void RespondToConfounded(bool pSilent);
    void Revive(bool pSilent);
    // "Examine" and, unless stunned, each of the player's scripted commands legal on the target.
    void PopulateContextMenuBy(RootEntity* pTarget, ContextMenu* pMenu);
    // The player's scripted context command of that id; null when it is gone.
    static LuaContextOption* FindContextCommand(int pID);

    // --- Console messages (ActorMessages.cpp) ---
    // The fixed message of a code; false when nothing was written.
    bool PrintByCode(int pCode, bool pNeedsPlayerInRoom, const char* pActorName, const char* pName1, const char* pName2);
    static bool PrintMessage(const char* pText);
    // A failed flight from a foe; the player is also told what running away costs.
    void PrintFleeBlocked();
    // ">You can see A, B, and C here." for the actors not driven by the player.
    static void PrintEntitiesInRoom(BirchLinkedList* pActors);
    // A script phrase: each "%s" takes the next name (empty when none is left), "%%"
    // gives "%", any other "%" stays as it is.
    static std::string FillNameTemplate(const char* pTemplate, const char* pName1, const char* pName2);

    // --- Inventory (ActorInventory.cpp) ---
    InventorySubClass* GetInventory() const { return mItems; }
    int GetInventorySize() const;
    InventoryItem* GetItemBySlot(int pSlot) const;
    int GetItemCount(const char* pName) const;
    InventoryItem* GetWeapon() const { return mWeapon; }
    InventoryItem* GetArmor() const { return mArmor; }
    bool GetInventoryReconstituteFlag() const { return mInventoryChanged; }
    void SetReconstituteFlag(bool pFlag) { mInventoryChanged = pFlag; }
    void PickUpItemByName(const char* pName);
    void PickUpItemByPtr(InventoryItem* pItem);
    void ReceiveItem(InventoryItem* pItem);
    void ReceiveClonedItem(const char* pPrototype);
    void RegisterItem(InventoryItem* pItem);
    void EquipWeapon(InventoryItem* pItem);
    void EquipArmor(InventoryItem* pItem);
    void UnequipWeapon();
    void UnequipArmor();
    void SwapWeaponsWith(int pEntityID);
    void UseItemBySlot(int pSlot);
    void UseItemByName(const char* pName);
    void UseItemByPtr(InventoryItem* pItem);
    void UseItemBySlotOn(int pSlot, int pEntityID);
    void UseItemByNameOn(const char* pName, int pEntityID);
    void DropItem(InventoryItem* pItem);
    void DropItemBySlot(int pSlot);
    void DropItemByPtr(InventoryItem* pItem);
    void DropEverything();
    void LoseItem(const char* pName);

    // --- Map icon: the level creates the pack, the actor frees it (Actor.cpp) ---
    ActorIconPack* GetIconPack() const { return mIconPack; }
    void SetIconPack(ActorIconPack* pPack) { mIconPack = pPack; }

    static void HookToLuaState(lua_State* pLuaState);

protected:
    // Runs one of the actor's scripts with the actor as the active object.
    void RunScriptAsActive(const char* pPath);
    // Carries out the first queued instruction and moves the queue up.
    void HandleFirstQueued();
    // Whether the current room holds someone hostile, with the disguise rule on.
    bool IsFleeingHostiles() const;
    // An item that has nowhere else to go: into the room, else the deletion queue.
    void PutIntoRoomOrDiscard(InventoryItem* pItem);

    char* mDescription = nullptr;
    bool mHasOwnPosition = false;
    int mWorldX = 0;
    int mWorldY = 0;
    int mWorldZ = cxNoOwnPosition;
    bool mIsPlayerControlled = false;
    uint32_t mLastVisibleTick = 0;
    bool mWasEverVisible = false;
    int mFadeCounter = 0;
    BirchLinkedList* mObscurers = nullptr;
    int mPendingOverrideInstruction = cxInstructionNone;
    int mLastInstruction = cxInstructionNone;
    char* mAIScript = nullptr;
    char* mOverrideScript = nullptr;
    char* mWakeupScript = nullptr;
    uint8_t mTeam = 0;
    bool mHasCombatStatistics = false;
    bool mNeedsStaminaToFlee = false;
    bool mLastMoveWasFlight = false;
    int mStaminaRegen = 0;
    int mWillpowerRegen = 0;
    CombatStats mStats;
    InventoryItem* mWeapon = nullptr;
    InventoryItem* mArmor = nullptr;
    BirchLinkedList* mBanes = nullptr;
    char* mPlayerAttackPhrase = nullptr;
    char* mEnemyAttackPhrase = nullptr;
    char* mNeutralAttackPhrase = nullptr;
    bool mStunCounted = false;
    bool mPersistsWhenDowned = false;
    bool mRecoversToFull = false;
    int mTurnsToRecovery = 0;
    int mScoreForKill = 0;
    bool mMovementRestricted = false;
    MirefellRoom* rCurrentRoom = nullptr;
    bool mHasHandledTurn = false;
    int mInstructionCount = 0;
    int mInstructions[cxMaxInstructions];
    uint16_t mRenderFlag = 0;
    KestrelColor mLocalColor;
    bool mIgnoresItems = false;
    bool mInventoryChanged = true;
    InventorySubClass* mItems = nullptr;
    BirchBitmap* rActiveImage = nullptr;
    BirchLinkedList* mImages = nullptr;
    int mDisplaySlot = -1;
    ActorIconPack* mIconPack = nullptr;
};
