// The running combat: loading the screen, opening a combat with its music
// hand-over, late arrivals, and the per-tick round and turn flow with its phases.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/combat/ReinforcementPack.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/entities/EntityManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <strings.h>

// These paths belong to the class, not to one combat, so Activate leaves them as they are.
// ResetCombatStatics is what clears them.
char* AdventureCombatUI::xRetreatScript = nullptr;
char* AdventureCombatUI::xDefaultRetreatScript = nullptr;
char* AdventureCombatUI::xCombatDialogueResolve = nullptr;
// Pointers to bitmaps fetched from the DataLibrary, filled by Construct and shared by the whole
// class.
StatusIconPack AdventureCombatUI::xIconPack;

namespace {

// Where an enemy's field record starts: 100 to the right of the 1366-wide canvas, so it comes in
// from outside the picture.
constexpr float cxEnemyEntryX = 1466.0f;
// Where a party member's turn record starts, at the canvas's right edge. Enemies' turn records
// start at 0 instead.
constexpr float cxPartyEntryX = 1366.0f;
constexpr int cxLayerFadeTicks = 15;
constexpr float cxBattleThemeStart = 93.816f;

// The position is the index in rFonts. Construct hands entry 2 to TilemapActor, so reordering the
// list changes that font as well.
const char* const cxFontAliases[AdventureCombatUI::cxFontCount] = {
    "Adventure Combat Damage", "Adventure Combat Header", "Adventure Combat Main", "Adventure Combat Description",
    "Adventure Combat Small",
};

// The position in this list is the index in rImages. A path may therefore stand here twice, as
// BackGrey does, and taking out the repeat would shift the images after it.
const char* const cxScreenImages[] = {
    "Root/Images/AdventureUI/Combat/AllyComboBar", "Root/Images/AdventureUI/Combat/AllyFrame",
    "Root/Images/AdventureUI/Combat/AllyHealthBar", "Root/Images/AdventureUI/Combat/AllyHealthBarFill",
    "Root/Images/AdventureUI/Combat/AllyHealthBarFrame", "Root/Images/AdventureUI/Combat/AllyPortraitMask",
    "Root/Images/AdventureUI/Combat/EnemyComboBar", "Root/Images/AdventureUI/Combat/EnemyHealthBarFill",
    "Root/Images/AdventureUI/Combat/EnemyHealthBarFrame", "Root/Images/AdventureUI/Combat/EnemyHealthBarUnder",
    "Root/Images/AdventureUI/Combat/LowerActionBtn", "Root/Images/AdventureUI/Combat/MainComboBar",
    "Root/Images/AdventureUI/Combat/MainHealthBarBack", "Root/Images/AdventureUI/Combat/MainHealthBarFill",
    "Root/Images/AdventureUI/Combat/MainHealthBarFrame", "Root/Images/AdventureUI/Combat/MainNameBar",
    "Root/Images/AdventureUI/Combat/MainPortraitMask", "Root/Images/AdventureUI/Combat/MainPortraitRing",
    "Root/Images/AdventureUI/Combat/MainPortraitRingBack", "Root/Images/AdventureUI/Combat/MainTopicFrames",
    "Root/Images/AdventureUI/Combat/TurnOrderBack", "Root/Images/AdventureUI/Combat/TurnOrderCircle",
    "Root/Images/AdventureUI/CombatInsp/CharacterBack", "Root/Images/AdventureUI/CombatInsp/EffectInset",
    "Root/Images/AdventureUI/CombatInsp/Frames", "Root/Images/AdventureUI/Abilities/Select",
    "Root/Images/AdventureUI/Abilities/BackGrey", "Root/Images/AdventureUI/Abilities/Retreat",
    "Root/Images/AdventureUI/Abilities/BackGrey", "Root/Images/AdventureUI/Abilities/Surrender",
    "Root/Images/GUI/System/CardBorder",
};
constexpr int cxNamedScreenImages = sizeof(cxScreenImages) / sizeof(cxScreenImages[0]);
// 31 names and 6 letters make 37. Adding a name without raising cxScreenImageCount stops the build
// here instead of shifting the letters and victory images in rImages.
static_assert(cxNamedScreenImages + 6 == AdventureCombatUI::cxScreenImageCount, "six defeat letters follow");

static_assert(AdventureCombatUI::cxVictoryImageCount + AdventureCombatUI::cxScreenImageCount == AdventureCombatUI::cxImageCount,
              "twenty victory images");

// Has to stay in the same order as rSlots in Construct, which pairs the two by index. Both have 17
// entries, and nothing checks that they match.
const char* const cxIconPaths[] = {
    "Root/Images/AdventureUI/Combat/EnemyComboBar", "Root/Images/AdventureUI/Combat/EnemyHealthBarFill",
    "Root/Images/AdventureUI/Combat/EnemyHealthBarFrame", "Root/Images/AdventureUI/Combat/EnemyHealthBarUnder",
    "Root/Images/AdventureUI/Symbols18/Bleed", "Root/Images/AdventureUI/Symbols18/Blind",
    "Root/Images/AdventureUI/Symbols18/Corrode", "Root/Images/AdventureUI/Symbols18/Attack",
    "Root/Images/AdventureUI/Symbols18/Debuff", "Root/Images/AdventureUI/Symbols18/Evade",
    "Root/Images/AdventureUI/Symbols18/Health", "Root/Images/AdventureUI/Symbols18/Poison",
    "Root/Images/AdventureUI/Symbols18/Protection", "Root/Images/AdventureUI/Symbols18/Initiative",
    "Root/Images/AdventureUI/Symbols18/Stun", "Root/Images/AdventureUI/Symbols18/Terrify",
    "Root/Images/AdventureUI/Symbols18/Underlay",
};

// Builds a record at its starting place with pointers to the entity and picture. It returns null
// if the allocation fails, which both JoinEnemy and AddTurnRecord handle.
CombatDisplayPack* MakeRecord(AdventureCombatEntity* pEntity, float pStartX, BirchBitmap* pImage)
{
    KEST_MEMORY_HERE();
    CombatDisplayPack* nRecord = static_cast<CombatDisplayPack*>(kestmemoryalloc(sizeof(CombatDisplayPack)));
    if (nRecord) *nRecord = CombatDisplayPack{0.0f, pStartX, 0.0f, pStartX, 0.0f, pEntity, pImage};
    return nRecord;
}

// Gives null for a missing entry or one without a record, so the turn code can ask for the head of
// an empty list.
AdventureCombatEntity* EntityOf(const BirchLinkedListEntry* pEntry)
{
    if (!pEntry || !pEntry->rData) return nullptr;
    return static_cast<CombatDisplayPack*>(pEntry->rData)->rEntity;
}

bool IsDialogueBusy()
{
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    CutsceneManager* rCutscenes = CutsceneManager::Fetch();
    return (rDialogue && rDialogue->IsVisible()) || (rCutscenes && rCutscenes->HasAnyEvents());
}

// One tick of the dialogue box and the cutscene queue, which the combat waits on.
void RunDialogueTick()
{
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    CutsceneManager* rCutscenes = CutsceneManager::Fetch();
    if (rDialogue && rDialogue->IsVisible()) rDialogue->Update();
    // Asked only after the dialogue's own update, so events queued by that update get their first
    // tick at once.
    if (rCutscenes && rCutscenes->HasAnyEvents()) rCutscenes->Update();
}

// Layer count the field says is running, kept within the track slots it has.
int RunningLayerCount()
{
    int tTracks = AdventureLevel::xCurrentlyRunningTracks;
    if (tTracks < 0) tTracks = 0;
    if (tTracks > AdventureLevel::cxLayerTracks) tTracks = AdventureLevel::cxLayerTracks;
    return tTracks;
}

} // namespace

