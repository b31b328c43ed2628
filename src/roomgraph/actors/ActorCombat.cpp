// The room actor's fighting numbers, its attacks with their rolls and lines, what
// happens when health or willpower runs out and when it gets back up, and the
// options the player's actor offers on another actor.
#include "roomgraph/actors/Actor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/script/ScriptNumbers.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/context/ContextCommandPack.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"
#include "world/player/LuaContextOption.h"
#include "world/player/VuduriVovo.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

using script_numbers::ClampedDifference;
using script_numbers::ClampedSum;

namespace {
// The commands hang on the shared player object, not on an actor. A missing player or list gives
// null, which simply ends the callers' loops before they start.
BirchLinkedListEntry* CommandListHead()
{
    VuduriVovo* rPlayer = VuduriVovo::Fetch();
    BirchLinkedList* rCommands = rPlayer ? rPlayer->GetContextCommandList() : nullptr;
    return rCommands ? rCommands->GetHeadEntry() : nullptr;
}

// Gives an empty text for a nameless actor, because the result is passed to "%s", where a null
// pointer is not allowed. The actor itself must not be null.
const char* NameOf(const Actor* pActor)
{
    return pActor->GetName() ? pActor->GetName() : "";
}

void CombatLine(const char* pText)
{
    MirefellLevel::AppendToConsoleStatic(pText);
    if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
}
} // namespace

// --- Statistics -------------------------------------------------------------------------

void Actor::SetCombatStatistics(const CombatStats& pStats)
{
    // Read from the caller's numbers before the floors below: a maximum of 0 means the actor has
    // no statistics, although mHealthMax then becomes 1.
    mHasCombatStatistics = pStats.mHealthMax > 0;
    // The current values are taken over as given, with no check against the maxima and no
    // knockout, even if health is 0.
    mStats = pStats;
    if (mStats.mHealthMax < 1) mStats.mHealthMax = 1;
    if (mStats.mWillpowerMax < 1) mStats.mWillpowerMax = 1;
    if (mStats.mStaminaMax < 1) mStats.mStaminaMax = 1;
}

void Actor::SetHealth(int pValue)
{
    // The old value is needed to tell a raise from a lowering. With a maximum of 20 and health at
    // 30 through SetHealthBypass, setting 25 stays 25, but setting 35 gives 20.
    const int tPrevious = mStats.mHealth;
    mStats.mHealth = pValue < 0 ? 0 : pValue;
    // Only a raise is held at the maximum; a lowering never clamps.
    if (pValue >= tPrevious && mStats.mHealth >= mStats.mHealthMax) mStats.mHealth = mStats.mHealthMax;
    // This runs on every call that ends at zero, also when health was zero already, so
    // RespondToKilled has to tolerate being repeated.
    if (mStats.mHealth < 1) RespondToKilled(true);
}

void Actor::SetHealthBypass(int pValue)
{
    // The maximum is not applied here, so this is the way to give an actor more health than its
    // maximum.
    mStats.mHealth = pValue < 0 ? 0 : pValue;
    if (mStats.mHealth < 1) RespondToKilled(true);
}

void Actor::SetWillPower(int pValue)
{
    const int tPrevious = mStats.mWillpower;
    // Willpower may go below zero, down to -5, unlike health and stamina.
    int tValue = pValue < -5 ? -5 : pValue;
    if (tValue > mStats.mWillpowerMax) tValue = mStats.mWillpowerMax;
    mStats.mWillpower = tValue;
    // Any loss restarts the regeneration count; a raise or an unchanged value leaves it running.
    if (tValue < tPrevious) mWillpowerRegen = 0;
    // Only the step from positive to zero or below counts: going from 3 to 0 confounds the actor,
    // going on from 0 to -2 does not do it again.
    if (tPrevious > 0 && tValue <= 0) RespondToConfounded(true);
}

void Actor::SetStamina(int pValue)
{
    // Stamina is held between 0 and its maximum, and running out of it triggers nothing here.
    int tValue = pValue < 0 ? 0 : pValue;
    if (tValue > mStats.mStaminaMax) tValue = mStats.mStaminaMax;
    mStats.mStamina = tValue;
}

// --- Attacks ----------------------------------------------------------------------------

void Actor::SetAsPlayerAttackPhrase(const char* pText)
{
    if (pText) ResetString(mPlayerAttackPhrase, pText);
}

void Actor::SetAsEnemyAttackPhrase(const char* pText)
{
    if (pText) ResetString(mEnemyAttackPhrase, pText);
}

