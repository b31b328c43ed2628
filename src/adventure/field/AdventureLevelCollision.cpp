// The adventure level's collision queries, so far the least that moving actors ask:
// no depth zones, climbables or wander limits exist yet.
#include "adventure/field/AdventureLevel.h"

int AdventureLevel::GetEffectiveDepth(float, float)
{
    return -1;
}

bool AdventureLevel::IsInClimbableZone(float, float)
{
    return false;
}

bool AdventureLevel::GetWanderClipAt(float, float)
{
    return false;
}