const char* const AdventureCombatUI::xVictoryImageNames[cxVictoryImageCount] = {
    "Banner", "BannerHeader", "BannerBig", "DoctorBarBack", "DoctorBarFill", "DoctorBarFrame", "ExpBack",
    "ExpBarFill", "ExpBarFrame", "ExpHeader", "ExpLevel", "ExpNumber", "ExpPortrait", "ExpPortraitMask",
    "MenuBack", "MenuContent", "MenuHeaderA", "MenuHeaderB", "MenuInsert", "OkayButton",
};

// Lists the same paths that Construct fetches, screen images first, then victory images and icons.
// A path changed in one place has to change in the other. The letters count from 0, so index 31 is
// Defeat0.
std::vector<std::string> AdventureCombatUI::GetRequestedImages()
{
    std::vector<std::string> tPaths(cxScreenImages, cxScreenImages + cxNamedScreenImages);
    for (int i = cxNamedScreenImages; i < cxScreenImageCount; i++) {
        tPaths.push_back("Root/Images/AdventureUI/Combat/Defeat" + std::to_string(i - cxNamedScreenImages));
    }
    for (const char* rName : xVictoryImageNames) tPaths.push_back(std::string("Root/Images/AdventureUI/Victory/") + rName);
    tPaths.insert(tPaths.end(), std::begin(cxIconPaths), std::end(cxIconPaths));
    return tPaths;
}

// The delete function given to mReinforcements. A pack owns its waiting enemy but not its field
// actor, which is left alone.
void ReinforcementPack::DeleteThis(void* pPack)
{
    ReinforcementPack* rPack = static_cast<ReinforcementPack*>(pPack);
    if (!rPack) return;
    delete rPack->mEntity;
    delete rPack;
}

// Clearing xAreIconsValid along with the pack makes the next Construct fetch the icons again
// instead of keeping the emptied set.
void AdventureCombatUI::ResetCombatStatics()
{
    ResetString(xCutsceneFolderPath, nullptr);
    ResetString(xRetreatScript, nullptr);
    ResetString(xDefaultRetreatScript, nullptr);
    ResetString(xCombatDialogueResolve, nullptr);
    xIconPack = StatusIconPack();
    xAreIconsValid = false;
}

// ---- Loading ----------------------------------------------------------------------

