// The turn-based combat screen: so far the party it keeps between combats (roster,
// archive, active slots) with its save blocks, the memory-cursor switch, the
// animation and number queue with its health tickers, the target lists and the attack name.
#pragma once
#include "adventure/combat/CombatDisplayPack.h"
#include "core/base/BirchLinkedList.h"

#include "adventure/combat/StatusIconPack.h"
#include "core/math/KestrelColor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AdventureCombatAction;
class AdventureCombatActionCategory;
class AdventureCombatAnimation;
class BirchBitmap;
class BirchFont;
class TilemapActor;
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

    // ---- What the field level calls each tick ----
    // True while a combat runs.
    bool IsVisible() const { return mIsCombatVisible; }
    // The whole combat screen, drawn after the field.
    void Render();
    // ---- End of field calls ----

    // ---- Animation queue, damage numbers and health tickers ----
    // Canvas point above a combatant where its numbers and texts appear; stays at
    // (-1000, -1000) for a combatant that is neither on the field, nor a target of
    // the action under way, nor the acting party member.
    void ResolveSpawnPosition(const AdventureCombatEntity* pTarget, float& rX, float& rY) const;
    // Raises a floating text's point over an enemy above its card's name plate.
    void LiftTextOverEnemyCard(const AdventureCombatEntity* pTarget, float& rY) const;
    bool ResolvePartyCardCentre(const AdventureCombatEntity* pTarget, float& rX) const;
    // A positive amount is damage (red), a negative one healing (green). The marks are
    // 0 or cxNumberCritical, which marks a critical hit's number for as long as it shows.
    // Numbers wait until the running animations are done.
    static constexpr int cxNumberCritical = 1;
    void SpawnDamageNumbers(AdventureCombatEntity* pTarget, int pAmount, int pMarks, const char* pSound);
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
    // The states a combatant is in, as short words: each effect's name once, then its
    // stance when it is not the standard one ("Poison, Rally, Winded"); empty when none.
    static std::string ComputeStateWords(const AdventureCombatEntity* pEntity);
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
    bool mMemoryCursor = true;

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

