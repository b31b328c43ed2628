// The enemy record shared by both combat styles.
#include "textadv/combat/CombatEnemyPack.h"

#include "core/base/BirchLinkedList.h"

#include <cstdlib>

void CombatEnemyPack::Initialize()
{
    mHP = 1;
    mHPMax = 1;
    mHurtTimer = 0;
    mStunTimer = 0;
    rImage = nullptr;
    mBarEaseTick = 30;
    mBarShown = 1.0f;
    mBarEaseStart = 1.0f;
    mBarEaseTarget = 1.0f;
    mAttack = 2;
    mDefense = 1;
    mAttackWeightTotal = 0;
    mChosenAttack = -1;
    mWindUpLeft = 0;
    mWindUpLength = 1;
    mStrikeTick = 0;
    mStrikeLength = 0;
    mAttackProgress = 0.0f;
    mSentenceAttacks = nullptr;
    for (int i = 0; i < cxElements; i++) mWeaknesses[i] = 0;
}

void CombatEnemyPack::DeleteThis(void* pPack)
{
    CombatEnemyPack* rPack = static_cast<CombatEnemyPack*>(pPack);
    if (!rPack) return;
    delete rPack->mSentenceAttacks;
    free(rPack);
}