void AdventureCombatUI::Construct()
{
    // Without a library nothing is fetched and mResourcesLoaded stays as it was, so while it is
    // false the next Activate tries again.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    bool tAllFound = true;
    for (int i = 0; i < cxFontCount; i++) {
        rFonts[i] = rLibrary->GetFont(cxFontAliases[i]);
        if (!rFonts[i]) tAllFound = false;
    }
    char tPath[128];
    // One index runs through three groups: the named images, the six letters, then the victory
    // images, whose own index starts again at 0.
    for (int i = 0; i < cxImageCount; i++) {
        if (i < cxNamedScreenImages) CopyBounded(tPath, sizeof(tPath), cxScreenImages[i]);
        else if (i < cxScreenImageCount) snprintf(tPath, sizeof(tPath), "Root/Images/AdventureUI/Combat/Defeat%i", i - cxNamedScreenImages);
        else snprintf(tPath, sizeof(tPath), "Root/Images/AdventureUI/Victory/%s", xVictoryImageNames[i - cxScreenImageCount]);
        rImages[i] = rLibrary->GetBitmap(tPath);
    }
    for (int i = 0; i < cxScreenImageCount; i++) {
        if (!rImages[i]) tAllFound = false;
    }
    if (tAllFound) {
        for (int i = cxScreenImageCount; i < cxImageCount; i++) {
            if (!rImages[i]) tAllFound = false;
        }
    }
    // A single missing font or image leaves this false. RenderDefeatScreen then draws nothing, and
    // the next Activate calls Construct again.
    mResourcesLoaded = tAllFound;
    LoadRenderArt();
    TilemapActor::xrReinforcementFont = rFonts[2];

    // The icons are shared, so they are fetched only until one pass finds them all.
    if (xAreIconsValid) return;
    BirchBitmap** rSlots[] = {
        &xIconPack.rEnemyComboBar, &xIconPack.rEnemyHealthBarFill, &xIconPack.rEnemyHealthBarFrame,
        &xIconPack.rEnemyHealthBarUnder, &xIconPack.rBleed, &xIconPack.rBlind, &xIconPack.rCorrode,
        &xIconPack.rAttack, &xIconPack.rDebuff, &xIconPack.rEvade, &xIconPack.rHealth, &xIconPack.rPoison,
        &xIconPack.rProtection, &xIconPack.rInitiative, &xIconPack.rStun, &xIconPack.rTerrify, &xIconPack.rUnderlay,
    };
    bool tIconsFound = true;
    for (size_t i = 0; i < sizeof(rSlots) / sizeof(rSlots[0]); i++) {
        *rSlots[i] = rLibrary->GetBitmap(cxIconPaths[i]);
        if (!*rSlots[i]) tIconsFound = false;
    }
    // If an icon is missing, the ones found stay in place and the whole set is fetched again next
    // time.
    xAreIconsValid = tIconsFound;
}

// ---- Settings ---------------------------------------------------------------------

void AdventureCombatUI::SetDefaultMusic(const char* pName, float pStart)
{
    // A null name or the word "Null", in either case, clears the default piece. A negative start
    // is allowed and means that Activate does not seek.
    if (!pName || !strcasecmp(pName, "Null")) {
        ResetString(mDefaultMusic, nullptr);
        mDefaultMusicStart = 0.0f;
        return;
    }
    ResetString(mDefaultMusic, pName);
    mDefaultMusicStart = pStart;
}

// Like the default piece but used for one combat only: Activate clears it as soon as it has been
// played.
void AdventureCombatUI::SetMusicOverride(const char* pName, float pStart)
{
    if (!pName || !strcasecmp(pName, "Null")) {
        ResetString(mMusicOverride, nullptr);
        mMusicOverrideStart = 0.0f;
        return;
    }
    ResetString(mMusicOverride, pName);
    mMusicOverrideStart = pStart;
}

// Holds for the running combat only. Activate clears it, so it has to be set after the combat has
// opened. A null path clears it too.
void AdventureCombatUI::SetVictoryScript(const char* pPath)
{
    ResetString(mVictoryScript, pPath);
}

// Cleared by Activate as well. UpdateDefeatScreen runs it in its last stage.
void AdventureCombatUI::SetDefeatScript(const char* pPath)
{
    ResetString(mDefeatScript, pPath);
}

// ---- Opening ----------------------------------------------------------------------

