// How a sentence resolves: the sums of severities, counts and weaknesses by
// element, the damage or guard it gives, the turn-mode extras of each element, and
// the breakdown lines that show the player where every point came from.
#include "textadv/wordcards/WordCombat.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "present/audio/AudioManager.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/wordcards/SentencePack.h"
#include "textadv/wordcards/WordCard.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

int ClampToInt(int64_t pValue)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, pValue)));
}

// Sums of scripts' severities and weaknesses may pass the int range on the way.
int64_t SaturatingAdd(int64_t pA, int64_t pB)
{
    const int64_t cxLimit = INT64_C(1) << 60;
    return std::max(-cxLimit, std::min(cxLimit, pA + pB));
}

// Element indices in the order the bonus and weakness lines list them.
constexpr int cxLineOrder[6] = { 2, 1, 3, 4, 5, 6 };
// Two or more cards of one element make a set, worth a point for each card past the
// first: the line gives those points and the cards counted, so three cards read
// "+2 Water Set (3 cards)". Named apart from the deck editor's element damage bonuses.
const char* const cxBonusFormats[WordCombat::cxElements] = {
    nullptr,
    "+%i Fire Set (%i cards)",
    "+%i Water Set (%i cards)",
    "+%i Wind Set (%i cards)",
    "+%i Earth Set (%i cards)",
    "+%i Life Set (%i cards)",
    "+%i Death Set (%i cards)",
};
const char* const cxElementNames[WordCombat::cxElements] = { "", "fire", "water", "wind", "earth", "life", "death" };
// What a card's deck bonus is called, as the deck editor's panel names it.
const char* const cxElementBonusNames[WordCombat::cxElements] = {
    "Bonus", "Fire Damage Bonus", "Water Damage Bonus", "Wind Damage Bonus", "Earth Damage Bonus", "Life Damage Bonus",
    "Death Damage Bonus",
};

const char* BonusName(const WordCard* pCard, int pIndex)
{
    if (pCard->GetCardType() == WordCard::cxKindAction) {
        return pCard->GetEffectType() == WordCard::cxEffectAttack ? "Attack Bonus" : "Defend Bonus";
    }
    return pIndex > 0 ? cxElementBonusNames[pIndex] : cxElementBonusNames[0];
}
const char* const cxWeaknessFormats[WordCombat::cxElements] = {
    nullptr, "+%i Fire Weakness", "+%i Water Weakness", "+%i Wind Weakness", "+%i Earth Weakness", "+%i Life Weakness",
    "+%i Death Weakness",
};

} // namespace

void WordCombat::RegisterSentencePack(const char* pFormat, BirchBitmap* pIcon, ...)
{
    if (!pFormat) return;
    SentencePack* nLine = static_cast<SentencePack*>(kestmemoryalloc(sizeof(SentencePack)));
    nLine->Init();
    nLine->rIcon = pIcon;
    va_list tArgs;
    va_start(tArgs, pIcon);
    vsnprintf(nLine->mText, sizeof(nLine->mText), pFormat, tArgs);
    va_end(tArgs);
    mBreakdown->AddElementAsTail("X", nLine);
}

