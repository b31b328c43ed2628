// The damage pop-up record's reset state.
#include "roomgraph/overlays/DamageAnimPack.h"

void DamageAnimPack::Clear()
{
    mIsKnockout = false;
    mTimer = 0;
    mHealthDamage = -1;
    mWillpowerDamage = -1;
    rActor = nullptr;
    rImage = nullptr;
}
