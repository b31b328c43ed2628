// Combatant effects: applying, totals by modifier code, resistances, clearing,
// and the shared code and damage-type tables.
#include "adventure/combat/AdventureCombatEntity.h"

#include "core/script/ScriptNumbers.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/combat/StatusIconPack.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <strings.h>

const char* const AdventureCombatEntity::xEffectAbbrevs[cxModifierCodes] = {
    "None",     "Trfy",      "Psn",       "Bld",     "Crd",    "Blnd",    "Stn",      "Spd",     "AtkPct", "Atk",
    "Prt",      "Accy",      "Evd",       "Ini",     "ResSlash", "ResPierce", "ResStrike", "ResFire", "ResIce", "ResElec",
    "ResCrus",  "ResObscr",  "ResBld",    "RedBlnd", "RedPsn", "ResCrd",  "ResTrfy",  "Threat",
};

// Code 8 raises the damage average by a share, code 9 by points: both read "Attack",
// and the share's strength is written with a percent sign where it is shown.
const char* const AdventureCombatEntity::xEffectWords[cxModifierCodes] = {
    "None",            "Terrify",          "Poison",          "Bleed",          "Corrode",          "Blind",
    "Stun",            "Speed",            "Attack",          "Attack",         "Protection",       "Accuracy",
    "Evade",           "Initiative",       "Slashing Res.",   "Piercing Res.",  "Striking Res.",    "Flaming Res.",
    "Freezing Res.",   "Shocking Res.",    "Crusading Res.",  "Obscuring Res.", "Bleeding Res.",    "Blinding Res.",
    "Poisoning Res.",  "Corroding Res.",   "Terrifying Res.", "Threat",
};

const char* const AdventureCombatEntity::xEffectNames[7] = {"", "Terrify", "Poison", "Bleed", "Corrode", "Blind", "Stun"};

const char* const AdventureCombatEntity::xDamageTypeNames[cxDamageTypes] = {
    "Slashing", "Piercing",  "Striking",  "Flaming",   "Freezing",  "Shocking",  "Crusading",
    "Obscuring", "Bleeding", "Blinding", "Poisoning", "Corroding", "Terrifying",
};

void AdventureCombatEntity::ApplyEffect(const char* pSourceName, int pCode, int pStrength, int pDuration)
{
    // Stun is never stored: it builds up until the holder's turn begin tests it.
    if (pCode == cxCodeStun) {
        // Strengths come from ability scripts: the build-up stops at the int limits.
        mStunAccumulated = script_numbers::ClampToInt32(static_cast<int64_t>(mStunAccumulated) + pStrength);
        return;
    }
    KEST_MEMORY_HERE();
    CombatEffectPack* nEffect = static_cast<CombatEffectPack*>(kestmemoryalloc(sizeof(CombatEffectPack)));
    if (!nEffect) return;
    CopyBounded(nEffect->mSourceName, sizeof(nEffect->mSourceName), pSourceName ? pSourceName : "");
    nEffect->mCode = pCode;
    nEffect->mStrength = pStrength;
    nEffect->mDuration = pDuration;
    // The list refuses an empty name; the record keeps the real one.
    mEffectList->AddElementAsTail(nEffect->mSourceName[0] ? nEffect->mSourceName : "X", nEffect);
}

int32_t AdventureCombatEntity::ComputeTotalModifier(int pCode) const
{
    // Any number of effects and gear boosts from scripts: summed wide, cut into range once.
    int64_t tWide = 0;
    for (BirchLinkedListEntry* rEntry = mEffectList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
        if (rEffect->mCode == pCode) tWide += rEffect->mStrength;
    }
    for (int i = 0; i < cxGearSlots; i++) {
        if (mEquipment[i]) tWide += mEquipment[i]->GetModifier(pCode);
    }
    const int32_t tTotal = script_numbers::ClampToInt32(tWide);
    if (tTotal <= 0) return tTotal;

    // Damage over time and blind are scaled by the matching damage multiplier.
    int tScalingType = -1;
    if (pCode == cxCodeBleed) tScalingType = cxDamageBleeding;
    else if (pCode == cxCodePoison) tScalingType = cxDamagePoisoning;
    else if (pCode == cxCodeCorrode) tScalingType = cxDamageCorroding;
    else if (pCode == cxCodeBlind) tScalingType = cxDamageBlinding;
    if (tScalingType == -1) return tTotal;
    return ScaleByMultiplier(pCode, tTotal);
}