public:
    // ---- Running combat: opening, rounds and turns, commands, endings ----
    static constexpr int cxFontCount = 5;
    // The images in loading order: 37 of the screen (bars, inspection, command
    // buttons, card border, six defeat letters), then 20 of the victory screen.
    static constexpr int cxImageCount = 57;
    static constexpr int cxScreenImageCount = 37;
    static constexpr int cxFirstDefeatLetter = 31;
    // Saved field-music positions: entry 0 for a single track, 1..5 for the layers.
    static constexpr int cxSavedMusicSlots = 6;
    static constexpr int cxPanelTicks = 35;
    static constexpr int cxNoTimer = 1000;
    static constexpr int cxCellItemA = 10;
    static constexpr int cxCellItemB = 11;
    static constexpr int cxCellRetreat = 13;
    static constexpr int cxCellSurrender = 14;

    static char* xRetreatScript;
    static char* xDefaultRetreatScript;
    static char* xCombatDialogueResolve;
    static StatusIconPack xIconPack;
    // Frees the owned statics and puts them back to their start values.
    static void ResetCombatStatics();

    void Construct();
    bool AreResourcesLoaded() const { return mResourcesLoaded; }
    BirchFont* GetCombatFont(int pIndex) const { return (pIndex >= 0 && pIndex < cxFontCount) ? rFonts[pIndex] : nullptr; }
    BirchBitmap* GetCombatImage(int pIndex) const { return (pIndex >= 0 && pIndex < cxImageCount) ? rImages[pIndex] : nullptr; }
    void Activate();
    void Deactivate();
    void RegisterWorldReference(TilemapActor* pActor, int pTurns);
    // The turns a field actor waits before joining; -1 when it takes no part.
    int GetWorldReferenceTurns(const TilemapActor* pActor) const;
    int GetWorldReferenceCount() const;
    void PulseWorld();
    bool StopsUpdate() const;
    bool IsAnythingAnimating() const;
    bool IsFieldAnimating() const;
    void GivePlayerInitiative() { mInitiative = true; mInitiativeBonus = true; }
    bool PlayerGetsInitiativeBonus() const { return mInitiative; }
    bool HasInitiativeBonus() const { return mInitiativeBonus; }
    void SetDefaultMusic(const char* pName, float pStart);
    void SetMusicOverride(const char* pName, float pStart);
    void SetUnlosableFlag(bool pFlag) { mUnlosable = pFlag; }
    void SetUnwinnableFlag(bool pFlag) { mUnwinnable = pFlag; }
    void SetUnretreatableFlag(bool pFlag) { mUnretreatable = pFlag; }
    void SetPostChatFlag(bool pFlag) { mPostChat = pFlag; }
    void SetMemoryCursorFlag(bool pFlag) { mMemoryCursor = pFlag; }
    void SetVictoryScript(const char* pPath);
    void SetDefeatScript(const char* pPath);
    const char* GetVictoryScript() const { return mVictoryScript; }
    const char* GetDefeatScript() const { return mDefeatScript; }
    void SetNextEnemyReinforcementTurns(int pTurns) { mNextEnemyReinforcementTurns = pTurns; }
    void SetAutoDoctorBag(bool pFlag) { mAutoDoctorBag = pFlag; }
    bool IsAutoDoctorBag() const { return mAutoDoctorBag; }
    void SetLeftTurnOrder(bool pFlag) { mLeftTurnOrder = pFlag; }
    bool IsLeftTurnOrder() const { return mLeftTurnOrder; }
    BirchLinkedList* GetReinforcements() const { return mReinforcements.get(); }
    BirchLinkedList* GetDyingEnemies() const { return mDyingEnemies.get(); }
    int GetSoonestReinforcement() const { return mSoonestReinforcement; }

    // Rounds and turns.
    void Update();
    void BeginTurn();
    static int SortBySpeed(const void* pA, const void* pB);
    void RunEntityTimers();
    bool IsTargettedNow(const AdventureCombatEntity* pEntity) const;
    void ResetAfterAction();
    // Leaves no command half chosen: no target being picked, no ability selected, no
    // sublist open and no flag of the last choice, so that a fight that ended while the
    // player was choosing hands none of it to the next.
    void ClearCommandChoice();
    void UpdateField();
    int GetRoundNumber() const { return mRoundNumber; }
    BirchLinkedList* GetTurnOrder() const { return mTurnOrder.get(); }
    int GetTurnPhase() const { return mTurnPhase; }
    int GetPhaseTimer() const { return mPhaseTimer; }
    int GetIntroStage() const { return mIntroStage; }
    int GetOpenTimer() const { return mOpenTimer; }
    bool IsPartyDowned() const { return mPartyDowned; }
    int GetEnemyDeathTimer() const { return mEnemyDeathTimer; }
    AdventureCombatEntity* GetLastActor() const { return rLastActor; }

    // Player commands and targeting.
    void HandlePlayerControls();
    bool IsTargetting() const { return mIsTargetting; }
    int GetCommandCursor() const { return mCommandCursor; }
    void SetCommandCursor(int pCell) { mCommandCursor = pCell; }
    int GetTargetCursor() const { return mTargetCursor; }
    AdventureCombatActionCategory* GetSelectedAbility() const { return rSelectedAbility; }
    BirchLinkedList* GetSubmenuStack() const { return mSubmenuStack.get(); }
    // The innermost open sublist, or the member's own action list at the top level.
    BirchLinkedList* GetListOnShow(const AdventureCombatEntity* pMember) const;
    bool ActsAgain() const { return mActsAgain; }
    bool IsFreeActionUsed() const { return mFreeAction; }
    bool IsInspecting() const { return mIsInspecting; }
    // The inspection screen: entries are the occupied party slots in slot order, then the enemies.
    void ActivateInspection();
    void DeactivateInspection();
    void UpdateInspection();
    void RenderInspection();
    int GetInspectionCursor() const { return mInspectionCursor; }
    int GetInspectionEntryCount() const;
    AdventureCombatEntity* GetInspectionEntry(int pIndex) const;
    // The text and colour of a damage multiplier in the resistance column.
    static KestrelColor ComputeResistanceText(float pMultiplier, char* pBuffer, size_t pSize);

    // Endings and rewards.
    void CheckEndingConditions();
    bool IsCombatEnding() const { return mIsEnding; }
    bool IsVictory() const { return mIsVictory; }
    bool IsRetreat() const { return mIsRetreat; }
    int GetEndingStage() const { return mEndingStage; }
    int GetEndingTimer() const { return mEndingTimer; }
    bool IsBattlefieldHidden() const { return mHideBattlefield; }
    void RemoveEnemy(AdventureCombatEntity* pEntity);
    void UpdateEnding();
    void UpdateVictoryScreen();
    bool IsVictoryAnimating() const { return mEndingStage < 14; }
    void UpdateDefeatScreen();
    bool IsDefeatAnimating() const { return mEndingStage < 6; }
    void RenderDefeatScreen();
    void UpdateRetreat();
    bool IsRetreatAnimating() const { return mEndingStage < 2; }
    void RenderRetreat();
    static void RenderOverlay(float pAlpha);
    int ComputeXPFor(const AdventureCombatEntity* pMember) const;
    // What the victory adds to a member's experience: the fight's share, raised when the
    // party struck first.
    int ComputeVictoryXPFor(const AdventureCombatEntity* pMember) const;
    int GetTotalDefeatTags() const;
    bool IsDefeatTagPresent(const char* pTag) const;
    const char* GetDefeatTag(int pIndex) const;
    int GetPlatinaEarned() const { return mPlatinaEarned; }
    int GetDoctorBagChargesEarned() const { return mDoctorBagChargesEarned; }
    BirchLinkedList* GetDropNames() const { return mDropNames.get(); }
    BirchLinkedList* GetExperienceList() const { return mExperienceList.get(); }

    // Timers of the turn banner, turn strip and player panel.
    void BeginNextTurnAnimation(int pRound);
    void UpdateNextTurn();
    void UpdateTurnOrder();
    void UpdatePlayerPanel();

