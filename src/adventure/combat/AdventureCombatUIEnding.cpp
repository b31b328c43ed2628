// How a combat ends: the victory, defeat and retreat tests and screens, closing the
// combat with its rewards, music and follow-up script, and the defeat tags.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/combat/VictoryGoOnPause.h"
#include "adventure/combat/ReinforcementPack.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/Common.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

namespace {

// One past the last index of the tick table below, so a stage of 14 means the victory screen is
// finished and the table is no longer read.
constexpr int cxVictoryEndStage = 14;
// Caps the time stage 9 takes, at 30 ticks a drop: 3 drops give 90 ticks, 7 drops count as 5 and
// give 150. Drops beyond the cap are still handed over in Deactivate.
constexpr int cxMostDropsShown = 5;
// Share of the bag's maximum charges won back by a victory in rounds 1 to 4.
constexpr float cxBagShareByRound[] = {0.15f, 0.10f, 0.07f, 0.035f};

// Ticks each victory stage lasts; -1 for the stages that decide for themselves.
constexpr int cxVictoryStageTicks[cxVictoryEndStage] = {20, 30, 35, 30, 15, 60, 15, 50, 15, -1, -1, 15, 30, 0};
// Stage 5 counts its timer by two, so its 300 takes 150 updates; the other stages take as many
// updates as their number here.
constexpr int cxDefeatStageTicks[6] = {45, 60, 36, 60, 120, 300};

// Without an AudioManager the call does nothing, so callers need no check of their own.
void PlayMusicCall(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlayMusic(pName);
}

// A null path is skipped, which lets callers hand over a script setting that was left unset.
void RunScript(const char* pPath)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua && pPath) rLua->ExecuteLuaFile(pPath);
}

// Every field foe this near the party when it flees holds off as those that fought do: one
// close by that took no part would otherwise open the next fight before the party could move.
constexpr float cxRetreatHoldOffReach = 20.0f * 16.0f;

// Walks the field's whole entity list. The type test has to come before the cast to TilemapActor,
// since the list also holds other kinds of object.
void HoldOffFoesNearTheParty()
{
    EntityManager* rManager = EntityManager::Fetch();
    if (!rManager || !rManager->GetEntityList()) return;
    for (BirchLinkedListEntry* rEntry = rManager->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        RootObject* rObject = static_cast<RootObject*>(rEntry->rData);
        if (!rObject || !rObject->IsOfType(TilemapActor::cxTypeCode)) continue;
        TilemapActor* rActor = static_cast<TilemapActor*>(rObject);
        if (!rActor->IsEnemy() || rActor->IsDying() || rActor->IsBagRefill()) continue;
        if (rActor->GetRangeToPlayer() <= cxRetreatHoldOffReach) rActor->HoldOffAfterRetreat();
    }
}

} // namespace

// Starts the ending from its first stage. The two flags choose the branch in UpdateEnding:
// victory, retreat, or defeat when both are false.
void AdventureCombatUI::BeginEnding(bool pVictory, bool pRetreat)
{
    mIsEnding = true;
    mIsVictory = pVictory;
    mIsRetreat = pRetreat;
    mEndingStage = 0;
    mEndingTimer = 0;
    mEndingTotalTimer = 0;
}