void AdventureCombatUI::Activate()
{
    // A second call during a fight is ignored. Otherwise it would empty the running combat and
    // save the battle music's position over the field's.
    if (mIsCombatVisible) return;
    if (!mResourcesLoaded) Construct();

    AdventureLevel* rLevel = AdventureLevel::Fetch();
    AudioManager* rAudio = AudioManager::Fetch();
    // Music is handed over in one of three ways: a single field piece is replaced, layers are
    // faded out, or layers keep playing at a raised intensity. PlayClosingMusic tells the same
    // cases apart when the combat closes.
    if (rLevel && rAudio && !rLevel->IsLayeringMusic()) {
        // Has to be read before the battle piece starts, since PlayClosingMusic returns to this
        // position.
        if (AudioPackage* rPlaying = rAudio->GetPlayingMusic()) mSavedMusicPositions[0] = rPlaying->GetPosition();
        // The one-time override comes first, then the default piece, then the built-in theme.
        if (mMusicOverride) {
            rAudio->PlayMusic(mMusicOverride);
            if (mMusicOverrideStart >= 0.0f) rAudio->SeekMusicTo(mMusicOverrideStart);
            SetMusicOverride(nullptr, 0.0f);
        } else if (mDefaultMusic) {
            rAudio->PlayMusic(mDefaultMusic);
            if (mDefaultMusicStart >= 0.0f) rAudio->SeekMusicTo(mDefaultMusicStart);
        } else {
            rAudio->PlayMusic("BattleTheme");
            rAudio->SeekMusicTo(cxBattleThemeStart);
        }
    } else if (rLevel && rAudio && !AdventureLevel::xIsCombatMaxIntensity) {
        const int tTracks = RunningLayerCount();
        for (int i = 0; i < tTracks; i++) {
            AudioPackage* rLayer = rAudio->GetMusicPack(AdventureLevel::xLayerNames[i]);
            // A layer that cannot be found still gets an entry of 0, so the positions stay lined
            // up with the layer names.
            mSavedMusicPositions[i] = rLayer ? rLayer->GetPosition() : 0.0f;
            if (rLayer) rLayer->FadeOut(cxLayerFadeTicks);
        }
    } else if (rLevel) {
        // Also reached when there is no AudioManager. ReleaseFieldMusic puts the value back to -1.
        AdventureLevel::xCombatMandatedIntensity = 100.0f;
    }

    // Two passes, so that the whole party is back in its standard state before the first member's
    // BeginCombat runs.
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (rMember) rMember->ModifyInternalState("Standard");
    }
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (rMember) rMember->BeginCombat();
    }

    mOpenTimer = 0;
    mInitiative = false;
    mHideBattlefield = false;
    mIsCombatVisible = true;
    mFieldMusicReleased = false;
    // Scripts set for the previous combat must not run at the end of this one.
    SetVictoryScript(nullptr);
    SetDefeatScript(nullptr);
    mSoonestReinforcement = 0;
    mRoundNumber = 0;
    mDoctorBagChargesEarned = 0;
    mPostChat = mUnlosable = mUnwinnable = mUnretreatable = false;
    mKeepCursor = mEnemyDeath = mPartyDowned = false;
    // cxNoTimer means that nothing is running. Starting from 0 would make IsFieldAnimating report
    // a downed member, or a dying enemy for the timer below, as the combat opens.
    mPartyDownedTimer = cxNoTimer;
    mEnemyDeathTimer = cxNoTimer;
    mTurnPhase = 0;
    mPhaseTimer = 0;
    mFieldTimer = 0;
    mActingPartySlot = 0;
    mIntroStage = 0;
    mIsTargetting = false;
    mPlayerPanelMode = 0;
    mCommandCursor = 0;
    mTargetCursor = 0;
    mPlayerPanelTimer = 0;
    mIsEnding = mIsVictory = mIsRetreat = false;
    mEndingStage = 0;
    mEndingTimer = 0;
    mPlatinaEarned = 0;
    mInitiativeBonus = false;

    // Emptied here as well as in Deactivate, because some of these lists, such as the experience
    // and the defeat tags, are kept after a combat closes so that they can still be read.
    mDropNames->ClearList();
    mDropImages->ClearList();
    mDefeatTags->ClearList();
    mTargetList->ClearList();
    mRunningAnimations->ClearList();
    mPendingDamageNumbers->ClearList();
    mTurnOrder->ClearList();
    mEnemies->ClearList();
    mEnemyFieldRecords->ClearList();
    mPartyTargetList->ClearList();
    mTargetApplicationList->ClearList();
    mReinforcements->ClearList();
    mExperienceList->ClearList();
    mHPTickers->ClearList();
    mDyingEnemies->ClearList();
    ClearCommandChoice();
    rLastActor = nullptr;

    if (rLevel) rLevel->SetReinforcementPulseMode(true);
    // Has to come after the lists are cleared, as the actors asked here may register themselves in
    // mReinforcements.
    PulseWorld();
}

// Takes over the entity, which must not be null. If no display record can be made the entity is
// deleted, so a caller must not use it afterwards. Otherwise mEnemies owns it and the record only
// points to it.
void AdventureCombatUI::JoinEnemy(AdventureCombatEntity* pEntity)
{
    CombatDisplayPack* nRecord = MakeRecord(pEntity, cxEnemyEntryX, pEntity->GetFieldPortrait());
    if (!nRecord) {
        delete pEntity;
        return;
    }
    mEnemies->AddElementAsTail(pEntity->GetName() ? pEntity->GetName() : "X", pEntity, RootObject::DeleteThis);
    mEnemyFieldRecords->AddElementAsTail("X", nRecord);
}

// Takes over the entity and either lets it join at once or parks it in a pack that counts down in
// BeginTurn.
void AdventureCombatUI::RegisterEnemyCharacter(AdventureCombatEntity* pEntity)
{
    if (!pEntity) return;
    if (mNextEnemyReinforcementTurns <= 0) {
        JoinEnemy(pEntity);
        return;
    }
    ReinforcementPack* nPack = new ReinforcementPack();
    nPack->mEntity = pEntity;
    nPack->mTurns = mNextEnemyReinforcementTurns;
    mReinforcements->AddElementAsTail("X", nPack, ReinforcementPack::DeleteThis);
    // The delay applies to one enemy only. With it set to 2, the first enemy registered waits in a
    // pack and the next joins immediately.
    mNextEnemyReinforcementTurns = 0;
}