int32_t AdventureCombatEntity::ScaleByMultiplier(int pCode, int32_t pStrength) const
{
    int tType = -1;
    if (pCode == cxCodeBleed) tType = cxDamageBleeding;
    else if (pCode == cxCodePoison) tType = cxDamagePoisoning;
    else if (pCode == cxCodeCorrode) tType = cxDamageCorroding;
    else if (pCode == cxCodeBlind) tType = cxDamageBlinding;
    if (tType == -1 || pStrength <= 0) return pStrength;
    const float tMultiplier = mDamageMultipliers[tType];
    const int32_t tScaled = script_numbers::TruncateToInt32(static_cast<float>(pStrength) * tMultiplier);
    // A resisted bleed, poison or corrosion still takes 1 a turn: only immunity stops it.
    if (tScaled < 1 && tMultiplier > 0.0f && pCode != cxCodeBlind) return 1;
    return tScaled;
}

float AdventureCombatEntity::GetResistanceTo(int pType) const
{
    if (pType < 0 || pType >= cxDamageTypes) return 0.0f;
    return ResistanceFrom(pType, mDamageMultipliers[pType]);
}

float AdventureCombatEntity::ResistanceFrom(int pType, float pMultiplier) const
{
    float tResult = pMultiplier;
    const int tCode = pType + cxCodeFirstResistance;
    for (BirchLinkedListEntry* rEntry = mEffectList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
        if (rEffect->mCode == tCode) tResult -= static_cast<float>(rEffect->mStrength) / 100.0f;
    }
    return tResult < 0.0f ? 0.0f : tResult;
}

bool AdventureCombatEntity::IsEffectPresent(const char* pName) const
{
    if (!pName) return false;
    for (BirchLinkedListEntry* rEntry = mEffectList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
        if (!strcasecmp(rEffect->mSourceName, pName)) return true;
    }
    return false;
}

void AdventureCombatEntity::ClearEffectsOfType(int pCode)
{
    CombatEffectPack* rEffect = static_cast<CombatEffectPack*>(mEffectList->SetToHeadAndReturn());
    while (rEffect) {
        if (rEffect->mCode == pCode) mEffectList->RemoveRandomPointerEntry();
        rEffect = static_cast<CombatEffectPack*>(mEffectList->IncrementAndGetRandomPointerEntry());
    }
}

void AdventureCombatEntity::ClearEffectsByName(const char* pName)
{
    if (!pName) return;
    CombatEffectPack* rEffect = static_cast<CombatEffectPack*>(mEffectList->SetToHeadAndReturn());
    while (rEffect) {
        if (!strcasecmp(rEffect->mSourceName, pName)) mEffectList->RemoveRandomPointerEntry();
        rEffect = static_cast<CombatEffectPack*>(mEffectList->IncrementAndGetRandomPointerEntry());
    }
}

BirchBitmap* AdventureCombatEntity::GetImageFromType(int pCode, const StatusIconPack& pPack)
{
    switch (pCode) {
    case cxCodeTerrify: return pPack.rTerrify;
    case cxCodePoison: return pPack.rPoison;
    case cxCodeBleed: return pPack.rBleed;
    case cxCodeCorrode: return pPack.rCorrode;
    case cxCodeBlind: return pPack.rBlind;
    case cxCodeStun: return pPack.rStun;
    default: return nullptr;
    }
}

// A turn's start takes one off every effect before the turn is played: damage over time
// strikes at each start while it lasts, so it reaches as many turns as it has left; any
// other effect is on only for the turns that still find it, one fewer, and for the turn
// under way when its holder acts.
int AdventureCombatEntity::CountTurnsStillToCome(int pCode, int pDuration, bool pHolderActing)
{
    if (pDuration < 1) return -1;
    if (pCode == cxCodePoison || pCode == cxCodeBleed || pCode == cxCodeCorrode) return pDuration;
    return pDuration - 1 + (pHolderActing ? 1 : 0);
}

bool AdventureCombatEntity::IsTakingItsTurn() const
{
    if (!mTurnStarted) return false;
    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();
    BirchLinkedList* rOrder = rUI ? rUI->GetTurnOrder() : nullptr;
    const CombatDisplayPack* rHead = rOrder ? static_cast<const CombatDisplayPack*>(rOrder->GetHead()) : nullptr;
    return rHead && rHead->rEntity == this;
}