// Lifts protected health first, then tests the party, then collects from the defeated enemies. The
// order decides a draw: if both sides are down in the same check it is a defeat, and nothing is
// collected from the enemies.
void AdventureCombatUI::CheckEndingConditions()
{
    // An ending that has begun keeps its kind and its progress; a later check would otherwise
    // reset the flags and start the screen again.
    if (mIsEnding) return;
    mIsEnding = mIsRetreat = mIsVictory = false;
    // Has to run before the party test below, so that a member brought to 0 or less is back at 1
    // health when IsDefeated is asked.
    if (mUnlosable) {
        for (AdventureCombatEntity* rMember : rActiveParty) {
            if (rMember && rMember->GetHealth() < 1) rMember->SetHealth(1);
        }
    }
    // The same lift for the enemies, ahead of the loop that collects from the defeated ones and
    // removes them.
    if (mUnwinnable) {
        for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
            if (rEnemy->GetHealth() < 1) rEnemy->SetHealth(1);
        }
    }

    // Empty slots do not count as standing, so a party with no members at all is a defeat.
    bool tPartyStands = false;
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (rMember && !rMember->IsDefeated()) tPartyStands = true;
    }
    if (!tPartyStands) {
        BeginEnding(false, false);
        return;
    }

    AdventureInventory* rInventory = AdventureInventory::Fetch();
    for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry;) {
        // The next entry is taken first because the current one leaves mEnemies further down.
        BirchLinkedListEntry* rNext = rEntry->rNext;
        AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
        if (rEnemy->IsDefeated()) {
            // Rewards are read while the entity is still whole. JoinEnemy put it into mEnemies
            // with a delete function, so that list lets go of it last, after the pointers to it in
            // the other lists and in rLastActor are gone.
            mPlatinaEarned += rEnemy->GetPlatinaDrop();
            rEnemy->AppendDropsToList(mDropNames.get(), mDropImages.get());
            rEnemy->AppendDefeatTagsToList(mDefeatTags.get());
            KEST_MEMORY_HERE();
            // The list entry needs a value of its own, as the enemy it came from is about to go.
            // If the allocation fails, this enemy's experience is left out and the removal still
            // goes on.
            int* nXP = static_cast<int*>(kestmemoryalloc(sizeof(int)));
            if (nXP) {
                *nXP = rEnemy->GetXP();
                mExperienceList->AddElementAsTail("X", nXP);
            }
            RemoveEnemy(rEnemy);
            if (rEnemy == rLastActor) rLastActor = nullptr;
            mTargetApplicationList->RemoveElementP(rEnemy);
            mTargetList->RemoveElementP(rEnemy);
            mEnemies->RemoveElementP(rEnemy);
            // Added once per enemy defeated, by the round in which it falls, and cut to a whole
            // number each time. With a maximum of 50 charges, an enemy defeated in round 4 gives
            // 50 * 0.035 = 1.75, so 1. From round 5 on there is nothing.
            if (rInventory && mRoundNumber >= 1 && mRoundNumber <= 4) {
                mDoctorBagChargesEarned +=
                    static_cast<int>(rInventory->GetDoctorBagChargesMax() * cxBagShareByRound[mRoundNumber - 1]);
            }
        }
        rEntry = rNext;
    }
    // Only enemies already in the fight count. Reinforcements still on their way do not hold back
    // the victory.
    if (mEnemies->GetListSize() > 0) return;
    BeginEnding(true, false);
}

// Takes the enemy out of the turn order and turns its field record into a dying one. It leaves
// mEnemies alone: the caller removes the entity there afterwards.
void AdventureCombatUI::RemoveEnemy(AdventureCombatEntity* pEntity)
{
    if (!pEntity) return;
    for (BirchLinkedListEntry* rEntry = mTurnOrder->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (rEntry->rData && static_cast<CombatDisplayPack*>(rEntry->rData)->rEntity == pEntity) {
            mTurnOrder->RemoveElementP(rEntry->rData);
            // Leaving at once matters, because the entry the loop stands on has just been removed.
            break;
        }
    }
    for (BirchLinkedListEntry* rEntry = mEnemyFieldRecords->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        CombatDisplayPack* rRecord = static_cast<CombatDisplayPack*>(rEntry->rData);
        if (!rRecord || rRecord->rEntity != pEntity) continue;
        // What the dying picture needs is copied out before the record is removed from its list.
        const float tX = rRecord->mStartX;
        const float tY = rRecord->mStartY;
        const float tShrink = rRecord->mShrink;
        BirchBitmap* rImage = rRecord->rImage;
        mEnemyFieldRecords->RemoveElementP(rRecord);
        if (rImage) {
            // Restarts the death timer, which makes UpdateField hold the turn phases until the
            // picture has gone. Enemies defeated in the same check share this one timer.
            mEnemyDeathTimer = 0;
            mEnemyDeath = true;
            KEST_MEMORY_HERE();
            // The new record names no entity, because the entity itself is deleted soon after;
            // only its picture and place live on until UpdateField clears mDyingEnemies.
            CombatDisplayPack* nDying = static_cast<CombatDisplayPack*>(kestmemoryalloc(sizeof(CombatDisplayPack)));
            if (nDying) {
                *nDying = CombatDisplayPack{0.0f, tX, tY, tX, tY, nullptr, rImage};
                nDying->mShrink = tShrink;
                mDyingEnemies->AddElementAsTail("X", nDying);
            }
        }
        break;
    }
}

