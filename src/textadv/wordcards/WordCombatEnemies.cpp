// The enemy pass of each tick: the slowdown given back to every wind-up, the
// hit-point bars easing to their new values, stuns, the weighted choice of the next
// attack, the wind-up, the strike that lands on the player, and a death's end.
#include "textadv/wordcards/WordCombat.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "present/audio/AudioManager.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/wordcards/CombatEnemyAttackPack.h"
#include "textadv/wordcards/IndicatorPack.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// 7: the attack a roll below the weight total falls on, with its list index.
CombatEnemyAttackPack* ChooseAttack(const CombatEnemyPack* pEnemy, int& rSlot)
{
    int tRoll = rand() % pEnemy->mAttackWeightTotal;
    rSlot = 0;
    for (BirchLinkedListEntry* rEntry = pEnemy->mSentenceAttacks->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, rSlot++) {
        CombatEnemyAttackPack* rAttack = static_cast<CombatEnemyAttackPack*>(rEntry->rData);
        tRoll -= rAttack->mWeight;
        if (tRoll < 0) return rAttack;
    }
    rSlot = -1;
    return nullptr;
}

} // namespace

void WordCombat::UpdateEnemies(bool pAdvance)
{
    for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        CombatEnemyPack* rEnemy = static_cast<CombatEnemyPack*>(rEntry->rData);

        // 1: slowdown gives wind-up time back.
        if (mSlowdownPool > 0) {
            const int64_t tLeft = static_cast<int64_t>(rEnemy->mWindUpLeft) + mSlowdownPool;
            rEnemy->mWindUpLeft = static_cast<int>(std::min<int64_t>(tLeft, rEnemy->mWindUpLength));
        }

        // 2: the hit-point bar eases toward its target.
        if (rEnemy->mBarEaseTick < cxBarEaseTicks) {
            rEnemy->mBarEaseTick++;
            rEnemy->mBarShown = rEnemy->mBarEaseStart + (rEnemy->mBarEaseTarget - rEnemy->mBarEaseStart) *
                                    EasingFunction::QuadraticOut(static_cast<float>(rEnemy->mBarEaseTick), cxBarEaseTicks);
        }

        // 3: a dying enemy holds the rest of the row.
        if (mEnemyDying) break;

        // 4-5: hurt and stun.
        if (rEnemy->mHurtTimer > 0) rEnemy->mHurtTimer--;
        if (rEnemy->mStunTimer > 0) {
            rEnemy->mChosenAttack = -1;
            rEnemy->mStunTimer--;
            continue;
        }

        // 6: an enemy with nothing to attack with stands still.
        if (!rEnemy->mSentenceAttacks || rEnemy->mSentenceAttacks->GetListSize() < 1 || rEnemy->mAttackWeightTotal < 1 ||
            rEnemy->mHP < 1) {
            continue;
        }

        if (rEnemy->mChosenAttack == -1) {
            // 7: the next attack.
            int tSlot = -1;
            const CombatEnemyAttackPack* rAttack = ChooseAttack(rEnemy, tSlot);
            rEnemy->mAttackProgress = 0.0f;
            if (!rAttack) continue;
            rEnemy->mChosenAttack = tSlot;
            rEnemy->mWindUpLeft = rAttack->mWindUp;
            rEnemy->mWindUpLength = std::max(1, rAttack->mWindUp);
            rEnemy->mStrikeTick = 0;
            rEnemy->mStrikeLength = cxStrikeTicks;
        } else if (rEnemy->mWindUpLeft > 0) {
            // 8: winding up, only while time passes.
            if (pAdvance) rEnemy->mWindUpLeft--;
            rEnemy->mAttackProgress =
                1.0f - static_cast<float>(rEnemy->mWindUpLeft) / static_cast<float>(std::max(1, rEnemy->mWindUpLength));
        } else if (rEnemy->mStrikeTick < rEnemy->mStrikeLength) {
            // 9: a strike once begun runs to its end whether or not time passes.
            rEnemy->mStrikeTick++;
            if (rEnemy->mStrikeTick == 1) PlaySound("Combat|AttackMiss");
            rEnemy->mAttackProgress = 1.0f;
            if (rEnemy->mStrikeTick >= rEnemy->mStrikeLength) {
                AttackPlayer(static_cast<CombatEnemyAttackPack*>(rEnemy->mSentenceAttacks->GetElementBySlot(rEnemy->mChosenAttack)));
                PlaySound("Combat|Impact_Slash");
                rEnemy->mChosenAttack = -1;
            }
        }
    }

    if (mEnemyDying) {
        mDeathCountdown--;
        if (mDeathCountdown < 1) {
            mEnemyDying = false;
            // The amounts beside the beaten enemy's charge bar go with it.
            const void* rBeaten = mEnemies->GetHead();
            BirchLinkedListEntry* rEntry = mIndicators->GetHeadEntry();
            while (rEntry) {
                BirchLinkedListEntry* rNext = rEntry->rNext;
                if (static_cast<const IndicatorPack*>(rEntry->rData)->rOwner == rBeaten) {
                    mIndicators->RemoveElementP(rEntry->rData);
                }
                rEntry = rNext;
            }
            mEnemies->DeleteHead();
        }
    }
    if (mSlowdownPool > 0) mSlowdownPool = 0;
}
