// The adventure level's tick: the screens it hosts take the tick in a fixed order
// (minigames, rest, transition fades, dialogue, the reinforcement pulse, combat, the
// pause menu, transitions, cutscenes), and only a free tick reaches the player.
#include "adventure/field/AdventureLevel.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/debug/AdventureDebug.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchLinkedList.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "minigames/dance/DAvaVurovGame.h"
#include "minigames/running/RunningMinigame.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/entities/EntityManager.h"

namespace
{
constexpr int cxLetterboxMost = 25;
constexpr int cxStaminaBarMost = 15;
constexpr int cxRestTicks = 90;
constexpr int cxRestExecuteTick = 30;
constexpr int cxRestResolveTick = 35;
constexpr int cxTransitionFadeTicks = 25;
constexpr int cxPulseTicks = 120;
} // namespace

void AdventureLevel::Update()
{
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    CutsceneManager* rCutscenes = CutsceneManager::Fetch();
    ControlManager* rControls = ControlManager::Fetch();
    AudioManager* rAudio = AudioManager::Fetch();
    auto tHasEvents = [rCutscenes]() { return rCutscenes && rCutscenes->HasAnyEvents(); };
    auto tDialogueVisible = [rDialogue]() { return rDialogue && rDialogue->IsVisible(); };
    auto tFirstPress = [rControls](const char* pName) { return rControls && rControls->IsFirstPress(pName); };

    // 1-2.
    UpdateMusicLayering();
    xIsPlayerInInvisZone = false;

    // 3-4. Minigames take the tick while they run, and leave once they have faded out.
    if (mRunningMinigame) {
        mRunningMinigame->Update();
        if (!mRunningMinigame->IsGameFinished()) return;
        if (!mRunningMinigame->IsVisible()) {
            delete mRunningMinigame;
            mRunningMinigame = nullptr;
        }
    }
    if (mDanceMinigame) {
        mDanceMinigame->Update();
        if (mDanceMinigame->IsActive()) return;
        if (!mDanceMinigame->IsVisible()) {
            delete mDanceMinigame;
            mDanceMinigame = nullptr;
        }
    }

    // 5-9.
    UpdateScreenShake();
    UpdateRockFalls();
    UpdatePerMapAnimations();
    if (IsStaminaBarVisible()) {
        if (mStaminaBarTimer < cxStaminaBarMost) mStaminaBarTimer++;
    } else if (mStaminaBarTimer > 0) {
        mStaminaBarTimer--;
    }
    if (mIsLightingActive) UpdateEntityLightPositions();

    // 10. The catalyst tone plays once its countdown runs out.
    if (mCatalystTone) {
        mCatalystToneCountdown--;
        if (mCatalystToneCountdown < 1) {
            mCatalystTone = false;
            if (rAudio) rAudio->PlaySound("World|Catalyst");
        }
    }

    // 11. Developer keys that move the music's loop point.
    if (rAudio && tFirstPress("LoopBack")) {
        rAudio->AdvanceMusicToLoopPoint();
        rAudio->ModifyLoopPointBackward();
    }
    if (rAudio && tFirstPress("LoopForw")) {
        rAudio->AdvanceMusicToLoopPoint();
        rAudio->ModifyLoopPointForward();
    }

    // 12-14.
    UpdateImageLayers();
    UpdateNotices();
    mDebugMenuTicked = false;
    const bool tIsLocked = AreControlsLocked();
    UpdateScriptFade();

    // 15-16.
    if (UpdateRestSequence()) return;
    if (UpdateTransitionFade()) return;

    // 17. The dialogue box holds the field.
    if (tDialogueVisible()) {
        rDialogue->Update();
        if (tHasEvents()) rCutscenes->Update();
        if (mLetterboxTimer < cxLetterboxMost) mLetterboxTimer++;
        if (mParallelDuringDialogue && rCutscenes) rCutscenes->UpdateParallelEvents();
        return;
    }

    // 18. Nothing of the field runs while reinforcements are pulsed.
    if (mIsReinforcementPulse) {
        xClosestEnemy = 0.0f;
        mReinforcementPulseTick++;
        if (mReinforcementPulseTick >= cxPulseTicks) mIsReinforcementPulse = false;
        return;
    }

    // 19-21.
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (rCombat && rCombat->IsVisible()) {
        rCombat->Update();
        if (rCombat->StopsUpdate()) return;
    }
    mAdventureMenu->Update();
    if (mAdventureMenu->NeedsToBlockControls()) return;
    if (HandleTransition()) return;

    // 22. Cutscene events hold the field.
    if (tHasEvents()) {
        rCutscenes->Update();
        if (mLetterboxTimer < cxLetterboxMost) mLetterboxTimer++;
        if (mParallelDuringCutscene) rCutscenes->UpdateParallelEvents();
        return;
    }

    // 23. No cutscene: the camera is free, parallel scripts run, actors may autofire.
    SetCameraLocking(false);
    if (rCutscenes) rCutscenes->UpdateParallelEvents();
    if (TilemapActor::xAutofireCooldown > 0) TilemapActor::xAutofireCooldown--;
    if (TilemapActor::xAutofireCooldown < 1) {
        const int tX = TruncateMapCoordinate(GetTrailX(0));
        const int tY = TruncateMapCoordinate(GetTrailY(0));
        EntityManager* rEntities = EntityManager::Fetch();
        BirchLinkedList* rList = rEntities ? rEntities->GetEntityList() : nullptr;
        // An autofire script may change the registry: the next entry is taken first.
        for (BirchLinkedListEntry* rNode = rList ? rList->GetHeadEntry() : nullptr; rNode;) {
            BirchLinkedListEntry* rNext = rNode->rNext;
            RootObject* rEntity = static_cast<RootObject*>(rNode->rData);
            if (rEntity && rEntity->IsOfType(TilemapActor::cxTypeCode) &&
                static_cast<TilemapActor*>(rEntity)->HandleAutoActivation(tX, tY)) {
                break;
            }
            rNode = rNext;
        }
    }

    // 24-25.
    if (tIsLocked) {
        if (mLetterboxTimer < cxLetterboxMost) mLetterboxTimer++;
    } else {
        if (mLetterboxTimer > 0) mLetterboxTimer--;
        if (mDebugMenu->IsVisible()) {
            mDebugMenuTicked = true;
            mDebugMenu->Update();
            return;
        }
        if (tFirstPress("OpenDebug")) {
            mDebugMenu->Show();
        } else if (tFirstPress("Cancel") && mMenuCooldown < 1 && !mAdventureMenu->StartedHidingThisTick()) {
            mAdventureMenu->Show();
        } else if (mAdventureMenu->IsCampfireMode() && mAdventureMenu->StartedHidingThisTick()) {
            // The press that closed the campfire is spent: it must not also activate
            // the save point still in front of the leader and open the campfire again.
        } else if (TilemapActor* rPlayer = LocatePlayerActor()) {
            UpdatePlayerStep(rPlayer);
        }
    }

    // 26. Tail.
    if (mIsLightingActive) UpdateEntityLightPositions();
    if (mMenuCooldown > 0) mMenuCooldown--;
    xEntitiesDrainStamina = false;
}