// Runs the screen of the chosen ending one tick at a time, and once that screen is done settles
// the field's actors and closes the combat. The reinforcement list has to be walked before
// Deactivate, which clears it.
void AdventureCombatUI::UpdateEnding()
{
    if (mIsVictory) {
        UpdateVictoryScreen();
        if (IsVictoryAnimating()) return;
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        for (BirchLinkedListEntry* rEntry = mReinforcements->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ReinforcementPack* rPack = static_cast<ReinforcementPack*>(rEntry->rData);
            // Packs with turns left never joined, so their actors stay alive on the field. Packs
            // without an actor hold an enemy that has no body there.
            if (!rPack || rPack->mTurns >= 1 || !rPack->rActor) continue;
            if (rLevel) rLevel->KillEnemy(rPack->rActor->GetUniqueEnemyName());
            rPack->rActor->BeginDying();
        }
        Deactivate();
    } else if (mIsRetreat) {
        UpdateRetreat();
        if (IsRetreatAnimating()) return;
        // The field enemies that fought stand back, so that the party can walk away
        // instead of being caught again the moment the field runs. So do those still on
        // their way to join: they were closing in on the party too.
        for (BirchLinkedListEntry* rEntry = mReinforcements->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ReinforcementPack* rPack = static_cast<ReinforcementPack*>(rEntry->rData);
            if (rPack && rPack->rActor) rPack->rActor->HoldOffAfterRetreat();
        }
        HoldOffFoesNearTheParty();
        Deactivate();
    } else {
        UpdateDefeatScreen();
        if (IsDefeatAnimating()) return;
        Deactivate();
    }
}

// A stage machine: the timer counts up within a stage, and the stage moves on once the timer
// reaches its ticks. A visible dialogue box or a queued cutscene takes over the tick entirely.
void AdventureCombatUI::UpdateVictoryScreen()
{
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    CutsceneManager* rCutscenes = CutsceneManager::Fetch();
    const bool tDialogue = rDialogue && rDialogue->IsVisible();
    const bool tEvents = rCutscenes && rCutscenes->HasAnyEvents();
    if (tDialogue || tEvents) {
        if (tDialogue) rDialogue->Update();
        if (rCutscenes && rCutscenes->HasAnyEvents()) rCutscenes->Update();
        const bool tStillBusy = (rDialogue && rDialogue->IsVisible()) || (rCutscenes && rCutscenes->HasAnyEvents());
        // When the dialogue or cutscene finishes, the rest of the screen is skipped. While it runs
        // the stage stays put, and mPostChat keeps stage 11 from calling its script afterwards.
        if (!tStillBusy) mEndingStage = cxVictoryEndStage;
        mEndingTimer = 0;
        mPostChat = true;
        return;
    }
    if (mEndingStage >= cxVictoryEndStage) return;
    // A key while the cards, the platina and the loot come in and count up shows them
    // all counted at once; only a key after that goes on, so what was won is always seen.
    // That key already waited for the count, so the next one goes on at once.
    ControlManager* rKeys = ControlManager::Fetch();
    if (mEndingStage >= 5 && mEndingStage <= 9 && rKeys && rKeys->IsAnyKeyPressed()) {
        mEndingStage = 10;
        // Case 10 wants a timer above the pause. The next tick's increment brings it to one more
        // than the pause, so a key then is taken at once.
        mEndingTimer = cxVictoryGoOnPause;
        return;
    }
    mEndingTimer++;
    mEndingTotalTimer++;
    AudioManager* rAudio = AudioManager::Fetch();
    const bool tLayered = AdventureLevel::xIsLayeringMusic && AdventureLevel::Fetch();

    int tStageTicks = cxVictoryStageTicks[mEndingStage];
    switch (mEndingStage) {
    case 0:
        if (mEndingTimer == 3 && rAudio) rAudio->FadeMusic(8);
        // Tick 20 is also the last of stage 0, so the victory piece starts just as the screen
        // moves to stage 1. The field's layers are silenced along with it until ReleaseFieldMusic
        // lifts the flag.
        if (mEndingTimer == 20) {
            if (rAudio && rAudio->MusicExists("CombatVictory")) rAudio->PlayMusicNoFade("CombatVictory");
            if (tLayered) AdventureLevel::Fetch()->SetForceZeroVolumeForLayers(true);
        }
        break;
    case 7:
        // Sounds on ticks 1, 5, 9 and so on up to 49, which is 13 times over the stage's 50 ticks,
        // and only if there is experience to count.
        if (mEndingTimer % 4 == 1 && rActiveParty[0] && ComputeXPFor(rActiveParty[0]) > 0 && rAudio) {
            rAudio->PlaySound("Menu|ChangeHighlight");
        }
        break;
    case 9: {
        // With no drops the stage gets 0 ticks and passes on its first tick.
        int tDrops = mDropNames->GetListSize();
        if (tDrops > cxMostDropsShown) tDrops = cxMostDropsShown;
        tStageTicks = 30 * tDrops;
        break;
    }
    case 10: {
        // A count that ended by itself ignores keys for a moment first.
        ControlManager* rControls = ControlManager::Fetch();
        const bool tGoOn = mEndingTimer > cxVictoryGoOnPause && rControls && rControls->IsAnyKeyPressed();
        tStageTicks = tGoOn ? 0 : -1;
        break;
    }
    case 11:
        // The script runs once, on the first tick. Setting the timer back to 0 makes the stage
        // count its 15 ticks from the next update, unless the script opened a dialogue, which then
        // takes over at the top of this method.
        if (mEndingTimer == 1 && !mPostChat) {
            mEndingTimer = 0;
            mPostChat = true;
            if (xCombatDialogueResolve) {
                if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(xCombatDialogueResolve, 1, "S", "Victory");
            }
        }
        // Hands the music back on the tick that ends the stage. Deactivate does it instead if the
        // screen closes by another way.
        if (mEndingTimer >= tStageTicks && tLayered) ReleaseFieldMusic(true);
        break;
    default:
        break;
    }
    // A negative count means the stage waits for something other than time, such as the key in
    // stage 10.
    if (tStageTicks < 0 || mEndingTimer < tStageTicks) return;
    mEndingTimer = 0;
    mEndingStage = mEndingStage == 12 ? cxVictoryEndStage : mEndingStage + 1;
    // Stage 13 passes at once.
    if (mEndingStage == 13) mEndingStage = cxVictoryEndStage;
}