// The pack only points to the actor and never deletes it. With pTurns below 1 the actor counts as
// taking part already: BeginTurn passes the pack over, and a victory makes the actor die.
void AdventureCombatUI::RegisterWorldReference(TilemapActor* pActor, int pTurns)
{
    if (!pActor) return;
    ReinforcementPack* nPack = new ReinforcementPack();
    nPack->rActor = pActor;
    nPack->mTurns = pTurns;
    mReinforcements->AddElementAsTail("X", nPack, ReinforcementPack::DeleteThis);
}

// Gives the turns left for the first pack with this actor and -1 if there is none. A result of 0
// is therefore a real answer and must not be read as not found.
int AdventureCombatUI::GetWorldReferenceTurns(const TilemapActor* pActor) const
{
    for (BirchLinkedListEntry* rEntry = mReinforcements->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ReinforcementPack* rPack = static_cast<const ReinforcementPack*>(rEntry->rData);
        if (rPack->rActor == pActor) return rPack->mTurns;
    }
    return -1;
}

// Counts the whole list: waiting enemies without an actor are included, and so are packs whose
// turns have run out, since they stay until the combat closes.
int AdventureCombatUI::GetWorldReferenceCount() const
{
    return mReinforcements->GetListSize();
}

void AdventureCombatUI::PulseWorld()
{
    EntityManager* rManager = EntityManager::Fetch();
    // Before there is an entity list there is nobody to ask, and the combat goes on with the
    // enemies registered directly.
    if (!rManager || !rManager->GetEntityList()) return;
    BirchLinkedList* rList = rManager->GetEntityList();
    // An actor may register itself (never remove anything) while it is asked.
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        RootObject* rObject = static_cast<RootObject*>(rEntry->rData);
        if (rObject && rObject->IsOfType(TilemapActor::cxTypeCode)) static_cast<TilemapActor*>(rObject)->ComputeReinforcement();
    }
}

// Tells whether the combat holds the field still. The last defeat stage is the exception: there
// the field runs again while the black fades away.
bool AdventureCombatUI::StopsUpdate() const
{
    if (!mIsCombatVisible) return false;
    return !(mIsEnding && !mIsVictory && !mIsRetreat && mEndingStage == 5);
}

// Phases 3 and 4, an enemy's move and the step back from it, count as moving for 15 ticks and the
// others for cxPanelTicks. A dying enemy or a downed member counts in each phase.
bool AdventureCombatUI::IsFieldAnimating() const
{
    if (mEnemyDeathTimer < cxPanelTicks || mPartyDownedTimer < cxPanelTicks) return true;
    if (mTurnPhase == 3 || mTurnPhase == 4) return mPhaseTimer < 15;
    return mPhaseTimer < cxPanelTicks;
}

// The gate for Update: while this is true no turn moves on and no ending is checked.
bool AdventureCombatUI::IsAnythingAnimating() const
{
    if (IsFieldAnimating() || mPlayerPanelTimer < cxPanelTicks) return true;
    return mRunningAnimations->GetListSize() > 0 || mPendingDamageNumbers->GetListSize() > 0;
}

// ---- Rounds and turns -------------------------------------------------------------

void AdventureCombatUI::RunEntityTimers()
{
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (rMember) rMember->Update();
    }
    for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<AdventureCombatEntity*>(rEntry->rData)->Update();
    }
}

// Adds the entity to this round's order. Its priority is its place in the list, starting at 1,
// which SortBySpeed uses as the last tie-break. Clearing both flags makes Update run its turn
// start and then its action. Without a record it has no turn this round.
void AdventureCombatUI::AddTurnRecord(AdventureCombatEntity* pEntity, float pStartX)
{
    CombatDisplayPack* nRecord = MakeRecord(pEntity, pStartX, pEntity->GetTurnPortrait());
    if (!nRecord) return;
    mTurnOrder->AddElementAsTail("X", nRecord);
    pEntity->SetPriority(mTurnOrder->GetListSize());
    pEntity->SetTurnStartFlag(false);
    pEntity->SetActionFlag(false);
}

// Orders fastest first by rolled speed, then base speed, then priority. With equal rolls of 40, a
// base speed of 25 goes before 20. If those are equal too the higher priority wins, so the one
// added later acts first. Records without an entity go to the end.
int AdventureCombatUI::SortBySpeed(const void* pA, const void* pB)
{
    const BirchLinkedListEntry* rEntryA = *static_cast<BirchLinkedListEntry* const*>(pA);
    const BirchLinkedListEntry* rEntryB = *static_cast<BirchLinkedListEntry* const*>(pB);
    const AdventureCombatEntity* rA = EntityOf(rEntryA);
    const AdventureCombatEntity* rB = EntityOf(rEntryB);
    if (!rA || !rB) return (rA ? -1 : 0) + (rB ? 1 : 0);
    if (rA->GetRolledSpeed() != rB->GetRolledSpeed()) return rA->GetRolledSpeed() > rB->GetRolledSpeed() ? -1 : 1;
    if (rA->GetBaseSpeed() != rB->GetBaseSpeed()) return rA->GetBaseSpeed() > rB->GetBaseSpeed() ? -1 : 1;
    if (rA->GetPriority() != rB->GetPriority()) return rA->GetPriority() > rB->GetPriority() ? -1 : 1;
    return 0;
}

