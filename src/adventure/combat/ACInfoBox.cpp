// The target tooltip's lines: the record itself and the ability's prediction that fills it.
#include "adventure/combat/ACInfoBox.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "core/script/ScriptNumbers.h"
#include "core/base/BirchLinkedList.h"
#include "present/fonts/BirchFont.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Predicts what an ability would do to a target and lays the result out as a tooltip.
// ConstructInfoBox allocates a box, puts it in a defined state and appends lines in a fixed order:
// damage, healing, accuracy, damage over time, effects, resistances. The effects come before the
// resistances because they set two flags that decide whether the blinding and terrifying
// resistances are listed. The rectangle is worked out last, since it depends on the number of
// lines and on the widest one.
const KestrelColor cxWhite = { 1.0f, 1.0f, 1.0f, 1.0f };

// Indexed by damage type, so the order must follow the type codes; 9 is Blinding and 12 is
// Terrifying, as the code below relies on. If the number of types grew without a name here, the
// new entries would be null and reach a %s.
const char* const cxDamageTypeNames[AdventureCombatEntity::cxDamageTypes] = {
    "Slashing", "Piercing", "Striking", "Flaming", "Freezing", "Shocking", "Crusading",
    "Obscuring", "Bleeding", "Blinding", "Poisoning", "Corroding", "Terrifying",
};

constexpr float cxIndent = 3.0f;
constexpr float cxPadding = 4.0f;

const char* TurnWord(int64_t pCount)
{
    return pCount == 1 ? "Turn" : "Turns";
}

} // namespace

// The box comes from malloc, which runs no constructor, so every field gets its first value here.
// A field added to the struct must be set here too.
void ACInfoBox::Initialize()
{
    mLineCount = 0;
    mFirstResistanceLine = -1;
    mBox.Set(0.0f, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < cxMaxLines; i++) {
        mLines[i][0] = '\0';
        mLineColours[i] = cxWhite;
    }
}

// Text longer than a line is cut to 79 characters and its terminator, and still counts as added.
// Text and colour go into the same slot, and the count moves on last.
bool ACInfoBox::AddLine(const KestrelColor& pColour, const char* pFormat, ...)
{
    if (mLineCount >= cxMaxLines) return false;
    va_list tArgs;
    va_start(tArgs, pFormat);
    vsnprintf(mLines[mLineCount], cxLineLen, pFormat, tArgs);
    va_end(tArgs);
    mLineColours[mLineCount] = pColour;
    mLineCount++;
    return true;
}