void Actor::SetAsNeutralAttackPhrase(const char* pText)
{
    if (pText) ResetString(mNeutralAttackPhrase, pText);
}

char* Actor::AssembleAttackPhrase(const Actor* pTarget) const
{
    // Even the error text is a fresh allocation, so the caller can free the result in every case.
    if (!pTarget) return InitializeString("Error: Victim was NULL.");
    std::string tText;
    // The attacker is tested first: a player-controlled attacker uses its own phrase even if the
    // target is player-controlled too. All three phrases belong to the attacker.
    if (mIsPlayerControlled) tText = FillNameTemplate(mPlayerAttackPhrase, NameOf(pTarget), nullptr);
    else if (pTarget->IsPlayerControlled()) tText = FillNameTemplate(mEnemyAttackPhrase, NameOf(this), nullptr);
    else tText = FillNameTemplate(mNeutralAttackPhrase, NameOf(this), NameOf(pTarget));
    // The finished text goes in as an argument, not as the format, since a name containing a
    // percent sign would otherwise be read as a conversion.
    return InitializeString("%s", tText.c_str());
}

float Actor::GetBaneOfTarget(int pEntityID) const
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = (rEntities && mWeapon) ? rEntities->GetEntityI(pEntityID) : nullptr;
    // 1.0 is the neutral factor, returned without a weapon, for an unknown id and for entities
    // that are not actors.
    if (!rEntity || rEntity->GetType() != cxTypeCode) return 1.0f;
    const Actor* rTarget = static_cast<Actor*>(rEntity);
    BirchLinkedList* rBanes = mWeapon->GetBaneList();
    // The first bane in the weapon's list that the target has decides, and factors are not
    // combined. With 2.0 listed before 1.5 and both matching, the result is 2.0.
    for (BirchLinkedListEntry* rEntry = rBanes ? rBanes->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext)
        if (rTarget->HasBane(rEntry->rName)) return *static_cast<float*>(rEntry->rData);
    return 1.0f;
}

void Actor::AttackTarget(int pEntityID)
{
    // The turn is spent before the target is looked up, so attacking a vanished id or oneself
    // still costs it. The pointer version below returns without spending anything on a null or on
    // itself.
    mHasHandledTurn = true;
    xInstruction = cxInstructionDone;
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = rEntities ? rEntities->GetEntityI(pEntityID) : nullptr;
    if (!rEntity || rEntity == this || rEntity->GetType() != cxTypeCode) return;
    AttackTarget(static_cast<Actor*>(rEntity));
}