// Sets up a round once the turn order has run empty: reinforcements join first, so that they roll
// for speed with everyone else, then the order is built and sorted, and then the enemies' own
// round start runs.
void AdventureCombatUI::BeginTurn()
{
    mEnemyDeath = mActsAgain = mFreeAction = mNoSlideOut = false;
    BeginNextTurnAnimation(mRoundNumber + 1);
    mTurnOrder->ClearList();

    mSoonestReinforcement = 0;
    // Joining actors add enemies (and maybe packs) while the list is walked: take the
    // next entry first, and never remove a pack here.
    for (BirchLinkedListEntry* rEntry = mReinforcements->GetHeadEntry(); rEntry;) {
        BirchLinkedListEntry* rNext = rEntry->rNext;
        ReinforcementPack* rPack = static_cast<ReinforcementPack*>(rEntry->rData);
        // Packs at 0 have already joined. They stay in the list because UpdateEnding needs their
        // actors at the end.
        if (rPack && rPack->mTurns > 0) {
            // The countdown starts in round 2. A pack with 2 turns keeps them through round 1,
            // goes to 1 in round 2 and joins in round 3.
            if (mRoundNumber >= 2) rPack->mTurns--;
            if (rPack->mTurns >= 1) {
                // Keeps the smallest number of turns still to wait; 0 means that nobody is on the
                // way.
                if (mSoonestReinforcement == 0 || rPack->mTurns < mSoonestReinforcement) mSoonestReinforcement = rPack->mTurns;
            } else if (rPack->rActor) {
                rPack->rActor->AppendEnemiesToCombat();
            } else if (rPack->mEntity) {
                AdventureCombatEntity* rJoining = rPack->mEntity;
                // The pack has to give up the entity before JoinEnemy takes it over, or both the
                // pack and mEnemies would delete it.
                rPack->mEntity = nullptr;
                JoinEnemy(rJoining);
            }
        }
        rEntry = rNext;
    }

    mTurnStripSlideTimer = 0;
    mTurnStripAdvanceTimer = 0;
    mPlayerPanelTimer = 0;
    mTurnPhase = 0;
    mTurnStripMode = 1;
    mPlayerPanelMode = 0;

    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (!rMember || !rMember->CanAct()) continue;
        rMember->RollSpeed(mInitiative);
        AddTurnRecord(rMember, cxPartyEntryX);
    }
    // With the initiative the enemies get no record, so only the party acts. The flag is cleared
    // below, which limits this to one round.
    if (!mInitiative) {
        for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
            rEnemy->RollSpeed(false);
            AddTurnRecord(rEnemy, 0.0f);
        }
    }
    mInitiative = false;
    // Sorted only after everyone has been added, because the priorities come from the order of
    // adding.
    mTurnOrder->SortListUsing(SortBySpeed);

    // AI scripts may add enemies as they run: walk with the next entry taken first.
    for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry;) {
        BirchLinkedListEntry* rNext = rEntry->rNext;
        AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
        if (mRoundNumber == 1) rEnemy->BeginCombat();
        rEnemy->BeginRound();
        rEntry = rNext;
    }
    // Runs after the enemies' round start. A dialogue it opens is played out by Update before the
    // first actor moves.
    if (mRoundNumber == 1 && xCombatDialogueResolve) {
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(xCombatDialogueResolve, 1, "S", "Beginning");
    }
}

// The low four bits of the flags are the targeting mode. In modes 1 to 6 only the entry shown
// under the cursor is targeted; in the others the whole list is. Flags of 0x13 give mode 3, so one
// entry.
bool AdventureCombatUI::IsTargettedNow(const AdventureCombatEntity* pEntity) const
{
    if (!pEntity || !mIsTargetting || !rSelectedAbility) return false;
    const int tMode = mTargettingFlags & 0x0F;
    if (tMode >= 1 && tMode <= 6) {
        return mTargetList->GetElementBySlot(ShownTargetSlot()) == pEntity;
    }
    return mTargetList->IsElementOnList(pEntity);
}

// Drops the chosen ability, its targets and open submenus. Activate and Deactivate both call it,
// so no choice carries over from one combat to the next. The command cursor itself is kept.
void AdventureCombatUI::ClearCommandChoice()
{
    mIsTargetting = false;
    rSelectedAbility = nullptr;
    mTargetCursor = 0;
    mTargettingFlags = 0;
    mTargetList->ClearList();
    mSubmenuStack->ClearList();
    mKeepCursor = mActsAgain = mFreeAction = mNoSlideOut = mSublistActsAgain = mStateChange = false;
    mIsInspecting = false;
}

// Puts the menu back after a finished action. The flags are read for the cursor's place first and
// cleared at the end.
void AdventureCombatUI::ResetAfterAction()
{
    mPartyDowned = false;
    mIsTargetting = false;
    mCommandCursor = 0;
    mTargetCursor = 0;
    mTurnStripAdvanceTimer = 0;
    mTurnStripMode = 2;
    // Whoever may choose again gets the cursor back on the command used last instead of on the
    // first one.
    if (mActsAgain || mFreeAction || mStateChange) {
        mCommandCursor = mSavedCommandCursor;
    } else if (mSublistActsAgain) {
        // With a submenu still open, it is closed and the cursor stays at 0. With none open, the
        // saved place is used.
        if (mSubmenuStack->GetListSize() == 0) mCommandCursor = mSavedCommandCursor;
        else mSubmenuStack->ClearList();
    }
    mSublistActsAgain = false;
    mStateChange = false;
    mActsAgain = false;
}

