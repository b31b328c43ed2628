// Combat abilities: fields and setters, effects, the animation template, the
// effect application with its texts, and the combat sound queue.
#include "adventure/combat/AdventureCombatAction.h"

#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "present/audio/AudioManager.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

// Holds what an ability does and carries out its side effects in combat. Setters and AddEffect
// fill the action; ApplyEffectTo later gives one stored effect to a receiver and spawns its
// floating text. Sounds take a separate path: EnqueueSoundEffect puts a name into a single slot
// shared by all actions, and HandleCombatActionSounds plays and frees it, so one sound at most is
// heard per call. The table below is indexed by the low four bits of the targetting flag.
const char* const AdventureCombatAction::xTargetDescriptions[cxTargetCodes] = {
    "None", "Self", "One Companion", "One Friendly", "One Enemy", "Anyone Else", "Anyone", "Your Party", "All Enemies", "Everyone",
};

char AdventureCombatAction::xSoundEffectQueue[cxSoundQueueLen] = {0};
// -1 marks the slot as empty; any other value is the rank of the sound waiting in it.
int AdventureCombatAction::xSoundEffectPriority = -1;

// The list exists from the start, so AddEffect can append without checking for it. The animation
// is made only when AttachAnimation asks for one.
AdventureCombatAction::AdventureCombatAction() : mEffectList(new BirchLinkedList(true))
{
    mType = cxTypeCode;
}

// The action owns its strings, effect list and animation. Strings go through free and objects
// through delete; both accept null, so names never set need no check.
AdventureCombatAction::~AdventureCombatAction()
{
    free(mStateChangeName);
    delete mEffectList;
    delete mAnimation;
    free(mSoundImpact);
    free(mSoundCrit);
    free(mSoundMiss);
    free(mSoundSelfHeal);
}

// Answers to the category's code as well as its own, so an action passes a check for either.
bool AdventureCombatAction::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == AdventureCombatActionCategory::cxTypeCode;
}

// --- Setters and getters -------------------------------------------------------

void AdventureCombatAction::SetTargetHealing(int32_t pValue)
{
    mTargetHealing = pValue;
    // Fixed and percentage healing exclude each other, and the last setter called wins. The
    // tooltip looks at the fixed amount first, so a leftover there would hide the percentage.
    mTargetHealingPercent = 0;
}

void AdventureCombatAction::SetTargetHealingPercent(int32_t pValue)
{
    mTargetHealingPercent = pValue;
    mTargetHealing = 0;
}

void AdventureCombatAction::SetSelfHealing(int32_t pValue)
{
    mSelfHealing = pValue;
    mSelfHealingPercent = 0;
}

void AdventureCombatAction::SetSelfHealingPercent(int32_t pValue)
{
    mSelfHealingPercent = pValue;
    mSelfHealing = 0;
}

void AdventureCombatAction::SetChangeStateFlag(const char* pState)
{
    ResetString(mStateChangeName, pState);
}

// A type outside the table is ignored here and reads back as 0 from GetDamageAmount, so a wrong
// number cannot reach past the array.
void AdventureCombatAction::SetDamageAmount(int pType, float pAmount)
{
    if (pType < 0 || pType >= cxDamageTypes) return;
    mDamageAmounts[pType] = pAmount;
}

float AdventureCombatAction::GetDamageAmount(int pType) const
{
    if (pType < 0 || pType >= cxDamageTypes) return 0.0f;
    return mDamageAmounts[pType];
}

void AdventureCombatAction::SetSoundEffectImpact(const char* pName)
{
    ResetString(mSoundImpact, pName);
}

void AdventureCombatAction::SetSoundEffectCrit(const char* pName)
{
    ResetString(mSoundCrit, pName);
}

void AdventureCombatAction::SetSoundEffectMiss(const char* pName)
{
    ResetString(mSoundMiss, pName);
}

void AdventureCombatAction::SetSoundEffectSelfHeal(const char* pName)
{
    ResetString(mSoundSelfHeal, pName);
}

const char* AdventureCombatAction::GetTargetString() const
{
    // Higher bits of the flag are ignored: 0x14 gives 4, "One Enemy". Four bits reach 15 but the
    // table ends at 9, hence the check below.
    const int tCode = mTargettingFlag & 0x0F;
    return tCode < cxTargetCodes ? xTargetDescriptions[tCode] : "None";
}

// --- Effects and animation -----------------------------------------------------

void AdventureCombatAction::AddEffect(int pCode, int pReceiver, int pStrength, int pDuration)
{
    // A duration of 0 is refused, while a negative one is let through.
    if (pCode < 1 || pCode >= AdventureCombatEntity::cxModifierCodes || pDuration == 0) return;
    KEST_MEMORY_HERE();
    ActionEffectPack* nEffect = static_cast<ActionEffectPack*>(kestmemoryalloc(sizeof(ActionEffectPack)));
    if (!nEffect) return;
    // The pack is raw memory, so each of its fields has to be set by hand here. The name is copied
    // into it; renaming the action later does not change effects already added.
    CopyBounded(nEffect->mSourceName, sizeof(nEffect->mSourceName), GetName() ? GetName() : "");
    nEffect->mEffectCode = pCode;
    // Only 1 means the user; cutting a larger script number to a byte could make it 1.
    nEffect->mReceiver = pReceiver == 1 ? 1 : 0;
    nEffect->mStrength = pStrength;
    nEffect->mDuration = pDuration;
    // Added at the tail, so the tooltip, which walks from the head, lists effects in the order
    // they were added.
    mEffectList->AddElementAsTail("X", nEffect);
}