void Actor::AttackTarget(Actor* pTarget)
{
    if (!pTarget || pTarget == this) return;
    // Console lines depend on the player being in the attacker's room; the rolls and damage happen
    // either way.
    const bool tShown = rCurrentRoom && rCurrentRoom->IsPlayerPresent();
    mHasHandledTurn = true;
    xInstruction = cxInstructionDone;

    const int tAccuracy = mStats.mAccuracy;
    const int tAccuracyBonus = mWeapon ? mWeapon->GetAccuracyBonus() : 0;
    // The die gives 1 to 10.
    const int tRoll = rand() % 10 + 1;
    const int tDefence = pTarget->mStats.mDefence;
    const InventoryItem* rTargetWeapon = pTarget->GetWeapon();
    const int tDefenceBonus = rTargetWeapon ? rTargetWeapon->GetDefensePower() : 0;
    // Script-set values may be anything: the sums are taken wide.
    const int64_t tAttackTotal = static_cast<int64_t>(tAccuracy) + tAccuracyBonus + tRoll;
    const int64_t tDefenceTotal = static_cast<int64_t>(tDefence) + tDefenceBonus;
    // A tie hits. Accuracy 3, weapon bonus 1 and a roll of 6 make 10, which is enough against
    // defence 8 plus 2.
    const bool tHits = tAttackTotal >= tDefenceTotal;
    const char* rResult = tHits ? "Hit!" : "Miss!";
    const char* rAttacker = NameOf(this);
    const char* rVictim = NameOf(pTarget);

    char tLine[256];
    if (tShown && xPrintCombatRolls) {
        if (mIsPlayerControlled)
            snprintf(tLine, sizeof(tLine), "You attack %s! (%i + %i + %i) vs (%i + %i): %s", rVictim, tAccuracy,
                     tAccuracyBonus, tRoll, tDefence, tDefenceBonus, rResult);
        else if (pTarget->IsPlayerControlled())
            snprintf(tLine, sizeof(tLine), "%s attacks you! (%i + %i + %i) vs (%i + %i): %s", rAttacker, tAccuracy,
                     tAccuracyBonus, tRoll, tDefence, tDefenceBonus, rResult);
        else
            snprintf(tLine, sizeof(tLine), "%s attacks %s! (%i + %i + %i) vs (%i + %i): %s", rAttacker, rVictim,
                     tAccuracy, tAccuracyBonus, tRoll, tDefence, tDefenceBonus, rResult);
        CombatLine(tLine);
    }

    // The miss line does not depend on xPrintCombatRolls, so with the rolls hidden the player
    // still learns the outcome.
    if (!tHits) {
        if (tShown) {
            if (mIsPlayerControlled) snprintf(tLine, sizeof(tLine), "Your attack missed %s.", rVictim);
            else if (pTarget->IsPlayerControlled()) snprintf(tLine, sizeof(tLine), "%s's attack missed you.", rAttacker);
            else snprintf(tLine, sizeof(tLine), "%s's attack missed %s.", rAttacker, rVictim);
            CombatLine(tLine);
        }
        return;
    }

    // Base damage is 2 to 4 before the weapon's attack power is added; an unarmed actor deals just
    // that.
    const int tDamage = ClampedSum(rand() % 3 + 2, mWeapon ? mWeapon->GetAttackPower() : 0);
    // The remaining health is worked out before it is applied, so the damage line appears ahead of
    // anything the knockout prints. Health 6 against damage 8 gives -2, which the next line turns
    // into 0.
    int tRemaining = ClampedDifference(pTarget->mStats.mHealth, tDamage);
    if (tRemaining < 0) tRemaining = 0;
    if (tShown) {
        if (mIsPlayerControlled)
            snprintf(tLine, sizeof(tLine), "You deal %i damage to %s. (%i remaining)", tDamage, rVictim, tRemaining);
        else if (pTarget->IsPlayerControlled())
            snprintf(tLine, sizeof(tLine), "%s deals %i damage to you. (%i remaining)", rAttacker, tDamage, tRemaining);
        else
            snprintf(tLine, sizeof(tLine), "%s deals %i damage to %s. (%i remaining)", rAttacker, tDamage, rVictim,
                     tRemaining);
        CombatLine(tLine);
    }
    pTarget->SetHealth(tRemaining);
    // At zero, SetHealth has already made the silent call. This one repeats it with messages
    // requested, and repeating does no harm: recovery is set to the same 15 turns, or the actor
    // has already left its room.
    if (tRemaining < 1) pTarget->RespondToKilled(false);
}

// --- Knockout ---------------------------------------------------------------------------

void Actor::RespondToKilled(bool pSilent)
{
    // An actor that persists keeps its room and is only stunned for 15 turns; Revive ends that
    // state.
    if (mPersistsWhenDowned) {
        mTurnsToRecovery = cxKnockoutTurns;
        if (!pSilent) PrintByCode(cxPrintKnockedOut, true, GetName(), "Null", "Null");
        return;
    }
    // The actor is marked for removal here but must remain usable, because this method and
    // AttackTarget go on working with it.
    SetSelfDestruct(true);
    if (!pSilent) PrintByCode(cxPrintDefeated, true, GetName(), "Null", "Null");
    // A second call (the silent one already took the actor out) fades nothing again.
    const bool tWasInRoom = rCurrentRoom != nullptr;
    SetRoom(nullptr);
    VisualLevel* rVisual = VisualLevel::Fetch();
    // The fade-out picture needs an actor that was in a room until now and was at least partly
    // visible, and a visual level to draw it.
    if (!tWasInRoom || !rVisual || mFadeCounter <= 0) return;
    ExtraEntityRenderPack* nPack = new ExtraEntityRenderPack();
    nPack->Initialize();
    // The pack takes what the drawing needs from the actor, its id, display slot and image, as the
    // actor itself is on its way out.
    nPack->mEntityID = GetID();
    nPack->mDisplaySlot = mDisplaySlot;
    nPack->mFadeTimer = ExtraEntityRenderPack::cxFadeTicks;
    nPack->rImage = GetActiveImage();
    rVisual->RegisterExtraEntityPack(nPack);
}

void Actor::RespondToConfounded(bool pSilent)
{
    // An actor that does not persist is removed as in a defeat, but without a fade-out picture.
    // For one that persists, this method changes no state and at most prints a line.
    if (!mPersistsWhenDowned) {
        SetSelfDestruct(true);
        if (!pSilent) PrintByCode(cxPrintDefeated, true, GetName(), "Null", "Null");
        SetRoom(nullptr);
        return;
    }
    if (!pSilent) PrintByCode(cxPrintConfounded, true, GetName(), "Null", "Null");
}