// Six timed stages, matched by RenderDefeatScreen: fade to black, black, the letters appearing,
// the letters held, the letters fading, and the field coming back.
void AdventureCombatUI::UpdateDefeatScreen()
{
    if (mEndingStage >= 6) return;
    mEndingTimer += mEndingStage == 5 ? 2 : 1;
    mEndingTotalTimer++;
    AudioManager* rAudio = AudioManager::Fetch();
    if (mEndingStage == 0 && mEndingTimer == 3) PlayMusicCall("DesolateShort");
    if (mEndingStage == 4 && mEndingTimer == 3 && rAudio) rAudio->FadeMusic(-100);
    if (mEndingStage == 5) {
        // The timer rises by two in this stage, so 2 is its first tick and the script runs once.
        // StopsUpdate lets the field run again during this same stage.
        if (mEndingTimer == 2) {
            mHideBattlefield = true;
            if (mDefeatScript && AdventureLevel::xRootPath) RunScript(mDefeatScript);
        }
    }
    if (mEndingTimer < cxDefeatStageTicks[mEndingStage]) return;
    if (mEndingStage == 5) mHideBattlefield = false;
    mEndingStage++;
    mEndingTimer = 0;
}

// Two stages, 45 ticks of fading and 30 of full black, so 75 updates in all.
void AdventureCombatUI::UpdateRetreat()
{
    if (mEndingStage >= 2) return;
    mEndingTimer++;
    mEndingTotalTimer++;
    const int tStageTicks = mEndingStage == 0 ? 45 : 30;
    if (mEndingTimer < tStageTicks) return;
    mEndingStage++;
    mEndingTimer = 0;
}