// A second call changes the mode of the existing animation instead of replacing it.
void AdventureCombatAction::AttachAnimation(int pFrameCount, int pTicksPerFrame)
{
    if (!mAnimation) mAnimation = new AdventureCombatAnimation();
    mAnimation->SetAnimationMode(pTicksPerFrame, pFrameCount);
}

// For a value of 0 the buffer is left untouched, so the caller must pass one that already holds an
// empty string. "Speed" with 5 gives "+Speed (5)"; longer text is cut to the buffer.
void CopyModifierToBuffer(char* pBuffer, int pBufferSize, const char* pLabel, int pValue)
{
    if (!pBuffer || pBufferSize < 1 || !pLabel || pValue == 0) return;
    snprintf(pBuffer, static_cast<size_t>(pBufferSize), pValue > 0 ? "+%s (%i)" : "-%s (%i)", pLabel, pValue);
}

namespace {

// The label of an effect code that shows a text when applied, or null.
const char* LabelOfCode(int pCode)
{
    switch (pCode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: return AdventureCombatEntity::xEffectNames[pCode];
    case 7: return "Speed";
    case 8: return "AtkPct";
    case 9: return "AtkFixed";
    case 10: return "Prot";
    case 11: return "Acc";
    case 12: return "Evade";
    case 13: return "Init.";
    case 22: return "Bleed Res.";
    case 24: return "Poison Res.";
    case 27: return "Threat";
    default: return nullptr;
    }
}

} // namespace

// An effect whose code has no label is not applied at all, except stun, which is applied without a
// text. The receiver gets the effect first, so a missing UI costs only the text.
void AdventureCombatAction::ApplyEffectTo(AdventureCombatEntity* pUser, const ActionEffectPack* pEffect, AdventureCombatEntity* pReceiver)
{
    if (!pEffect || !pReceiver) return;
    const int tCode = pEffect->mEffectCode;
    if (tCode < 1 || tCode >= AdventureCombatEntity::cxModifierCodes) return;
    const char* tLabel = LabelOfCode(tCode);
    if (!tLabel && tCode != AdventureCombatEntity::cxCodeStun) return;

    int tDuration = pEffect->mDuration;
    // A duration of 3 becomes 4 on anyone but the user and stays 3 on the user.
    if (mGainDurationOnNonself && pReceiver != pUser && tDuration < INT32_MAX) tDuration++;
    pReceiver->ApplyEffect(pEffect->mSourceName, tCode, pEffect->mStrength, tDuration);
    if (!tLabel) return;

    // Damage over time, blind, terrify and threat always harm; the rest by sign.
    const bool tIsDebuff = tCode <= AdventureCombatEntity::cxCodeBlind || tCode == 27 || pEffect->mStrength < 0;
    // Starts empty because neither branch below writes for a strength of 0, and the check after
    // them relies on that.
    char tText[80] = {0};
    // A raise of the attack is a share of it, written as the tooltip and the inspection write it.
    if (tCode == AdventureCombatEntity::cxCodeAttackPercent) {
        // The plus flag prints the sign in both directions: 20 gives "+20% Attack" and -15 gives
        // "-15% Attack".
        if (pEffect->mStrength != 0) snprintf(tText, sizeof(tText), "%+i%% Attack", static_cast<int>(pEffect->mStrength));
    } else {
        CopyModifierToBuffer(tText, sizeof(tText), tLabel, pEffect->mStrength);
    }
    // A strength of 0 changes nothing the player could read, so it shows no text.
    if (!tText[0]) return;
    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();
    if (rUI) rUI->SpawnCombatText(pReceiver, 0.0f, 0.0f, 0, tText, tIsDebuff ? "Combat|Impact_Debuff" : "Combat|Impact_Buff", false);
}

// --- Combat sound queue --------------------------------------------------------

void AdventureCombatAction::EnqueueSoundEffect(const char* pKind)
{
    if (!pKind) return;
    const char* tSound = nullptr;
    int tPriority = -1;
    if (!strcasecmp(pKind, "Critical")) {
        tSound = mSoundCrit;
        tPriority = 4;
    } else if (!strcasecmp(pKind, "Impact")) {
        tSound = mSoundImpact;
        tPriority = 3;
    } else if (!strcasecmp(pKind, "Healing")) {
        tSound = mSoundSelfHeal;
        tPriority = 2;
    } else if (!strcasecmp(pKind, "Miss")) {
        tSound = mSoundMiss;
        tPriority = 1;
    } else {
        return;
    }
    // Only a higher rank replaces the waiting sound; on a tie the first stays. After an impact (3)
    // a critical (4) takes the slot and a later miss (1) is dropped. An action without a sound for
    // the kind leaves the slot alone.
    if (xSoundEffectPriority >= tPriority || !tSound) return;
    // The name is copied, so it stays valid even if the action is deleted before the sound is
    // played.
    CopyBounded(xSoundEffectQueue, sizeof(xSoundEffectQueue), tSound);
    xSoundEffectPriority = tPriority;
}

void AdventureCombatAction::HandleCombatActionSounds()
{
    if (xSoundEffectPriority == -1) return;
    AudioManager* rAudio = AudioManager::Fetch();
    if (rAudio) rAudio->PlaySound(xSoundEffectQueue);
    // Freed even when there is no audio manager; otherwise an old high rank would keep blocking
    // later sounds. The text may stay, as it is not read while the rank is -1.
    xSoundEffectPriority = -1;
}