void Actor::Revive(bool pSilent)
{
    // IsStunned reads this counter, so clearing it ends the stun, and clearing the handled flag
    // lets the actor act again.
    mTurnsToRecovery = 0;
    mHasHandledTurn = false;
    if (!pSilent) PrintByCode(cxPrintGetUp, true, GetName(), "Null", "Null");
    mWillpowerRegen = 0;
    if (mRecoversToFull) {
        // The values are written directly, past SetHealth and SetWillPower, so reviving never
        // triggers their knockout checks.
        mStats.mHealth = mStats.mHealthMax;
        mStats.mWillpower = mStats.mWillpowerMax;
        return;
    }
    // A partial recovery lifts each value to at least a quarter of its maximum and never lowers
    // it. Integer division gives 2 for a maximum of 10 but 0 for a maximum of 3, which is why the
    // floor of 1 follows. Stamina is left alone.
    if (mStats.mHealth < mStats.mHealthMax / 4) mStats.mHealth = mStats.mHealthMax / 4;
    if (mStats.mWillpower < mStats.mWillpowerMax / 4) mStats.mWillpower = mStats.mWillpowerMax / 4;
    if (mStats.mHealth < 1) mStats.mHealth = 1;
    if (mStats.mWillpower < 1) mStats.mWillpower = 1;
}

// --- Context menu -----------------------------------------------------------------------

void Actor::PopulateContextMenuBy(RootEntity* pTarget, ContextMenu* pMenu)
{
    if (!pTarget || !pMenu) return;
    KEST_MEMORY_HERE();
    ContextOption* tOption = static_cast<ContextOption*>(kestmemoryalloc(sizeof(ContextOption)));
    if (!tOption) return;
    tOption->Setup("Examine", ContextMenu::ExamineTargetActor, false, pTarget);
    pMenu->RegisterCommand(tOption);
    // A stunned actor can still examine, but gets no scripted commands.
    if (IsStunned()) return;

    // The legality scripts may change the command list, so it is walked by the ids
    // it held at the start, each looked up again before it runs.
    std::vector<int> tCommandIDs;
    for (BirchLinkedListEntry* rEntry = CommandListHead(); rEntry; rEntry = rEntry->rNext)
        tCommandIDs.push_back(static_cast<LuaContextOption*>(rEntry->rData)->GetID());
    for (const int tCommandID : tCommandIDs) {
        LuaContextOption* rCommand = FindContextCommand(tCommandID);
        if (!rCommand || !rCommand->IsLegalOnTarget(this, pTarget)) continue;
        // The script may have dropped the command meanwhile.
        rCommand = FindContextCommand(tCommandID);
        // A command without a name has nothing to show in the menu and is skipped.
        if (!rCommand || !rCommand->GetName()) continue;
        KEST_MEMORY_HERE();
        ContextCommandPack* tPack = static_cast<ContextCommandPack*>(kestmemoryalloc(sizeof(ContextCommandPack)));
        if (!tPack) return;
        tPack->Initialize();
        // The pack carries ids, not pointers, so it holds nothing that dangles if the caller,
        // target or command disappears while the menu is open.
        tPack->mCallerID = GetID();
        tPack->mTargetID = pTarget->GetID();
        tPack->mOptionID = tCommandID;
        KEST_MEMORY_HERE();
        ContextOption* tCommandOption = static_cast<ContextOption*>(kestmemoryalloc(sizeof(ContextOption)));
        if (!tCommandOption) {
            // No option has taken the pack yet, so it must be freed here. Options registered
            // before this point stay in the menu.
            free(tPack);
            return;
        }
        tCommandOption->Setup(rCommand->GetName(), ContextMenu::ExecuteLuaContextOption, true, tPack);
        pMenu->RegisterCommand(tCommandOption);
    }
}

// The returned pointer is good only while the command stays in the list, so look it up again after
// running any script, as PopulateContextMenuBy does.
LuaContextOption* Actor::FindContextCommand(int pID)
{
    for (BirchLinkedListEntry* rEntry = CommandListHead(); rEntry; rEntry = rEntry->rNext) {
        LuaContextOption* rCommand = static_cast<LuaContextOption*>(rEntry->rData);
        if (rCommand->GetID() == pID) return rCommand;
    }
    return nullptr;
}