// Covers the whole 1366 by 768 canvas in black at the given strength. Texturing is turned off so
// that the quad is plain colour, then turned on again with white, since the current colour would
// tint the textured images drawn next.
void AdventureCombatUI::RenderOverlay(float pAlpha)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, pAlpha);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1366.0f, 0.0f);
    glVertex2f(1366.0f, 768.0f);
    glVertex2f(0.0f, 768.0f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void AdventureCombatUI::RenderDefeatScreen()
{
    if (!mResourcesLoaded || !mIsEnding || mIsVictory || mIsRetreat) return;
    const float tTimer = static_cast<float>(mEndingTimer);
    if (mEndingStage == 0) {
        RenderOverlay(tTimer / 45.0f);
        return;
    }
    if (mEndingStage == 5) {
        // Full black up to a timer of 15, then an even fade over the remaining 285. At 72 the
        // strength is 1 - 57 / 285 = 0.8.
        RenderOverlay(tTimer < 15.0f ? 1.0f : 1.0f - (tTimer - 15.0f) / 285.0f);
        return;
    }
    if (mEndingStage > 5) return;
    RenderOverlay(1.0f);
    if (mEndingStage >= 2) {
        // One more letter every 6 ticks: a timer of 13 shows 2. Stage 2 ends at 36, so its last
        // frames show 5 and the sixth letter comes with stage 3.
        int tLetters = mEndingStage == 2 ? mEndingTimer / 6 : 6;
        if (tLetters > 6) tLetters = 6;
        // Each letter's place is its image's own offset on the canvas.
        for (int i = 0; i < tLetters; i++) {
            if (BirchBitmap* rLetter = rImages[cxFirstDefeatLetter + i]) rLetter->Draw();
        }
    }
    // Drawn after the letters, so it darkens them until only black is left for stage 5 to start
    // from.
    if (mEndingStage == 4) RenderOverlay(tTimer / 120.0f);
}

// Stays fully black after stage 0, so the field is not seen again before the combat closes.
void AdventureCombatUI::RenderRetreat()
{
    if (!mIsEnding || !mIsRetreat) return;
    RenderOverlay(mEndingStage == 0 ? static_cast<float>(mEndingTimer) / 45.0f : 1.0f);
}

// Gives the music's volume back to the field, and marks it done so that Deactivate does not repeat
// it. The -1 replaces the 100 that Activate may have set as the combat's intensity.
void AdventureCombatUI::ReleaseFieldMusic(bool pAfterVictory)
{
    mFieldMusicReleased = true;
    // Written directly: should the layers have stopped meanwhile, a flag left set
    // would silence the next layered piece for the rest of the run.
    AdventureLevel::xForceZeroLayerVolume = false;
    AdventureLevel::xCombatMandatedIntensity = -1.0f;
    if (pAfterVictory) AdventureLevel::SetLowIntensityTicks(5);
}

// Undoes what Activate did to the music. A single piece resumes at its saved position, faded
// layers are started again one by one, and layers that kept playing at full intensity need nothing
// here.
void AdventureCombatUI::PlayClosingMusic()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    AudioManager* rAudio = AudioManager::Fetch();
    if (!rLevel || !rAudio) return;
    if (!rLevel->IsLayeringMusic()) {
        if (AdventureLevel::xLevelMusic) rAudio->PlayMusicStartingAt(AdventureLevel::xLevelMusic, mSavedMusicPositions[0]);
        return;
    }
    if (AdventureLevel::xIsCombatMaxIntensity) return;
    int tTracks = AdventureLevel::xCurrentlyRunningTracks;
    // The names and the saved positions are indexed by track, so the count is held to the number
    // of slots.
    if (tTracks > AdventureLevel::cxLayerTracks) tTracks = AdventureLevel::cxLayerTracks;
    for (int i = 0; i < tTracks; i++) {
        AudioPackage* rLayer = rAudio->GetMusicPack(AdventureLevel::xLayerNames[i]);
        if (!rLayer) continue;
        // Activate faded the layer out, so it is started afresh and then moved to the position
        // saved under the same index.
        rLayer->Stop();
        rLayer->Play();
        rLayer->SeekTo(mSavedMusicPositions[i]);
    }
}

