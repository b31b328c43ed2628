// The enemy record shared by both combat styles.
#include "textadv/combat/CombatEnemyPack.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "textadv/wordcards/CombatEnemyAttackPack.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The record is allocated raw, so no constructor or default member value runs and each field has
// to be set here before use. A new field needs a line here too, or it starts as garbage. Calling
// it again on a record that has a sentence list would drop the pointer without freeing the list.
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
    mName[0] = '\0';
}

void CombatEnemyPack::SetName(const char* pName)
{
    mName[0] = '\0';
    // The "%s" keeps a percent sign in the name from being read as a format.
    if (pName) snprintf(mName, sizeof(mName), "%s", pName);
}

void CombatEnemyPack::DeleteThis(void* pPack)
{
    CombatEnemyPack* rPack = static_cast<CombatEnemyPack*>(pPack);
    if (!rPack) return;
    // free() runs no destructor, so the list must go first, while the record can still be read.
    delete rPack->mSentenceAttacks;
    free(rPack);
}

void CombatEnemyPack::BootSentenceMode()
{
    if (!mSentenceAttacks) mSentenceAttacks = new BirchLinkedList(true);
}

void CombatEnemyPack::SetHP(int pHP, int pHPMax)
{
    mHPMax = pHPMax > 0 ? pHPMax : 1;
    // The maximum is settled first because the hit points are measured against it: SetHP(50, 20)
    // gives 20 of 20, and SetHP(-5, 0) gives 1 of 1.
    mHP = pHP > mHPMax ? mHPMax : pHP;
    if (mHP <= 0) mHP = 1;
}

void CombatEnemyPack::AddSentenceAttack(int pWeight, int pDamage, int pWindUp, uint8_t pIsPiercing)
{
    if (!mSentenceAttacks) return;
    CombatEnemyAttackPack* nAttack = static_cast<CombatEnemyAttackPack*>(kestmemoryalloc(sizeof(CombatEnemyAttackPack)));
    nAttack->Initialize(pWeight, pDamage, pWindUp, pIsPiercing);
    mSentenceAttacks->AddElementAsTail("X", nAttack);
    // Added in 64 bits, since an int sum could overflow before the cap is applied.
    const int64_t tTotal = static_cast<int64_t>(mAttackWeightTotal) + nAttack->mWeight;
    mAttackWeightTotal = static_cast<int>(tTotal > INT_MAX ? INT_MAX : tTotal);
}

void CombatEnemyPack::SetWeakness(int pElement, int pValue)
{
    if (pElement < 0 || pElement >= cxElements) return;
    mWeaknesses[pElement] = pValue;
}