// The caller owns the result and releases it with free(). Null comes back only when the allocation
// fails; without a user, target or font the box is returned with no lines and its resistance index
// still at -1.
ACInfoBox* AdventureCombatAction::ConstructInfoBox(float pX, float pY, AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget,
                                                   int pTargetCount, BirchFont* pFont)
{
    ACInfoBox* nBox = static_cast<ACInfoBox*>(malloc(sizeof(ACInfoBox)));
    if (!nBox) return nullptr;
    nBox->Initialize();
    if (!pUser || !pTarget || !pFont) return nBox;

    // Damage after protection; the preview never rolls, so it never moves a seeded combat.
    int32_t tDamage = ComputeDamage(pUser, pTarget, pTargetCount, false);
    if (tDamage != 0) {
        // The bypass comes straight from a script: worked wide, like the damage itself.
        const int64_t tProtection = std::max<int64_t>(0, static_cast<int64_t>(pTarget->GetProtection()) - mProtectionBypass);
        // With damage 50, protection 30 and a bypass of 10, 20 is left and 50 * 80 / 100 = 40 is
        // shown. A bypass larger than the protection counts as protection 0, so it never adds
        // damage.
        tDamage = script_numbers::TruncateToInt32(static_cast<float>(tDamage) * static_cast<float>(100 - tProtection) / 100.0f);
        // The line shows the size without its sign. The absolute value is taken in 64 bits because
        // that of the lowest 32-bit number does not fit in 32.
        nBox->AddLine(cxWhite, "Dmg: %i", script_numbers::ClampToInt32(std::abs(static_cast<int64_t>(tDamage))));
    }
    // A heal shows what it gives back: the dose, or the percentage of the target's most,
    // no more than the target is missing, since the health never rises past its most.
    if (mTargetHealing > 0 || mTargetHealingPercent > 0) {
        // A fixed dose wins over a percentage. With a maximum of 200 and 25 percent the dose is
        // 50; at 180 health only 20 is missing, so 20 is shown. At full health the line still
        // appears, with 0.
        const int64_t tDose = mTargetHealing > 0 ? mTargetHealing
                                                 : script_numbers::TruncateToInt32(static_cast<float>(pTarget->GetHealthMax()) *
                                                                                   static_cast<float>(mTargetHealingPercent) / 100.0f);
        // Kept at 0 or above, as std::clamp needs its lower bound not to exceed the upper one.
        const int64_t tMissing = std::max<int64_t>(0, static_cast<int64_t>(pTarget->GetHealthMax()) - pTarget->GetHealth());
        nBox->AddLine(cxWhite, "Heal: %i", script_numbers::ClampToInt32(std::clamp<int64_t>(tDose, 0, tMissing)));
    }
    if (mSelfHealing > 0) nBox->AddLine(cxWhite, "HealSelf: %i", mSelfHealing);

    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();
    // Without a UI both answers are false and so equal, and the accuracy line below takes the 100%
    // branch.
    const bool tUserInParty = rUI && rUI->IsEntityInParty(pUser);
    const bool tTargetInParty = rUI && rUI->IsEntityInParty(pTarget);
    // An action that never misses is never rolled for, so it lands and never lands a critical.
    if (pUser == pTarget || tUserInParty == tTargetInParty || mNeverMisses) {
        nBox->AddLine(cxWhite, "Acc: 100%%");
    } else {
        // Sums are made in 64 bits so that large script values cannot overflow. The user's total
        // for code 5, listed as Blind below, is taken off the speed.
        const int64_t tSpeedA = static_cast<int64_t>(pUser->GetBaseSpeed()) + mSpeedModifier - pUser->ComputeTotalModifier(5) +
                                pUser->ComputeTotalModifier(7);
        const int64_t tSpeedB = static_cast<int64_t>(pTarget->GetBaseSpeed()) + pTarget->ComputeTotalModifier(7);
        // Each point of speed is worth 5 percent. Speeds of 10 against 12, dodge 5 and accuracy 3
        // give 2 * 5 + 5 - 3 = 12, shown as 88% to hit and 0% to crit.
        const int64_t tMiss = script_numbers::TruncateToInt32(static_cast<float>(tSpeedB - tSpeedA) * 5.0f + static_cast<float>(pTarget->GetDodgeBonus()) -
                                           static_cast<float>(pUser->GetAccuracyBonus()));
        nBox->AddLine(cxWhite, "Acc: %i%%", script_numbers::ClampToInt32(std::min<int64_t>(100, 100 - tMiss)));
        // Accuracy beyond 100 turns into critical chance: a miss value of -38 shows 100% to hit
        // and 38% to crit.
        if (!mNeverCrits) nBox->AddLine(cxWhite, "Crit: %i%%", static_cast<int>(std::clamp<int64_t>(-tMiss, 0, 100)));
    }

    struct OverTime
    {
        int mType;
        const char* mFormat;
        float mTurns;
    };
    // The turn count stands twice in each row, in the text and as the divisor, and both must
    // change together.
    const OverTime cxOverTime[] = {
        { AdventureCombatEntity::cxDamageBleeding, "Bld: %i (3 turns)", 3.0f },
        { AdventureCombatEntity::cxDamagePoisoning, "Psn: %i (3 turns)", 3.0f },
        { AdventureCombatEntity::cxDamageCorroding, "Crrd: %i (5 turns)", 5.0f },
    };
    for (const OverTime& rKind : cxOverTime) {
        if (mDamageAmounts[rKind.mType] <= 0.0f) continue;
        const float tValue = pTarget->GetResistanceTo(rKind.mType) * mDamageAmounts[rKind.mType] * static_cast<float>(pUser->GetDamageAverage());
        // The total is spread over the turns: resistance 1, share 0.5 and average damage 60 make
        // 30, or 10 a turn over 3 turns. A result below 1 is cut to 0 and gets no line.
        const int tPerTurn = script_numbers::TruncateToInt32(tValue / rKind.mTurns);
        if (tPerTurn > 0) nBox->AddLine(cxWhite, rKind.mFormat, tPerTurn);
    }

    bool tTerrifyLine = false;
    bool tBlindLine = false;
    // Each effect's turns as the target would hold it, counted as the inspection screen
    // counts them: the user's own turn is the one under way.
    const bool tOnUser = pUser == pTarget;
    // One buffer serves every call of TurnsOf, so its result must be used before the next call; a
    // single AddLine cannot take two of them.
    char tTurns[32];
    const auto TurnsOf = [&](const ActionEffectPack* pEffect) -> const char* {
        int64_t tHeld = pEffect->mDuration;
        // The same extra turn that ApplyEffectTo grants to anyone but the user, with the same stop
        // at the largest value so that adding 1 cannot overflow.
        if (mGainDurationOnNonself && !tOnUser && tHeld < INT32_MAX) tHeld++;
        const int tCount = AdventureCombatEntity::CountTurnsStillToCome(pEffect->mEffectCode, static_cast<int>(tHeld), tOnUser);
        if (tCount < 0) snprintf(tTurns, sizeof(tTurns), "never ends");
        else if (tCount == 0) snprintf(tTurns, sizeof(tTurns), "ends next turn");
        else snprintf(tTurns, sizeof(tTurns), "%i %s", tCount, TurnWord(tCount));
        return tTurns;
    };
    if (mEffectList) {
        for (BirchLinkedListEntry* rEntry = mEffectList->GetHeadEntry(); rEntry && nBox->mLineCount < ACInfoBox::cxMaxLines;
             rEntry = rEntry->rNext) {
            const ActionEffectPack* rEffect = static_cast<const ActionEffectPack*>(rEntry->rData);
            // An effect on the user shows over the user's own box, as a guard shows on the guard.
            if (!rEffect || (rEffect->mReceiver == 1 && pUser != pTarget)) continue;
            // Sign and size are printed apart, so -5 reads "-Spd: 5"; a strength of 0 gets a plus.
            const int32_t tStrength = rEffect->mStrength;
            const char tSign = tStrength < 0 ? '-' : '+';
            const int32_t tMagnitude = script_numbers::ClampToInt32(std::abs(static_cast<int64_t>(tStrength)));
            switch (rEffect->mEffectCode) {
            case 1:
                // AddLine stands left of the || on purpose: the other way round, a second effect
                // of this kind would be skipped once the flag is set. The flag stays false if the
                // line found no room.
                tTerrifyLine = nBox->AddLine(cxWhite, "Trfy: %i / %s", script_numbers::TruncateToInt32(static_cast<float>(tStrength) * pTarget->GetResistanceTo(12)),
                                             TurnsOf(rEffect)) || tTerrifyLine;
                break;
            case 5:
                tBlindLine = nBox->AddLine(cxWhite, "Blind: %i / %s", script_numbers::TruncateToInt32(static_cast<float>(tStrength) * pTarget->GetResistanceTo(9)),
                                           TurnsOf(rEffect)) || tBlindLine;
                break;
            case 6: nBox->AddLine(cxWhite, "Stun: %i", tStrength); break;
            case 7: nBox->AddLine(cxWhite, "%cSpd: %i / %s", tSign, tMagnitude, TurnsOf(rEffect)); break;
            // A share of the attack, not points of it.
            case 8: nBox->AddLine(cxWhite, "%c%i%% Attack / %s", tSign, tMagnitude, TurnsOf(rEffect)); break;
            case 10: nBox->AddLine(cxWhite, "%cPrt: %i / %s", tSign, tMagnitude, TurnsOf(rEffect)); break;
            case 11: nBox->AddLine(cxWhite, "%cAccy: %i / %s", tSign, tMagnitude, TurnsOf(rEffect)); break;
            case 12: nBox->AddLine(cxWhite, "%cEvd: %i / %s", tSign, tMagnitude, TurnsOf(rEffect)); break;
            case 13: nBox->AddLine(cxWhite, "%cIni: %i / %s", tSign, tMagnitude, TurnsOf(rEffect)); break;
            default: break;
            }
        }
    }

    // Resistance lines that find no room in the 32 are dropped.
    nBox->mFirstResistanceLine = nBox->mLineCount;
    for (int tType = 0; tType < AdventureCombatEntity::cxDamageTypes; tType++) {
        const float r = pTarget->GetResistanceTo(tType);
        // 1 is the neutral multiplier and needs no mention.
        if (r == 1.0f) continue;
        bool tShown = mDamageAmounts[tType] != 0.0f;
        // Blinding is listed only beside a Blind line, whereas terrifying also appears when the
        // ability deals that type of damage.
        if (tType == 9) tShown = tBlindLine;
        if (tType == 12) tShown = tShown || tTerrifyLine;
        if (!tShown) continue;
        // The value multiplies what the target takes, so plus marks mean more harm. The
        // comparisons are strict: 0.5 gives "-" and 1.5 keeps the "++" set here.
        const char* tMark = "++";
        KestrelColor tColour = { 1.0f, 0.0f, 0.5f, 1.0f };
        if (r == 0.0f) {
            tMark = "Imn";
            tColour = { 0.5f, 0.5f, 1.0f, 1.0f };
        } else if (r < 0.5f) {
            tMark = "--";
            tColour = { 0.2f, 1.0f, 1.0f, 1.0f };
        } else if (r < 1.0f) {
            tMark = "-";
            tColour = { 1.0f, 0.0f, 1.0f, 1.0f };
        } else if (r < 1.5f) {
            tMark = "+";
        }
        nBox->AddLine(tColour, "%s %s", tMark, cxDamageTypeNames[tType]);
    }

    float tWidest = 0.0f;
    for (int i = 0; i < nBox->mLineCount; i++) tWidest = std::max(tWidest, static_cast<float>(pFont->GetTextWidth(nBox->mLines[i])));
    const float w = tWidest + cxPadding + cxIndent;
    const float th = static_cast<float>(pFont->GetTextHeight());
    // The halving is a whole-number division: 5 lines lift the text by 2 line heights. With pY 400
    // and a height of 10 the text starts at 400 - 196 - 20 = 184.
    const float tTextTop = pY - 196.0f - static_cast<float>(nBox->mLineCount / 2) * th;
    float tHeight = static_cast<float>(nBox->mLineCount) * th + cxPadding + 5.0f;
    // Extra room for the resistance block, added only when at least one such line exists.
    if (nBox->mFirstResistanceLine < nBox->mLineCount) tHeight += 6.0f;
    float tLeft = pX - w / 2.0f - cxIndent - cxPadding;
    float tRight = tLeft + w + cxIndent + 2.0f * cxPadding;
    // The box is moved, not shrunk: edges of -20 and 130 become 0 and 150. The right edge is
    // checked afterwards, on the moved values.
    if (tLeft < 0.0f) {
        tRight -= tLeft;
        tLeft = 0.0f;
    }
    if (tRight >= AdventureCombatUI::cxCanvasW) {
        tLeft -= tRight - AdventureCombatUI::cxCanvasW;
        tRight = AdventureCombatUI::cxCanvasW;
    }
    nBox->mBox.Set(tLeft, tTextTop - 7.0f, tRight, tTextTop + tHeight);
    return nBox;
}