int WordCombat::ComputeActionPower(bool pCommit)
{
    CombatEnemyPack* rTarget = static_cast<CombatEnemyPack*>(mEnemies->GetHead());
    WordCard* rAction = rSentence[cxActionSlot];
    if (!rTarget || !rAction) return 0;

    // 1: sums by element index.
    int64_t tSeverity[cxElements] = {};
    int tCount[cxElements] = {};
    int64_t tWeakness[cxElements] = {};
    int tWords = 0;
    uint8_t tMask = 0;
    int tFireExtra = 0;
    int tWaterSlowdown = 0;
    int tWindDraws = 0;
    int tEarthSlowdown = 0;
    int tEarthShields = 0;

    const bool tDefending = rAction->GetEffectType() == WordCard::cxEffectDefend;

    // 2: every word card and the action card; connectors count for nothing.
    for (int i = 0; i < cxSlots; i++) {
        WordCard* rCard = rSentence[i];
        if (!rCard) continue;
        const int tType = rCard->GetCardType();
        if (tType == WordCard::cxKindAnd || tType == WordCard::cxKindOf) continue;
        if (tType == WordCard::cxKindWord) tWords++;
        const int tIndex = GetElementIndex(rCard->GetElementalFlag());
        if (pCommit) {
            BirchBitmap* rIcon = tIndex >= 0 ? ElementIcon(tIndex) : nullptr;
            if (tType == WordCard::cxKindWord && tDefending) {
                // A guard takes no points from its words, only their elements, and each
                // line tells what the shields get: every shield carries the element and
                // shows its mark, but only the first carries life, and death marks none
                // and does nothing for a guard.
                if (tIndex == 5) RegisterSentencePack("%s: one life shield", rIcon, rCard->GetDisplayString());
                else if (tIndex == 6) RegisterSentencePack("%s: death adds nothing to a defense", rIcon, rCard->GetDisplayString());
                else if (tIndex > 0) RegisterSentencePack("%s: %s shields", rIcon, rCard->GetDisplayString(), cxElementNames[tIndex]);
                else RegisterSentencePack("%s", rIcon, rCard->GetDisplayString());
            } else if (tIndex < 0) {
                // It adds nothing, and its line says so.
                RegisterSentencePack("+0 %s", rIcon, rCard->GetDisplayString());
            } else if (rCard->GetBonusSeverity() > 0) {
                RegisterSentencePack("+%i %s (+%i %s)", rIcon, rCard->GetEffectSeverity(), rCard->GetDisplayString(),
                                     rCard->GetBonusSeverity(), BonusName(rCard, tIndex));
            } else {
                RegisterSentencePack("+%i %s", rIcon, rCard->GetEffectSeverity(), rCard->GetDisplayString());
            }
        }
        // Two bits at once, or a bit past death, is no element at all.
        if (tIndex < 0) continue;
        tSeverity[tIndex] = SaturatingAdd(tSeverity[tIndex], rCard->GetEffectSeverity());
        if (tIndex == 0) continue;
        tMask |= rCard->GetElementalFlag();
        tCount[tIndex]++;
        tWeakness[tIndex] = SaturatingAdd(tWeakness[tIndex], rTarget->mWeaknesses[tIndex]);
        const bool tRepeat = tCount[tIndex] > 1;
        switch (tIndex) {
        case 1:
            if (tRepeat) tFireExtra++;
            break;
        case 2:
            tWaterSlowdown += 15;
            if (tRepeat) tWaterSlowdown += 10;
            break;
        case 3:
            tWindDraws += 3;
            if (tRepeat) tWindDraws++;
            break;
        case 4:
            tEarthSlowdown += 5;
            if (tRepeat) {
                tEarthSlowdown += 3;
                tEarthShields++;
            }
            break;
        default: break;
        }
    }

    const int tEffect = rAction->GetEffectType();
    const bool tIsAttack = tEffect == WordCard::cxEffectAttack;

    // 3: the breakdown's bonus lines.
    bool tIsCritical = false;
    if (pCommit) {
        for (int tIndex : cxLineOrder) {
            if (tCount[tIndex] > 1) {
                RegisterSentencePack(cxBonusFormats[tIndex], ElementIcon(tIndex), tCount[tIndex] - 1, tCount[tIndex]);
            }
        }
        if (mIsTurnMode && tFireExtra != 0 && tIsAttack) {
            RegisterSentencePack("+%i Fire Special Bonus", ElementIcon(1), tFireExtra);
        }
        if (tIsAttack) {
            // The damage counts a weakness once however many cards hit it, and so does its line.
            for (int tIndex : cxLineOrder) {
                if (tWeakness[tIndex] > 0 && rTarget->mWeaknesses[tIndex] > 0) {
                    RegisterSentencePack(cxWeaknessFormats[tIndex], ElementIcon(tIndex), rTarget->mWeaknesses[tIndex]);
                    tIsCritical = true;
                }
            }
        }
        if (tWords > 1) RegisterSentencePack("+%i Sentence Length", mResources.rIconAttack, tWords - 1);
    }

    // 4: wind draws.
    if (pCommit && mIsTurnMode && tWindDraws > 0) {
        mFreeDraws = ClampToInt(static_cast<int64_t>(mFreeDraws) + tWindDraws);
        CreateWindDrawIndicator(tWindDraws);
    }

    // 5: attack.
    if (tIsAttack) {
        int64_t tDamage = 0;
        for (int k = 0; k < cxElements; k++) {
            tDamage = SaturatingAdd(tDamage, tSeverity[k]);
            if (tCount[k] > 1) tDamage = SaturatingAdd(tDamage, tCount[k] - 1);
            if (tSeverity[k] > 0 && rTarget->mWeaknesses[k] > 0) tDamage = SaturatingAdd(tDamage, rTarget->mWeaknesses[k]);
        }
        if (mIsTurnMode && tFireExtra > 0) tDamage = SaturatingAdd(tDamage, tFireExtra);
        if (tWords > 1) tDamage = SaturatingAdd(tDamage, tWords - 1);
        int tFinal = ClampToInt(tDamage);
        if (tMask & cxDeath) {
            // Truncated toward zero, as the damage always was.
            const double tScaled = static_cast<double>(tFinal) * 1.5;
            const int tBefore = tFinal;
            tFinal = ClampToInt(static_cast<int64_t>(std::max(-1.0e18, std::min(1.0e18, tScaled))));
            // The line tells the points the half adds, so the lines still add up to the total.
            if (pCommit) RegisterSentencePack("+%i Death Element (+50%%)", ElementIcon(6), tFinal - tBefore);
        }
        if (pCommit && (tMask & cxLife)) {
            rTarget->mStunTimer = cxStunTicks;
            RegisterSentencePack("Life Element: Enemy Stunned", ElementIcon(5));
        }
        if (pCommit && mIsTurnMode) {
            if (tFireExtra > 0) CreateFireDamageIndicator(tFireExtra);
            if (tEarthSlowdown > 0) {
                mSlowdownPool = ClampToInt(static_cast<int64_t>(mSlowdownPool) + tEarthSlowdown);
                CreateEnemyProgressIndicator(-tEarthSlowdown);
                CreateEarthSlowdownIndicator(tEarthSlowdown);
            }
            if (tEarthShields > 0) {
                for (int i = 0; i < tEarthShields; i++) GainShield(cxEarth);
                CreateEarthShieldIndicator(tEarthShields);
            }
            if (tWaterSlowdown > 0) {
                mSlowdownPool = ClampToInt(static_cast<int64_t>(mSlowdownPool) + tWaterSlowdown);
                CreateEnemyProgressIndicator(-tWaterSlowdown);
                CreateWaterSlowdownIndicator(tWaterSlowdown);
            }
        }
        if (!pCommit) return tFinal;

        rTarget->mBarEaseTick = 0;
        rTarget->mBarEaseStart = rTarget->mBarShown;
        rTarget->mHP = ClampToInt(static_cast<int64_t>(rTarget->mHP) - tFinal);
        rTarget->mHurtTimer = CombatEnemyPack::cxHurtTicks;
        if (rTarget->mHPMax > 0) {
            rTarget->mBarEaseTarget = static_cast<float>(std::max(rTarget->mHP, 0)) / static_cast<float>(rTarget->mHPMax);
        }
        RegisterSentencePack("Total Damage: %i", mResources.rIconAttack, tFinal);
        if (rTarget->mHP < 1) {
            rTarget->mHP = 0;
            mEnemyDying = true;
            mDeathCountdown = cxDeathTicks;
            PlaySound("Combat|MonsterDie");
        }
        PlaySound(tIsCritical ? "Combat|Impact_Pierce_Crit" : "Combat|Impact_Pierce");
        return 0;
    }

    // 6: defend; the word cards' severities do not count.
    if (tEffect == WordCard::cxEffectDefend) {
        int64_t tGuard = rAction->GetEffectSeverity();
        if (tWords > 1) tGuard += tWords - 1;
        // The total tells every shield the sentence gives: the guard, one more for
        // each repeated element, and the turn-mode earth shields.
        int64_t tTotal = tGuard;
        for (int tIndex = 1; tIndex < cxElements; tIndex++) {
            if (tCount[tIndex] > 1) tTotal = SaturatingAdd(tTotal, tCount[tIndex] - 1);
        }
        if (mIsTurnMode) tTotal = SaturatingAdd(tTotal, tEarthShields);
        if (!pCommit) return ClampToInt(tTotal);
        const int tGuardInt = ClampToInt(tGuard);
        const int tGains = std::min(tGuardInt, cxMaxShieldGain);
        uint8_t tElements = tMask;
        for (int i = 0; i < tGains; i++) {
            GainShield(tElements);
            // Only one shield carries life.
            tElements &= static_cast<uint8_t>(~cxLife);
        }
        if (mIsTurnMode && tEarthShields > 0) {
            RegisterSentencePack("+%i Earth Shields", ElementIcon(4), tEarthShields);
        }
        RegisterSentencePack("Total Guard: %i", mResources.rIconAttack, ClampToInt(tTotal));
        for (int tIndex = 1; tIndex < cxElements; tIndex++) {
            for (int i = 1; i < tCount[tIndex]; i++) GainShield(static_cast<uint8_t>(1 << (tIndex - 1)));
        }
        PlaySound("Combat|Impact_Buff");
        if (mIsTurnMode && tEarthShields > 0) {
            for (int i = 0; i < tEarthShields; i++) GainShield(cxEarth);
            CreateEarthShieldIndicator(tEarthShields);
        }
        return 0;
    }

    // 7: any other effect type.
    return 0;
}
