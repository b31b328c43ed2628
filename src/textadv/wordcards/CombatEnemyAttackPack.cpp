// An enemy attack keeps its values at least 1, so every choice and wind-up ends.
#include "textadv/wordcards/CombatEnemyAttackPack.h"

void CombatEnemyAttackPack::Initialize(int pWeight, int pDamage, int pWindUp, uint8_t pIsPiercing)
{
    mWeight = pWeight > 0 ? pWeight : 1;
    mDamage = pDamage > 0 ? pDamage : 1;
    mWindUp = pWindUp > 0 ? pWindUp : 1;
    mIsPiercing = pIsPiercing;
}