// Closes the combat in a fixed order: party, lists, inventory, rewards, music, and the follow-up
// script last, so that the script finds the combat over and the rewards paid.
void AdventureCombatUI::Deactivate()
{
    // Makes a second call do nothing, so rewards cannot be paid twice for one combat.
    if (!mIsCombatVisible) return;
    mIsCombatVisible = false;
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (!rMember) continue;
        // Fallen members leave the fight with 1 health, whichever way it ended.
        if (rMember->GetHealth() < 1) rMember->SetHealth(1);
        rMember->ModifyInternalState("Standard");
    }
    mTurnOrder->ClearList();
    ClearCommandChoice();
    mPartyTargetList->ClearList();
    // It may name enemies about to be deleted.
    mTargetApplicationList->ClearList();
    mEnemies->ClearList();
    mEnemyFieldRecords->ClearList();
    mReinforcements->ClearList();
    rLastActor = nullptr;

    AdventureInventory* rInventory = AdventureInventory::Fetch();
    if (rInventory) {
        rInventory->RegenerateChargesAfterCombat();
        rInventory->ReplaceExhaustedItems();
    }
    if (mIsVictory) {
        for (AdventureCombatEntity* rMember : rActiveParty) {
            if (!rMember) continue;
            // mExperienceList is still filled here; it is emptied when the next combat opens.
            rMember->GainXP(ComputeVictoryXPFor(rMember));
        }
        LuaManager* rLua = LuaManager::Fetch();
        for (BirchLinkedListEntry* rEntry = mDropNames->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (rLua && AdventureLevel::xItemListPath && rEntry->rData) {
                rLua->ExecuteLuaFile(AdventureLevel::xItemListPath, 1, "S", static_cast<const char*>(rEntry->rData));
            }
        }
        // The item script marks an item stackable only after registering it, so each drop
        // has an entry of its own until the stacks are merged: the inventory shows, and a
        // save keeps, one row per kind of stackable drop.
        if (rInventory) rInventory->StackItems();
        if (rInventory) rInventory->SetPlatina(rInventory->GetPlatina() + mPlatinaEarned);
        mDropNames->ClearList();
        mDropImages->ClearList();
        // The charges won go in before the automatic healing, so that it can spend them. The -1
        // asks for the whole party instead of one slot.
        if (rInventory) rInventory->SetDoctorBagCharges(rInventory->GetDoctorBagCharges() + mDoctorBagChargesEarned);
        if (mAutoDoctorBag) HealFromDoctorBag(-1);
    }
    PlayClosingMusic();
    // A victory dialogue or cutscene ends the screen before its release; retreats and
    // defeats have none. Whatever way it closed, the field's mixing takes over again.
    if (!mFieldMusicReleased) ReleaseFieldMusic(mIsVictory);

    // A defeat runs nothing here, as its script already ran in stage 5 of its screen. A retreat
    // uses its own script if one is set and the default one otherwise.
    if (mIsVictory) {
        RunScript(mVictoryScript);
    } else if (mIsRetreat) {
        RunScript(xRetreatScript ? xRetreatScript : xDefaultRetreatScript);
    }
}

// Adds up the values of the defeated enemies, passing over those of 0 or less. The member is only
// tested for null: each gets the full total, not a share of it.
int AdventureCombatUI::ComputeXPFor(const AdventureCombatEntity* pMember) const
{
    if (!pMember) return 0;
    int tTotal = 0;
    for (BirchLinkedListEntry* rEntry = mExperienceList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const int tValue = *static_cast<const int*>(rEntry->rData);
        if (tValue > 0) tTotal += tValue;
    }
    return tTotal;
}

// With the initiative bonus the total grows by 35 percent and the fraction is dropped: 35 becomes
// 47.25, so 47.
int AdventureCombatUI::ComputeVictoryXPFor(const AdventureCombatEntity* pMember) const
{
    const int tXP = ComputeXPFor(pMember);
    return mInitiativeBonus ? static_cast<int>(tXP * 1.35f) : tXP;
}

int AdventureCombatUI::GetTotalDefeatTags() const
{
    return mDefeatTags->GetListSize();
}

// The tag is the list entry's name, not its data, and capitals matter in the comparison.
bool AdventureCombatUI::IsDefeatTagPresent(const char* pTag) const
{
    if (!pTag) return false;
    for (BirchLinkedListEntry* rEntry = mDefeatTags->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (rEntry->rName && !strcmp(rEntry->rName, pTag)) return true;
    }
    return false;
}

// The result lives in one shared buffer, so the next call overwrites it and a caller that wants to
// keep it must copy it. It holds at most 127 characters, and a slot without a name gives "Null".
const char* AdventureCombatUI::GetDefeatTag(int pIndex) const
{
    static char xBuffer[128];
    const char* rName = mDefeatTags->GetNameOfElementBySlot(pIndex);
    CopyBounded(xBuffer, sizeof(xBuffer), rName ? rName : "Null");
    return xBuffer;
}