private:
    int GetSlotOfMember(const AdventureCombatEntity* pEntity) const;
    void BeginEnding(bool pVictory, bool pRetreat);
    void PlayClosingMusic();
    // Lets go of the layered field music: no forced silence, no combat intensity; after
    // a victory the intensity jumps straight to the field's own.
    void ReleaseFieldMusic(bool pAfterVictory);
    void AddTurnRecord(AdventureCombatEntity* pEntity, float pStartX);
    void JoinEnemy(AdventureCombatEntity* pEntity);
    void HandleCommandChoice(AdventureCombatEntity* pMember);
    void HandleTargetChoice(AdventureCombatEntity* pMember);
    // The target of a heal that would heal nothing, as every target it reaches is at
    // full health and healing is all it does; null otherwise. Without pCountCures an effect
    // the heal draws out of its user does not count, so a heal that only cures is named too.
    AdventureCombatEntity* FullHealthTarget(AdventureCombatEntity* pMember, const AdventureCombatAction* pAbility,
                                            bool pCountCures = true) const;
    // The panel's lines on a heal aimed at full health: who is at full health and, when the
    // heal still draws an effect out of its user, which. Empty texts when the heal aims elsewhere.
    void ComposeFullHealthLines(AdventureCombatEntity* pMember, const AdventureCombatAction* pAbility, char* pFirst, char* pSecond,
                                size_t pSize) const;
    void BeginTargetting(AdventureCombatEntity* pMember, AdventureCombatActionCategory* pAbility);
    void RestartCursorSlide();
    // How far down the player panel stands from its place while it slides in or out.
    float PlayerPanelShift() const;
    // The command cell under a canvas point while the panel stands in its place; -1 elsewhere.
    int CommandCellAt(float pX, float pY) const;
    // The slot in the target list of the target whose card was last drawn under a canvas
    // point; -1 when none is.
    int TargetSlotAt(float pX, float pY) const;
    // The pack of the party member choosing its command, with the pointer's canvas
    // position; null when no member is choosing.
    CombatDisplayPack* PointerOnPartyTurn(float& pX, float& pY);
    // Notes what the resting pointer falls on, so the panel and the preview describe it.
    void NotePointedThings();
    // The command cell the panel describes and the target slot the preview shows: the
    // pointed ones while the pointer rests on them, else the key cursor's.
    int DescribedCell() const { return mPointedCell >= 0 ? mPointedCell : mCommandCursor; }
    int ShownTargetSlot() const { return mPointedTargetSlot >= 0 ? mPointedTargetSlot : mTargetCursor; }

    bool mResourcesLoaded = false;
    BirchFont* rFonts[cxFontCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    BirchBitmap* rImages[cxImageCount] = {};
    int mOpenTimer = 0;
    bool mHideBattlefield = false;
    bool mPostChat = false;
    bool mUnlosable = false;
    bool mUnwinnable = false;
    bool mUnretreatable = false;
    bool mInitiative = false;
    bool mInitiativeBonus = false;
    bool mRecheckEnding = false;
    bool mAutoDoctorBag = false;
    bool mLeftTurnOrder = false;

    float mSavedMusicPositions[cxSavedMusicSlots] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    char* mDefaultMusic = nullptr;
    float mDefaultMusicStart = 0.0f;
    char* mMusicOverride = nullptr;
    float mMusicOverrideStart = 0.0f;
    // The field music was let go during this combat's ending.
    bool mFieldMusicReleased = false;

    std::unique_ptr<BirchLinkedList> mDyingEnemies{new BirchLinkedList(true)};
    std::unique_ptr<BirchLinkedList> mReinforcements{new BirchLinkedList(true)};
    int mNextEnemyReinforcementTurns = 0;
    int mSoonestReinforcement = 0;

    int mRoundNumber = 0;
    std::unique_ptr<BirchLinkedList> mTurnOrder{new BirchLinkedList(true)};
    int mTurnPhase = 0;
    int mPhaseTimer = 0;
    AdventureCombatEntity* rLastActor = nullptr;
    BirchBitmap* rLastActorPortrait = nullptr;
    int mEnemyActionTimer = 0;
    bool mPartyDowned = false;
    int mPartyDownedTimer = cxNoTimer;
    bool mEnemyDeath = false;
    int mEnemyDeathTimer = cxNoTimer;
    int mFieldTimer = 0;
    int mIntroStage = 0;
    int mTurnStripMode = 0;
    int mTurnStripSlideTimer = 0;
    int mTurnStripAdvanceTimer = 0;
    bool mTurnBannerActive = false;
    int mTurnBannerTimer = 0;
    int mTurnBannerLength = 5;

    bool mIsTargetting = false;
    int mCommandCursor = 0;
    int mSavedCommandCursor = 0;
    int mTargetCursor = 0;
    AdventureCombatActionCategory* rSelectedAbility = nullptr;
    std::unique_ptr<BirchLinkedList> mSubmenuStack{new BirchLinkedList(false)};
    int mPlayerPanelMode = 0;
    int mPlayerPanelTimer = 0;
    int mCommandHighlightTimer = 0;
    int mCursorSlideTimer = 4;
    // Where the cursor's slide starts: where it was drawn when the slide restarted.
    float mCursorFromX = 258.0f;
    float mCursorFromY = 562.0f;
    bool mKeepCursor = false;
    bool mActsAgain = false;
    bool mNoSlideOut = false;
    bool mFreeAction = false;
    bool mSublistActsAgain = false;
    bool mStateChange = false;
    bool mIsInspecting = false;
    int mInspectionCursor = 0;

    bool mIsEnding = false;
    bool mIsVictory = false;
    bool mIsRetreat = false;
    int mEndingStage = 0;
    int mEndingTimer = 0;
    int mEndingTotalTimer = 0;
    char* mVictoryScript = nullptr;
    char* mDefeatScript = nullptr;
    int mPlatinaEarned = 0;
    int mDoctorBagChargesEarned = 0;
    std::unique_ptr<BirchLinkedList> mDropNames{new BirchLinkedList(true)};
    std::unique_ptr<BirchLinkedList> mDropImages{new BirchLinkedList(false)};
    std::unique_ptr<BirchLinkedList> mDefeatTags{new BirchLinkedList(false)};
    std::unique_ptr<BirchLinkedList> mExperienceList{new BirchLinkedList(true)};
    // ---- End of running combat ----
public:
    // ---- Combat drawing: field, portraits, player panel, target tooltips ----
    static constexpr float cxCanvasW = 1366.0f;
    static constexpr float cxCanvasH = 768.0f;
    // The art the drawing uses, looked up by name; a missing piece is skipped.
    struct RenderArt
    {
        BirchFont* rHeaderFont = nullptr;
        BirchFont* rSmallFont = nullptr;
        BirchFont* rMainFont = nullptr;
        BirchBitmap* rPanelFrame = nullptr;
        BirchBitmap* rPortraitRingBack = nullptr;
        BirchBitmap* rPortraitMask = nullptr;
        BirchBitmap* rPortraitRing = nullptr;
        BirchBitmap* rComboBar = nullptr;
        BirchBitmap* rNameBar = nullptr;
        BirchBitmap* rHealthBarBack = nullptr;
        BirchBitmap* rHealthBarFill = nullptr;
        BirchBitmap* rHealthBarFrame = nullptr;
        BirchBitmap* rGridCursor = nullptr;
        BirchBitmap* rBlankCellRetreat = nullptr;
        BirchBitmap* rBlankCellSurrender = nullptr;
        BirchBitmap* rRetreatIcon = nullptr;
        BirchBitmap* rSurrenderIcon = nullptr;
        BirchFont* rDamageFont = nullptr;
        BirchFont* rDescriptionFont = nullptr;
        BirchBitmap* rAllyFrame = nullptr;
        BirchBitmap* rAllyPortraitMask = nullptr;
        BirchBitmap* rTurnOrderBack = nullptr;
        BirchBitmap* rTurnOrderCircle = nullptr;
        BirchBitmap* rInspectionFrames = nullptr;
        BirchBitmap* rInspectionCharacterBack = nullptr;
        BirchBitmap* rInspectionEffectInset = nullptr;
        BirchBitmap* rVictory[20] = {};
    };
    // The victory screen's images, in the order of their names under "Root/Images/AdventureUI/Victory/".
    enum VictoryImage
    {
        cxVicBanner, cxVicBannerHeader, cxVicBannerBig, cxVicDoctorBarBack, cxVicDoctorBarFill, cxVicDoctorBarFrame,
        cxVicExpBack, cxVicExpBarFill, cxVicExpBarFrame, cxVicExpHeader, cxVicExpLevel, cxVicExpNumber,
        cxVicExpPortrait, cxVicExpPortraitMask, cxVicMenuBack, cxVicMenuContent, cxVicMenuHeaderA, cxVicMenuHeaderB,
        cxVicMenuInsert, cxVicOkayButton, cxVictoryImageCount
    };
    static const char* const xVictoryImageNames[cxVictoryImageCount];
    // Every image path the screen looks up when it is built, for the art that ships with the game.
    static std::vector<std::string> GetRequestedImages();
    // Looks the drawing's fonts and images up in the data library (from Construct).
    void LoadRenderArt();
    const RenderArt& GetRenderArt() const { return mArt; }

    void RenderField();
    void RenderEnemyPortraits(bool pSlide, float pT);
    void RenderPartyPortraits(float pT);
    void RenderDyingPortraits();
    bool IsPlayerPanelAnimating() const { return mPlayerPanelTimer < 35; }
    void RenderPlayerPanel();
    void RenderInfoPanel();
    // An outline round the command cell or the target's card under the pointer while the
    // player chooses; the cursors stay where they are.
    void RenderPointerHover();
    // The canvas layout, kept apart so it can be checked without drawing.
    static float ComputeEnemyHomeX(int pIndex, int pCount);
    static float ComputeEnemySlideX(float pHomeX) { return 683.0f + pHomeX / 2.0f; }
    static float ComputePartyPortraitCentreX(int pIndex, int pCount, float pT);
    // The party portrait list drawn this frame (non-owning).
    BirchLinkedList* GetPartyPortraitList() const { return mPartyPortraitList.get(); }

    void CompileTargetInfo(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, AdventureCombatActionCategory* pAbility,
                           int pTargetCount);
    void RenderTargetInfo();
    // Resolves overlaps between consecutive boxes of the frame's list (no drawing).
    void LayOutTargetInfo();
    BirchLinkedList* GetTargetInfoBoxes() const { return mTargetInfoBoxes.get(); }

    // The turn banner and the turn-order strip with the party frames.
    bool IsNextTurnAnimating() const { return mTurnBannerActive && mTurnBannerTimer < 8 * mTurnBannerLength + 60; }
    bool IsTurnOrderAnimating() const { return false; }
    void RenderNextTurn();
    void RenderTurnOrder();
    // Banner alpha at a tick, and a letter's top (false while it has not started).
    static float ComputeBannerAlpha(int pTimer, int pLength);
    static bool ComputeBannerLetterY(int pTimer, int pLetter, float& rY);
    // Where the strip draws the record in slot k in a mode, given its start x and the timers.
    static float ComputeStripX(int pSlot, int pMode, float pStartX, int pSlideTimer, int pAdvanceTimer);

    // The victory screen for the current stage and stage timer.
    void RenderVictoryScreen();
    void RenderVictoryCard(int pSlot, float pSlide, float pFill, AdventureCombatEntity* pMember);
    void RenderItemsPanel(float pSlide, float pPlatinaFill, float pLootFill);
    void RenderDoctorPanel(float pFill, float pYOffset, int pEarned);
    // The doctor-bag panel's count: charges shown so far, the maximum, and what is still to add.
    static void ComposeDoctorBagText(int32_t pCurrent, int32_t pMax, int pEarned, float pFill, char* pBuffer, size_t pSize);
    // Letters of "VICTORY!" written at a tick of the banner stage.
    static int ComputeVictoryLetters(int pTimer);
    // How full the experience bar is for a shown total.
    static float ComputeExperienceFill(int32_t pShown);

private:
    // Tests of the drawing set the flow's state directly through this.
    friend struct AdventureCombatUIDrawAccess;
    RenderArt mArt;
    // Two fixed sets of four records behind the party portrait list: one for the
    // party's turn, one for an enemy's.
    CombatDisplayPack mPartyTurnRecords[cxPartySlots] = {};
    CombatDisplayPack mEnemyTurnRecords[cxPartySlots] = {};
    std::unique_ptr<BirchLinkedList> mPartyPortraitList{new BirchLinkedList(false)};
    std::unique_ptr<BirchLinkedList> mTargetInfoBoxes{new BirchLinkedList(true)};
    float mCursorDrawnX = 258.0f;
    float mCursorDrawnY = 562.0f;
    // Where each targeted combatant's card was drawn in the last frame, for clicks.
    struct DrawnCard
    {
        const AdventureCombatEntity* rEntity;
        float mLeft, mTop, mRight, mBottom;
    };
    std::vector<DrawnCard> mTargetCards;
    int mPointedCell = -1;
    int mPointedTargetSlot = -1;
    // A key that moved or chose leaves the pointer's outline and descriptions behind
    // while the pointer rests where it was then, so what is shown is what the keys act on.
    bool mPointerYields = false;
    float mYieldedAtX = 0.0f;
    float mYieldedAtY = 0.0f;
    // ---- End of combat drawing ----
};

// Alpha of a command cell while the panel slides in: cells fade in along the
// diagonals, top left first; there is no upper clamp.
float ComputeAlphaForIcon(int pColumn, int pRow, int pTimer, int pState);