// Moves the field's timers on by one tick and changes phase when one runs out. Update reads the
// results through IsAnythingAnimating.
void AdventureCombatUI::UpdateField()
{
    mFieldTimer++;
    // Only its first 30 ticks matter (the acting enemy's blink), so it stops well short of overflowing.
    if (mEnemyActionTimer < cxNoTimer) mEnemyActionTimer++;
    if (mEnemyDeathTimer < cxPanelTicks) {
        if (mEnemyDeathTimer == 5) {
            if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("Combat|MonsterDie");
        }
        // The dying picture waits for the attack animations to finish before its timer goes on.
        if (mRunningAnimations->GetListSize() > 0) return;
        mEnemyDeathTimer++;
        if (mEnemyDeathTimer >= cxPanelTicks) mDyingEnemies->ClearList();
        // While an enemy is dying the phase timer stands still, so the next turn cannot begin
        // underneath it.
        return;
    }

    if (mPartyDowned) {
        mPartyDownedTimer++;
        if (mPartyDownedTimer >= cxPanelTicks) mPartyDowned = false;
    }
    // Phase 0 is between turns, 1 and 2 bring the player's panel in and out, 3 is an enemy's move
    // and 4 the step back to 0.
    switch (mTurnPhase) {
    case 0:
        if (mPhaseTimer < cxPanelTicks) mPhaseTimer++;
        // The opening runs once per combat: a full slide, then 18 ticks, then the timer jumps to
        // 34 and goes on from there as an ordinary phase 0.
        if (mIntroStage == 0 && mPhaseTimer >= cxPanelTicks) {
            mIntroStage = 1;
            mPhaseTimer = 0;
        } else if (mIntroStage == 1 && mPhaseTimer >= 18) {
            mIntroStage = 2;
            mPhaseTimer = 34;
        }
        break;
    case 1:
        if (mPhaseTimer < cxPanelTicks) mPhaseTimer++;
        break;
    case 2:
        // The panel's way out waits until the action's animations have ended.
        if (mRunningAnimations->GetListSize() > 0) break;
        if (mPhaseTimer >= cxPanelTicks) {
            mPhaseTimer = cxPanelTicks;
            mTurnPhase = 0;
            mPlayerPanelMode = 0;
            mKeepCursor = false;
            // Someone who may act again finds the cursor on the last command, and mKeepCursor
            // records that it was put there on purpose.
            if (mActsAgain || mFreeAction) {
                mCommandCursor = mSavedCommandCursor;
                mKeepCursor = true;
            }
            mEnemyDeath = false;
            mSubmenuStack->ClearList();
        } else {
            mPhaseTimer++;
        }
        break;
    case 3:
        if (mPhaseTimer < 15) mPhaseTimer++;
        // Jumps to the full count so that phase 3 also passes the test in Update that holds back
        // animations until the timer reaches cxPanelTicks.
        if (mPhaseTimer >= 15) mPhaseTimer = cxPanelTicks;
        break;
    case 4:
        if (mPhaseTimer < 15) mPhaseTimer++;
        if (mPhaseTimer > 14) {
            mPhaseTimer = cxPanelTicks;
            mTurnPhase = 0;
        }
        break;
    default:
        break;
    }
}