bool AdventureLevel::UpdateRestSequence()
{
    if (!mIsResting) return false;
    if (mRestTick >= cxRestTicks) {
        mRestTick = 0;
        mIsResting = false;
        return false;
    }
    if (mRestTick == cxRestExecuteTick) mAdventureMenu->ExecuteRest();
    if (mRestTick == cxRestResolveTick && AdventureMenu::xRestResolveScript) {
        // Advanced first so that the script runs once even if it waits for dialogue.
        mRestTick++;
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(AdventureMenu::xRestResolveScript);
    }
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    CutsceneManager* rCutscenes = CutsceneManager::Fetch();
    const bool tHasEvents = rCutscenes && rCutscenes->HasAnyEvents();
    if ((rDialogue && rDialogue->IsVisible()) || tHasEvents) {
        if (rDialogue) rDialogue->Update();
        if (tHasEvents) rCutscenes->Update();
        return true;
    }
    mRestTick++;
    return true;
}

bool AdventureLevel::UpdateTransitionFade()
{
    if (!mIsArriving && !mIsLeaving) return false;
    mTransitionFadeTimer++;
    if (mTransitionFadeTimer >= cxTransitionFadeTicks) {
        if (mIsArriving) mTransitionFadeTimer = 0;
        mIsArriving = false;
        return mTransitionFadeTimer < 10;
    }
    if (mIsLeaving) {
        mTransitionFadeTimer = cxTransitionFadeTicks;
        return true;
    }
    return false;
}

void AdventureLevel::UpdatePlayerStep(TilemapActor* pPlayer)
{
    // Controls, footsteps and the followers.
    const bool tHeld = HandlePlayerStep(pPlayer, !mIsExhausted);
    const float tDistance = pPlayer->GetMovementLastTick();
    const bool tRan = pPlayer->RanThisTick();

    // Stamina: running from a chasing enemy drains it; standing still restores it fastest.
    if (tRan && tHeld && tDistance >= 1.0f && xEntitiesDrainStamina) {
        mStamina -= 0.2f;
        if (mStamina < 1.0f) mIsExhausted = true;
    } else {
        mStamina += (!tHeld && tDistance < 1.0f) ? 3.5f : 0.5f;
        if (mStamina < 20.0f) mIsExhausted = true;
    }
    if (mStamina < 0.0f) mStamina = 0.0f;
    if (mStamina > 100.0f) mStamina = 100.0f;
    if (mIsExhausted && mStamina >= 70.0f) mIsExhausted = false;

    CheckActorAgainstInvisZones(pPlayer);
    if (!CheckActorAgainstExits(pPlayer)) CheckActorAgainstTriggers(pPlayer);
}