// One tick of the combat. The timers run first, then a row of gates, each of which may end the
// tick: animations, a pending end check, the attack name, the ending, a new round, dialogue. Only
// past them all does the actor at the head of the order do one step of its turn.
void AdventureCombatUI::Update()
{
    mTextDelayAccumulator = 0;
    RunEntityTimers();
    UpdateField();
    UpdateTurnOrder();
    UpdatePlayerPanel();
    UpdateNextTurn();
    HandleTickerUpdate();
    if (mOpenTimer < 30) mOpenTimer++;

    if (IsAnythingAnimating()) {
        // Animations are held back while the player's panel slides in or an enemy's move is
        // starting, and run in the other cases. They have to run here, since this gate stays
        // closed until they are done.
        if (!((mTurnPhase == 1 || mTurnPhase == 3) && mPhaseTimer < cxPanelTicks)) HandleAnimationUpdate();
        return;
    }
    // Set when an actor defeats itself. The check waits for the animations above, then puts the
    // phase back to a resting 0.
    if (mRecheckEnding) {
        mRecheckEnding = false;
        CheckEndingConditions();
        mPhaseTimer = cxPanelTicks;
        mTurnPhase = 0;
        return;
    }
    // The attack's name stays up for its own count of ticks. Only then does phase 4 lead back to
    // 0, where the turn can be closed.
    if (mTurnPhase == 3) {
        if (mAttackNameTimer >= 1) mAttackNameTimer--;
        if (mAttackNameTimer < 1) {
            SetAttackDisplayName(nullptr);
            mTurnPhase = 4;
            mPhaseTimer = 0;
        }
        return;
    }
    if (mIsEnding) {
        UpdateEnding();
        return;
    }

    // Whoever can no longer act loses the turn before the head is read below. The next entry is
    // taken first because the current one may be removed.
    for (BirchLinkedListEntry* rEntry = mTurnOrder->GetHeadEntry(); rEntry;) {
        BirchLinkedListEntry* rNext = rEntry->rNext;
        AdventureCombatEntity* rEntity = EntityOf(rEntry);
        if (rEntity && !rEntity->CanAct()) mTurnOrder->RemoveElementP(rEntry->rData);
        rEntry = rNext;
    }
    // Removing the last entry, or finishing the last turn, is what starts the next round.
    if (mTurnOrder->GetListSize() == 0) {
        BeginTurn();
        return;
    }
    // Tested after a new round is set up, so a dialogue opened by the opening script holds back
    // the first turn.
    if (IsDialogueBusy()) {
        RunDialogueTick();
        return;
    }

    AdventureCombatEntity* rActor = EntityOf(mTurnOrder->GetHeadEntry());
    if (!rActor) return;
    const int tSlot = GetSlotOfMember(rActor);
    // An enemy's move waits for the round's banner to go: its name box, numbers and the
    // struck card's health would otherwise play out under the falling letters.
    if (tSlot < 0 && !rActor->GetActionFlag() && mTurnBannerActive) return;

    // The start of a turn. A party member needs two passes: the first sends the panel in and
    // returns, the second comes once it has arrived and runs the turn's own start.
    if (!rActor->GetTurnStartFlag()) {
        mRecheckEnding = false;
        if (tSlot >= 0 && mTurnPhase == 0) {
            mActingPartySlot = tSlot;
            mTurnPhase = 1;
            mPlayerPanelMode = 1;
            mPhaseTimer = 0;
            mPlayerPanelTimer = 0;
            mCommandHighlightTimer = 0;
            return;
        }
        mSubmenuStack->ClearList();
        rActor->RunTurnBegin();
        if (mMemoryCursor) mCommandCursor = rActor->GetMemoryCursor();
        // The start of a turn can change health, so the end of the combat is checked before the
        // actor gets to act.
        CheckEndingConditions();
        return;
    }

    // The action has been done. The panel first goes out through phase 2, and once UpdateField is
    // back at phase 0 a later pass closes the turn.
    if (rActor->GetActionFlag()) {
        if (mTurnPhase == 1) {
            mPlayerPanelMode = 2;
            mPlayerPanelTimer = 0;
            mCommandHighlightTimer = 0;
            mTurnPhase = 2;
            mPhaseTimer = 0;
            // If a downed member's timer was in use, the panel is put at the end of its way out at
            // once instead of sliding.
            if (mPartyDownedTimer < cxNoTimer) {
                mPartyDownedTimer = cxNoTimer;
                mPlayerPanelTimer = cxPanelTicks;
                mPhaseTimer = cxPanelTicks;
            }
            return;
        }
        rLastActor = rActor;
        // Kept apart from the entity because CheckEndingConditions clears rLastActor when that
        // enemy is removed, while the portrait remains.
        rLastActorPortrait = rActor->GetTurnPortrait();
        // Acting again leaves the actor at the head and clears only the action flag. Its turn
        // start flag stays set, so the start of the turn does not run a second time.
        if (mActsAgain) {
            mActsAgain = false;
            rActor->SetActionFlag(false);
        } else {
            mActsAgain = false;
            mFreeAction = false;
            mTurnOrder->DeleteHead();
        }
        ResetAfterAction();
        mTurnStripAdvanceTimer = 0;
        mTurnStripMode = 2;
        CheckEndingConditions();
        return;
    }

    mRecheckEnding = false;
    // An AI path means that the actor moves by itself; without one the player decides further
    // down.
    if (rActor->GetAIPath()) {
        mEnemyActionTimer = 0;
        mPartyTargetList->ClearList();
        mTurnPhase = 3;
        mPhaseTimer = 0;
        // A stunned actor shows the text and does nothing else, but its turn is used up all the
        // same, as the action flag is set below.
        if (rActor->IsStunned()) {
            SpawnCombatText(rActor, 0.0f, 0.0f, 0, "Stunned!", "Combat|Stunned", false);
        } else if (!strcasecmp(rActor->GetAIPath(), "DUMB AI")) {
            rActor->RunDumbAI();
        } else {
            rActor->RunSmartAI();
        }
        rActor->SetActionFlag(true);
        // An actor that defeats itself drops out of the order at the next pass and never reaches
        // the usual check after an action, so one is asked for here.
        if (rActor->IsDefeated()) {
            mRecheckEnding = true;
            DebugManager::ForcePrint("Entity killed itself!\n");
        }
        return;
    }

    // After acting again the phase is back at 0 or 2, so the panel is brought in once more before
    // the controls are read.
    if (mTurnPhase == 0 || mTurnPhase == 2) {
        mTurnPhase = 1;
        mPlayerPanelMode = 1;
        return;
    }
    // A stunned party member passes its turn without the controls being read.
    if (rActor->IsStunned()) {
        rActor->SetActionFlag(true);
    } else if (rActor->CanAct()) {
        HandlePlayerControls();
    } else {
        // Starting the timer makes IsFieldAnimating hold the next step, and the set action flag
        // then closes the turn.
        mPartyDowned = true;
        mPartyDownedTimer = 0;
        rActor->SetActionFlag(true);
        return;
    }
    // Checked after the player's input on each tick, since a command may have ended the fight.
    CheckEndingConditions();
}
